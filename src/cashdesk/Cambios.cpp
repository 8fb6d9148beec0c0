/*
 * Drives the exchange screen and the window listing past exchanges. The screen has two mirrored
 * panels, and a side value picks which one a handler works on: a typed or searched code becomes a
 * found product, its price and quantity are completed in the boxes, and adding it moves it into
 * the shared exchange, from which both lists and the difference are redrawn. Accepting stores the
 * exchange, empties the screen and then prints. The history window reads its data from the
 * database when shown and loads the rows of whichever exchange is current.
 */
#include "cashdesk/Cambios.h"

#include "cashdesk/DocumentosCaja.h"
#include "cashdesk/GuardadoCambio.h"
#include "cashdesk/ListasDeCaja.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/BuscaProductos.h"
#include "products/LlamadoresDelBuscador.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::cashdesk;

// Null until the window is created elsewhere; AcHistorialExecute checks it before use.
TFrmHistorialCambios* FrmHistorialCambios = nullptr;

namespace {

// Prepares an edit box and hands it back, so creation and setup fit in one expression. Numeric
// boxes take 0 to 1e9 with up to 4 decimals and no exponent. The C locale fixes the point as
// decimal separator whatever the system uses. With a validator set, QLineEdit emits returnPressed
// just for acceptable text, so Enter in an empty price or quantity box does nothing.
QLineEdit* ConResalte(QLineEdit* c, bool numero)
{
    if (numero) {
        auto* validador = new QDoubleValidator(0, 1e9, 4, c);
        validador->setNotation(QDoubleValidator::StandardNotation);
        validador->setLocale(QLocale::c());
        c->setValidator(validador);
    }
    ResaltarAlEnfocar(c);
    return c;
}

double numero(const QLineEdit* caja)
{
    return text::StrToFloat(caja->text());
}

} // namespace

TFrmCambios::TFrmCambios(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCambios"));
    setWindowTitle(text::u8("Cambios de Mercancía"));
    auto* paneles = new QHBoxLayout;
    paneles->addWidget(panel(TLadoDelCambio::Devuelto, "Producto a cambiar"), 1);
    paneles->addWidget(panel(TLadoDelCambio::Llevado, "Producto que se lleva el cliente"), 1);

    LblDif = new QLabel(this);
    LblDif->setObjectName(QStringLiteral("LblDif"));
    LblDif->setMinimumWidth(160);
    LblDif->setAlignment(Qt::AlignCenter);
    QFont grande = LblDif->font();
    grande.setPointSize(14);
    grande.setBold(true);
    LblDif->setFont(grande);
    // MostrarCambio colours this label through the Window role of its palette, which a plain label
    // doesn't paint unless it fills its own background.
    LblDif->setAutoFillBackground(true);
    auto* cancelar = ui::nonDefaultButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    auto* aceptar = ui::nonDefaultButton(this, QStringLiteral("BtnAceptar"), QStringLiteral("Aceptar"));
    auto* historial = ui::nonDefaultButton(this, QStringLiteral("BtnHistorial"), QStringLiteral("Historial"));
    auto* modificar = ui::nonDefaultButton(this, QStringLiteral("BtnModificarComprobante"), QStringLiteral("Modificar Comprobante"));
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(historial);
    abajo->addWidget(modificar);
    abajo->addStretch(1);
    abajo->addWidget(new QLabel(text::u8("Diferencia en Dinero:"), this));
    abajo->addWidget(LblDif);
    abajo->addSpacing(16);
    abajo->addWidget(cancelar);
    abajo->addWidget(aceptar);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(paneles, 1);
    columna->addLayout(abajo);
    connect(aceptar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCambios::AcAceptarExecute));
    connect(cancelar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCambios::AcCancelarExecute));
    connect(historial, &QPushButton::clicked, this, ui::guarded(this, &TFrmCambios::AcHistorialExecute));
    connect(modificar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCambios::AcModificarReporteExecute));
    // Must come after both panel() calls and the creation of LblDif, because it writes through
    // those pointers.
    MostrarCambio();
    // Both lists with their six columns side by side.
    setMinimumSize(1040, 540);
}

