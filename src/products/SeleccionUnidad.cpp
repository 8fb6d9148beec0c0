/*
 * Lets the user look up a SAT unit of measure by part of its name and hands its key and name to
 * the product being edited. Mostrar stores the receiver and runs the dialog; typing reloads the
 * grid through Buscar, and the button, a double click or Enter ends in BtnSeleccionarClick. The
 * first show runs the initial search, and later shows of the same dialog keep the previous text
 * and results.
 */
#include "products/SeleccionUnidad.h"

#include "platform/db/DbValues.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListControls.h"
#include "products/EntornoProductos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

// Null until a picker is assigned; RegistrarProductos passes it to the core registry.
TFrmSeleccionUnidad* FrmSeleccionUnidad = nullptr;

// Builds the widgets without querying; the first search waits for showEvent.
TFrmSeleccionUnidad::TFrmSeleccionUnidad(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSeleccionUnidad"));
    setWindowTitle(QStringLiteral("Selección de Unidad de Medida"));
    resize(640, 480);
    auto* raiz = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    TxtNombre = new QLineEdit(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    fila->addWidget(new QLabel(QStringLiteral("Búsqueda por Nombre"), this));
    fila->addWidget(TxtNombre, 1);
    raiz->addLayout(fila);
    QUnidades = new TResultadoBusqueda({{QStringLiteral("ClaveUnidad"), QStringLiteral("ClaveUnidad"), 70},
                                        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 150},
                                        {QStringLiteral("Simbolo"), QStringLiteral("Simbolo"), 45},
                                        {QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), 0}},
                                       this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(QUnidades);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // Only the first three columns get the fixed widths declared above: 70, 150 and 45. The fourth
    // declares 0 and stretches over the rest, so a column added before it means raising this
    // limit.
    QMap<int, int> anchos;
    for (int i = 0; i < 3; ++i)
        anchos.insert(i, QUnidades->Columnas()[i].Ancho);
    ui::keepColumnWidths(DBGrid1, anchos);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(DBGrid1, 1);
    BtnSeleccionar = new QPushButton(QStringLiteral("Seleccionar"), this);
    BtnSeleccionar->setObjectName(QStringLiteral("BtnSeleccionar"));
    raiz->addWidget(BtnSeleccionar, 0, Qt::AlignRight);

    // Each change of the text queries at once, with no delay timer.
    connect(TxtNombre, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmSeleccionUnidad::Buscar));
    connect(BtnSeleccionar, &QPushButton::clicked, this, ui::guarded(this, &TFrmSeleccionUnidad::BtnSeleccionarClick));
    connect(DBGrid1, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmSeleccionUnidad::BtnSeleccionarClick));
    DBGrid1->installEventFilter(this);
}

// Padre is stored before the modal loop starts, because the selection reads it while the dialog is
// still open.
int TFrmSeleccionUnidad::Mostrar(TProductoEnEdicion* padre)
{
    Padre = padre;
    return ui::showModal(this);
}

void TFrmSeleccionUnidad::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!PrimeraVez) {
        // Set before searching, so the initial load is tried once only.
        PrimeraVez = true;
        ui::guard(this, [this] { Buscar(); });
    }
}

void TFrmSeleccionUnidad::Buscar()
{
    // UPPER on both sides makes the match ignore case. The text travels as a bound value, not as
    // part of the statement. likeEscape has to stay right after the LIKE pattern and before ORDER
    // BY, since it belongs to that condition.
    QUnidades->Abrir(ConexionAnexa(),
                     {QStringLiteral("SELECT ClaveUnidad, Nombre, Simbolo, Descripcion FROM Tbl_SAT_Unidades "
                                     "WHERE UPPER(Nombre) LIKE UPPER(:nombre)")
                          + QLatin1String(db::likeEscape) + QStringLiteral(" ORDER BY Nombre"),
                      {{QStringLiteral("nombre"), db::likeContains(TxtNombre->text())}}});
    // With the first unit current, Enter or the button can take it directly.
    if (QUnidades->rowCount() > 0)
        DBGrid1->setCurrentIndex(QUnidades->index(0, 0));
}

void TFrmSeleccionUnidad::BtnSeleccionarClick()
{
    const int fila = DBGrid1->currentIndex().row();
    // No current row, as after a search without results: the dialog stays open and nothing is
    // handed over.
    if (fila < 0)
        return;
    // A null Padre skips the handover, yet the dialog still closes as accepted.
    if (Padre)
        Padre->PonerUnidadSAT(QUnidades->Valor(fila, QStringLiteral("ClaveUnidad")).toString(),
                              QUnidades->Valor(fila, QStringLiteral("Nombre")).toString());
    accept();
}

// Watches the grid alone. Enter selects the current unit and is consumed, so it does not also
// reach the dialog's own Enter handling; other events pass through untouched.
bool TFrmSeleccionUnidad::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { BtnSeleccionarClick(); });
            return true;
        }
    }
    return false;
}
