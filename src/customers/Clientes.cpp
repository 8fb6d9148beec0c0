/*
 * Shows the customers as a list and as a card, and adds, changes, deletes and looks them up. The
 * frame marco_ drives the states and calls back into this window: EmpezarEdicion puts the dataset
 * in edit, GuardarRegistro checks and stores, EdicionTerminada restores the lists and the display.
 * Most boxes are bound to QClientes through binder_; price, payment type, CFDI use, tax regime,
 * locality and colonia are loaded by QClientesAfterScroll and written by GuardarRegistro. The
 * address lists hold everything while browsing and are narrowed while editing, when the user
 * enters them.
 */
#include "customers/Clientes.h"

#include "core/AccionesDePantalla.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "customers/CatalogosDeDireccion.h"
#include "customers/CategoriasClientes.h"
#include "customers/DatosExtrasClientes.h"
#include "customers/GuardadoCliente.h"
#include "customers/HistorialClientes.h"
#include "customers/Monedero.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/SlidingPanel.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

namespace {

// A QPointer turns null by itself when the window is destroyed, so Abierto never returns a
// dangling window.
QPointer<TFrmClientes> abierto;

// The function-local static is built on first use, so a receiver may be registered from other
// start-up code whatever the order of initialisation.
TReceptorDeClienteNuevo& receptorDeClienteNuevo()
{
    static TReceptorDeClienteNuevo receptor;
    return receptor;
}

// These captions also carry state: AcAsignarMonederoExecute compares the action's text with
// removerMonedero to decide what to do. Both places must use these constants.
const QString asignarMonedero = QStringLiteral("Asignar Monedero");
const QString removerMonedero = QStringLiteral("Remover Monedero");

// Refills a list and keeps the chosen key if it is still among the options. Signals are blocked so
// that clearing and filling do not look like a choice by the user. The last line is needed even
// without a choice, because a combo box selects its first item when filled; a key that is gone
// leaves the list blank.
void llenar(QComboBox* lista, const QList<TOpcionDeCatalogo>& opciones)
{
    const QSignalBlocker bloqueo(lista);
    const QVariant actual = lista->currentData();
    lista->clear();
    for (const auto& opcion : opciones)
        lista->addItem(opcion.Texto, opcion.Clave);
    lista->setCurrentIndex(actual.isValid() ? lista->findData(actual) : -1);
}

// An editable list refilled with the names; the text shown stays.
void llenarTextos(QComboBox* lista, const QStringList& textos)
{
    const QSignalBlocker bloqueo(lista);
    const QString texto = lista->currentText();
    lista->clear();
    lista->addItems(textos);
    // Setting the index to -1 also empties the edit text, so the remembered text has to be put
    // back after it, not before.
    lista->setCurrentIndex(-1);
    lista->setEditText(texto);
}

// The statement must select the key first and the text second. Keys are held as text, so Id 7 is
// stored in the list as "7".
QList<TOpcionDeCatalogo> opcionesDe(const QString& sql)
{
    QSqlQuery consulta = db::exec(core::Conexion(core::CnnPrincipal), sql);
    QList<TOpcionDeCatalogo> opciones;
    while (consulta.next())
        opciones.append({consulta.value(0).toString(), consulta.value(1).toString()});
    return opciones;
}

// The item whose text equals the stored text exactly, or none.
void seleccionarTexto(QComboBox* lista, const QString& texto)
{
    lista->setCurrentIndex(lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Meant for the fixed lists, where no selection is stored as an empty text. Locality and colonia
// read currentText directly, since a name typed there counts without being an item.
QString textoElegido(const QComboBox* lista)
{
    return lista->currentIndex() < 0 ? QString() : lista->currentText();
}

} // namespace

void zant::customers::RegistrarReceptorDeClienteNuevo(TReceptorDeClienteNuevo receptor)
{
    // One receiver is held at a time: a later registration replaces the earlier one, and an empty
    // function switches the hand-over off.
    receptorDeClienteNuevo() = std::move(receptor);
}

// GuardarRegistro stores the whole text of the chosen entry and QClientesAfterScroll looks it up
// again by exact match. Changing even a full stop here leaves customers stored with the old text
// without a selection, while changing the order does no harm.
const QStringList& zant::customers::UsosCFDI()
{
    static const QStringList usos = {
        QStringLiteral("G01 Adquisición de mercancías."),
        QStringLiteral("G02 Devoluciones, descuentos o bonificaciones."),
        QStringLiteral("G03 Gastos en general."),
        QStringLiteral("I01 Construcciones."),
        QStringLiteral("I02 Mobiliario y equipo de oficina por inversiones."),
        QStringLiteral("I03 Equipo de transporte."),
        QStringLiteral("I04 Equipo de computo y accesorios."),
        QStringLiteral("I05 Dados, troqueles, moldes, matrices y herramental."),
        QStringLiteral("I06 Comunicaciones telefónicas."),
        QStringLiteral("I07 Comunicaciones satelitales."),
        QStringLiteral("I08 Otra maquinaria y equipo."),
        QStringLiteral("D01 Honorarios médicos, dentales y gastos hospitalarios."),
        QStringLiteral("D02 Gastos médicos por incapacidad o discapacidad."),
        QStringLiteral("D03 Gastos funerales."),
        QStringLiteral("D04 Donativos."),
        QStringLiteral("D05 Intereses reales efectivamente pagados por créditos hipotecarios (casa habitación)."),
        QStringLiteral("D06 Aportaciones voluntarias al SAR."),
        QStringLiteral("D07 Primas por seguros de gastos médicos."),
        QStringLiteral("D08 Gastos de transportación escolar obligatoria."),
        QStringLiteral("D09 Depósitos en cuentas para el ahorro, primas que tengan como base planes de pensiones."),
        QStringLiteral("D10 Pagos por servicios educativos (colegiaturas)."),
        QStringLiteral("S01 Sin efectos fiscales."),
    };
    return usos;
}

// Stored and found again by its whole text, like the CFDI uses, so an entry's wording must match
// what is already in RegimenFiscal.
const QStringList& zant::customers::RegimenesFiscales()
{
    static const QStringList regimenes = {
        QStringLiteral("601 General de Ley Personas Morales"),
        QStringLiteral("603 Personas Morales con Fines no Lucrativos"),
        QStringLiteral("605 Sueldos y Salarios e Ingresos Asimilados a Salarios"),
        QStringLiteral("606 Arrendamiento"),
        QStringLiteral("607 Régimen de Enajenación o Adquisición de Bienes"),
        QStringLiteral("608 Demás ingresos"),
        QStringLiteral("610 Residentes en el Extranjero sin Establecimiento Permanente en México"),
        QStringLiteral("611 Ingresos por Dividendos (socios y accionistas)"),
        QStringLiteral("612 Personas Físicas con Actividades Empresariales y Profesionales"),
        QStringLiteral("614 Ingresos por intereses"),
        QStringLiteral("615 Régimen de los ingresos por obtención de premios"),
        QStringLiteral("616 Sin obligaciones fiscales"),
        QStringLiteral("620 Sociedades Cooperativas de Producción que optan por diferir sus ingresos"),
        QStringLiteral("621 Incorporación Fiscal"),
        QStringLiteral("622 Actividades Agrícolas, Ganaderas, Silvícolas y Pesqueras"),
        QStringLiteral("623 Opcional para Grupos de Sociedades"),
        QStringLiteral("624 Coordinados"),
        QStringLiteral("625 Régimen de las Actividades Empresariales con ingresos a través de Plataformas Tecnológicas"),
        QStringLiteral("626 Régimen Simplificado de Confianza"),
    };
    return regimenes;
}


TFrmClientes* TFrmClientes::Abierto()
{
    return abierto;
}

TFrmClientes::TFrmClientes(QWidget* parent)
    : QWidget(parent)
    , QClientes(core::Conexion(core::CnnPrincipal))
    , marco_(*this, *this, QClientes)
    , binder_(QClientes)
{
    abierto = this;
    setObjectName(QStringLiteral("FrmClientes"));
    setWindowTitle(QStringLiteral("Catálogo de Clientes"));
    // The actions must exist before the bars and panels below, which take their pointers to build
    // buttons.
    crearAcciones();

    // Top bar.
    auto* barraSuperior = new QHBoxLayout;
    // The button's name swaps the prefix "Ac" for "Btn": AcAgregar gives BtnAgregar. The event
    // filter lets a bar button fold the tool panels when it receives the focus.
    const auto botonDeBarra = [this](QAction* accion) {
        auto* boton = ui::toolButton(this, QStringLiteral("Btn") + accion->objectName().mid(2), accion);
        boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        boton->setIconSize(QSize(24, 24));
        boton->setMinimumWidth(110);
        boton->installEventFilter(this);
        return boton;
    };
    barraSuperior->addWidget(botonDeBarra(marco_.AcAgregar));
    barraSuperior->addWidget(botonDeBarra(marco_.AcBuscar));
    barraSuperior->addStretch();
    barraSuperior->addWidget(marco_.ImagenDeEstado(this));

    // The two tabs, each with its tool panel.
    PCDatos = new QTabWidget(this);
    PCDatos->setObjectName(QStringLiteral("PCDatos"));
    GridClientes = ui::tableView(nullptr, QStringLiteral("GridClientes"));
    PanelListado = ui::pageWithPanel(PCDatos, QStringLiteral("PanelListado"), GridClientes, QStringLiteral("Listado General"));
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setWidget(crearFicha());
    PanelFicha = ui::pageWithPanel(PCDatos, QStringLiteral("PanelFicha"), desplazable, QStringLiteral("Ficha Individual"));

    // Both panels share the same QAction objects, so enabling, hiding or renaming an action shows
    // on the list and the card alike.
    for (ui::SlidingPanel* panel : {PanelListado, PanelFicha}) {
        for (QAction* accion : {marco_.AcModificar, marco_.AcBorrar, AcHistorial, AcDatosExtras, AcAgregarSaldosIniciales,
                                AcAsignarMonedero})
            panel->addActionButton(accion);
    }
    PanelCategorias = new ui::SlidingPanel(QStringLiteral("PanelCategorias"), ui::SlidingPanel::Handle::Left, this);
    PanelCategorias->addActionButton(AcCategorias);

    auto* centro = new QHBoxLayout;
    centro->addWidget(PCDatos, 1);
    centro->addWidget(PanelCategorias);

    // Bottom bar.
    auto* barraInferior = new QHBoxLayout;
    for (QAction* accion : {marco_.AcInicio, marco_.AcAnterior, marco_.AcSiguiente, marco_.AcFinal})
        barraInferior->addWidget(botonDeBarra(accion));
    barraInferior->addStretch();
    barraInferior->addWidget(botonDeBarra(marco_.AcAceptar));
    barraInferior->addWidget(botonDeBarra(marco_.AcCancelar));

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barraSuperior);
    columna->addLayout(centro, 1);
    columna->addLayout(barraInferior);

    // The lists are filled before the fields are bound and the dataset opens, so that the entries
    // already exist when the first customer is shown.
    llenarListasSinFiltro();
    llenar(CmbDescuento, opcionesDe(QStringLiteral("SELECT Id, Nombre FROM tbl_app_descuentos ORDER BY Nombre")));
    llenar(CmbVendedor, opcionesDe(QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Nombre")));
    llenarCategorias();
    enlazar();
    // The statement and the table with its key are set before opening. All columns are read
    // because the window uses more fields than the grid shows, such as Monedero and UsoCFDi.
    QClientes.setSql(QStringLiteral("SELECT * FROM tbl_app_clientes ORDER BY Id"));
    QClientes.setUpdateTable(QStringLiteral("tbl_app_clientes"), {QStringLiteral("Id")});
    QClientes.open();
    PCDatos->setCurrentIndex(0);
    marco_.Paginas(PCDatos, 1);
    // Known before the first activation: the picker's "Alta Cliente" adds at once.
    leerDerechos();
    // Comes after the rights have been read, because MostrarEstado enables the wallet action from
    // derechoMonedero_.
    marco_.MostrarEstado();
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { FormActivate(); }); });
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmClientes::~TFrmClientes()
{
    core::PantallaUnicaCerrada(QString::fromLatin1(BanderaClientes));
    core::MdiChildDestruido(this);
}

void TFrmClientes::crearAcciones()
{
    marco_.AcAceptar->setText(QStringLiteral("&Aceptar"));
    marco_.AcCancelar->setText(QStringLiteral("&Cancelar"));
    // Every action made here runs its slot through ui::guarded. The object name matters beyond
    // this class, since screens and extension points refer to actions by name.
    const auto accion = [this](const char* nombre, const QString& caption, const char* icono, auto slot) {
        QAction* nueva = ui::action(this, QLatin1String(nombre), caption);
        nueva->setIcon(ui::themeIcon(QLatin1String(icono)));
        connect(nueva, &QAction::triggered, this, ui::guarded(this, slot));
        return nueva;
    };
    AcHistorial = accion("AcHistorial", QStringLiteral("Historial"), "document-open-recent", &TFrmClientes::AcHistorialExecute);
    AcDatosExtras = accion("AcDatosExtras", QStringLiteral("Datos Extras"), "document-properties",
                           &TFrmClientes::AcDatosExtrasExecute);
    // The name must equal the constant AccionSaldosIniciales, by which the window asks for and
    // runs the extension point.
    AcAgregarSaldosIniciales = accion("AcAgregarSaldosIniciales", QStringLiteral("Agregar Saldos Iniciales"),
                                      "accessories-calculator", &TFrmClientes::AcAgregarSaldosInicialesExecute);
    AcAsignarMonedero = accion("AcAsignarMonedero", asignarMonedero, "wallet-open", &TFrmClientes::AcAsignarMonederoExecute);
    AcCategorias = accion("AcCategorias", QStringLiteral("Categorías"), "folder", &TFrmClientes::AcCategoriasExecute);
}

// Builds the card and collects its inputs in controlesDelRegistro_, the list MostrarEstado uses to
// enable or disable them together. An input added here without joining that list would stay
// editable while browsing.
QWidget* TFrmClientes::crearFicha()
{
    auto* ficha = new QWidget(this);
    const auto caja = [&](const char* nombre) {
        auto* nueva = ui::lineEdit(ficha, QLatin1String(nombre));
        ResaltarAlEnfocar(nueva);
        controlesDelRegistro_ << nueva;
        return nueva;
    };
    const auto lista = [&](const char* nombre, bool editable = false) {
        auto* nueva = ui::comboBox(ficha, QLatin1String(nombre), editable);
        // The width follows a minimum of 18 characters instead of the longest entry; otherwise the
        // long fiscal descriptions would stretch the card.
        nueva->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        nueva->setMinimumContentsLength(18);
        controlesDelRegistro_ << nueva;
        return nueva;
    };
    const auto grupo = [&](const QString& titulo) {
        auto* nuevo = new QGroupBox(titulo, ficha);
        auto* forma = new QFormLayout(nuevo);
        forma->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        return std::make_pair(nuevo, forma);
    };
    // The button pointer is taken by reference, so the call assigns the member (BtnRemover,
    // BtnEliminarVendedor) that is connected further down. The control must already exist when
    // this runs.
    const auto conBoton = [&](QWidget* control, QToolButton*& boton, const char* nombre, const QString& texto) {
        auto* fila = new QWidget(ficha);
        auto* capa = new QHBoxLayout(fila);
        capa->setContentsMargins(0, 0, 0, 0);
        boton = ui::toolButton(fila, QLatin1String(nombre), texto);
        capa->addWidget(control, 1);
        capa->addWidget(boton);
        controlesDelRegistro_ << boton;
        return fila;
    };

    auto [generales, formaGenerales] = grupo(QStringLiteral("Datos Generales"));
    TxtId = caja("TxtId");
    // Up to nine digits, so the largest Id is 999999999 and fits the 32-bit int that idActual
    // returns. The pattern also accepts an empty box.
    TxtId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), TxtId));
    TxtNombre = caja("TxtNombre");
    TxtNombre->setMaxLength(250);
    TxtRazonSocial = caja("TxtRazonSocial");
    TxtRFC = caja("TxtRFC");
    TxtTelefono = caja("TxtTelefono");
    TxtTelefono->setMaxLength(250);
    TxtCorreo = caja("TxtCorreo");
    TxtCorreo->setMaxLength(250);
    TxtCorreo2 = caja("TxtCorreo2");
    CmbCategoria = lista("CmbCategoria");
    formaGenerales->addRow(QStringLiteral("Id"), TxtId);
    formaGenerales->addRow(QStringLiteral("Nombre"), TxtNombre);
    formaGenerales->addRow(QStringLiteral("Razón Social"), TxtRazonSocial);
    formaGenerales->addRow(QStringLiteral("RFC"), TxtRFC);
    formaGenerales->addRow(QStringLiteral("Teléfono"), TxtTelefono);
    formaGenerales->addRow(QStringLiteral("Correo Electrónico"), TxtCorreo);
    formaGenerales->addRow(QStringLiteral("Correo Electrónico 2"), TxtCorreo2);
    formaGenerales->addRow(QStringLiteral("Categoría"), CmbCategoria);

    auto [domicilio, formaDomicilio] = grupo(QStringLiteral("Domicilio"));
    TxtDireccion = caja("TxtDireccion");
    TxtNumeroExt = caja("TxtNumeroExt");
    TxtNumeroInt = caja("TxtNumeroInt");
    TxtCP = caja("TxtCP");
    CmbPais = lista("CmbPais");
    CmbEstado = lista("CmbEstado");
    CmbMunicipio = lista("CmbMunicipio");
    // Locality and colonia are editable because the customer stores their names, not a key: a name
    // the catalogue lacks can be typed and saved.
    CmbLocalidad = lista("CmbLocalidad", true);
    CmbColonia = lista("CmbColonia", true);
    TxtReferencia = new QPlainTextEdit(ficha);
    TxtReferencia->setObjectName(QStringLiteral("TxtReferencia"));
    TxtReferencia->setFixedHeight(54);
    ResaltarAlEnfocar(TxtReferencia);
    controlesDelRegistro_ << TxtReferencia;
    formaDomicilio->addRow(QStringLiteral("Calle"), TxtDireccion);
    formaDomicilio->addRow(QStringLiteral("No. Exterior"), TxtNumeroExt);
    formaDomicilio->addRow(QStringLiteral("No. Interior"), TxtNumeroInt);
    formaDomicilio->addRow(QStringLiteral("CP"), TxtCP);
    formaDomicilio->addRow(QStringLiteral("País"), CmbPais);
    formaDomicilio->addRow(QStringLiteral("Estado"), CmbEstado);
    formaDomicilio->addRow(QStringLiteral("Municipio"), CmbMunicipio);
    formaDomicilio->addRow(QStringLiteral("Localidad"), CmbLocalidad);
    formaDomicilio->addRow(QStringLiteral("Colonia"), CmbColonia);
    formaDomicilio->addRow(QStringLiteral("Referencia"), TxtReferencia);

    auto [comerciales, formaComerciales] = grupo(QStringLiteral("Datos Comerciales"));
    CmbDescuento = lista("CmbDescuento");
    CmbVendedor = lista("CmbVendedor");
    CmbPrecio = lista("CmbPrecio");
    // The index is the stored value: "---" is 0 and "Precio 3" is 3. Inserting or reordering
    // entries would change the meaning of saved customers.
    CmbPrecio->addItems({QStringLiteral("---"), QStringLiteral("Precio 1"), QStringLiteral("Precio 2"),
                         QStringLiteral("Precio 3"), QStringLiteral("Precio 4"), QStringLiteral("Precio 5")});
    ChkDescuentoCosto = ui::checkBox(ficha, QStringLiteral("ChkDescuentoCosto"), QStringLiteral("Descuento al costo con incremental"));
    TxtDescuentoCostoPorcentaje = new QDoubleSpinBox(ficha);
    TxtDescuentoCostoPorcentaje->setObjectName(QStringLiteral("TxtDescuentoCostoPorcentaje"));
    TxtDescuentoCostoPorcentaje->setRange(0, 1000);
    TxtDescuentoCostoPorcentaje->setSuffix(QStringLiteral(" %"));
    ChkCredito = ui::checkBox(ficha, QStringLiteral("ChkCredito"), QStringLiteral("Crédito"));
    TxtLimiteCredito = new QDoubleSpinBox(ficha);
    TxtLimiteCredito->setObjectName(QStringLiteral("TxtLimiteCredito"));
    TxtLimiteCredito->setRange(0, 999999999.99);
    TxtLimiteCredito->setPrefix(QStringLiteral("$ "));
    TxtDiasCredito = new QSpinBox(ficha);
    TxtDiasCredito->setObjectName(QStringLiteral("TxtDiasCredito"));
    TxtDiasCredito->setRange(0, 99999);
    CmbTipoPago = lista("CmbTipoPago");
    // Saved and looked up by text, so these words must stay as they are in TipoDePagoPlazos; their
    // order is free.
    CmbTipoPago->addItems({QStringLiteral("Semanal"), QStringLiteral("Quincenal"), QStringLiteral("Mensual")});
    controlesDelRegistro_ << ChkDescuentoCosto << TxtDescuentoCostoPorcentaje << ChkCredito << TxtLimiteCredito
                          << TxtDiasCredito;
    formaComerciales->addRow(QStringLiteral("Descuento"),
                             conBoton(CmbDescuento, BtnRemover, "BtnRemover", QStringLiteral("Remover")));
    formaComerciales->addRow(QStringLiteral("Vendedor"), conBoton(CmbVendedor, BtnEliminarVendedor, "BtnEliminarVendedor",
                                                                  QStringLiteral("Eliminar Vendedor")));
    formaComerciales->addRow(QStringLiteral("Precio"), CmbPrecio);
    formaComerciales->addRow(ChkDescuentoCosto);
    formaComerciales->addRow(QStringLiteral("%"), TxtDescuentoCostoPorcentaje);
    formaComerciales->addRow(ChkCredito);
    formaComerciales->addRow(QStringLiteral("Límite de Crédito"), TxtLimiteCredito);
    formaComerciales->addRow(QStringLiteral("Días de Crédito"), TxtDiasCredito);
    formaComerciales->addRow(QStringLiteral("Tipo de Pago"), CmbTipoPago);

    auto [fiscales, formaFiscales] = grupo(QStringLiteral("Datos Fiscales"));
    CmbUsoCFDI = lista("CmbUsoCFDI");
    CmbUsoCFDI->addItems(UsosCFDI());
    CmbRegimen = lista("CmbRegimen");
    CmbRegimen->addItems(RegimenesFiscales());
    TxtCuentaPago = caja("TxtCuentaPago");
    TxtNoIdentificacion = caja("TxtNoIdentificacion");
    TxtGiro = caja("TxtGiro");
    formaFiscales->addRow(QStringLiteral("Uso CFDI"), CmbUsoCFDI);
    formaFiscales->addRow(QStringLiteral("Régimen Fiscal"), CmbRegimen);
    formaFiscales->addRow(QStringLiteral("Cuenta de Pago:"), TxtCuentaPago);
    formaFiscales->addRow(QStringLiteral("Número Identificación:"), TxtNoIdentificacion);
    formaFiscales->addRow(QStringLiteral("Giro"), TxtGiro);

    auto [exportacion, formaExportacion] = grupo(QStringLiteral("Datos Exportación"));
    TxtCodigoContable = caja("TxtCodigoContable");
    TxtIdNomina = caja("TxtIdNomina");
    TxtCodigoSegmento = caja("TxtCodigoSegmento");
    formaExportacion->addRow(QStringLiteral("Código Contable"), TxtCodigoContable);
    formaExportacion->addRow(QStringLiteral("Id Nómima"), TxtIdNomina);
    formaExportacion->addRow(QStringLiteral("Código Segmento"), TxtCodigoSegmento);

    auto* rejilla = new QGridLayout(ficha);
    rejilla->addWidget(generales, 0, 0);
    rejilla->addWidget(domicilio, 1, 0);
    rejilla->addWidget(comerciales, 0, 1);
    rejilla->addWidget(fiscales, 1, 1);
    rejilla->addWidget(exportacion, 2, 1);
    // The empty row 3 takes up the spare height, which keeps the groups together at the top of the
    // scroll area.
    rejilla->setRowStretch(3, 1);
    rejilla->setColumnStretch(0, 1);
    rejilla->setColumnStretch(1, 1);

    // These are the lists narrowed by another field, refilled when the user enters them. The
    // country list depends on nothing and is left out.
    for (QComboBox* direccion : {CmbEstado, CmbMunicipio, CmbLocalidad, CmbColonia})
        direccion->installEventFilter(this);
    // Clearing the selection leaves the field without a key, which beforePost turns into 0 when
    // the row is stored.
    connect(BtnRemover, &QToolButton::clicked, this, [this] { CmbDescuento->setCurrentIndex(-1); });
    connect(BtnEliminarVendedor, &QToolButton::clicked, this, [this] { CmbVendedor->setCurrentIndex(-1); });
    // clicked fires for the user's own click and not when code sets the box, so moving between
    // customers does not run this.
    connect(ChkCredito, &QCheckBox::clicked, this, [this] { aplicarReglaDeCredito(); });
    connect(ChkDescuentoCosto, &QCheckBox::clicked, this, [this] { aplicarReglaDeCredito(); });
    return ficha;
}

