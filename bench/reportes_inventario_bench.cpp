// The stock and after-sale reports over a large shop (100,000 products in 50 families, 1,000,000
// sale lines and 100,000 layaway lines over the last year): the restock report with its sales
// statistics, the layaway report (23 sub-selects per line) and the sales, gains and collections
// report over the year, each as its screen runs it (statement, template, pages) against its
// statement run bare (prepare, step every row); and the scales' file as the screen writes it
// against the bare rows written as the same lines. On SQLite files and on the database server;
// medians of a few runs; prints the ratios (target 2 at most).

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportDataset.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "reports/inventario/RepApartados.h"
#include "reports/inventario/RepCatCompletoProds.h"
#include "reports/inventario/RepResurtido.h"
#include "reports/inventario/RepVentasGananciasCobranza.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace zant;

namespace {

const int Productos = Medida(100000, 2000);
const int Lineas = Medida(1000000, 20000);
const int LineasApartado = Medida(100000, 2000);
const int Rondas = Medida(3, 1);
constexpr int Familias = 50;

using Reloj = std::chrono::steady_clock;

// Rows made by the engine itself, their Ids given (the server's key function, row by row, would
// outlast a statement's time); a line takes its note's date.
void LlenarTienda(QSqlDatabase& cnn)
{
    db::TransactionGuard t(cnn);
    // In runs of 100,000 rows, each well within a statement's time on a busy server.
    const auto serie = [&](int hasta, const QString& insercion) {
        for (int desde = 1; desde <= hasta; desde += 100000)
            db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) %3")
                              .arg(desde)
                              .arg(qMin(hasta, desde + 99999))
                              .arg(insercion));
    };
    serie(Familias, QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) SELECT i, 'Familia ' || CAST(i AS TEXT) FROM n"));
    serie(20, QStringLiteral("INSERT INTO tbl_app_vendedores (Id, Nombre) SELECT i, 'Vendedor ' || CAST(i AS TEXT) FROM n"));
    serie(5000, QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, Referencia) SELECT i, 'Cliente ' || CAST(i AS TEXT), "
                               "CASE WHEN i % 2 = 0 THEN 'Ref' ELSE NULL END FROM n"));
    // One product in a hundred at or below its minimum.
    serie(Productos, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Precio1, Costo, Familia, Existencia, Minimo, Maximo, "
                                    "TipoProducto, Inactivo, Grabable) SELECT i, 'PRODUCTO ' || CAST(i AS TEXT), '750' || CAST(i AS TEXT), "
                                    "10.5 + i % 90, 6 + i % 50, 1 + i % %1, CASE WHEN i % 100 = 0 THEN 1 ELSE 50 END, 5, 20, 1, 0, 1 FROM n")
                             .arg(Familias));
    const QString desde = db::dbDateTime(QDateTime::currentDateTime().addDays(-365)).toString();
    // The seconds between two rows of a series spread over the year: i times a step, which keeps
    // every product within a 32-bit integer on the server.
    const auto paso = [](int filas) { return QString::number(31536000 / filas); };
    // Notes of 5 lines over the year; one in ten on credit, paid off a week later.
    serie(Lineas / 5, QStringLiteral("INSERT INTO tbl_app_saldos (Id, Fecha, Total, Tipo, Credito, Cliente, Vendedor) SELECT i, "
                                     "dateadd('s', i * %1, '%2'), 100, 'Venta', CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, "
                                     "1 + i % 5000, 1 + i % 20 FROM n")
                              .arg(paso(Lineas / 5))
                              .arg(desde));
    serie(Lineas, QStringLiteral("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, Precio, Costo, Subtotal, Total, Fecha, Tipo) "
                                 "SELECT i, 1 + (i - 1) / 5, 1 + (i * 7) % %1, 'PRODUCTO', 1, 20, 12, 20, 20, "
                                 "(SELECT S.Fecha FROM tbl_app_saldos AS S WHERE S.Id = 1 + (i - 1) / 5), 'Venta' FROM n")
                          .arg(Productos));
    serie(Lineas / 50, QStringLiteral("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, Saldo, Fecha, FechaLiquidacion, Pagado) "
                                      "SELECT i, 1, i * 10, 100, 0, dateadd('s', i * 10 * %1, '%2'), "
                                      "dateadd('d', 7, dateadd('s', i * 10 * %1, '%2')), 1 FROM n")
                               .arg(paso(Lineas / 5))
                               .arg(desde));
    serie(LineasApartado / 4, QStringLiteral("INSERT INTO tbl_app_saldosapartados (Id, Cliente, Usuario, Fecha, FechaVencimiento, Total) "
                                             "SELECT i, 1 + i % 5000, 1, dateadd('s', i * %1, '%2'), "
                                             "dateadd('d', 30, dateadd('s', i * %1, '%2')), 400 FROM n")
                                      .arg(paso(LineasApartado / 4))
                                      .arg(desde));
    serie(LineasApartado, QStringLiteral("INSERT INTO tbl_app_kardexapartados (Id, Saldo, Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha) "
                                         "SELECT i, 1 + (i - 1) / 4, 1 + (i * 13) % %1, 'PRODUCTO', 1, 100, 100, 100, "
                                         "(SELECT S.Fecha FROM tbl_app_saldosapartados AS S WHERE S.Id = 1 + (i - 1) / 4) FROM n")
                                  .arg(Productos));
    t.commit();
}

