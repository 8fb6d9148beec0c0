// The payment panel of the sales screen: its controls over the panel's rules (TPanelDePagos), the
// card buttons, the credit switch and the plans, and "Cobrar" handing the sale to its save.

#include "sales/Ventas.h"

#include "cards/ConectorEVO.h"
#include "cards/EsperaEnPantalla.h"
#include "cards/LogEVO.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Mercancias.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/BuscaVendedores.h"
#include "sales/Calculadora.h"
#include "sales/CapturaDatosExtras.h"
#include "sales/ClienteVenta.h"
#include "sales/ConsultasDeVenta.h"
#include "sales/DocumentosVenta.h"
#include "sales/GuardadoVenta.h"
#include "sales/Reconexion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zant;
using namespace zant::sales;

namespace {

QString u(const char* texto)
{
    return QString::fromUtf8(texto);
}

void anotar(const QString& mensaje)
{
    cards::GuardarLog(mensaje);
}

// The kind buttons: name, caption, hint, kind, the letter of the amount box and what each logs
// (the button, then the letter where it differs).
struct TBotonDePago
{
    const char* nombre;
    const char* caption;
    const char* hint;
    TMetodoPago tipo;
    char letra;
    const char* registro;
    const char* registroLetra;
};
const TBotonDePago BotonesDePago[] = {
    {"Button27", "Efectivo", "(E)", TMetodoPago::ZTEfectivo, 'E', "Presione Efectivo", "Presione Efectivo"},
    {"Button30", "Dólares", "(D)", TMetodoPago::ZTDolares, 'D', "Presione Dolares", "Presione Dolares"},
    {"Button31", "T. Débito", "(T)", TMetodoPago::ZTTarjetaDebito, 'T', "Presione TD", "Presione Debito"},
    {"Button32", "T. Crédito", "(C)", TMetodoPago::ZTTarjetaCredito, 'C', "Presione TC", "Presione T.C."},
    {"Button33", "Cheque", "(H)", TMetodoPago::ZTCheque, 'H', "Presione Cheque", "Presione Cheque"},
    {"Button34", "Transf.", "(X)", TMetodoPago::ZTTransferencia, 'X', "Presione Transferencia", "Presione Transferencia"},
    {"Button35", "Por Def.", "(N)", TMetodoPago::ZTNoIdentificado, 'N', "Presione Por definir", "Presione NoIdentificado"},
    {"Button36", "N/A", "(A)", TMetodoPago::ZTNoAplica, 'A', "Presione NA", "Presione NA"},
    {"Button37", "Monedero Electrónico", "(M)", TMetodoPago::ZTMonedero, 'M', "Presione Monedero", "Presione Monedero"},
};



} // namespace

// ---- Building ----

