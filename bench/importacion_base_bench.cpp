// The import's table copy of 100,000 customers (28 columns): CopiarTabla (one transaction, a
// savepoint per row, the values converted by the target's column types, the window's messages
// processed after every row) against the same delete and rows written by one prepared statement
// in one bare transaction. Targets: at most 1.5 times the bare run on SQLite, 2.5 times on the
// database server (whose savepoints are round trips of their own), and a row of 100,000 at most
// 1.2 times a row of 10,000. Both sides read the customers from the same Access (Jet 4) file
// through the Access reader, the copy by its source and the bare run by the reader itself.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/PasosDeImportacion.h"
#include "platform/db/AccessFile.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "SinVentana.h"
#include "ServidorDePrueba.h"

#include "support/JetWriter.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zant;
using namespace zant::bench;

namespace {

const int Grandes = Medida(100000, 1000);
const int Chicos = Medida(10000, 100);

// The customers' table as the version-6 step copies it.
legacyimport::TDescripcionDeTabla TablaDeClientes()
{
    return legacyimport::TablasDeClientes(legacyimport::TTipoDeFuente::Version6).last();
}

// A version-6 database holding `n` customers, every copied column filled, written to `ruta`.
void EscribirClientes(int n, const QString& ruta)
{
    test::JetWriter archivo = test::fuenteVersion6();
    const QVector<test::JetColumna> columnas = archivo.columnas(QStringLiteral("tbl_app_clientes"));
    for (int id = 1; id <= n; ++id) {
        QVariantMap valores;
        for (const test::JetColumna& c : columnas) {
            if (c.nombre == QLatin1String("Id"))
                valores.insert(c.nombre, id);
            else if (c.nombre == QLatin1String("LimiteCredito") || c.nombre == QLatin1String("Monedero"))
                valores.insert(c.nombre, 2500.5);
            else if (c.nombre == QLatin1String("Credito"))
                valores.insert(c.nombre, id % 2 == 0);
            else if (c.nombre == QLatin1String("DiasCredito") || c.nombre == QLatin1String("Precio"))
                valores.insert(c.nombre, id % 5);
            else if (c.nombre == QLatin1String("Descuento") || c.nombre == QLatin1String("Categoria")
                     || c.nombre == QLatin1String("Vendedor"))
                valores.insert(c.nombre, 0);
            else
                valores.insert(c.nombre, QStringLiteral("%1 %2").arg(c.nombre).arg(id).left(c.longitud));
        }
        archivo.fila(QStringLiteral("tbl_app_clientes"), valores);
    }
    archivo.guardar(ruta);
}

std::unique_ptr<BaseDePrueba> bases[2];
QString archivos[2]; // 0: Grandes, 1: Chicos

void PorCopiarTabla(benchmark::State& state, Motor motor, int tamano)
{
    TSinVentana progreso;
    const std::unique_ptr<legacyimport::TFuenteDeImportacion> fuente =
        legacyimport::AbrirArchivoAccess(archivos[tamano], QString());
    const legacyimport::TContextoDeCopia contexto{bases[motor]->cnn, *fuente, progreso};
    const legacyimport::TDescripcionDeTabla tabla = TablaDeClientes();
    for (auto _ : state)
        legacyimport::CopiarTabla(contexto, tabla);
}

// The same delete and rows, the values as the copy writes them, by one prepared statement.
void Directo(benchmark::State& state, Motor motor, int tamano)
{
    const QSqlDatabase& cnn = bases[motor]->cnn;
    const legacyimport::TDescripcionDeTabla tabla = TablaDeClientes();
    const db::AccessFile archivo(archivos[tamano], QString());
    QStringList columnas, marcas;
    for (const legacyimport::TCampoCopiado& campo : tabla.Campos) {
        columnas << campo.Destino;
        marcas << QStringLiteral(":") + campo.Destino;
    }
    for (auto _ : state) {
        db::TransactionGuard transaccion(cnn);
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_clientes"));
        QSqlQuery alta = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_clientes (%1) VALUES (%2)")
                                              .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
        const QVector<db::AccessRow> filas = archivo.readTable(tabla.TablaDeOrigen(), QStringLiteral("Id"));
        for (const db::AccessRow& fila : filas) {
            QVariantMap valores;
            for (int i = 0; i < columnas.size(); ++i)
                valores.insert(columnas.at(i), fila.value(tabla.Campos.at(i).CampoDeOrigen()));
            db::run(alta, valores);
        }
        db::exec(cnn, QStringLiteral("UPDATE tbl_app_consecutivos SET Clientes = :c"),
                 {{QStringLiteral("c"), filas.last().value(QStringLiteral("Id")).toLongLong() + 1}});
        transaccion.commit();
    }
}

void Registrar()
{
    const int repeticiones = Medida(3, 1);
    benchmark::RegisterBenchmark("CopiarTabla", PorCopiarTabla, Archivo, 0)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repeticiones);
    benchmark::RegisterBenchmark("Directo", Directo, Archivo, 0)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repeticiones);
    benchmark::RegisterBenchmark("CopiarTablaChica", PorCopiarTabla, Archivo, 1)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repeticiones);
    if (bases[EnServidor]->listo()) {
        benchmark::RegisterBenchmark("CopiarTablaEnServidor", PorCopiarTabla, EnServidor, 0)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Medida(2, 1));
        benchmark::RegisterBenchmark("DirectoEnServidor", Directo, EnServidor, 0)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(Medida(2, 1));
    }
}

void Cocientes(const Medianas& m)
{
    const auto hay = [&m](const char* a, const char* b) { return m.count(a) && m.count(b); };
    if (hay("CopiarTabla", "Directo"))
        ImprimirProporcion("CopiarTabla / directo (SQLite)", m.at("CopiarTabla") / m.at("Directo"), 1.5);
    if (hay("CopiarTablaEnServidor", "DirectoEnServidor"))
        ImprimirProporcion("CopiarTabla / directo (servidor)", m.at("CopiarTablaEnServidor") / m.at("DirectoEnServidor"), 2.5);
    if (hay("CopiarTabla", "CopiarTablaChica"))
        ImprimirProporcion("renglón de 100,000 / renglón de 10,000",
                           (m.at("CopiarTabla") / Grandes) / (m.at("CopiarTablaChica") / Chicos), 1.2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir carpeta;
    archivos[0] = carpeta.filePath(QStringLiteral("ZANT_Caja_grande.mdb"));
    archivos[1] = carpeta.filePath(QStringLiteral("ZANT_Caja_chica.mdb"));
    EscribirClientes(Grandes, archivos[0]);
    EscribirClientes(Chicos, archivos[1]);
    bases[Archivo] = std::make_unique<BaseDePrueba>(Archivo, QStringLiteral("importacion_0"),
                                                    QStringLiteral("zb_importacion"), [](QSqlDatabase&) {});
    bases[EnServidor] = std::make_unique<BaseDePrueba>(EnServidor, QStringLiteral("importacion_1"),
                                                       QStringLiteral("zb_importacion"), [](QSqlDatabase&) {});
    if (!bases[EnServidor]->listo())
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
    Registrar();
    TReporteDeMedianas reporte(Cocientes);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    for (auto& base : bases)
        base.reset();
    return 0;
}