double Mediana(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double Medir(const std::function<void()>& paso)
{
    std::vector<double> ms;
    for (int r = 0; r < Rondas; ++r) {
        const auto inicio = Reloj::now();
        paso();
        ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return Mediana(ms);
}

// Every row of the statement stepped, each column read.
int Desnuda(const QSqlDatabase& cnn, const report::SqlDataset& d)
{
    QSqlQuery q = db::exec(cnn, d.statement(), d.parameters());
    int filas = 0;
    const int columnas = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columnas; ++c) (void)q.value(c);
        ++filas;
    }
    return filas;
}

// The save dialog answered with the file, as the user confirms it.
class GuardarEn : public ui::DialogHandler
{
public:
    explicit GuardarEn(QString ruta) : ruta_(std::move(ruta)) { ui::setDialogHandler(this); }
    ~GuardarEn() override { ui::setDialogHandler(nullptr); }
    ui::DialogAnswer handle(const ui::DialogRequest&) override { return {ui::DialogResult::Ok, ruta_, 0, {}, {}}; }

private:
    QString ruta_;
};

void Periodo(TFrmReporte& pantalla, const QDate& desde)
{
    pantalla.findChild<QDateEdit*>(QStringLiteral("Fecha1"))->setDate(desde);
    pantalla.findChild<QDateEdit*>(QStringLiteral("Fecha2"))->setDate(QDate::currentDate());
}

void Razon(const char* motor, const char* que, double pantalla, double sola)
{
    std::printf("%s, %s: pantalla %.1f ms, sentencia sola %.1f ms\n", motor, que, pantalla, sola);
    std::fflush(stdout);
    ImprimirProporcion(std::string(que) + ", " + motor, sola > 0 ? pantalla / sola : 0, 2);
}

