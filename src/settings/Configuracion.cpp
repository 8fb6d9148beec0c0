/*
 * Builds and runs the general configuration window: a column of buttons on the left, and on the
 * right a stack of sections whose controls are tied to numbered settings. The constructor copies
 * the session into editada_, creates the controls, and then Cargar fills them. Opening a section
 * raises a flag in editada_ for those that have one. Aceptar reads all the controls into
 * editada_.Valores and passes the whole to GuardadoConfiguracion along with those flags. The
 * switches in interruptores_ and the family list bypass that path and save as soon as they are
 * ticked. While Cargar runs, cargando_ keeps its own ticking from being saved.
 */
#include "settings/Configuracion.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "customers/CatalogosDeDireccion.h"
#include "customers/Clientes.h"
#include "platform/db/Query.h"
#include "platform/devices/Printing.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/ConvencionesCatalogo.h"
#include "sales/Bascula.h"
#include "settings/ListasDeConfiguracion.h"
#include "settings/PlantillasDeTickets.h"
#include "settings/UsuariosConfiguracion.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::settings;

namespace {

// A list as wide as its column, whatever the length of its items (the tax regimes are long).
QComboBox* Compacta(QComboBox* lista)
{
    // Sizing by a minimum length stops a long item from widening the whole grid column. The layout
    // can still stretch the list beyond these 12 characters.
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lista->setMinimumContentsLength(12);
    return lista;
}

// Runs `entrar` (guarded) each time the list, or its edit box, takes the focus.
class TAlEntrar : public QObject
{
public:
    // The filter is a child of the list, so the list destroys it and lista_ cannot outlive its
    // target.
    TAlEntrar(QComboBox* lista, std::function<void()> entrar)
        : QObject(lista)
        , lista_(lista)
        , entrar_(std::move(entrar))
    {
        // An editable list has an edit box of its own, which must be watched as well. That box
        // exists only after setEditable(true), so call AlEntrar after making the list editable.
        lista->installEventFilter(this);
        if (lista->lineEdit())
            lista->lineEdit()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // This runs on each focus event, not just the first, so the action must bear repeating.
        // LlenarLista rebuilds its list from nothing and AgregarALista skips names already there.
        if (evento->type() == QEvent::FocusIn)
            ui::guard(lista_->window(), entrar_);
        // Returning false lets the list handle the focus as usual; the filter only listens.
        return false;
    }

private:
    QComboBox* lista_;
    std::function<void()> entrar_;
};

void AlEntrar(QComboBox* lista, std::function<void()> entrar)
{
    // Nobody keeps this pointer because the list passed as parent owns the object.
    new TAlEntrar(lista, std::move(entrar));
}

// The catalogue's items in the list, its keys beside them; the text shown stays chosen if it is
// among them.
void LlenarLista(QComboBox* lista, QStringList& claves, const QList<customers::TOpcionDeCatalogo>& opciones)
{
    // The text has to be taken before clear(), which empties the selection along with the items.
    const QString actual = lista->currentText();
    // With signals blocked, the refill does not reach listeners as a series of selection changes.
    const QSignalBlocker bloqueo(lista);
    lista->clear();
    claves.clear();
    // Item n and key n are added together, so claves.value(lista->currentIndex()) is the key of
    // the chosen item. Anything that adds, sorts or removes items must do the same to the keys.
    for (const auto& o : opciones) {
        lista->addItem(o.Texto);
        claves << o.Clave;
    }
    // findText gives -1 when the old text is not in the new catalogue, which leaves the list with
    // no selection. An example is a state that does not belong to the country just picked.
    lista->setCurrentIndex(lista->findText(actual, Qt::MatchExactly));
}

// Names added to an editable list, each once; the typed text stays.
void AgregarALista(QComboBox* lista, const QStringList& nombres)
{
    // Adding the first item to an empty list makes Qt select it and overwrite the edit box, so the
    // typed text is saved here and put back at the end.
    const QString actual = lista->currentText();
    const QSignalBlocker bloqueo(lista);
    // Earlier names are not removed, so the list grows as the user moves between states or postal
    // codes. The exact comparison keeps a name from appearing twice.
    for (const QString& nombre : nombres)
        if (lista->findText(nombre, Qt::MatchExactly) < 0)
            lista->addItem(nombre);
    lista->setCurrentText(actual);
}

// A stored text shown in a fixed list: its item when there is one, else no selection.
void ElegirTexto(QComboBox* lista, const QString& texto)
{
    // With no match the index becomes -1, which also undoes the automatic selection of the first
    // item that addItems makes in an empty list. TextoElegido relies on that -1 to recognise a
    // stored value it must keep.
    lista->setCurrentIndex(lista->findText(texto, Qt::MatchExactly));
}

// What a fixed list stores: the chosen item, or the stored text when nothing is chosen (a
// printer no longer installed, a state or regime not among the items).
QString TextoElegido(const QComboBox* lista, const QString& guardado)
{
    // If the stored printer is "Caja1" and it is not installed, the list has index -1 and "Caja1"
    // is returned, so a save does not lose it. Once the user picks an item, that item's text wins.
    return lista->currentIndex() < 0 ? guardado : lista->currentText();
}

// These numbers are page indexes in Secciones, where page 0 is the blank one. They must follow the
// order of the addWidget calls in the constructor: moving a section there without changing its
// number would open the wrong page.
constexpr int SeccionDatosGenerales = 1, SeccionPantallas = 2, SeccionEtiquetas = 3, SeccionUsuarios = 4,
              SeccionTickets = 5, SeccionInventarios = 6, SeccionDescuentos = 7, SeccionBascula = 8;

} // namespace

// The order of the steps matters. editada_ is taken from the session first because Cargar reads
// its Cargados, and the sections are created before Cargar because it looks controls up by id.
TFrmConfiguracion::TFrmConfiguracion(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmConfiguracion"));
    setWindowTitle(QStringLiteral("Configuración General"));
    editada_ = TConfiguracionEditada::DeLaSesion(core::Sesion());

    // The pages below are added in the order of the Seccion constants, starting after the blank
    // page.
    Secciones = ui::withName(new QStackedWidget(this), QStringLiteral("Secciones"));
    Secciones->addWidget(new QWidget); // nothing until a section is chosen
    Secciones->addWidget(Seccion(CrearDatosGenerales(), QStringLiteral("PnDatosGenerales")));
    Secciones->addWidget(Seccion(CrearPantallas(), QStringLiteral("PnPantallas")));
    Secciones->addWidget(Seccion(CrearEtiquetas(), QStringLiteral("PnEtiquetas")));
    FraUsuarios = new TFraUsuarios;
    Secciones->addWidget(Seccion(FraUsuarios, QStringLiteral("PnUsuarios")));
    Secciones->addWidget(Seccion(CrearTickets(), QStringLiteral("PnTickets")));
    Secciones->addWidget(Seccion(CrearInventarios(), QStringLiteral("PnInventarios")));
    Secciones->addWidget(Seccion(CrearDescuentos(), QStringLiteral("PnDescuentos")));
    Secciones->addWidget(Seccion(CrearBascula(), QStringLiteral("PnBascula")));

    AcAceptar =
        ui::withName(new QAction(QStringLiteral("Aceptar"), this), QStringLiteral("AcAceptar"));
    AcCancelar =
        ui::withName(new QAction(QStringLiteral("Cancelar"), this), QStringLiteral("AcCancelar"));
    // The buttons only trigger these actions, so the save and the close each have a single entry
    // point.
    connect(AcAceptar, &QAction::triggered, this, ui::guarded(this, &TFrmConfiguracion::Aceptar));
    connect(AcCancelar, &QAction::triggered, this, [this] { close(); });
    auto* aceptar = ui::withName(
        new QPushButton(ui::themeIcon(QStringLiteral("document-save")), AcAceptar->text(), this),
        QStringLiteral("BtnAceptar"));
    auto* cancelar = ui::withName(
        new QPushButton(ui::themeIcon(QStringLiteral("window-close")), AcCancelar->text(), this),
        QStringLiteral("BtnCancelar"));
    connect(aceptar, &QPushButton::clicked, AcAceptar, &QAction::trigger);
    connect(cancelar, &QPushButton::clicked, AcCancelar, &QAction::trigger);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Secciones, 1);
    derecha->addLayout(botones);
    auto* raiz = new QHBoxLayout(this);
    raiz->addWidget(CrearNavegacion());
    raiz->addLayout(derecha, 1);

    // By now every section has registered its boxes and switches in cajas_, interruptores_ and
    // tickets_, which Cargar walks. A control created after this point would stay unfilled.
    ui::guard(this, [this] { Cargar(); });
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

