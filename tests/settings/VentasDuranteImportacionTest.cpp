// A till that keeps selling while another workstation imports the catalogue and then resets the
// data: every sale lands whole with its lines and stock, before or after, never half.

#include "AjustesFixture.h"
#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/files/Workbook.h"
#include "platform/report/ReportOutput.h"
#include "sales/GuardadoVenta.h"
#include "settings/importacion/ImportacionProductos.h"
#include "settings/reinicio/ReinicioDeDatos.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>

#include <cstdio>
#include <random>

namespace zant::test {
namespace ventas_durante_importacion_test {

constexpr int Catalogo = 5000;     // products the import rewrites
constexpr int Vendidos = 12;       // the first ones, which the till sells
constexpr int ExistenciaInicial = 1000000;
constexpr int LineasPorVenta = 6;

// A cash sale of the sold products; the quantities vary with `semilla` so that a lost line shows.
sales::TVenta VentaDeCaja(unsigned semilla)
{
    sales::TVenta v;
    for (int l = 0; l < LineasPorVenta; ++l) {
        const int producto = 1 + int((semilla + unsigned(l) * 5) % Vendidos);
        const double cantidad = 1 + double((semilla / 7 + unsigned(l)) % 4);
        v.Lineas.append({QString::number(producto), QStringLiteral("P%1").arg(producto), cantidad, 10, 0, 0});
        v.Total += cantidad * 10;
    }
    v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QString::number(v.Total), {}}};
    return v;
}

// The till: sells until the file named by argument 2 appears, one line to the parent per sale.
ZANT_CHILD_MODE(VenderHastaElAviso)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    estacion.sesion.ConfLimiteEfectivo = 1e12; // the running cash is part of every sale
    std::mt19937 azar(unsigned(QCoreApplication::applicationPid()));
    const sales::GuardadoVenta guardado(1);
    tellParent("listo");
    while (!QFile::exists(arguments.value(2))) {
        try {
            guardado.Guardar(VentaDeCaja(azar()));
        } catch (const sales::EVentaNoGuardada& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return 2;
        }
        tellParent("guardada");
    }
    return 0;
}

class VentasDuranteImportacionTest : public AjustesFixture
{
protected:
    void SetUp() override
    {
        AjustesFixture::SetUp();
        if (IsSkipped())
            return;
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        db::TransactionGuard carga(cnn);
        QSqlQuery alta = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Precio1, Existencia, "
                                                         "Grabable) VALUES (:id, :n, :c, 10, :e, 0)"));
        for (int id = 1; id <= Catalogo; ++id)
            db::run(alta, {{QStringLiteral("id"), id},
                           {QStringLiteral("n"), QStringLiteral("P%1").arg(id)},
                           {QStringLiteral("c"), QStringLiteral("C%1").arg(id)},
                           {QStringLiteral("e"), ExistenciaInicial}});
        carga.commit();
    }

    // Starts the till and waits until it has stored a few sales.
    void AbrirCaja(QProcess& caja)
    {
        QFile::remove(Aviso());
        startChild(caja, "VenderHastaElAviso",
                   {QFileInfo(installation().mainDatabase()).absolutePath(), installation().serverDatabase(), Aviso()});
        ASSERT_TRUE(caja.waitForStarted(10000));
        EsperarVentas(caja, 1 + 3); // "listo" and three sales
    }

    void EsperarVentas(QProcess& caja, int lineas)
    {
        for (int leidas = 0; leidas < lineas;) {
            ASSERT_TRUE(caja.canReadLine() || caja.waitForReadyRead(60000)) << caja.readAllStandardError().toStdString();
            while (leidas < lineas && caja.canReadLine()) {
                caja.readLine();
                ++leidas;
            }
        }
    }

    // Lets the till sell a few more, then tells it to stop and waits for it.
    void CerrarCaja(QProcess& caja)
    {
        EsperarVentas(caja, 3);
        QFile aviso(Aviso());
        ASSERT_TRUE(aviso.open(QIODevice::WriteOnly));
        aviso.close();
        ASSERT_TRUE(caja.waitForFinished(60000));
        EXPECT_EQ(caja.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(caja.exitCode(), 0) << caja.readAllStandardError().toStdString();
        waitForOtherServerSessions();
    }

    QString Aviso() { return installation().root() + QStringLiteral("cerrar_caja"); }

    // Every note has all its lines and none is left without its note; each sold product's stock
    // is `base` less what the stored lines took. The number of notes.
    int NotasEnteras(double base)
    {
        if (!testsOnServer()) {
            EXPECT_EQ(Valor(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        }
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldos s WHERE (SELECT COUNT(*) FROM tbl_app_kardex k "
                                       "WHERE k.Saldo = s.Id) <> :n"),
                        {{QStringLiteral("n"), LineasPorVenta}})
                      .toInt(),
                  0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_kardex k WHERE NOT EXISTS "
                                       "(SELECT 1 FROM tbl_app_saldos s WHERE s.Id = k.Saldo)"))
                      .toInt(),
                  0);
        for (int p = 1; p <= Vendidos; ++p)
            EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :p"), {{QStringLiteral("p"), p}}).toDouble(),
                             base - Valor(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM tbl_app_kardex WHERE Codigo = :p"),
                                          {{QStringLiteral("p"), p}})
                                        .toDouble())
                << "producto " << p;
        const int notas = Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldos")).toInt();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldos")).toInt(), notas);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Notas FROM tbl_app_consecutivos")).toInt(), notas + 1);
        return notas;
    }
};

