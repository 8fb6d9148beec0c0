// The cash cut must not read the closed history. A shift cut (its statements and its closing) for
// one user on a database holding a year of that user's closed shifts (300 notes a day of 5 lines,
// with withdrawals, credit sales and payments, layaway payments and cancellations) against the
// same cut on a database holding only the open shift; and a date-mode cut of one day (its
// statements) on the year against the same day alone. On SQLite files and on the database server
// in one run, the two databases of an engine measured by turns; prints the ratios of the medians
// (target 1.5 at most each).

#include "cashdesk/DatosDelCorte.h"
#include "cashdesk/GuardadoCorte.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace zant;

namespace {

const int Dias = Medida(365, 3);
const int NotasPorDia = Medida(300, 20);
const int LineasPorNota = 5;
const int Rondas = Medida(15, 1);
constexpr int Cajero = 1;

using Reloj = std::chrono::steady_clock;

// One day of the cashier's rows, dated `dia`, flagged `corte`.
void EscribirDia(const QSqlDatabase& cnn, const QDate& dia, int corte, int& siguienteNota)
{
    QSqlQuery nota = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, EfectivoPagado, Tarjeta, Tipo, "
                                                     "Fecha, Usuario, Corte, Apartado, Credito) VALUES (:id, 50, 40, 10, "
                                                     "'Venta', :f, :u, :c, 0, 0)"));
    QStringList valores;
    for (int l = 0; l < LineasPorNota; ++l)
        valores << QStringLiteral("(:n, %1, 2, 5, 4.31, 16, 1.38, 0, 0, 50, :f, :u, :c)").arg(l + 1);
    QSqlQuery lineas = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Cantidad, Precio, PrecioSIVA, "
                                                       "Iva, TotalIVA, IEPS, TotalIEPS, Total, Fecha, Usuario, Corte) VALUES ")
                                            + valores.join(u','));
    QSqlQuery retiro = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_KardexRetiros (Fecha, Cantidad, Responsable, "
                                                       "Motivo, Usuario, Corte) VALUES (:f, 200, 'Gerente', 1, :u, :c)"));
    QSqlQuery credito = db::prepare(cnn, QStringLiteral("INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad, saldo, "
                                                        "Fecha, Pagado, Usuario, Corte) VALUES (1, :n, 50, 50, :f, 0, :u, :c)"));
    QSqlQuery pago = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_kardexcredito (Saldo, Credito, Documento, Cliente, "
                                                     "Cantidad, Fecha, Efectivo, Tarjeta, Cheque, Usuario, Corte) VALUES "
                                                     "(1, 1, :n, 1, 30, :f, 30, 0, 0, :u, :c)"));
    QSqlQuery abono = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldospagosapartados (Id, Apartado, Cliente, Fecha, "
                                                      "Total, Efectivo, Tarjeta, Cheque, Transferencia, Usuario, Cancelado, "
                                                      "Corte) VALUES (:n, 1, 1, :f, 25, 25, 0, 0, 0, :u, 0, :c)"));
    QSqlQuery cancelada = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Tipo, Fecha, "
                                                          "FechaCancelacion, Usuario, Corte) VALUES (:n, 50, 'Venta', :f, :f, "
                                                          ":u, :c)"));
    for (int i = 0; i < NotasPorDia; ++i) {
        const int n = siguienteNota++;
        const QVariantMap v{{QStringLiteral("n"), n},
                            {QStringLiteral("f"), db::dbDateTime(QDateTime(dia, QTime(8, 0)).addSecs(i * 40))},
                            {QStringLiteral("u"), Cajero},
                            {QStringLiteral("c"), corte}};
        QVariantMap cabecera = v;
        cabecera.insert(QStringLiteral("id"), cabecera.take(QStringLiteral("n")));
        db::run(nota, cabecera);
        db::run(lineas, v);
        // Some of the day's notes bring a withdrawal, a credit sale, a payment, a layaway payment
        // or a cancellation.
        if (i % 30 == 0)
            db::run(retiro, {{QStringLiteral("f"), v.value("f")}, {QStringLiteral("u"), Cajero}, {QStringLiteral("c"), corte}});
        if (i % 10 == 1)
            db::run(credito, v);
        if (i % 10 == 2)
            db::run(pago, v);
        if (i % 15 == 3)
            db::run(abono, v);
        if (i % 50 == 4) {
            QVariantMap c = v;
            c.insert(QStringLiteral("n"), n + 50000000);
            db::run(cancelada, c);
        }
    }
}

// The main database `archivo` (a file, or on the server the schema it names), with the year of
// closed shifts before today when `conHistoria`, and today's open shift; closed when done.
void Preparar(const QString& archivo, bool conHistoria)
{
    if (archivo.contains(u'/'))
        QDir().mkpath(QFileInfo(archivo).path());
    db::createDatabaseFile(archivo, {bench::carpetaDelProyecto() + QStringLiteral("/db/main.sql")});
    {
        const QSqlDatabase cnn = db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(archivo, QString()));
        int nota = 1;
        const QDate hoy = QDate::currentDate();
        for (int d = conHistoria ? Dias : 0; d >= 0; --d) {
            db::TransactionGuard dia(cnn);
            EscribirDia(cnn, hoy.addDays(-d), d == 0 ? 0 : 1, nota);
            dia.commit();
        }
    }
    db::closeConnection(QLatin1String(core::CnnPrincipal));
}