// Joins the inputs to the dataset and sets what happens on a row change and before a row is
// posted. Price, payment type, CFDI use, tax regime, locality and colonia are missing from the
// table on purpose: adding one means taking it out of QClientesAfterScroll and GuardarRegistro as
// well.
void TFrmClientes::enlazar()
{
    // Country, state and municipality are bound by their keys (c_Pais, c_Estado, c_Municipio).
    // Their names live in separate columns that GuardarRegistro fills from the same lists.
    const struct
    {
        QWidget* control;
        const char* campo;
    } enlaces[] = {
        {TxtId, "Id"},
        {TxtNombre, "Nombre"},
        {TxtRazonSocial, "RazonSocial"},
        {TxtRFC, "RFC"},
        {TxtDireccion, "Direccion"},
        {TxtNumeroExt, "Numeroext"},
        {TxtNumeroInt, "Numeroint"},
        {TxtCP, "CP"},
        {CmbPais, "c_Pais"},
        {CmbEstado, "c_Estado"},
        {CmbMunicipio, "c_Municipio"},
        {TxtTelefono, "Telefono"},
        {TxtCorreo, "Correo"},
        {TxtCorreo2, "Correo2"},
        {TxtReferencia, "Referencia"},
        {CmbCategoria, "Categoria"},
        {ChkCredito, "Credito"},
        {TxtLimiteCredito, "LimiteCredito"},
        {TxtDiasCredito, "DiasCredito"},
        {CmbDescuento, "Descuento"},
        {CmbVendedor, "Vendedor"},
        {ChkDescuentoCosto, "DescuentoCosto"},
        {TxtDescuentoCostoPorcentaje, "DescuentoCostoPorcentaje"},
        {TxtCuentaPago, "CuentaPago"},
        {TxtNoIdentificacion, "NoIdentificacion"},
        {TxtCodigoContable, "CodigoContable"},
        {TxtIdNomina, "IdNomina"},
        {TxtCodigoSegmento, "CodigoSegmentoNegocio"},
        {TxtGiro, "Giro"},
    };
    for (const auto& enlace : enlaces)
        binder_.bind(enlace.control, QLatin1String(enlace.campo));
    // The first list names the fields, the second their captions, matched by position: the ninth
    // field, Numeroint, has the ninth caption, "Número Int.". Add or remove entries in both at the
    // same place.
    binder_.bindGrid(GridClientes,
                     {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Correo"),
                      QStringLiteral("Telefono"), QStringLiteral("RazonSocial"), QStringLiteral("RFC"),
                      QStringLiteral("Direccion"), QStringLiteral("Numeroext"), QStringLiteral("Numeroint"),
                      QStringLiteral("Colonia"), QStringLiteral("Localidad"), QStringLiteral("Ciudad"),
                      QStringLiteral("Estado"), QStringLiteral("CP"), QStringLiteral("Credito"),
                      QStringLiteral("DiasCredito"), QStringLiteral("LimiteCredito"),
                      QStringLiteral("TipoDePagoPlazos"), QStringLiteral("Descuento"), QStringLiteral("Precio"),
                      QStringLiteral("Correo2"), QStringLiteral("CodigoContable"), QStringLiteral("IdNomina"),
                      QStringLiteral("CodigoSegmentoNegocio")},
                     {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Correo"),
                      QStringLiteral("Telefono"), QStringLiteral("RazonSocial"), QStringLiteral("RFC"),
                      QStringLiteral("Direccion"), QStringLiteral("Numero Ext."), QStringLiteral("Número Int."),
                      QStringLiteral("Colonia"), QStringLiteral("Localidad"), QStringLiteral("Ciudad"),
                      QStringLiteral("Estado"), QStringLiteral("CP"), QStringLiteral("Crédito"),
                      QStringLiteral("Días de Crédito"), QStringLiteral("Límite de Crédito"),
                      QStringLiteral("TipoDePagoPlazos"), QStringLiteral("Descuento"), QStringLiteral("Precio"),
                      QStringLiteral("Correo2"), QStringLiteral("Código Contable"), QStringLiteral("Id Nómina"),
                      QStringLiteral("Código Segmento Negocio")});
    ui::DataBinder::setMoneyFields(GridClientes, {QStringLiteral("LimiteCredito")});
    GridClientes->horizontalHeader()->setDefaultSectionSize(120);
    // The dataset opens after this: the widths must outlive its first and later resets.
    ui::keepColumnWidths(GridClientes, {{0, 60}, {1, 220}});
    // Brings the unbound lists and the wallet caption in line with the row the dataset has moved
    // to.
    connect(&QClientes, &db::Dataset::scrolled, this, [this] { QClientesAfterScroll(); });
    // "Remover" and "Eliminar Vendedor" leave the lists without a key: the row stores 0 then.
    QClientes.beforePost = [](db::Dataset& clientes) {
        // Only a missing key is replaced, so a chosen discount or salesman passes through
        // unchanged.
        for (const char* campo : {"Descuento", "Vendedor"}) {
            if (clientes.fieldByName(QLatin1String(campo)).isNull())
                clientes.setFieldValue(QLatin1String(campo), 0);
        }
    };
    // Index 1 is the card. During an edit the double click does nothing, so the page does not
    // change under the user.
    connect(GridClientes, &QTableView::doubleClicked, this, [this] {
        if (!Editando())
            PCDatos->setCurrentIndex(1);
    });
}

