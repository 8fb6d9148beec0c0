/*
 * Fills ten datasets on the main connection for one period and, if chosen, one user, and hands
 * them to the report. The constructor registers them and declares their fields, then calls Abrir.
 * PrepararConsultas gives the ten statements one shared parameter map and opens them together in a
 * read transaction. The user filter depends on IndiceUsuarios, which LlenarListas fills in step
 * with the combo box. PonerVariables adds the printed date range.
 */
#include "reports/caja/RepDiario.h"

#include "core/Conexiones.h"
#include "platform/db/ReadTransaction.h"
#include "platform/text/Delphi.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The constructor takes the field names from here and PrepararConsultas the select list, so the
// declared fields and the queried columns come from the same pair of tables.
TColumnasCalificadas NotasYRenglones()
{
    // The aliases A and B must stay those of the FROM clause in the two sales queries, since the
    // select list is qualified with them.
    return TColumnasCalificadas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_saldos"), QStringLiteral("A")},
                                {QStringLiteral("tbl_app_kardex"), QStringLiteral("B")});
}

// The same pairing for layaways, with a header table and a line table of their own; the alias rule
// is the same.
TColumnasCalificadas ApartadosYRenglones()
{
    return TColumnasCalificadas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_saldosapartados"), QStringLiteral("A")},
                                {QStringLiteral("tbl_app_kardexapartados"), QStringLiteral("B")});
}

} // namespace