void MedirMotor(bench::Motor motor)
{
    const char* nombre = bench::NombreDelMotor[motor];
    bench::BaseDePrueba base(motor, QString::fromLatin1(core::CnnPrincipal), QStringLiteral("zb_reportes_inventario"), LlenarTienda);
    if (!base.listo()) {
        std::printf("%s: no se pudo medir (sin servidor); se omite\n", nombre);
        return;
    }
    QTemporaryDir carpeta;
    QDir(carpeta.path()).mkpath(QStringLiteral("Reportes"));
    for (const char* plantilla : {"Resurtido.fr3", "Apartados.fr3", "VentasCobranza.fr3"})
        QFile::copy(bench::carpetaDelProyecto() + QStringLiteral("/templates/") + QLatin1String(plantilla),
                    carpeta.filePath(QStringLiteral("Reportes/")) + QLatin1String(plantilla));
    TSesion sesion;
    sesion.ConfIVA = 16;
    sesion.RutaSistema = carpeta.path() + u'/';
    sesion.RutaServerArchivos = carpeta.path() + u'/';
    core::TSesionInstalada instalada(sesion);
    const QDate anio = QDate::currentDate().addDays(-366);

    {
        TFrmRepResurtido pantalla;
        auto* familias = pantalla.findChild<QListWidget*>(QStringLiteral("LstFamilias"));
        for (int i = 0; i < familias->count(); ++i) familias->item(i)->setCheckState(Qt::Checked);
        pantalla.findChild<QCheckBox*>(QStringLiteral("ChkEstadisticas"))->setChecked(true);
        const double p = Medir([&] { pantalla.AcAceptar->trigger(); });
        const auto* d = dynamic_cast<report::SqlDataset*>(pantalla.Reporte().dataset(QStringLiteral("FDResurtido")));
        const double s = Medir([&] { Desnuda(base.cnn, *d); });
        Razon(nombre, "resurtido con estadisticas", p, s);
    }
    {
        TFrmRepApartados pantalla;
        Periodo(pantalla, anio);
        const double p = Medir([&] { pantalla.AcAceptar->trigger(); });
        const auto* d = dynamic_cast<report::SqlDataset*>(pantalla.Reporte().dataset(QStringLiteral("DSApartados")));
        const double s = Medir([&] { Desnuda(base.cnn, *d); });
        Razon(nombre, "apartados del anio", p, s);
    }
    {
        TFrmRepVentasGananciasCobranza pantalla;
        Periodo(pantalla, anio);
        const double p = Medir([&] { pantalla.AcAceptar->trigger(); });
        const auto* d = dynamic_cast<report::SqlDataset*>(pantalla.Reporte().dataset(QStringLiteral("DSVentasCobranza")));
        const double s = Medir([&] { Desnuda(base.cnn, *d); });
        Razon(nombre, "ventas y ganancias respecto a cobranza del anio", p, s);
    }
    {
        const QString ruta = carpeta.filePath(QStringLiteral("exportacion.txt"));
        TFrmRepCatCompletoProds pantalla;
        pantalla.findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->setChecked(true);
        GuardarEn guardar(ruta);
        const double p = Medir([&] { pantalla.AcAceptar->trigger(); });
        const auto* d = dynamic_cast<report::SqlDataset*>(pantalla.Reporte().dataset(QStringLiteral("DSProductos")));
        const double s = Medir([&] {
            QSqlQuery q = db::exec(base.cnn, d->statement(), d->parameters());
            const int id = q.record().indexOf(QStringLiteral("id"));
            const int codigo = q.record().indexOf(QStringLiteral("codigodebarras"));
            const int nom = q.record().indexOf(QStringLiteral("nombre"));
            const int precio = q.record().indexOf(QStringLiteral("precio1"));
            QByteArray contenido;
            while (q.next())
                contenido += text::encodeCp1252(QStringLiteral("\tPLU\t%1\t%1\t%2\t%3\t%4\t1\t10").arg(q.value(id).toString(), q.value(codigo).toString(),
                                                 q.value(nom).toString(), text::FloatToStr(q.value(precio).toDouble() * 1.16)))
                             + "\r\n";
            QFile f(ruta + QStringLiteral(".sola"));
            if (f.open(QIODevice::WriteOnly)) f.write(contenido);
        });
        Razon(nombre, "archivo de basculas", p, s);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MedirMotor(bench::Archivo);
    MedirMotor(bench::EnServidor);
    return 0;
}
