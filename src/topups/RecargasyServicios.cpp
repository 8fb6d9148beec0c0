/*
 * Runs the capture of a top-up or bill payment, from the carrier list to the line in the open
 * sale. Nivel tells whether the list shows carriers (0) or products (1), and the index lists
 * translate its rows into database keys. Elegir moves between the levels and opens the capture
 * panel, whose visibility also decides what Enter and Escape do. Saving takes two passes, because
 * reference 1 is typed twice; then the movement is stored, the dialog closes and the sale gets its
 * line. The window object is reused, so closing puts the list back to the carriers.
 */
#include "topups/RecargasyServicios.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/EntornoProductos.h"
#include "sales/VentaAbierta.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

using namespace zant;
using namespace zant::topups;

// Null until the start-up code creates the window; code that uses it checks for null first.
TFrmRecargasyServicios* FrmRecargasyServicios = nullptr;

namespace {

// Our own carrier badges: the name on the carrier's colour.
QPixmap Logo(const QString& nombre, const QColor& fondo)
{
    QPixmap p(200, 80);
    // The corners outside the rounded rectangle are never painted, so they need a defined,
    // transparent content.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(fondo);
    pintor.setPen(Qt::NoPen);
    pintor.drawRoundedRect(p.rect().adjusted(2, 2, -2, -2), 14, 14);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setBold(true);
    letra.setPixelSize(28);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    pintor.drawText(p.rect(), Qt::AlignCenter, nombre);
    return p;
}

} // namespace

TFrmRecargasyServicios::TFrmRecargasyServicios(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRecargasyServicios"));
    setWindowTitle(QStringLiteral("Recargas y Servicios"));
    setFixedSize(794, 571);
    LstProductos = ui::withName(new QListWidget(this), QStringLiteral("LstProductos"));
    LstProductos->setGeometry(8, 8, 345, 555);
    QFont grande = LstProductos->font();
    grande.setPixelSize(18);
    LstProductos->setFont(grande);
    LstProductos->installEventFilter(this);

    PanelCaptura = ui::withName(new QWidget(this), QStringLiteral("PanelCaptura"));
    PanelCaptura->setGeometry(361, 8, 425, 555);
    // Each entry holds the address of a label member, so one loop can create and assign all the
    // badges. `nombres` must keep the same order, since both are read with the same index. The
    // badges share one place on the panel, and MostrarProducto shows at most one of them.
    const QList<QPair<QLabel**, QPair<const char*, QColor>>> logos{
        {&ImgTelcel, {"ImgTelcel", QColor(0x00, 0x3b, 0x8e)}},   {&ImgMovistar, {"ImgMovistar", QColor(0x00, 0x9a, 0xd9)}},
        {&ImgUnefon, {"ImgUnefon", QColor(0xd6, 0x00, 0x1c)}},   {&ImgNextel, {"ImgNextel", QColor(0xf2, 0x9c, 0x00)}},
        {&ImgCfe, {"ImgCfe", QColor(0x00, 0x7a, 0x33)}},         {&ImgTelmex, {"ImgTelmex", QColor(0x00, 0x4f, 0x9f)}}};
    const QStringList nombres{QStringLiteral("TELCEL"), QStringLiteral("movistar"), QStringLiteral("Unefon"),
                              QStringLiteral("Nextel"), QStringLiteral("CFE"), QStringLiteral("TELMEX")};
    for (int i = 0; i < logos.size(); ++i) {
        QLabel* l = ui::picture(PanelCaptura, QString::fromLatin1(logos[i].second.first), Logo(nombres[i], logos[i].second.second));
        l->setGeometry(112, 0, 200, 80);
        *logos[i].first = l;
    }
    LblNombre = ui::label(PanelCaptura, QString(), QStringLiteral("LblNombre"));
    QFont negrita = LblNombre->font();
    negrita.setBold(true);
    negrita.setPixelSize(16);
    LblNombre->setFont(negrita);
    LblNombre->setAlignment(Qt::AlignCenter);
    LblNombre->setWordWrap(true);
    LblNombre->setGeometry(0, 84, 425, 44);
    QLabel** etiquetas[] = {&LblRef1, &LblRef2, &LblRef3};
    QLineEdit** cajas[] = {&TxtRef1, &TxtRef2, &TxtRef3};
    // Each pair takes 52 pixels: label and box start at 132 and 152 for reference 1, and at 236
    // and 256 for reference 3, which ends above the amount at 290.
    for (int i = 0; i < 3; ++i) {
        *etiquetas[i] = ui::label(PanelCaptura, QString(), QStringLiteral("LblRef%1").arg(i + 1));
        (*etiquetas[i])->setGeometry(40, 132 + i * 52, 345, 20);
        *cajas[i] = ui::lineEdit(PanelCaptura, QStringLiteral("TxtRef%1").arg(i + 1));
        (*cajas[i])->setGeometry(40, 152 + i * 52, 345, 26);
        ResaltarAlEnfocar(*cajas[i]);
    }
    // Only reference 1 is limited to digits. The pattern accepts an empty box too, so a blank
    // reference has to be caught when saving.
    TxtRef1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtRef1));
    LblMonto = ui::label(PanelCaptura, QStringLiteral("Monto"), QStringLiteral("LblMonto"));
    LblMonto->setGeometry(40, 290, 160, 20);
    TxtMonto = ui::lineEdit(PanelCaptura, QStringLiteral("TxtMonto"));
    TxtMonto->setGeometry(40, 310, 160, 26);
    ResaltarAlEnfocar(TxtMonto);
    LblCargo = ui::label(PanelCaptura, QStringLiteral("Cargo Extra"), QStringLiteral("LblCargo"));
    LblCargo->setGeometry(225, 290, 160, 20);
    TxtCargoExtra = ui::lineEdit(PanelCaptura, QStringLiteral("TxtCargoExtra"));
    TxtCargoExtra->setGeometry(225, 310, 160, 26);
    TxtCargoExtra->setReadOnly(true);
    LblLegal = ui::label(PanelCaptura, text::u8("Información:"), QStringLiteral("LblLegal"));
    LblLegal->setGeometry(40, 344, 345, 20);
    TxtLegal = ui::withName(new QPlainTextEdit(PanelCaptura), QStringLiteral("TxtLegal"));
    TxtLegal->setReadOnly(true);
    TxtLegal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtLegal->setGeometry(40, 364, 345, 110);
    LblConfirmar = ui::label(PanelCaptura, QStringLiteral("Confirmar"), QStringLiteral("LblConfirmar"));
    LblConfirmar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LblConfirmar->setGeometry(300, 132, 85, 20);
    LblConfirmar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtnGuardar = ui::pushButton(PanelCaptura, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    BtnGuardar->setGeometry(150, 490, 125, 40);
    BtnGuardar->setDefault(true);
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnGuardarClick(); }));
    connect(LstProductos, &QListWidget::itemDoubleClicked, this, ui::guarded(this, [this] { Elegir(); }));
    // A single click hides the panel, so that the captured product does not stay open while
    // another row is clicked. A double click then reaches Elegir, which shows the panel again if
    // the row is a product.
    connect(LstProductos, &QListWidget::itemClicked, this, [this] { MostrarCampos(false); });
    MostrarCampos(false);
    ReiniciarConfirmacion();

    // The nodes are read from the settings here, once; this transmission keeps them for the life
    // of the window.
    transmision_ = std::make_unique<TTransmisionRecargas>(products::ConexionPrincipal(), TNodosRecargas::DeLosAjustes());
}

