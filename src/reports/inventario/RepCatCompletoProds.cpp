/*
 * Puts out the whole product table in one of two ways: as a visual report or as the text file for
 * the scales. CorrerReporte picks the way from the output buttons, and both take their SQL from
 * Sentencia through PrepararConsultas, so the chosen order applies to either. The text way runs
 * the query itself, collects the products, builds the lines in Memo1 and writes them once the user
 * has named a file.
 */
#include "reports/inventario/RepCatCompletoProds.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "reports/inventario/ArchivoBasculas.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <vector>

namespace {

// Used both as the bar's height and as its distance from the bottom: on a screen 600 high the bar
// starts at 580.
constexpr int AltoDeLaBarra = 20;

} // namespace

TFrmRepCatCompletoProds::TFrmRepCatCompletoProds(QWidget* parent)
    : TFrmReporteSinPeriodo(QStringLiteral("TFrmRepCatCompletoProds"), parent),
      QProductos(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    const auto radio = [this](QButtonGroup* grupo, const char* nombre, const QString& texto) {
        return OpcionDeGrupo(PanelParametros, grupo, QString::fromLatin1(nombre), texto);
    };
    Opciones->addWidget(new QLabel(QStringLiteral("Ordenar por:"), PanelParametros));
    auto* orden = new QButtonGroup(this);
    RbId = radio(orden, "RbId", QStringLiteral("Id"));
    RbNombre = radio(orden, "RbNombre", QStringLiteral("Nombre"));
    RadioButton1 = radio(orden, "RadioButton1", QStringLiteral("Familia"));
    RbId->setChecked(true);
    auto* filaOrden = new QGridLayout;
    filaOrden->addWidget(RbId, 0, 0);
    filaOrden->addWidget(RbNombre, 0, 1);
    filaOrden->addWidget(RadioButton1, 0, 2);
    Opciones->addLayout(filaOrden);
    Opciones->addWidget(new QLabel(QStringLiteral("Salida:"), PanelParametros));
    // A second group keeps the two choices apart. The five buttons share one parent, and without
    // groups Qt would let only one of them be checked at a time.
    auto* salida = new QButtonGroup(this);
    RbVisual = radio(salida, "RbVisual", QStringLiteral("Reporte Visual"));
    RadioButton3 = radio(salida, "RadioButton3", QStringLiteral("Texto para básculas"));
    RbVisual->setChecked(true);
    Opciones->addWidget(RbVisual);
    Opciones->addWidget(RadioButton3);

    // A child of the screen itself and in no layout, so its place comes from resizeEvent.
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->hide();

    Reporte().setDataset(QStringLiteral("DSProductos"), &QProductos);
    // Sentencia reads RbNombre and RadioButton1, so both must exist by now.
    QProductos.declareFieldsOf(Sentencia());
    Abrir();
}

// Values outside the listed cases fall to the ELSE branch: a TipoProducto of 2 gives F, while 4 or
// null gives I; a null Grabable gives No. Ordering by Familia follows the family's id, not the
// name in NomFam.
QString TFrmRepCatCompletoProds::Sentencia() const
{
    QString orden = QStringLiteral("A.Id");
    if (RbNombre->isChecked()) orden = QStringLiteral("A.Nombre");
    else if (RadioButton1->isChecked()) orden = QStringLiteral("A.Familia");
    // No filter: inactive products and every kind go out.
    return QStringLiteral("SELECT A.*, (SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = A.Familia) AS NomFam, "
                          "(SELECT Y.Nombre FROM tbl_app_proveedores AS Y WHERE Y.Id = A.Proveedor) AS NomProv, "
                          "CASE WHEN A.Grabable = 1 THEN 'Si' ELSE 'No' END AS GravSINO, "
                          "CASE WHEN A.TipoProducto = 1 THEN 'U' WHEN A.TipoProducto = 2 THEN 'F' WHEN A.TipoProducto = 3 THEN 'C' ELSE 'I' END AS TipoprodSI "
                          "FROM tbl_app_productos AS A ORDER BY %1")
        .arg(orden);
}