void TFrmVentas::construirPanelDePagos()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Cobro"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setAutoFillBackground(true);
    auto* panel = new QGridLayout(GroupBox1);
    panel->setHorizontalSpacing(12);
    panel->setVerticalSpacing(6);

    // Left: the amount, the kinds, the list and the balance.
    auto* izquierda = new QVBoxLayout;
    auto* monto = new QHBoxLayout;
    TxtCantidadCobro = new QLineEdit(GroupBox1);
    TxtCantidadCobro->setObjectName(QStringLiteral("TxtCantidadCobro"));
    QFont grande = TxtCantidadCobro->font();
    grande.setPointSize(18);
    TxtCantidadCobro->setFont(grande);
    TxtCantidadCobro->setAlignment(Qt::AlignRight);
    BtnCalc1 = ui::withFocus(ui::pushButton(GroupBox1, "BtnCalc1", QStringLiteral("Calc."), u("(+ ó -)")), Qt::NoFocus);
    BtnCalc1->setMinimumHeight(TxtCantidadCobro->sizeHint().height());
    monto->addWidget(TxtCantidadCobro, 1);
    monto->addWidget(BtnCalc1);
    izquierda->addLayout(monto);

    auto* tipos = new QGridLayout;
    tipos->setSpacing(4);
    QPushButton** botones[] = {&Button27, &Button30, &Button31, &Button32, &Button33,
                               &Button34, &Button35, &Button36, &Button37};
    int posicion = 0;
    for (size_t i = 0; i < std::size(BotonesDePago); ++i) {
        const TBotonDePago& d = BotonesDePago[i];
        QPushButton* b = ui::withFocus(ui::pushButton(GroupBox1, d.nombre, u(d.caption), QLatin1String(d.hint)), Qt::NoFocus);
        b->setMinimumHeight(34);
        *botones[i] = b;
        const TMetodoPago tipo = d.tipo;
        const char* registro = d.registro;
        connect(b, &QPushButton::clicked, this, ui::guarded(this, [this, tipo, registro] { botonDePago(tipo, registro); }));
        if (d.tipo == TMetodoPago::ZTNoAplica) {
            b->hide(); // never visible; its letter still works
            continue;
        }
        if (d.tipo == TMetodoPago::ZTMonedero)
            tipos->addWidget(b, posicion / 2, 0, 1, 2);
        else
            tipos->addWidget(b, posicion / 2, posicion % 2);
        posicion += d.tipo == TMetodoPago::ZTMonedero ? 2 : 1;
    }
    izquierda->addLayout(tipos);

    LstPagos = new QTreeWidget(GroupBox1);
    LstPagos->setObjectName(QStringLiteral("LstPagos"));
    LstPagos->setColumnCount(4);
    LstPagos->setHeaderLabels({QStringLiteral("Medio"), QStringLiteral("Cantidad"), QString(), QString()});
    LstPagos->setRootIsDecorated(false);
    LstPagos->setColumnWidth(0, 130);
    LstPagos->setColumnWidth(1, 110);
    LstPagos->setColumnHidden(2, true);
    LstPagos->setColumnHidden(3, true);
    LstPagos->setMinimumHeight(110);
    izquierda->addWidget(LstPagos, 1);
    BtnEliminarPago = ui::withFocus(ui::pushButton(GroupBox1, "BtnEliminarPago", QStringLiteral("Eliminar"), QStringLiteral("(Supr ó Borrar)")), Qt::NoFocus);
    izquierda->addWidget(BtnEliminarPago);

    auto* saldo = new QGridLayout;
    saldo->addWidget(ui::label(GroupBox1, QStringLiteral("Cambio")), 0, 0);
    Label9 = new QLabel(GroupBox1);
    Label9->setObjectName(QStringLiteral("Label9"));
    QFont balance = Label9->font();
    balance.setPointSize(20);
    balance.setBold(true);
    Label9->setFont(balance);
    Label9->setAutoFillBackground(true);
    Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label9->setMinimumWidth(200);
    Label27 = new QLabel(QStringLiteral("T.C.: $0.00"), GroupBox1);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label28 = new QLabel(GroupBox1);
    Label28->setObjectName(QStringLiteral("Label28"));
    saldo->addWidget(Label9, 1, 0, 1, 2);
    saldo->addWidget(Label27, 2, 0);
    saldo->addWidget(Label28, 2, 1, Qt::AlignRight);
    izquierda->addLayout(saldo);
    panel->addLayout(izquierda, 0, 0, 2, 1);

    // Right: customer and credit, salesperson, the note's extra data and the switches.
    auto* derecha = new QVBoxLayout;
    Panel6 = new QFrame(GroupBox1);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::StyledPanel);
    auto* cliente = new QGridLayout(Panel6);
    LblIdCliente = new QLabel(Panel6);
    LblIdCliente->setObjectName(QStringLiteral("LblIdCliente"));
    LblClienteNombre = new QLabel(Panel6);
    LblClienteNombre->setObjectName(QStringLiteral("LblClienteNombre"));
    LblDomicilioCliente = new QLabel(Panel6);
    LblDomicilioCliente->setObjectName(QStringLiteral("LblDomicilioCliente"));
    LblColoniaTel = new QLabel(Panel6);
    LblColoniaTel->setObjectName(QStringLiteral("LblColoniaTel"));
    for (QLabel* l : {LblClienteNombre, LblDomicilioCliente, LblColoniaTel})
        l->setMinimumWidth(220);
    Button22 = ui::withFocus(ui::pushButton(Panel6, "Button22", QStringLiteral("Buscar"), QStringLiteral("(F2)")), Qt::NoFocus);
    connect(Button22, &QPushButton::clicked, AcSeleccionarCliente, &QAction::trigger);
    connect(AcSeleccionarCliente, &QAction::changed, Button22, [this] { Button22->setEnabled(AcSeleccionarCliente->isEnabled()); });
    cliente->addWidget(ui::label(Panel6, QStringLiteral("Cliente:")), 0, 0);
    cliente->addWidget(LblIdCliente, 0, 1);
    cliente->addWidget(Button22, 0, 2);
    cliente->addWidget(LblClienteNombre, 1, 0, 1, 3);
    cliente->addWidget(LblDomicilioCliente, 2, 0, 1, 3);
    cliente->addWidget(LblColoniaTel, 3, 0, 1, 3);
    cliente->setColumnStretch(1, 1);
    chkcredito = ui::withFocus(ui::checkBox(Panel6, "chkcredito", QStringLiteral("No"), QStringLiteral("(F5)")), Qt::NoFocus);
    CmbPlazos = ui::withFocus(ui::comboBox(Panel6, "CmbPlazos"), Qt::ClickFocus);
    CmbPlazos->setEnabled(false);
    cliente->addWidget(ui::label(Panel6, u("Crédito")), 4, 0);
    cliente->addWidget(chkcredito, 4, 1);
    cliente->addWidget(CmbPlazos, 5, 0, 1, 3);
    derecha->addWidget(Panel6);

    auto* vendedor = new QGridLayout;
    LstVendedores = ui::withFocus(ui::comboBox(GroupBox1, "LstVendedores"), Qt::ClickFocus);
    BtnBuscar = ui::withFocus(ui::pushButton(GroupBox1, "BtnBuscar", QStringLiteral("Buscar"), QStringLiteral("(F3)")), Qt::NoFocus);
    vendedor->addWidget(ui::label(GroupBox1, QStringLiteral("Vendedor/Repartidor:")), 0, 0, 1, 2);
    vendedor->addWidget(LstVendedores, 1, 0);
    vendedor->addWidget(BtnBuscar, 1, 1);
    vendedor->setColumnStretch(0, 1);
    derecha->addLayout(vendedor);

    Panel8 = new QFrame(GroupBox1);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFrameShape(QFrame::StyledPanel);
    auto* extra = new QGridLayout(Panel8);
    ChkBancos = ui::withFocus(ui::checkBox(Panel8, "ChkBancos", QStringLiteral("Afectar Bancos")), Qt::NoFocus);
    CmbCuentas = ui::withFocus(ui::comboBox(Panel8, "CmbCuentas"), Qt::ClickFocus);
    CmbCuentas->setEnabled(false);
    TxtInfoExtra = new QLineEdit(Panel8);
    TxtInfoExtra->setObjectName(QStringLiteral("TxtInfoExtra"));
    TxtInfoExtra->setMaxLength(250);
    Lblcuenta = new QLabel(u("Últimos 4 dígitos tarjeta/cuenta"), Panel8);
    Lblcuenta->setObjectName(QStringLiteral("Lblcuenta"));
    TxtCuenta = new QLineEdit(Panel8);
    TxtCuenta->setObjectName(QStringLiteral("TxtCuenta"));
    TxtCuenta->setMaxLength(250);
    // Their place stays while they are hidden, so that showing them moves nothing.
    for (QWidget* w : {static_cast<QWidget*>(Lblcuenta), static_cast<QWidget*>(TxtCuenta)}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
        w->hide();
    }
    CmbMedios = ui::withFocus(ui::comboBox(Panel8, "CmbMedios"), Qt::ClickFocus);
    extra->addWidget(ChkBancos, 0, 0);
    extra->addWidget(CmbCuentas, 1, 0);
    extra->addWidget(ui::label(Panel8, u("Información Extra de la Nota")), 2, 0);
    extra->addWidget(TxtInfoExtra, 3, 0);
    extra->addWidget(Lblcuenta, 4, 0);
    extra->addWidget(TxtCuenta, 5, 0);
    extra->addWidget(ui::label(Panel8, QStringLiteral("Mercadotecnia")), 6, 0);
    extra->addWidget(CmbMedios, 7, 0);
    derecha->addWidget(Panel8);
    derecha->addStretch(1);
    panel->addLayout(derecha, 0, 1);

    // Bottom right: the print and delivery switches and the two buttons.
    auto* abajo = new QGridLayout;
    ChkParcialidades = ui::withFocus(ui::checkBox(GroupBox1, "ChkParcialidades", u("Entrega en parcialidades ó pendiente"), QStringLiteral("(F4)")), Qt::NoFocus);
    ChkSinNota = ui::withFocus(ui::checkBox(GroupBox1, "ChkSinNota", QStringLiteral("No imprimir nota"), QStringLiteral("(F7)")), Qt::NoFocus);
    Chk2daopcion = ui::withFocus(ui::checkBox(GroupBox1, "Chk2daopcion", u("2da. opción de impresión"), QStringLiteral("(F6)")), Qt::NoFocus);
    ChkFactura = ui::withFocus(ui::checkBox(GroupBox1, "ChkFactura", QStringLiteral("Imprimir factura sin ticket"), QStringLiteral("(F8)")), Qt::NoFocus);
    abajo->addWidget(ChkParcialidades, 0, 0, 1, 2);
    abajo->addWidget(ChkSinNota, 1, 0);
    abajo->addWidget(Chk2daopcion, 1, 1);
    abajo->addWidget(ChkFactura, 2, 0, 1, 2);
    AcCobrar2 = new QAction(QStringLiteral("Cobrar"), this);
    AcCobrar2->setObjectName(QStringLiteral("AcCobrar2"));
    AcCancelar2 = new QAction(QStringLiteral("Cancelar"), this);
    AcCancelar2->setObjectName(QStringLiteral("AcCancelar2"));
    Button25 = ui::withFocus(ui::pushButton(GroupBox1, "Button25", AcCobrar2->text()), Qt::NoFocus);
    Button26 = ui::withFocus(ui::pushButton(GroupBox1, "Button26", AcCancelar2->text()), Qt::NoFocus);
    for (QPushButton* b : {Button25, Button26}) {
        b->setMinimumSize(130, 44);
        QFont f = b->font();
        f.setPointSize(12);
        f.setBold(true);
        b->setFont(f);
    }
    connect(Button25, &QPushButton::clicked, AcCobrar2, &QAction::trigger);
    connect(Button26, &QPushButton::clicked, AcCancelar2, &QAction::trigger);
    connect(AcCobrar2, &QAction::changed, Button25, [this] { Button25->setEnabled(AcCobrar2->isEnabled()); });
    auto* acciones = new QHBoxLayout;
    construirRemision(acciones);
    construirApartado(acciones);
    acciones->addStretch(1);
    acciones->addWidget(Button25);
    acciones->addWidget(Button26);
    abajo->addLayout(acciones, 3, 0, 1, 2);
    panel->addLayout(abajo, 1, 1);
    panel->setColumnStretch(0, 1);
    panel->setColumnStretch(1, 1);

    GroupBox1->setMinimumWidth(760);
    GroupBox1->resize(GroupBox1->sizeHint().expandedTo(QSize(760, 520)));
    GroupBox1->hide();

    connect(AcCobrar2, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcCobrar2Execute));
    connect(AcCancelar2, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcCancelar2Execute));
    connect(BtnEliminarPago, &QPushButton::clicked, this, ui::guarded(this, &TFrmVentas::BtnEliminarPagoClick));
    connect(BtnCalc1, &QPushButton::clicked, this, ui::guarded(this, &TFrmVentas::BtnCalc1Click));
    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TFrmVentas::BtnBuscarClick));
    connect(chkcredito, &QCheckBox::toggled, this, ui::guarded(this, &TFrmVentas::chkcreditoClick));
    connect(CmbPlazos, &QComboBox::activated, this, ui::guarded(this, &TFrmVentas::CmbPlazosChange));
    connect(ChkBancos, &QCheckBox::clicked, this, ui::guarded(this, &TFrmVentas::ChkBancosClick));
    connect(ChkSinNota, &QCheckBox::toggled, this, ui::guarded(this, &TFrmVentas::ChkSinNotaClick));
    connect(ChkFactura, &QCheckBox::clicked, this, ui::guarded(this, &TFrmVentas::ChkFacturaClick));
    // The salesperson the list shows, however it is chosen (the finder picks one by name).
    connect(LstVendedores, &QComboBox::currentIndexChanged, this, [this](int i) {
        venta_.PonerVendedor(i >= 0 && i < IndiceVendedores.size() ? IndiceVendedores[i] : 0);
    });
    for (QLineEdit* caja : {TxtCantidadCobro, TxtCuenta, TxtInfoExtra})
        ResaltarAlEnfocar(caja);
    for (QWidget* w : {static_cast<QWidget*>(TxtCantidadCobro), static_cast<QWidget*>(TxtCuenta),
                       static_cast<QWidget*>(TxtInfoExtra), static_cast<QWidget*>(LstPagos)})
        w->installEventFilter(this);

    espera_ = std::make_unique<cards::TEsperaEnPantalla>(this);
    tarjetas_ = std::make_unique<TTarjetasDelPanel>(espera_.get());
    PausaDeReconexion = [](int intento) {
        QApplication::processEvents();
        cards::EsperarSinEntradas(intento * 1000);
    };
    llenarListasDelPanel();
    reiniciarPanel();
}

