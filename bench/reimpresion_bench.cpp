// The reprint window's two commonest reads over a year of notes (100,000, 5 % of them cancelled):
// opening "Ventas" (the last 24 hours) and the search by number, through view_app_notastodas and
// against the same selects on tbl_app_saldos alone. The view joins the live table and its
// cancelled copy with UNION ALL, so each condition must still reach each table's index: the last
// lines print the ratio of the medians (target 1.5 at most). SQLite files.

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Medianas.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zant;

namespace {

const int Notas = Medida(100000, 2000);

struct Anio
{
    QTemporaryDir carpeta;
    QSqlDatabase cnn;

    Anio()
    {
        const QString archivo = carpeta.filePath(QStringLiteral("ZANT_Caja.mdb"));
        db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")});
        cnn = db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(archivo, QString()));
        db::TransactionGuard transaccion(cnn);
        QSqlQuery viva = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, Tipo, Fecha, Usuario, "
                                                         "Cliente) VALUES (:id, :t, 'venta', :f, 1, 0)"));
        QSqlQuery cancelada = db::prepare(
            cnn, QStringLiteral("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Tipo, Fecha, Usuario, Cliente, "
                                "FechaCancelacion, UsuarioCancelacion, Motivo) VALUES (:id, :t, 'venta', :f, 1, 0, :f, 1, "
                                "'Prueba')"));
        const QDateTime ahora = QDateTime::currentDateTime();
        for (int i = 1; i <= Notas; ++i) {
            // Spread over the last year, the newest last.
            const QVariant fecha = db::dbDateTime(ahora.addSecs(-qint64(Notas - i) * 365 * 86400 / Notas));
            db::run(i % 20 == 0 ? cancelada : viva, {{QStringLiteral("id"), i}, {QStringLiteral("t"), i % 500}, {QStringLiteral("f"), fecha}});
        }
        transaccion.commit();
    }
};

Anio& Datos()
{
    static Anio anio;
    return anio;
}

void Leer(benchmark::State& estado, const QString& tabla, bool porNumero)
{
    Anio& datos = Datos();
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE Tipo = 'venta'").arg(tabla)
                        + (porNumero ? QStringLiteral(" AND Id = :id") : QStringLiteral(" AND Fecha >= :desde"))
                        + QStringLiteral(" ORDER BY Fecha DESC, Id DESC");
    const QVariantMap params = porNumero
                                   ? QVariantMap{{QStringLiteral("id"), Notas / 2 + 1}}
                                   : QVariantMap{{QStringLiteral("desde"), db::dbDateTime(QDateTime::currentDateTime().addDays(-1))}};
    for (auto _ : estado) {
        QSqlQuery q = db::exec(datos.cnn, sql, params);
        int filas = 0;
        while (q.next())
            ++filas;
        benchmark::DoNotOptimize(filas);
    }
}

BENCHMARK_CAPTURE(Leer, UltimoDiaVista, QStringLiteral("view_app_notastodas"), false)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Leer, UltimoDiaTabla, QStringLiteral("tbl_app_saldos"), false)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Leer, NumeroVista, QStringLiteral("view_app_notastodas"), true)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Leer, NumeroTabla, QStringLiteral("tbl_app_saldos"), true)->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));

void Cifras(const Medianas& medianas)
{
    const auto razon = [&](const char* vista, const char* tabla) {
        double v = 0, t = 0;
        for (const auto& [caso, ms] : medianas) {
            if (caso.find(vista) != std::string::npos)
                v = ms;
            if (caso.find(tabla) != std::string::npos)
                t = ms;
        }
        return t > 0 ? v / t : 0.0;
    };
    std::printf("Último día: view / table %.2f (target <= 1.5)\n", razon("UltimoDiaVista", "UltimoDiaTabla"));
    std::printf("Por número: view / table %.2f (target <= 1.5)\n", razon("NumeroVista", "NumeroTabla"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TReporteDeMedianas reporte(Cifras);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}