// Undoes the registration made when the window opened: the first call reports the close under
// BanderaConfOpen, and the second pairs with MdiChildCreado in the constructor.
TFrmConfiguracion::~TFrmConfiguracion()
{
    core::PantallaUnicaCerrada(QString::fromLatin1(BanderaConfOpen));
    core::MdiChildDestruido(this);
}

// Wraps a section's content in a scroll area, which takes ownership of it. The object name goes to
// the scroll area, not to the content inside.
QWidget* TFrmConfiguracion::Seccion(QWidget* contenido, const QString& nombre)
{
    // Each section scrolls where the screen is too small for it.
    auto* area = new QScrollArea;
    area->setObjectName(nombre);
    // Without this the content would stay at its own preferred size instead of filling the area
    // when the window is larger.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(contenido);
    return area;
}

// Creates one action and one button per section from a local table. The button takes its caption
// and icon from the action, and triggering either one leads to MostrarSeccion.
QWidget* TFrmConfiguracion::CrearNavegacion()
{
    auto* panel = ui::withName(new QWidget(this), QStringLiteral("PnNavegacion"));
    auto* columna = new QVBoxLayout(panel);
    struct Entrada { const char* Accion; const char* Texto; const char* Icono; int Seccion; };
    const Entrada entradas[] = {
        {"AcDatosGenerales", "Datos Generales", "go-home", SeccionDatosGenerales},
        {"AcPantallas", "Pantallas", "video-display", SeccionPantallas},
        {"AcEtiquetas", "Etiquetas EAN13", "insert-text", SeccionEtiquetas},
        {"AcUsuarios", "Usuarios", "system-users", SeccionUsuarios},
        {"AcTickets", "Tickets", "document-print", SeccionTickets},
        {"AcInventarios", "Inventarios", "package-x-generic", SeccionInventarios},
        {"AcDescuentos", "Descuentos", "emblem-money", SeccionDescuentos},
        {"AcBascula", "Báscula", "applications-science", SeccionBascula},
    };
    for (const auto& e : entradas) {
        auto* accion = ui::withName(
            new QAction(ui::themeIcon(QString::fromLatin1(e.Icono)), text::u8(e.Texto), this),
            QString::fromLatin1(e.Accion));
        // The number is copied because the lambda outlives the local table that e refers to.
        const int seccion = e.Seccion;
        connect(accion, &QAction::triggered, this, ui::guarded(this, [this, seccion] { MostrarSeccion(seccion); }));
        auto* boton = new QToolButton(panel);
        // Drops the "Ac" prefix to form the button's name: "AcTickets" becomes "BtnTickets".
        boton->setObjectName(QStringLiteral("Btn") + QString::fromLatin1(e.Accion).mid(2));
        boton->setDefaultAction(accion);
        boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        boton->setIconSize(QSize(32, 32));
        boton->setMinimumWidth(120);
        boton->setAutoRaise(true);
        columna->addWidget(boton);
        acciones_ << accion;
    }
    columna->addStretch();
    return panel;
}

// Creates an edit box and registers it under its setting number. That registration is all it takes
// for Cargar to fill the box and LeerPantalla to read it back. Use an id only once: a second
// insert would replace the first box in cajas_, and the first would no longer be loaded or read.
// The box has no parent until a layout places it.
QLineEdit* TFrmConfiguracion::Caja(int id)
{
    auto* caja = new QLineEdit;
    cajas_.insert(id, caja);
    return caja;
}

// Limits typing to digits and, when editing ends, passes the text through Llena0 so that a box
// left empty becomes "0". The pattern has to accept empty text, or the user could not clear the
// box before typing a new number. The validator does not restrict setText, so Cargar can still
// show a stored text as it is.
QLineEdit* TFrmConfiguracion::Numerica(QLineEdit* caja)
{
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caja));
    connect(caja, &QLineEdit::editingFinished, caja, [caja] { caja->setText(Llena0(caja->text())); });
    return caja;
}

