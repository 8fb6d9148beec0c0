// The transmission of a top-up against the least any transmission does: the same envelope posted
// with a bare net::soapCall to the same loopback platform plus the raw insert of its answer
// (target 1.5 at most; shown also against that bare call with the durable "sent" mark before it,
// the commit no transmission may skip), and the transmission with 100,000 earlier movements and answers against
// none (target 1.2 at most), on a SQLite file and on the database server in one run.
#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include "core/Sesion.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Transaction.h"
#include "platform/files/InstallRoot.h"
#include "platform/net/Soap.h"
#include "support/FakeRecargas.h"
#include "support/TestCertificates.h"
#include "topups/ServicioRPM.h"
#include "topups/TransmisionRecargas.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zant;
using namespace zant::bench;

namespace {

const int Anteriores = Medida(100000, 2000);

// Global because the benchmark functions take its URLs. It has to be started in main before any of
// them runs, and it must outlive the last request.
std::unique_ptr<test::FakeRecargas> rpm;

// The filler for the variant without history: the tables start with no movements added.
void Vacia(QSqlDatabase&) {}

// Writes the earlier movements, each with one answer. They share the product, amount and reference
// of the movements NuevoMovimiento inserts, so a search by those values alone would meet all
// 100,000 of them.
void ConHistoria(QSqlDatabase& cnn)
{
    db::TransactionGuard transaccion(cnn);
    // The id is bound in two places of each statement: movement 7 also has note 7, and its answer
    // has transaction 7. That keeps these two columns distinct from row to row.
    QSqlQuery m = db::prepare(cnn, QStringLiteral("INSERT INTO Tbl_Rec_Movimientos (Id, IdProducto, Servicio, Monto, "
                                                  "Referencia1, Nota, Nombre, Status, Usuario, Enviado) VALUES (:id, 501, 2, "
                                                  "100, '5512345678', :id, 'TELCEL', 'Capturada', 1, 1)"));
    QSqlQuery r = db::prepare(cnn, QStringLiteral("INSERT INTO Tbl_Rec_Respuestas (Movimiento, ResponseCode, ResponseMessage, "
                                                  "TransactionId) VALUES (:id, '000', 'Exitosa', :id)"));
    for (int i = 1; i <= Anteriores; ++i) {
        db::run(m, {{QStringLiteral("id"), i}});
        db::run(r, {{QStringLiteral("id"), i}});
    }
    transaccion.commit();
}

// The names include `historia`, so that the empty and the filled database of one engine don't
// collide. The filler is a plain function pointer chosen by the same flag.
class Base : public BaseDePrueba
{
public:
    Base(Motor motor, bool historia)
        : BaseDePrueba(motor, QStringLiteral("recargas_%1_%2").arg(int(motor)).arg(int(historia)),
                       QStringLiteral("zb_recargas_%1").arg(int(historia)), historia ? &ConHistoria : &Vacia)
    {
    }
};
std::unique_ptr<Base> bases[2][2]; // [motor][with history]

// Adds a captured movement not yet answered and returns its id. The id must be asked for on the
// same connection right after the insert, before another insert changes it.
int NuevoMovimiento(QSqlDatabase& cnn)
{
    db::exec(cnn, QStringLiteral("INSERT INTO Tbl_Rec_Movimientos (IdProducto, Servicio, Monto, Referencia1, Referencia2, "
                                 "Referencia3, Nombre, Status, Usuario) VALUES (501, 2, 100, '5512345678', '', '', 'TELCEL', "
                                 "'Capturada', 1)"));
    return int(db::lastInsertId(cnn));
}

// Times the application's own path from movement to stored answer. The transmission object is
// built once outside the loop, so its construction isn't counted.
void Transmitir(benchmark::State& estado, Motor motor, bool historia)
{
    Base* base = bases[motor][historia].get();
    topups::TTransmisionRecargas transmision(base->cnn, {{rpm->url(1), rpm->url(2)}});
    for (auto _ : estado) {
        estado.PauseTiming();
        // Each iteration gets a movement of its own, as a transmission leaves its movement already
        // sent. The insert and its commit are kept out of the time.
        const int m = NuevoMovimiento(base->cnn);
        estado.ResumeTiming();
        transmision.AplicaRecargasServicios(m);
    }
}

// The same request and answer with nothing around them; `conMarca`: with the durable "sent" mark
// that every transmission must commit before its request leaves, as a bare autocommit.
void Desnudo(benchmark::State& estado, Motor motor, bool conMarca)
{
    // The baseline always uses the database without history, the same one as the "Transmision"
    // case it is compared with.
    Base* base = bases[motor][false].get();
    for (auto _ : estado) {
        estado.PauseTiming();
        const int m = NuevoMovimiento(base->cnn);
        estado.ResumeTiming();
        if (conMarca)
            db::exec(base->cnn, QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Enviado = 1 WHERE Id = :m"),
                     {{QStringLiteral("m"), m}});
        // The request is assembled inside the timed part, so the baseline covers building the
        // envelope, the round trip and the storing of the answer.
        net::SoapRequest r;
        r.url = rpm->url(2);
        r.serviceNamespace = QString::fromLatin1(topups::NamespaceRPM);
        r.operation = QStringLiteral("DoTransaction");
        r.soapAction = r.serviceNamespace + r.operation;
        const auto hoja = [](const char* n, const QString& v) { return net::SoapParameter::leaf(QString::fromLatin1(n), v); };
        // These values repeat the ones main puts in the session (21, 22, 23, 2222) and the ones
        // NuevoMovimiento inserts (501, 100 and the reference). Changing one place alone would
        // make the two sides send different envelopes. The movement's id goes as PosTransactionId,
        // so it differs in each request.
        r.parameters = {net::SoapParameter::complex(
            QStringLiteral("transactionRequest"),
            {hoja("ProductId", QStringLiteral("501")), hoja("ClientId", QStringLiteral("21")), hoja("StoreId", QStringLiteral("22")),
             hoja("PosId", QStringLiteral("23")), hoja("ClerkCode", QStringLiteral("2222")), hoja("Amount", QStringLiteral("100")),
             hoja("Reference1", QStringLiteral("5512345678")), hoja("Reference2", {}), hoja("Reference3", {}),
             hoja("PosTransactionId", QString::number(m))})};
        // Starts from the shared connection settings, which carry the CA bundle main sets, and
        // changes only this request's total timeout, to 30 seconds.
        r.connection = topups::ConexionRecargas();
        r.connection.totalTimeoutMs = 30000;
        const net::SoapElement e = net::soapResult(r, QStringLiteral("recargas"));
        // Stores the answer with one statement outside any explicit transaction, so it commits by
        // itself. The plain baseline therefore has one commit in its timed part, and the one with
        // the mark has two.
        db::exec(base->cnn,
                 QStringLiteral("INSERT INTO Tbl_Rec_Respuestas (Movimiento, ResponseCode, ResponseMessage, TransactionId, "
                                "ProviderAuthorization, LegalInformation) VALUES (:m, :c, :msg, :t, :a, :l)"),
                 {{QStringLiteral("m"), m},
                  {QStringLiteral("c"), e.childText(QStringLiteral("ResponseCode"))},
                  {QStringLiteral("msg"), e.childText(QStringLiteral("ResponseMessage"))},
                  {QStringLiteral("t"), e.childText(QStringLiteral("TransactionId")).toLongLong()},
                  {QStringLiteral("a"), e.childText(QStringLiteral("ProviderAuthorization"))},
                  {QStringLiteral("l"), e.childText(QStringLiteral("LegalInformation"))}});
    }
}

void Cifras(const Medianas& medianas)
{
    // Compares the whole name, so "Desnudo" can't pick up the figure of "DesnudoConMarca". A case
    // that didn't run gives 0, and the ratios that need it are left out.
    const auto mediana = [&](const std::string& nombre) {
        for (const auto& [caso, ms] : medianas)
            if (caso == nombre)
                return ms;
        return 0.0;
    };
    for (const char* motor : NombreDelMotor) {
        const double desnudo = mediana(std::string(motor) + "/Desnudo");
        const double marcada = mediana(std::string(motor) + "/DesnudoConMarca");
        const double sola = mediana(std::string(motor) + "/Transmision");
        const double con = mediana(std::string(motor) + "/TransmisionConHistoria");
        // Compares the full transmission with the bare call. For example, 6 ms over 4 ms gives
        // 1.5, the most the target allows.
        if (desnudo > 0 && sola > 0)
            ImprimirProporcion(std::string("transmisión / llamada desnuda, ") + motor, sola / desnudo, 1.5);
        // What the path costs beyond the commits it must make: no target of its own.
        if (marcada > 0 && sola > 0)
            std::printf("proporción transmisión / llamada desnuda con la marca de envío, %s: %.2f\n", motor,
                        sola / marcada);
        // Compares the transmission with itself on the two databases, so what shows is the weight
        // of the earlier rows: 4.8 ms with them over 4 ms without gives 1.2.
        if (sola > 0 && con > 0)
            ImprimirProporcion(std::string("con 100,000 movimientos / sin ellos, ") + motor, con / sola, 1.2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The install root points to a temporary directory, so the run doesn't touch a real
    // installation. It is declared ahead of the session and the databases and is removed after
    // them, when main ends.
    QTemporaryDir raiz;
    files::setInstallRoot(raiz.path());
    rpm = std::make_unique<test::FakeRecargas>();
    // Without the platform no case can post anything, so the program ends here with an error code.
    // A missing database server, in contrast, only drops its engine.
    if (!rpm->start()) {
        std::printf("no se pudo arrancar la plataforma de prueba\n");
        return 1;
    }
    // Set in the shared settings rather than in a copy, so that later calls to ConexionRecargas(),
    // such as the one in Desnudo, get this CA bundle. It must be in place before the first
    // request.
    topups::ConexionRecargas().caBundlePath = test::TestCertificates::instance().caPath();
    // The identifiers of service 2, the Servicio of the inserted movements. They must stay equal
    // to the ones Desnudo writes by hand in its request.
    TSesion sesion;
    sesion.ConfRecargas = QStringLiteral("1");
    sesion.Rec_ClienteIdServ2 = QStringLiteral("21");
    sesion.Rec_TiendaIdServ2 = QStringLiteral("22");
    sesion.Rec_PDVIdServ2 = QStringLiteral("23");
    sesion.Rec_CajeroCodigoServ2 = QStringLiteral("2222");
    sesion.Rec_TimeOutServ2 = QStringLiteral("30");
    // Held in a local until main returns, so the session stays installed during all the runs.
    // `sesion` is declared before it and so outlives it.
    core::TSesionInstalada instalada(sesion);
    for (Motor motor : {Archivo, EnServidor})
        for (bool historia : {false, true})
            bases[motor][historia] = std::make_unique<Base>(motor, historia);
    if (!bases[EnServidor][0]->listo())
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
    // An engine takes part only if both of its databases are ready. The names joined here are the
    // ones Cifras searches for, letter by letter.
    for (Motor motor : {Archivo, EnServidor}) {
        if (!bases[motor][0]->listo() || !bases[motor][1]->listo())
            continue;
        const std::string m = NombreDelMotor[motor];
        benchmark::RegisterBenchmark((m + "/Desnudo").c_str(), Desnudo, motor, false)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Medida(5, 1));
        benchmark::RegisterBenchmark((m + "/DesnudoConMarca").c_str(), Desnudo, motor, true)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Medida(5, 1));
        benchmark::RegisterBenchmark((m + "/Transmision").c_str(), Transmitir, motor, false)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Medida(5, 1));
        benchmark::RegisterBenchmark((m + "/TransmisionConHistoria").c_str(), Transmitir, motor, true)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Medida(5, 1));
    }
    TReporteDeMedianas reporte(Cifras);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    // The databases go first and the platform after them, both while the QApplication still
    // exists. As globals they would otherwise be destroyed only after main had returned.
    for (auto& motor : bases)
        for (auto& b : motor)
            b.reset();
    rpm.reset();
    return 0;
}