// Builds one side of the screen and stores its widgets in that side's TPanel, where the other
// methods find them through Panel(). The handlers capture the side by value, so the same code
// serves both panels and the side is still valid long after this function returns.
QWidget* TFrmCambios::panel(TLadoDelCambio lado, const char* titulo)
{
    const bool devuelto = lado == TLadoDelCambio::Devuelto;
    auto* grupo = new QGroupBox(text::u8(titulo), this);
    grupo->setObjectName(devuelto ? QStringLiteral("GrpCambiar") : QStringLiteral("GrpLleva"));
    TPanel& pn = Panel(lado);
    pn.Codigo = ConResalte(ui::lineEdit(grupo, QLatin1String(devuelto ? "Edit1" : "Edit2")), false);
    pn.Precio = ConResalte(ui::lineEdit(grupo, QLatin1String(devuelto ? "Edit4" : "Edit5")), true);
    pn.Cantidad = ConResalte(ui::lineEdit(grupo, QLatin1String(devuelto ? "Edit3" : "Edit6")), true);
    pn.Nombre = new QLabel(grupo);
    pn.Nombre->setObjectName(devuelto ? QStringLiteral("LblProducto1") : QStringLiteral("LblProducto2"));
    auto* buscar = ui::nonDefaultButton(grupo, QLatin1String(devuelto ? "BtnBuscaracambiar" : "BtnBuscarAllevar"), QStringLiteral("Buscar"));
    auto* agregar = ui::nonDefaultButton(grupo, QLatin1String(devuelto ? "BtnAgregaracambiar" : "BtnAgregarsellleva"), QStringLiteral("Agregar"));
    pn.Lista = ui::listGrid(grupo, QLatin1String(devuelto ? "grid" : "grid2"),
                       {text::u8("Cant."), text::u8("Producto"), text::u8("Precio"), text::u8("Total"), text::u8("Código/Externo"), text::u8("Exist.")});
    // The product name takes the spare width instead of the last column, which keeps its fixed 55
    // pixels.
    pn.Lista->horizontalHeader()->setStretchLastSection(false);
    pn.Lista->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    pn.Lista->setColumnWidth(0, 50);
    pn.Lista->setColumnWidth(2, 80);
    pn.Lista->setColumnWidth(3, 80);
    pn.Lista->setColumnWidth(4, 120);
    pn.Lista->setColumnWidth(5, 55);
    pn.Total = new QLabel(grupo);
    pn.Total->setObjectName(devuelto ? QStringLiteral("LblTotal1") : QStringLiteral("LblTotal2"));

    auto* datos = new QGridLayout;
    datos->addWidget(new QLabel(text::u8("Código:"), grupo), 0, 0);
    datos->addWidget(pn.Codigo, 0, 1);
    datos->addWidget(buscar, 0, 2);
    datos->addWidget(pn.Nombre, 1, 0, 1, 3);
    datos->addWidget(new QLabel(text::u8("Precio:"), grupo), 2, 0);
    datos->addWidget(pn.Precio, 2, 1);
    datos->addWidget(new QLabel(text::u8("Cantidad:"), grupo), 3, 0);
    datos->addWidget(pn.Cantidad, 3, 1);
    datos->addWidget(agregar, 3, 2);
    datos->setColumnStretch(1, 1);
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(text::u8("Total:"), grupo));
    total->addWidget(pn.Total);
    auto* columna = new QVBoxLayout(grupo);
    columna->addLayout(datos);
    columna->addWidget(pn.Lista, 1);
    columna->addLayout(total);

    // Enter with a code typed looks it up directly; Enter in an empty box opens the product search
    // instead.
    connect(pn.Codigo, &QLineEdit::returnPressed, this, ui::guarded(this, [this, lado] {
                if (Panel(lado).Codigo->text().trimmed().isEmpty())
                    AbrirBuscador(lado);
                else
                    Buscar(lado);
            }));
    // Enter walks from price to quantity, and a second Enter there adds the row, so a product can
    // be captured without the mouse.
    connect(pn.Precio, &QLineEdit::returnPressed, this, [this, lado] { Panel(lado).Cantidad->setFocus(); });
    connect(pn.Cantidad, &QLineEdit::returnPressed, this, ui::guarded(this, [this, lado] { Agregar(lado); }));
    connect(buscar, &QPushButton::clicked, this, ui::guarded(this, [this, lado] { AbrirBuscador(lado); }));
    connect(agregar, &QPushButton::clicked, this, ui::guarded(this, [this, lado] { Agregar(lado); }));
    // Both panels register F4. Limiting each shortcut to its own code box makes the focused side
    // answer; with a window-wide context the two would be ambiguous and neither would activate.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), pn.Codigo, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f4, &QShortcut::activated, this, ui::guarded(this, [this, lado] { AbrirBuscador(lado); }));
    return grupo;
}

