/*
 * Finds materials and hands the chosen one to the screen that opened the picker. Typing a name or
 * changing the category runs one kind of search and Enter in the code box another; both go through
 * buscar, which swaps the statement of the single dataset behind the grid. Elegir then reads the
 * current row and uses Ventana to decide which screen gets it. The event filter adds keyboard
 * movement between the boxes and the grid.
 */
#include "backoffice/inventory/BuscaMateriales.h"

#include "backoffice/inventory/AsignacionMateriales.h"
#include "backoffice/inventory/BusquedaMateriales.h"
#include "backoffice/inventory/CatMateriales.h"
#include "core/Conexiones.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

TFrmBuscaMateriales* FrmBuscaMateriales = nullptr;

// The caller kind and its screen are set before showing, since Elegir depends on both. The
// returned pointer is valid only until the picker closes, because closing deletes it.
TFrmBuscaMateriales* AbrirBuscaMateriales(int ventana, TFrmCatMateriales* catalogo, TFrmAsignacionMateriales* asignacion)
{
    auto* picker = new TFrmBuscaMateriales;
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->Ventana = ventana;
    picker->AbiertoDesde(catalogo, asignacion);
    picker->show();
    return picker;
}

TFrmBuscaMateriales::TFrmBuscaMateriales(QWidget* parent)
    : QDialog(parent)
    , QMateriales(core::Conexion(core::CnnPrincipal))
    , binder_(QMateriales)
{
    setObjectName(QStringLiteral("FrmBuscaMateriales"));
    setWindowTitle(QStringLiteral("Buscar Materiales"));
    resize(900, 520);

    TxtNombre = ui::lineEdit(this, QStringLiteral("TxtNombre"));
    TxtCodigo = ui::lineEdit(this, QStringLiteral("TxtCodigo"));
    CmbCategoria = ui::comboBox(this, QStringLiteral("CmbCategoria"));
    CmbCategoria->setMinimumWidth(200);
    GridMateriales = ui::tableView(this, QStringLiteral("GridMateriales"));
    GridMateriales->horizontalHeader()->setStretchLastSection(true);

    auto* cajas = new QGridLayout;
    cajas->addWidget(ui::label(this, QStringLiteral("Nombre:")), 0, 0);
    cajas->addWidget(ui::label(this, QStringLiteral("Código:")), 0, 1);
    cajas->addWidget(ui::label(this, QStringLiteral("Categoría:")), 0, 2);
    cajas->addWidget(TxtNombre, 1, 0);
    cajas->addWidget(TxtCodigo, 1, 1);
    cajas->addWidget(CmbCategoria, 1, 2);
    cajas->setColumnStretch(0, 2);
    cajas->setColumnStretch(1, 1);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(cajas);
    columna->addWidget(GridMateriales, 1);

    CmbCategoria->addItem(QStringLiteral("--"));
    // IndiceFAmilias runs parallel to the combo and must grow with it. With categories 4 and 9 it
    // holds 0, 4, 9, so choosing entry 2 searches category 9.
    IndiceFAmilias << 0;
    for (const auto& [id, nombre] : backoffice::CategoriasDeMateriales(QMateriales.database())) {
        CmbCategoria->addItem(nombre);
        IndiceFAmilias << id;
    }
    // The list is filled before currentIndexChanged is connected, so building the window runs no
    // search.
    CmbCategoria->setCurrentIndex(0);

    for (QWidget* w : {static_cast<QWidget*>(TxtNombre), static_cast<QWidget*>(TxtCodigo),
                       static_cast<QWidget*>(CmbCategoria), static_cast<QWidget*>(GridMateriales)})
        w->installEventFilter(this);
    connect(TxtNombre, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmBuscaMateriales::BusquedaPorNombre));
    connect(CmbCategoria, &QComboBox::currentIndexChanged, this,
            ui::guarded(this, &TFrmBuscaMateriales::BusquedaPorNombre));
    connect(TxtCodigo, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmBuscaMateriales::BusquedaPorCodigo));
    connect(GridMateriales, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmBuscaMateriales::Elegir));
}

// Both are held as QPointer, so a screen destroyed while the picker is open reads as null in
// Elegir.
void TFrmBuscaMateriales::AbiertoDesde(TFrmCatMateriales* catalogo, TFrmAsignacionMateriales* asignacion)
{
    Padre1 = catalogo;
    Padre2 = asignacion;
}