// Puts back the full catalogues, so that a customer of any state finds its key while browsing.
// Needed after every edit, since alEntrarEnLista may have left the lists narrowed to one country
// or state. The localities and colonias are emptied but their shown text stays.
void TFrmClientes::llenarListasSinFiltro()
{
    llenar(CmbPais, Paises());
    llenar(CmbEstado, Estados());
    llenar(CmbMunicipio, Municipios());
    llenarTextos(CmbLocalidad, {});
    llenarTextos(CmbColonia, {});
}

// Runs again whenever categories may have changed. If the category shown has been deleted, its key
// is not found and the list turns blank.
void TFrmClientes::llenarCategorias()
{
    llenar(CmbCategoria, opcionesDe(QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Nombre")));
}

// Watches the four address lists and the bar buttons: entering a list refills it, entering a
// button folds the panels. The event always goes on to the base class, so the focus change itself
// still takes place.
bool TFrmClientes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        // Coming back from its own drop-down is no entering: a refill then would drop the item
        // just chosen with the mouse.
        const bool deSuLista = static_cast<QFocusEvent*>(evento)->reason() == Qt::PopupFocusReason;
        if (auto* lista = qobject_cast<QComboBox*>(objeto); lista && !deSuLista)
            ui::guard(this, [&] { alEntrarEnLista(lista); });
        else if (qobject_cast<QToolButton*>(objeto))
            cerrarPaneles();
    }
    return QWidget::eventFilter(objeto, evento);
}

