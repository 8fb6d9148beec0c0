// The daily report over a month and the notes-and-invoices detail over a year, each built by its
// screen (statements read, template prepared) against its statements run bare (prepared, every
// row stepped), over a year of 100,000 notes of three lines, a tenth of them on credit with a
// payment, and a layaway with a payment for every twentieth. Both engines, one after the other;
// the last lines of each print the ratios (target 2 at most).

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportDataset.h"
#include "reports/caja/RepDetalleNotas.h"
#include "reports/caja/RepDiario.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace zant;
using namespace zant::bench;

namespace {

const int Notas = Medida(100000, 1000);
const int Productos = 500;

// x mod m, written so that both engines read it alike.
QString Mod(const QString& x, int m) { return QStringLiteral("(%1 - %2 * ((%1) / %2))").arg(x).arg(m); }

// Every row written by a few statements over a numbers table, so that the server is filled as
// fast as the file (one statement per row would be a round trip each).
void LlenarAnio(QSqlDatabase& cnn)
{
    db::TransactionGuard transaccion(cnn);
    // The notes, and the days of the last year they are spread over, the newest last: the date of
    // a day is worked out once (the server's date function is slow per row).
    const QString numeros =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2), "
                       "d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < 365), "
                       "dias(k, fecha) AS MATERIALIZED (SELECT k, dateadd('d', -k, :fin) FROM d) ");
    const QString fecha = QStringLiteral("(SELECT dias.fecha FROM dias WHERE dias.k = (%1 - i) * 365 / %1)").arg(Notas);
    const QVariantMap fin{{QStringLiteral("fin"), db::dbDateTime(QDateTime(QDate::currentDate(), QTime(20, 0)))}};
    db::exec(cnn, numeros.arg(1).arg(Productos) +
                      QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Precio1, Costo, Familia) "
                                     "SELECT i, 'Producto ' || CAST(i AS TEXT), 20, 10, 1 + %1 FROM n")
                          .arg(Mod(QStringLiteral("i"), 20)),
             fin);
    // In parts, and with their numbers given: the server would number each row of an AutoNumber
    // table one by one, and one statement over every row would outlast its time limit.
    for (int desde = 1; desde <= Notas; desde += 10000) {
        const int hasta = std::min(Notas, desde + 9999);
        // Three lines of 1, 2 and 3 units at 20 in some order: every note is of 120.
        const QString codigo = QStringLiteral("1 + %1").arg(Mod(QStringLiteral("i * 7 + l * 131"), Productos));
        const QString cantidad = QStringLiteral("1 + %1").arg(Mod(QStringLiteral("i + l"), 3));
        db::exec(cnn, numeros.arg(desde).arg(hasta) +
                          QStringLiteral("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, Precio, SubTotal, Total, Tipo, Fecha, Usuario) "
                                         "SELECT 3 * i + l, i, %1, 'Producto ' || CAST(%1 AS TEXT), %2, 20, 20 * (%2), 20 * (%2), 'Venta', %3, 1 "
                                         "FROM n, (SELECT 0 AS l UNION ALL SELECT 1 UNION ALL SELECT 2) AS L")
                              .arg(codigo, cantidad, fecha),
                 fin);
        const QString aCredito = QStringLiteral("%1 = 0").arg(Mod(QStringLiteral("i"), 10));
        const QString cliente = Mod(QStringLiteral("i"), 300);
        db::exec(cnn, numeros.arg(desde).arg(hasta) +
                          QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, EfectivoPagado, Tarjeta, Cheque, Cambio, Tipo, Fecha, Usuario, "
                                         "Credito, Cliente) SELECT i, 120, CASE WHEN %1 THEN 0 ELSE 120 END, 0, 0, 0, 'Venta', %2, 1, "
                                         "CASE WHEN %1 THEN 1 ELSE 0 END, %3 FROM n")
                              .arg(aCredito, fecha, cliente),
                 fin);
        db::exec(cnn, numeros.arg(desde).arg(hasta) +
                          QStringLiteral("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo, Fecha, Pagado) "
                                         "SELECT i, %2, i, 120, 100, %3, 0 FROM n WHERE %1")
                              .arg(aCredito, cliente, fecha),
                 fin);
        db::exec(cnn, numeros.arg(desde).arg(hasta) +
                          QStringLiteral("INSERT INTO tbl_app_kardexcredito (Id, Saldo, Credito, Documento, Cliente, Cantidad, Fecha, Usuario) "
                                         "SELECT i, i, i, i, %2, 20, %3, 1 FROM n WHERE %1")
                              .arg(aCredito, cliente, fecha),
                 fin);
        const QString apartado = QStringLiteral("%1 = 0").arg(Mod(QStringLiteral("i"), 20));
        db::exec(cnn, numeros.arg(desde).arg(hasta) +
                          QStringLiteral("INSERT INTO tbl_app_saldosapartados (Id, Total, Cambio, Efectivo, Tarjeta, Cheque, Fecha, Cliente, Usuario) "
                                         "SELECT i, 100, 0, 20, 0, 0, %3, %2, 1 FROM n WHERE %1")
                              .arg(apartado, cliente, fecha),
                 fin);
        db::exec(cnn, numeros.arg(desde).arg(hasta) +
                          QStringLiteral("INSERT INTO tbl_app_kardexapartados (Id, Saldo, Codigo, Nombre, Cantidad, SubTotal, Total, Fecha, Usuario) "
                                         "SELECT i, i, 1, 'Producto 1', 5, 100, 100, %2, 1 FROM n WHERE %1")
                              .arg(apartado, fecha),
                 fin);
        db::exec(cnn, numeros.arg(desde).arg(hasta) +
                          QStringLiteral("INSERT INTO tbl_app_saldospagosapartados (Id, Apartado, Cliente, Fecha, Total, Cambio, Tipo, Usuario) "
                                         "SELECT i, i, %2, %3, 30, 0, 'Abono', 1 FROM n WHERE %1")
                              .arg(apartado, cliente, fecha),
                 fin);
    }
    transaccion.commit();
}

