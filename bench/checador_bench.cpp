// The price checker's lookup: TConsultaChecador from the scanned code to its five prices in money
// format, on 100,000 products (one in ten with an extra barcode), for 1,000 random barcodes and
// 1,000 random extra barcodes ("barcode first" off, so a barcode is one statement and an extra
// barcode two), against the bare prepared SELECT of the same product row by its barcode; and the
// same barcode lookups on 10,000 products, so that a catalogue ten times larger costs no more per
// lookup. One run on SQLite files and one on the database server, each timed over rounds of every
// kind in turn; the ratios of the medians are the targets.

#include "checker/ConfiguracionChecador.h"
#include "checker/ConsultaChecador.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace zant;

namespace {

const int Productos = Medida(100000, 2000);
const int ProductosChicos = Medida(10000, 1000);
const int Consultas = Medida(1000, 50);

using Reloj = std::chrono::steady_clock;

QString Barras(int id)
{
    return QStringLiteral("75%1").arg(id, 11, 10, QChar(u'0'));
}

QString Extra(int id)
{
    return QStringLiteral("EX%1").arg(id);
}

std::function<void(QSqlDatabase&)> Catalogo(int productos)
{
    return [productos](QSqlDatabase& cnn) {
        db::TransactionGuard carga(cnn);
        db::exec(cnn, QStringLiteral(
                          "INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')"));
        db::exec(cnn,
                 QStringLiteral(
                     "INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Distribuidora')"));
        QSqlQuery producto = db::prepare(
            cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Descripcion, Costo, "
                                "Precio1, Precio2, Precio3, "
                                "Precio4, Precio5, Proveedor, Existencia, CodigoDeBarras, Familia, "
                                "Unidad, Grabable, "
                                "CodigoProveedor, IEPS, ISH, Marca) VALUES (:id, :nombre, "
                                "'Descripción', 10, :p, :p, :p, "
                                ":p, :p, 1, 25, :barras, 1, 1, 1, :proveedor, 8, 0, 'Marca')"));
        QSqlQuery extra = db::prepare(
            cnn,
            QStringLiteral(
                "INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (:id, :p, :c)"));
        for (int id = 1; id <= productos; ++id) {
            db::run(producto, {{QStringLiteral("id"), id},
                               {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(id)},
                               {QStringLiteral("p"), 10.0 + id % 90},
                               {QStringLiteral("barras"), Barras(id)},
                               {QStringLiteral("proveedor"), QStringLiteral("P-%1").arg(id)}});
            if (id % 10 == 0)
                db::run(extra, {{QStringLiteral("id"), id / 10},
                                {QStringLiteral("p"), id},
                                {QStringLiteral("c"), Extra(id)}});
        }
        carga.commit();
    };
}

checker::TConfiguracionChecador Opciones()
{
    QStringList lineas(330);
    for (int n = 320; n <= 324; ++n)
        lineas[n] = QStringLiteral("Precio con impuestos: Si");
    lineas[326] = QStringLiteral("Buscar primero por código de barras: No");
    lineas[329] = QStringLiteral("Tasa de IVA: 16");
    return checker::TConfiguracionChecador(lineas);
}

const int Rondas = Medida(9, 1);
const int Trozo = Medida(100, 50);

// Milliseconds per lookup over codes [desde, desde + Trozo).
template <typename Consulta>
double Medir(const std::vector<QString>& codigos, int desde, Consulta consulta)
{
    const auto inicio = Reloj::now();
    for (int i = desde; i < desde + Trozo; ++i)
        consulta(codigos[std::size_t(i)]);
    return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count() / Trozo;
}

