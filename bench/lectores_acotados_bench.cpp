// Outside input read in time linear in its size: the catalogue file's tag stripping over lines of
// 2 MB and 8 MB, and a stretching band's unbreakable text of 30,000 and 120,000 characters laid
// out. Reports the time of each and the ratio of the larger to the smaller, which a linear reader
// keeps near the ratio of their sizes (4).

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPainter.h"
#include "products/intercambio/ArchivoCatalogo.h"

#include "Humo.h"
#include "Proporcion.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <map>

namespace {

std::map<std::string, double> msPorTamano;

template <typename Leer> void Medir(benchmark::State& state, const std::string& nombre, Leer&& leer)
{
    QElapsedTimer reloj;
    qint64 transcurrido = 0;
    for (auto _ : state) {
        reloj.start();
        leer();
        transcurrido += reloj.nsecsElapsed();
    }
    msPorTamano[nombre] = transcurrido / 1e6 / double(state.iterations());
    state.counters["ms"] = msPorTamano[nombre];
}

void QuitarEtiquetas(benchmark::State& state)
{
    const QString linea = QStringLiteral("<b>a</b>").repeated(Medida(int(state.range(0)), 1024) / 8);
    Medir(state, "etiquetas " + std::to_string(state.range(0)), [&] {
        benchmark::DoNotOptimize(zant::products::StripTags(linea));
    });
}

void TextoSinEspacios(benchmark::State& state)
{
    zant::report::TextStyle estilo;
    estilo.fontFamily = QStringLiteral("DejaVu Sans");
    const QString texto(Medida(int(state.range(0)), 1000), u'X');
    Medir(state, "texto " + std::to_string(state.range(0)), [&] {
        benchmark::DoNotOptimize(zant::report::measureText(estilo, texto, 50));
    });
}

BENCHMARK(QuitarEtiquetas)->Arg(2 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));
BENCHMARK(TextoSinEspacios)->Arg(30000)->Arg(120000)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!CorridaDeHumo()) {
        const auto proporcion = [](const std::string& grande, const std::string& chico) {
            return msPorTamano[chico] > 0 ? msPorTamano[grande] / msPorTamano[chico] : 0.0;
        };
        ImprimirProporcion("etiquetas 8 MB / 2 MB", proporcion("etiquetas 8388608", "etiquetas 2097152"), 6);
        ImprimirProporcion("texto 120.000 / 30.000", proporcion("texto 120000", "texto 30000"), 6);
    }
    return 0;
}