TFrmRecargasyServicios::~TFrmRecargasyServicios() = default;

// The window keeps ownership; the reference is good only while the window exists.
TTransmisionRecargas& TFrmRecargasyServicios::Transmision()
{
    return *transmision_;
}

// Goes back to level 0. Row n of the list and entry n of IndiceCarriers are filled in the same
// pass, so they must be cleared and extended together.
void TFrmRecargasyServicios::LlenarCarriers()
{
    Nivel = 0;
    LstProductos->clear();
    IndiceCarriers.clear();
    QSqlQuery q = db::exec(products::ConexionPrincipal(), text::u8("SELECT IdUnico, Nombre FROM Tbl_Rec_Carriers ORDER BY Id"));
    while (q.next()) {
        IndiceCarriers.append(q.value(0).toInt());
        LstProductos->addItem(q.value(1).toString());
    }
    if (LstProductos->count() > 0)
        LstProductos->setCurrentRow(0);
}

// Enter, Escape and the save button test this panel's visibility, so showing or hiding it also
// changes what they do.
void TFrmRecargasyServicios::MostrarCampos(bool mostrar)
{
    PanelCaptura->setVisible(mostrar);
}

// Puts the double typing of reference 1 back before its first pass. The text box itself is left
// alone.
void TFrmRecargasyServicios::ReiniciarConfirmacion()
{
    TmpStrRef1.clear();
    TmpStrRef2.clear();
    ContadorCapturas = 0;
    LblConfirmar->hide();
}

