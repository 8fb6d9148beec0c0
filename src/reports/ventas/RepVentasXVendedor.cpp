/*
 * Lists the period's sale notes of the checked salespeople, optionally only for customers without
 * earlier notes, in one of two groupings. LlenarListas fills the list and keeps the matching Ids,
 * VerificarParametros asks for at least one tick, and PrepararConsultas turns the ticks into bound
 * parameters. The base statement ends inside its WHERE clause so that the new-customer filter and
 * then the sort can be appended, in that order. RbOp1 decides both the sort and the template,
 * which have to change together.
 */
#include "reports/ventas/RepVentasXVendedor.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "reports/ReporteConf.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The notes of the period by the checked salespeople (`marcados`, an IN list).
QString NotasDeVendedores(const QString& marcados)
{
    // Left without an ORDER BY because the caller appends to it. Sumcot adds up the commission of
    // the note's kardex lines and is null when there are none. The left join keeps notes whose
    // customer is gone, with an empty category.
    return QStringLiteral(
               "SELECT A.Id AS id, A.Total AS total, A.Fecha AS fecha, (SELECT Z.Nombre FROM tbl_app_clientes AS Z WHERE Z.Id = A.Cliente) AS cliente, "
               "A.Cliente AS clienteId, (SELECT X.Nombre FROM tbl_app_vendedores AS X WHERE X.Id = A.Vendedor) AS Vendedor, "
               "(SELECT SUM(Y.Comision) FROM tbl_app_kardex AS Y WHERE Y.Saldo = A.Id) AS Sumcot, "
               "CASE WHEN A.Credito <> 0 THEN 'Credito' ELSE 'Contado' END AS TipoNota, "
               "(SELECT W.Nombre FROM Tbl_App_CategoriasClientes AS W WHERE W.Id = B.Categoria) AS CategoriaCliente "
               "FROM tbl_app_saldos AS A LEFT JOIN tbl_app_clientes AS B ON A.Cliente = B.Id "
               "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta' AND A.Vendedor IN (%1)")
        .arg(marcados);
}

} // namespace

TFrmRepVentasXVendedor::TFrmRepVentasXVendedor(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepVentasXVendedor")), parent),
      QVentasXVendedor(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Vendedores"), PanelParametros));
    LstVendedores = new QListWidget(PanelParametros);
    LstVendedores->setObjectName(QStringLiteral("LstVendedores"));
    Opciones->addWidget(LstVendedores, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("Seleccionar Todos"), PanelParametros);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Opciones->addWidget(CheckBox1);
    EnlazarSeleccionarTodos(CheckBox1, LstVendedores);
    Opciones->addWidget(new QLabel(QStringLiteral("Mostrar datos Por:"), PanelParametros));
    // One exclusive group, so testing RbOp1 alone is enough to know which grouping applies.
    auto* grupo = new QButtonGroup(this);
    RbOp1 = new QRadioButton(QStringLiteral("Tipo Pago / Tipo de Cliente /\nVendedor / Cliente"), PanelParametros);
    RbOp1->setObjectName(QStringLiteral("RbOp1"));
    RbOp2 = new QRadioButton(QStringLiteral("Vendedor / Tipo de Cliente / Cliente"), PanelParametros);
    RbOp2->setObjectName(QStringLiteral("RbOp2"));
    grupo->addButton(RbOp1);
    grupo->addButton(RbOp2);
    RbOp1->setChecked(true);
    Opciones->addWidget(RbOp1);
    Opciones->addWidget(RbOp2);
    ChkNuevos = new QCheckBox(QStringLiteral("Sólo clientes nuevos"), PanelParametros);
    ChkNuevos->setObjectName(QStringLiteral("ChkNuevos"));
    Opciones->addWidget(ChkNuevos);

    Reporte().setDataset(QStringLiteral("FDVentasXVendedor"), &QVentasXVendedor);
    QVentasXVendedor.declareFieldsOf(NotasDeVendedores({}));
    Abrir();
}

void TFrmRepVentasXVendedor::LlenarListas()
{
    // Entry i of IndiceVendedores belongs to row i of the list. The two are later read side by
    // side, so the rows must not be sorted or removed on their own.
    IndiceVendedores = LlenarListaMarcada(LstVendedores, QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Nombre"));
}

QString TFrmRepVentasXVendedor::VerificarParametros()
{
    // One tick is enough. The check also keeps the IN list of the statement from being empty.
    for (int i = 0; i < LstVendedores->count(); ++i)
        if (LstVendedores->item(i)->checkState() == Qt::Checked) return {};
    return QStringLiteral("Por favor selecciona los vendedores que deseas, gracias!");
}

void TFrmRepVentasXVendedor::PrepararConsultas(const QVariantMap& periodo)
{
    // A copy, because the salespeople's Ids and possibly fecha3 join the period's dates in it.
    QVariantMap parametros = periodo;
    const QString marcados = MarcadosComoParametros(LstVendedores, IndiceVendedores, QStringLiteral("v"), parametros);
    QString sql = NotasDeVendedores(marcados);
    // Any earlier row in tbl_app_saldos rules the customer out, whatever its Tipo. The comparison
    // is strict, so a customer whose first note falls exactly on the start of the period still
    // counts as new, and all of that customer's notes in the period are listed.
    if (ChkNuevos->isChecked()) {
        // The customer has no note before the period.
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM tbl_app_saldos AS V WHERE V.Cliente = A.Cliente AND V.Fecha < :fecha3)");
        // The start date is bound a second time under its own name, used only by the appended
        // filter.
        parametros.insert(QStringLiteral("fecha3"), periodo.value(QStringLiteral("fecha1")));
    }
    // The sort puts the rows of each group next to each other in the order the grouping names.
    // Customers without a category sort as 0 and so stay together, and with RbOp1 notes with
    // Credito 0 come before those with a positive one. A.Id last makes the order within a group
    // repeatable.
    sql += RbOp1->isChecked() ? QStringLiteral(" ORDER BY A.Credito, COALESCE(B.Categoria, 0), A.Vendedor, A.Id")
                              : QStringLiteral(" ORDER BY A.Vendedor, COALESCE(B.Categoria, 0), A.Id");
    QVentasXVendedor.close();
    QVentasXVendedor.setStatement(sql, parametros);
}

// Index 0 belongs to RbOp1, in the same order as the titles in CrearConfiguracion.
QString TFrmRepVentasXVendedor::PlantillaDeLaCorrida() const { return Miembro().Plantillas.value(RbOp1->isChecked() ? 0 : 1); }

void TFrmRepVentasXVendedor::PonerVariables(zant::report::Report& reporte)
{
    // This is Qt's pattern, where the month has to be "MM"; "mm" would print minutes.
    reporte.setVariable(QStringLiteral("Fecha1"), Fecha1->date().toString(QStringLiteral("dd/MM/yyyy")));
    reporte.setVariable(QStringLiteral("Fecha2"), Fecha2->date().toString(QStringLiteral("dd/MM/yyyy")));
}

TFrmReporteConf* TFrmRepVentasXVendedor::CrearConfiguracion()
{
    return new TFrmReporteConf(this, {QStringLiteral("Tipo Pago / Tipo de Cliente / Vendedor / Cliente"), QStringLiteral("Vendedor / Tipo de Cliente / Cliente")});
}
