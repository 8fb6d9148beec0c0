/*
 * Reports sold units, amount and profit per product, arranged by family, supplier or seller, with
 * an optional user filter and the choice to leave out credit sales. The statements share one
 * derived table of sale lines, aliased C, and one WHERE clause built by Filtros; they differ in
 * the extra join, the grouping and the order. PrepararConsultas closes the four datasets and gives
 * a statement just to those the checked option needs. PlantillaDeLaCorrida must follow the same
 * option, or the template would read a dataset that was not prepared.
 */
#include "reports/ventas/RepVentasXFamilia.h"

#include "core/Conexiones.h"
#include "platform/ui/Controls.h"
#include "reports/ReporteConf.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The sale lines with their product's family and supplier: one row per line, every line kept
// (a line whose product is gone has neither).
const QString LineasConProducto = QStringLiteral(
    "(SELECT A.Saldo, A.Cantidad, A.Subtotal, A.Precio, A.PrecioSIVA, A.Iva, A.Costo, A.Codigo, A.Nombre, A.Tipo, "
    "A.Fecha, A.Usuario, A.Vendedor, B.Familia, B.Proveedor AS ProveedorProducto, B.CodigoDeBarras, B.CodigoProveedor, "
    "F.Nombre AS NombreFamilia FROM tbl_app_kardex AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
    "LEFT JOIN tbl_app_familias AS F ON B.Familia = F.Id) AS C");

// The lines of the period that were sold at a price; the filters follow.
QString Filtros(const QString& precio, bool porUsuario, bool sinCredito)
{
    // `precio` is a column name spliced into the SQL, so it has to be one of the columns of C. The
    // text opens with a space because the statements append it directly to their ON condition.
    QString sql = QStringLiteral(" WHERE C.Fecha BETWEEN :fecha1 AND :fecha2 AND C.Tipo = 'Venta' AND C.%1 <> 0").arg(precio);
    // Whoever passes porUsuario must also bind :usuario, as PrepararConsultas does.
    if (porUsuario) sql += QStringLiteral(" AND C.Usuario = :usuario");
    // A line whose note is gone has no Credito: it is left out too.
    if (sinCredito) sql += QStringLiteral(" AND (SELECT X.Credito FROM tbl_app_saldos AS X WHERE X.Id = C.Saldo) = 0");
    return sql;
}

// Needs the alias C and a grouping by code and by the same SUBSTR of the name; the other columns
// are aggregates. Profit is weighted by quantity: 3 units at 10 with a cost of 6 add (10 - 6) * 3
// = 12.
const QString PorProducto = QStringLiteral(
    "SUM(C.Cantidad) AS vendidos, SUM(C.Subtotal) AS total, SUM((C.Precio - C.Costo) * C.Cantidad) AS ganancia, "
    "C.Codigo AS codigo, MAX(C.CodigoDeBarras) AS CodigoBarras, MAX(C.CodigoProveedor) AS CodigodeProveedor, "
    "SUBSTR(C.Nombre, 1, 250) AS producto");

// For the statements arranged by something other than family. A product without a family gives an
// empty text instead of NULL.
const QString FamiliaDelProducto = QStringLiteral("COALESCE(MAX(C.NombreFamilia), '') AS NomFamilia");

// Each statement below takes the lines that pass `filtros` (see Filtros).
QString VentasPorFamilia(const QString& filtros)
{
    // The multi-argument arg() fills the markers in one pass, so text already inserted is not
    // searched for markers again. Products without a family get an empty name and stay together in
    // the order.
    return QStringLiteral("SELECT %1, COALESCE(MAX(D.Nombre), '') AS familia FROM %2 LEFT JOIN tbl_app_familias AS D ON C.Familia = D.Id%3 "
                          "GROUP BY C.Codigo, SUBSTR(C.Nombre, 1, 250) ORDER BY COALESCE(MAX(D.Nombre), ''), SUBSTR(C.Nombre, 1, 250)")
        .arg(PorProducto, LineasConProducto, filtros);
}

QString VentasPorProveedor(const QString& filtros)
{
    // The supplier is the one the product has now, not one recorded on the line, so moving a
    // product to another supplier moves its past sales too.
    return QStringLiteral("SELECT %1, %2, COALESCE(MAX(D.Nombre), '') AS Proveedor FROM %3 "
                          "LEFT JOIN tbl_app_proveedores AS D ON C.ProveedorProducto = D.Id%4 "
                          "GROUP BY C.Codigo, SUBSTR(C.Nombre, 1, 250) ORDER BY COALESCE(MAX(D.Nombre), ''), SUBSTR(C.Nombre, 1, 250)")
        .arg(PorProducto, FamiliaDelProducto, LineasConProducto, filtros);
}