TFrmCambios::TPanel& TFrmCambios::Panel(TLadoDelCambio lado)
{
    return lado == TLadoDelCambio::Devuelto ? devuelto_ : llevado_;
}

void TFrmCambios::BuscaProducto()
{
    Buscar(TLadoDelCambio::Devuelto);
}

void TFrmCambios::BuscaProducto2()
{
    Buscar(TLadoDelCambio::Llevado);
}

// Takes a product chosen by number. Setting the text doesn't trigger returnPressed, so the lookup
// is called here; it tries the number before the barcode, so product 45 is found as number 45 even
// if some barcode is also 45.
void TFrmCambios::PonerCodigo(TLadoDelCambio lado, int producto)
{
    Panel(lado).Codigo->setText(QString::number(producto));
    Buscar(lado);
}

// The last argument tells the sides apart: 1 for returned goods, 2 for those taken. Without a
// search window the call does nothing.
void TFrmCambios::AbrirBuscador(TLadoDelCambio lado)
{
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(products::LlamadorCambios, this, lado == TLadoDelCambio::Devuelto ? 1 : 2);
}

void TFrmCambios::Buscar(TLadoDelCambio lado)
{
    TPanel& pn = Panel(lado);
    if (pn.Codigo->text().trimmed().isEmpty())
        return;
    // A failed lookup also replaces the earlier result, so after a miss Agregar refuses instead of
    // adding the product found before.
    pn.Encontrado = BuscarProductoDeCambio(pn.Codigo->text(), core::Sesion().ConfIVA);
    if (!pn.Encontrado) {
        pn.Nombre->clear();
        ui::ShowMessage(text::u8(MensajeProductoInexistente));
        pn.Codigo->setFocus();
        pn.Codigo->selectAll();
        return;
    }
    pn.Nombre->setText(pn.Encontrado->Nombre);
    // The price is a proposal: Agregar reads the box again, so what the user leaves there is what
    // counts. The returned side stops at the price for that, while the other goes straight to the
    // quantity.
    pn.Precio->setText(text::FloatToStr(pn.Encontrado->Precio));
    (lado == TLadoDelCambio::Devuelto ? pn.Precio : pn.Cantidad)->setFocus();
}