// Narrows a list by the level above it as the user enters it. While browsing it returns at once,
// because the full lists are needed to show any customer. A chosen municipality survives the
// refill if it belongs to the current state; otherwise llenar leaves the list blank.
void TFrmClientes::alEntrarEnLista(QComboBox* lista)
{
    if (!Editando())
        return;
    // The key comes from the list on screen, not from the stored row, so a country picked a moment
    // ago already counts. Without a country, Estados gives every state.
    if (lista == CmbEstado)
        llenar(CmbEstado, Estados(CmbPais->currentData().toString()));
    else if (lista == CmbMunicipio)
        llenar(CmbMunicipio, Municipios(CmbEstado->currentData().toString()));
    else if (lista == CmbLocalidad)
        llenarTextos(CmbLocalidad, Localidades(CmbEstado->currentData().toString()));
    else if (lista == CmbColonia)
        llenarTextos(CmbColonia, Colonias(TxtCP->text()));
}

bool TFrmClientes::Editando() const
{
    return marco_.Editando();
}

// Returns 0 when the dataset is closed or has no current row; the actions below take 0 as "no
// customer" and stop.
int TFrmClientes::idActual() const
{
    return QClientes.isActive() && QClientes.currentRow() >= 0
        ? static_cast<int>(QClientes.fieldByName(QStringLiteral("Id")).asInteger())
        : 0;
}