QString ResumenDeProveedores(const QString& filtros)
{
    // Takes the same lines and filters as VentasPorProveedor, so its sums agree with that detail.
    // It groups by Id, not name: two suppliers with the same name keep separate rows, and lines
    // without a supplier share one row with an empty name.
    return QStringLiteral("SELECT SUM(C.Cantidad) AS vendidos, SUM(C.Subtotal) AS total, SUM((C.Precio - C.Costo) * C.Cantidad) AS ganancia, "
                          "COALESCE(MAX(D.Nombre), '') AS Proveedor FROM %1 LEFT JOIN tbl_app_proveedores AS D ON C.ProveedorProducto = D.Id%2 "
                          "GROUP BY C.ProveedorProducto ORDER BY COALESCE(MAX(D.Nombre), '')")
        .arg(LineasConProducto, filtros);
}

QString VentasPorVendedor(const QString& filtros)
{
    // The seller comes from the line and is part of the grouping, so a product sold by two sellers
    // appears once under each.
    return QStringLiteral("SELECT %1, C.Vendedor AS Codigovendedor, %2, COALESCE(MAX(D.Nombre), '') AS Vendedor FROM %3 "
                          "LEFT JOIN tbl_app_vendedores AS D ON C.Vendedor = D.Id%4 "
                          "GROUP BY C.Vendedor, C.Codigo, SUBSTR(C.Nombre, 1, 250) ORDER BY COALESCE(MAX(D.Nombre), ''), SUBSTR(C.Nombre, 1, 250)")
        .arg(PorProducto, FamiliaDelProducto, LineasConProducto, filtros);
}

} // namespace