void TFrmBuscaMateriales::buscar(const QString& sql, const QVariantMap& parametros)
{
    // The dataset is not yet active on the first search, and that is when the grid gets its
    // columns; later searches reuse the binding.
    const bool primera = !QMateriales.isActive();
    QMateriales.close();
    QMateriales.setSql(sql);
    // The name and code searches carry their own parameters, so those of the former statement are
    // removed before the new ones are set.
    QMateriales.clearParams();
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        QMateriales.setParam(p.key(), p.value());
    QMateriales.open();
    if (primera) {
        binder_.bindGrid(GridMateriales,
                         {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("CategoriaCategorias"),
                          QStringLiteral("Costo"), QStringLiteral("CodigoDeBarras"), QStringLiteral("CodigoInterno"),
                          QStringLiteral("CampoExtra1"), QStringLiteral("CampoExtra2"), QStringLiteral("CampoExtra3")},
                         {QStringLiteral("Código"), QStringLiteral("Material"), QStringLiteral("Categoría"),
                          QStringLiteral("Precio"), QStringLiteral("Código de Barras"), QStringLiteral("CodigoInterno"),
                          QStringLiteral("Campo Extra 1"), QStringLiteral("Campo Extra 2"), QStringLiteral("Campo Extra 3")});
        ui::DataBinder::setMoneyFields(GridMateriales, {QStringLiteral("Costo")});
    }
    GridMateriales->setColumnWidth(0, 70);
    GridMateriales->setColumnWidth(1, 260);
    GridMateriales->setColumnWidth(2, 140);
}

void TFrmBuscaMateriales::BusquedaPorNombre()
{
    // The two searches do not combine. Clearing this box starts nothing, as only its returnPressed
    // is connected.
    TxtCodigo->clear();
    // An index outside the list, such as -1 for no selection, falls back to 0, the same as "--".
    const int categoria = IndiceFAmilias.value(CmbCategoria->currentIndex(), 0);
    const products::TSentencia s = backoffice::MaterialesPorNombre(TxtNombre->text(), categoria);
    buscar(s.Sql, s.Parametros);
}

// The name box is left as it is: clearing it would fire textChanged and replace this result with a
// search by name. The code ends up selected, so the next one typed overwrites it.
void TFrmBuscaMateriales::BusquedaPorCodigo()
{
    const products::TSentencia s = backoffice::MaterialesPorCodigo(TxtCodigo->text());
    buscar(s.Sql, s.Parametros);
    TxtCodigo->selectAll();
}

// For the catalogue the picker closes even if that screen is gone. For the bill of materials it
// closes only after handing the material over; with no product shown there it stays open.
void TFrmBuscaMateriales::Elegir()
{
    if (!QMateriales.isActive() || QMateriales.currentRow() < 0)
        return;
    const int id = static_cast<int>(QMateriales.fieldByName(QStringLiteral("Id")).asInteger());
    const QString nombre = QMateriales.fieldByName(QStringLiteral("Nombre")).asString();
    if (Ventana == VentanaCatMateriales) {
        if (Padre1)
            Padre1->PosicionarEn(id);
        close();
    } else if (Ventana == VentanaAsignacionMateriales) {
        if (Padre2 && Padre2->ProductoMostrado() > 0) {
            Padre2->AgregarMaterial(id, nombre);
            close();
        }
    }
}

// Left and Right walk along name, code and category, and Down goes from either text box to the
// grid. The category combo keeps Down for its own list. A key that moves the focus is consumed, so
// in the text boxes those arrows do not move the cursor.
bool TFrmBuscaMateriales::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    QWidget* destino = nullptr;
    if (objeto == TxtNombre) {
        destino = tecla == Qt::Key_Down ? static_cast<QWidget*>(GridMateriales) : tecla == Qt::Key_Right ? TxtCodigo : nullptr;
    } else if (objeto == TxtCodigo) {
        destino = tecla == Qt::Key_Down    ? static_cast<QWidget*>(GridMateriales)
                  : tecla == Qt::Key_Right ? static_cast<QWidget*>(CmbCategoria)
                  : tecla == Qt::Key_Left  ? static_cast<QWidget*>(TxtNombre)
                                           : nullptr;
    } else if (objeto == CmbCategoria) {
        destino = tecla == Qt::Key_Left ? TxtCodigo : nullptr;
    } else if (objeto == GridMateriales && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        // The guard is needed here because an exception must not escape into Qt's event handling,
        // and this call does not pass through a guarded slot.
        ui::guard(this, [this] { Elegir(); });
        return true;
    }
    if (destino) {
        destino->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
