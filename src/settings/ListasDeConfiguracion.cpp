/*
 * Provides two editable lists for the configuration screen, discounts and EAN13 label formats,
 * each a grid bound to its own query on the main connection. The constructors set up widgets,
 * query and signals but leave the query closed; Abrir opens it on the first call and does not run
 * it again while it is active. Enter posts the row being edited straight to the table, apart from
 * the screen's own save, and Borrar deletes a row after a confirmation.
 */
#include "settings/ListasDeConfiguracion.h"

#include "core/Conexiones.h"
#include "platform/ui/Controls.h"
#include "products/ConvencionesCatalogo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zant::settings {

namespace {

QTableView* ConUltimaColumnaAncha(QTableView* rejilla)
{
    rejilla->horizontalHeader()->setStretchLastSection(true);
    return rejilla;
}

// The Delete key of the grid acts as the delete button.
class TSuprimirBorra : public QObject
{
public:
    // The grid is the parent, so it destroys the filter; that is why the caller can use a bare new
    // and keep no pointer.
    TSuprimirBorra(QWidget* rejilla, std::function<void()> borrar)
        : QObject(rejilla)
        , borrar_(std::move(borrar))
    {
        rejilla->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // Returning false lets the grid handle the event as usual, while true consumes the Delete
        // key. The filter sits on the grid itself, so Delete pressed inside an open cell editor
        // goes to that editor first.
        if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Delete)
            return false;
        borrar_();
        return true;
    }

private:
    std::function<void()> borrar_;
};

// "Incluir Ceros": a pick list of "True" and "False" over the yes/no column.
class TDelegadoSiNo : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        // A NULL or non-numeric value converts to 0 and so reads "False", just like a stored 0.
        return value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* lista = new QComboBox(parent);
        // The two methods below depend on this order: index 0 is "True" and index 1 is "False".
        lista->addItems({QStringLiteral("True"), QStringLiteral("False")});
        return lista;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt() != 0 ? 0 : 1);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Stores 1 or 0 rather than the visible text, so displayText and setEditorData can read it
        // back with toInt.
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex() == 0 ? 1 : 0);
    }
};

} // namespace

TListaDescuentos::TListaDescuentos(QWidget* parent)
    : QWidget(parent)
    , QDescuentos(core::Conexion(core::CnnPrincipal))
    , binder_(QDescuentos)
{
    setObjectName(QStringLiteral("ListaDescuentos"));
    GridDescuentos = ConUltimaColumnaAncha(ui::tableView(this, QStringLiteral("GridDescuentos")));
    BtnAgregarDescuento = ui::nonDefaultButton(this, QStringLiteral("BtnAgregarDescuento"), ui::themeIcon(QStringLiteral("list-add")));
    BtnBorrarDescuento = ui::nonDefaultButton(this, QStringLiteral("BtnBorrarDescuento"), ui::themeIcon(QStringLiteral("list-remove")));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAgregarDescuento);
    botones->addWidget(BtnBorrarDescuento);
    botones->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(botones);
    columna->addWidget(GridDescuentos, 1);

    QDescuentos.setSql(QStringLiteral("SELECT Id, Nombre, Descuento FROM Tbl_App_Descuentos ORDER BY Nombre"));
    // Id is the key that ties a row to the table, so it has to stay in the SELECT although the
    // grid does not show it.
    QDescuentos.setUpdateTable(QStringLiteral("Tbl_App_Descuentos"), {QStringLiteral("Id")});
    products::NumerarAlGuardar(QDescuentos, products::TConsecutivo::ConsecutivoDescuentos);
    // Grid columns count from this list, not from the SELECT: Nombre is 0 and Descuento is 1, the
    // numbers used for the delegate below and for the width in Abrir.
    binder_.bindEditableGrid(GridDescuentos, {QStringLiteral("Nombre"), QStringLiteral("Descuento")},
                             {QStringLiteral("Nombre"), QStringLiteral("Descuento(%)")});
    // A Qt view does not take ownership of its delegates; having the grid as parent is what frees
    // this one.
    GridDescuentos->setItemDelegateForColumn(1, new products::TDelegadoNumerico(false, GridDescuentos));
    products::EnterGuardaRenglon(GridDescuentos, [this] { ui::guard(this, [this] { QDescuentos.post(); }); });
    new TSuprimirBorra(GridDescuentos, [this] { ui::guard(this, [this] { Borrar(); }); });
    connect(BtnAgregarDescuento, &QPushButton::clicked, this, ui::guarded(this, [this] {
                // This only starts a new row; it is stored when it is posted, for instance with
                // Enter.
                QDescuentos.append();
                GridDescuentos->setFocus();
            }));
    connect(BtnBorrarDescuento, &QPushButton::clicked, this, ui::guarded(this, &TListaDescuentos::Borrar));
}

