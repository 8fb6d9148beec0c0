/*
 * Turns an amount of one product into an amount of another, in a dialog with two identical sides,
 * origin and destination. Enter leads through the capture: code, quantity, the other side's code
 * and quantity, then the save button. BuscarCodigo sets a side's Producto, which Guardar requires
 * along with a readable quantity before it asks for confirmation and saves. The option numbers
 * travel to the finder and come back in ProductoElegido, so a choice lands on the side that asked
 * for it.
 */
#include "backoffice/inventory/TraspasoProductos.h"

#include "backoffice/inventory/GuardadoTraspasoProductos.h"
#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"
#include "core/Conexiones.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/BuscaProductos.h"
#include "products/BusquedaProductos.h"
#include "products/ConvencionesCatalogo.h"
#include "products/LlamadoresDelBuscador.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zant;

// Starts as null. RegistrarInventario registers this pointer, and its dialog lambda reads it on
// each call.
TFrmTraspasoProductos* FrmTraspasoProductos = nullptr;

namespace {
// These must stay equal to the options 1 and 2 that RegistrarInventario registers for
// LlamadorTraspasoProductos; otherwise a choice would reach the wrong side or none.
constexpr int OpcionOrigen = 1;
constexpr int OpcionDestino = 2;
} // namespace

TFrmTraspasoProductos::TFrmTraspasoProductos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTraspasoProductos"));
    setWindowTitle(QStringLiteral("Traspaso entre Productos"));
    resize(640, 330);

    // Creates one side's widgets and stores them in the given TLado, so the rest of the code can
    // treat both sides alike.
    const auto lado = [this](TLado& l, const char* titulo, const char* codigo, const char* cantidad, const char* nombre,
                             const char* buscar) {
        QGroupBox* caja = ui::groupBox(this, QString(), text::u8(titulo));
        l.Codigo = ui::lineEdit(caja, QLatin1String(codigo), 200);
        l.Buscar = ui::nonDefaultButton(caja, QLatin1String(buscar), ui::themeIcon(QStringLiteral("edit-find")), QString());
        l.Cantidad = ui::lineEdit(caja, QLatin1String(cantidad), 120);
        products::FiltroNumerico(l.Cantidad);
        l.Nombre = ui::label(caja, QString(), QLatin1String(nombre));
        l.Nombre->setMinimumWidth(300);
        auto* rejilla = new QGridLayout(caja);
        rejilla->addWidget(ui::label(caja, text::u8("Código:")), 0, 0);
        rejilla->addWidget(l.Codigo, 0, 1);
        rejilla->addWidget(l.Buscar, 0, 2);
        rejilla->addWidget(ui::label(caja, QStringLiteral("Cantidad:")), 0, 3);
        rejilla->addWidget(l.Cantidad, 0, 4);
        rejilla->addWidget(l.Nombre, 1, 0, 1, 5);
        rejilla->setColumnStretch(1, 1);
        return caja;
    };
    QGroupBox* cajaOrigen = lado(origen_, "Producto Origen:", "Edit7", "Edit1", "Label6", "BtnBuscarOrigen");
    QGroupBox* cajaDestino = lado(destino_, "Producto Destino:", "Edit2", "Edit3", "Label7", "BtnBuscarDestino");
    BtnGuardar = ui::pushButton(this, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    // In a QDialog, Enter presses an auto-default button. Here Enter moves between the boxes, so
    // without this it could also save or clear a half-finished capture.
    BtnGuardar->setAutoDefault(false);
    BtnCancelar = ui::pushButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    BtnCancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnCancelar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(cajaOrigen);
    columna->addWidget(cajaDestino);
    columna->addStretch();
    columna->addLayout(botones);

    // l points to a member of the dialog and is captured by value, so the connections remain valid
    // after the loop.
    for (auto [l, opcion] : {std::pair{&origen_, OpcionOrigen}, std::pair{&destino_, OpcionDestino}}) {
        connect(l->Buscar, &QPushButton::clicked, this, [this, opcion] {
            if (FrmBuscaProductos)
                FrmBuscaProductos->Buscar(products::LlamadorTraspasoProductos, this, opcion);
        });
        connect(l->Codigo, &QLineEdit::returnPressed, this, ui::guarded(this, [this, l, opcion] { BuscarCodigo(*l, opcion); }));
    }
    connect(origen_.Cantidad, &QLineEdit::returnPressed, this, [this] { CantidadCapturada(origen_, destino_.Codigo); });
    connect(destino_.Cantidad, &QLineEdit::returnPressed, this, [this] { CantidadCapturada(destino_, BtnGuardar); });
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmTraspasoProductos::Guardar));
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmTraspasoProductos::Limpiar);
}

