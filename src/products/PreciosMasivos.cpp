/*
 * Builds the mass price change screen and gathers what the user marked into one TCambioMasivo. The
 * family list and indicefamilias run in parallel, row by row, and the exceptions live in Grid.
 * Aceptar takes a snapshot through Cambio, refuses an empty one, asks for confirmation and hands
 * that same snapshot to AplicarCambioMasivo. The focus events pass through eventFilter, which
 * shows the grid's side panel while the grid has the focus.
 */
#include "products/PreciosMasivos.h"

#include "core/Escritorio.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/BusquedaProductos.h"
#include "platform/ui/ListControls.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"
#include "products/ListaDeProductos.h"
#include "products/Ofertas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

namespace {

constexpr char MensajeNoEsNumero[] = "El valor capturado en \"%1\" no es un número válido, por favor corrígelo, gracias.";

// A percentage or amount box: nothing when empty; a text that is no number is refused.
std::optional<double> valor(const QLineEdit* caja, const QString& nombre)
{
    // No value and 0 stay apart: a blank box gives an empty optional, a typed 0 gives an optional
    // that holds 0.
    if (text::Trim(caja->text()).isEmpty())
        return std::nullopt;
    double numero = 0;
    // The raw text is parsed, and the refusal carries the name of the group box so that the user
    // knows which of the two values to correct.
    if (!text::TryStrToFloat(caja->text(), numero))
        throw text::Refusal(QString::fromUtf8(MensajeNoEsNumero).arg(nombre));
    return numero;
}

} // namespace