// One engine's year, on the connection the report screens read, with the templates they fill.
struct Anio
{
    explicit Anio(Motor motor) : base(motor, QLatin1String(core::CnnPrincipal), QStringLiteral("zb_reportes_caja"), &LlenarAnio)
    {
        QDir(carpeta.path()).mkpath(QStringLiteral("Reportes"));
        for (const char* plantilla : {"Diario.fr3", "DetallesNotas.fr3"})
            QFile::copy(carpetaDelProyecto() + QStringLiteral("/templates/") + QLatin1String(plantilla),
                        carpeta.filePath(QStringLiteral("Reportes/")) + QLatin1String(plantilla));
        sesion.RutaSistema = carpeta.path() + u'/';
        sesion.RutaServerArchivos = carpeta.path() + u'/';
        sesion.ConfUsuario = 1;
        instalada = std::make_unique<core::TSesionInstalada>(sesion);
    }

    BaseDePrueba base;
    QTemporaryDir carpeta;
    TSesion sesion;
    std::unique_ptr<core::TSesionInstalada> instalada;
};

std::unique_ptr<Anio> anio;

void Periodo(TFrmReporte& pantalla, const QDate& desde)
{
    pantalla.findChild<QDateEdit*>(QStringLiteral("Fecha1"))->setDate(desde);
    pantalla.findChild<QDateEdit*>(QStringLiteral("Fecha2"))->setDate(QDate::currentDate());
}

const QStringList DatosDelDiario{"DSVentasContado", "DSVentasCredito", "DSTotalCred", "DSApartados", "DSTotApartados",
                                 "DSPAgosApartados", "DSPAgosCreditos", "DSTotalesPAgosCreditos", "FdCancelaciones", "FDVentasFamilia"};
const QStringList DatosDeNotas{"DsNotasTodas", "DsFacturasCanceladas", "DSSFactura", "DSCFactura", "DSCanceladas", "DSDevoluciones",
                               "DSDescuentos"};