// Lays out the company and branch data from two tables of rows. A row with no control gets an edit
// box registered through Caja. A row that brings its own list is not in cajas_, so that list has
// to be loaded and read by name elsewhere: in CargarDirecciones, Cargar and LeerPantalla.
QWidget* TFrmConfiguracion::CrearDatosGenerales()
{
    auto* pagina = new QWidget;
    auto* empresa = new QGroupBox(QStringLiteral("Datos de la Empresa"));
    auto* forma = new QGridLayout(empresa);
    CmbPais = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbPais")));
    CmbEstado = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbEstado")));
    CmbMunicipio = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbMunicipio")));
    CmbLocalidad = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbLocalidad")));
    CmbColonia = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbColonia")));
    // These two must become editable before the AlEntrar calls below, which look for the edit box.
    // Being editable, they also accept a place that the catalogue does not have.
    CmbLocalidad->setEditable(true);
    CmbColonia->setEditable(true);
    Edit34 = Compacta(ui::comboBox(nullptr, QStringLiteral("Edit34")));
    Edit34->addItems(customers::RegimenesFiscales());
    struct Fila { const char* Titulo; const char* Nombre; int Id; QWidget* Control; };
    const Fila filas[] = {
        {"Nombre de la Empresa", "Edit1", 2, nullptr}, {"Razón Social", "Edit11", 15, nullptr},
        {"RFC", "Edit12", 16, nullptr},                {"Calle", "Edit2", 3, nullptr},
        {"Número Ext.", "Edit3", 4, nullptr},          {"Número Int.", "Edit29", 140, nullptr},
        {"C.P.", "Edit32", 144, nullptr},              {"Colonia", "CmbColonia", 141, CmbColonia},
        {"País", "CmbPais", 217, CmbPais},             {"Estado", "CmbEstado", 143, CmbEstado},
        {"Municipio", "CmbMunicipio", 145, CmbMunicipio}, {"Localidad", "CmbLocalidad", 142, CmbLocalidad},
        {"Teléfono", "Edit4", 5, nullptr},             {"Correo Electrónico", "Edit5", 6, nullptr},
        {"Contacto 3", "Edit6", 7, nullptr},           {"Contacto 4", "Edit7", 8, nullptr},
        {"Lugar de Expedición:", "Edit8", 9, nullptr}, {"Regimen Fiscal", "Edit34", 146, Edit34},
        {"Giro:", "TxtGiro", 222, nullptr},            {"Actividad Económica (Código):", "TxtActEco", 223, nullptr},
    };
    int n = 0;
    for (const auto& f : filas) {
        QWidget* control =
            f.Control ? f.Control : ui::withName(Caja(f.Id), QString::fromLatin1(f.Nombre));
        // Two fields share a grid row, each taking a label column and a control column. The sixth
        // field has n = 5, so it lands in row 2 with its label in column 2 and its control in
        // column 3.
        forma->addWidget(new QLabel(text::u8(f.Titulo)), n / 2, (n % 2) * 2);
        forma->addWidget(control, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    forma->setColumnStretch(1, 1);
    forma->setColumnStretch(3, 1);

    auto* sucursal = new QGroupBox(QStringLiteral("Datos Sucursal"));
    auto* formaSuc = new QGridLayout(sucursal);
    CmbSuc_Estado = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbSuc_Estado")));
    CmbSuc_Estado->addItems(EstadosDeSucursal());
    const Fila filasSuc[] = {
        {"Calle", "TxtSuc_Calle", 198, nullptr},       {"Número Ext.", "TxtSuc_NumExt", 199, nullptr},
        {"Número Int.", "TxtSuc_NumInt", 200, nullptr}, {"Colonia", "TxtSuc_Colonia", 201, nullptr},
        {"Localidad", "TxtSuc_Localidad", 202, nullptr}, {"Municipio", "TxtSuc_Municipio", 204, nullptr},
        {"Estado", "CmbSuc_Estado", 205, CmbSuc_Estado}, {"C.P.", "TxtSuc_CP", 207, nullptr},
    };
    // The count restarts because the branch box has a grid of its own.
    n = 0;
    for (const auto& f : filasSuc) {
        QWidget* control =
            f.Control ? f.Control : ui::withName(Caja(f.Id), QString::fromLatin1(f.Nombre));
        formaSuc->addWidget(new QLabel(text::u8(f.Titulo)), n / 2, (n % 2) * 2);
        formaSuc->addWidget(control, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    formaSuc->setColumnStretch(1, 1);
    formaSuc->setColumnStretch(3, 1);

    // The pickers narrow by the level above when the user enters them.
    // Each picker is narrowed by the level above it when the user enters it.
    AlEntrar(CmbEstado, [this] {
        // With no country chosen the index is -1, and value(-1) yields an empty key instead of
        // reading out of range. The same holds for the lists below that take the key of the state.
        LlenarLista(CmbEstado, clavesEstados_, customers::Estados(clavesPaises_.value(CmbPais->currentIndex())));
    });
    AlEntrar(CmbMunicipio, [this] {
        // clavesEstados_ must match what CmbEstado shows at this moment, which holds because
        // LlenarLista always changes the two together.
        LlenarLista(CmbMunicipio, clavesMunicipios_,
                    customers::Municipios(clavesEstados_.value(CmbEstado->currentIndex())));
    });
    AlEntrar(CmbLocalidad, [this] {
        // Localities depend on the state, not on the municipality, and are added to those already
        // listed.
        AgregarALista(CmbLocalidad, customers::Localidades(clavesEstados_.value(CmbEstado->currentIndex())));
    });
    // Box 144 is the postal code ("C.P.") created above. Its text is read on entry, so a code that
    // was just typed already counts.
    AlEntrar(CmbColonia, [this] { AgregarALista(CmbColonia, customers::Colonias(cajas_.value(144)->text())); });

    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(empresa);
    columna->addWidget(sucursal);
    columna->addStretch();
    return pagina;
}

// Builds a group box with the switches whose section and group both match, in the order of the
// settings table. The two texts must be spelled exactly as in that table: a difference of one
// letter gives an empty box, with no error.
QWidget* TFrmConfiguracion::Interruptores(const char* seccion, const char* grupo)
{
    auto* caja = new QGroupBox(text::u8(grupo));
    auto* columna = new QVBoxLayout(caja);
    // The namespace is needed because this method has the same name as the function and hides it.
    for (const auto& i : settings::Interruptores()) {
        if (qstrcmp(i.Seccion, seccion) != 0 || qstrcmp(i.Grupo, grupo) != 0)
            continue;
        auto* casilla =
            ui::withName(new QCheckBox(text::u8(i.Titulo)), QString::fromLatin1(i.Nombre));
        // Registration by id lets Cargar tick the box from the stored value, and lets other
        // methods reach switches such as 134 and 174.
        interruptores_.insert(i.Id, casilla);
        const int id = i.Id;
        // The switch is saved from this signal, without waiting for "Aceptar". The signal also
        // fires when code ticks the box, which is why CambiarInterruptor checks cargando_.
        connect(casilla, &QCheckBox::toggled, this, ui::guarded(this, [this, casilla, id] { CambiarInterruptor(casilla, id); }));
        columna->addWidget(casilla);
    }
    columna->addStretch();
    return caja;
}

// Puts together the graphic sales options, the cash limits and three groups of switches. The
// switches and the family list save at once, while the rest waits for "Aceptar".
QWidget* TFrmConfiguracion::CrearPantallas()
{
    auto* pagina = new QWidget;
    auto* graficas = new QGroupBox(QStringLiteral("Ventas Gráficas"));
    auto* forma = new QGridLayout(graficas);
    ChkVenGraAct = ui::withName(new QCheckBox(QStringLiteral("Activar Ventas Gráficas")),
                                QStringLiteral("ChkVenGraAct"));
    ChkNombreProd = ui::withName(new QCheckBox(QStringLiteral("Nombre del Producto")),
                                 QStringLiteral("ChkNombreProd"));
    ChkSubProds = ui::withName(new QCheckBox(QStringLiteral("Activar Sub-productos")),
                               QStringLiteral("ChkSubProds"));
    forma->addWidget(ChkVenGraAct, 0, 0, 1, 2);
    struct Fila { const char* Titulo; const char* Nombre; int Id; };
    const Fila filas[] = {{"Ancho Panel Familias:", "TxtAnchoFamilias", 94},
                          {"Alto Botón Familias:", "TxtAltoBotonFamilias", 95},
                          {"Ancho Panel Productos:", "TxtAnchoPanel", 96},
                          {"Ancho Botón Producto:", "TxtAnchoBoton", 98},
                          {"Alto Botón Producto:", "TxtAltoBoton", 99}};
    int r = 1;
    for (const auto& f : filas) {
        forma->addWidget(new QLabel(text::u8(f.Titulo)), r, 0);
        // The row number advances only after the control is placed, so the label and its box share
        // a row.
        forma->addWidget(Numerica(ui::withName(Caja(f.Id), QString::fromLatin1(f.Nombre))), r++, 1);
    }
    forma->addWidget(ChkNombreProd, r++, 0, 1, 2);
    forma->addWidget(ChkSubProds, r++, 0, 1, 2);
    RbIzquierda =
        ui::withName(new QRadioButton(QStringLiteral("Izquierda")), QStringLiteral("RbIzquierda"));
    RbDerecha =
        ui::withName(new QRadioButton(QStringLiteral("Derecha")), QStringLiteral("RbDerecha"));
    auto* posicion = new QHBoxLayout;
    posicion->addWidget(new QLabel(QStringLiteral("Posición:")));
    posicion->addWidget(RbIzquierda);
    posicion->addWidget(RbDerecha);
    forma->addLayout(posicion, r++, 0, 1, 2);
    ChkFamilias = ui::withName(new QListWidget, QStringLiteral("ChkFamilias"));
    ChkFamilias->setMinimumHeight(120);
    forma->addWidget(new QLabel(QStringLiteral("Familias en ventas gráficas:")), r++, 0, 1, 2);
    forma->addWidget(ChkFamilias, r++, 0, 1, 2);
    connect(ChkVenGraAct, &QCheckBox::toggled, this, [this] { ActivarVenGra(); });
    // itemChanged also fires while CargarFamilias creates the lines, so without the cargando_
    // check loading the list would write the families back to the database. The row number is what
    // links the line to its family id.
    connect(ChkFamilias, &QListWidget::itemChanged, this, ui::guarded(this, [this](QListWidgetItem* item) {
                if (!cargando_)
                    CambiarFamilia(ChkFamilias->row(item), item->checkState() == Qt::Checked);
            }));

    auto* caja = new QGroupBox(QStringLiteral("Caja"));
    auto* formaCaja = new QFormLayout(caja);
    formaCaja->addRow(QStringLiteral("Límite de Efectivo en Caja:"),
                      Numerica(ui::withName(Caja(125), QStringLiteral("TxtLimiteEfectivo"))));
    formaCaja->addRow(QStringLiteral("Límite de días de crédito vencido:"),
                      Numerica(ui::withName(Caja(165), QStringLiteral("TxtDiasCredito"))));
    // This box is not created through Caja because its value has no setting number. Cargar reads
    // it by name, and LeerPantalla places it in CantidadDefault.
    TxtCantDefault = ui::withName(new QLineEdit, QStringLiteral("TxtCantDefault"));
    products::FiltroNumerico(TxtCantDefault);
    formaCaja->addRow(QStringLiteral("Cantidad default en ventas:"), TxtCantDefault);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(graficas);
    izquierda->addWidget(caja);
    izquierda->addStretch();
    auto* fila = new QHBoxLayout(pagina);
    fila->addLayout(izquierda, 1);
    auto* opciones = new QVBoxLayout;
    opciones->addWidget(Interruptores("Pantallas", "Opciones Pantalla de Caja"));
    opciones->addWidget(Interruptores("Pantallas", "Opciones Pantalla de Clientes"));
    opciones->addStretch();
    fila->addLayout(opciones, 1);
    auto* cobro = new QVBoxLayout;
    cobro->addWidget(Interruptores("Pantallas", "Opciones Pantalla de Cobro"));
    cobro->addStretch();
    fila->addLayout(cobro, 1);
    return pagina;
}

// Builds the PLU fields, the switches of this section and the list of multiple PLUs. ActivarPLU
// later looks up ids 75 to 82 in cajas_, so all eight rows of the table must remain registered.
QWidget* TFrmConfiguracion::CrearEtiquetas()
{
    auto* pagina = new QWidget;
    auto* plu = new QGroupBox(QStringLiteral("PLU"));
    auto* forma = new QGridLayout(plu);
    ChkPLUAct =
        ui::withName(new QCheckBox(QStringLiteral("Activar PLU")), QStringLiteral("ChkPLUAct"));
    forma->addWidget(ChkPLUAct, 0, 0, 1, 4);
    struct Fila { const char* Titulo; const char* Nombre; int Id; };
    const Fila filas[] = {{"Logitud del Código:", "TxtPLULong", 75},
                          {"Identificación, Longitud:", "TxtPLUIdLong", 76},
                          {"Identificación, Identificador:", "TxtPLUIdId", 77},
                          {"PLU, Posición:", "TxtPLUPLUPos", 78},
                          {"PLU, Longitud:", "TxtPLUPLULong", 79},
                          {"Peso, Posición:", "TxtPLUPesoPos", 80},
                          {"Peso, Longitud:", "TxtPLUPesoLong", 81},
                          {"Peso, Enteros:", "TxtPLUPesoEnt", 82}};
    int n = 0;
    for (const auto& f : filas) {
        // Row 0 holds the check box, hence the 1 added. The eight fields fill rows 1 to 4: the
        // last one, n = 7, goes to row 4, columns 2 and 3.
        forma->addWidget(new QLabel(text::u8(f.Titulo)), 1 + n / 2, (n % 2) * 2);
        forma->addWidget(Numerica(ui::withName(Caja(f.Id), QString::fromLatin1(f.Nombre))),
                         1 + n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    auto* casillas = Interruptores("Etiquetas EAN13", "");
    forma->addWidget(casillas, 6, 0, 1, 4);
    connect(ChkPLUAct, &QCheckBox::toggled, this, [this] { ActivarPLU(); });

    ListaEAN13 = new TListaEAN13;
    ListaEAN13->setMinimumHeight(220);
    auto* columna = new QVBoxLayout(pagina);
    columna->addWidget(plu);
    columna->addWidget(new QLabel(QStringLiteral("Múltiples PLU's:")));
    columna->addWidget(ListaEAN13, 1);
    // Switch 174 must already be in interruptores_ here, since value() returns null for an unknown
    // id and there would be nothing to connect. The signal fires only on a change, so Cargar sets
    // the initial state itself.
    connect(interruptores_.value(174), &QCheckBox::toggled, ListaEAN13, &QWidget::setEnabled);
    return pagina;
}

// Builds the tab for one document kind and stores its controls in tickets_, where Cargar and
// LeerPantalla find them. Optional controls are created only for some pages, so code that uses
// Texto or Dual must check for null first.
QWidget* TFrmConfiguracion::CrearPaginaDeTicket(const TPaginaDeTicket& pagina)
{
    auto* hoja = new QWidget;
    const QString sufijo = QString::fromLatin1(pagina.Sufijo);
    TControlesDeTicket t;
    // The pointer is kept as long as the window lives, so the argument has to be the element of
    // PaginasDeTicket itself and not a temporary copy.
    t.Pagina = &pagina;
    t.Ticket = new QRadioButton(QStringLiteral("Impresora de Tickets (Mini Printer)"));
    t.Ticket->setObjectName(QStringLiteral("RbTicket") + sufijo);
    t.Regular = new QRadioButton(QStringLiteral("Impresora Regular (Laser, Inyección, Matriz, etc)"));
    t.Regular->setObjectName(QStringLiteral("RbRegular") + sufijo);
    // The group makes the printer kinds exclude one another; the text-only button joins it below
    // when the page has one.
    auto* tipos = new QButtonGroup(hoja);
    tipos->addButton(t.Ticket);
    tipos->addButton(t.Regular);
    auto* forma = new QGridLayout(hoja);
    int r = 0;
    t.Imprimir = new QCheckBox(text::u8(pagina.CasillaImprimir));
    t.Imprimir->setObjectName(QStringLiteral("ChkImprimir") + sufijo);
    t.Previsualizar = new QCheckBox(text::u8(pagina.CasillaPrevisualizar));
    t.Previsualizar->setObjectName(QStringLiteral("ChkPrevisualizar") + sufijo);
    forma->addWidget(t.Imprimir, r, 0);
    forma->addWidget(t.Previsualizar, r++, 1);
    forma->addWidget(t.Ticket, r++, 0, 1, 2);
    forma->addWidget(t.Regular, r++, 0, 1, 2);
    if (pagina.SoloTexto) {
        t.Texto = new QRadioButton(QStringLiteral("Impresora de Sólo Texto"));
        t.Texto->setObjectName(QStringLiteral("RbTexto") + sufijo);
        tipos->addButton(t.Texto);
        forma->addWidget(t.Texto, r++, 0, 1, 2);
        auto* puerto = new QHBoxLayout;
        puerto->addWidget(new QLabel(QStringLiteral("Puerto:")));
        // The port is setting 35, registered once. Turning SoloTexto on for a second page would
        // register the same id again and push this box out of cajas_.
        puerto->addWidget(ui::withName(Caja(35), QStringLiteral("Edit28")));
        forma->addLayout(puerto, r++, 0, 1, 2);
    }
    t.Impresora = Compacta(ui::comboBox(nullptr, {}));
    t.Impresora->setObjectName(QStringLiteral("CmbImpresora") + sufijo);
    t.Impresora->setMinimumWidth(260);
    t.Copias = new QComboBox;
    t.Copias->setObjectName(QStringLiteral("CmbCopias") + sufijo);
    // A stored number of copies outside 1 to 5 leaves the list unselected, and LeerPantalla then
    // keeps the stored value.
    t.Copias->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    forma->addWidget(new QLabel(QStringLiteral("Impresora:")), r, 0);
    forma->addWidget(t.Impresora, r++, 1);
    forma->addWidget(new QLabel(QStringLiteral("Copias:")), r, 0);
    forma->addWidget(t.Copias, r++, 1);
    // The page is recognised by the id of its printer kind. Page 41 uses 102 for the dual switch
    // and 103 for the name, and page 65 uses 104 and 105. Cargar and LeerPantalla repeat the
    // choice of 102 or 104, so the three places must change together.
    if (pagina.IdTipo == 41 || pagina.IdTipo == 65) {
        const bool venta = pagina.IdTipo == 41;
        t.Dual = new QCheckBox(QStringLiteral("Usar Impresión Dual"));
        t.Dual->setObjectName(QStringLiteral("ChkDual") + sufijo);
        t.NombreDual = Caja(venta ? 103 : 105);
        t.NombreDual->setObjectName(QStringLiteral("Txt2daopcion") + (venta ? QString() : QStringLiteral("Credito")));
        forma->addWidget(t.Dual, r++, 0, 1, 2);
        forma->addWidget(new QLabel(QStringLiteral("2da. Opción Impresora Laser de nombre:")), r, 0);
        forma->addWidget(t.NombreDual, r++, 1);
    }
    // Only pages 41 and 43 have message boxes. They are registered through Caja, so they load and
    // save like any other box; the copy in Mensajes serves only to enable and disable them.
    if (pagina.IdTipo == 41 || pagina.IdTipo == 43) {
        const bool venta = pagina.IdTipo == 41;
        auto* mensajes = new QGroupBox(venta ? QStringLiteral("Mensajes Ticket de Venta") : QStringLiteral("Mensajes Cotización"));
        auto* columna = new QVBoxLayout(mensajes);
        const QList<std::pair<int, const char*>> cajas = venta
            ? QList<std::pair<int, const char*>>{{17, "Edit15"}, {36, "Edit24"}, {37, "Edit25"}}
            : QList<std::pair<int, const char*>>{{38, "Edit26"}, {40, "Edit27"}};
        for (const auto& [id, nombre] : cajas) {
            auto* caja = ui::withName(Caja(id), QString::fromLatin1(nombre));
            columna->addWidget(caja);
            t.Mensajes << caja;
        }
        forma->addWidget(mensajes, r++, 0, 1, 2);
    }
    t.Plantilla = new QPushButton(ui::themeIcon(QStringLiteral("document-edit")), text::u8(pagina.Boton));
    t.Plantilla->setObjectName(QStringLiteral("BtnPlantilla") + sufijo);
    forma->addWidget(t.Plantilla, r++, 0, 1, 2);
    // After the last r++ this is the first free row, and giving it the stretch keeps the controls
    // at the top.
    forma->setRowStretch(r, 1);
    forma->setColumnStretch(2, 1);

    tickets_.append(t);
    // The lambdas below capture the position, not a reference to t. The local t ends with this
    // call, and the elements of tickets_ may move when later pages are appended.
    const int i = static_cast<int>(tickets_.size()) - 1;
    connect(t.Imprimir, &QCheckBox::toggled, this, [this, i] { HabilitarTicket(tickets_[i]); });
    if (t.Dual)
        connect(t.Dual, &QCheckBox::toggled, this, [this, i](bool activo) {
            tickets_[i].NombreDual->setEnabled(activo);
            // Dual printing selects the mini printer as the main one. This also happens when
            // Cargar ticks the box from a stored "1", after it has already chosen the printer
            // kind. Unticking leaves the printer kind as it is.
            if (activo)
                tickets_[i].Ticket->setChecked(true);
        });
    connect(t.Plantilla, &QPushButton::clicked, this, ui::guarded(this, [this, i] { EditarPlantilla(tickets_[i]); }));
    return hoja;
}

// Adds a tab for each entry of PaginasDeTicket and then a "Cambios" tab. That last one has no
// entry in tickets_: its switches save themselves and its button opens the voucher template
// directly.
QWidget* TFrmConfiguracion::CrearTickets()
{
    PageControl1 = ui::withName(new QTabWidget, QStringLiteral("PageControl1"));
    for (const auto& pagina : PaginasDeTicket())
        PageControl1->addTab(CrearPaginaDeTicket(pagina), text::u8(pagina.Pagina));
    auto* cambios = new QWidget;
    auto* columna = new QVBoxLayout(cambios);
    columna->addWidget(Interruptores("Tickets", "Cambios"));
    auto* vale = ui::withName(new QPushButton(ui::themeIcon(QStringLiteral("document-edit")),
                                              QStringLiteral("Modificar Vale")),
                              QStringLiteral("BtnPlantillaVale"));
    connect(vale, &QPushButton::clicked, this, ui::guarded(this, [this] { EditarPlantillaDeTicket(QStringLiteral("ValeCambio.fr3"), this); }));
    columna->addWidget(vale);
    columna->addStretch();
    PageControl1->addTab(cambios, QStringLiteral("Cambios"));
    return PageControl1;
}

QWidget* TFrmConfiguracion::CrearInventarios()
{
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    ChkInventarios =
        ui::withName(new QCheckBox(QStringLiteral("No bloquear si no hay existencias")),
                     QStringLiteral("ChkInventarios"));
    auto* ventas = Interruptores("Inventarios", "Ventas");
    // Interruptores gives its box a vertical layout, which this cast depends on. ChkInventarios
    // goes in above the switches but is not one of them: it is setting 18 and is saved by
    // "Aceptar".
    static_cast<QVBoxLayout*>(ventas->layout())->insertWidget(0, ChkInventarios);
    columna->addWidget(ventas);
    columna->addWidget(Interruptores("Inventarios", "Inventario Físico"));
    columna->addWidget(Interruptores("Inventarios", "Catálogo de Productos"));
    columna->addStretch();
    return pagina;
}

QWidget* TFrmConfiguracion::CrearDescuentos()
{
    ListaDescuentos = new TListaDescuentos;
    ListaDescuentos->setMinimumHeight(300);
    return ListaDescuentos;
}

// Builds the scale section. Port, parity, byte size, stop bit and data send are boxes registered
// by id, while the model and the speed are lists that Cargar and LeerPantalla handle by name.
QWidget* TFrmConfiguracion::CrearBascula()
{
    auto* pagina = new QWidget;
    auto* forma = new QGridLayout(pagina);
    ChkBasAct =
        ui::withName(new QCheckBox(QStringLiteral("Activar Báscula")), QStringLiteral("ChkBasAct"));
    CmbBasModelo = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbBasModelo")));
    // The position in this list is what gets stored as setting 167, so changing the order of the
    // models would change what a stored number selects.
    for (const auto& m : sales::ModelosDeBascula())
        CmbBasModelo->addItem(m.Nombre);
    CmbBasBPS = Compacta(ui::comboBox(nullptr, QStringLiteral("CmbBasBPS")));
    CmbBasBPS->addItems({QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"),
                         QStringLiteral("19200")});
    // Being editable, the list can show and store a speed that is not among these items.
    CmbBasBPS->setEditable(true);
    int r = 0;
    forma->addWidget(ChkBasAct, r++, 0, 1, 2);
    forma->addWidget(new QLabel(QStringLiteral("Modelo de Báscula")), r, 0);
    forma->addWidget(CmbBasModelo, r++, 1);
    struct Fila { const char* Titulo; const char* Nombre; int Id; };
    for (const Fila& f : {Fila{"Puerto", "TxtBasPue", 107}, Fila{"Parity", "TxtBasPar", 108},
                          Fila{"Byte Size", "TxtBasByt", 109}, Fila{"Stop Bit", "TxtBasSto", 110}}) {
        forma->addWidget(new QLabel(text::u8(f.Titulo)), r, 0);
        forma->addWidget(ui::withName(Caja(f.Id), QString::fromLatin1(f.Nombre)), r++, 1);
    }
    forma->addWidget(new QLabel(QStringLiteral("BPS")), r, 0);
    forma->addWidget(CmbBasBPS, r++, 1);
    forma->addWidget(new QLabel(QStringLiteral("Data Send")), r, 0);
    forma->addWidget(ui::withName(Caja(164), QStringLiteral("TxtBasDS")), r++, 1);
    auto* probar =
        ui::withName(new QPushButton(ui::themeIcon(QStringLiteral("media-playback-start")),
                                     QStringLiteral("Probar Báscula")),
                     QStringLiteral("BtnProbarBascula"));
    forma->addWidget(probar, r++, 0, 1, 2);
    LblResultadoDirecto = ui::withName(new QLabel, QStringLiteral("LblResultadoDirecto"));
    LblResultadoFinal = ui::withName(new QLabel, QStringLiteral("LblResultadoFinal"));
    for (QLabel* l : {LblResultadoDirecto, LblResultadoFinal})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    forma->addWidget(new QLabel(QStringLiteral("Resultado Directo:")), r, 0);
    forma->addWidget(LblResultadoDirecto, r++, 1);
    forma->addWidget(new QLabel(QStringLiteral("Resultado Final:")), r, 0);
    forma->addWidget(LblResultadoFinal, r++, 1);
    forma->setRowStretch(r, 1);
    forma->setColumnStretch(2, 1);
    forma->setColumnMinimumWidth(1, 260);
    connect(ChkBasAct, &QCheckBox::toggled, this, [this] { ActivarBascula(); });
    // activated fires only when the user picks an item. With a signal that also reacts to code,
    // the setCurrentIndex in Cargar would replace the stored port and speed with the model's
    // defaults.
    connect(CmbBasModelo, &QComboBox::activated, this, [this](int modelo) { ElegirModeloDeBascula(modelo); });
    connect(probar, &QPushButton::clicked, this, ui::guarded(this, &TFrmConfiguracion::ProbarBascula));
    return pagina;
}

// Fills the controls from the session and from the values loaded in editada_. Check boxes start
// unticked and signal only when they change, so a stored "0" emits nothing. For that reason the
// methods that enable or disable dependent controls are called explicitly after the boxes are set.
// The printer lists are expected to be empty on entry, because their items are appended.
void TFrmConfiguracion::Cargar()
{
    // From here until the flag is cleared, ticking a switch or a family only shows the stored
    // state and does not save it again.
    cargando_ = true;
    const TSesion& s = core::Sesion();
    const auto& v = editada_.Cargados;
    CargarDirecciones();
    TxtCantDefault->setText(s.Configuracion ? s.Configuracion->LeerConf(QStringLiteral("CantidadDefaultVentas"),
                                                                          TTipoConfiguracion::ZTLocal)
                                            : QString());
    // Without a configuration object, or with nothing stored, the default quantity is shown as 1.
    if (TxtCantDefault->text().isEmpty())
        TxtCantDefault->setText(QStringLiteral("1"));
    for (auto it = interruptores_.cbegin(); it != interruptores_.cend(); ++it) {
        // Each switch lives either in the company store or in the workstation store, and its table
        // entry says which one to search. If no setting is found there, the box stays unticked.
        const auto* conf = core::BuscarConfiguracion(Interruptor(it.key())->Almacen == TAlmacen::Empresa
                                                         ? core::ConfiguracionesGlobales()
                                                         : core::ConfiguracionesLocales(),
                                                     it.key());
        it.value()->setChecked(conf && core::TextoDelCampo(s, *conf) == QLatin1String("1"));
    }
    (s.ConfPosicion == 1 ? RbIzquierda : RbDerecha)->setChecked(true);
    // This covers all the boxes created through Caja, whichever section they belong to.
    for (auto it = cajas_.cbegin(); it != cajas_.cend(); ++it)
        it.value()->setText(v.value(it.key()));

    const QStringList impresoras = devices::printerNames();
    for (auto& t : tickets_) {
        t.Impresora->addItems(impresoras);
        // Kind 1 is the mini printer. On a page with the text-only button, 2 is the regular
        // printer and any other number means text only. On a page without it, everything except 1
        // is regular, which includes the "0" that the credit-sale page stores.
        const int tipo = v.value(t.Pagina->IdTipo).toInt();
        if (tipo == 1)
            t.Ticket->setChecked(true);
        else if (t.Texto && tipo != 2)
            t.Texto->setChecked(true);
        else
            t.Regular->setChecked(true);
        ElegirTexto(t.Impresora, v.value(t.Pagina->IdNombre));
        const int modo = v.value(t.Pagina->IdModo).toInt();
        // Mode 2 means print with preview, so it ticks both boxes; 1 ticks only the first, and any
        // other value neither. ModoDeImpresion makes the reverse conversion when saving.
        t.Imprimir->setChecked(modo == 1 || modo == 2);
        t.Previsualizar->setChecked(modo == 2);
        ElegirTexto(t.Copias, v.value(t.Pagina->IdCopias));
        if (t.Dual) {
            t.Dual->setChecked(v.value(t.Pagina->IdTipo == 41 ? 102 : 104) == QLatin1String("1"));
            // Set by hand because a dual box that stays unticked sends no signal to disable the
            // name.
            t.NombreDual->setEnabled(t.Dual->isChecked());
        }
        HabilitarTicket(t);
    }
    ElegirTexto(CmbSuc_Estado, v.value(205));
    ElegirTexto(Edit34, v.value(146));

    ChkBasAct->setChecked(s.ConfBasAct == QLatin1String("1"));
    CmbBasBPS->setCurrentText(s.ConfBasBPS);
    bool esNumero = false;
    const int modelo = s.ConfBasModelo.toInt(&esNumero);
    // A text that is not a number, a negative one, or one beyond the list leaves no model
    // selected. With four models, "3" selects the last and "4" selects none, in which case
    // LeerPantalla keeps the stored value.
    CmbBasModelo->setCurrentIndex(esNumero && modelo >= 0 && modelo < CmbBasModelo->count() ? modelo : -1);
    ActivarBascula();

    // Must stay before the flag is cleared, because creating the lines fires itemChanged.
    CargarFamilias();
    ChkPLUAct->setChecked(s.PLUAct == 1);
    ActivarPLU();
    ChkVenGraAct->setChecked(s.ConfVenGraAct == 1);
    ChkNombreProd->setChecked(s.ConfVenGraNombreProd == 1);
    ChkSubProds->setChecked(s.ConfVenGraSubProds == 1);
    ActivarVenGra();
    ChkInventarios->setChecked(s.ConfInventarios == 1);
    ListaEAN13->setEnabled(s.ConfEAN13 == QLatin1String("1"));
    FraUsuarios->Abrir();
    cargando_ = false;
}

// Loads the address lists and selects the stored texts. States and municipalities are requested
// without a parent key here; they are narrowed only when the user enters their lists.
void TFrmConfiguracion::CargarDirecciones()
{
    const TSesion& s = core::Sesion();
    LlenarLista(CmbPais, clavesPaises_, customers::Paises());
    ElegirTexto(CmbPais, s.ConfPais);
    LlenarLista(CmbEstado, clavesEstados_, customers::Estados());
    ElegirTexto(CmbEstado, s.ConfEstado);
    LlenarLista(CmbMunicipio, clavesMunicipios_, customers::Municipios());
    ElegirTexto(CmbMunicipio, s.ConfMunicipio);
    // The neighbourhood and the locality are editable, so the stored text is shown without
    // querying their catalogues, which are read when the list takes the focus.
    CmbColonia->setCurrentText(s.ConfColonia);
    CmbLocalidad->setCurrentText(s.ConfLocalidad);
}

// Fills the family list and IndiceFamilias in parallel: line n of the list is the family whose id
// is at position n. Both are cleared together so that the match survives a reload. Sorting or
// filtering the visible list alone would make CambiarFamilia update another family.
void TFrmConfiguracion::CargarFamilias()
{
    ChkFamilias->clear();
    IndiceFamilias.clear();
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Nombre, MostrarVenGra FROM tbl_app_familias ORDER BY Nombre"));
    while (q.next()) {
        auto* linea = new QListWidgetItem(q.value(1).toString(), ChkFamilias);
        linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
        // A null in MostrarVenGra converts to 0, so such a family appears unticked.
        linea->setCheckState(q.value(2).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        IndiceFamilias << q.value(0).toInt();
    }
}

// Opens a section and marks it as visited, which is what lets "Aceptar" write the settings tied to
// that flag. This method only raises flags and never lowers them, so leaving a section does not
// withdraw it from the save. Discounts and the scale raise no flag here.
void TFrmConfiguracion::MostrarSeccion(int indice)
{
    switch (indice) {
    case SeccionDatosGenerales: editada_.ChangeDatosEmpresa = true; break;
    case SeccionPantallas: editada_.ChangeCaja = true; break;
    case SeccionEtiquetas:
        // The label section shares its flag with the screens section, so opening either one opens
        // the way for the settings of both.
        editada_.ChangeCaja = true;
        ListaEAN13->Abrir();
        break;
    case SeccionUsuarios:
        editada_.ChangeUsuarios = true;
        FraUsuarios->AbrirSeccion();
        break;
    case SeccionTickets:
        editada_.ChangeTicket = true;
        PageControl1->setCurrentIndex(0);
        break;
    case SeccionInventarios: editada_.ChangeInventarios = true; break;
    case SeccionDescuentos: ListaDescuentos->Abrir(); break;
    default: break;
    }
    // The page changes last, so if opening a list throws, the previous section stays in view.
    Secciones->setCurrentIndex(indice);
}

// Copies the whole screen into editada_.Valores, including sections that were never opened; the
// flags, not this method, separate what was visited. The lists go through TextoElegido so that a
// value they could not show is kept as it was loaded.
void TFrmConfiguracion::LeerPantalla()
{
    auto& v = editada_.Valores;
    const auto& cargado = editada_.Cargados;
    for (auto it = cajas_.cbegin(); it != cajas_.cend(); ++it)
        v.insert(it.key(), it.value()->text());
    const auto uno = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    v.insert(141, CmbColonia->currentText());
    v.insert(142, CmbLocalidad->currentText());
    v.insert(143, TextoElegido(CmbEstado, cargado.value(143)));
    v.insert(145, TextoElegido(CmbMunicipio, cargado.value(145)));
    v.insert(217, TextoElegido(CmbPais, cargado.value(217)));
    v.insert(146, TextoElegido(Edit34, cargado.value(146)));
    v.insert(205, TextoElegido(CmbSuc_Estado, cargado.value(205)));
    v.insert(18, uno(ChkInventarios->isChecked()));
    v.insert(83, uno(ChkPLUAct->isChecked()));
    v.insert(93, uno(ChkVenGraAct->isChecked()));
    v.insert(97, uno(ChkNombreProd->isChecked()));
    v.insert(114, uno(ChkSubProds->isChecked()));
    // Cargar compares with 1, so anything other than left is stored as "2".
    v.insert(124, RbIzquierda->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    v.insert(106, uno(ChkBasAct->isChecked()));
    v.insert(163, CmbBasBPS->currentText());
    // No selection means the stored model could not be shown, so the loaded text is kept instead
    // of writing -1.
    v.insert(167, CmbBasModelo->currentIndex() < 0 ? cargado.value(167) : QString::number(CmbBasModelo->currentIndex()));
    for (const auto& t : tickets_) {
        const auto* p = t.Pagina;
        // Reverse of the reading in Cargar: "1" for mini printer, "3" for text only, and for
        // regular either "0" or "2" depending on the page. A regular printer on the credit-sale
        // page gives "0", which loads as regular again because that is what a page without the
        // text button makes of anything but 1.
        QString tipo = t.Ticket->isChecked() ? QStringLiteral("1")
                       : t.Texto && t.Texto->isChecked() ? QStringLiteral("3")
                       : p->RegularCero                  ? QStringLiteral("0")
                                                         : QStringLiteral("2");
        v.insert(p->IdTipo, tipo);
        v.insert(p->IdNombre, TextoElegido(t.Impresora, cargado.value(p->IdNombre)));
        v.insert(p->IdCopias, TextoElegido(t.Copias, cargado.value(p->IdCopias)));
        v.insert(p->IdModo, ModoDeImpresion(t.Imprimir->isChecked(), t.Previsualizar->isChecked()));
        if (t.Dual)
            v.insert(p->IdTipo == 41 ? 102 : 104, uno(t.Dual->isChecked()));
    }
    editada_.CantidadDefault = TxtCantDefault->text();
}

// Reads the screen before saving, since GuardadoConfiguracion works from editada_ and not from the
// controls. The pending user changes are saved only if that section was opened. An exception in
// either save skips the confirmation message. The window stays open afterwards.
void TFrmConfiguracion::Aceptar()
{
    LeerPantalla();
    GuardadoConfiguracion().Guardar(core::Sesion(), editada_);
    if (editada_.ChangeUsuarios)
        FraUsuarios->GuardarPendiente();
    ui::ShowMessage(QStringLiteral("Datos guardados correctamente, gracias!"));
}

void TFrmConfiguracion::CambiarInterruptor(QCheckBox* casilla, int id)
{
    // While Cargar runs, the box is only repeating what is already stored.
    if (cargando_)
        return;
    const bool activo = casilla->isChecked();
    try {
        GuardadoConfiguracion().GuardarInterruptor(core::Sesion(), id, activo);
    } catch (...) {
        // The box shows what is stored.
        const QSignalBlocker bloqueo(casilla);
        casilla->setChecked(!activo);
        // The exception continues to the guarded slot that called this method, so the failure is
        // not swallowed here.
        throw;
    }
}

// Writes a family's visibility straight to its table, without waiting for "Aceptar". The line is
// translated to the family's id through IndiceFamilias.
void TFrmConfiguracion::CambiarFamilia(int linea, bool visible)
{
    // Covers a line not in the list, for which row() returns -1, and one that has no id recorded
    // yet.
    if (linea < 0 || linea >= IndiceFamilias.size())
        return;
    db::exec(core::Conexion(core::CnnPrincipal),
             QStringLiteral("UPDATE tbl_app_familias SET MostrarVenGra = :visible WHERE Id = :id"),
             {{QStringLiteral("visible"), visible ? 1 : 0}, {QStringLiteral("id"), IndiceFamilias.at(linea)}});
}

// Makes a page's printing controls follow its print box. The name of the second printer is not
// handled here because it depends on the dual box.
void TFrmConfiguracion::HabilitarTicket(TControlesDeTicket& t)
{
    const bool imprimir = t.Imprimir->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(t.Ticket), static_cast<QWidget*>(t.Regular),
                       static_cast<QWidget*>(t.Impresora), static_cast<QWidget*>(t.Copias),
                       static_cast<QWidget*>(t.Previsualizar)})
        w->setEnabled(imprimir);
    // Only a page with SoloTexto has this button; on the others the pointer is null.
    if (t.Texto)
        t.Texto->setEnabled(imprimir);
    for (QWidget* w : t.Mensajes)
        w->setEnabled(imprimir);
    t.Plantilla->setEnabled(imprimir);
}

// Enables the serial port boxes and the speed with the scale's check box. The model list is left
// enabled, so a model can be chosen beforehand.
void TFrmConfiguracion::ActivarBascula()
{
    const bool activa = ChkBasAct->isChecked();
    for (int id : {107, 108, 109, 110, 164})
        cajas_.value(id)->setEnabled(activa);
    CmbBasBPS->setEnabled(activa);
}

// Ids 75 to 82 are consecutive and are all created in CrearEtiquetas. value() returns null for an
// id that is not registered, so removing one of those boxes means changing this range too. Switch
// 134 must also be registered before the first call.
void TFrmConfiguracion::ActivarPLU()
{
    const bool activo = ChkPLUAct->isChecked();
    for (int id = 75; id <= 82; ++id)
        cajas_.value(id)->setEnabled(activo);
    interruptores_.value(134)->setEnabled(activo);
}

void TFrmConfiguracion::ActivarVenGra()
{
    const bool activo = ChkVenGraAct->isChecked();
    // 97 is left out because it is the product name check box, which is not in cajas_ and is
    // enabled separately below.
    for (int id : {94, 95, 96, 98, 99})
        cajas_.value(id)->setEnabled(activo);
    ChkNombreProd->setEnabled(activo);
    ChkSubProds->setEnabled(activo);
}

// Replaces the communication boxes with the values for the chosen model. Port, parity and stop bit
// get the same text whatever the model; data bits, speed and request come from the model's entry.
// A port typed earlier is overwritten, so the model should be picked first and the port adjusted
// afterwards. Nothing is stored until "Aceptar".
void TFrmConfiguracion::ElegirModeloDeBascula(int modelo)
{
    const auto& modelos = sales::ModelosDeBascula();
    if (modelo < 0 || modelo >= modelos.size())
        return;
    const auto& m = modelos.at(modelo);
    cajas_.value(107)->setText(QStringLiteral("Com1"));
    cajas_.value(108)->setText(QStringLiteral("N"));
    cajas_.value(109)->setText(QString::number(m.BitsDatos));
    cajas_.value(110)->setText(QStringLiteral("1"));
    CmbBasBPS->setCurrentText(QString::number(m.Baudios));
    cajas_.value(164)->setText(m.Solicitud);
}

// Takes one reading from the scale and shows both the raw reply and the resulting weight. Since it
// uses the session's settings, changes on the screen have to be accepted before they can be
// tested.
void TFrmConfiguracion::ProbarBascula()
{
    // The saved settings, not the boxes being edited.
    const auto lectura = sales::LeerPesoBascula(sales::TConfBascula::DeLaSesion());
    LblResultadoDirecto->setText(lectura.Respuesta);
    LblResultadoFinal->setText(lectura.TextoPeso);
    // When the scale answered, the labels are enough and no message appears.
    if (lectura.Respondio)
        return;
    // These two messages explain the cause themselves, so they are shown as they come. Any other
    // failure gets the general text, and an outcome that is neither shows only the labels.
    if (lectura.Mensaje == sales::MensajeBasculaInaccesible || lectura.Mensaje == sales::MensajeBasculaMalConfigurada)
        ui::ShowMessage(lectura.Mensaje);
    else if (lectura.Resultado == sales::ResultadoBascula::Falla)
        ui::ShowMessage(QStringLiteral("La báscula no arrojó peso!"));
}

// Chooses the template from the printer kind selected on the screen at that moment, even if it has
// not been saved. Only the mini printer passes true; regular and text only both pass false.
void TFrmConfiguracion::EditarPlantilla(const TControlesDeTicket& t)
{
    EditarPlantillaDeTicket(PlantillaDeTicket(*t.Pagina, t.Ticket->isChecked()), this);
}
