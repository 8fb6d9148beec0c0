/*
 * Builds small widget arrangements for the catalogue windows and fills combo boxes from a query.
 * The layouts are returned for the caller to place, and the caller connects the buttons. Two
 * functions leave something working after they return: the panel's handle keeps an event filter,
 * and the grid's model keeps connections that apply the column widths again.
 */
#include "products/Controles.h"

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

namespace zant::products {

namespace {

// A click on the handle opens or closes the panel.
class TAsaDelPanel : public QObject
{
public:
    TAsaDelPanel(QObject* asa, QWidget* panel)
        : QObject(asa)
        , panel_(panel)
    {
    }
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease)
            panel_->setVisible(!panel_->isVisible());
        // The click is only observed; returning false lets the handle process it as well.
        return false;
    }

private:
    QWidget* panel_;
};

} // namespace

QVBoxLayout* PanelDeHerramientas(QWidget* padre, QWidget*& panel, const QList<QPushButton*>& botones)
{
    auto* columna = new QVBoxLayout;
    auto* asa = ui::label(padre, QStringLiteral("||||"), QStringLiteral("LblSvProdTools"));
    asa->setCursor(Qt::PointingHandCursor);
    panel = new QWidget(padre);
    panel->setObjectName(QStringLiteral("SvProdTools"));
    auto* herramientas = new QVBoxLayout(panel);
    for (QPushButton* boton : botones) {
        // With the panel as parent, the buttons are hidden, shown and deleted together with it.
        boton->setParent(panel);
        herramientas->addWidget(boton);
    }
    herramientas->addStretch(1);
    panel->hide();
    // The filter is a child of the handle, so Qt deletes it with the handle.
    asa->installEventFilter(new TAsaDelPanel(asa, panel));
    columna->addWidget(asa);
    columna->addWidget(panel, 1);
    return columna;
}

QHBoxLayout* BarraAgregarBorrar(QWidget* padre, QPushButton*& agregar, QPushButton*& borrar)
{
    auto* barra = new QHBoxLayout;
    agregar = ui::pushButton(padre, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    borrar = ui::pushButton(padre, QStringLiteral("BtnBorrar"), QStringLiteral("Borrar"));
    barra->addWidget(agregar);
    barra->addWidget(borrar);
    barra->addStretch(1);
    return barra;
}

void AnchosDeColumnas(QTableView* rejilla, const QMap<int, int>& anchos)
{
    // The widths are captured by copy because this runs again long after the call has returned.
    const auto aplicar = [rejilla, anchos] {
        QHeaderView* encabezado = rejilla->horizontalHeader();
        const int columnas = rejilla->model() ? rejilla->model()->columnCount() : 0;
        for (int c = 0; c < columnas; ++c) {
            // A column without an entry keeps its present width. Either way the title sets the
            // minimum: 40 asked under a title that needs 65 gives 65.
            const int ancho = anchos.value(c, encabezado->sectionSize(c));
            rejilla->setColumnWidth(c, std::max(ancho, encabezado->sectionSizeHint(c)));
        }
    };
    aplicar();
    // Only the model present at this moment is followed, so the grid needs its model before the
    // call. With the grid as context, the connections end when it is deleted.
    if (QAbstractItemModel* modelo = rejilla->model()) {
        QObject::connect(modelo, &QAbstractItemModel::modelReset, rejilla, aplicar);
        QObject::connect(modelo, &QAbstractItemModel::headerDataChanged, rejilla, aplicar);
    }
}

void LlenarListaDeIds(QComboBox* lista, const QSqlDatabase& cnn, const QString& sql, const QVariantMap& parametros)
{
    lista->clear();
    QSqlQuery q = db::exec(cnn, sql, parametros);
    while (q.next())
        lista->addItem(q.value(1).toString(), q.value(0));
    // Adding to an empty combo box selects its first item, so the choice is cleared after filling,
    // not before.
    lista->setCurrentIndex(-1);
}

} // namespace zant::products
