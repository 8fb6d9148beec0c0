/*
 * Drives the notice settings window over a temporary installation and checks what reaches its two
 * tables. Abrir starts the program and shows the window; the tests then press keys, click and tick
 * users, and read the result back with Dato and Suscripciones on the test's own connection. Rows a
 * test wants the window to find must be written before Abrir. Other cases call the settings
 * objects of the session without the window, measure the labels of each page, or check how a
 * number and a unit become a timer interval.
 */
#include "support/Control.h"
#include "CoreFixture.h"

#include "core/ConfAvisos.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace zant;
using namespace zant::test;

namespace {

// sendEvent delivers at once, so whatever the key causes has already happened on return and the
// table can be read on the next line. The text matters for line edits, which insert it; navigation
// keys go without.
void Tecla(QWidget* control, Qt::Key tecla, const QString& texto = {})
{
    QKeyEvent presion(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(control, &presion);
    QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(control, &suelta);
}

// A ticked user gets a trailing asterisk, as in "Administrador*", so one comparison covers names,
// order and marks.
QStringList Lineas(const QListWidget* lista)
{
    QStringList lineas;
    for (int i = 0; i < lista->count(); ++i)
        lineas << lista->item(i)->text() + (lista->item(i)->checkState() == Qt::Checked ? "*" : "");
    return lineas;
}

class ConfAvisos : public CoreFixture
{
protected:
    // Users listed by login name: admin (1), alfa (3), bety (2).
    void SetUp() override
    {
        CoreFixture::SetUp();
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES "
                                   "(2, 'Beatriz', 'bety'), (3, 'Carlos', 'alfa')"));
    }

    void Abrir()
    {
        ASSERT_TRUE(Arrancar());
        ventana = std::make_unique<TFrmConfAvisos>();
        ventana->show();
    }

    // A column name cannot be a bound parameter, so the number is written into the statement:
    // Dato(1, 3) reads Dato3 of the row with Id 1.
    QVariant Dato(int aviso, int n)
    {
        return ValorEnPrincipal(QStringLiteral("SELECT Dato%1 FROM tbl_app_ConfAvisos WHERE Id = :id").arg(n),
                                {{QStringLiteral("id"), aviso}});
    }

    // Returns the count rather than a yes or no, so that a subscription stored twice shows up as
    // 2.
    int Suscripciones(int aviso, int usuario)
    {
        return ValorEnPrincipal(
                   QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfAvisosUsuarios WHERE Aviso = :a AND Usuario = :u"),
                   {{QStringLiteral("a"), aviso}, {QStringLiteral("u"), usuario}})
            .toInt();
    }

    std::unique_ptr<TFrmConfAvisos> ventana;
};

