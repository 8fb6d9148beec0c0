// The auto-parts sales lines of the import: 100,000 lines over 20,000 products and 30,000 notes,
// each line's product and note total looked up and its subtotal worked out (CopiarTabla with the
// step's own description), against the same lines copied by CopiarTabla into the same columns
// with no look-up. Targets: at most 1.3 times the copy without look-ups, one run each, and a line
// of 100,000 at most 1.2 times a line of 10,000 (over 2,000 products and 3,000 notes), so that no
// look-up searches per line. The source is an Access (Jet 4) file of the tests' writer, its
// products numbered in the installation's folder as the products step numbers them.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/NumeracionDeProductos.h"
#include "legacyimport/PasoHistorialVentasMotora.h"
#include "platform/files/InstallRoot.h"

#include "Humo.h"
#include "Medianas.h"
#include "Proporcion.h"
#include "SinVentana.h"
#include "ServidorDePrueba.h"

#include "support/JetWriter.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zant;
using namespace zant::bench;

namespace {

struct TTamano
{
    int Renglones;
    int Productos;
    int Notas;
};

const TTamano Grande = {Medida(100000, 1000), Medida(20000, 200), Medida(30000, 300)};
const TTamano Chico = {Medida(10000, 100), Medida(2000, 20), Medida(3000, 30)};

// An auto-parts database of that size, every column of the lines filled, written to `ruta`.
void EscribirHistorial(const TTamano& tamano, const QString& ruta)
{
    test::JetWriter archivo = test::fuenteMotora();
    const QDateTime dia(QDate(2024, 3, 15), QTime(10, 20, 0));
    for (int i = 1; i <= tamano.Productos; ++i)
        archivo.fila(QStringLiteral("TblCat_Productos"),
                     {{"Id", QStringLiteral("P-%1").arg(i)}, {"Parte", QStringLiteral("Parte número %1").arg(i)}});
    for (int i = 1; i <= tamano.Notas; ++i)
        archivo.fila(QStringLiteral("TblCtrl_SaldosVentas"),
                     {{"Id", i}, {"Total", 100 + i % 97}, {"Fecha", dia}, {"Tipo", "Contado"}, {"Cliente", 3}});
    for (int i = 1; i <= tamano.Renglones; ++i) {
        archivo.fila(QStringLiteral("TblCtrl_KardexVentas"),
                     {{"Saldo", 1 + i % tamano.Notas}, {"Producto", QStringLiteral("p-%1").arg(1 + (i * 7) % tamano.Productos)},
                      {"Precio", 19.999}, {"Cantidad", 1 + i % 4}, {"Fecha", dia}, {"Tipo", "Venta"}, {"Costo", 8.5},
                      {"Vendedor", 2}, {"Iva", 16}, {"PrecioSIVA", 17.24}, {"TotalIVA", 2.76}, {"Usuario", 1},
                      {"Comision", 0.5}, {"SubTotalIVA", 17.24}});
    }
    archivo.guardar(ruta);
}

// The sales lines as the step copies them.
legacyimport::TDescripcionDeTabla RenglonesDeVenta()
{
    return legacyimport::TablasDeHistorialVentasMotora().at(1);
}

// The same columns, each worked-out one taken as it is from a column of the line, and no look-up
// read.
legacyimport::TDescripcionDeTabla RenglonesSinBusquedas()
{
    const QHash<QString, QString> origen = {{"Codigo", "Saldo"}, {"Nombre", "Producto"}, {"Subtotal", "Precio"},
                                            {"Total", "Cantidad"}};
    legacyimport::TDescripcionDeTabla tabla = RenglonesDeVenta();
    tabla.AntesDeLeer = {};
    for (legacyimport::TCampoCopiado& campo : tabla.Campos) {
        if (campo.Calculo) {
            campo.Calculo = {};
            campo.Origen = origen.value(campo.Destino);
        }
    }
    return tabla;
}

BaseDePrueba* base = nullptr;
std::unique_ptr<legacyimport::TFuenteDeImportacion> archivos[2]; // 0: Grande, 1: Chico
std::unique_ptr<legacyimport::TFuenteNumerada> fuentes[2];

void Copiar(benchmark::State& state, int tamano, bool conBusquedas)
{
    TSinVentana progreso;
    const legacyimport::TFuenteDeImportacion& fuente = *fuentes[tamano];
    const legacyimport::TContextoDeCopia contexto{base->cnn, fuente, progreso};
    for (auto _ : state) {
        // A description of its own each run, its look-ups read anew.
        const legacyimport::TDescripcionDeTabla tabla = conBusquedas ? RenglonesDeVenta() : RenglonesSinBusquedas();
        legacyimport::CopiarTabla(contexto, tabla);
    }
}

void Registrar()
{
    const int repeticiones = Medida(3, 1);
    benchmark::RegisterBenchmark("ConBusquedas", Copiar, 0, true)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repeticiones);
    benchmark::RegisterBenchmark("SinBusquedas", Copiar, 0, false)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repeticiones);
    benchmark::RegisterBenchmark("ConBusquedasChico", Copiar, 1, true)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repeticiones);
}

void Cocientes(const Medianas& m)
{
    const auto hay = [&m](const char* a, const char* b) { return m.count(a) && m.count(b); };
    if (hay("ConBusquedas", "SinBusquedas"))
        ImprimirProporcion("renglones con búsquedas / sin búsquedas", m.at("ConBusquedas") / m.at("SinBusquedas"), 1.3);
    if (hay("ConBusquedas", "ConBusquedasChico"))
        ImprimirProporcion("renglón de 100,000 / renglón de 10,000",
                           (m.at("ConBusquedas") / Grande.Renglones) / (m.at("ConBusquedasChico") / Chico.Renglones),
                           1.2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir carpeta;
    // The numbering of the products is kept in the installation's folder.
    files::setInstallRoot(carpeta.path());
    const QString rutas[2] = {carpeta.filePath(QStringLiteral("ZANT_Motora_grande.mdb")),
                              carpeta.filePath(QStringLiteral("ZANT_Motora_chica.mdb"))};
    EscribirHistorial(Grande, rutas[0]);
    EscribirHistorial(Chico, rutas[1]);
    for (int i = 0; i < 2; ++i) {
        archivos[i] = legacyimport::AbrirArchivoAccess(rutas[i], QString());
        fuentes[i] = std::make_unique<legacyimport::TFuenteNumerada>(*archivos[i]);
        fuentes[i]->Numerar();
    }
    BaseDePrueba sqlite(Archivo, QStringLiteral("historial_motora"), QStringLiteral("zb_historial_motora"),
                        [](QSqlDatabase&) {});
    base = &sqlite;
    Registrar();
    TReporteDeMedianas reporte(Cocientes);
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    base = nullptr;
    for (auto& f : fuentes)
        f.reset();
    files::setInstallRoot(QString());
    return 0;
}
