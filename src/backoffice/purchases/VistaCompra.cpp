/*
 * Tracks the cell editor open on the grid and decides when its text costs the purchase again.
 * Clicks and key releases go to Editar(), which opens through edit(); Up, Down and Enter come from
 * the filter on the editor itself. editor_ and celda_ go together: edit() sets both and
 * closeEditor() clears both.
 */
#include "backoffice/purchases/VistaCompra.h"

#include "backoffice/purchases/RejillaCompra.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zant::backoffice {

TVistaCompra::TVistaCompra(QWidget* parent)
    : QTableView(parent)
{
    // The editor opens on the cell the user lands on (key release, click), never by Qt's own triggers.
    setEditTriggers(NoEditTriggers);
    connect(this, &QAbstractItemView::clicked, this, &TVistaCompra::Editar);
}

bool TVistaCompra::Costea(int columna)
{
    return columna == TRejillaCompra::ColCantidad || columna == TRejillaCompra::ColCostoFactura;
}

bool TVistaCompra::Editable(const QModelIndex& celda) const
{
    // The model marks the edited cells of the lines; the entry row has none.
    return celda.isValid() && (model()->flags(celda) & Qt::ItemIsEditable);
}

void TVistaCompra::Editar(const QModelIndex& celda)
{
    if (!celda.isValid() || (editor_ && celda_ == celda))
        return;
    if (!Editable(celda)) {
        CerrarEditor();
        return;
    }
    if (currentIndex() != celda)
        setCurrentIndex(celda);
    edit(celda);
}

void TVistaCompra::CerrarEditor()
{
    if (!editor_)
        return;
    // Taking the present text as ValAnt makes closeEditor() see no change, so it does not call
    // Costear.
    ValAnt = editor_->text();
    closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

bool TVistaCompra::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Read before the base call: for an editor already open, ValAnt keeps its first text and the
    // filter and signal are not attached twice.
    const bool abierto = editor_ && celda_ == index;
    if (!QTableView::edit(index, trigger, event))
        return false;
    auto* caja = qobject_cast<QLineEdit*>(indexWidget(index));
    if (abierto || !caja)
        return true;
    editor_ = caja;
    celda_ = index;
    ValAnt = caja->text();
    // After the delegate's filter, so that Up, Down and Enter are ours.
    caja->installEventFilter(this);
    // textEdited comes only from the user's typing, not from setText(), so a value written back
    // into the box is not committed again.
    connect(caja, &QLineEdit::textEdited, this, [this, caja] { commitData(caja); });
    return true;
}

void TVistaCompra::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool esteEditor = editor && editor == editor_;
    const QString texto = esteEditor ? editor_->text() : QString();
    const int columna = celda_.column();
    if (esteEditor) {
        // Cleared before the base call and Costear, so that code run from either finds no editor
        // open; the text and column were read above for this reason.
        editor_ = nullptr;
        celda_ = QPersistentModelIndex();
    }
    QTableView::closeEditor(editor, hint);
    if (esteEditor && Costea(columna) && texto != ValAnt && Costear)
        Costear();
}

void TVistaCompra::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    Editar(currentIndex());
}

bool TVistaCompra::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == editor_ && evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Up:
            Mover(-1);
            // True keeps the key from the line edit and from the delegate's own filter.
            return true;
        case Qt::Key_Down:
            Mover(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Enter();
            return true;
        default:
            break;
        }
    }
    return QTableView::eventFilter(objeto, evento);
}

void TVistaCompra::Mover(int filas)
{
    const QModelIndex celda = celda_;
    const int fila = qBound(0, celda.row() + filas, model()->rowCount() - 1);
    if (fila == celda.row())
        return;
    // Moving closes the editor (and costs what was typed), then it opens on the new line.
    const QModelIndex destino = model()->index(fila, celda.column());
    setCurrentIndex(destino);
    Editar(destino);
}

void TVistaCompra::Enter()
{
    const QModelIndex celda = celda_;
    const QModelIndex siguiente = SiguienteCelda(celda);
    const bool costear = Costea(celda.column());
    CerrarEditor();
    // CerrarEditor() does not cost, so Enter does it here, even when the text is unchanged.
    if (costear && Costear)
        Costear();
    if (siguiente.isValid()) {
        setCurrentIndex(siguiente);
        Editar(siguiente);
    } else if (TrasUltimaCelda) {
        TrasUltimaCelda();
    }
}

QModelIndex TVistaCompra::SiguienteCelda(const QModelIndex& celda) const
{
    // From the quantity (3) the search covers columns 4 to 12; from price 5 (12) the loop does not
    // run and price 1 (7) of the next line is tried. Below the last row the index is invalid, so
    // the result is invalid too.
    for (int c = celda.column() + 1; c <= TRejillaCompra::ColPrecio5; ++c) {
        const QModelIndex i = model()->index(celda.row(), c);
        if (Editable(i))
            return i;
    }
    const QModelIndex abajo = model()->index(celda.row() + 1, TRejillaCompra::ColPrecio1);
    return Editable(abajo) ? abajo : QModelIndex();
}

} // namespace zant::backoffice
