/*
 * Edits three linked lists side by side: brands, the models of the current brand and the engines
 * of the current model. Moving in one list reloads those below it through SelectModelo and
 * SelectMotor, and a new row takes its parent Ids from the current rows when it is saved. The
 * three lists share one deletion routine, reached from the buttons and from the Delete key. An Id
 * of 0 means throughout that there is no current row.
 */
#include "products/Marcas.h"

#include "core/Escritorio.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

namespace {

// Lays out one of the three panels: its two buttons above its grid, which takes the remaining
// height. The widgets are created by the caller and pass to the panel through the layouts.
QWidget* columna(QWidget* padre, QPushButton* agregar, QPushButton* borrar, QTableView* grid)
{
    auto* panel = new QWidget(padre);
    auto* capas = new QVBoxLayout(panel);
    auto* botones = new QHBoxLayout;
    botones->addWidget(agregar);
    botones->addWidget(borrar);
    botones->addStretch(1);
    capas->addLayout(botones);
    capas->addWidget(grid, 1);
    grid->horizontalHeader()->setStretchLastSection(true);
    return panel;
}

} // namespace

TFrmMarcas::TFrmMarcas(QWidget* parent)
    : QWidget(parent)
    , QMarcas(ConexionPrincipal())
    , QModelos(ConexionPrincipal())
    , QMotores(ConexionPrincipal())
    , enlaceMarcas_(QMarcas)
    , enlaceModelos_(QModelos)
    , enlaceMotores_(QMotores)
{
    setObjectName(QStringLiteral("FrmMarcas"));
    setWindowTitle(QStringLiteral("Marcas, Modelos y Motores"));
    auto* raiz = new QVBoxLayout(this);
    auto* divisor = new QSplitter(Qt::Horizontal, this);
    raiz->addWidget(divisor);
    marcas = ui::tableView(this, QStringLiteral("marcas"), 20);
    modelos = ui::tableView(this, QStringLiteral("modelos"), 20);
    motores = ui::tableView(this, QStringLiteral("motores"), 20);
    BtnAdd = ui::pushButton(this, "BtnAdd", QStringLiteral("Agregar Marca"), QStringLiteral("Agregar Familia"));
    BtnDelete = ui::pushButton(this, "BtnDelete", QStringLiteral("Borrar Marca"), QStringLiteral("Borrar Familia"));
    BitBtn1 = ui::pushButton(this, "BitBtn1", QStringLiteral("Agregar Modelo"), QStringLiteral("Agregar Familia"));
    BitBtn2 = ui::pushButton(this, "BitBtn2", QStringLiteral("Borrar Modelo"), QStringLiteral("Borrar Familia"));
    BitBtn3 = ui::pushButton(this, "BitBtn3", QStringLiteral("Agregar Motor"), QStringLiteral("Agregar Familia"));
    BitBtn4 = ui::pushButton(this, "BitBtn4", QStringLiteral("Borrar Motor"), QStringLiteral("Borrar Familia"));
    divisor->addWidget(columna(divisor, BtnAdd, BtnDelete, marcas));
    divisor->addWidget(columna(divisor, BitBtn1, BitBtn2, modelos));
    divisor->addWidget(columna(divisor, BitBtn3, BitBtn4, motores));

    QMarcas.setSql(QStringLiteral("SELECT Id, Marca FROM TblCat_Marcas ORDER BY Marca"));
    QMarcas.setUpdateTable(QStringLiteral("TblCat_Marcas"), {QStringLiteral("Id")});
    // Brands have no parent, so no further step is given; the two lists below pass one that fills
    // in their parent Ids.
    NumerarAlGuardar(QMarcas, TConsecutivo::ConsecutivoMarcas);
    QModelos.setSql(QStringLiteral("SELECT Id, Marca, Modelo FROM TblCat_Modelos WHERE Marca = :marca ORDER BY Modelo"));
    QModelos.setUpdateTable(QStringLiteral("TblCat_Modelos"), {QStringLiteral("Id")});
    // A model belongs to the brand current when it is saved; an engine to that brand and model.
    NumerarAlGuardar(QModelos, TConsecutivo::ConsecutivoModelos,
                     [this](db::Dataset& d) { d.setFieldValue(QStringLiteral("Marca"), idActual(QMarcas)); });
    QMotores.setSql(QStringLiteral("SELECT Id, Marca, Modelo, Motor FROM TblCat_Motores WHERE Modelo = :modelo "
                                   "ORDER BY Motor"));
    QMotores.setUpdateTable(QStringLiteral("TblCat_Motores"), {QStringLiteral("Id")});
    // The query filters engines by model alone, yet the row stores the brand as well. Both are
    // read when saving, and they agree because the model list holds only models of the current
    // brand.
    NumerarAlGuardar(QMotores, TConsecutivo::ConsecutivoMotores, [this](db::Dataset& d) {
        d.setFieldValue(QStringLiteral("Marca"), idActual(QMarcas));
        d.setFieldValue(QStringLiteral("Modelo"), idActual(QModelos));
    });

    // All three queries are open before the grids are bound to them; SelectModelo opens the models
    // and, through SelectMotor, the engines.
    QMarcas.open();
    SelectModelo();
    // Only the name column is given to the grid; Id and the parent Ids are filled in by the save
    // steps.
    enlaceMarcas_.bindEditableGrid(marcas, {QStringLiteral("Marca")}, {QStringLiteral("Marca")});
    enlaceModelos_.bindEditableGrid(modelos, {QStringLiteral("Modelo")}, {QStringLiteral("Modelo")});
    enlaceMotores_.bindEditableGrid(motores, {QStringLiteral("Motor")}, {QStringLiteral("Motor")});
    // Set after the first load, which has already filled the lists. From here on, moving to
    // another brand reloads its models and their engines.
    QMarcas.afterScroll = [this](db::Dataset&) { ui::guard(this, [this] { SelectModelo(); }); };
    QModelos.afterScroll = [this](db::Dataset&) { ui::guard(this, [this] { SelectMotor(); }); };
    EnterGuardaRenglon(marcas, [this] {
        // The refresh reads the brands again in name order, so it must follow the post. The models
        // are then reloaded for whichever brand is current.
        QMarcas.post();
        QMarcas.refresh();
        SelectModelo();
    });
    EnterGuardaRenglon(modelos, [this] { QModelos.post(); });
    EnterGuardaRenglon(motores, [this] { QMotores.post(); });
    // The filter sees the Delete key before the grid does; see eventFilter.
    for (QTableView* grid : {marcas, modelos, motores})
        grid->installEventFilter(this);

    connect(BtnAdd, &QPushButton::clicked, this, ui::guarded(this, &TFrmMarcas::BtnAddClick));
    connect(BtnDelete, &QPushButton::clicked, this, ui::guarded(this, &TFrmMarcas::BtnDeleteClick));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmMarcas::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TFrmMarcas::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded(this, &TFrmMarcas::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded(this, &TFrmMarcas::BitBtn4Click));

    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmMarcas::~TFrmMarcas()
{
    // Pairs with the MdiChildCreado call that ends the constructor.
    core::MdiChildDestruido(this);
}

// Gives 0 for a closed dataset or one without a current row, so callers can use it as a query
// parameter or test it without checking the state first.
int TFrmMarcas::idActual(const db::Dataset& datos) const
{
    return datos.isActive() && datos.currentRow() >= 0 ? static_cast<int>(datos.fieldByName(QStringLiteral("Id")).asInteger())
                                                      : 0;
}

// Reloads the models for the current brand and then the engines, whose model has changed with
// them. Without a brand the parameter is 0.
void TFrmMarcas::SelectModelo()
{
    QModelos.close();
    QModelos.clearParams();
    QModelos.setParam(QStringLiteral("marca"), idActual(QMarcas));
    QModelos.open();
    SelectMotor();
}

// The end of the chain: nothing depends on the engines, so no further list is reloaded.
void TFrmMarcas::SelectMotor()
{
    QMotores.close();
    QMotores.clearParams();
    QMotores.setParam(QStringLiteral("modelo"), idActual(QModelos));
    QMotores.open();
}

void TFrmMarcas::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Reopens just what was closed while the window was hidden; lists still open keep their rows
    // and position.
    if (!QMarcas.isActive())
        QMarcas.open();
    if (!QModelos.isActive())
        SelectModelo();
}