// The report's statements as the screen set them up, each prepared and every row stepped.
void Desnudas(TFrmReporte& pantalla, const QStringList& nombres)
{
    for (const QString& nombre : nombres) {
        auto* d = dynamic_cast<report::SqlDataset*>(pantalla.Reporte().dataset(nombre));
        QSqlQuery q = db::prepare(anio->base.cnn, d->statement());
        db::run(q, d->parameters());
        const int columnas = q.record().count();
        int filas = 0;
        while (q.next()) {
            for (int c = 0; c < columnas; ++c) benchmark::DoNotOptimize(q.value(c));
            ++filas;
        }
        benchmark::DoNotOptimize(filas);
    }
}

void DiarioPantalla(benchmark::State& estado)
{
    TFrmRepDiario pantalla;
    pantalla.findChild<QComboBox*>(QStringLiteral("CmbUsuarios"))->setCurrentIndex(0);
    Periodo(pantalla, QDate::currentDate().addMonths(-1));
    for (auto _ : estado) pantalla.AcAceptar->trigger();
}

void DiarioDesnudas(benchmark::State& estado)
{
    TFrmRepDiario pantalla;
    pantalla.findChild<QComboBox*>(QStringLiteral("CmbUsuarios"))->setCurrentIndex(0);
    Periodo(pantalla, QDate::currentDate().addMonths(-1));
    pantalla.AcAceptar->trigger();
    for (auto _ : estado) Desnudas(pantalla, DatosDelDiario);
}

void NotasPantalla(benchmark::State& estado)
{
    TFrmRepDetalleNotas pantalla;
    Periodo(pantalla, QDate::currentDate().addYears(-1));
    for (auto _ : estado) pantalla.AcAceptar->trigger();
}

void NotasDesnudas(benchmark::State& estado)
{
    TFrmRepDetalleNotas pantalla;
    Periodo(pantalla, QDate::currentDate().addYears(-1));
    pantalla.AcAceptar->trigger();
    for (auto _ : estado) Desnudas(pantalla, DatosDeNotas);
}

void Cifras(const char* motor, const Medianas& medianas)
{
    const auto mediana = [&](const char* nombre) {
        for (const auto& [caso, ms] : medianas)
            if (caso.find(nombre) != std::string::npos) return ms;
        return 0.0;
    };
    const auto razon = [&](const char* reporte, const char* pantalla, const char* desnudas) {
        const double p = mediana(pantalla);
        const double d = mediana(desnudas);
        std::printf("%s, %s: pantalla %.1f ms, sentencias solas %.1f ms\n", reporte, motor, p, d);
        if (p > 0 && d > 0)
            ImprimirProporcion(std::string("pantalla / sentencias solas, ") + reporte + ", " + motor, p / d, 2);
    };
    razon("Reporte Diario de un mes", "DiarioPantalla", "DiarioDesnudas");
    razon("Detalle de Notas de un año", "NotasPantalla", "NotasDesnudas");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (Motor motor : {Archivo, EnServidor}) {
        anio = std::make_unique<Anio>(motor);
        if (!anio->base.listo()) {
            std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
            anio.reset();
            continue;
        }
        benchmark::ClearRegisteredBenchmarks();
        const std::string nombre = NombreDelMotor[motor];
        for (const auto& [caso, funcion] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
                 {"DiarioPantalla", DiarioPantalla}, {"DiarioDesnudas", DiarioDesnudas},
                 {"NotasPantalla", NotasPantalla}, {"NotasDesnudas", NotasDesnudas}})
            benchmark::RegisterBenchmark((nombre + "/" + caso).c_str(), funcion)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Medida(3, 1));
        TReporteDeMedianas reporte([motor](const Medianas& medianas) { Cifras(NombreDelMotor[motor], medianas); });
        benchmark::RunSpecifiedBenchmarks(&reporte);
        anio.reset();
    }
    benchmark::Shutdown();
    return 0;
}