// Acts on the selected row by level: a carrier row loads its products, row 0 of the products goes
// back, and another product row opens the capture panel.
void TFrmRecargasyServicios::Elegir()
{
    const int fila = LstProductos->currentRow();
    // Nothing selected: nothing to choose.
    if (fila < 0)
        return;
    if (Nivel == 0) {
        if (fila >= IndiceCarriers.size())
            return;
        // The list keeps only IdUnico, but products are found by the pair Id and Service, so both
        // are read here. If the carrier row is gone, the method leaves before Nivel or the list
        // changes.
        QSqlQuery q = db::exec(products::ConexionPrincipal(), text::u8("SELECT Id, Service FROM Tbl_Rec_Carriers WHERE IdUnico = :idunico"),
                               {{text::u8("idunico"), IndiceCarriers.at(fila)}});
        if (!q.next())
            return;
        Nivel = 1;
        TmpCarrier = q.value(0).toInt();
        TmpService = q.value(1).toInt();
        LstProductos->clear();
        // The leading 0 stands for the "Regresar..." row and keeps rows and indexes equal: the
        // first product is row 1 and IndiceProductos.at(1).
        IndiceProductos = {0};
        LstProductos->addItem(QStringLiteral("Regresar..."));
        QSqlQuery p = db::exec(products::ConexionPrincipal(),
                               text::u8("SELECT IdUnico, Nombre FROM Tbl_Rec_Productos WHERE CarrierId = :CarrierId AND "
                                        "Service = :service ORDER BY OrderDePrioridad"),
                               {{text::u8("CarrierId"), TmpCarrier}, {text::u8("service"), TmpService}});
        while (p.next()) {
            IndiceProductos.append(p.value(0).toInt());
            LstProductos->addItem(p.value(1).toString());
        }
        LstProductos->setCurrentRow(0);
        return;
    }
    if (fila == 0) {
        MostrarCampos(false);
        LlenarCarriers();
        return;
    }
    if (fila >= IndiceProductos.size())
        return;
    const auto producto = ProductoDeRecarga(products::ConexionPrincipal(), IndiceProductos.at(fila), TmpCarrier, TmpService);
    if (!producto)
        return;
    MostrarCampos(true);
    MostrarProducto(*producto);
}

// Keeps a copy of the product for the save and discards any half-finished confirmation of the
// product before it. The product's data decide which boxes are shown and whether the amount can be
// edited.
void TFrmRecargasyServicios::MostrarProducto(const TProductoDeRecarga& producto)
{
    producto_ = producto;
    ReiniciarConfirmacion();
    for (QLineEdit* c : {TxtRef1, TxtRef2, TxtRef3, TxtMonto})
        c->clear();
    TxtLegal->clear();
    const QString& n = producto.Nombre;
    // The comparison is case-sensitive and looks at the start of the name only. The Unefon badge
    // goes with names that begin with "Iusa"; a name that matches no prefix shows no badge.
    ImgTelcel->setVisible(n.left(6) == QLatin1String("TELCEL"));
    ImgMovistar->setVisible(n.left(8) == QLatin1String("Movistar"));
    ImgUnefon->setVisible(n.left(4) == QLatin1String("Iusa"));
    ImgNextel->setVisible(n.left(6) == QLatin1String("Nextel"));
    ImgCfe->setVisible(n.left(3) == QLatin1String("CFE"));
    ImgTelmex->setVisible(n.left(6) == QLatin1String("TELMEX"));
    LblNombre->setText(n);
    QLabel* etiquetas[] = {LblRef1, LblRef2, LblRef3};
    QLineEdit* cajas[] = {TxtRef1, TxtRef2, TxtRef3};
    for (int i = 0; i < 3; ++i) {
        etiquetas[i]->setText(producto.Referencia[size_t(i)]);
        // An empty caption means that the product does not ask for this reference, so its label
        // and box are both hidden.
        const bool pide = !producto.Referencia[size_t(i)].isEmpty();
        etiquetas[i]->setVisible(pide);
        cajas[i]->setVisible(pide);
    }
    TxtMonto->setText(text::FloatToStr(producto.Monto));
    TxtCargoExtra->setText(text::FloatToStr(producto.CargosExtrasClientes));
    TxtLegal->setPlainText(producto.Info1);
    // A product with a fixed amount keeps it.
    TxtMonto->setReadOnly(producto.Monto != 0);
    LblCargo->setVisible(producto.CargosExtrasClientes != 0);
    TxtCargoExtra->setVisible(producto.CargosExtrasClientes != 0);
    // isHidden() looks at the box's own flag, so the choice of the first box in use does not
    // depend on the dialog being on screen.
    for (QLineEdit* c : cajas) {
        if (!c->isHidden()) {
            c->setFocus();
            break;
        }
    }
}