// With both tables emptied, the window has to fall back on its defaults and write them. The lists
// show names but follow the login order admin, alfa, bety, which is why Carlos comes before
// Beatriz.
TEST_F(ConfAvisos, PrimeraVezSinNadaGuardadoMuestraYGuardaLoQueMuestra)
{
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_ConfAvisos"));
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_ConfAvisosUsuarios"));
    Abrir();
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Configuración Avisos"));
    EXPECT_EQ(Control<QStackedWidget>(ventana, "Paginas")->currentWidget(), Control<QWidget>(ventana, "PnGeneral"));
    EXPECT_EQ(Control<QLineEdit>(ventana, "TxtBuscar")->text(), QStringLiteral("3"));
    EXPECT_EQ(Control<QLineEdit>(ventana, "TxtCargar")->text(), QStringLiteral("10"));
    EXPECT_EQ(Control<QComboBox>(ventana, "CmbBuscar")->currentText(), QStringLiteral("Minutos"));
    EXPECT_EQ(Control<QComboBox>(ventana, "CmbCargar")->currentText(), QStringLiteral("Minutos"));
    for (auto* interruptor : {Control<QCheckBox>(ventana, "TSActivarInventarios"), Control<QCheckBox>(ventana, "TSMinimo"), Control<QCheckBox>(ventana, "TSAgotado")})
        EXPECT_FALSE(interruptor->isChecked()) << interruptor->objectName().toStdString();
    EXPECT_EQ(Control<QComboBox>(ventana, "CmbFrecuenciaAvisosInventarios")->currentText(), QStringLiteral("Al inicio del día"));
    const QStringList sinMarca{"Administrador", "Carlos", "Beatriz"};
    EXPECT_EQ(Lineas(Control<QListWidget>(ventana, "LstUsuariosAvisosInventarios")), sinMarca);
    EXPECT_EQ(Lineas(Control<QListWidget>(ventana, "LstUsuariosAvisosTraspasos")), sinMarca);
    EXPECT_EQ(Lineas(Control<QListWidget>(ventana, "LstUsuariosCompras")), sinMarca);
    // These lists turn a row of the user list into a user Id: row 1 is Carlos, Id 3, and row 2 is
    // Beatriz, Id 2.
    EXPECT_EQ(ventana->IndiceUsuarios, (QList<int>{1, 3, 2}));
    EXPECT_EQ(ventana->IndiceUsuariosCompras, (QList<int>{1, 3, 2}));

    // The numbers are stored as soon as they are shown, but the units stay null even though the
    // combos display "Minutos". The switches below are stored as "0" while the frequency stays
    // null as well.
    EXPECT_EQ(Dato(1, 1).toString(), QStringLiteral("3"));
    EXPECT_EQ(Dato(1, 3).toString(), QStringLiteral("10"));
    EXPECT_TRUE(Dato(1, 2).isNull());
    EXPECT_TRUE(Dato(1, 4).isNull());
    for (int n : {1, 2, 3})
        EXPECT_EQ(Dato(2, n).toString(), QStringLiteral("0")) << n;
    EXPECT_TRUE(Dato(2, 4).isNull());
    EXPECT_EQ(ValorEnPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfAvisosUsuarios")).toInt(), 0);
}

TEST_F(ConfAvisos, FrecuenciaElegidaSeMuestraLaSiguienteVez)
{
    EnPrincipal(QStringLiteral("UPDATE tbl_app_ConfAvisos SET Dato4 = 'Cada hora' WHERE Id = 2"));
    Abrir();
    // An unknown text shows the default and stays as it is.
    EXPECT_EQ(Control<QComboBox>(ventana, "CmbFrecuenciaAvisosInventarios")->currentText(), QStringLiteral("Al inicio del día"));
    EXPECT_EQ(Dato(2, 4).toString(), QStringLiteral("Cada hora"));

    // The shown default is the first step: one press down from "Al inicio del día" reaches the
    // grouped option, and only this change by the user replaces the unknown text.
    Tecla(Control<QComboBox>(ventana, "CmbFrecuenciaAvisosInventarios"), Qt::Key_Down);
    EXPECT_EQ(Dato(2, 4).toString(), QStringLiteral("En grupos de 5 Productos"));
    Tecla(ventana.get(), Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());

    // A second window has to get the value from what was stored, since it shares no controls with
    // the closed one.
    TFrmConfAvisos otra;
    otra.show();
    EXPECT_EQ(Control<QComboBox>(otra, "CmbFrecuenciaAvisosInventarios")->currentText(), QStringLiteral("En grupos de 5 Productos"));
}

// Notice 4 belongs to the purchases list and notice 3 to the transfers list. Each tick must reach
// the table at once, under the notice of its own list and the Id of its own user.
TEST_F(ConfAvisos, MarcarYDesmarcarUsuariosCambiaLaSuscripcionAlMomento)
{
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_ConfAvisosUsuarios (Aviso, Usuario) VALUES (4, 2)"));
    Abrir();
    auto* compras = Control<QListWidget>(ventana, "LstUsuariosCompras");
    // Only Beatriz was added by this test; the administrator's mark comes from a subscription the
    // installation already has.
    EXPECT_EQ(Lineas(compras), (QStringList{"Administrador*", "Carlos", "Beatriz*"}));

    compras->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Suscripciones(4, 2), 0);
    EXPECT_EQ(Suscripciones(4, 1), 1);

    compras->item(1)->setCheckState(Qt::Checked);
    // Carlos is already subscribed by the tick above. Saving the same answer again must leave a
    // single row, hence the count of exactly 1.
    core::Sesion().Configuracion->ConfAvisosCompras->GuardarConfUsuario(3, true);
    EXPECT_EQ(Suscripciones(4, 3), 1);
    EXPECT_EQ(Suscripciones(3, 3), 0);

    // The same row in the other list adds notice 3 for Carlos and leaves his notice 4 alone.
    Control<QListWidget>(ventana, "LstUsuariosAvisosTraspasos")->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(Suscripciones(3, 3), 1);
    EXPECT_EQ(Suscripciones(4, 3), 1);
}