TFrmPreciosMasivos::TFrmPreciosMasivos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmPreciosMasivos"));
    setWindowTitle(QStringLiteral("Cambio Masivo de Precios"));
    setMinimumSize(900, 560);

    auto* raiz = new QHBoxLayout(this);

    auto* familias = ui::groupBox(this, QStringLiteral("PnlFamilias"), QStringLiteral("Familias a Modificar"));
    auto* capaFamilias = new QVBoxLayout(familias);
    LstFamilias = new QListWidget(familias);
    LstFamilias->setObjectName(QStringLiteral("LstFamilias"));
    capaFamilias->addWidget(LstFamilias);
    raiz->addWidget(familias, 2);

    auto* centro = new QVBoxLayout;
    auto* porcentaje = ui::groupBox(this, QStringLiteral("PnlPorcentaje"), QStringLiteral("Por Porcentaje"));
    auto* capaPorcentaje = new QHBoxLayout(porcentaje);
    TxtPorcentaje = ui::lineEdit(porcentaje, QStringLiteral("TxtPorcentaje"), 120);
    FiltroNumerico(TxtPorcentaje);
    AumentarPo = ui::radioButton(porcentaje, QStringLiteral("AumentarPo"), QStringLiteral("Aumentar"));
    DisminuirPo = ui::radioButton(porcentaje, QStringLiteral("DisminuirPo"), QStringLiteral("Disminuir"));
    AumentarPo->setChecked(true);
    // Each direction pair has its own button group, so choosing Aumentar for the percentage leaves
    // the choice made for the amount alone. Both pairs start on Aumentar, and Cambio reads just
    // that button of each pair.
    auto* direccionPo = new QButtonGroup(porcentaje);
    direccionPo->addButton(AumentarPo);
    direccionPo->addButton(DisminuirPo);
    capaPorcentaje->addWidget(TxtPorcentaje);
    capaPorcentaje->addWidget(new QLabel(QStringLiteral("%"), porcentaje));
    capaPorcentaje->addWidget(AumentarPo);
    capaPorcentaje->addWidget(DisminuirPo);
    capaPorcentaje->addStretch(1);
    centro->addWidget(porcentaje);

    auto* cantidad = ui::groupBox(this, QStringLiteral("PnlCantidad"), QStringLiteral("Por Cantidad Fija"));
    auto* capaCantidad = new QHBoxLayout(cantidad);
    TxtCantidad = ui::lineEdit(cantidad, QStringLiteral("TxtCantidad"), 120);
    FiltroNumerico(TxtCantidad);
    AumentarCa = ui::radioButton(cantidad, QStringLiteral("AumentarCa"), QStringLiteral("Aumentar"));
    DisminuirCa = ui::radioButton(cantidad, QStringLiteral("DisminuirCa"), QStringLiteral("Disminuir"));
    AumentarCa->setChecked(true);
    auto* direccionCa = new QButtonGroup(cantidad);
    direccionCa->addButton(AumentarCa);
    direccionCa->addButton(DisminuirCa);
    capaCantidad->addWidget(new QLabel(QStringLiteral("$"), cantidad));
    capaCantidad->addWidget(TxtCantidad);
    capaCantidad->addWidget(AumentarCa);
    capaCantidad->addWidget(DisminuirCa);
    capaCantidad->addStretch(1);
    centro->addWidget(cantidad);

    auto* precios = ui::groupBox(this, QStringLiteral("PnlPrecios"), QStringLiteral("Precios"));
    auto* capaPrecios = new QHBoxLayout(precios);
    // Index n stands for price level n + 1 in the object name, in the caption and in Niveles,
    // which Cambio fills with the same index.
    for (int n = 0; n < 5; ++n) {
        Chk[n] = ui::checkBox(precios, QStringLiteral("Chk%1").arg(n + 1), QStringLiteral("Precio %1").arg(n + 1));
        capaPrecios->addWidget(Chk[n]);
    }
    capaPrecios->addStretch(1);
    centro->addWidget(precios);

    auto* excepciones = ui::groupBox(this, QStringLiteral("PnlExcepciones"), QStringLiteral("Excepciones"));
    auto* capaExcepciones = new QVBoxLayout(excepciones);
    auto* codigo = new QHBoxLayout;
    TxtCodigo = ui::lineEdit(excepciones, QStringLiteral("TxtCodigo"), 200);
    BtnAgregar = ui::pushButton(excepciones, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    codigo->addWidget(new QLabel(QStringLiteral("Código:"), excepciones));
    codigo->addWidget(TxtCodigo);
    codigo->addWidget(BtnAgregar);
    codigo->addStretch(1);
    capaExcepciones->addLayout(codigo);
    Grid = new TListaDeProductos(false, excepciones);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->PonerTitulos(QStringLiteral("Código"), QStringLiteral("Producto"));
    Grid->NumerarRenglones(30);
    Grid->setColumnWidth(1, 70);
    Grid->setColumnWidth(2, 160);
    capaExcepciones->addWidget(Grid, 1);
    centro->addWidget(excepciones, 1);

    auto* botones = new QHBoxLayout;
    BtnAceptar = ui::pushButton(this, QStringLiteral("BtnAceptar"), QStringLiteral("Aceptar"));
    BtnCancelar = ui::pushButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    centro->addLayout(botones);
    raiz->addLayout(centro, 3);

    BtnEliminar = ui::pushButton(this, QStringLiteral("BtnEliminar"), QStringLiteral("Eliminar Producto"));
    auto* lateral = ui::toolPanel(this, {BtnEliminar});
    // Set before the event filters are installed below, because eventFilter uses this pointer on
    // the first FocusIn it receives.
    SvProdTools = lateral->tools();
    raiz->addWidget(lateral);

    // The side panel is the grid's: entering anything else closes it.
    Grid->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{LstFamilias, TxtPorcentaje, TxtCantidad, TxtCodigo,
                                                       BtnAgregar, BtnAceptar, BtnCancelar})
        w->installEventFilter(this);
    for (QLineEdit* caja : {TxtPorcentaje, TxtCantidad, TxtCodigo})
        ResaltarAlEnfocar(caja);

    // The Id of each family goes to indicefamilias in the order its row is added. Sorting the list
    // widget or inserting a row without its Id would make Cambio pick the wrong families.
    QSqlQuery qfamilias = db::exec(ConexionPrincipal(), QStringLiteral("SELECT Id, Nombre FROM tbl_app_familias ORDER BY Nombre"));
    while (qfamilias.next()) {
        auto* linea = new QListWidgetItem(qfamilias.value(1).toString(), LstFamilias);
        linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
        linea->setCheckState(Qt::Unchecked);
        indicefamilias << qfamilias.value(0).toInt();
    }
    IniciaGrid();

    // Enter in the code box and the Agregar button run the same method. The slots are wrapped by
    // ui::guarded because they can throw text::Refusal, and Qt does not support exceptions passing
    // through its signal delivery.
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmPreciosMasivos::AcAgregarExecute));
    connect(TxtCodigo, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmPreciosMasivos::AcAgregarExecute));
    connect(BtnEliminar, &QPushButton::clicked, this, ui::guarded(this, &TFrmPreciosMasivos::AcEliminarExecute));
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, &TFrmPreciosMasivos::AcAceptarExecute));
    connect(BtnCancelar, &QPushButton::clicked, this, ui::guarded(this, &TFrmPreciosMasivos::AcCancelarExecute));

    core::MdiChildCreado(this);
}