double Mediana(std::vector<double> tiempos)
{
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

std::vector<QString> Codigos(int productos, bool extras, unsigned semilla)
{
    std::mt19937 azar(semilla);
    std::vector<QString> codigos;
    for (int i = 0; i < Consultas; ++i) {
        const int id = 1 + int(azar() % unsigned(productos));
        codigos.push_back(extras ? Extra(10 * (1 + (id - 1) / 10)) : Barras(id));
    }
    return codigos;
}

struct TTiempos
{
    double Preparada = 0, Barras = 0, Extras = 0, BarrasChico = 0;
};

// The lookups of each kind in turn, a hundred codes at a time, round after round over all the
// codes, on the large and the small catalogue at once: a moment of load on the machine falls on a
// few stretches of every kind, and the median of the stretches leaves it out.
TTiempos MedirEn(bench::Motor motor)
{
    bench::BaseDePrueba grande(motor, QStringLiteral("checador_grande"),
                               QStringLiteral("zb_checador_%1").arg(Productos),
                               Catalogo(Productos));
    bench::BaseDePrueba chica(motor, QStringLiteral("checador_chico"),
                              QStringLiteral("zb_checador_%1").arg(ProductosChicos),
                              Catalogo(ProductosChicos));
    TTiempos t;
    if (!grande.listo() || !chica.listo())
        return t;
    QSqlQuery preparada = db::prepare(
        grande.cnn,
        QStringLiteral(
            "SELECT Id, Nombre, Descripcion, Costo, Precio1, Precio2, Existencia, CodigoDeBarras, "
            "Minimo, Maximo, Grabable, CodigoProveedor, Precio3, Precio4, Precio5, IEPS, ISH, "
            "Marca "
            "FROM tbl_app_productos WHERE CodigoDeBarras = :c"));
    const auto desnuda = [&](const QString& codigo) {
        db::run(preparada, {{QStringLiteral("c"), codigo}});
        if (!preparada.next())
            std::fprintf(stderr, "checador_bench: ERROR OCCURRED: %s no está\n",
                         qPrintable(codigo));
        for (int c = 0; c < 18; ++c)
            preparada.value(c);
        preparada.finish();
    };
    const checker::TConfiguracionChecador opciones = Opciones();
    const auto buscador = [&opciones](const checker::TConsultaChecador& consulta) {
        return [&opciones, &consulta](const QString& codigo) {
            const auto producto = consulta.Buscar(codigo, opciones);
            if (!producto) {
                std::fprintf(stderr, "checador_bench: ERROR OCCURRED: %s no está\n",
                             qPrintable(codigo));
                return;
            }
            for (int n = 1; n <= 5; ++n)
                checker::PrecioMostrado(*producto, n, opciones);
        };
    };
    const checker::TConsultaChecador enGrande(grande.cnn);
    const checker::TConsultaChecador enChica(chica.cnn);
    const auto buscarEnGrande = buscador(enGrande);
    const auto buscarEnChica = buscador(enChica);
    const std::vector<QString> barras = Codigos(Productos, false, 1);
    const std::vector<QString> extras = Codigos(Productos, true, 2);
    const std::vector<QString> barrasChicas = Codigos(ProductosChicos, false, 3);
    // A first pass over a few codes of each kind: statements prepared, pages read in.
    for (int i = 0; i < Consultas / 10; ++i) {
        desnuda(barras[i]);
        buscarEnGrande(barras[i]);
        buscarEnGrande(extras[i]);
        buscarEnChica(barrasChicas[i]);
    }
    std::vector<double> preparadas, enBarras, enExtras, enChicas;
    for (int ronda = 0; ronda < Rondas; ++ronda)
        for (int desde = 0; desde + Trozo <= Consultas; desde += Trozo) {
            preparadas.push_back(Medir(barras, desde, desnuda));
            enBarras.push_back(Medir(barras, desde, buscarEnGrande));
            enExtras.push_back(Medir(extras, desde, buscarEnGrande));
            enChicas.push_back(Medir(barrasChicas, desde, buscarEnChica));
        }
    t.Preparada = Mediana(preparadas);
    t.Barras = Mediana(enBarras);
    t.Extras = Mediana(enExtras);
    t.BarrasChico = Mediana(enChicas);
    return t;
}

void Informar(const char* motor, const TTiempos& t)
{
    std::printf("%s: %d productos: búsqueda preparada %.4f ms, barras %.4f ms, código extra %.4f "
                "ms; %d productos: barras %.4f ms\n",
                motor, Productos, t.Preparada, t.Barras, t.Extras, ProductosChicos, t.BarrasChico);
    if (CorridaDeHumo())
        return;
    const std::string en = std::string(" ") + motor;
    ImprimirProporcion("barras / búsqueda preparada" + en, t.Barras / t.Preparada, 1.5);
    ImprimirProporcion("código extra / búsqueda preparada" + en, t.Extras / t.Preparada, 3);
    ImprimirProporcion("barras con " + std::to_string(Productos) + " / con " +
                           std::to_string(ProductosChicos) + " productos" + en,
                       t.Barras / t.BarrasChico, 1.2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("%d consultas de cada clase en %d rondas, mediana de los tramos de %d\n", Consultas,
                Rondas, Trozo);
    Informar(bench::NombreDelMotor[bench::Archivo], MedirEn(bench::Archivo));
    const TTiempos servidor = MedirEn(bench::EnServidor);
    if (servidor.Preparada == 0) {
        std::printf("servidor: no se pudo arrancar uno (scripts/pg-test-server); se omite\n");
        return 0;
    }
    Informar(bench::NombreDelMotor[bench::EnServidor], servidor);
    return 0;
}
