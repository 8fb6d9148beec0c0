/*
 * Lists the sales that turned into money within a period, with the profit of each, for the ticked
 * salespeople. Sentencia joins two halves made by ParteDeCobranza, cash sales and settled credit
 * sales, and turns the ticks into bound parameters. The constructor uses that statement to declare
 * the fields, and PrepararConsultas builds it again with the period for each run.
 */
#include "reports/inventario/RepVentasGananciasCobranza.h"

#include "core/Conexiones.h"
#include "platform/text/Delphi.h"
#include "reports/inventario/ReporteSinPeriodo.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString FaltanVendedores = QStringLiteral("Por favor selecciona los vendedores que deseas, gracias!");

// One part of the statement: the notes of `origen` that pass `condicion`, with the customer's and
// the salesperson's names, the moment the sale became money and its profit over its lines.
QString ParteDeCobranza(const QString& fechaLiq, const QString& origen, const QString& condicion, const QString& vendedores)
{
    // Ganancia is income less cost over the note's lines: 2 at 50 costing 30 and 1 at 20 costing
    // 15 give 120 - 75 = 45. A note without lines gets null, not zero.
    return QStringLiteral("SELECT A.*, (SELECT Z.Nombre FROM tbl_app_clientes AS Z WHERE Z.Id = A.Cliente) AS Nomcliente, %1 AS FechaLiq, "
                          "(SELECT SUM(Y.Cantidad * Y.Precio) - SUM(Y.Cantidad * Y.Costo) FROM tbl_app_kardex AS Y WHERE Y.Saldo = A.Id) AS Ganancia, "
                          "(SELECT X.Nombre FROM tbl_app_vendedores AS X WHERE X.Id = A.Vendedor) AS NomVendedor "
                          "FROM %2 WHERE %3 AND A.Vendedor IN (%4)")
        .arg(fechaLiq, origen, condicion, vendedores);
}

} // namespace

TFrmRepVentasGananciasCobranza::TFrmRepVentasGananciasCobranza(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepVentasGananciasCobranza")), parent),
      QVentasCobranza(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    const TListaMarcable vendedores = ListaConTodos(PanelParametros, Opciones, QStringLiteral("Vendedores"), QStringLiteral("LstVendedores"),
                                                    QStringLiteral("CheckBox1"), QStringLiteral("Seleccionar Todos"));
    LstVendedores = vendedores.Lista;
    CheckBox1 = vendedores.Todos;

    Reporte().setDataset(QStringLiteral("DSVentasCobranza"), &QVentasCobranza);
    QVariantMap sinUso;
    // The list has not been filled yet, so this statement carries IN (NULL): it has the right
    // columns and selects no rows.
    QVentasCobranza.declareFieldsOf(Sentencia(sinUso));
    Abrir();
}

void TFrmRepVentasGananciasCobranza::LlenarListas()
{
    IndiceVendedores = LlenarListaMarcada(LstVendedores, QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Nombre"));
    CheckBox1->setChecked(true);
    EnlazarSeleccionarTodos(CheckBox1, LstVendedores);
}

// "Seleccionar Todos" plays no part in the run: the ticked salespeople are the condition.
QString TFrmRepVentasGananciasCobranza::VerificarParametros() { return HayMarcados(LstVendedores) ? QString() : FaltanVendedores; }

QString TFrmRepVentasGananciasCobranza::MensajeDeFalla() const { return FaltanVendedores; }

QString TFrmRepVentasGananciasCobranza::Sentencia(QVariantMap& parametros) const
{
    const QString marcados = MarcadosComoParametros(LstVendedores, IndiceVendedores, QStringLiteral("v"), parametros);
    const QString vendedores = marcados.isEmpty() ? QStringLiteral("NULL") : marcados;
    // Credito is 0 in one half and 1 in the other, so no note can come from both and UNION ALL
    // needs no duplicate check. A credit note of 10 January settled on 5 March belongs to a March
    // run, with 5 March as its FechaLiq. The conditions on B also discard the notes the LEFT JOIN
    // finds no credit row for. Both halves use the same parameter names, so one map serves them,
    // and the final ORDER BY sorts the joined result.
    return ParteDeCobranza(QStringLiteral("A.Fecha"), QStringLiteral("tbl_app_saldos AS A"),
                           QStringLiteral("A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Credito = 0"), vendedores)
           + QStringLiteral(" UNION ALL ")
           + ParteDeCobranza(QStringLiteral("B.FechaLiquidacion"), QStringLiteral("tbl_app_saldos AS A LEFT JOIN tbl_app_credito AS B ON A.Id = B.Documento"),
                             QStringLiteral("A.Credito = 1 AND B.Pagado = 1 AND B.FechaLiquidacion BETWEEN :fecha1 AND :fecha2"), vendedores)
           + QStringLiteral(" ORDER BY Vendedor, Id");
}

void TFrmRepVentasGananciasCobranza::PrepararConsultas(const QVariantMap& periodo)
{
    QVariantMap parametros = periodo;
    const QString sql = Sentencia(parametros);
    QVentasCobranza.close();
    QVentasCobranza.setStatement(sql, parametros);
    QVentasCobranza.open();
}

void TFrmRepVentasGananciasCobranza::PonerVariables(zant::report::Report& reporte)
{
    // This is a Delphi pattern, where mm after dd is the month; in a Qt pattern it would mean
    // minutes.
    const QString patron = QStringLiteral("dd/mm/yyyy");
    reporte.setVariable(QStringLiteral("Fecha1"), zant::text::FormatDateTime(patron, Fecha1->date().startOfDay()));
    reporte.setVariable(QStringLiteral("Fecha2"), zant::text::FormatDateTime(patron, Fecha2->date().startOfDay()));
}