void TFrmVentas::llenarListasDelPanel()
{
    CmbPlazos->clear();
    indiceplazos = {0};
    CmbPlazos->addItem(QStringLiteral("Un Solo Pago"));
    for (const TOpcionDeVenta& plazo : PlazosDeVenta()) {
        indiceplazos.append(plazo.Id);
        CmbPlazos->addItem(plazo.Nombre);
    }
    CmbPlazos->setCurrentIndex(0);

    LstVendedores->clear();
    IndiceVendedores.clear();
    for (const TOpcionDeVenta& vendedor : VendedoresDeVenta()) {
        IndiceVendedores.append(vendedor.Id);
        LstVendedores->addItem(vendedor.Nombre);
    }
    LstVendedores->setCurrentIndex(-1);

    // The second printing option exists only where the workstation set one up.
    Chk2daopcion->setVisible(core::Sesion().Conf2daopcion == 1);

    CmbCuentas->clear();
    cuentas_.clear();
    for (const TOpcionDeVenta& cuenta : CuentasDeBanco()) {
        cuentas_.append(cuenta.Id);
        CmbCuentas->addItem(cuenta.Nombre);
    }
    CmbCuentas->setCurrentIndex(-1);

    CmbMedios->clear();
    CmbMedios->addItems(MediosDeMercadotecnia());
    CmbMedios->setCurrentIndex(-1);
}