void TFrmClientes::FormActivate()
{
    // Picks up categories added elsewhere and shows the row again with the new list. Skipped
    // during an edit, so that the record being typed is left alone.
    if (!Editando()) {
        llenarCategorias();
        binder_.showCurrent();
    }
    // Read anew on activation, so a change of user or rights takes effect here; the state is shown
    // afterwards because it depends on them.
    leerDerechos();
    marco_.MostrarEstado();
}

void TFrmClientes::leerDerechos()
{
    derechoAgregar_ = core::Activado(core::ModAltaDeClientes);
    derechoMonedero_ = core::Activado(core::ModAsignarMonedero);
    derechoModificar_ = core::Activado(core::ModModificarClientes);
    derechoBorrar_ = core::Activado(core::ModBorrarClientes);
}

// Answers from the values leerDerechos kept, so that must have run before the frame asks. A value
// outside the three cases is refused.
bool TFrmClientes::Permitido(core::TDerechoDeCatalogo derecho) const
{
    switch (derecho) {
    case core::TDerechoDeCatalogo::Agregar:
        return derechoAgregar_;
    case core::TDerechoDeCatalogo::Modificar:
        return derechoModificar_;
    case core::TDerechoDeCatalogo::Borrar:
        return derechoBorrar_;
    }
    return false;
}

