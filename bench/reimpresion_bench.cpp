// The reprint window's two commonest reads over a year of notes (100,000, 5 % of them cancelled):
// opening "Ventas" (the last 24 hours) and the search by number, through
// view_app_notastodassinnombres with the names the window gives its rows, against the same selects
// on tbl_app_saldos alone, on a SQLite file and on the database server in one run. The view joins
// the live table and its cancelled copy with UNION ALL, so each condition must still reach each
// table's index: the last lines print the ratio of the medians per engine (target 1.5 at most).
// Both are read as the window reads: kept prepared and planned once by the server, so what is
// measured is the plan's run, not the parse.

#include "cashdesk/ListasDeCaja.h"
#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Server.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zant;
using namespace zant::bench;

namespace {

const int Notas = Medida(100000, 2000);

// A year of notes in the main database of `cnn`, made empty just before.
void LlenarAnio(QSqlDatabase& cnn)
{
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

// The server's year lives in a database of its own, dropped at the end.
class Anio : public BaseDePrueba
{
public:
    explicit Anio(Motor motor)
        : BaseDePrueba(motor, QStringLiteral("reimpresion_%1").arg(int(motor)), QStringLiteral("zb_reimpresion"), &LlenarAnio)
    {
    }
};

std::unique_ptr<Anio> anios[2];

void Leer(benchmark::State& estado, Motor motor, const QString& tabla, bool porNumero)
{
    Anio* datos = anios[motor].get();
    // The window's statement and condition; the live table alone gives the three of a cancellation
    // as the view's live half does, so both selects carry the same row.
    const bool vista = tabla != QLatin1String("tbl_app_saldos");
    const QString alias = vista ? tabla : QStringLiteral("S");
    const QString origen = vista ? tabla
                                 : QStringLiteral("(SELECT *, 0 AS UsuarioCancelacion, '' AS Motivo, '21/12/3000' AS "
                                                  "fechacancelacion FROM tbl_app_saldos) S");
    QVariantMap params;
    const QString sql =
        cashdesk::ConsultaDeNotasReimpresas(origen, cashdesk::condicion(alias, porNumero ? Notas / 2 + 1 : 0, 1, params));
    // The window's names of the customers and users, read once while it is shown.
    cashdesk::TNombresPorId clientes("tbl_app_clientes");
    cashdesk::TNombresPorId usuarios("tbl_app_usuarios");
    int cliente = -1;
    int usuario = -1;
    for (auto _ : estado) {
        // Read as the window reads: kept prepared, planned once.
        db::CachedQuery q = db::execPlannedOnce(datos->cnn, sql, params);
        if (vista && cliente < 0) {
            cliente = q->record().indexOf(QStringLiteral("Cliente"));
            usuario = q->record().indexOf(QStringLiteral("Usuario"));
        }
        int filas = 0;
        while (q->next()) {
            ++filas;
            if (vista) {
                benchmark::DoNotOptimize(clientes.Nombre(datos->cnn, q->value(cliente).toInt()));
                benchmark::DoNotOptimize(usuarios.Nombre(datos->cnn, q->value(usuario).toInt()));
            }
        }
        benchmark::DoNotOptimize(filas);
    }
}

void Registrar()
{
    const struct
    {
        const char* caso;
        const char* tabla;
        bool porNumero;
    } casos[] = {{"UltimoDiaVista", "view_app_notastodassinnombres", false},
                 {"UltimoDiaTabla", "tbl_app_saldos", false},
                 {"NumeroVista", "view_app_notastodassinnombres", true},
                 {"NumeroTabla", "tbl_app_saldos", true}};
    for (Motor motor : {Archivo, EnServidor})
        for (const auto& c : casos) {
            if (!anios[motor]->listo())
                continue;
            benchmark::RegisterBenchmark((std::string(NombreDelMotor[motor]) + "/" + c.caso).c_str(), Leer, motor,
                                         QString::fromLatin1(c.tabla), c.porNumero)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(Medida(5, 1));
        }
}

void Cifras(const Medianas& medianas)
{
    const auto mediana = [&](const std::string& nombre) {
        for (const auto& [caso, ms] : medianas)
            if (caso.rfind(nombre + "/", 0) == 0 || caso == nombre)
                return ms;
        return 0.0;
    };
    // An engine that did not run prints nothing.
    for (const char* motor : NombreDelMotor) {
        const auto razon = [&](const char* que, const char* vista, const char* tabla) {
            const double t = mediana(std::string(motor) + "/" + tabla);
            const double v = mediana(std::string(motor) + "/" + vista);
            if (t > 0 && v > 0)
                ImprimirProporcion(std::string("vista / tabla, ") + que + ", " + motor, v / t, 1.5);
        };
        razon("último día", "UltimoDiaVista", "UltimoDiaTabla");
        razon("por número", "NumeroVista", "NumeroTabla");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    anios[Archivo] = std::make_unique<Anio>(Archivo);
    anios[EnServidor] = std::make_unique<Anio>(EnServidor);
    if (!anios[EnServidor]->listo())
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
    Registrar();
    TReporteDeMedianas reporte(Cifras);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    for (auto& anio : anios)
        anio.reset();
    return 0;
}