void TListaDescuentos::Abrir()
{
    // An active query is not reopened, so calling this again does not reload the rows or disturb
    // an edit in progress.
    if (!QDescuentos.isActive())
        QDescuentos.open();
    GridDescuentos->setColumnWidth(0, 320);
}

void TListaDescuentos::Borrar()
{
    // A row in edit counts as something to delete even when the query reports no current row.
    if (!QDescuentos.isActive() || (QDescuentos.currentRow() < 0 && !QDescuentos.isEditing()))
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarDescuento), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    QDescuentos.deleteRecord();
}

TListaEAN13::TListaEAN13(QWidget* parent)
    : QWidget(parent)
    , QEAN13(core::Conexion(core::CnnPrincipal))
    , binder_(QEAN13)
{
    setObjectName(QStringLiteral("ListaEAN13"));
    GridEAN13 = ConUltimaColumnaAncha(ui::tableView(this, QStringLiteral("GridEAN13")));
    BtnAgregarEAN13 = ui::nonDefaultButton(this, QStringLiteral("BtnAgregarEAN13"), ui::themeIcon(QStringLiteral("list-add")), QStringLiteral("Agregar"));
    BtnBorrarEAN13 = ui::nonDefaultButton(this, QStringLiteral("BtnBorrarEAN13"), ui::themeIcon(QStringLiteral("list-remove")), QStringLiteral("Borrar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAgregarEAN13);
    botones->addWidget(BtnBorrarEAN13);
    botones->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(botones);
    columna->addWidget(GridEAN13, 1);

    QEAN13.setSql(QStringLiteral("SELECT Id, Nombre, Longitud, Identificador, IdentificadorLong, PLUPosicion, "
                                 "PLULongitud, PesoPosicion, PesoEnteros, PesoLongitud, IncluirCeros FROM "
                                 "tbl_app_EAN13 ORDER BY Id"));
    QEAN13.setUpdateTable(QStringLiteral("tbl_app_EAN13"), {QStringLiteral("Id")});
    binder_.bindEditableGrid(GridEAN13,
                             {QStringLiteral("Nombre"), QStringLiteral("Longitud"), QStringLiteral("Identificador"),
                              QStringLiteral("IdentificadorLong"), QStringLiteral("PLUPosicion"),
                              QStringLiteral("PLULongitud"), QStringLiteral("PesoPosicion"),
                              QStringLiteral("PesoEnteros"), QStringLiteral("PesoLongitud"),
                              QStringLiteral("IncluirCeros")},
                             {QStringLiteral("Nombre"), QStringLiteral("Longitud"), QStringLiteral("Identificador"),
                              QStringLiteral("Longitud Id"), QStringLiteral("Posición PLU"),
                              QStringLiteral("Longitud PLU"), QStringLiteral("Posición Peso"),
                              QStringLiteral("Enteros Peso"), QStringLiteral("Longitud Peso"),
                              QStringLiteral("Incluir Ceros")});
    // Columns follow the bound list above, from 0: 1 is Longitud, and 3 to 8 run from
    // IdentificadorLong to PesoLongitud. Nombre (0) and Identificador (2) keep the default editor.
    // Moving a field in that list means changing these numbers and the 9 below.
    for (int c : {1, 3, 4, 5, 6, 7, 8})
        GridEAN13->setItemDelegateForColumn(c, new products::TDelegadoNumerico(true, GridEAN13));
    GridEAN13->setItemDelegateForColumn(9, new TDelegadoSiNo(GridEAN13));
    products::EnterGuardaRenglon(GridEAN13, [this] { ui::guard(this, [this] { QEAN13.post(); }); });
    connect(BtnAgregarEAN13, &QPushButton::clicked, this, ui::guarded(this, [this] {
                QEAN13.append();
                // A new row starts with a definite 0, shown as "False", so the user need not open
                // the pick list.
                QEAN13.setFieldValue(QStringLiteral("IncluirCeros"), 0);
                GridEAN13->setFocus();
            }));
    connect(BtnBorrarEAN13, &QPushButton::clicked, this, ui::guarded(this, &TListaEAN13::Borrar));
}

void TListaEAN13::Abrir()
{
    if (!QEAN13.isActive())
        QEAN13.open();
}

void TListaEAN13::Borrar()
{
    if (!QEAN13.isActive())
        return;
    // The question comes first and the row is checked only after a Yes; with no current row and
    // none in edit, nothing is deleted.
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarEAN13), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes
        && (QEAN13.currentRow() >= 0 || QEAN13.isEditing()))
        QEAN13.deleteRecord();
    // The refresh follows either answer, Yes or No, unless the deletion throws.
    QEAN13.refresh();
}

} // namespace zant::settings
