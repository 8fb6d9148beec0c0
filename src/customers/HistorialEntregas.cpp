/*
 * Shows deliveries of goods in an upper grid and the lines of the selected one in a lower grid.
 * The period list, the filter button and the constructor all end in Listar, which refills the
 * upper grid and then calls MostrarLineas itself; later moves by the user reach MostrarLineas
 * through the grid's signal. The delivery's id travels as user data on column 0, where
 * EntregaSeleccionada picks it up for both the lines and the reprint.
 */
#include "customers/HistorialEntregas.h"

#include "core/Conexiones.h"
#include "core/Modulos.h"
#include "core/PeriodosDeHistorial.h"
#include "core/ZANT_Configuracion.h"
#include "customers/ComprobanteEntrega.h"
#include "customers/ConsultasDeEntregas.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

// Starts null and the constructor does not set it: the code that creates the window has to assign
// it.
TFrmHistorialEntregas* FrmHistorialEntregas = nullptr;

namespace {

// In this Delphi-style format "nn" stands for the minutes, as "mm" is already the month. Both
// grids format their dates here and so look alike.
QString fecha(const QDateTime& valor)
{
    return text::FormatDateTime(text::u8("dd/mm/yyyy hh:nn:ss"), valor);
}

// The history opens on the last 30 days; "Último Mes" then means 31.
constexpr int DiasAlCrear = 30;

} // namespace

TFrmHistorialEntregas::TFrmHistorialEntregas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistorialEntregas"));
    setWindowTitle(QStringLiteral("Historial de Entregas"));
    resize(900, 600);
    TxtNota = ui::lineEdit(this, QStringLiteral("TxtNota"), 140);
    // At most nine digits, so the largest entry, 999999999, still fits an int. Empty text is valid
    // too, and BtnFiltrarClick takes it as "no note".
    TxtNota->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), TxtNota));
    TxtNota->installEventFilter(this);
    ResaltarAlEnfocar(TxtNota);
    CmbDias = core::ListaDePeriodos(this, QStringLiteral("CmbDias"), false);
    BtnFiltrar = ui::pushButton(this, QStringLiteral("BtnFiltrar"), QStringLiteral("Filtrar"));
    BtnReimprimir = ui::pushButton(this, QStringLiteral("BtnReimprimir"), QStringLiteral("&Reimprimir"));
    GridEntregas = ui::listGrid(this, QStringLiteral("GridEntregas"), {QStringLiteral("Id"), QStringLiteral("Nota"),
                                                                QStringLiteral("Fecha")});
    GridLineas = ui::listGrid(this, QStringLiteral("GridLineas"),
                       {QStringLiteral("Id"), QStringLiteral("Saldo"), QStringLiteral("KardexId"),
                        QStringLiteral("Cantidad"), QStringLiteral("Producto"), QStringLiteral("Fecha"),
                        QStringLiteral("Usuario"), QStringLiteral("IdProd"), QStringLiteral("Cliente")});
    GridEntregas->setColumnWidth(2, 170);
    GridLineas->setColumnWidth(4, 260);
    GridLineas->setColumnWidth(5, 150);

    auto* barra = new QHBoxLayout;
    barra->addWidget(ui::label(this, QStringLiteral("Nota:")));
    barra->addWidget(TxtNota);
    barra->addWidget(ui::label(this, QStringLiteral("Mostrar:")));
    barra->addWidget(CmbDias);
    barra->addWidget(BtnFiltrar);
    barra->addStretch();
    barra->addWidget(BtnReimprimir);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(GridEntregas);
    division->addWidget(GridLineas);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(division, 1);

    // The activated signal comes from the user's choice, even of the entry already shown, so
    // picking the same period again reloads the list. Changes of index made by code do not emit
    // it.
    connect(CmbDias, &QComboBox::activated, this, ui::guarded(this, &TFrmHistorialEntregas::CmbDiasChange));
    connect(BtnFiltrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialEntregas::BtnFiltrarClick));
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialEntregas::BtnReimprimirClick));
    // This signal also fires on a move to another column of the same row; the same delivery's
    // lines are then read again.
    connect(GridEntregas, &QTableWidget::currentCellChanged, this,
            ui::guarded(this, &TFrmHistorialEntregas::MostrarLineas));
    // Calls Listar directly with its own number of days, so the first listing does not depend on
    // which entry the period list starts on.
    ui::guard(this, [this] { Listar(DiasAlCrear, THistorialDeEntregas::Periodo); });
}

void TFrmHistorialEntregas::Mostrar()
{
    // Read at each show because the dialog outlives its closing: a right changed in between takes
    // effect the next time it opens.
    BtnReimprimir->setEnabled(core::Activado(core::ModReimprimirEntregas));
    ui::showModal(this);
}