// RecibeAviso is asked before each change so that an answer is already remembered when the table
// moves on. Saving user 3 in between shows that one user's change does not disturb another's
// answer.
TEST_F(ConfAvisos, LaRespuestaRecordadaSigueALaTabla)
{
    ASSERT_TRUE(Arrancar());
    auto& compras = *core::Sesion().Configuracion->ConfAvisosCompras;
    EXPECT_FALSE(compras.RecibeAviso(2));
    compras.GuardarConfUsuario(2, true);
    EXPECT_TRUE(compras.RecibeAviso(2));
    compras.GuardarConfUsuario(3, true);
    EXPECT_TRUE(compras.RecibeAviso(2));
    // User 2 goes back to unsubscribed here, so a wrongly remembered true after the failed save
    // below would be visible.
    compras.GuardarConfUsuario(2, false);

    // A change that fails leaves the answer as the table holds it.
    EnPrincipal(QStringLiteral("ALTER TABLE tbl_app_ConfAvisosUsuarios RENAME TO Apartada"));
    EXPECT_THROW(compras.GuardarConfUsuario(2, true), db::DbError);
    // The table gets its name back before asking, because both the answer and the count may need
    // to read it.
    EnPrincipal(QStringLiteral("ALTER TABLE Apartada RENAME TO tbl_app_ConfAvisosUsuarios"));
    EXPECT_FALSE(compras.RecibeAviso(2));
    EXPECT_EQ(Suscripciones(4, 2), 0);
}