void TFrmRepCatCompletoProds::PrepararConsultas(const QVariantMap&)
{
    QProductos.close();
    QProductos.setStatement(Sentencia());
}

void TFrmRepCatCompletoProds::CorrerReporte()
{
    if (RbVisual->isChecked()) TFrmReporteSinPeriodo::CorrerReporte();
    else TextoParaBasculas();
}

void TFrmRepCatCompletoProds::TextoParaBasculas()
{
    Memo1.clear();
    // Sets the statement for the order chosen now; QProductos lends its SQL and parameters below
    // but is not opened here.
    PrepararConsultas({});
    // The rows of QProductos, read for the four columns a line takes: the report's other columns
    // would be converted for nothing, row after row, on a large catalogue.
    QSqlQuery filas = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal), QProductos.statement(), QProductos.parameters());
    // Positions are looked up by name once, before the loop, because A.* leaves them to the
    // table's layout. The subqueries have names of their own, so Nombre is the product's.
    const QSqlRecord columnas = filas.record();
    const int id = columnas.indexOf(QStringLiteral("Id"));
    const int codigo = columnas.indexOf(QStringLiteral("CodigoDeBarras"));
    const int nombre = columnas.indexOf(QStringLiteral("Nombre"));
    const int precio = columnas.indexOf(QStringLiteral("Precio1"));
    std::vector<TProductoBascula> productos;
    // A driver that cannot tell the row count, SQLite among them, reports -1, which would become
    // an enormous size once cast.
    if (filas.size() > 0) productos.reserve(std::size_t(filas.size()));
    while (filas.next()) {
        TProductoBascula producto;
        producto.Id = filas.value(id).toInt();
        producto.CodigoDeBarras = filas.isNull(codigo) ? QString() : filas.value(codigo).toString();
        producto.Nombre = filas.isNull(nombre) ? QString() : filas.value(nombre).toString();
        producto.Precio1 = filas.isNull(precio) ? 0.0 : filas.value(precio).toDouble(); // an empty price is 0
        productos.push_back(std::move(producto));
    }
    // The rate is passed on as stored, a percentage and not a fraction; without a session it is 0.
    const double iva = zant::core::HaySesion() ? zant::core::Sesion().ConfIVA : 0.0;
    // Counted from the collected products, since the query may not know its size. With none, the
    // loop is skipped and the bar is hidden again at once.
    PB->setMaximum(int(productos.size()));
    PB->setValue(0);
    PB->show();
    // Brings the bar above the sibling widgets it overlaps.
    PB->raise();
    Memo1.reserve(qsizetype(productos.size()));
    for (std::size_t r = 0; r < productos.size(); ++r) {
        Memo1 << LineaDeBascula(productos[r], iva);
        PB->setValue(int(r) + 1);
        // The screen keeps painting while a large catalogue is written out; "Aceptar" stays
        // disabled meanwhile, so the run cannot start twice.
        if (r % 200 == 0) QCoreApplication::processEvents();
    }
    PB->hide();
    const std::optional<QString> ruta = zant::ui::saveFileDialog(QStringLiteral("Guardar"), QStringLiteral("TXT|*.txt"),
                                                                 QStringLiteral("exportacion.txt"));
    // Cancelling writes nothing; the lines stay in Memo1 until the next run clears them.
    if (!ruta) return;
    // A FileError is not caught here and passes through CorrerReporte to its caller.
    EscribirArchivoDeBasculas(*ruta, ContenidoDeBasculas(Memo1));
}

void TFrmRepCatCompletoProds::resizeEvent(QResizeEvent* evento)
{
    TFrmReporteSinPeriodo::resizeEvent(evento);
    // Along the bottom of the screen while the file is built.
    PB->setGeometry(0, height() - AltoDeLaBarra, width(), AltoDeLaBarra);
}