void TFrmVentas::permisosDelPanel()
{
    const std::pair<QPushButton*, int> porModulo[] = {
        {Button27, core::ModCobroEnEfectivo},
        {Button30, core::ModCobroEnEfectivo},
        {Button31, core::ModCobroConTarjeta},
        {Button32, core::ModCobroConTarjeta},
        {Button33, core::ModCobroConChequeYTransferencia},
        {Button34, core::ModCobroConChequeYTransferencia},
        {Button35, core::ModCobroPorDefinir},
    };
    for (const auto& [b, modulo] : porModulo)
        b->setEnabled(core::Activado(modulo));
    ChkParcialidades->setEnabled(core::Activado(core::ModPagoEnParcialidades));
    ChkSinNota->setEnabled(core::Activado(core::ModVentaSinNota));
    AcRemision->setEnabled(core::Activado(core::ModRemisiones));
    AcApartado->setEnabled(core::Activado(core::ModApartados));
}

// ---- Opening, showing and leaving ----

void TFrmVentas::habilitarPantalla(bool habilitada)
{
    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel4), static_cast<QWidget*>(Panel3),
                       static_cast<QWidget*>(SVTools)})
        w->setEnabled(habilitada);
}

TAjustesDeCobro TFrmVentas::ajustesDeCobro() const
{
    const TSesion& s = core::Sesion();
    TAjustesDeCobro a;
    a.CantidadPagada = s.ConfCantidadPagada == 1;
    a.CreditoAutomatico = s.ConfCreditoAutomatico == 1;
    a.ForzarMercadotecnia = s.ConfForzarMerca == 1;
    a.SiempreVendedor = s.ConfSiempreVendedor == 1;
    a.SiempreBancos = s.ConfSiempreBancos == 1;
    a.DiasCreditoTolerados = s.ConfDiasCreditoV;
    a.TipoDeCambio = s.ConfTipoCambio;
    return a;
}

void TFrmVentas::AcCobrarExecute()
{
    if (!AcCobrar->isEnabled())
        return;
    anotar(QStringLiteral("Presione Aceptar"));
    registrarPagos();
    if (venta_.Lineas() <= 0)
        return;
    if (venta_.Totales().Total == 0 && !core::Activado(core::ModCobrarVentasEnCero))
        return;
    if (core::Sesion().ConfVenGraSubProds == 1) {
        if (const auto r = venta_.RevisarSubproductos()) {
            ui::ShowMessage(*r);
            TxtCodigo->setFocus();
            return;
        }
    }
    if (const auto r = venta_.RevisarPisos(!core::Activado(core::ModVenderAbajoDelCosto),
                                           !core::Activado(core::ModVenderAbajoDelPrecio1))) {
        ui::ShowMessage(*r);
        return;
    }
    Button37->setEnabled(!venta_.Monedero().isEmpty());
    SvProdTools->hide();
    Edit4->hide();
    habilitarPantalla(false);
    TPanelDePagos& cobro = venta_.AbrirCobro(ajustesDeCobro());
    if (TTarjetasDelPanel::Conectado())
        cobro.PonerConector(tarjetas_.get());
    resizeEvent(nullptr);
    GroupBox1->show();
    GroupBox1->raise();
    chkcredito->setChecked(false);
    ChkParcialidades->setChecked(false);
    Label27->setText(QStringLiteral("T.C.: ") + text::FormatMoney(core::Sesion().ConfTipoCambio));
    mostrarPagos();
    TxtCantidadCobro->setEnabled(true);
    TxtCantidadCobro->setFocus();
}