TFrmPreciosMasivos::~TFrmPreciosMasivos()
{
    core::MdiChildDestruido(this);
}

void TFrmPreciosMasivos::IniciaGrid()
{
    Grid->Limpiar();
}

// Reads the whole screen without changing it. The number boxes can throw, so a caller gets either
// a complete change or none at all.
TCambioMasivo TFrmPreciosMasivos::Cambio() const
{
    TCambioMasivo cambio;
    // The row number is the link between a checked item and its family Id; with rows 0 and 2
    // checked, positions 0 and 2 of indicefamilias are taken.
    for (int i = 0; i < LstFamilias->count(); ++i)
        if (LstFamilias->item(i)->checkState() == Qt::Checked)
            cambio.Familias << indicefamilias.value(i);
    for (const auto& renglon : Grid->Renglones())
        cambio.Excepciones << renglon.Codigo.toInt();
    for (int n = 0; n < 5; ++n)
        cambio.Niveles[n] = Chk[n]->isChecked();
    cambio.Porcentaje = valor(TxtPorcentaje, QStringLiteral("Por Porcentaje"));
    cambio.AumentarPorcentaje = AumentarPo->isChecked();
    cambio.Cantidad = valor(TxtCantidad, QStringLiteral("Por Cantidad Fija"));
    cambio.AumentarCantidad = AumentarCa->isChecked();
    return cambio;
}

void TFrmPreciosMasivos::AcAgregarExecute()
{
    const auto producto = ProductoPorCodigo(ConexionPrincipal(), TxtCodigo->text());
    if (!producto) {
        ui::ShowMessage(QString::fromUtf8(MensajeNoExisteProducto));
        TxtCodigo->setFocus();
        TxtCodigo->selectAll();
        return;
    }
    // The Id of the product found is stored, not the text typed, so Cambio can later read the
    // row's code as a number. Clearing and focusing the box lets the next code be typed at once.
    Grid->Agregar(producto->Id, producto->Nombre);
    TxtCodigo->clear();
    TxtCodigo->setFocus();
}

void TFrmPreciosMasivos::AcEliminarExecute()
{
    Grid->Quitar(Grid->currentRow());
    TxtCodigo->setFocus();
    // Hidden explicitly as well, since the filter closes the panel on a FocusIn, and none arrives
    // if the code box cannot take the focus at that moment.
    SvProdTools->hide();
}

void TFrmPreciosMasivos::AcAceptarExecute()
{
    // Every value is read and checked before the question: a bad one changes nothing.
    const TCambioMasivo cambio = Cambio();
    // The rule itself decides what counts as an empty change and words the message. Testing it
    // before the question avoids asking the user to confirm a change with nothing in it.
    if (const auto vacio = CambioMasivoVacio(cambio))
        throw text::Refusal(*vacio);
    if (ui::MessageDlg(QStringLiteral("¿Estas seguro de querer aplicar los cambios seleccionados a los precios?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // The change read at the start is applied, not a second reading of the boxes, so what was
    // checked is what runs.
    AplicarCambioMasivo(ConexionPrincipal(), cambio);
    ui::ShowMessage(QStringLiteral("Se han realizado los cambios."));
    // Clearing goes through the Cancelar question, so after a change the user may answer No and
    // keep the entries for another run.
    AcCancelarExecute();
}

void TFrmPreciosMasivos::AcCancelarExecute()
{
    if (ui::MessageDlg(QStringLiteral("¿Borrar todos los datos capturados en esta pantalla?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // The families stay listed and just lose their marks, which keeps the rows in step with
    // indicefamilias.
    for (int i = 0; i < LstFamilias->count(); ++i)
        LstFamilias->item(i)->setCheckState(Qt::Unchecked);
    TxtPorcentaje->clear();
    TxtCantidad->clear();
    TxtCodigo->clear();
    IniciaGrid();
}

bool TFrmPreciosMasivos::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only objects that the constructor gave this filter arrive here. Focus on the grid shows the
    // panel and focus on another watched control hides it; BtnEliminar is not watched, so pressing
    // it does not close the panel first.
    if (evento->type() == QEvent::FocusIn)
        SvProdTools->setVisible(objeto == Grid);
    return QWidget::eventFilter(objeto, evento);
}