// The meaning of `parametro` depends on `tipo`: the days to go back for Periodo, the note's number
// for Nota, and a plain 0 from the caller for Todas.
void TFrmHistorialEntregas::Listar(int parametro, THistorialDeEntregas tipo)
{
    // A number left in the box would not match the period's rows, and the next Filtrar would
    // search for that note instead of the period.
    if (tipo == THistorialDeEntregas::Periodo)
        TxtNota->clear();
    {
        // Emptying the grid and choosing the first row would each emit currentCellChanged and
        // query lines for a half-filled grid. The inner block ends the silence before the lines
        // are read.
        const QSignalBlocker quieto(GridEntregas);
        GridEntregas->setRowCount(0);
        for (const TEntregaHecha& e : Entregas(tipo, parametro, QDateTime::currentDateTime())) {
            const int fila = GridEntregas->rowCount();
            GridEntregas->insertRow(fila);
            GridEntregas->setItem(fila, 0, new QTableWidgetItem(QString::number(e.Id)));
            GridEntregas->setItem(fila, 1, new QTableWidgetItem(QString::number(e.Nota)));
            GridEntregas->setItem(fila, 2, new QTableWidgetItem(fecha(e.Fecha)));
            // The id is kept as a number, so reading the selection does not depend on the text
            // shown in the cell.
            GridEntregas->item(fila, 0)->setData(Qt::UserRole, e.Id);
        }
        if (GridEntregas->rowCount() > 0)
            GridEntregas->setCurrentCell(0, 0);
    }
    // Stands in for the signals held back above. It is needed for an empty listing too, where it
    // clears the lines of the previous delivery.
    MostrarLineas();
}

void TFrmHistorialEntregas::CmbDiasChange()
{
    // No value means no limit of days: a period of 60 calls Listar(60, Periodo), and an empty
    // optional calls Listar(0, Todas).
    if (const std::optional<int> dias = core::DiasDelPeriodo(CmbDias))
        Listar(*dias, THistorialDeEntregas::Periodo);
    else
        Listar(0, THistorialDeEntregas::Todas);
}

void TFrmHistorialEntregas::BtnFiltrarClick()
{
    // A note number takes precedence over the period: "1523" lists the deliveries of note 1523
    // whatever the period list says, and an empty box falls back to the chosen period.
    const QString nota = text::Trim(TxtNota->text());
    if (!nota.isEmpty())
        Listar(text::StrToIntDef(nota, 0), THistorialDeEntregas::Nota);
    else
        CmbDiasChange();
}

// Gives 0 when no row is current or its first cell has no item. Callers test for that 0 before
// using the id.
int TFrmHistorialEntregas::EntregaSeleccionada() const
{
    const int fila = GridEntregas->currentRow();
    if (fila < 0 || !GridEntregas->item(fila, 0))
        return 0;
    return GridEntregas->item(fila, 0)->data(Qt::UserRole).toInt();
}

void TFrmHistorialEntregas::MostrarLineas()
{
    // Cleared before the selection is checked, so that having no delivery selected leaves an empty
    // grid and not the old lines.
    GridLineas->setRowCount(0);
    const int entrega = EntregaSeleccionada();
    if (entrega == 0)
        return;
    // A line refers to its delivery through Saldo, so the delivery's id is compared with that
    // column and not with the line's own Id.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           text::u8("SELECT Id, Saldo, KardexId, Cantidad, SUBSTR(Producto, 1, 250), Fecha, Usuario, IdProd, "
                             "Cliente FROM Tbl_App_KardexEntregaMercancia WHERE Saldo = :s ORDER BY Id"),
                           {{text::u8("s"), entrega}});
    while (q.next()) {
        const int fila = GridLineas->rowCount();
        GridLineas->insertRow(fila);
        // `c` is both the position in the SELECT and the grid column, so the query, the headers
        // given in the constructor and this count of nine must change together. Columns 3 and 5,
        // the quantity and the date, need their own formatting.
        for (int c = 0; c < 9; ++c) {
            const QString texto = c == 5   ? fecha(db::readDateTime(q.value(c)))
                                  : c == 3 ? text::FloatToStr(q.value(c).toDouble())
                                           : q.value(c).toString();
            GridLineas->setItem(fila, c, new QTableWidgetItem(texto));
        }
    }
}

void TFrmHistorialEntregas::BtnReimprimirClick()
{
    if (const int entrega = EntregaSeleccionada())
        TComprobanteEntrega::Mostrar(entrega);
}

// Enter in the note box filters. Returning true consumes the key; otherwise it would go on to
// QDialog, which answers Enter by clicking its default button.
bool TFrmHistorialEntregas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == TxtNota && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { BtnFiltrarClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
