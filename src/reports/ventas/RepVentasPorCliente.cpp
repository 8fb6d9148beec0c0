/*
 * Offers four views of what customers bought and feeds the matching report templates from four
 * datasets on the main connection. The constructor builds the option buttons, gives the datasets
 * to the report under fixed names and declares their columns from the same SQL that a run uses
 * later. For a run, PrepararConsultas renews the four statements with the period,
 * PlantillaDeLaCorrida picks the template from the checked button, and PonerVariables adds the
 * period text for two of the views. The option thus decides the template, not which statements are
 * prepared.
 */
#include "reports/ventas/RepVentasPorCliente.h"

#include "core/Conexiones.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "reports/ReporteConf.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The customer's address, contact and credit columns, as the templates name them.
QString DatosDelCliente(const QString& b)
{
    QStringList columnas;
    // Table column first, alias second. Some pairs differ in more than case (Direccion,
    // DIreccionCompleta), so the alias cannot be derived from the column.
    const QList<QPair<const char*, const char*>> nombres{
        {"Direccion", "DIreccionCompleta"}, {"Correo", "Correo"}, {"Telefono", "Telefono"}, {"RazonSocial", "RazonSocial"},
        {"RFC", "RFC"}, {"Colonia", "Colonia"}, {"Ciudad", "Ciudad"}, {"Estado", "Estado"}, {"CP", "CP"},
        {"LimiteCredito", "LimiteCredito"}, {"DiasCredito", "DiasCredito"}, {"Numeroext", "NumeroExt"},
        {"Numeroint", "NumeroInt"}, {"Localidad", "Localidad"}};
    // The statements that use this list group by customer, so a bare column could not stand beside
    // their sums. The rows of a group share one customer, and MAX just returns its value: with b =
    // "B" the first pair gives MAX(B.Direccion) AS DIreccionCompleta.
    for (const auto& [columna, nombre] : nombres)
        columnas << QStringLiteral("MAX(%1.%2) AS %3").arg(b, QLatin1String(columna), QLatin1String(nombre));
    // No comma at either end: the callers write the ones around their %1.
    return columnas.join(QStringLiteral(", "));
}

// Notes without a customer carry none or 0.
QString VentasPorCliente()
{
    // The inner query adds up the notes per customer, the outer one looks up the category name and
    // sorts by category, biggest buyer first. The LEFT JOIN keeps notes whose customer row is
    // gone: their name and address are NULL and COALESCE puts them in category 0, together with
    // customers that have no category.
    return QStringLiteral("SELECT C.*, (SELECT Z.Nombre FROM Tbl_App_CategoriasClientes AS Z WHERE Z.Id = C.Categoria) AS NomCategoria "
                          "FROM (SELECT MAX(B.Nombre) AS Cliente, A.Cliente AS ClienteId, SUM(A.Total) AS CompraTotal, "
                          "SUM(A.SubTotal) AS SubTotalCliente, SUM(A.TotalIVA) AS TotalIVACliente, SUM(A.TotalIEPS) AS TotalIEPSCliente, "
                          "SUM(A.TotalISH) AS TotalISHCliente, %1, MAX(COALESCE(B.Categoria, 0)) AS Categoria "
                          "FROM tbl_app_saldos AS A LEFT JOIN tbl_app_clientes AS B ON A.Cliente = B.Id "
                          "WHERE A.Cliente IS NOT NULL AND A.Cliente <> 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta' "
                          "GROUP BY A.Cliente) AS C ORDER BY C.Categoria, C.CompraTotal DESC")
        .arg(DatosDelCliente(QStringLiteral("B")));
}