void TFrmCambios::Agregar(TLadoDelCambio lado)
{
    TPanel& pn = Panel(lado);
    if (!pn.Encontrado)
        throw text::Refusal(text::u8(MensajeCambioSinProducto));
    // Works on a copy, so the found product keeps its own price if the row is refused.
    TRenglonCambio renglon = *pn.Encontrado;
    renglon.Precio = numero(pn.Precio);
    renglon.Cantidad = numero(pn.Cantidad);
    // Throws when the quantity isn't above 0. The clearing comes afterwards, so a refused row
    // leaves its boxes filled for correction.
    cambio_.Agregar(lado, renglon);
    // The next row needs a lookup of its own; pressing Agregar twice can't add the same product
    // again.
    pn.Encontrado.reset();
    pn.Codigo->clear();
    pn.Precio->clear();
    pn.Cantidad->clear();
    pn.Nombre->clear();
    MostrarCambio();
    // Rows are appended, so the one just added is the last; making it current scrolls it into
    // view.
    pn.Lista->setCurrentCell(pn.Lista->rowCount() - 1, 0);
    pn.Codigo->setFocus();
}

// Redraws both sides entirely from cambio_, and so has to be called after every change to it.
// Shrinking the row count removes leftover rows, and setItem deletes the item it replaces.
void TFrmCambios::MostrarCambio()
{
    for (const TLadoDelCambio lado : {TLadoDelCambio::Devuelto, TLadoDelCambio::Llevado}) {
        TPanel& pn = Panel(lado);
        const QList<TRenglonCambio>& renglones = cambio_.Renglones(lado);
        pn.Lista->setRowCount(int(renglones.size()));
        for (int f = 0; f < renglones.size(); ++f) {
            const TRenglonCambio& r = renglones.at(f);
            // The order must match the headings given in panel(). Product 45 with barcode 7501
            // shows as 45/7501.
            const QStringList celdas{text::FloatToStr(r.Cantidad), r.Nombre, text::FormatMoney(r.Precio),
                                     text::FormatMoney(r.Total()), QString::number(r.Producto) + u'/' + r.CodigoDeBarras,
                                     text::FloatToStr(r.Existencia)};
            for (int c = 0; c < celdas.size(); ++c)
                pn.Lista->setItem(f, c, new QTableWidgetItem(celdas.at(c)));
        }
        pn.Total->setText(renglones.isEmpty() ? QString() : text::FormatMoney(cambio_.Total(lado)));
    }
    // Returned 300 and taken 350 give -50, shown on red because the customer owes; 0 or more is
    // shown on green. An empty exchange shows no figure.
    const double dif = cambio_.Dif();
    LblDif->setText(cambio_.Vacio() ? QString() : text::FormatMoney(dif));
    QPalette paleta = LblDif->palette();
    paleta.setColor(QPalette::Window, dif < 0 ? QColor(255, 151, 151) : QColor(192, 220, 192));
    LblDif->setPalette(paleta);
}