void TFrmVentas::AcCancelar2Execute()
{
    anotar(QStringLiteral("Presione Cancelar Cobro"));
    registrarPagos();
    if (TPanelDePagos* cobro = venta_.Cobro()) {
        if (const TRechazo r = cobro->Cancelar()) {
            ui::ShowMessage(*r);
            return;
        }
    }
    core::MostrarTeclado(false);
    GroupBox1->hide();
    venta_.CerrarCobro();
    mostrarPagos();
    habilitarPantalla(true);
    ChkBancos->setChecked(false);
    CmbCuentas->setEnabled(false);
    TxtCodigo->setFocus();
    TxtCantidadCobro->setEnabled(true);
    CmbPlazos->setEnabled(false);
    AcCobrar2->setEnabled(true);
    ChkBancos->setEnabled(true);
}

// The screen's reset of the panel: payments, boxes, switches and the card texts.
void TFrmVentas::reiniciarPanel()
{
    venta_.CerrarCobro();
    {
        const QSignalBlocker bloqueo(chkcredito);
        chkcredito->setChecked(false);
        chkcredito->setText(QStringLiteral("No"));
    }
    CmbPlazos->setCurrentIndex(0);
    CmbPlazos->setEnabled(false);
    for (QCheckBox* c : {ChkParcialidades, ChkSinNota, ChkFactura, Chk2daopcion, Chk2daRem})
        c->setChecked(false);
    ChkBancos->setChecked(false);
    ChkBancos->setEnabled(true);
    CmbCuentas->setCurrentIndex(-1);
    CmbCuentas->setEnabled(false);
    CmbMedios->setCurrentIndex(-1);
    if (core::Sesion().ConfBloVendedor == 0)
        LstVendedores->setCurrentIndex(-1);
    TxtCantidadCobro->clear();
    TxtCuenta->clear();
    TxtInfoExtra->clear();
    tarjetas_->Cobro().Reiniciar();
    habilitarPantalla(true);
    mostrarPagos();
    Label9->clear();
    Label28->clear();
}

// The list, the balance, the "Cobrar" state and the account digits as the panel's rules hold them.
void TFrmVentas::mostrarPagos()
{
    LstPagos->clear();
    const double tipoDeCambio = core::Sesion().ConfTipoCambio;
    const TPanelDePagos* cobro = venta_.Cobro();
    if (!cobro) {
        Lblcuenta->hide();
        TxtCuenta->hide();
        return;
    }
    for (const TPago& pago : cobro->Pagos()) {
        auto* entrada = new QTreeWidgetItem(LstPagos);
        entrada->setText(0, LeyendaDePago(pago.Tipo));
        entrada->setText(1, text::FormatMoney(pago.Cantidad()));
        entrada->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        entrada->setText(2, pago.Importe);
        entrada->setText(3, pago.Referencia);
    }
    if (LstPagos->topLevelItemCount() > 0)
        LstPagos->scrollToItem(LstPagos->topLevelItem(LstPagos->topLevelItemCount() - 1));
    const double cambio = cobro->Balance();
    QPalette colores = Label9->palette();
    colores.setColor(QPalette::Window, Qt::black);
    colores.setColor(QPalette::WindowText, cambio < 0 ? Qt::red : Qt::white);
    Label9->setPalette(colores);
    Label9->setText(text::FormatMoney(cambio));
    Label28->setText(tipoDeCambio != 0 ? text::FormatMoney(cambio / tipoDeCambio) + QStringLiteral(" Dólares") : QString());
    AcCobrar2->setEnabled(cobro->CobroHabilitado());
    const bool cuenta = PideCuenta(cobro->Pagos());
    Lblcuenta->setVisible(cuenta);
    TxtCuenta->setVisible(cuenta);
}

void TFrmVentas::registrarPagos()
{
    if (const TPanelDePagos* cobro = venta_.Cobro())
        for (const TPago& pago : cobro->Pagos())
            anotar(LeyendaDePago(pago.Tipo));
}

// ---- Payments ----

void TFrmVentas::botonDePago(TMetodoPago tipo, const char* texto)
{
    anotar(QStringLiteral("Capture ") + TxtCantidadCobro->text());
    anotar(QString::fromUtf8(texto));
    AgregarPago(tipo);
    registrarPagos();
}

void TFrmVentas::AgregarPago(TMetodoPago Tipo)
{
    TPanelDePagos* cobro = venta_.Cobro();
    if (!cobro)
        return;
    const QString texto = TxtCantidadCobro->text();
    TxtCantidadCobro->clear();
    const double saldoMonedero = Tipo == TMetodoPago::ZTMonedero ? SaldoDelMonedero(venta_.Monedero()) : 0;
    const TRechazo r = cobro->AgregarPago(Tipo, texto, saldoMonedero);
    const QString cuenta = tarjetas_->TomarCuenta();
    if (!cuenta.isEmpty())
        TxtCuenta->setText(cuenta);
    mostrarPagos();
    if (r) {
        ui::ShowMessage(*r);
        TxtCantidadCobro->setFocus();
    }
}

