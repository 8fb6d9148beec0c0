/*
 * Builds one query over unpaid credit entries, whose date condition and sort order depend on two
 * check boxes. The constructor and PrepararConsultas describe the same two tables with the same
 * aliases, so declared fields and selected columns must be changed together.
 */
#include "reports/caja/RepSaldosClientes.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

TFrmRepSaldosClientes::TFrmRepSaldosClientes(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepSaldosClientes")), parent),
      QEstadoDeCuenta(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    LblDe->setText(QStringLiteral("Vencidas a la fecha:"));
    ChkVendedor = new QCheckBox(QStringLiteral("Ordenar por Vendedor"), PanelParametros);
    ChkVendedor->setObjectName(QStringLiteral("ChkVendedor"));
    Opciones->addWidget(ChkVendedor);
    ChkPorVencimiento = new QCheckBox(QStringLiteral("Por Fecha de Vencimiento"), PanelParametros);
    ChkPorVencimiento->setObjectName(QStringLiteral("ChkPorVencimiento"));
    ChkPorVencimiento->setChecked(true);
    Opciones->addWidget(ChkPorVencimiento);
    // The date matters only while the box is ticked. The clicked signal comes from the user's
    // action, not from setChecked, so the initial tick above does not trigger it.
    connect(ChkPorVencimiento, &QCheckBox::clicked, this, [this](bool marcada) { Fecha1->setEnabled(marcada); });

    Reporte().setDataset(QStringLiteral("FDSaldosClientes"), &QEstadoDeCuenta);
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_credito"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_clientes"), QStringLiteral("B")});
    QEstadoDeCuenta.declareFields(columnas.Nombres() + QStringList{QStringLiteral("Factura"), QStringLiteral("NomVendedor")});
    Abrir();
}

void TFrmRepSaldosClientes::PrepararConsultas(const QVariantMap& periodo)
{
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_credito"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_clientes"), QStringLiteral("B")});
    // The salesperson is reached from the credit entry through its sale, and a missing sale leaves
    // a null without losing the row. The text ends inside the WHERE clause so that a further
    // condition can be appended.
    QString sql = QStringLiteral(
        "SELECT %1, (SELECT Z.Factura FROM tbl_app_saldos AS Z WHERE Z.Id = A.Documento) AS \"Factura\", "
        "(SELECT X.Nombre FROM tbl_app_vendedores AS X WHERE X.Id = (SELECT Y.Vendedor FROM tbl_app_saldos AS Y WHERE Y.Id = A.Documento)) "
        "AS \"NomVendedor\" FROM tbl_app_credito AS A LEFT JOIN tbl_app_clientes AS B ON A.Cliente = B.Id WHERE A.Pagado = 0")
                      .arg(columnas.Lista());
    // A fresh map instead of periodo: with the date box off, the statement has no parameters.
    QVariantMap parametros;
    if (ChkPorVencimiento->isChecked()) {
        // Due before the end of the chosen day.
        sql += QStringLiteral(" AND A.FechaVencimiento < :fecha");
        parametros.insert(QStringLiteral("fecha"), periodo.value(QStringLiteral("fecha2")));
    }
    // Outside the derived table A and B no longer exist, so the sort needs the names under which
    // their columns come out.
    const QString nombre = columnas.Referencia(QStringLiteral("B"), QStringLiteral("Nombre"));
    const QString vencimiento = columnas.Referencia(QStringLiteral("A"), QStringLiteral("FechaVencimiento"));
    // Wrapping the query lets the sort expression use the alias NomVendedor. The four texts go in
    // through one arg call, so nothing inside the inserted SQL is taken for a placeholder.
    if (ChkVendedor->isChecked())
        sql = QStringLiteral("SELECT * FROM (%1) AS T ORDER BY %2, T.%3, T.%4")
                  .arg(sql, OrdenAscendenteVaciosPrimero(QStringLiteral("T.\"NomVendedor\"")), nombre, vencimiento);
    else
        sql += QStringLiteral(" ORDER BY B.Nombre, A.FechaVencimiento");
    QEstadoDeCuenta.close();
    QEstadoDeCuenta.setStatement(sql, parametros);
}
