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

#include <cstdio>
#include <memory>

using namespace zant;
using namespace zant::bench;

namespace {

const int Notas = Medida(100000, 1000);
const int LineasPorNota = 3;
const int Productos = 500;

QVariantMap P(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    QVariantMap m;
    for (const auto& [k, v] : valores) m.insert(QLatin1String(k), v);
    return m;
}

void LlenarAnio(QSqlDatabase& cnn)
{
    db::TransactionGuard transaccion(cnn);
    QSqlQuery producto = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Precio1, Costo, Familia) "
                                                         "VALUES (:id, :n, 20, 10, :f)"));
    for (int p = 1; p <= Productos; ++p)
        db::run(producto, P({{"id", p}, {"n", QStringLiteral("Producto %1").arg(p)}, {"f", 1 + p % 20}}));
    QSqlQuery nota = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, EfectivoPagado, Tarjeta, Cheque, Cambio, "
                                                     "Tipo, Fecha, Usuario, Credito, Cliente) VALUES (:id, :t, :e, 0, 0, 0, 'Venta', :f, 1, :c, :cl)"));
    QSqlQuery linea = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, SubTotal, "
                                                      "Total, Tipo, Fecha, Usuario) VALUES (:s, :c, :n, :q, 20, :st, :st, 'Venta', :f, 1)"));
    QSqlQuery credito = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo, Fecha, Pagado) "
                                                        "VALUES (:id, :cl, :d, :t, :s, :f, 0)"));
    QSqlQuery pago = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_kardexcredito (Saldo, Credito, Documento, Cliente, Cantidad, Fecha, "
                                                     "Usuario) VALUES (:id, :id, :d, :cl, 20, :f, 1)"));
    QSqlQuery apartado = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldosapartados (Id, Total, Cambio, Efectivo, Tarjeta, Cheque, "
                                                         "Fecha, Cliente, Usuario) VALUES (:id, 100, 0, 20, 0, 0, :f, :cl, 1)"));
    QSqlQuery renglonApartado = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_kardexapartados (Saldo, Codigo, Nombre, Cantidad, "
                                                                "SubTotal, Total, Fecha, Usuario) VALUES (:s, 1, 'Producto 1', 5, 100, 100, :f, 1)"));
    QSqlQuery abono = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldospagosapartados (Apartado, Cliente, Fecha, Total, Cambio, "
                                                      "Tipo, Usuario) VALUES (:a, :cl, :f, 30, 0, 'Abono', 1)"));
    const QDateTime fin(QDate::currentDate(), QTime(20, 0));
    for (int i = 1; i <= Notas; ++i) {
        // Spread over the last year, the newest last.
        const QVariant fecha = db::dbDateTime(fin.addSecs(-qint64(Notas - i) * 365 * 86400 / Notas));
        const int cliente = i % 300;
        double total = 0;
        for (int l = 0; l < LineasPorNota; ++l) {
            const int codigo = 1 + (i * 7 + l * 131) % Productos;
            const double cantidad = 1 + (i + l) % 3;
            total += cantidad * 20;
            db::run(linea, P({{"s", i}, {"c", codigo}, {"n", QStringLiteral("Producto %1").arg(codigo)}, {"q", cantidad},
                              {"st", cantidad * 20}, {"f", fecha}}));
        }
        const bool aCredito = i % 10 == 0;
        db::run(nota, P({{"id", i}, {"t", total}, {"e", aCredito ? 0.0 : total}, {"f", fecha}, {"c", aCredito ? 1 : 0}, {"cl", cliente}}));
        if (aCredito) {
            db::run(credito, P({{"id", i}, {"cl", cliente}, {"d", i}, {"t", total}, {"s", total - 20}, {"f", fecha}}));
            db::run(pago, P({{"id", i}, {"d", i}, {"cl", cliente}, {"f", fecha}}));
        }
        if (i % 20 == 0) {
            db::run(apartado, P({{"id", i}, {"f", fecha}, {"cl", cliente}}));
            db::run(renglonApartado, P({{"s", i}, {"f", fecha}}));
            db::run(abono, P({{"a", i}, {"cl", cliente}, {"f", fecha}}));
        }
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