TEST_F(ConfAvisos, TeclearGuardaCadaCambio)
{
    Abrir();
    // With the old "3" selected, the first digit replaces it; the second is appended, giving "1"
    // and then "15". Each keystroke is saved without waiting for the field to lose focus.
    Control<QLineEdit>(ventana, "TxtBuscar")->selectAll();
    Tecla(Control<QLineEdit>(ventana, "TxtBuscar"), Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(Dato(1, 1).toString(), QStringLiteral("1"));
    Tecla(Control<QLineEdit>(ventana, "TxtBuscar"), Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(Dato(1, 1).toString(), QStringLiteral("15"));
    // The configuration held in memory has to follow the table, so the new value applies without a
    // restart.
    EXPECT_EQ(core::Sesion().Configuracion->ConfAvisosGeneral->Dat(1), QStringLiteral("15"));

    // The first click stores "0", so the switch opens ticked from the installation's own data,
    // unlike in the test with emptied tables. The second click brings the "1" back.
    Control<QCheckBox>(ventana, "TSMinimo")->click();
    EXPECT_EQ(Dato(2, 2).toString(), QStringLiteral("0"));
    Control<QCheckBox>(ventana, "TSMinimo")->click();
    EXPECT_EQ(Dato(2, 2).toString(), QStringLiteral("1"));
    Tecla(Control<QComboBox>(ventana, "CmbCargar"), Qt::Key_Up);
    EXPECT_EQ(Dato(1, 4).toString(), QStringLiteral("Segundos"));
}

TEST_F(ConfAvisos, LasEntradasTraenSuPagina)
{
    Abrir();
    ventana->findChild<QToolButton*>(QStringLiteral("ImgInventarios"))->click();
    EXPECT_EQ(Control<QStackedWidget>(ventana, "Paginas")->currentWidget(), Control<QWidget>(ventana, "PnInventarios"));
    auto* etiqueta = ventana->findChild<QLabel*>(QStringLiteral("LblCompras"));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Compras"));
    const QPointF centro(etiqueta->rect().center());
    // A label has no click() of its own, so a left button release at its centre is sent to it;
    // that release alone must change the page.
    QMouseEvent suelta(QEvent::MouseButtonRelease, centro, etiqueta->mapToGlobal(centro), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(etiqueta, &suelta);
    EXPECT_EQ(Control<QStackedWidget>(ventana, "Paginas")->currentWidget(), Control<QWidget>(ventana, "PnCompras"));
    EXPECT_EQ(ventana->AcTraspasos->text(), QStringLiteral("Conf. Traspasos"));
    ventana->AcTraspasos->trigger();
    EXPECT_EQ(Control<QStackedWidget>(ventana, "Paginas")->currentWidget(), Control<QWidget>(ventana, "PnTraspasos"));
}

// Each page's labels get the room their text needs, at the window's opening size.
TEST_F(ConfAvisos, CadaPaginaMuestraSusEtiquetasEnteras)
{
    Abrir();
    for (QWidget* pagina : {Control<QWidget>(ventana, "PnGeneral"), Control<QWidget>(ventana, "PnInventarios"), Control<QWidget>(ventana, "PnTraspasos"), Control<QWidget>(ventana, "PnCompras")}) {
        // A page that has not been shown may not be laid out yet. Bringing it to the front and
        // letting pending events run gives its labels their real sizes before they are measured.
        Control<QStackedWidget>(ventana, "Paginas")->setCurrentWidget(pagina);
        QApplication::processEvents();
        for (const QLabel* etiqueta : pagina->findChildren<QLabel*>()) {
            SCOPED_TRACE(etiqueta->text().toStdString());
            const QSize necesita = etiqueta->sizeHint();
            EXPECT_GE(etiqueta->width(), necesita.width());
            EXPECT_GE(etiqueta->height(), necesita.height());
            EXPECT_TRUE(pagina->rect().contains(etiqueta->geometry()));
        }
    }
}

// The result is in milliseconds: 3 minutes are 3 x 60 x 1000 = 180000. Text that is not a whole
// number above zero gives the default in minutes, so "1.5" with default 3 is again 180000. 40000
// minutes would be 2400000000, more than an int holds, and stops at 2147483647.
TEST(IntervaloDeAvisos, NumeroPorUnidad)
{
    const struct
    {
        const char* numero;
        const char* unidad;
        int porOmision;
        int ms;
    } casos[] = {
        {"3", "Minutos", 3, 180000},
        {"30", "Segundos", 3, 30000},
        {"30", "", 3, 30000},          // any other unit counts as seconds
        {"30", "minutos", 3, 30000},
        {"", "Segundos", 3, 180000},   // empty: the default in minutes, whatever the unit
        {"", "", 10, 600000},
        {"abc", "Segundos", 10, 600000},
        {"1.5", "Minutos", 3, 180000},
        {"0", "Segundos", 3, 180000},  // a timer never runs without pause
        {"-5", "Minutos", 10, 600000},
        {"40000", "Minutos", 3, 2147483647},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IntervaloDeAvisos(QString::fromUtf8(c.numero), QString::fromUtf8(c.unidad), c.porOmision), c.ms)
            << c.numero << " " << c.unidad;
}

} // namespace