TFrmRepVentasXFamilia::TFrmRepVentasXFamilia(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepVentasXFamilia")), parent),
      QVentasFamilia(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QVentasXProveedor(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QResumenProveedores(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QVentasVendedor(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Usuario:"), PanelParametros));
    CmbUsuarios = new QComboBox(PanelParametros);
    CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
    Opciones->addWidget(CmbUsuarios);
    Opciones->addWidget(new QLabel(QStringLiteral("Mostrar datos Por:"), PanelParametros));
    // The group keeps the four options exclusive; the if chains below count on a single one being
    // checked.
    auto* grupo = new QButtonGroup(this);
    auto boton = [&](const char* nombre, const QString& texto) {
        auto* b = zant::ui::radioButton(PanelParametros, QLatin1String(nombre), texto);
        grupo->addButton(b);
        Opciones->addWidget(b);
        return b;
    };
    Rbxfamilia = boton("Rbxfamilia", QStringLiteral("Familia"));
    RbAntesIva = boton("RbAntesIva", QStringLiteral("Familia Antes de IVA"));
    RbProveedor = boton("RbProveedor", QStringLiteral("Proveedor"));
    RbVendedor = boton("RbVendedor", QStringLiteral("Vendedor"));
    Rbxfamilia->setChecked(true);
    CBVentasCredito = new QCheckBox(QStringLiteral("Ignorar Ventas a Crédito"), PanelParametros);
    CBVentasCredito->setObjectName(QStringLiteral("CBVentasCredito"));
    Opciones->addWidget(CBVentasCredito);

    // Four options but four datasets of another split: both family options use FDVentasFamilia,
    // and the supplier option fills two, the detail and its summary.
    Reporte().setDataset(QStringLiteral("FDVentasFamilia"), &QVentasFamilia);
    Reporte().setDataset(QStringLiteral("FDVentasProveedor"), &QVentasXProveedor);
    Reporte().setDataset(QStringLiteral("DSResumenProveedores"), &QResumenProveedores);
    Reporte().setDataset(QStringLiteral("DSGanXVendedor"), &QVentasVendedor);
    // The columns do not depend on the filters; the amounts before VAT come under the same names.
    const QString sinFiltros = Filtros(QStringLiteral("Precio"), false, false);
    QVentasFamilia.declareFieldsOf(VentasPorFamilia(sinFiltros));
    QVentasXProveedor.declareFieldsOf(VentasPorProveedor(sinFiltros));
    QResumenProveedores.declareFieldsOf(ResumenDeProveedores(sinFiltros));
    QVentasVendedor.declareFieldsOf(VentasPorVendedor(sinFiltros));
    // Left to the end so that the lists, buttons and datasets are in place before the form opens.
    Abrir();
}

// The Ids are kept in the order of the combo's entries, which lets PrepararConsultas look one up
// by the current index.
void TFrmRepVentasXFamilia::LlenarListas() { indiceusuarios = LlenarUsuarios(CmbUsuarios); }

void TFrmRepVentasXFamilia::PrepararConsultas(const QVariantMap& periodo)
{
    QVariantMap parametros = periodo;
    // 0 means no user filter. value() also returns 0 for an index out of range, such as the -1 of
    // a combo without a selection, so that case covers the sales of all users.
    const int usuario = indiceusuarios.value(CmbUsuarios->currentIndex());
    const bool porUsuario = usuario != 0;
    // Bound under the same condition that makes Filtros write :usuario, so the statement and its
    // parameters match.
    if (porUsuario) parametros.insert(QStringLiteral("usuario"), usuario);
    const bool sinCredito = CBVentasCredito->isChecked();
    // Skips lines with a zero Precio. The branch before VAT builds its own filter, since there
    // PrecioSIVA is the price that must not be zero.
    const QString filtros = Filtros(QStringLiteral("Precio"), porUsuario, sinCredito);

    // The datasets of the options not chosen are closed as well, so none stays open with rows of
    // an earlier run.
    QVentasFamilia.close();
    QVentasXProveedor.close();
    QResumenProveedores.close();
    QVentasVendedor.close();
    if (Rbxfamilia->isChecked()) {
        // This dataset also serves the option before VAT, whose statement must keep these column
        // names because both use the same template.
        QVentasFamilia.setStatement(VentasPorFamilia(filtros), parametros);
    } else if (RbAntesIva->isChecked()) {
        // Amount without VAT, and the cost (kept with VAT) taken back to its value without it.
        QVentasFamilia.setStatement(
            QStringLiteral("SELECT SUM(C.Cantidad) AS vendidos, SUM(C.Cantidad * C.PrecioSIVA) AS total, "
                           "SUM((C.PrecioSIVA - (C.Costo / (1 + (C.Iva / 100)))) * C.Cantidad) AS ganancia, C.Codigo AS codigo, "
                           "MAX(C.CodigoDeBarras) AS CodigoBarras, MAX(C.CodigoProveedor) AS CodigodeProveedor, SUBSTR(C.Nombre, 1, 250) AS producto, "
                           "COALESCE(MAX(D.Nombre), '') AS familia FROM %1 LEFT JOIN tbl_app_familias AS D ON C.Familia = D.Id%2 "
                           "GROUP BY C.Codigo, SUBSTR(C.Nombre, 1, 250) ORDER BY COALESCE(MAX(D.Nombre), ''), SUBSTR(C.Nombre, 1, 250)")
                .arg(LineasConProducto, Filtros(QStringLiteral("PrecioSIVA"), porUsuario, sinCredito)),
            parametros);
    } else if (RbProveedor->isChecked()) {
        // Detail and summary get the same filters and parameters; changing one alone would make
        // their totals disagree.
        QVentasXProveedor.setStatement(VentasPorProveedor(filtros), parametros);
        QResumenProveedores.setStatement(ResumenDeProveedores(filtros), parametros);
    } else {
        // What remains is the seller option, the last button of the group.
        QVentasVendedor.setStatement(VentasPorVendedor(filtros), parametros);
    }
}

QString TFrmRepVentasXFamilia::PlantillaDeLaCorrida() const
{
    const QStringList& plantillas = Miembro().Plantillas;
    if (RbProveedor->isChecked()) return plantillas.value(1);
    if (RbVendedor->isChecked()) return plantillas.value(2);
    // Covers both family options.
    return plantillas.value(0);
}

TFrmReporteConf* TFrmRepVentasXFamilia::CrearConfiguracion()
{
    // The first two titles share template 0, so a change to that template affects the family
    // report with and without VAT.
    const QStringList& plantillas = Miembro().Plantillas;
    return new TFrmReporteConf(this,
                               {QStringLiteral("Familia"), QStringLiteral("Familia Antes de IVA"), QStringLiteral("Proveedor"), QStringLiteral("Vendedor")},
                               {plantillas.value(0), plantillas.value(0), plantillas.value(1), plantillas.value(2)});
}