void TFrmVentas::BtnEliminarPagoClick()
{
    anotar(QStringLiteral("Presione Eliminar"));
    QTreeWidgetItem* elegido = LstPagos->currentItem();
    TPanelDePagos* cobro = venta_.Cobro();
    if (!cobro || !elegido)
        return;
    if (const TRechazo r = cobro->EliminarPago(LstPagos->indexOfTopLevelItem(elegido))) {
        ui::ShowMessage(*r);
        return;
    }
    mostrarPagos();
    TxtCantidadCobro->setFocus();
}

void TFrmVentas::BtnCalc1Click()
{
    anotar(QStringLiteral("Presione Calculadora"));
    if (!FrmCalculadora)
        return;
    // The calculator takes the typed amount and writes its result back into the box.
    FrmCalculadora->AbrirDesde(TxtCantidadCobro, 1);
}

void TFrmVentas::BtnBuscarClick()
{
    BuscarVendedor(VentanaVentas, this);
    TxtCantidadCobro->setFocus();
}

// ---- Credit and plans ----

TCreditoDelCliente TFrmVentas::creditoDelCliente() const
{
    return LeerCreditoDelCliente(venta_.IdCliente(), core::Activado(core::ModVenderACredito));
}

void TFrmVentas::creditoApagado()
{
    if (TPanelDePagos* cobro = venta_.Cobro())
        cobro->DesactivarCredito();
    venta_.PonerPlan(std::nullopt);
    CmbPlazos->setCurrentIndex(0);
    CmbPlazos->setEnabled(false);
    ChkBancos->setEnabled(true);
    CmbCuentas->setEnabled(true);
    mostrarPagos();
}

void TFrmVentas::chkcreditoClick()
{
    chkcredito->setText(chkcredito->isChecked() ? QStringLiteral("Si") : QStringLiteral("No"));
    TPanelDePagos* cobro = venta_.Cobro();
    if (!cobro)
        return;
    if (!chkcredito->isChecked()) {
        creditoApagado();
        return;
    }
    const TCreditoDelCliente cliente = creditoDelCliente();
    if (const TRechazo r = cobro->ActivarCredito(cliente, QDateTime::currentDateTime())) {
        ui::ShowMessage(*r);
        chkcredito->setChecked(false); // runs the switch-off
        if (cliente.PermisoCredito && cliente.Cliente == 0)
            Button22->setFocus();
        return;
    }
    CmbPlazos->setEnabled(true);
    ChkBancos->setChecked(false);
    ChkBancos->setEnabled(false);
    CmbCuentas->setEnabled(false);
    mostrarPagos();
}

void TFrmVentas::CmbPlazosChange()
{
    TPanelDePagos* cobro = venta_.Cobro();
    if (!cobro)
        return;
    const int i = CmbPlazos->currentIndex();
    if (i <= 0 || i >= indiceplazos.size()) {
        cobro->QuitarPlan();
        venta_.PonerPlan(std::nullopt);
        return;
    }
    const std::optional<TPlanDeVenta> elegido = PlanDeVenta(indiceplazos[i]);
    if (!elegido)
        return;
    venta_.PonerPlan(elegido);
    const TPlanConIntereses plan = cobro->ElegirPlan(elegido->Intereses, elegido->Enganche);
    mostrarPagos();
    TxtCantidadCobro->setText(text::FloatToStr(plan.Enganche));
    AcCobrar2->setEnabled(true);
}

void TFrmVentas::ChkBancosClick()
{
    if (!ChkBancos->isChecked()) {
        CmbCuentas->setEnabled(false);
        return;
    }
    if (!venta_.Cliente()) {
        ui::ShowMessage(QStringLiteral("Por favor selecciona un cliente, Gracias!"));
        ChkBancos->setChecked(false);
        Button22->setFocus();
        return;
    }
    CmbCuentas->setEnabled(true);
    if (GroupBox1->isVisible()) {
        CmbCuentas->setFocus();
        CmbCuentas->showPopup();
    }
}

void TFrmVentas::ChkSinNotaClick()
{
    const bool sinNota = ChkSinNota->isChecked();
    for (QCheckBox* c : {chkcredito, ChkFactura, Chk2daopcion}) {
        if (sinNota)
            c->setChecked(false);
        c->setEnabled(!sinNota);
    }
}

void TFrmVentas::ChkFacturaClick()
{
    if (ChkFactura->isChecked() && !venta_.Cliente()) {
        ui::ShowMessage(QStringLiteral("Por favor selecciona un cliente"));
        ChkFactura->setChecked(false);
    }
}

// ---- Charging ----

void TFrmVentas::volverAlPanel()
{
    habilitarPantalla(false);
    GroupBox1->show();
    GroupBox1->raise();
    TxtCantidadCobro->setFocus();
}