// Sets what can be used in each state. The order counts: the loop enables every input alike, and
// the lines after it take back the exceptions, first the Id box and then the credit boxes.
void TFrmClientes::MostrarEstado(core::TEstadoDeCatalogo estado)
{
    const bool editando = estado != core::TEstadoDeCatalogo::Navegando;
    for (QWidget* control : controlesDelRegistro_)
        control->setEnabled(editando);
    // The Id can be typed only for a new customer and only when manual numbering is configured;
    // for an existing customer it stays fixed.
    const bool idManual = estado == core::TEstadoDeCatalogo::Agregando && IdClientesManual(core::Sesion().ConfIdClientesManual);
    TxtId->setEnabled(idManual);
    TxtId->setReadOnly(!idManual);
    BtnEliminarVendedor->setVisible(editando);
    // Has to follow the loop, which has just enabled the credit limit and days even for a customer
    // without credit.
    aplicarReglaDeCredito();
    // Opening balances belong to another screen's code, so the action is offered only while
    // something is registered at that point, and not during an edit.
    AcAgregarSaldosIniciales->setEnabled(!editando && core::HayAccionDePantalla(PantallaClientes, AccionSaldosIniciales));
    // Two separate tests: the session's MonAct setting and the state decide whether the action is
    // seen, the user's right whether it can be pressed.
    AcAsignarMonedero->setVisible(core::Sesion().MonAct == 1 && !editando);
    AcAsignarMonedero->setEnabled(!editando && derechoMonedero_);
}

