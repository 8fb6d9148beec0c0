#include "platform/ui/ListControls.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zant::ui {

namespace {

// A click on the handle opens or closes the panel.
class PanelHandle : public QObject
{
public:
    PanelHandle(QObject* handle, QWidget* panel)
        : QObject(handle)
        , panel_(panel)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            panel_->setVisible(!panel_->isVisible());
        return false;
    }

private:
    QWidget* panel_;
};

} // namespace

QVBoxLayout* toolPanel(QWidget* parent, QWidget*& panel, const QList<QPushButton*>& buttons)
{
    auto* column = new QVBoxLayout;
    auto* handle = label(parent, QStringLiteral("||||"), QStringLiteral("LblSvProdTools"));
    handle->setCursor(Qt::PointingHandCursor);
    panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("SvProdTools"));
    auto* tools = new QVBoxLayout(panel);
    for (QPushButton* button : buttons) {
        button->setParent(panel);
        tools->addWidget(button);
    }
    tools->addStretch(1);
    panel->hide();
    handle->installEventFilter(new PanelHandle(handle, panel));
    column->addWidget(handle);
    column->addWidget(panel, 1);
    return column;
}

QHBoxLayout* addDeleteBar(QWidget* parent, QPushButton*& add, QPushButton*& remove)
{
    auto* bar = new QHBoxLayout;
    add = pushButton(parent, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    remove = pushButton(parent, QStringLiteral("BtnBorrar"), QStringLiteral("Borrar"));
    bar->addWidget(add);
    bar->addWidget(remove);
    bar->addStretch(1);
    return bar;
}

void keepColumnWidths(QTableView* grid, const QMap<int, int>& widths)
{
    const auto apply = [grid, widths] {
        QHeaderView* header = grid->horizontalHeader();
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        for (int c = 0; c < columns; ++c) {
            const int width = widths.value(c, header->sectionSize(c));
            grid->setColumnWidth(c, std::max(width, header->sectionSizeHint(c)));
        }
    };
    apply();
    if (QAbstractItemModel* model = grid->model()) {
        QObject::connect(model, &QAbstractItemModel::modelReset, grid, apply);
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, grid, apply);
    }
}

void fillIdList(QComboBox* list, const QSqlDatabase& cnn, const QString& sql, const QVariantMap& params)
{
    list->clear();
    QSqlQuery q = db::exec(cnn, sql, params);
    while (q.next())
        list->addItem(q.value(1).toString(), q.value(0));
    list->setCurrentIndex(-1);
}

} // namespace zant::ui
