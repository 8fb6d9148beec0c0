/*
 * Shows the result of a finance query in a table, with add, change and delete around it. Llenar
 * keeps the query and order, Mostrar runs them and stores each record as a map in renglones_, and
 * Valor and IdActual read the selected row from there, not from the formatted cells. The screen
 * plugs in through function members such as AlModificar and OrdenDeColumna, which may stay unset.
 * The event filter opens and closes the side panel as the selection changes.
 */
#include "backoffice/finance/RejillaFinanzas.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zant::backoffice {

QString TextoDeFinanzas(const QVariant& valor, TFormato formato)
{
    // A null shows as an empty cell instead of a zero amount or a zero date.
    if (valor.isNull())
        return {};
    switch (formato) {
    case TFormato::Dinero:
        return text::FormatMoney(valor.toDouble());
    case TFormato::Fecha:
        return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), db::readDateTime(valor));
    case TFormato::FechaHora:
        // In Delphi's format letters "nn" is the minutes, as "mm" stands for the month.
        return text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), db::readDateTime(valor));
    case TFormato::Texto:
        break;
    }
    return valor.toString();
}

void SoloDigitos(QLineEdit* caja)
{
    // The star lets the box be empty. The box is the validator's parent and deletes it.
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), caja));
}

TRejillaFinanzas::TRejillaFinanzas(const QString& nombre, const QList<TColumnaFinanzas>& columnas, QWidget* parent)
    : QWidget(parent)
    , columnas_(columnas)
{
    setObjectName(nombre);
    QStringList titulos;
    for (const TColumnaFinanzas& columna : columnas)
        titulos.append(QString::fromUtf8(columna.Titulo));
    BtnAgregar = ui::pushButton(this, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    // Inside a dialog, an auto-default button would be pressed by Enter, which here belongs to the
    // table and the filter boxes.
    BtnAgregar->setAutoDefault(false);
    Grid = ui::listGrid(this, QStringLiteral("Grid"), titulos);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionsClickable(true);
    Panel = new ui::SlidingPanel(QStringLiteral("PanelEdicion"), ui::SlidingPanel::Handle::Right, this);
    AcModificar = ui::action(this, QStringLiteral("AcModificar"), QStringLiteral("Modificar"));
    AcBorrar = ui::action(this, QStringLiteral("AcBorrar"), QStringLiteral("Borrar"));
    Panel->addActionButton(AcModificar);
    Panel->addActionButton(AcBorrar);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(BtnAgregar);
    arriba->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(Panel);
    centro->addWidget(Grid, 1);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(arriba);
    columna->addLayout(centro, 1);

    // Takes the address of the member, not its current value: the screen assigns its callbacks
    // after this constructor has run, and the click finds whatever is set by then. An unset one
    // does nothing.
    const auto correr = [this](std::function<void()>* paso) {
        return ui::guarded(this, [paso] {
            if (*paso)
                (*paso)();
        });
    };
    connect(BtnAgregar, &QPushButton::clicked, this, correr(&AlAgregar));
    connect(AcModificar, &QAction::triggered, this, [this, modificar = correr(&AlModificar)] {
        // Put away first, because the callback may open a modal dialog and would leave the panel
        // out behind it.
        OcultarPanel();
        modificar();
    });
    connect(AcBorrar, &QAction::triggered, this, [this, borrar = correr(&AlBorrar)] {
        OcultarPanel();
        borrar();
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this, modificar = correr(&AlModificar)] {
        // A row without a positive id has nothing to change.
        if (IdActual() > 0)
            modificar();
    });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, ui::guarded(this, [this](int seccion) {
                if (!OrdenDeColumna || seccion < 0 || seccion >= columnas_.size())
                    return;
                const QString orden = OrdenDeColumna(QString::fromUtf8(columnas_[seccion].Campo));
                // An empty order means the column does not sort, and the current order stays.
                if (orden.isEmpty())
                    return;
                // Kept in orden_, so a later Releer comes back in the same order.
                orden_ = orden;
                Mostrar();
            }));
    // Qt sends mouse events to the table's viewport and keys to the table itself, so both are
    // watched.
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    Panel->collapse();
}

// The order is joined to the SQL with nothing in between, so the two must already fit together,
// space included.
void TRejillaFinanzas::Llenar(const TConsulta& consulta, const QString& orden)
{
    consulta_ = consulta;
    orden_ = orden;
    Mostrar();
}