// Looks the product up at once, so a valid choice moves the focus straight on to the quantity.
// Every option other than 2 goes to the origin.
void TFrmTraspasoProductos::ProductoElegido(int opcion, int id)
{
    TLado& lado = opcion == OpcionDestino ? destino_ : origen_;
    lado.Codigo->setText(QString::number(id));
    lado.Codigo->setFocus();
    BuscarCodigo(lado, opcion);
}

void TFrmTraspasoProductos::BuscarCodigo(TLado& lado, int opcion)
{
    const QString codigo = lado.Codigo->text().trimmed();
    // The previous product is dropped before anything else, so an empty or unknown code leaves the
    // side without one and Guardar stops there.
    lado.Producto.reset();
    lado.Nombre->clear();
    if (codigo.isEmpty()) {
        if (FrmBuscaProductos)
            FrmBuscaProductos->Buscar(products::LlamadorTraspasoProductos, this, opcion);
        return;
    }
    const auto producto = products::ProductoPorCodigo(core::Conexion(core::CnnPrincipal), codigo);
    if (!producto) {
        ui::ShowMessage(QStringLiteral("No existe el producto"));
        lado.Codigo->setFocus();
        lado.Codigo->selectAll();
        return;
    }
    lado.Producto = producto->Id;
    lado.Nombre->setText(producto->Nombre);
    lado.Cantidad->setFocus();
}

// Locks the side and moves on without checking what was typed. Guardar does the checking and
// unlocks the boxes that need correcting.
void TFrmTraspasoProductos::CantidadCapturada(TLado& lado, QWidget* siguiente)
{
    lado.Codigo->setEnabled(false);
    lado.Cantidad->setEnabled(false);
    siguiente->setFocus();
}

void TFrmTraspasoProductos::Guardar()
{
    // Both sides are checked before anything moves.
    backoffice::TLadoDeConversion lados[2];
    TLado* capturados[2] = {&origen_, &destino_};
    for (int i = 0; i < 2; ++i) {
        TLado& l = *capturados[i];
        // Without a product both boxes are unlocked, since the code must be entered again; with an
        // unreadable quantity only the quantity box is.
        if (!l.Producto) {
            ui::ShowMessage(QStringLiteral("No existe el producto"));
            l.Codigo->setEnabled(true);
            l.Cantidad->setEnabled(true);
            l.Codigo->setFocus();
            return;
        }
        double cantidad = 0;
        if (!text::TryStrToFloat(l.Cantidad->text().trimmed(), cantidad)) {
            ui::ShowMessage(text::u8(MensajeCantidadDeTraspaso));
            l.Cantidad->setEnabled(true);
            l.Cantidad->setFocus();
            return;
        }
        // Index 0 is the origin and 1 the destination, the order in which they are passed to
        // GuardarTraspasoProductos.
        lados[i] = {*l.Producto, l.Nombre->text(), cantidad};
    }
    if (ui::MessageDlg(text::u8(PreguntaRealizarTraspaso), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // If this throws, the message and Limpiar are skipped, so the capture stays on screen.
    backoffice::GuardarTraspasoProductos(lados[0], lados[1]);
    ui::ShowMessage(text::u8(backoffice::MensajeTraspasoRealizado));
    Limpiar();
}

// Used after saving and by the cancel button, which asks nothing and leaves the dialog open. It
// also unlocks the boxes CantidadCapturada disabled; the origin's code box must be enabled before
// it can take the focus.
void TFrmTraspasoProductos::Limpiar()
{
    for (TLado* l : {&origen_, &destino_}) {
        l->Producto.reset();
        l->Codigo->clear();
        l->Cantidad->clear();
        l->Nombre->clear();
        l->Codigo->setEnabled(true);
        l->Cantidad->setEnabled(true);
    }
    origen_.Codigo->setFocus();
}