TDatosDelCobro TFrmVentas::datosDelCobro() const
{
    TDatosDelCobro datos;
    datos.PendienteDeEntrega = ChkParcialidades->isChecked();
    datos.InfoExtra = TxtInfoExtra->text();
    datos.Cuenta = TxtCuenta->text();
    datos.Mercadotecnia = CmbMedios->currentIndex() >= 0 ? CmbMedios->currentText() : QString();
    const int cuenta = CmbCuentas->currentIndex();
    if (ChkBancos->isChecked() && cuenta >= 0 && cuenta < cuentas_.size())
        datos.CuentaBanco = cuentas_[cuenta];
    datos.DatosEVO = tarjetas_->Cobro().DatosEVO();
    datos.BoucherEVO = tarjetas_->Cobro().MensajeEVO();
    datos.TransaccionesEVO = tarjetas_->Cobro().TransaccionesEVO();
    return datos;
}

void TFrmVentas::AcCobrar2Execute()
{
    anotar(QStringLiteral("Presione Cobrar"));
    registrarPagos();
    TPanelDePagos* cobro = venta_.Cobro();
    if (venta_.EnProceso() || !cobro)
        return;
    venta_.PonerEnProceso(true);
    const auto fin = qScopeGuard([this] { venta_.PonerEnProceso(false); });
    GroupBox1->hide();
    QApplication::processEvents();

    const TSesion& s = core::Sesion();
    const bool creditoAntes = cobro->Credito();
    const bool efectivoAutomatico = cobro->Balance() < 0 && !creditoAntes && s.ConfCreditoAutomatico != 1;
    const QString tecleado = TxtCantidadCobro->text();
    bool bancos = ChkBancos->isChecked();
    const TRechazo r = cobro->Cobrar(creditoDelCliente(), CmbMedios->currentIndex() >= 0,
                                      LstVendedores->currentIndex() >= 0, bancos, CmbCuentas->currentIndex() >= 0,
                                      QDateTime::currentDateTime(), tecleado);
    if (cobro->Credito() && !creditoAntes) {
        const QSignalBlocker bloqueo(chkcredito);
        chkcredito->setChecked(true);
        chkcredito->setText(QStringLiteral("Si"));
        CmbPlazos->setEnabled(true);
        ChkBancos->setChecked(false);
        ChkBancos->setEnabled(false);
        CmbCuentas->setEnabled(false);
    }
    if (bancos && !ChkBancos->isChecked()) {
        ChkBancos->setChecked(true);
        CmbCuentas->setEnabled(true);
    }
    if (r) {
        mostrarPagos();
        ui::ShowMessage(*r);
        volverAlPanel();
        if (*r == QLatin1String("Por favor selecciona un cliente, Gracias!"))
            Button22->setFocus();
        return;
    }
    habilitarPantalla(true);
    if (efectivoAutomatico) {
        anotar(QStringLiteral("Capture ") + tecleado);
        anotar(u("Se agrego como efectivo automático"));
        TxtCantidadCobro->clear();
        registrarPagos();
    }
    mostrarPagos();

    // The customer's own salesperson is the sale's, whoever the list showed.
    if (const auto& cliente = venta_.Cliente(); cliente && cliente->Vendedor > 0) {
        const qsizetype suyo = IndiceVendedores.indexOf(cliente->Vendedor);
        if (suyo >= 0)
            LstVendedores->setCurrentIndex(int(suyo));
    }
    TVenta venta = venta_.Venta(datosDelCobro());
    // Asked before the save's transaction: a window never waits inside it.
    CapturarDatosExtras(venta);
    anotar(QStringLiteral("empiezo a guardar venta"));
    registrarPagos();
    const TResumenDePagos resumen = ResumirPagos(venta.Pagos, s.ConfTipoCambio, venta.Total);
    anotar(QStringLiteral("empiezo a guardar en saldos"));
    anotar(QStringLiteral("tmp_Efectivo:") + text::FloatToStr(resumen.EfectivoRecibido > 0 ? resumen.Efectivo : 0));
    anotar(QStringLiteral("tmp_Tarjeta:") + text::FloatToStr(resumen.TarjetaDebito + resumen.TarjetaCredito));
    anotar(QStringLiteral("tmp_Cheque:") + text::FloatToStr(resumen.Cheque + resumen.Transferencia));
    TVentaGuardada guardada;
    try {
        guardada = GuardadoVenta(core::Sesion().IdUsuario(), [this] { return IntentarReconexion(); }).Guardar(venta);
    } catch (const EVentaNoGuardada& e) {
        // Nothing was stored: the payments stay, so charging again saves the same sale once.
        guardadoFallido_ = true;
        ui::ShowMessage(e.Mensaje());
        volverAlPanel();
        anotar(QStringLiteral("Terminó proceso de venta."));
        return;
    }
    guardadoFallido_ = false;
    LblUltimoTotal->setText(QStringLiteral("Total: ") + text::FormatMoney(guardada.Total));
    LblUltimoPagado->setText(QStringLiteral("Pagado: ")
                             + text::FormatMoney(resumen.Efectivo + resumen.Dolares * s.ConfTipoCambio
                                                 + resumen.TarjetaDebito + resumen.TarjetaCredito + resumen.Cheque
                                                 + resumen.Transferencia));
    LblUltimoCambio->setText(text::FormatMoney(guardada.Cambio));
    core::MostrarTeclado(false);
    if (DocumentosDeLaVenta)
        DocumentosDeLaVenta(venta, guardada);
    ReiniciarVentas();
    anotar(QStringLiteral("Terminó proceso de venta."));
    TxtCodigo->setFocus();
    ChecaEfectivo();
    // The day's goods value: the sale is stored whatever becomes of it.
    try {
        core::SaveMercancias();
    } catch (const std::exception&) {
    }
}