// Every customer: those who never bought once, without month; those who bought only outside the
// period not at all.
QString VentasPorMes()
{
    // A customer without notes gets a NULL date from the LEFT JOIN, which BETWEEN alone would
    // reject; the IS NULL half lets that row through. Grouping by year as well as month keeps
    // January 2023 and January 2024 apart when the period spans both.
    return QStringLiteral("SELECT SUM(A.Total) AS sumtotal, B.Id AS id, datepart('m', A.Fecha) AS mes, datepart('yyyy', A.Fecha) AS ano, "
                          "MAX(B.Nombre) AS ClienteNom, %1 FROM tbl_app_clientes AS B LEFT JOIN tbl_app_saldos AS A ON A.Cliente = B.Id "
                          "WHERE (A.Fecha BETWEEN :fecha1 AND :fecha2) OR A.Fecha IS NULL "
                          "GROUP BY datepart('m', A.Fecha), datepart('yyyy', A.Fecha), B.Id "
                          "ORDER BY B.Id, datepart('m', A.Fecha), datepart('yyyy', A.Fecha)")
        .arg(DatosDelCliente(QStringLiteral("B")));
}

// The period is tested on the date of the line, not of its note. The note supplies the customer
// and the product its present family; both joins are LEFT, so a line lacking either still counts,
// under a NULL customer or family.
const QString PorFamilia = QStringLiteral(
    "SELECT SUM(C.Subtotal) AS Total, C.Cliente AS cliente, D.Familia AS Familia, "
    "(SELECT Y.Nombre FROM tbl_app_familias AS Y WHERE Y.Id = D.Familia) AS NomFamilia, "
    "(SELECT X.Nombre FROM tbl_app_clientes AS X WHERE X.Id = C.Cliente) AS NomCliente "
    "FROM (SELECT A.Codigo, A.Subtotal, B.Cliente, A.Saldo, A.Fecha FROM tbl_app_kardex AS A "
    "LEFT JOIN tbl_app_saldos AS B ON A.Saldo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2) AS C "
    "LEFT JOIN tbl_app_productos AS D ON C.Codigo = D.Id GROUP BY C.Cliente, D.Familia "
    "ORDER BY D.Familia, C.Cliente");

// One row per customer, product and recorded name: a product renamed between two sales gives two
// rows. PromPrecio is the mean over the lines, not weighted by quantity: one unit at 10 and nine
// at 20 give 15.
const QString Detallado = QStringLiteral(
    "SELECT Z.Codigo, Z.Cliente, left(Z.Nombre, 250) AS Producto, MAX(Z.NomCliente) AS NCliente, "
    "AVG(Z.Precio) AS PromPrecio, SUM(Z.Cantidad) AS SumaCantidad, SUM(Z.Subtotal) AS Sumatotal "
    "FROM (SELECT A.Codigo, B.Cliente, A.Nombre, A.Precio, A.Cantidad, A.Subtotal, "
    "(SELECT X.Nombre FROM tbl_app_clientes AS X WHERE X.Id = B.Cliente) AS NomCliente "
    "FROM tbl_app_kardex AS A LEFT JOIN tbl_app_saldos AS B ON A.Saldo = B.Id "
    "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2) AS Z "
    "GROUP BY Z.Cliente, Z.Codigo, Z.Nombre ORDER BY Z.Cliente, Z.Codigo");

} // namespace