void TFrmMarcas::BtnAddClick()
{
    QMarcas.append();
    marcas->setFocus();
}

void TFrmMarcas::BitBtn1Click()
{
    // A model saved without a brand would get 0 as its Marca and belong to no list, so none is
    // started.
    if (idActual(QMarcas) == 0)
        return;
    QModelos.append();
    modelos->setFocus();
}

void TFrmMarcas::BitBtn3Click()
{
    // The same rule one level down: an engine needs a current model.
    if (idActual(QModelos) == 0)
        return;
    QMotores.append();
    motores->setFocus();
}

// Deletes the current row of one list in a fixed order: a new row is simply dropped, then the
// refusal check, the question, and the deletion itself. `campo` is the column whose text is quoted
// in the question.
void TFrmMarcas::borrar(db::Dataset& datos, TNivelVehiculo nivel, const QString& campo, const QString& pregunta)
{
    // A row still being inserted is not in the table yet, so cancelling it is enough and no
    // question is asked.
    if (datos.state() == db::DatasetState::Insert) {
        datos.cancel();
        return;
    }
    const int id = idActual(datos);
    if (id == 0)
        return;
    // Checked before asking, so the user is not made to confirm a deletion that will then be
    // refused.
    if (const auto rechazo = RechazoDeBorrado(datos.database(), nivel, id)) {
        ui::ShowMessage(*rechazo);
        return;
    }
    const QString nombre = datos.fieldByName(campo).asString();
    // `pregunta` ends in a colon and a space, and the quoted name and question mark are added
    // here: for a brand named X it ends in: la marca: "X"?
    if (ui::MessageDlg(pregunta + u'"' + nombre + QStringLiteral("\"?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Pending changes to the row are dropped before it is deleted, so they cannot be posted
    // afterwards to a row that is gone.
    if (datos.isEditing())
        datos.cancel();
    // The deletion bypasses the dataset and goes by Id through its connection, hence the refresh
    // that follows.
    BorrarVehiculo(datos.database(), nivel, id);
    datos.refresh();
}

void TFrmMarcas::BtnDeleteClick()
{
    borrar(QMarcas, TNivelVehiculo::Marca, QStringLiteral("Marca"), QStringLiteral("¿En realidad quieres borrar la marca: "));
    // The current brand may be another one now, so its models and engines are loaded; after a
    // refusal or a "No" this just reads the same lists again.
    SelectModelo();
}

void TFrmMarcas::BitBtn2Click()
{
    borrar(QModelos, TNivelVehiculo::Modelo, QStringLiteral("Modelo"),
           QStringLiteral("¿En realidad quieres borrar el modelo: "));
    // The engines shown must follow the model that is current after the deletion.
    SelectMotor();
}

void TFrmMarcas::BitBtn4Click()
{
    borrar(QMotores, TNivelVehiculo::Motor, QStringLiteral("Motor"), QStringLiteral("¿En realidad quieres borrar el motor: "));
}

// Makes the Delete key in a grid do the same as the delete button above it, with errors caught by
// the same guard as a click.
bool TFrmMarcas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        if (objeto == marcas)
            ui::guard(this, [this] { BtnDeleteClick(); });
        else if (objeto == modelos)
            ui::guard(this, [this] { BitBtn2Click(); });
        else if (objeto == motores)
            ui::guard(this, [this] { BitBtn4Click(); });
        else
            return QWidget::eventFilter(objeto, evento);
        // Reports the key as handled, so the grid does not process it as well.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