TEST_F(VentasDuranteImportacionTest, CadaVentaQuedaEnteraAntesODespuesDeImportarYReiniciar)
{
    // Every price changed by barcode while the till sells: the stock the sales took stays taken.
    QList<QVariantList> renglones{{QStringLiteral("Nombre"), QStringLiteral("Precio"), QStringLiteral("Codigo")}};
    for (int i = 1; i <= Catalogo; ++i)
        renglones.append({QStringLiteral("P%1").arg(i), 12, QStringLiteral("C%1").arg(i)});
    const QString precios = installation().root() + QStringLiteral("precios.xls");
    report::writeXlsSheets({{QStringLiteral("Hoja1"), renglones}}, precios);
    {
        QProcess caja;
        AbrirCaja(caja);
        settings::TImportacionProductos importacion(settings::TModoImportacion::Actualizar,
                                                    {{QStringLiteral("NombreProducto"), QStringLiteral("Nombre")},
                                                     {QStringLiteral("Precio1"), QStringLiteral("Precio")},
                                                     {QStringLiteral("CodigoBarras"), QStringLiteral("Codigo")}});
        importacion.Leer(files::Workbook(precios).readSheet(0), core::Conexion(core::CnnAnexa));
        importacion.Guardar(core::Conexion(core::CnnPrincipal));
        CerrarCaja(caja);
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_GE(NotasEnteras(ExistenciaInicial), 6);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_productos WHERE Precio1 <> 12")).toInt(), 0);

    // The data reset keeps the catalogue but not its stock: the notes before it go with the stock
    // they took, the ones after start from nothing.
    const QString respaldos = installation().root() + QStringLiteral("respaldos/");
    ASSERT_TRUE(QDir().mkpath(respaldos));
    {
        QProcess caja;
        AbrirCaja(caja);
        settings::ReiniciarDatos(core::Conexion(core::CnnPrincipal), respaldos, QDateTime::currentDateTime(), {QStringLiteral("Productos")});
        // A note after the reset, whatever the till wrote before it.
        for (int espera = 0; espera < 600 && Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldos")).toInt() == 0; ++espera) {
            caja.waitForReadyRead(100);
            caja.readAll();
        }
        CerrarCaja(caja);
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(NotasEnteras(0), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_productos")).toInt(), Catalogo);
}

} // namespace ventas_durante_importacion_test
} // namespace zant::test