TFrmRepVentasPorCliente::TFrmRepVentasPorCliente(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepVentasPorCliente")), parent),
      QVentasXCliente(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QVentasxmes(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QPorFamilia(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QDetallado(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    // The group makes the four options exclude one another, which the template choice relies on.
    auto* grupo = new QButtonGroup(this);
    const auto opcion = [&](const char* nombre, const QString& texto) {
        auto* b = zant::ui::radioButton(PanelParametros, QLatin1String(nombre), texto);
        grupo->addButton(b);
        Opciones->addWidget(b);
        return b;
    };
    ChkGeneral = opcion("ChkGeneral", QStringLiteral("General"));
    ChkMensual = opcion("ChkMensual", QStringLiteral("Mensual"));
    ChkFamilia = opcion("ChkFamilia", QStringLiteral("Por Familia"));
    ChkDetallado = opcion("ChkDetallado", QStringLiteral("Detallado"));
    ChkGeneral->setChecked(true);

    // The report gets pointers to the members, so the statements set in PrepararConsultas reach it
    // without registering the datasets again.
    Reporte().setDataset(QStringLiteral("FDVentasXCliente"), &QVentasXCliente);
    Reporte().setDataset(QStringLiteral("DSVentasxMes"), &QVentasxmes);
    Reporte().setDataset(QStringLiteral("DSPorFamilia"), &QPorFamilia);
    Reporte().setDataset(QStringLiteral("DSDetallado"), &QDetallado);
    QVentasXCliente.declareFieldsOf(VentasPorCliente());
    QVentasxmes.declareFieldsOf(VentasPorMes());
    QPorFamilia.declareFieldsOf(PorFamilia);
    QDetallado.declareFieldsOf(Detallado);
    // Comes last, when the buttons and datasets exist. Virtual calls made from here reach this
    // class's overrides; from the base constructor they would not.
    Abrir();
}

QString TFrmRepVentasPorCliente::TextoDelPeriodo(const QDate& de, const QDate& a)
{
    // Delphi's notation, where mmm is the abbreviated month name; in a Qt format string lower-case
    // m would mean minutes. The formatter takes a QDateTime, hence the midnight time.
    const QString patron = QStringLiteral("dd/mmm/yyyy");
    return QStringLiteral(" Del ") + zant::text::FormatDateTime(patron, QDateTime(de, QTime(0, 0))) + QStringLiteral(" Al ") +
           zant::text::FormatDateTime(patron, QDateTime(a, QTime(0, 0)));
}

void TFrmRepVentasPorCliente::PrepararConsultas(const QVariantMap& periodo)
{
    // Closed before their statements change, so that no dataset stays open on the previous period.
    for (zant::report::SqlDataset* d : {&QVentasXCliente, &QVentasxmes, &QPorFamilia, &QDetallado}) d->close();
    QVentasXCliente.setStatement(VentasPorCliente(), periodo);
    QVentasxmes.setStatement(VentasPorMes(), periodo);
    QPorFamilia.setStatement(PorFamilia, periodo);
    QDetallado.setStatement(Detallado, periodo);
}

QString TFrmRepVentasPorCliente::PlantillaDeLaCorrida() const
{
    // The member's templates: General, Detallado, Por Familia, Mensual.
    if (ChkDetallado->isChecked()) return Miembro().Plantillas.value(1);
    // value() yields an empty name, not a failed access, if the member has fewer templates.
    if (ChkFamilia->isChecked()) return Miembro().Plantillas.value(2);
    if (ChkMensual->isChecked()) return Miembro().Plantillas.value(3);
    // General is the fallback, so ChkGeneral itself needs no test.
    return Miembro().Plantillas.value(0);
}

void TFrmRepVentasPorCliente::PonerVariables(zant::report::Report& reporte)
{
    // The other two views run without fecharep, so a template of theirs that used it would find it
    // unset by this method.
    if (ChkFamilia->isChecked() || ChkDetallado->isChecked())
        reporte.setVariable(QStringLiteral("fecharep"), TextoDelPeriodo(Fecha1->date(), Fecha2->date()));
}

TFrmReporteConf* TFrmRepVentasPorCliente::CrearConfiguracion()
{
    // Titles and templates pair up by position. The titles follow the buttons while the templates
    // are stored as General, Detallado, Por Familia, Mensual, hence the indexes 0, 3, 2, 1. A
    // change in the stored order must be made here and in PlantillaDeLaCorrida.
    const QStringList& p = Miembro().Plantillas;
    return new TFrmReporteConf(this, {QStringLiteral("General"), QStringLiteral("Mensual"), QStringLiteral("Por Familia"), QStringLiteral("Detallado")},
                               {p.value(0), p.value(3), p.value(2), p.value(1)});
}