// Limit, days and payment type open only during an edit with the credit box ticked. Unticking it
// disables them but leaves their values in place.
void TFrmClientes::aplicarReglaDeCredito()
{
    const bool editando = Editando();
    for (QWidget* control : std::initializer_list<QWidget*>{TxtLimiteCredito, TxtDiasCredito, CmbTipoPago})
        control->setEnabled(editando && ChkCredito->isChecked());
}

// Folds the panels of the two tabs. PanelCategorias is not included; AcCategoriasExecute folds
// that one itself.
void TFrmClientes::cerrarPaneles()
{
    PanelListado->collapse();
    PanelFicha->collapse();
}

// Loads the inputs that have no binding from the current row. It does nothing during an edit,
// since it would overwrite choices not yet saved. Without a row, the lists go blank and the texts
// empty.
void TFrmClientes::QClientesAfterScroll()
{
    if (Editando())
        return;
    const auto campo = [this](const char* nombre) { return QClientes.fieldByName(QLatin1String(nombre)); };
    const bool hayRenglon = QClientes.isActive() && QClientes.currentRow() >= 0;
    // A price from 0 to 5 selects the entry with that index, so 3 shows "Precio 3"; a stored 9 or
    // a negative value selects nothing. Without a row it is 0, which shows "---".
    const qint64 precio = hayRenglon ? campo("Precio").asInteger() : 0;
    CmbPrecio->setCurrentIndex(precio >= 0 && precio < CmbPrecio->count() ? static_cast<int>(precio) : -1);
    // A customer with a wallet code is offered its removal, one without it the assignment; the
    // caption then steers AcAsignarMonederoExecute.
    AcAsignarMonedero->setText(hayRenglon && !campo("Monedero").asString().isEmpty() ? removerMonedero : asignarMonedero);
    // While PosicionarEn is searching, the remaining lists are skipped; it calls this method again
    // once the customer is found.
    if (Buscando == 1)
        return;
    seleccionarTexto(CmbTipoPago, hayRenglon ? campo("TipoDePagoPlazos").asString() : QString());
    seleccionarTexto(CmbUsoCFDI, hayRenglon ? campo("UsoCFDi").asString() : QString());
    seleccionarTexto(CmbRegimen, hayRenglon ? campo("RegimenFiscal").asString() : QString());
    CmbLocalidad->setEditText(hayRenglon ? campo("Localidad").asString() : QString());
    CmbColonia->setEditText(hayRenglon ? campo("Colonia").asString() : QString());
}

// Moves to a customer by Id, opening the dataset if needed, and tells whether it was found.
// Buscando cuts short the refresh on scrolls during the search and must be back at 0 before the
// call at the end, or that one would stop halfway too.
bool TFrmClientes::PosicionarEn(int id)
{
    Buscando = 1;
    if (!QClientes.isActive())
        QClientes.open();
    const bool encontrado = QClientes.locate(QStringLiteral("Id"), id);
    Buscando = 0;
    if (encontrado)
        QClientesAfterScroll();
    return encontrado;
}

// Starts an addition whose result goes to the registered receiver. The flag is set before the
// action runs; EdicionTerminada reads it after a successful save, hands the customer over and
// closes the window.
void TFrmClientes::AltaParaLaVenta()
{
    AltaAuto = 1;
    marco_.AcAgregar->trigger();
}

// Puts the dataset in append or edit for the frame. ClienteNuevo remembers which of the two it was
// until EdicionTerminada clears it, because the save needs to know.
void TFrmClientes::EmpezarEdicion(core::TEstadoDeCatalogo estado)
{
    if (estado == core::TEstadoDeCatalogo::Agregando) {
        ClienteNuevo = true;
        QClientes.append();
    } else {
        cerrarPaneles();
        QClientes.edit();
    }
    // The credit boxes follow the record now in edit.
    aplicarReglaDeCredito();
    // The cursor starts in the first box the user can fill in: the Id with manual numbering,
    // otherwise the name.
    if (estado == core::TEstadoDeCatalogo::Agregando && IdClientesManual(core::Sesion().ConfIdClientesManual))
        TxtId->setFocus();
    else
        TxtNombre->setFocus();
}

