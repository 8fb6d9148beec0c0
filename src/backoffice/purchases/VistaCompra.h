#pragma once

// The purchase's grid as the user edits it. A key released or a click on the quantity, the
// invoiced cost or a price of a line opens the cell editor there; anywhere else it closes. The
// editor hands what is typed to the line at once (the model takes the number); Up and Down take it
// to the same cell of the line above or below; Enter goes on to the next of those cells, from a
// line's price 5 to the next line's price 1, and from the last line to the code box. The quantity
// and the cost change the purchase's costing: Enter on them, or leaving them with another text
// than they had, costs the purchase again.

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>


namespace zant::backoffice {

class TVistaCompra : public QTableView
{
    Q_OBJECT

public:
    explicit TVistaCompra(QWidget* parent = nullptr);
    using QTableView::edit;

    // The screen's costing (CalcTot), run when the quantity or the cost was typed.
    std::function<void()> Costear;
    // Enter on the last cell of the last line: the screen focuses its code box.
    std::function<void()> TrasUltimaCelda;

    // Opens the editor over `celda` when the cell is edited; closes it otherwise.
    void Editar(const QModelIndex& celda);
    // Closes the editor without costing: the line under it is gone or was costed already.
    void CerrarEditor();
    // The editor open over a cell, or null.
    QLineEdit* Editor() const { return editor_; }

    // What the editor held when it was entered.
    QString ValAnt;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Mover(int filas);
    void Enter();
    QModelIndex SiguienteCelda(const QModelIndex& celda) const;
    bool Editable(const QModelIndex& celda) const;
    static bool Costea(int columna);

    QPointer<QLineEdit> editor_;
    QPersistentModelIndex celda_;
};

} // namespace zant::backoffice