// Runs once for each typing of reference 1. With "5512" the first click stores it, empties the box
// and shows "Confirmar"; a second "5512" saves, while "5513" shows the mismatch message and both
// typings start again. The checks of references and amount run on both passes.
void TFrmRecargasyServicios::BtnGuardarClick()
{
    if (!producto_ || PanelCaptura->isHidden())
        return;
    QLineEdit* cajas[] = {TxtRef1, TxtRef2, TxtRef3};
    if (const auto error = RevisarReferencias(*producto_, {TxtRef1->text(), TxtRef2->text(), TxtRef3->text()})) {
        ui::ShowMessage(error->Mensaje);
        cajas[error->Indice]->setFocus();
        return;
    }
    const QString monto = TxtMonto->text().trimmed();
    if (monto.isEmpty() || monto == QLatin1String("0")) {
        ui::ShowMessage(text::u8(MensajeMontoEnBlanco));
        TxtMonto->setFocus();
        return;
    }
    if (ContadorCapturas == 0) {
        TmpStrRef1 = TxtRef1->text();
        TxtRef1->clear();
        LblConfirmar->show();
        ContadorCapturas = 1;
        TxtRef1->setFocus();
        return;
    }
    // The counter returns to 0 before the comparison. After a mismatch, or an amount that cannot
    // be converted, the next click therefore counts as a first typing again.
    TmpStrRef2 = TxtRef1->text();
    TxtRef1->clear();
    LblConfirmar->hide();
    ContadorCapturas = 0;
    if (TmpStrRef1 != TmpStrRef2) {
        ui::ShowMessage(MensajeNoCoincide(LblRef1->text()));
        TxtRef1->clear();
        TmpStrRef1.clear();
        TmpStrRef2.clear();
        TxtRef1->setFocus();
        return;
    }
    // Text that is no number stops here, before anything is written (the error display).
    const double importe = text::StrToFloat(monto);
    // The movement is stored first because the sale line carries its id. Reference 1 comes from
    // TmpStrRef1, since its box has already been emptied.
    const int movimiento = GuardarMovimiento(products::ConexionPrincipal(), *producto_, importe, {TmpStrRef1, TxtRef2->text(), TxtRef3->text()},
                                             core::Sesion().ConfUsuario);
    // A blank charge becomes "0" so that the conversion below gets a number. The movement takes
    // the bare amount and the line the sum: 100 with a charge of 8 gives a movement of 100 and a
    // line of 108.
    if (TxtCargoExtra->text().trimmed().isEmpty())
        TxtCargoExtra->setText(QStringLiteral("0"));
    const double total = text::StrToFloat(TxtCargoExtra->text().trimmed()) + importe;
    // The line must be built before accept(), because done() clears producto_ and TmpStrRef1.
    const sales::TLineaNueva linea = LineaDeRecarga(*producto_, TmpStrRef1, total, core::Sesion().ConfIVA, movimiento);
    sales::IVentaAbierta* padre = Padre;
    ReiniciarConfirmacion();
    accept();
    if (padre)
        padre->AgregarRecarga(linea);
}

// accept() and reject() both end here, so saving and cancelling leave the same state. The pass
// counter and the red label are reset by MostrarProducto before the next capture.
void TFrmRecargasyServicios::done(int resultado)
{
    // Closing any way leaves the carriers for the next opening.
    MostrarCampos(false);
    LlenarCarriers();
    TmpStrRef1.clear();
    TmpStrRef2.clear();
    producto_.reset();
    QDialog::done(resultado);
}

// Escape goes back one step at a time: from the panel to the products, from there to the carriers,
// and only from the carriers does it close. QDialog alone would close at once.
void TFrmRecargasyServicios::keyPressEvent(QKeyEvent* evento)
{
    const int k = evento->key();
    if (k == Qt::Key_Escape) {
        if (Nivel == 0) {
            reject();
        } else if (!PanelCaptura->isHidden()) {
            MostrarCampos(false);
            LstProductos->setFocus();
        } else {
            LlenarCarriers();
        }
        return;
    }
    // Returning here matters: QDialog would press the default button for the same key, and a
    // second click would count as the second typing of reference 1.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !PanelCaptura->isHidden()) {
        BtnGuardar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Enter on the list chooses the row only while the panel is hidden. The key is consumed because
// Elegir may have just opened the panel, and keyPressEvent would then take the same key as a save.
// With the panel open, the event goes on as usual.
bool TFrmRecargasyServicios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == LstProductos && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && PanelCaptura->isHidden()) {
            ui::guard(this, [this] { Elegir(); });
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Without the window, the transmission lives only for this call, so `hacer` must not keep the
// reference it receives.
void zant::topups::ConTransmision(const std::function<void(TTransmisionRecargas&)>& hacer)
{
    if (FrmRecargasyServicios) {
        hacer(FrmRecargasyServicios->Transmision());
        return;
    }
    TTransmisionRecargas propia(products::ConexionPrincipal(), TNodosRecargas::DeLosAjustes());
    hacer(propia);
}