// Checks the card, copies the unbound inputs into the row and stores it; false means that nothing
// was accepted and the reason has been shown. Both checks come before the first field is set, so a
// refusal leaves those fields untouched.
bool TFrmClientes::GuardarRegistro()
{
    if (CmbCategoria->currentText().isEmpty()) {
        ui::ShowMessage(QString::fromUtf8(MensajeSinCategoria));
        return false;
    }
    // Tests the key and not the text: the state must be an entry of the catalogue.
    if (CmbEstado->currentData().toString().isEmpty()) {
        ui::ShowMessage(QString::fromUtf8(MensajeSinEstado));
        return false;
    }
    const auto poner = [this](const char* campo, const QVariant& valor) {
        QClientes.setFieldValue(QLatin1String(campo), valor);
    };
    // The names are saved beside the keys the bound lists supply, so both describe the same
    // choice.
    poner("Pais", textoElegido(CmbPais));
    poner("Estado", textoElegido(CmbEstado));
    poner("Municipio", textoElegido(CmbMunicipio));
    // Taken with currentText, so a locality or colonia that was typed and is not in the list is
    // saved as well.
    poner("Localidad", CmbLocalidad->currentText());
    poner("Colonia", CmbColonia->currentText());
    poner("TipoDePagoPlazos", textoElegido(CmbTipoPago));
    poner("UsoCFDi", textoElegido(CmbUsoCFDI));
    poner("RegimenFiscal", textoElegido(CmbRegimen));
    // No selection has index -1, which is stored as 0, the same as "---".
    poner("Precio", qMax(0, CmbPrecio->currentIndex()));
    // Only database errors are caught here: a general message comes first, then the database's own
    // text. Any other exception leaves the method.
    try {
        TGuardadoCliente(core::Conexion(core::CnnPrincipal))
            .Guardar(QClientes, ClienteNuevo, IdClientesManual(core::Sesion().ConfIdClientesManual));
    } catch (const db::DbError& error) {
        ui::ShowMessage(QString::fromUtf8(MensajeErrorAlGuardar));
        ui::ShowMessage(QStringLiteral("EDatabaseError Error generado en el proceso de guardado. Mensaje: ")
                        + error.message());
        return false;
    }
    return true;
}

// Ends an edit, saved or not. A cancelled one first gives up the changes of the row. Then the full
// lists return before the row is shown, as its state or municipality may be missing from a
// narrowed list, and the unbound inputs are loaded last, since scrolls during the edit did not
// touch them.
void TFrmClientes::EdicionTerminada(bool guardado)
{
    ClienteNuevo = false;
    if (!guardado)
        QClientes.cancel();
    llenarListasSinFiltro();
    binder_.showCurrent();
    QClientesAfterScroll();
    // Runs only for an addition begun by AltaParaLaVenta and actually saved. The flag is cleared
    // before the receiver is called. The customer is read from the database by its Id, so the
    // receiver gets the stored values; without a receiver, or if the customer is not found, the
    // window just closes.
    if (guardado && AltaAuto == 1) {
        AltaAuto = 0;
        const auto cliente = TClienteElegido::Leer(core::Conexion(core::CnnPrincipal), idActual());
        if (cliente && receptorDeClienteNuevo())
            receptorDeClienteNuevo()(*cliente);
        close();
    }
}

void TFrmClientes::BorrarRegistro()
{
    cerrarPaneles();
    // Anything but Yes, closing the question included, keeps the customer.
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarCliente), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    TGuardadoCliente(core::Conexion(core::CnnPrincipal)).Borrar(QClientes);
}

void TFrmClientes::BuscarRegistro()
{
    BuscarCliente(VentanaClientes, this);
}

void TFrmClientes::AcHistorialExecute()
{
    cerrarPaneles();
    // Without a current customer there is nothing to show, so the history window is not opened at
    // all.
    if (idActual() == 0)
        return;
    auto* historial =
        qobject_cast<TFrmHistorialClientes*>(core::AbrirPantallaDeClase(QStringLiteral("TFrmHistorialClientes")));
    // The cast gives null if no window of that class came back, and then nothing more happens.
    if (historial)
        historial->MostrarCliente(idActual(), QClientes.fieldByName(QStringLiteral("Nombre")).asString());
}

void TFrmClientes::AcDatosExtrasExecute()
{
    cerrarPaneles();
    if (idActual() == 0)
        return;
    // Id and name are passed along, so the extra-data window works on the customer that was
    // current when it was opened.
    frmDatosExtrasClientes()->Mostrar(idActual(), QClientes.fieldByName(QStringLiteral("Nombre")).asString());
}

void TFrmClientes::AcAgregarSaldosInicialesExecute()
{
    cerrarPaneles();
    // The registration is checked again here, although the action is normally disabled without it,
    // because the action can also be started by name.
    if (Editando() || idActual() == 0
        || !core::HayAccionDePantalla(PantallaClientes, AccionSaldosIniciales))
        return;
    // The box mirrors the stored credit, as this point is not reached during an edit. The user
    // gets the reason instead of a window that does not apply.
    if (!ChkCredito->isChecked()) {
        ui::ShowMessage(QString::fromUtf8(MensajeSinCredito));
        return;
    }
    core::EjecutarAccionDePantalla(*this, AccionSaldosIniciales);
}

// Assigns or removes the wallet, depending on the caption shown. Removal asks first, assignment
// does not. The caption changes only after the operation has returned, so an exception leaves it
// offering the same step again.
void TFrmClientes::AcAsignarMonederoExecute()
{
    cerrarPaneles();
    if (Editando() || idActual() == 0)
        return;
    const TGuardadoCliente guardado(core::Conexion(core::CnnPrincipal));
    if (AcAsignarMonedero->text() == removerMonedero) {
        if (ui::MessageDlg(QString::fromUtf8(PreguntaRemoverMonedero), ui::MessageKind::Confirmation,
                           ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        guardado.RemoverMonedero(QClientes);
        // Set by hand, so the next press offers the opposite without waiting for a move to another
        // row.
        AcAsignarMonedero->setText(asignarMonedero);
        return;
    }
    guardado.AsignarMonedero(QClientes, TFormatoMonedero::DeLaSesion());
    // Only once the code, the row and the counter have landed.
    ui::ShowMessage(QString::fromUtf8(MensajeMonederoAsignado));
    AcAsignarMonedero->setText(removerMonedero);
}

void TFrmClientes::AcCategoriasExecute()
{
    cerrarPaneles();
    PanelCategorias->collapse();
    // The window is modal, so the lines after it run once it has closed and its changes can be
    // read.
    ui::showModal(frmCategoriasClientes());
    llenarCategorias();
    // Categories can be edited in the middle of a customer's edit. The list is refilled then too,
    // keeping the chosen key, but the row is shown again only outside an edit, so that typed
    // values stay.
    if (!Editando())
        binder_.showCurrent();
}

