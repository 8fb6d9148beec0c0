/*
 * Reports the units and amounts of the products of the checked suppliers, from either the sale
 * lines or the quote lines. One dataset serves both cases, since the two tables are read through
 * the same statement and give the same columns. A run needs at least one checked supplier; the
 * marks then become the IN list of the query, and the radio buttons choose the table and the word
 * passed to the template.
 */
#include "reports/ventas/RepVentasProveedor.h"

#include "core/Conexiones.h"
#include "platform/text/Delphi.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// What the checked suppliers' products (`marcados`, an IN list) sold in the period, from the
// lines of `tabla` (sales or quotes).
QString VentasDeProveedores(const QString& tabla, const QString& marcados)
{
    // Price and cost are part of the grouping: a product sold at 10 and later at 12 takes two
    // rows, each with its own units and amount. The table name and the IN list are spliced in as
    // text, while the dates stay bound parameters.
    return QStringLiteral(
               "SELECT (SELECT Y.Marca FROM tbl_app_productos AS Y WHERE Y.Id = A.Codigo) AS Marca, "
               "(SELECT Z.CodigoProveedor FROM tbl_app_productos AS Z WHERE Z.Id = A.Codigo) AS CodProveedor, "
               "A.Codigo AS codigo, A.Nombre AS producto, SUM(A.Cantidad) AS vendidos, SUM(A.Subtotal) AS totaldinero, "
               "MAX(B.Nombre) AS proveedornom, A.Precio AS Precio, A.Costo AS Costo FROM %1 AS A "
               "LEFT JOIN tbl_app_proveedores AS B ON A.Proveedor = B.Id "
               "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Proveedor IN (%2) "
               "GROUP BY A.Codigo, A.Nombre, A.Precio, A.Costo ORDER BY MAX(B.Nombre), A.Nombre")
        .arg(tabla, marcados);
}

// The quotes' table must offer the same columns as this one, because the statement names them
// without regard to the table.
const QString LineasDeVenta = QStringLiteral("tbl_app_kardex");

} // namespace

TRepVentasProveedor::TRepVentasProveedor(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TRepVentasProveedor")), parent),
      QReporte(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Proveedores"), PanelParametros));
    LstProveedores = new QListWidget(PanelParametros);
    LstProveedores->setObjectName(QStringLiteral("LstProveedores"));
    Opciones->addWidget(LstProveedores, 1);
    ChkTodos = new QCheckBox(QStringLiteral("Seleccionar Todos"), PanelParametros);
    ChkTodos->setObjectName(QStringLiteral("ChkTodos"));
    ChkTodos->setChecked(true);
    // Linked after the initial setChecked, so that call does not yet act on the list.
    EnlazarSeleccionarTodos(ChkTodos, LstProveedores);
    Opciones->addWidget(ChkTodos);
    auto* grupo = new QButtonGroup(this);
    RBVentas = new QRadioButton(QStringLiteral("Ventas"), PanelParametros);
    RBVentas->setObjectName(QStringLiteral("RBVentas"));
    RbCotizaciones = new QRadioButton(QStringLiteral("Cotizaciones"), PanelParametros);
    RbCotizaciones->setObjectName(QStringLiteral("RbCotizaciones"));
    grupo->addButton(RBVentas);
    grupo->addButton(RbCotizaciones);
    RBVentas->setChecked(true);
    Opciones->addWidget(RBVentas);
    Opciones->addWidget(RbCotizaciones);

    Reporte().setDataset(QStringLiteral("FDVentasXProveedor"), &QReporte);
    // Serves to declare the columns, which depend on neither the table nor the suppliers; the IN
    // list is therefore left empty.
    QReporte.declareFieldsOf(VentasDeProveedores(LineasDeVenta, {}));
    Abrir();
}

void TRepVentasProveedor::LlenarListas()
{
    // IndiceProveedores goes with the rows of the list and is needed to turn marks back into
    // supplier Ids, so both are renewed together.
    IndiceProveedores = LlenarListaMarcada(LstProveedores, QStringLiteral("SELECT Id, Nombre FROM tbl_app_proveedores ORDER BY Nombre"));
    // On a box that is already checked this emits no toggled signal, so it does not by itself mark
    // the rows.
    ChkTodos->setChecked(true);
}

// Only a list with nothing checked asks for the parameters; a failing statement or template
// tells its own error.
QString TRepVentasProveedor::VerificarParametros()
{
    // The first mark found settles it with an empty message. A list without rows skips the loop
    // and gets the message below.
    for (int i = 0; i < LstProveedores->count(); ++i)
        if (LstProveedores->item(i)->checkState() == Qt::Checked) return {};
    return QStringLiteral("Por favor selecciona los parámetros requeridos, gracias!");
}

void TRepVentasProveedor::PrepararConsultas(const QVariantMap& periodo)
{
    QVariantMap parametros = periodo;
    // A copy of the period is passed along because the suppliers' parameters join the dates in it.
    // This must precede setStatement, which needs both the list and its values.
    const QString marcados = MarcadosComoParametros(LstProveedores, IndiceProveedores, QStringLiteral("p"), parametros);
    const QString tabla = RbCotizaciones->isChecked() ? QStringLiteral("tbl_app_kardexcotizaciones") : LineasDeVenta;
    QReporte.close();
    QReporte.setStatement(VentasDeProveedores(tabla, marcados), parametros);
}

void TRepVentasProveedor::PonerVariables(zant::report::Report& reporte)
{
    const QString patron = QStringLiteral("dd/mmm/yyyy");
    reporte.setVariable(QStringLiteral("Fecha1"), zant::text::FormatDateTime(patron, QDateTime(Fecha1->date(), QTime(0, 0))));
    reporte.setVariable(QStringLiteral("Fecha2"), zant::text::FormatDateTime(patron, QDateTime(Fecha2->date(), QTime(0, 0))));
    // Tested on the same button as the table in PrepararConsultas, so the title word and the data
    // agree.
    reporte.setVariable(QStringLiteral("tipo"), RbCotizaciones->isChecked() ? QStringLiteral("Cotizaciones") : QStringLiteral("Ventas"));
}