// After a measured closing, today's shift is open again for the next round.
void ReabrirElTurno()
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    db::TransactionGuard transaccion(cnn);
    for (const char* tabla : {"tbl_app_saldos", "tbl_app_kardex", "tbl_app_KardexRetiros", "Tbl_App_Credito",
                              "tbl_app_kardexcredito", "tbl_app_saldospagosapartados", "tbl_app_cortedecaja"})
        db::exec(cnn, QStringLiteral("UPDATE %1 SET Corte = 0 WHERE Fecha >= :hoy").arg(QLatin1String(tabla)),
                 {{QStringLiteral("hoy"), db::periodStart(QDate::currentDate())}});
    db::exec(cnn, QStringLiteral("UPDATE tbl_app_saldoscanceladas SET Corte = 0 WHERE FechaCancelacion >= :hoy"),
             {{QStringLiteral("hoy"), db::periodStart(QDate::currentDate())}});
    transaccion.commit();
}

double Mediana(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

struct TTiempos
{
    double Turno = 0;
    double Dia = 0;
};

// One round on the open database: the shift's cut with its closing (the shift then opened again)
// and the day's cut.
TTiempos Ronda(const cashdesk::GuardadoCorte& corte, int renglon)
{
    cashdesk::TParametrosCorte p;
    p.Usuario = Cajero;
    p.Fecha = QDate::currentDate();
    p.PorTurno = true;
    p.RenglonContado = renglon;
    TTiempos t;
    auto inicio = Reloj::now();
    {
        cashdesk::TDatosDelCorte datos(p);
        datos.Abrir();
        if (!corte.Cerrar(datos.Huella()))
            std::fprintf(stderr, "corte_bench: el turno no se cerró\n");
    }
    t.Turno = std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
    ReabrirElTurno();

    p.PorTurno = false;
    inicio = Reloj::now();
    {
        cashdesk::TDatosDelCorte datos(p);
        datos.Abrir();
    }
    t.Dia = std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
    return t;
}

// The year and the shift alone measured by turns, a few rounds on one and then on the other, so
// that a machine busier at one moment than at another weighs on both alike. `abrir(anio)` opens
// the main connection on one of them; the first round after it warms the connection and is not
// counted.
std::pair<TTiempos, TTiempos> MedirPorTurnos(const std::function<void(bool anio)>& abrir)
{
    const int bloques = Rondas < 3 ? 1 : 3;
    const cashdesk::GuardadoCorte corte(Cajero, QDateTime::currentDateTime());
    int renglon[2] = {0, 0};
    std::vector<double> turno[2], dia[2];
    for (int b = 0; b < bloques; ++b)
        for (int i = 0; i < 2; ++i) {
            abrir(i == 0);
            if (b == 0)
                renglon[i] = corte.GuardarConteo({500, 10000, 2000, 0, 0}, 18.5);
            for (int r = -1; r < Rondas / bloques; ++r) {
                const TTiempos t = Ronda(corte, renglon[i]);
                if (r < 0)
                    continue;
                turno[i].push_back(t.Turno);
                dia[i].push_back(t.Dia);
            }
            db::closeConnection(QLatin1String(core::CnnPrincipal));
        }
    return {{Mediana(turno[0]), Mediana(dia[0])}, {Mediana(turno[1]), Mediana(dia[1])}};
}

void Informar(const char* motor, const TTiempos& anio, const TTiempos& solo)
{
    std::printf("%s: corte por turno %.2f ms con un año cerrado, %.2f ms solo el turno\n", motor, anio.Turno, solo.Turno);
    ImprimirProporcion(std::string("corte por turno con un año / solo el turno, ") + motor, anio.Turno / solo.Turno, 1.5);
    std::printf("%s: corte de un día %.2f ms en el año, %.2f ms el día solo\n", motor, anio.Dia, solo.Dia);
    ImprimirProporcion(std::string("corte de un día en el año / el día solo, ") + motor, anio.Dia / solo.Dia, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TSesion sesion;
    sesion.ConfUsuario = Cajero;
    core::TSesionInstalada instalada(sesion);
    std::printf("%d días de %d notas de %d líneas, %d rondas (medianas)\n", Dias, NotasPorDia, LineasPorNota, Rondas);
    const auto abrirArchivo = [](const QString& archivo) {
        db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(archivo, QString()));
    };
    {
        QTemporaryDir carpeta;
        const QString archivos[2] = {carpeta.filePath(QStringLiteral("anio/ZANT_Caja.mdb")),
                                     carpeta.filePath(QStringLiteral("solo/ZANT_Caja.mdb"))};
        Preparar(archivos[0], true);
        Preparar(archivos[1], false);
        const auto [anio, solo] = MedirPorTurnos([&](bool enAnio) { abrirArchivo(archivos[enAnio ? 0 : 1]); });
        Informar("SQLite", anio, solo);
    }
    bench::Servidor servidor;
    if (!servidor.listo()) {
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
        return 0;
    }
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString bases[2] = {QStringLiteral("zb_corte_anio_") + pid, QStringLiteral("zb_corte_solo_") + pid};
    const auto usar = [&](int i) { bench::usarServidor(servidor.host, servidor.port, servidor.user, bases[i]); };
    for (int i = 0; i < 2; ++i) {
        usar(i);
        db::dropServerDatabase(bases[i]);
        db::createServerDatabase(bases[i]);
        Preparar(QStringLiteral("ZANT_Caja.mdb"), i == 0);
    }
    const auto [anio, solo] = MedirPorTurnos([&](bool enAnio) {
        usar(enAnio ? 0 : 1);
        abrirArchivo(QStringLiteral("ZANT_Caja.mdb"));
    });
    for (int i = 0; i < 2; ++i) {
        usar(i);
        db::dropServerDatabase(bases[i]);
    }
    db::useFiles();
    Informar("PostgreSQL", anio, solo);
    return 0;
}
