#include "core/EnterEnRejilla.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QList>

namespace zant::core {

namespace {

class TEnterGuarda : public QObject
{
public:
    TEnterGuarda(QAbstractItemView* rejilla, std::function<void()> guardar)
        : QObject(rejilla)
        , guardar_(std::move(guardar))
    {
    }

    void guardar() const
    {
        try {
            guardar_();
        } catch (const std::exception&) {
            // The row stays as edited; the user sees no message.
        }
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        // Enter typed in a cell editor comes on to the grid before the editor has handed in its
        // text (the delegate does so right after): the row is saved when the editor closes, with
        // the text typed, not now without it.
        const auto* rejilla = static_cast<QWidget*>(objeto);
        const QWidget* foco = QApplication::focusWidget();
        if (foco && foco != rejilla && rejilla->isAncestorOf(foco))
            return true;
        guardar();
        return true;
    }

private:
    std::function<void()> guardar_;
};

} // namespace

void EnterGuardaRenglon(QAbstractItemView* rejilla, std::function<void()> guardar)
{
    auto* filtro = new TEnterGuarda(rejilla, std::move(guardar));
    rejilla->installEventFilter(filtro);
    // Enter inside a cell editor commits the cell and closes the editor with this hint, whichever
    // delegate (the grid's, or a column's own) opened it.
    QList<QAbstractItemDelegate*> delegados{rejilla->itemDelegate()};
    if (rejilla->model())
        for (int c = 0; c < rejilla->model()->columnCount(); ++c)
            if (QAbstractItemDelegate* propio = rejilla->itemDelegateForColumn(c); propio && !delegados.contains(propio))
                delegados << propio;
    for (QAbstractItemDelegate* delegado : delegados)
        QObject::connect(delegado, &QAbstractItemDelegate::closeEditor, filtro,
                         [filtro](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                             if (hint == QAbstractItemDelegate::SubmitModelCache)
                                 filtro->guardar();
                         });
}

} // namespace zant::core