void TFrmCambios::AcAceptarExecute()
{
    if (cambio_.Vacio())
        throw text::Refusal(text::u8(MensajeCambioVacio));
    if (ui::MessageDlg(text::u8("Estas seguro de querer realizar el cambio?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    const TSesion& s = core::Sesion();
    // The exchange is cleared after Guardar returns. If storing throws, everything captured stays
    // on screen and can be accepted again.
    const TCambioGuardado guardado =
        GuardadoCambio(s.ConfUsuario, s.ConfTipoCambio, s.ConfNubeVentas == QLatin1String("1"),
                       s.ConfValeCambio == QLatin1String("1"))
            .Guardar(cambio_);
    cambio_.Vaciar();
    MostrarCambio();
    // Stored: the tickets follow, and a printing failure no longer touches the exchange.
    ImprimirCambio(guardado.Id);
    // Vale is above 0 when the exchange came with a voucher, which gets its own ticket after the
    // exchange's.
    if (guardado.Vale > 0)
        ImprimirValeCambio(guardado.Id, guardado.Vale);
}

void TFrmCambios::AcCancelarExecute()
{
    if (ui::MessageDlg(text::u8("Estas seguro de querer eliminar todo lo capturado?"), ui::MessageKind::Warning,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Drops the added rows of both sides; text still in the entry boxes isn't touched.
    cambio_.Vaciar();
    MostrarCambio();
}

void TFrmCambios::AcHistorialExecute()
{
    if (!FrmHistorialCambios)
        return;
    // The opener is handed over before the modal call, which blocks until the window closes.
    FrmHistorialCambios->AbiertoDesde(this);
    ui::showModal(FrmHistorialCambios);
}

void TFrmCambios::AcModificarReporteExecute()
{
    DisenarCambio(this);
}

// ---- History ----

TFrmHistorialCambios::TFrmHistorialCambios(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistorialCambios"));
    setWindowTitle(text::u8("Historial Cambios de Mercancía"));
    GridCambios = ui::listGrid(this, QStringLiteral("GridCambios"), {text::u8("Id"), text::u8("Total"), text::u8("Fecha"), text::u8("Usuario")});
    GridCambios->setColumnWidth(2, 140);
    GridRenglones = ui::listGrid(this, QStringLiteral("GridRenglones"), {text::u8("Codigo"), text::u8("Nombre"), text::u8("Precio"), text::u8("Cantidad"), text::u8("Tipo")});
    GridRenglones->horizontalHeader()->setStretchLastSection(false);
    GridRenglones->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* reimprimir = ui::nonDefaultButton(this, QStringLiteral("BtnReimprimir"), QStringLiteral("Reimprimir"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(reimprimir);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(GridCambios, 1);
    columna->addWidget(GridRenglones, 1);
    columna->addLayout(abajo);
    // Also fires when the current cell moves within the same row, in which case the same rows are
    // simply read again.
    connect(GridCambios, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmHistorialCambios::CargarRenglones));
    connect(reimprimir, &QPushButton::clicked, this, ui::guarded(this, [this] {
                if (const int id = idDeFila(GridCambios); id > 0)
                    ImprimirCambio(id);
            }));
    resize(760, 560);
}

// The list is read again on showing, so exchanges stored since the last visit appear. The LEFT
// JOIN keeps exchanges whose user no longer exists, with an empty name, and the Id puts the newest
// first among equal dates.
void TFrmHistorialCambios::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                               text::u8("SELECT C.Id, C.Total, C.Fecha, U.Nombre FROM tbl_app_saldoscambios C "
                                 "LEFT JOIN tbl_app_usuarios U ON U.Id = C.Usuario ORDER BY C.Fecha DESC, C.Id DESC"));
        // Filling the grid and choosing its first row would emit currentCellChanged and query the
        // rows along the way. Signals stay blocked to the end of the block, and CargarRenglones is
        // called once by hand.
        const QSignalBlocker quieto(GridCambios);
        llenar(GridCambios, q, [](const QSqlQuery& r) {
            return QStringList{r.value(0).toString(), text::FormatMoney(r.value(1).toDouble()), fecha(r.value(2)),
                               r.value(3).toString()};
        });
        if (GridCambios->rowCount() > 0)
            GridCambios->setCurrentCell(0, 0);
        // Runs with an empty list too, so the lower grid doesn't keep rows from an earlier
        // showing.
        CargarRenglones();
    });
}

// Fills the lower grid for the exchange current in the upper one, in the order the rows were
// stored by Id.
void TFrmHistorialCambios::CargarRenglones()
{
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           text::u8("SELECT Id, Codigo, Nombre, Precio, Cantidad, Tipo FROM Tbl_App_KardexCambios WHERE Saldo = :s "
                             "ORDER BY Id"),
                           {{text::u8("s"), idDeFila(GridCambios)}});
    llenar(GridRenglones, q, [](const QSqlQuery& r) {
        // Starts at column 1 because column 0 is the Id, used for ordering and not shown. The name
        // is cut to LargoDeMemo characters.
        return QStringList{r.value(1).toString(), r.value(2).toString().left(LargoDeMemo),
                           text::FormatMoney(r.value(3).toDouble()), text::FloatToStr(r.value(4).toDouble()),
                           r.value(5).toString()};
    });
}