TFrmRepDiario::TFrmRepDiario(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepDiario")), parent),
      QVentasContado(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QVentasCredito(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QTotalCred(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QApartados(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QTotalApartados(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QAbonosApartados(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QPAgosCreditos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QTotalesPagoCreditos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QCancelaciones(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QVentasFamilia(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Usuario:"), PanelParametros));
    CmbUsuarios = new QComboBox(PanelParametros);
    CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
    Opciones->addWidget(CmbUsuarios);

    // The report receives pointers to members of this form, so the datasets have to stay in place
    // as long as it may read them.
    Reporte().setDataset(QStringLiteral("DSVentasContado"), &QVentasContado);
    Reporte().setDataset(QStringLiteral("DSVentasCredito"), &QVentasCredito);
    Reporte().setDataset(QStringLiteral("DSTotalCred"), &QTotalCred);
    Reporte().setDataset(QStringLiteral("DSApartados"), &QApartados);
    Reporte().setDataset(QStringLiteral("DSTotApartados"), &QTotalApartados);
    Reporte().setDataset(QStringLiteral("DSPAgosApartados"), &QAbonosApartados);
    Reporte().setDataset(QStringLiteral("DSPAgosCreditos"), &QPAgosCreditos);
    Reporte().setDataset(QStringLiteral("DSTotalesPAgosCreditos"), &QTotalesPagoCreditos);
    Reporte().setDataset(QStringLiteral("FdCancelaciones"), &QCancelaciones);
    Reporte().setDataset(QStringLiteral("FDVentasFamilia"), &QVentasFamilia);
    // Cash and credit sales differ by a WHERE condition alone, so one field list serves both.
    // NomCliente is added by hand because it comes from a subquery and not from either table.
    const QStringList notas = NotasYRenglones().Nombres() + QStringList{QStringLiteral("NomCliente")};
    QVentasContado.declareFields(notas);
    QVentasCredito.declareFields(notas);
    QApartados.declareFields(ApartadosYRenglones().Nombres() + QStringList{QStringLiteral("NomCliente")});
    // These names repeat the quoted aliases of the SUM queries, letter case included; rename them
    // in both places.
    QTotalCred.declareFields({"tottarjeta", "totcheque", "totefe"});
    QTotalApartados.declareFields({"tottarjeta", "totcheque", "totefe"});
    QAbonosApartados.declareFields({"Id", "Apartado", "Cliente", "Fecha", "Total", "Cambio", "Tipo", "Usuario", "NomCliente", "TotalAde"});
    QPAgosCreditos.declareFields({"Id", "Saldo", "Credito", "Documento", "Cliente", "Cantidad", "Fecha", "Usuario", "NomCliente", "Saldocred",
                                  "InfoExtraPago"});
    QTotalesPagoCreditos.declareFields({"TotalPagado"});
    QCancelaciones.declareFields({"Id", "Total", "Fecha", "FechaCancelacion", "Cliente", "Usuario", "NomCliente"});
    QVentasFamilia.declareFields({"Codigo", "Nombre", "Cantidad", "PrecioPromedio", "SubTotalVentas", "NomFamilia"});
    // Comes last, when the combo box exists and the datasets are registered and declared. Called
    // from this constructor, any virtual call it makes can reach the overrides of this class,
    // which a call from the base constructor could not.
    Abrir();
}

// The list has to be filled before a user is selected, because the selection is looked up in it.
// Its positions run parallel to those of the combo box.
void TFrmRepDiario::LlenarListas()
{
    // The report starts restricted to the user who opens it.
    IndiceUsuarios = LlenarUsuarios(CmbUsuarios);
    ElegirUsuarioActual(CmbUsuarios, IndiceUsuarios);
}

void TFrmRepDiario::PrepararConsultas(const QVariantMap& periodo)
{
    // Position 0, or -1 when nothing is selected, means no user filter. With a list of 0, 4, 7,
    // position 2 gives user 7; a position beyond the list gives 0 and so also lifts the filter.
    const int usuario = CmbUsuarios->currentIndex() > 0 ? IndiceUsuarios.value(CmbUsuarios->currentIndex()) : 0;
    QVariantMap p = periodo;
    // Bound only when the clause that names it is added, so parameters and SQL text stay in step.
    if (usuario != 0) p.insert(QStringLiteral("usuario"), usuario);
    // The result begins with a space because it is glued straight after :fecha2. Joined queries
    // pass A.Usuario; those on a single table without an alias pass plain Usuario.
    const auto delUsuario = [usuario](const QString& columna) {
        return usuario != 0 ? QStringLiteral(" AND %1 = :usuario").arg(columna) : QString();
    };
    // Closes the dataset before replacing its statement. The map is captured by reference, so the
    // user must already be in it when this is called.
    const auto poner = [&p](zant::report::SqlDataset& consulta, const QString& sql) {
        consulta.close();
        consulta.setStatement(sql, p);
    };
    // Refers to A.Cliente, so a query that uses it must give the alias A to the table holding the
    // customer. A missing customer yields a null name and the row stays.
    const QString cliente = QStringLiteral("(SELECT Z.Nombre FROM tbl_app_clientes AS Z WHERE Z.Id = A.Cliente) AS \"NomCliente\"");
    const QString notas = NotasYRenglones().Lista();

    // One row per line, with the note's columns repeated; the left join keeps a note that has no
    // lines. Sorting by A.Id first keeps the lines of a note together.
    poner(QVentasContado, QStringLiteral("SELECT %1, %2 FROM tbl_app_saldos AS A LEFT JOIN tbl_app_kardex AS B ON A.Id = B.Saldo "
                                         "WHERE A.Credito = 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2%3 ORDER BY A.Id, B.Id")
                              .arg(notas, cliente, delUsuario(QStringLiteral("A.Usuario"))));
    // The counterpart of the cash query. A note whose Credito is null would satisfy neither
    // condition.
    poner(QVentasCredito, QStringLiteral("SELECT %1, %2 FROM tbl_app_saldos AS A LEFT JOIN tbl_app_kardex AS B ON A.Id = B.Saldo "
                                         "WHERE A.Credito <> 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2%3 ORDER BY A.Id, B.Id")
                              .arg(notas, cliente, delUsuario(QStringLiteral("A.Usuario"))));
    // Summed over the notes without joining their lines: a note with 100 in cash and three lines
    // would otherwise add 300. With no matching notes the query still returns one row, holding
    // nulls.
    poner(QTotalCred, QStringLiteral("SELECT SUM(Tarjeta) AS \"tottarjeta\", SUM(Cheque) AS \"totcheque\", SUM(EfectivoPagado) AS \"totefe\" "
                                     "FROM tbl_app_saldos WHERE Credito <> 0 AND Fecha BETWEEN :fecha1 AND :fecha2%1")
                          .arg(delUsuario(QStringLiteral("Usuario"))));
    poner(QApartados, QStringLiteral("SELECT %1, %2 FROM tbl_app_saldosapartados AS A LEFT JOIN tbl_app_kardexapartados AS B ON A.Id = B.Saldo "
                                     "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2%3 ORDER BY A.Id, B.Id")
                          .arg(ApartadosYRenglones().Lista(), cliente, delUsuario(QStringLiteral("A.Usuario"))));
    // The cash column is called Efectivo here and EfectivoPagado in the sales table; the shared
    // alias totefe gives both totals the same field names.
    poner(QTotalApartados, QStringLiteral("SELECT SUM(Tarjeta) AS \"tottarjeta\", SUM(Cheque) AS \"totcheque\", SUM(Efectivo) AS \"totefe\" "
                                          "FROM tbl_app_saldosapartados WHERE Fecha BETWEEN :fecha1 AND :fecha2%1")
                               .arg(delUsuario(QStringLiteral("Usuario"))));
    // Only the payments of kind "Abono" are payments on a layaway.
    poner(QAbonosApartados, QStringLiteral("SELECT A.*, %1, (SELECT Y.Total FROM tbl_app_saldosapartados AS Y WHERE Y.Id = A.Apartado) AS \"TotalAde\" "
                                           "FROM tbl_app_saldospagosapartados AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Abono'%2")
                                .arg(cliente, delUsuario(QStringLiteral("A.Usuario"))));
    // Saldocred is read from the credit entry as it stands when the report runs, so several
    // payments on one entry show the same balance. The sort keeps payments on one document
    // together.
    poner(QPAgosCreditos, QStringLiteral("SELECT A.*, %1, (SELECT Y.saldo FROM tbl_app_credito AS Y WHERE Y.Id = A.Credito) AS \"Saldocred\", "
                                         "(SELECT X.InfoExtra FROM Tbl_App_SaldosCredito AS X WHERE X.Id = A.Saldo) AS \"InfoExtraPago\" "
                                         "FROM tbl_app_kardexcredito AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2%2 ORDER BY A.Documento")
                              .arg(cliente, delUsuario(QStringLiteral("A.Usuario"))));
    // Uses the same table, dates and user filter as the list of credit payments, so that the total
    // matches its rows; change the two together.
    poner(QTotalesPagoCreditos, QStringLiteral("SELECT SUM(Cantidad) AS \"TotalPagado\" FROM tbl_app_kardexcredito "
                                               "WHERE Fecha BETWEEN :fecha1 AND :fecha2%1")
                                    .arg(delUsuario(QStringLiteral("Usuario"))));
    // By the day of the cancellation, not of the sale.
    poner(QCancelaciones, QStringLiteral("SELECT A.*, %1 FROM tbl_app_saldoscanceladas AS A WHERE A.FechaCancelacion BETWEEN :fecha1 AND :fecha2%2")
                              .arg(cliente, delUsuario(QStringLiteral("A.Usuario"))));
    // Lines are grouped first and the product is joined afterwards, to find its family. Code and
    // name both form the group, so a product sold under two names gives two rows. PrecioPromedio
    // is the mean per line, not weighted by quantity: 1 piece at 10 and 9 at 20 give 15, not 19.
    // Codigo is quoted outside because it was quoted as an alias inside.
    poner(QVentasFamilia,
          QStringLiteral("SELECT C.*, (SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = D.Familia) AS \"NomFamilia\" FROM ("
                         "SELECT B.Codigo AS \"Codigo\", B.Nombre AS \"Nombre\", SUM(B.Cantidad) AS \"Cantidad\", AVG(B.Precio) AS \"PrecioPromedio\", "
                         "SUM(B.SubTotal) AS \"SubTotalVentas\" FROM tbl_app_saldos AS A LEFT JOIN tbl_app_kardex AS B ON A.Id = B.Saldo "
                         "WHERE A.Credito = 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2%1 GROUP BY B.Codigo, B.Nombre"
                         ") AS C LEFT JOIN tbl_app_productos AS D ON C.\"Codigo\" = D.Id ORDER BY %2")
              .arg(delUsuario(QStringLiteral("A.Usuario")), OrdenAscendenteVaciosPrimero(QStringLiteral("D.Familia"))));

    // The sections and their totals read one state of the database: a sale saved by another till
    // meanwhile is in all of them or in none.
    const zant::db::ReadTransaction lectura(zant::core::Conexion(zant::core::CnnPrincipal));
    // The statements are already set, and lectura lives until the method returns, so these opens
    // all happen within it. A new dataset must join this list to share that state.
    for (zant::report::SqlDataset* consulta : {&QVentasContado, &QVentasCredito, &QTotalCred, &QApartados, &QTotalApartados,
                                               &QAbonosApartados, &QPAgosCreditos, &QTotalesPagoCreditos, &QCancelaciones,
                                               &QVentasFamilia})
        consulta->open();
}

void TFrmRepDiario::PonerVariables(zant::report::Report& reporte)
{
    // Two separators after the day, as the report always printed it.
    const QString formato = QStringLiteral("dd//mmm/yyyy");
    // The dates come from the two editors, not from the query parameters. An empty QTime makes
    // QDateTime use midnight, which the format does not print.
    reporte.setVariable(QStringLiteral("Rango"), QStringLiteral("Del ") + zant::text::FormatDateTime(formato, QDateTime(Fecha1->date(), QTime())) +
                                                     QStringLiteral(" al ") + zant::text::FormatDateTime(formato, QDateTime(Fecha2->date(), QTime())));
}