void TRejillaFinanzas::Releer()
{
    Mostrar();
}

void TRejillaFinanzas::Mostrar()
{
    // Read before renglones_ is cleared, since IdActual looks the id up there; afterwards it would
    // be 0 and the selection lost.
    const qint64 actual = IdActual();
    renglones_.clear();
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)), consulta_.Sql + orden_, consulta_.Parametros);
    while (q.next()) {
        QVariantMap renglon;
        const QSqlRecord registro = q.record();
        // Field names become lower-case keys, and lookups lower their name too, so "Cuenta" finds
        // a field returned as "cuenta". If a query returns two fields of the same name, the later
        // one wins.
        for (int i = 0; i < registro.count(); ++i)
            renglon.insert(registro.fieldName(i).toLower(), q.value(i));
        renglones_.append(renglon);
    }
    // Going through zero rows drops the old cells and the current cell, so nothing of the previous
    // result remains.
    Grid->setRowCount(0);
    Grid->setRowCount(int(renglones_.size()));
    // The first row is the fallback. If id 42 was selected and a new sort moves it to row 10, row
    // 10 is chosen; if 42 was deleted, row 0 is. An empty result gives -1 and selects nothing.
    int elegido = renglones_.isEmpty() ? -1 : 0;
    for (int fila = 0; fila < renglones_.size(); ++fila) {
        const QVariantMap& renglon = renglones_[fila];
        const std::optional<QColor> color = ColorDeRenglon ? ColorDeRenglon(renglon) : std::nullopt;
        for (int c = 0; c < columnas_.size(); ++c) {
            auto* celda = new QTableWidgetItem(
                TextoDeFinanzas(renglon.value(QString::fromUtf8(columnas_[c].Campo).toLower()), columnas_[c].Formato));
            if (columnas_[c].Formato == TFormato::Dinero)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (color)
                celda->setBackground(*color);
            Grid->setItem(fila, c, celda);
        }
        if (actual > 0 && renglon.value(QStringLiteral("id")).toLongLong() == actual)
            elegido = fila;
    }
    if (elegido >= 0)
        Grid->setCurrentCell(elegido, 0);
    // Every title and value readable; the last column takes what is left.
    Grid->resizeColumnsToContents();
}

// Gives an invalid QVariant when no row is selected or the query has no such field, which reads as
// empty text or 0.
QVariant TRejillaFinanzas::Valor(const QString& campo) const
{
    const int fila = Grid->currentRow();
    if (fila < 0 || fila >= renglones_.size())
        return {};
    return renglones_[fila].value(campo.toLower());
}

// 0 stands for no selected row, a null id or a query without an id field, which is why callers
// test for more than 0.
qint64 TRejillaFinanzas::IdActual() const
{
    return Valor(QStringLiteral("id")).toLongLong();
}

int TRejillaFinanzas::Renglones() const
{
    return int(renglones_.size());
}

void TRejillaFinanzas::OcultarPanel()
{
    Panel->collapse();
}

void TRejillaFinanzas::PanelSegunRenglon()
{
    if (IdActual() > 0)
        Panel->expand();
    else
        Panel->collapse();
}

bool TRejillaFinanzas::eventFilter(QObject* objeto, QEvent* evento)
{
    // Anything but the table and its viewport can only be a widget on which this filter was
    // installed from outside.
    if (objeto != Grid && objeto != Grid->viewport()) {
        // A filter control or button of the screen: entering it puts the panel away.
        if (evento->type() == QEvent::FocusIn)
            OcultarPanel();
        return QWidget::eventFilter(objeto, evento);
    }
    // Checked on release, because the table moves its current row on the press; IdActual would
    // still give the old row then.
    if (evento->type() == QEvent::KeyRelease || evento->type() == QEvent::MouseButtonRelease)
        PanelSegunRenglon();
    if (objeto == Grid && TeclasDeEdicion && evento->type() == QEvent::KeyPress && IdActual() > 0) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) {
            // Goes through the action, so the key takes the same path as the button: the panel
            // closes and AlBorrar runs guarded. Returning true keeps the key from the table's own
            // handling.
            AcBorrar->trigger();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            AcModificar->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace zant::backoffice
