#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "products/ColaNube.h"
#include "products/ConvencionesCatalogo.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace zant::test {
namespace {

using ColaNubeTest = ProductosFixture;

// A key typed as the keyboard sends it: press and release with its character.
void tecla(QWidget* destino, int codigo, const QString& texto, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QKeyEvent pulsada(QEvent::KeyPress, codigo, modificadores, texto);
    QApplication::sendEvent(destino, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, codigo, modificadores, texto);
    QApplication::sendEvent(destino, &soltada);
}

void teclear(QWidget* destino, const QString& texto)
{
    for (QChar c : texto)
        tecla(destino, c.toUpper().unicode(), QString(c));
}

QSqlDatabase cnn()
{
    return core::Conexion(core::CnnPrincipal);
}

QStringList filasDeLaCola()
{
    auto q = db::exec(cnn(), "SELECT COALESCE(CAST(Id AS TEXT), '-'), Tabla, Accion, Status, "
                             "COALESCE(CAST(Registro AS TEXT), '-') FROM Tbl_Web_Acciones ORDER BY Clave");
    QStringList filas;
    while (q.next())
        filas << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString());
    return filas;
}

TEST_F(ColaNubeTest, RenglonesDeCadaClase)
{
    products::EncolarBorrado(cnn(), products::TTablaNube::Componentes, 41);
    products::EncolarBorrado(cnn(), products::TTablaNube::CodigosDeBarras, 5);
    products::EncolarUsuarioGuardado(cnn(), 3);
    products::EncolarUsuarioBorrado(cnn(), 3, "cajero");
    sesion.ConfNubeVentas = "0";
    EXPECT_FALSE(products::EncolarNotaNueva(cnn(), 100));
    sesion.ConfNubeVentas = "1";
    EXPECT_TRUE(products::EncolarNotaNueva(cnn(), 101));
    products::EncolarNotaCancelada(cnn(), 100);
    products::EncolarPartidaCancelada(cnn(), 900);
    EXPECT_EQ(filasDeLaCola(), (QStringList{"- Componentes B N 41", "- CodigosDeBarras B N 5",
                                                 "- Tbl_Usuarios N 0 3", "- Tbl_Usuarios B cajero 3",
                                                 "101 Tbl_App_Saldos N N -", "- Tbl_App_Saldos C N 100",
                                                 "- Tbl_App_Kardex C N 900"}));
}

TEST_F(ColaNubeTest, UnCambioYSuRenglonLleganJuntos)
{
    Producto(8, {{"Sincronizado", 1}, {"ExSincronizado", 1}});
    {
        db::TransactionGuard cambio(cnn());
        EnPrincipal("DELETE FROM tbl_app_productos WHERE Id = 8");
        products::EncolarBorrado(cnn(), products::TTablaNube::Productos, 8);
        // Left without commit: neither the delete nor its queue row stay.
    }
    EXPECT_TRUE(filasDeLaCola().isEmpty());
    products::MarcarProductoCambiado(cnn(), 8);
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado + ExSincronizado FROM tbl_app_productos WHERE Id = 8").toInt(), 0);
}

using ConvencionesTest = ProductosFixture;

TEST_F(ConvencionesTest, FiltroNumerico)
{
    QLineEdit caja;
    products::FiltroNumerico(&caja);
    teclear(&caja, "12.5a.3-");
    EXPECT_EQ(caja.text(), "12.53");
    QLineEdit conMenos;
    products::FiltroNumerico(&conMenos, true);
    teclear(&conMenos, "-4-");
    EXPECT_EQ(conMenos.text(), "-4-");
    tecla(&conMenos, Qt::Key_Backspace, "\b");
    EXPECT_EQ(conMenos.text(), "-4");
    QApplication::clipboard()->setText("999");
    tecla(&conMenos, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(conMenos.text(), "-4");
}

TEST_F(ConvencionesTest, EnterGuardaElRenglonYUnFalloSeCalla)
{
    QStandardItemModel modelo(2, 2);
    QTableView rejilla;
    rejilla.setModel(&modelo);
    int guardados = 0;
    bool fallar = false;
    products::EnterGuardaRenglon(&rejilla, [&] {
        ++guardados;
        if (fallar)
            throw db::DbError("no se pudo guardar");
    });
    tecla(&rejilla, Qt::Key_Return, "\r");
    fallar = true;
    tecla(&rejilla, Qt::Key_Enter, "\r");
    EXPECT_EQ(guardados, 2);
}

TEST_F(ConvencionesTest, NumeroDeRegistroNuevoDelConsecutivo)
{
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 1");
    {
        db::TransactionGuard guardar(cnn());
        EXPECT_EQ(products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias), 40);
        guardar.commit();
    }
    EXPECT_EQ(products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias, 40), 40);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1").toInt(), 41);
    {
        // The row's write failed: the number goes back with it.
        db::TransactionGuard guardar(cnn());
        products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias);
    }
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1").toInt(), 41);
    EnPrincipal("DELETE FROM Tbl_app_Consecutivos2 WHERE Id = 1");
    EXPECT_THROW(products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias), db::DbError);
}

TEST_F(ConvencionesTest, MemoEnRejillaMuestra255Caracteres)
{
    products::TDelegadoMemo memo;
    EXPECT_EQ(memo.displayText(QString(300, u'x'), QLocale()).size(), 255);
    EXPECT_EQ(products::TextoDeMemo("corto"), "corto");
}

} // namespace
} // namespace zant::test
