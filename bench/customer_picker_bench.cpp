// The customer picker's search over 100,000 generated customers, one run per box of the picker
// (the same statement and row reading the picker runs), and the list of every customer that an
// empty picker shows. The picker searches 300 ms after the last keystroke; each search should
// stay well inside that wait. The last lines print the median time of each search against it.
// Read in the order of the name index, every customer was looked up in the table to test it (330
// to 440 ms a box here); the statement now finds the matching Ids with a scan and sorts only
// those, and the case folding of Spanish text skips the round trip through UTF-16 (30 to 130 ms).

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"
#include "customers/BusquedaDeClientes.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>

using namespace zant;

namespace {

const int Clientes = Medida(100000, 1000);

const char* const Nombres[] = {"José", "María", "Juan", "Guadalupe", "Francisco", "Juana", "Antonio", "Margarita",
                               "Jesús", "Verónica", "Miguel", "Leticia", "Pedro", "Rosa", "Alejandro", "Patricia",
                               "Manuel", "Elizabeth", "Ricardo", "Alejandra"};
const char* const Apellidos[] = {"Hernández", "García", "Martínez", "López", "González", "Pérez", "Rodríguez",
                                 "Sánchez", "Ramírez", "Cruz", "Flores", "Gómez", "Morales", "Vázquez", "Reyes",
                                 "Jiménez", "Torres", "Díaz", "Gutiérrez", "Ruiz", "Mendoza", "Aguilar", "Ortiz",
                                 "Moreno", "Castillo", "Romero", "Álvarez", "Méndez", "Chávez", "Rivera"};
const char* const Calles[] = {"Av. Juárez", "Hidalgo", "Morelos", "Independencia", "Reforma", "Madero", "Allende",
                              "5 de Mayo", "Zaragoza", "Guerrero", "Insurgentes", "Revolución", "Libertad",
                              "Constitución", "Niños Héroes", "Aldama", "Matamoros", "Obregón", "Colón", "Victoria"};
const char* const Colonias[] = {"Centro", "Las Flores", "San José", "El Mirador", "Jardines", "Del Valle",
                                "Las Águilas", "Santa Fe", "La Paz", "Moderna"};
const char* const Dominios[] = {"gmail.com", "hotmail.com", "outlook.com", "yahoo.com.mx", "prodigy.net.mx"};

struct Cartera
{
    QTemporaryDir carpeta;

    Cartera()
    {
        const QString archivo = carpeta.filePath(QStringLiteral("ZANT_Caja.mdb"));
        db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")});
        llenar(db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(archivo, QString())));
    }

    static void llenar(const QSqlDatabase& cnn)
    {
        std::mt19937 azar(11);
        const auto de = [&azar](const auto& lista) { return QString::fromUtf8(lista[azar() % std::size(lista)]); };
        const auto letras = [&azar](int cuantas) {
            QString texto;
            for (int i = 0; i < cuantas; ++i)
                texto += QChar(u'A' + static_cast<char16_t>(azar() % 26));
            return texto;
        };
        db::TransactionGuard transaccion(cnn);
        QSqlQuery alta = db::prepare(
            cnn, QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, RazonSocial, RFC, Direccion, Numeroext, "
                                "Numeroint, Colonia, CP, Correo, Telefono) VALUES (:id, :nombre, :razon, :rfc, :calle, "
                                ":numero, :interior, :colonia, :cp, :correo, :telefono)"));
        QSqlQuery extra = db::prepare(
            cnn, QStringLiteral("INSERT INTO Tbl_App_ClientesDatosExtras (Cliente, Campo, Dato) VALUES (:cliente, "
                                "'Placas', :dato)"));
        for (int i = 1; i <= Clientes; ++i) {
            const QString nombre = de(Nombres) + u' ' + de(Apellidos) + u' ' + de(Apellidos);
            const bool empresa = i % 7 == 0;
            db::run(alta, {{QStringLiteral("id"), i},
                           {QStringLiteral("nombre"), nombre},
                           {QStringLiteral("razon"), empresa ? de(Apellidos) + QStringLiteral(" y Asociados SA de CV")
                                                             : QString()},
                           {QStringLiteral("rfc"), letras(4) + QStringLiteral("%1").arg(azar() % 1000000, 6, 10, QChar(u'0'))
                                                       + letras(3)},
                           {QStringLiteral("calle"), de(Calles)},
                           {QStringLiteral("numero"), QString::number(1 + azar() % 2500)},
                           {QStringLiteral("interior"), i % 5 == 0 ? QStringLiteral("B") : QString()},
                           {QStringLiteral("colonia"), de(Colonias)},
                           {QStringLiteral("cp"), QStringLiteral("%1").arg(1000 + azar() % 98000, 5, 10, QChar(u'0'))},
                           {QStringLiteral("correo"), QStringLiteral("cliente%1@").arg(i) + de(Dominios)},
                           {QStringLiteral("telefono"), QStringLiteral("33%1").arg(azar() % 100000000, 8, 10, QChar(u'0'))}});
            if (i % 3 == 0)
                db::run(extra, {{QStringLiteral("cliente"), i},
                                {QStringLiteral("dato"), letras(3) + u'-' + QString::number(100 + azar() % 900)}});
        }
        transaccion.commit();
    }
};

void Buscar(benchmark::State& state, const customers::TCriteriosDeBusqueda& criterios)
{
    static Cartera cartera;
    const QSqlDatabase cnn = core::Conexion(QLatin1String(core::CnnPrincipal));
    qsizetype renglones = 0;
    for (auto _ : state)
        renglones = customers::BuscarClientes(cnn, criterios).size();
    state.counters["renglones"] = static_cast<double>(renglones);
}

customers::TCriteriosDeBusqueda por(QString customers::TCriteriosDeBusqueda::*caja, const char* texto)
{
    customers::TCriteriosDeBusqueda criterios;
    criterios.*caja = QString::fromUtf8(texto);
    return criterios;
}

using C = customers::TCriteriosDeBusqueda;

// A surname of one customer in ten; most RFCs start with other letters; a street of one in
// twenty with a number, which with no street matches every street; one e-mail; one Id; a plate
// fragment of the extra data.
BENCHMARK_CAPTURE(Buscar, Nombre, por(&C::Nombre, "garcía"))->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Buscar, Calle, por(&C::Domicilio, "hidalgo"))->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Buscar, Numero, por(&C::Numero, "125"))->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Buscar, Rfc, por(&C::Rfc, "MAR1"))->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Buscar, Correo, por(&C::Correo, "cliente4321@"))->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Buscar, Id, por(&C::Id, "54321"))->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Buscar, Extras, por(&C::Extras, "-42"))->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));
BENCHMARK_CAPTURE(Buscar, SinTexto, C{})->Unit(benchmark::kMillisecond)->Repetitions(Medida(5, 1));

// The picker's wait after the last keystroke.
constexpr double EsperaMs = 300;

void Cifras(const Medianas& medianas)
{
    for (const auto& [caso, ms] : medianas) {
        std::printf("%s: %.1f ms\n", caso.c_str(), ms);
        ImprimirProporcion(caso + " / espera de 300 ms", ms / EsperaMs, 1);
    }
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