void TFrmVentas::avisarCobrosSinVenta()
{
    if (!guardadoFallido_ || !venta_.Cobro())
        return;
    guardadoFallido_ = false;
    const QString aviso = RegistrarCobrosSinVenta(venta_.Cobro()->Pagos());
    if (!aviso.isEmpty())
        ui::ShowMessage(aviso);
}

void TFrmVentas::CapturarDatosExtras(TVenta& venta) const
{
    const TConfDatosExtras conf = LeerConfDatosExtras(core::Conexion(core::CnnPrincipal));
    const QList<TLineaDatosExtras> lineas = LineasQuePidenDatosExtras(venta.Lineas);
    if (!SePidenDatosExtras(conf.MostrarSiempre, int(lineas.size())))
        return;
    if (!FrmCapturaDatosExtras)
        FrmCapturaDatosExtras = new TFrmCapturaDatosExtras;
    // Closed without "Guardar": the sale goes on without extra data.
    if (!FrmCapturaDatosExtras->Capturar())
        return;
    venta.ConDatosExtras = true;
    venta.ValoresDatosExtras = FrmCapturaDatosExtras->Valores();
    venta.LineasDatosExtras = lineas;
}

void TFrmVentas::EmitirDocumentos(const TVenta& venta, const TVentaGuardada& guardada)
{
    TDatosDocumentoVenta datos;
    datos.Nota = guardada.Nota;
    datos.Cliente = venta.Cliente;
    datos.SinNota = ChkSinNota->isChecked();
    datos.SegundaOpcion = Chk2daopcion->isChecked();
    datos.Factura = ChkFactura->isChecked();
    datos.Credito = venta.Credito;
    datos.MonederoVisible = guardada.SaldoMonedero.has_value();
    datos.SaldoMonedero = guardada.SaldoMonedero.value_or(0);
    // Top-ups come with their own folder: until then no sale carries a top-up text.
    datos.MensajeEVO = venta.BoucherEVO;
    datos.PagoConTarjeta = std::any_of(venta.Pagos.begin(), venta.Pagos.end(),
                                       [](const TPago& pago) { return pago.EsTarjeta(); });
    try {
        TDocumentosVenta(core::Sesion()).Emitir(datos);
    } catch (const std::exception& e) {
        // The sale is stored: a printer fault is told, and the screen goes on to the next sale.
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
}

void TFrmVentas::ChecaEfectivo()
{
    const TSesion& s = core::Sesion();
    if (s.ConfLimiteEfectivo == 0)
        return;
    const std::optional<double> acumulado = EfectivoAcumulado(core::Sesion().IdUsuario());
    if (!acumulado)
        return;
    if (*acumulado > s.ConfLimiteEfectivo) {
        ui::ShowMessage(QStringLiteral("Por favor realiza un retiro de efectivo para poder continuar. Gracias!"));
        BtnAceptar->hide();
    } else {
        BtnAceptar->show();
    }
}

bool TFrmVentas::IntentarReconexion()
{
    QApplication::processEvents();
    return ReconectarBases(PausaDeReconexion);
}

// ---- Keys ----

// The amount box (and the account box for "+", "-" and Enter): true when the key was used.
bool TFrmVentas::teclaDeCobro(QKeyEvent* tecla, bool cajaDeMonto)
{
    const int k = tecla->key();
    if (k == Qt::Key_Plus || k == Qt::Key_Minus) {
        BtnCalc1->click();
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (venta_.Cobro() && venta_.Cobro()->Balance() < 0 && core::Sesion().ConfCreditoAutomatico == 1)
            chkcredito->setChecked(true);
        if (AcCobrar2->isEnabled())
            AcCobrar2Execute();
        return true;
    }
    if (!cajaDeMonto || tecla->text().isEmpty())
        return false;
    const QChar c = tecla->text().at(0);
    const char letra = c.toUpper().toLatin1();
    for (size_t i = 0; i < std::size(BotonesDePago); ++i) {
        const TBotonDePago& d = BotonesDePago[i];
        if (d.letra != letra)
            continue;
        QPushButton* b = GroupBox1->findChild<QPushButton*>(QLatin1String(d.nombre));
        if (b && b->isEnabled())
            botonDePago(d.tipo, d.registroLetra);
        return true;
    }
    if (!c.isPrint() || c.isDigit())
        return false;
    const QChar separador = text::workstationLocale().decimalSeparator;
    const bool yaTiene = QString(TxtCantidadCobro->text()).remove(TxtCantidadCobro->selectedText()).contains(separador);
    return c != separador || yaTiene;
}

// The window's keys while the panel is shown.
bool TFrmVentas::teclaDelPanel(int tecla)
{
    auto alternar = [](QCheckBox* c) {
        if (c->isEnabled())
            c->click();
    };
    switch (tecla) {
    case Qt::Key_F3: BtnBuscar->click(); return true;
    case Qt::Key_F4:
        if (core::Activado(core::ModPagoEnParcialidades))
            alternar(ChkParcialidades);
        return true;
    case Qt::Key_F5: alternar(chkcredito); return true;
    case Qt::Key_F6: alternar(Chk2daopcion); return true;
    case Qt::Key_F7:
        if (core::Activado(core::ModVentaSinNota))
            alternar(ChkSinNota);
        return true;
    case Qt::Key_F8: alternar(ChkFactura); return true;
    case Qt::Key_F9:
        if (AcRemision->isEnabled())
            AcRemision->trigger();
        return true;
    case Qt::Key_F10:
        if (AcApartado->isEnabled())
            AcApartado->trigger();
        return true;
    default: return false;
    }
}
