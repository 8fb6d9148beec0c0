// The payment panel: its controls over the sale's payment rules (TPanelDePagos), the card
// buttons, the credit switch and the plans, and "Cobrar" handing the sale to its save.

#include "sales/PanelDeCobro.h"

#include "cards/EsperaEnPantalla.h"
#include "cards/LogEVO.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/BuscaVendedores.h"
#include "sales/Calculadora.h"
#include "sales/CapturaDatosExtras.h"
#include "sales/ConsultasDeVenta.h"
#include "sales/GuardadoVenta.h"
#include "sales/RecargasDeVenta.h"
#include "sales/DiarioDeCobros.h"
#include "platform/db/DbError.h"

#include <QUuid>
#include "sales/TarjetasDelPanel.h"
#include "sales/VentaEnCurso.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zant::sales {

namespace {

void anotar(const QString& mensaje)
{
    cards::GuardarLog(mensaje);
}

// The kind buttons: name, caption, hint, kind, the letter of the amount box and what each logs
// (the button, then the letter where it differs).
struct TBotonDePago
{
    // Also the object name by which teclaDeCobro finds the button again, so it has to be unique
    // inside the panel.
    const char* nombre;
    const char* caption;
    const char* hint;
    TMetodoPago tipo;
    char letra;
    const char* registro;
    const char* registroLetra;
};
// The order matters: construir pairs each row with the member pointer at the same position of its
// own array, so a row added or moved here needs the same change there.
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

TPanelDeCobro::TPanelDeCobro(TVentaEnCurso& venta, std::function<bool()> reconectar,
                             const QList<TDocumentoDelPanel>& documentos, QWidget* pantalla)
    : QGroupBox(QStringLiteral("Cobro"), pantalla)
    , venta_(venta)
    , reconectar_(std::move(reconectar))
{
    // The controls come first, because LlenarListas and Reiniciar write to them, and Reiniciar
    // also needs tarjetas_ to exist.
    construir(documentos);
    // The card flows' wait box stands over the whole screen.
    espera_ = std::make_unique<cards::TEsperaEnPantalla>(pantalla);
    // The key is handed over as a function, not as text: Reiniciar draws a new one for each sale,
    // and the card flows must read the current one.
    tarjetas_ = std::make_unique<TTarjetasDelPanel>(espera_.get(), [this] { return claveDeGuardado_; });
    LlenarListas();
    Reiniciar();
}

TPanelDeCobro::~TPanelDeCobro()
{
    // Withdraws the key that the last Reiniciar announced, so that each ClaveEnPantalla with true
    // has its counterpart.
    ClaveEnPantalla(claveDeGuardado_, false);
}

// Builds the controls and only then connects most of their handlers, so the initial states set
// along the way do not run code that expects a finished panel. The panel ends hidden; Abrir shows
// it.
void TPanelDeCobro::construir(const QList<TDocumentoDelPanel>& documentos)
{
    setObjectName(QStringLiteral("GroupBox1"));
    setAutoFillBackground(true);
    auto* panel = new QGridLayout(this);
    panel->setHorizontalSpacing(12);
    panel->setVerticalSpacing(6);

    // Left: the amount, the kinds, the list and the balance.
    auto* izquierda = new QVBoxLayout;
    auto* monto = new QHBoxLayout;
    TxtCantidadCobro = new QLineEdit(this);
    TxtCantidadCobro->setObjectName(QStringLiteral("TxtCantidadCobro"));
    QFont grande = TxtCantidadCobro->font();
    grande.setPointSize(18);
    TxtCantidadCobro->setFont(grande);
    TxtCantidadCobro->setAlignment(Qt::AlignRight);
    // The buttons of this panel take no focus: a click leaves the cursor in the amount box, where
    // the letters, Enter and the calculator keys are handled.
    BtnCalc1 = ui::withFocus(ui::pushButton(this, "BtnCalc1", QStringLiteral("Calc."), text::u8("(+ ó -)")), Qt::NoFocus);
    BtnCalc1->setMinimumHeight(TxtCantidadCobro->sizeHint().height());
    monto->addWidget(TxtCantidadCobro, 1);
    monto->addWidget(BtnCalc1);
    izquierda->addLayout(monto);

    auto* tipos = new QGridLayout;
    tipos->setSpacing(4);
    // One entry for each row of BotonesDePago, in the same order; the loop stores the new button
    // through the pointer at the row's index.
    QPushButton** botones[] = {&Button27, &Button30, &Button31, &Button32, &Button33,
                               &Button34, &Button35, &Button36, &Button37};
    int posicion = 0;
    for (size_t i = 0; i < std::size(BotonesDePago); ++i) {
        const TBotonDePago& d = BotonesDePago[i];
        QPushButton* b = ui::withFocus(ui::pushButton(this, d.nombre, text::u8(d.caption), QLatin1String(d.hint)), Qt::NoFocus);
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

    LstPagos = new QTreeWidget(this);
    LstPagos->setObjectName(QStringLiteral("LstPagos"));
    LstPagos->setColumnCount(4);
    LstPagos->setHeaderLabels({QStringLiteral("Medio"), QStringLiteral("Cantidad"), QString(), QString()});
    LstPagos->setRootIsDecorated(false);
    LstPagos->setColumnWidth(0, 130);
    LstPagos->setColumnWidth(1, 110);
    // The hidden columns carry the payment's Importe and Referencia, which mostrarPagos fills
    // along with the visible ones.
    LstPagos->setColumnHidden(2, true);
    LstPagos->setColumnHidden(3, true);
    LstPagos->setMinimumHeight(110);
    izquierda->addWidget(LstPagos, 1);
    BtnEliminarPago = ui::withFocus(ui::pushButton(this, "BtnEliminarPago", QStringLiteral("Eliminar"), QStringLiteral("(Supr ó Borrar)")), Qt::NoFocus);
    izquierda->addWidget(BtnEliminarPago);

    auto* saldo = new QGridLayout;
    saldo->addWidget(ui::label(this, QStringLiteral("Cambio")), 0, 0);
    Label9 = new QLabel(this);
    Label9->setObjectName(QStringLiteral("Label9"));
    QFont balance = Label9->font();
    balance.setPointSize(20);
    balance.setBold(true);
    Label9->setFont(balance);
    Label9->setAutoFillBackground(true);
    Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label9->setMinimumWidth(200);
    Label27 = new QLabel(QStringLiteral("T.C.: $0.00"), this);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label28 = new QLabel(this);
    Label28->setObjectName(QStringLiteral("Label28"));
    saldo->addWidget(Label9, 1, 0, 1, 2);
    saldo->addWidget(Label27, 2, 0);
    saldo->addWidget(Label28, 2, 1, Qt::AlignRight);
    izquierda->addLayout(saldo);
    panel->addLayout(izquierda, 0, 0, 2, 1);

    // Right: customer and credit, salesperson, the note's extra data and the switches.
    auto* derecha = new QVBoxLayout;
    Panel6 = new QFrame(this);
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
    cliente->addWidget(ui::label(Panel6, text::u8("Crédito")), 4, 0);
    cliente->addWidget(chkcredito, 4, 1);
    cliente->addWidget(CmbPlazos, 5, 0, 1, 3);
    derecha->addWidget(Panel6);

    auto* vendedor = new QGridLayout;
    LstVendedores = ui::withFocus(ui::comboBox(this, "LstVendedores"), Qt::ClickFocus);
    BtnBuscar = ui::withFocus(ui::pushButton(this, "BtnBuscar", QStringLiteral("Buscar"), QStringLiteral("(F3)")), Qt::NoFocus);
    vendedor->addWidget(ui::label(this, QStringLiteral("Vendedor/Repartidor:")), 0, 0, 1, 2);
    vendedor->addWidget(LstVendedores, 1, 0);
    vendedor->addWidget(BtnBuscar, 1, 1);
    vendedor->setColumnStretch(0, 1);
    derecha->addLayout(vendedor);

    Panel8 = new QFrame(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFrameShape(QFrame::StyledPanel);
    auto* extra = new QGridLayout(Panel8);
    ChkBancos = ui::withFocus(ui::checkBox(Panel8, "ChkBancos", QStringLiteral("Afectar Bancos")), Qt::NoFocus);
    CmbCuentas = ui::withFocus(ui::comboBox(Panel8, "CmbCuentas"), Qt::ClickFocus);
    CmbCuentas->setEnabled(false);
    TxtInfoExtra = new QLineEdit(Panel8);
    TxtInfoExtra->setObjectName(QStringLiteral("TxtInfoExtra"));
    TxtInfoExtra->setMaxLength(250);
    Lblcuenta = new QLabel(text::u8("Últimos 4 dígitos tarjeta/cuenta"), Panel8);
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
    extra->addWidget(ui::label(Panel8, text::u8("Información Extra de la Nota")), 2, 0);
    extra->addWidget(TxtInfoExtra, 3, 0);
    extra->addWidget(Lblcuenta, 4, 0);
    extra->addWidget(TxtCuenta, 5, 0);
    extra->addWidget(ui::label(Panel8, QStringLiteral("Mercadotecnia")), 6, 0);
    extra->addWidget(CmbMedios, 7, 0);
    derecha->addWidget(Panel8);
    derecha->addStretch(1);
    panel->addLayout(derecha, 0, 1);

    // Bottom right: the print and delivery switches, the screen's documents and the two buttons.
    auto* abajo = new QGridLayout;
    ChkParcialidades = ui::withFocus(ui::checkBox(this, "ChkParcialidades", text::u8("Entrega en parcialidades ó pendiente"), QStringLiteral("(F4)")), Qt::NoFocus);
    ChkSinNota = ui::withFocus(ui::checkBox(this, "ChkSinNota", QStringLiteral("No imprimir nota"), QStringLiteral("(F7)")), Qt::NoFocus);
    Chk2daopcion = ui::withFocus(ui::checkBox(this, "Chk2daopcion", text::u8("2da. opción de impresión"), QStringLiteral("(F6)")), Qt::NoFocus);
    ChkFactura = ui::withFocus(ui::checkBox(this, "ChkFactura", QStringLiteral("Imprimir factura sin ticket"), QStringLiteral("(F8)")), Qt::NoFocus);
    abajo->addWidget(ChkParcialidades, 0, 0, 1, 2);
    abajo->addWidget(ChkSinNota, 1, 0);
    abajo->addWidget(Chk2daopcion, 1, 1);
    abajo->addWidget(ChkFactura, 2, 0, 1, 2);
    AcCobrar2 = new QAction(QStringLiteral("Cobrar"), this);
    AcCobrar2->setObjectName(QStringLiteral("AcCobrar2"));
    AcCancelar2 = new QAction(QStringLiteral("Cancelar"), this);
    AcCancelar2->setObjectName(QStringLiteral("AcCancelar2"));
    Button25 = ui::withFocus(ui::pushButton(this, "Button25", AcCobrar2->text()), Qt::NoFocus);
    Button26 = ui::withFocus(ui::pushButton(this, "Button26", AcCancelar2->text()), Qt::NoFocus);
    for (QPushButton* b : {Button25, Button26}) {
        b->setMinimumSize(130, 44);
        QFont f = b->font();
        f.setPointSize(12);
        f.setBold(true);
        b->setFont(f);
    }
    // The action holds the state and the button follows it. mostrarPagos enables or disables
    // AcCobrar2, the changed signal copies that to Button25, and teclaDeCobro asks the action
    // before Enter charges.
    connect(Button25, &QPushButton::clicked, AcCobrar2, &QAction::trigger);
    connect(Button26, &QPushButton::clicked, AcCancelar2, &QAction::trigger);
    connect(AcCobrar2, &QAction::changed, Button25, [this] { Button25->setEnabled(AcCobrar2->isEnabled()); });
    auto* acciones = new QHBoxLayout;
    // The documents belong to the screen: their actions stay its own, while the option widgets are
    // placed in this layout and so become children of the panel. Tecla later looks up
    // accionesPorTecla_ to run an action by its key.
    for (const TDocumentoDelPanel& documento : documentos) {
        QAction* accion = documento.Accion;
        auto* boton = new QPushButton(accion->text(), this);
        boton->setObjectName(documento.Boton);
        boton->setToolTip(accion->toolTip());
        boton->setFocusPolicy(Qt::NoFocus);
        boton->setMinimumSize(110, 44);
        connect(boton, &QPushButton::clicked, accion, &QAction::trigger);
        connect(accion, &QAction::changed, boton, [boton, accion] { boton->setEnabled(accion->isEnabled()); });
        acciones->addWidget(documento.Opcion);
        acciones->addWidget(boton);
        accionesPorTecla_.append({documento.Tecla, accion});
    }
    acciones->addStretch(1);
    acciones->addWidget(Button25);
    acciones->addWidget(Button26);
    abajo->addLayout(acciones, 3, 0, 1, 2);
    panel->addLayout(abajo, 1, 1);
    panel->setColumnStretch(0, 1);
    panel->setColumnStretch(1, 1);

    setMinimumWidth(760);
    resize(sizeHint().expandedTo(QSize(760, 520)));
    hide();

    connect(AcCobrar2, &QAction::triggered, this, ui::guarded(this, &TPanelDeCobro::AcCobrar2Execute));
    connect(AcCancelar2, &QAction::triggered, this, ui::guarded(this, &TPanelDeCobro::AcCancelar2Execute));
    connect(BtnEliminarPago, &QPushButton::clicked, this, ui::guarded(this, &TPanelDeCobro::BtnEliminarPagoClick));
    connect(BtnCalc1, &QPushButton::clicked, this, ui::guarded(this, &TPanelDeCobro::BtnCalc1Click));
    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TPanelDeCobro::BtnBuscarClick));
    // The choice of signal matters. toggled also fires when the program changes the box, so
    // unchecking chkcredito or ChkSinNota in code runs its handler; clicked and activated answer
    // only to a user action or click(). Code that changes ChkBancos, ChkFactura or CmbPlazos must
    // therefore adjust the dependent controls itself.
    connect(chkcredito, &QCheckBox::toggled, this, ui::guarded(this, &TPanelDeCobro::chkcreditoClick));
    connect(CmbPlazos, &QComboBox::activated, this, ui::guarded(this, &TPanelDeCobro::CmbPlazosChange));
    connect(ChkBancos, &QCheckBox::clicked, this, ui::guarded(this, &TPanelDeCobro::ChkBancosClick));
    connect(ChkSinNota, &QCheckBox::toggled, this, ui::guarded(this, &TPanelDeCobro::ChkSinNotaClick));
    connect(ChkFactura, &QCheckBox::clicked, this, ui::guarded(this, &TPanelDeCobro::ChkFacturaClick));
    // The salesperson the list shows, however it is chosen (the finder picks one by name).
    connect(LstVendedores, &QComboBox::currentIndexChanged, this, [this](int i) {
        venta_.PonerVendedor(i >= 0 && i < IndiceVendedores.size() ? IndiceVendedores[i] : 0);
    });
    for (QLineEdit* caja : {TxtCantidadCobro, TxtCuenta, TxtInfoExtra})
        ResaltarAlEnfocar(caja);
    // Key presses in these widgets pass through eventFilter before the widgets see them; without
    // this the payment letters would be typed into the amount.
    for (QWidget* w : {static_cast<QWidget*>(TxtCantidadCobro), static_cast<QWidget*>(TxtCuenta),
                       static_cast<QWidget*>(TxtInfoExtra), static_cast<QWidget*>(LstPagos)})
        w->installEventFilter(this);
}

// Ties the "Buscar" button (F2) to the screen's own action, both ways: the click triggers it and
// its enabled state is copied back. Call it once, since a second call would connect again and each
// click would trigger the action twice.
void TPanelDeCobro::UsarAccionDeCliente(QAction* seleccionarCliente)
{
    connect(Button22, &QPushButton::clicked, seleccionarCliente, &QAction::trigger);
    connect(seleccionarCliente, &QAction::changed, Button22,
            [this, seleccionarCliente] { Button22->setEnabled(seleccionarCliente->isEnabled()); });
}

// Fills each list next to a parallel list of ids, so an index in the combo is also the index of
// its id. Both must be filled in step.
void TPanelDeCobro::LlenarListas()
{
    CmbPlazos->clear();
    // The leading 0 stands for "Un Solo Pago". With plans 7 and 9 the ids are {0, 7, 9}, so
    // choosing index 2 gives plan 9 and index 0 means no plan.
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
        // The id goes in before the name: adding the first item to an empty combo selects it, and
        // the handler looks up its id at once. The -1 set after the loop then leaves the sale
        // without a salesperson.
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
    // Nothing preselected: AcCobrar2Execute tells the payment rules whether an index was chosen,
    // and a default here would count as the cashier's answer.
    CmbMedios->setCurrentIndex(-1);
}

// Enables the controls according to the user's permissions. A disabled kind button also blocks its
// letter, because teclaDeCobro checks the button. Button37 is not in the table, since Abrir
// decides it from the sale's wallet.
void TPanelDeCobro::AplicarPermisos()
{
    LstVendedores->setEnabled(core::Activado(core::ModSeleccionarVendedor));
    const std::pair<QPushButton*, int> porModulo[] = {
        {Button27, core::ModCobroEnEfectivo}, {Button30, core::ModCobroEnEfectivo},           {Button31, core::ModCobroConTarjeta},
        {Button32, core::ModCobroConTarjeta}, {Button33, core::ModCobroConChequeYTransferencia}, {Button34, core::ModCobroConChequeYTransferencia},
        {Button35, core::ModCobroPorDefinir},
    };
    for (const auto& [b, modulo] : porModulo)
        b->setEnabled(core::Activado(modulo));
    ChkParcialidades->setEnabled(core::Activado(core::ModPagoEnParcialidades));
    ChkSinNota->setEnabled(core::Activado(core::ModVentaSinNota));
}

// ---- Opening, showing and leaving ----

TAjustesDeCobro TPanelDeCobro::ajustesDeCobro() const
{
    // Taken from the session at each opening, so a changed setting applies from the next time the
    // panel opens. The switches count as on only when their value is exactly 1.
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

// Starts the charge of the current sale. AbrirCobro has to come before the controls are reset,
// because chkcreditoClick and mostrarPagos work on the open charge and do nearly nothing without
// one.
void TPanelDeCobro::Abrir()
{
    Button37->setEnabled(!venta_.Monedero().isEmpty());
    emit PantallaHabilitada(false);
    TPanelDePagos& cobro = venta_.AbrirCobro(ajustesDeCobro());
    // Without a connected terminal no connector is set, and the payment rules work without the
    // card flows of TTarjetasDelPanel.
    if (TTarjetasDelPanel::Conectado())
        cobro.PonerConector(tarjetas_.get());
    show();
    raise();
    // When the box was still checked, this runs chkcreditoClick and with it the whole switch-off:
    // credit, plan and the controls that depend on them. When it was already clear, no signal is
    // sent.
    chkcredito->setChecked(false);
    ChkParcialidades->setChecked(false);
    Label27->setText(QStringLiteral("T.C.: ") + text::FormatMoney(core::Sesion().ConfTipoCambio));
    mostrarPagos();
    // Comes after the charge is open so that the customer's own salesperson, if the list has one,
    // is what the cashier sees from the start.
    MostrarVendedorDeLaNota();
    TxtCantidadCobro->setEnabled(true);
    TxtCantidadCobro->setFocus();
}

// Leaves the charge without selling. The payments are logged first, because after CerrarCobro
// there is nothing left to read. The key and guardadoIncierto_ stay as they are, so charging the
// same sale again still asks about an earlier save of uncertain outcome; Reiniciar is where both
// change.
void TPanelDeCobro::AcCancelar2Execute()
{
    anotar(QStringLiteral("Presione Cancelar Cobro"));
    RegistrarPagos();
    if (TPanelDePagos* cobro = venta_.Cobro()) {
        // The payment rules may refuse to let go of the charge. Then the panel stays open with its
        // payments untouched and the screen stays disabled.
        if (const TRechazo r = cobro->Cancelar()) {
            ui::ShowMessage(*r);
            return;
        }
    }
    core::MostrarTeclado(false);
    hide();
    venta_.CerrarCobro();
    // With the charge closed this only empties the list and hides the account box. It returns
    // before it reaches AcCobrar2, which is why the action is enabled by hand further down.
    mostrarPagos();
    emit PantallaHabilitada(true);
    ChkBancos->setChecked(false);
    CmbCuentas->setEnabled(false);
    emit Cancelado();
    TxtCantidadCobro->setEnabled(true);
    CmbPlazos->setEnabled(false);
    AcCobrar2->setEnabled(true);
    ChkBancos->setEnabled(true);
}

void TPanelDeCobro::Cancelar()
{
    AcCancelar2Execute();
}

// Prepares the panel for a new sale: closes any charge, draws a new key and returns the controls
// to their initial state. It also forgets a failed save, so AvisarCobrosSinVenta has to run before
// it if the charges of that sale still need reporting.
void TPanelDeCobro::Reiniciar()
{
    guardadoFallido_ = false;
    ClaveEnPantalla(claveDeGuardado_, false);
    // One key per sale, not per attempt: repeated attempts to charge go to Guardar under the same
    // key, which lets it recognise a sale that an earlier attempt stored. The old key is withdrawn
    // before the new one is announced.
    claveDeGuardado_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ClaveEnPantalla(claveDeGuardado_, true);
    guardadoIncierto_ = false;
    venta_.CerrarCobro();
    {
        // Blocked so that the reset does not run chkcreditoClick. Its caption normally comes from
        // that handler, so it is set here as well.
        const QSignalBlocker bloqueo(chkcredito);
        chkcredito->setChecked(false);
        chkcredito->setText(QStringLiteral("No"));
    }
    CmbPlazos->setCurrentIndex(0);
    CmbPlazos->setEnabled(false);
    // Unchecking ChkSinNota runs ChkSinNotaClick, which enables again the credit, invoice and
    // second option switches that it had turned off.
    for (QCheckBox* c : {ChkParcialidades, ChkSinNota, ChkFactura, Chk2daopcion})
        c->setChecked(false);
    ChkBancos->setChecked(false);
    ChkBancos->setEnabled(true);
    CmbCuentas->setCurrentIndex(-1);
    CmbCuentas->setEnabled(false);
    CmbMedios->setCurrentIndex(-1);
    // With the setting at a value other than 0 the chosen salesperson carries over to the next
    // sale.
    if (core::Sesion().ConfBloVendedor == 0)
        LstVendedores->setCurrentIndex(-1);
    TxtCantidadCobro->clear();
    TxtCantidadCobro->setEnabled(true);
    AcCobrar2->setEnabled(true);
    TxtCuenta->clear();
    TxtInfoExtra->clear();
    tarjetas_->Cobro().Reiniciar();
    emit PantallaHabilitada(true);
    // Without an open charge mostrarPagos returns before it writes the balance, so the two balance
    // labels are cleared separately.
    mostrarPagos();
    Label9->clear();
    Label28->clear();
}

// The list, the balance, the "Cobrar" state and the account digits as the panel's rules hold them.
void TPanelDeCobro::mostrarPagos()
{
    // The list is rebuilt from the payment rules each time, never edited in place, so its rows
    // keep the order of Pagos(). BtnEliminarPagoClick depends on that.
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
    // Negative means money is still missing, shown in red; zero or more is the change to give
    // back. A sale of 100 with 60 paid shows -40.
    const double cambio = cobro->Balance();
    QPalette colores = Label9->palette();
    colores.setColor(QPalette::Window, Qt::black);
    colores.setColor(QPalette::WindowText, cambio < 0 ? Qt::red : Qt::white);
    Label9->setPalette(colores);
    Label9->setText(text::FormatMoney(cambio));
    // A rate of 0 would divide by zero, so the label stays empty then. At a rate of 20, a change
    // of 50 reads 2.50.
    Label28->setText(tipoDeCambio != 0 ? text::FormatMoney(cambio / tipoDeCambio) + QStringLiteral(" Dólares") : QString());
    AcCobrar2->setEnabled(cobro->CobroHabilitado());
    // Depends on the payments as a whole, so adding or removing one can show or hide the account
    // box. Its text is kept while hidden, and Datos reads it either way.
    const bool cuenta = PideCuenta(cobro->Pagos());
    Lblcuenta->setVisible(cuenta);
    TxtCuenta->setVisible(cuenta);
}

void TPanelDeCobro::RegistrarPagos() const
{
    // Writes one log entry per payment held by the rules, and nothing when no charge is open.
    if (const TPanelDePagos* cobro = venta_.Cobro())
        for (const TPago& pago : cobro->Pagos())
            anotar(LeyendaDePago(pago.Tipo));
}

void TPanelDeCobro::RegistrarLista() const
{
    // Reads the names from the rows on display instead of from the charge, so it logs what the
    // list last showed.
    for (int i = 0; i < LstPagos->topLevelItemCount(); ++i)
        anotar(LstPagos->topLevelItem(i)->text(0));
}

// ---- What the screen reads ----

TDatosDelCobro TPanelDeCobro::Datos() const
{
    // Collects what the panel knows beyond the payments. AcCobrar2Execute passes the result to
    // venta_.Venta, so whatever should be saved must already be in the controls when this is
    // called.
    TDatosDelCobro datos;
    datos.PendienteDeEntrega = ChkParcialidades->isChecked();
    datos.InfoExtra = TxtInfoExtra->text();
    datos.Cuenta = TxtCuenta->text();
    datos.Mercadotecnia = CmbMedios->currentIndex() >= 0 ? CmbMedios->currentText() : QString();
    const int cuenta = CmbCuentas->currentIndex();
    // An account counts only while the switch is on: one left selected with ChkBancos off does not
    // go into the sale, and CuentaBanco keeps its default.
    if (ChkBancos->isChecked() && cuenta >= 0 && cuenta < cuentas_.size())
        datos.CuentaBanco = cuentas_[cuenta];
    datos.DatosEVO = tarjetas_->Cobro().DatosEVO();
    datos.BoucherEVO = tarjetas_->Cobro().MensajeEVO();
    datos.TransaccionesEVO = tarjetas_->Cobro().TransaccionesEVO();
    return datos;
}

QString TPanelDeCobro::InfoExtra() const
{
    return TxtInfoExtra->text();
}

void TPanelDeCobro::PonerInfoExtra(const QString& texto)
{
    TxtInfoExtra->setText(texto);
}

QString TPanelDeCobro::NombreDelCliente() const
{
    // The label's text, so it is the name MostrarCliente last wrote; a customer changed in the
    // sale shows here only after that call.
    return LblClienteNombre->text();
}

bool TPanelDeCobro::SinNota() const
{
    return ChkSinNota->isChecked();
}

bool TPanelDeCobro::SegundaOpcion() const
{
    return Chk2daopcion->isChecked();
}

bool TPanelDeCobro::Factura() const
{
    return ChkFactura->isChecked();
}

void TPanelDeCobro::MostrarCliente()
{
    const std::optional<TClienteVenta>& cliente = venta_.Cliente();
    LblIdCliente->setText(cliente ? QString::number(cliente->Id) : QString());
    LblClienteNombre->setText(cliente ? cliente->Nombre : QString());
    LblDomicilioCliente->setText(cliente ? cliente->Domicilio() : QString());
    LblColoniaTel->setText(cliente ? cliente->ColoniaTelefono() : QString());
}

void TPanelDeCobro::MostrarVendedor(int id)
{
    // An unknown id gives index -1, which clears the selection and, through the list's handler,
    // leaves the sale with salesperson 0.
    LstVendedores->setCurrentIndex(static_cast<int>(IndiceVendedores.indexOf(id)));
}

void TPanelDeCobro::MostrarVendedorDeLaNota()
{
    // The customer's own salesperson is the sale's, whoever the list showed.
    if (const auto& cliente = venta_.Cliente(); cliente && cliente->Vendedor > 0) {
        // When that salesperson is not in the list the current choice stays, unlike
        // MostrarVendedor, which would clear it.
        const qsizetype suyo = IndiceVendedores.indexOf(cliente->Vendedor);
        if (suyo >= 0)
            LstVendedores->setCurrentIndex(int(suyo));
    }
}

void TPanelDeCobro::MostrarVendedorDeNombre(const QString& nombre)
{
    // The name must match exactly, including upper and lower case. If it does not, findText gives
    // -1 and the selection is cleared.
    LstVendedores->setCurrentIndex(
        LstVendedores->findText(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Called once the sale already has its new customer, because both steps below read it from venta_.
// The account text is replaced even when the new customer's is empty.
void TPanelDeCobro::ClienteElegido(const QString& cuentaPago)
{
    TxtCuenta->setText(cuentaPago);
    MostrarVendedorDeLaNota();
    if (isVisible())
        TxtCantidadCobro->setFocus();
    // Credit depends on the customer, so the switch is evaluated again: if it is on, the new
    // customer's credit is checked and a refusal turns it off; if it is off, any plan is removed.
    chkcreditoClick();
}

// ---- Payments ----

void TPanelDeCobro::botonDePago(TMetodoPago tipo, const char* texto)
{
    // The typed amount is logged first because AgregarPago empties the box. The list of payments
    // logged at the end shows whether the payment went in.
    anotar(QStringLiteral("Capture ") + TxtCantidadCobro->text());
    anotar(QString::fromUtf8(texto));
    AgregarPago(tipo);
    RegistrarPagos();
}

void TPanelDeCobro::AgregarPago(TMetodoPago Tipo)
{
    TPanelDePagos* cobro = venta_.Cobro();
    if (!cobro)
        return;
    // The text is kept before the box is cleared and goes to the rules as typed. It is not put
    // back after a refusal, so the cashier types the amount again.
    const QString texto = TxtCantidadCobro->text();
    TxtCantidadCobro->clear();
    // The wallet's balance is looked up only for a wallet payment; the other kinds pass 0.
    const double saldoMonedero = Tipo == TMetodoPago::ZTMonedero ? SaldoDelMonedero(venta_.Monedero()) : 0;
    const TRechazo r = cobro->AgregarPago(Tipo, texto, saldoMonedero);
    // The card flow may have left account digits. They replace the box's text only when there are
    // some, so a cash payment does not erase what was typed.
    const QString cuenta = tarjetas_->TomarCuenta();
    if (!cuenta.isEmpty())
        TxtCuenta->setText(cuenta);
    mostrarPagos();
    // The list is refreshed before the message, so the cashier sees the payments as they stand
    // while reading why this one was refused.
    if (r) {
        ui::ShowMessage(*r);
        TxtCantidadCobro->setFocus();
    }
}

void TPanelDeCobro::BtnEliminarPagoClick()
{
    anotar(QStringLiteral("Presione Eliminar"));
    QTreeWidgetItem* elegido = LstPagos->currentItem();
    TPanelDePagos* cobro = venta_.Cobro();
    if (!cobro || !elegido)
        return;
    // The row number is used as the payment's position, which holds because mostrarPagos adds one
    // row per payment in the same order. A refusal leaves both the payment and its row in place.
    if (const TRechazo r = cobro->EliminarPago(LstPagos->indexOfTopLevelItem(elegido))) {
        ui::ShowMessage(*r);
        return;
    }
    mostrarPagos();
    TxtCantidadCobro->setFocus();
}

void TPanelDeCobro::BtnCalc1Click()
{
    anotar(QStringLiteral("Presione Calculadora"));
    if (!FrmCalculadora)
        return;
    // The calculator takes the typed amount and writes its result back into the box.
    FrmCalculadora->AbrirDesde(TxtCantidadCobro, 1);
}

void TPanelDeCobro::BtnBuscarClick()
{
    // The finder picks the name in the screen's list.
    BuscarVendedor(VentanaVentas, parentWidget());
    TxtCantidadCobro->setFocus();
}

// ---- Credit and plans ----

TCreditoDelCliente TPanelDeCobro::creditoDelCliente() const
{
    // Read anew for each call with the sale's present customer, when credit is switched on and
    // again when charging, so no earlier customer's credit is reused.
    return LeerCreditoDelCliente(venta_.IdCliente(), core::Activado(core::ModVenderACredito));
}

void TPanelDeCobro::creditoApagado()
{
    if (TPanelDePagos* cobro = venta_.Cobro())
        cobro->DesactivarCredito();
    // The plan is removed here by hand, because moving CmbPlazos in code sends no activated signal
    // and CmbPlazosChange does not run.
    venta_.PonerPlan(std::nullopt);
    CmbPlazos->setCurrentIndex(0);
    CmbPlazos->setEnabled(false);
    ChkBancos->setEnabled(true);
    CmbCuentas->setEnabled(true);
    mostrarPagos();
}

// Serves the switch and also ClienteElegido, which calls it without any change of state. It must
// therefore give the right result when it runs again on a box that is already on or off.
void TPanelDeCobro::chkcreditoClick()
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
        // This re-enters the method through toggled, so by the next line the credit and the plan
        // are already off.
        chkcredito->setChecked(false); // runs the switch-off
        // The focus goes to the customer search only when choosing one can help, that is, when the
        // user has the permission and the sale has no customer.
        if (cliente.PermisoCredito && cliente.Cliente == 0)
            Button22->setFocus();
        return;
    }
    CmbPlazos->setEnabled(true);
    // Credit and a bank deposit exclude each other. ChkBancosClick answers only to clicks, so the
    // account list is disabled here too.
    ChkBancos->setChecked(false);
    ChkBancos->setEnabled(false);
    CmbCuentas->setEnabled(false);
    mostrarPagos();
}

// Passes the chosen plan to both sides: the sale, which is what gets saved, and the charge, which
// works out interest and down payment. The two must be set and cleared together.
void TPanelDeCobro::CmbPlazosChange()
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
    // A plan that can no longer be read changes nothing: the sale and the charge keep what they
    // had.
    const std::optional<TPlanDeVenta> elegido = PlanDeVenta(indiceplazos[i]);
    if (!elegido)
        return;
    venta_.PonerPlan(elegido);
    const TPlanConIntereses plan = cobro->ElegirPlan(elegido->Intereses, elegido->Enganche);
    mostrarPagos();
    // Offers the plan's down payment as the next amount, ready for a kind button. AcCobrar2 is
    // enabled after mostrarPagos, since that call would set it from CobroHabilitado again.
    TxtCantidadCobro->setText(text::FloatToStr(plan.Enganche));
    AcCobrar2->setEnabled(true);
}

void TPanelDeCobro::ChkBancosClick()
{
    if (!ChkBancos->isChecked()) {
        CmbCuentas->setEnabled(false);
        return;
    }
    if (!venta_.Cliente()) {
        ui::ShowMessage(QStringLiteral("Por favor selecciona un cliente, Gracias!"));
        // Sends no clicked signal, so this does not call the method a second time.
        ChkBancos->setChecked(false);
        Button22->setFocus();
        return;
    }
    CmbCuentas->setEnabled(true);
    // The popup is opened only over a visible panel, to let the cashier pick the account right
    // away.
    if (isVisible()) {
        CmbCuentas->setFocus();
        CmbCuentas->showPopup();
    }
}

void TPanelDeCobro::ChkSinNotaClick()
{
    const bool sinNota = ChkSinNota->isChecked();
    // A sale without a note excludes credit, the invoice and the second printing option. Each is
    // unchecked before it is disabled; for chkcredito that runs the full switch-off through its
    // handler.
    for (QCheckBox* c : {chkcredito, ChkFactura, Chk2daopcion}) {
        if (sinNota)
            c->setChecked(false);
        c->setEnabled(!sinNota);
    }
}

void TPanelDeCobro::ChkFacturaClick()
{
    if (ChkFactura->isChecked() && !venta_.Cliente()) {
        ui::ShowMessage(QStringLiteral("Por favor selecciona un cliente"));
        ChkFactura->setChecked(false);
    }
}

// ---- Charging ----

void TPanelDeCobro::VolverAlPanel()
{
    // Undoes what AcCobrar2Execute did when it hid the panel and gave the screen back, so the
    // cashier continues with the same open charge.
    emit PantallaHabilitada(false);
    show();
    raise();
    TxtCantidadCobro->setFocus();
}

// Carries the sale from the panel to its save: the rules accept or refuse the payments, the
// switches are brought in line with what they decided, extra data is asked for, a top-up is
// transmitted and the sale is stored. Each failure returns to the panel with the charge still
// open; success ends in VentaGuardada.
void TPanelDeCobro::AcCobrar2Execute()
{
    anotar(QStringLiteral("Presione Cobrar"));
    RegistrarPagos();
    TPanelDePagos* cobro = venta_.Cobro();
    // Processing events below can deliver another "Cobrar" before this one has finished. The flag
    // turns that second call away, and the scope guard lowers it on each way out, exceptions
    // included.
    if (venta_.EnProceso() || !cobro)
        return;
    venta_.PonerEnProceso(true);
    const auto fin = qScopeGuard([this] { venta_.PonerEnProceso(false); });
    hide();
    QApplication::processEvents();

    const TSesion& s = core::Sesion();
    // These values are taken before Cobrar, which can switch credit on or add the missing cash and
    // so change the balance they are compared with.
    const bool creditoAntes = cobro->Credito();
    // Money is missing, there is no credit and credit is not automatic: in that case an accepted
    // charge has had the rest added as cash. A sale of 100 with nothing paid starts at -100 and is
    // logged below as automatic cash.
    const bool efectivoAutomatico = cobro->Balance() < 0 && !creditoAntes && s.ConfCreditoAutomatico != 1;
    const QString tecleado = TxtCantidadCobro->text();
    // A variable because Cobrar can turn it on; the check box is brought in line afterwards.
    bool bancos = ChkBancos->isChecked();
    const TRechazo r = cobro->Cobrar(creditoDelCliente(), CmbMedios->currentIndex() >= 0,
                                      LstVendedores->currentIndex() >= 0, bancos, CmbCuentas->currentIndex() >= 0,
                                      QDateTime::currentDateTime(), tecleado);
    if (cobro->Credito() && !creditoAntes) {
        // The charge already has its credit, so the box only has to show it. Without the blocker
        // chkcreditoClick would activate the credit a second time.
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
    // Tested only after the switches were updated, so the panel that comes back shows the credit
    // and deposit as the rules left them.
    if (r) {
        mostrarPagos();
        ui::ShowMessage(*r);
        VolverAlPanel();
        // Compares with the wording of the refusal, so this text and the one the payment rules
        // return must stay identical or the focus will not move.
        if (*r == QLatin1String("Por favor selecciona un cliente, Gracias!"))
            Button22->setFocus();
        return;
    }
    emit PantallaHabilitada(true);
    if (efectivoAutomatico) {
        anotar(QStringLiteral("Capture ") + tecleado);
        anotar(text::u8("Se agrego como efectivo automático"));
        TxtCantidadCobro->clear();
        RegistrarPagos();
    }
    mostrarPagos();

    // Has to precede Venta: choosing the row is what stores the salesperson in the sale, and the
    // object built next takes it from there.
    MostrarVendedorDeLaNota();
    // From here on a separate object is worked on. The two calls below add the extra data and the
    // top-up's message to it, and the same object is saved and sent with the signal.
    TVenta venta = venta_.Venta(Datos());
    // Asked before the save's transaction: a window never waits inside it.
    CapturarDatosExtras(venta);
    anotar(QStringLiteral("empiezo a guardar venta"));
    RegistrarPagos();
    const TResumenDePagos resumen = ResumirPagos(venta.Pagos, s.ConfTipoCambio, venta.Total);
    anotar(QStringLiteral("empiezo a guardar en saldos"));
    anotar(QStringLiteral("tmp_Efectivo:") + text::FloatToStr(resumen.EfectivoRecibido > 0 ? resumen.Efectivo : 0));
    anotar(QStringLiteral("tmp_Tarjeta:") + text::FloatToStr(resumen.TarjetaDebito + resumen.TarjetaCredito));
    anotar(QStringLiteral("tmp_Cheque:") + text::FloatToStr(resumen.Cheque + resumen.Transferencia));
    // The top-up goes out before the save, because its answer is stored with the sale and a sale
    // with an unapproved top-up must not be stored.
    if (!TransmitirLaRecarga(venta))
        return;
    TVentaGuardada guardada;
    try {
        // guardadoIncierto_ tells the save that an earlier attempt under this key may have landed.
        // If it did, the stored sale comes back instead of a second one being written.
        guardada = GuardadoVenta(core::Sesion().IdUsuario(), reconectar_).Guardar(venta, claveDeGuardado_, guardadoIncierto_);
    } catch (const core::EResultadoIncierto& e) {
        // Stored or not is unknown: the sale stays on the screen, and charging it again first asks
        // whether this save landed.
        guardadoIncierto_ = true;
        guardadoFallido_ = true;
        ui::ShowMessage(e.Mensaje());
        VolverAlPanel();
        anotar(QStringLiteral("Terminó proceso de venta."));
        return;
    } catch (const EVentaNoGuardada& e) {
        // Nothing was stored: the payments stay, so charging again saves the same sale once.
        guardadoFallido_ = true;
        ui::ShowMessage(e.Mensaje());
        VolverAlPanel();
        anotar(QStringLiteral("Terminó proceso de venta."));
        return;
    }
    guardadoFallido_ = false;
    try {
        // The sale is already stored here, so an error in settling the journal must not reach the
        // cashier as a failed sale.
        SaldarCobrosAnotados(claveDeGuardado_);
    } catch (const db::DbError&) {
        // Left in the journal, the charges are found with their stored sale at the next start.
    }
    // Slots connected directly run inside this call, while the sale is still marked as in process;
    // the mark is lifted after they return.
    emit VentaGuardada(venta, guardada, resumen);
}

// Transmits the sale's top-up, if it has one, and returns whether the save may go on. The sale
// comes by reference because the answer's message is written into it.
bool TPanelDeCobro::TransmitirLaRecarga(TVenta& venta)
{
    // A sale carries at most one top-up: the first line that holds a movement.
    const auto linea = std::find_if(venta.Lineas.begin(), venta.Lineas.end(),
                                    [](const TLineaVenta& l) { return l.Movimiento != 0; });
    if (linea == venta.Lineas.end())
        return true;
    TRecargaTransmitida recarga;
    // An exception is shown with its own text and then falls through to the approval test, so it
    // takes the same way back to the panel as a refusal.
    try {
        recarga = TransmitirRecarga(linea->Movimiento);
    } catch (const std::exception& e) {
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
    if (!recarga.Aprobada) {
        ui::ShowMessage(text::u8(MensajeRecargaNoAprobada));
        VolverAlPanel();
        return false;
    }
    venta.MensajeRPM = recarga.MensajeRPM;
    return true;
}

// Reports the charges of a sale that is given up after its save failed. It needs the charge still
// open, since the payments are read from it, and so has to run before CerrarCobro or Reiniciar.
void TPanelDeCobro::AvisarCobrosSinVenta()
{
    if (!guardadoFallido_ || !venta_.Cobro())
        return;
    // Lowered first, so a second call for the same sale does not register its charges twice.
    guardadoFallido_ = false;
    const QString aviso = RegistrarCobrosSinVenta(venta_.Cobro()->Pagos());
    // The journal entries are settled only after the charges were registered: if registering
    // throws, the entries remain.
    SaldarCobrosAnotados(claveDeGuardado_);
    if (!aviso.isEmpty())
        ui::ShowMessage(aviso);
}

// Adds the extra data to the sale when the settings or its lines call for it. The lines found here
// are stored with the values, so both belong to the same moment of the sale.
void TPanelDeCobro::CapturarDatosExtras(TVenta& venta) const
{
    const TConfDatosExtras conf = LeerConfDatosExtras(core::Conexion(core::CnnPrincipal));
    const QList<TLineaDatosExtras> lineas = LineasQuePidenDatosExtras(venta.Lineas);
    if (!SePidenDatosExtras(conf.MostrarSiempre, int(lineas.size())))
        return;
    // Created at the first need and kept for later sales.
    if (!FrmCapturaDatosExtras)
        FrmCapturaDatosExtras = new TFrmCapturaDatosExtras;
    // Closed without "Guardar": the sale goes on without extra data.
    if (!FrmCapturaDatosExtras->Capturar())
        return;
    venta.ConDatosExtras = true;
    venta.ValoresDatosExtras = FrmCapturaDatosExtras->Valores();
    venta.LineasDatosExtras = lineas;
}

// ---- Keys ----

bool TPanelDeCobro::eventFilter(QObject* objeto, QEvent* evento)
{
    // On a touch counter the keypad comes with the boxes that take amounts; the panel hides it
    // when it closes. Focus also moves while the program closes, after the session has gone.
    if (evento->type() == QEvent::FocusIn && core::HaySesion() && core::Sesion().ConfTeclado == 1 &&
        (objeto == TxtCantidadCobro || objeto == TxtCuenta || objeto == TxtInfoExtra))
        core::MostrarTeclado(true);
    if (evento->type() == QEvent::KeyPress && (objeto == TxtCantidadCobro || objeto == TxtCuenta)) {
        // Declared outside the guarded call: if the handler throws, it stays false and the key is
        // not reported as used.
        bool usada = false;
        ui::guard(this, [&] { usada = teclaDeCobro(static_cast<QKeyEvent*>(evento), objeto == TxtCantidadCobro); });
        if (usada)
            return true;
    }
    if (evento->type() == QEvent::KeyPress && objeto == static_cast<QObject*>(LstPagos)) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
            // Goes through the button, so the key and the mouse share one handler, and a disabled
            // button ignores both.
            BtnEliminarPago->click();
            return true;
        }
    }
    return QGroupBox::eventFilter(objeto, evento);
}

// The amount box (and the account box for "+", "-" and Enter): true when the key was used.
bool TPanelDeCobro::teclaDeCobro(QKeyEvent* tecla, bool cajaDeMonto)
{
    const int k = tecla->key();
    // Both signs open the calculator, so neither can be typed into these two boxes.
    if (k == Qt::Key_Plus || k == Qt::Key_Minus) {
        BtnCalc1->click();
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // With automatic credit, Enter on an unpaid balance checks the credit box, which runs
        // chkcreditoClick at once. A refusal there unchecks it again and shows its message before
        // the charge is tried.
        if (venta_.Cobro() && venta_.Cobro()->Balance() < 0 && core::Sesion().ConfCreditoAutomatico == 1)
            chkcredito->setChecked(true);
        if (AcCobrar2->isEnabled())
            AcCobrar2Execute();
        return true;
    }
    // The account box takes its text freely, and keys without text, such as the arrows, go on to
    // the box.
    if (!cajaDeMonto || tecla->text().isEmpty())
        return false;
    const QChar c = tecla->text().at(0);
    const char letra = c.toUpper().toLatin1();
    for (const TBotonDePago& d : BotonesDePago) {
        if (d.letra != letra)
            continue;
        QPushButton* b = findChild<QPushButton*>(QLatin1String(d.nombre));
        // The hidden N/A button passes this test because hiding does not disable it. The key
        // counts as used even when the button is disabled, so a payment letter never ends up in
        // the amount.
        if (b && b->isEnabled())
            botonDePago(d.tipo, d.registroLetra);
        return true;
    }
    // Digits and control characters such as Backspace reach the box; what remains is printable and
    // not a digit.
    if (!c.isPrint() || c.isDigit())
        return false;
    const QChar separador = text::workstationLocale().decimalSeparator;
    // The selected text is about to be replaced, so its separator does not count: with "12.50"
    // fully selected a new point is accepted, with nothing selected it is swallowed. Other
    // characters are swallowed too, because true means the box never sees them.
    const bool yaTiene = QString(TxtCantidadCobro->text()).remove(TxtCantidadCobro->selectedText()).contains(separador);
    return c != separador || yaTiene;
}

// Runs the panel's function keys for the screen. True means the key belongs to the panel, even
// when a missing permission or a disabled control kept it from doing anything.
bool TPanelDeCobro::Tecla(int tecla)
{
    auto alternar = [](QCheckBox* c) {
        // click() rather than setChecked, so that handlers connected to clicked, such as
        // ChkFacturaClick, run as they do with the mouse.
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
    default: break;
    }
    // The documents' keys come after the fixed ones, so a document given one of F3 to F8 would
    // never be reached from here.
    for (const auto& [suya, accion] : accionesPorTecla_) {
        if (suya != tecla)
            continue;
        if (accion->isEnabled())
            accion->trigger();
        return true;
    }
    return false;
}

} // namespace zant::sales
