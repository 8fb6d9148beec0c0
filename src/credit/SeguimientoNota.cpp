/*
 * Shows one credit note in a modal window: bold labels with its number, customer, total and
 * balance above a read-only list of payments. Mostrar writes the labels from its arguments, has
 * Llenar run the follow-up query, and then shows the window. Llenar also keeps the note's number,
 * which the print button needs to run the same query again for the report. The report's heading
 * values are not kept apart: they are cut back out of the label texts.
 */
#include "credit/SeguimientoNota.h"

#include "core/Conexiones.h"
#include "credit/DocumentosCredito.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmSeguimientoNota* FrmSeguimientoNota = nullptr;

namespace {

// A null amount gives a blank cell, so it stays distinct from a stored zero, which is formatted as
// money.
QString Dinero(const QVariant& valor)
{
    return valor.isNull() ? QString() : text::FormatMoney(valor.toDouble());
}

// Returns what follows the first colon: "Cliente: Ana: Norte" gives "Ana: Norte". Without a colon
// indexOf returns -1, mid starts at 0 and the whole text comes back.
QString Texto(const QLabel* etiqueta)
{
    const QString texto = etiqueta->text();
    return texto.mid(texto.indexOf(u':') + 1).trimmed();
}

} // namespace

TFrmSeguimientoNota::TFrmSeguimientoNota(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSeguimientoNota"));
    setWindowTitle(QStringLiteral("Seguimiento a Nota"));
    auto etiqueta = [this](const char* nombre) {
        auto* l = ui::label(this, {}, QString::fromLatin1(nombre));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    LblNota = etiqueta("LblNota");
    LblCliente = etiqueta("LblCliente");
    LblTotal = etiqueta("LblTotal");
    LblSaldo = etiqueta("LblSaldo");
    grid = new QTableWidget(0, 6, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Pago"), QStringLiteral("Usuario"),
                                     QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"), QStringLiteral("Cheque")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 150);
    grid->setColumnWidth(2, 160);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    auto* cabeza = new QGridLayout;
    cabeza->addWidget(LblNota, 0, 0);
    cabeza->addWidget(LblCliente, 0, 1);
    cabeza->addWidget(LblTotal, 1, 0);
    cabeza->addWidget(LblSaldo, 1, 1);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(cabeza);
    columna->addWidget(grid, 1);
    columna->addWidget(BtnImprimir, 0, Qt::AlignRight);
    resize(760, 420);
    connect(BtnImprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmSeguimientoNota::BtnImprimirClick));
}

void TFrmSeguimientoNota::Mostrar(int documento, const QString& cliente, double total, double saldo)
{
    // Texto later strips these prefixes for the report, so a label must keep the form of a title,
    // a colon and the value.
    LblNota->setText(QStringLiteral("Nota: ") + QString::number(documento));
    LblCliente->setText(QStringLiteral("Cliente: ") + cliente);
    LblTotal->setText(QStringLiteral("Total: ") + text::FormatMoney(total));
    LblSaldo->setText(QStringLiteral("Saldo: ") + text::FormatMoney(saldo));
    Llenar(documento);
    ui::showModal(this);
}

void TFrmSeguimientoNota::Llenar(int documento)
{
    documento_ = documento;
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), credit::ConsultaSeguimiento(),
                           {{QStringLiteral("doc"), documento}, {QStringLiteral("doc2"), documento}});
    // Emptied before the rows are read, so a second call replaces the list instead of adding to
    // it.
    grid->setRowCount(0);
    while (q.next()) {
        const int fila = grid->rowCount();
        grid->insertRow(fila);
        // Fields are read by position and put in the order of the grid's headings: date from field
        // 6, payment from 2, user from 7, then 3, 4 and 5. Changing the column order of the query
        // without changing these numbers would put values under the wrong headings.
        const QString textos[] = {text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), db::readDateTime(q.value(6))),
                                  Dinero(q.value(2)), q.value(7).toString(), Dinero(q.value(3)), Dinero(q.value(4)),
                                  Dinero(q.value(5))};
        for (int c = 0; c < 6; ++c)
            grid->setItem(fila, c, new QTableWidgetItem(textos[c]));
    }
}

void TFrmSeguimientoNota::BtnImprimirClick()
{
    // The detail rows are queried anew by the kept number, while the heading repeats what the
    // labels show, already formatted as text.
    credit::Previsualizar(QStringLiteral("SeguimientoNota.fr3"),
                          {{QStringLiteral("DsSeguimientoNota"),
                            credit::Consulta(credit::ConsultaSeguimiento(),
                                             {{QStringLiteral("doc"), documento_}, {QStringLiteral("doc2"), documento_}})}},
                          {{QStringLiteral("nota"), Texto(LblNota)},
                           {QStringLiteral("cliente"), Texto(LblCliente)},
                           {QStringLiteral("total"), Texto(LblTotal)},
                           {QStringLiteral("saldo"), Texto(LblSaldo)}});
}
