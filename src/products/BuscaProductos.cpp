/*
 * Product finder dialog with a general page, searched by name, code, family or extra information,
 * and a page for vehicle parts. Buscar records the opener and the kind of delivery, then shows the
 * dialog; each show refreshes tax rate and permissions, and the first one also loads sizes and
 * lists. Searches fill one of two result models, QBusqueda for products and QPartes for parts, and
 * Elegir hands the chosen rows to the opener, whose answer decides whether the dialog closes. The
 * catalogue combo boxes hold only texts: lists of ids filled in the same order translate a
 * position into a record.
 */
#include "products/BuscaProductos.h"

#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/ColorDeProducto.h"
#include "platform/ui/ListControls.h"
#include "products/EntornoProductos.h"
#include "products/ImagenDeProducto.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmBuscaProductos* FrmBuscaProductos = nullptr;

namespace {

// Null when the session has no current user, so both the reading and the storing of sizes test it
// first.
TUsuarioSettings* preferencias()
{
    auto& usuario = core::Sesion().UsuarioActual;
    return usuario ? usuario->ConfPantallaVentasPreferencias2.get() : nullptr;
}

QTableView* rejilla(QWidget* padre, const QString& nombre, products::TResultadoBusqueda* modelo)
{
    auto* vista = ui::tableView(padre, nombre, 20);
    vista->setModel(modelo);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows must be selected: Elegir reads selectedRows, which reports a row only when all of
    // it is selected.
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    QMap<int, int> anchos;
    for (int i = 0; i < modelo->Columnas().size(); ++i)
        if (modelo->Columnas()[i].Ancho > 0)
            anchos.insert(i, modelo->Columnas()[i].Ancho);
    ui::keepColumnWidths(vista, anchos);
    return vista;
}

// What is typed filters the search; it never becomes an entry of the list.
QComboBox* SinAgregarLoEscrito(QComboBox* caja)
{
    caja->setInsertPolicy(QComboBox::NoInsert);
    return caja;
}

bool esEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

TFrmBuscaProductos::TFrmBuscaProductos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmBuscaProductos"));
    setWindowTitle(QStringLiteral("Buscar Productos"));
    resize(1000, 560);

    QBusqueda = new TResultadoBusqueda(ColumnasDeProductos(), this);
    QPartes = new TResultadoBusqueda(ColumnasDePartes(), this);
    // The product's own colour wins. Without a valid one, a part with both brand and model and no
    // stock turns orange, for example existencia 0 with both texts filled; otherwise the invalid
    // QColor stands for no special colour.
    QPartes->ColorDeRenglon = [](const TResultadoBusqueda& partes, int fila) {
        const QColor color = ColorDeProducto(partes.Valor(fila, QStringLiteral("Color")).toLongLong());
        if (color.isValid())
            return color;
        if (partes.Valor(fila, QStringLiteral("existencia")).toDouble() <= 0
            && !partes.Valor(fila, QStringLiteral("marca")).toString().isEmpty()
            && !partes.Valor(fila, QStringLiteral("modelo")).toString().isEmpty())
            return QColor(255, 128, 0);
        return QColor();
    };

    auto* raiz = new QHBoxLayout(this);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    raiz->addWidget(Splitter1);

    PageControl1 = new QTabWidget(Splitter1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabGeneral = new QWidget;
    TabGeneral->setObjectName(QStringLiteral("TabGeneral"));
    auto* general = new QVBoxLayout(TabGeneral);
    auto* cajas = new QGridLayout;
    Edit1 = new QLineEdit(TabGeneral);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(TabGeneral);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    LstFamilias = ui::comboBox(TabGeneral, QStringLiteral("LstFamilias"));
    Edit3 = new QLineEdit(TabGeneral);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    const QList<QPair<QString, QWidget*>> etiquetas = {{QStringLiteral("Nombre"), Edit1},
                                                       {QStringLiteral("Código"), Edit2},
                                                       {QStringLiteral("Familia"), LstFamilias},
                                                       {QStringLiteral("Información Extra"), Edit3}};
    for (int i = 0; i < etiquetas.size(); ++i) {
        cajas->addWidget(new QLabel(etiquetas[i].first, TabGeneral), 0, i);
        cajas->addWidget(etiquetas[i].second, 1, i);
    }
    cajas->setColumnStretch(0, 3);
    cajas->setColumnStretch(1, 2);
    cajas->setColumnStretch(2, 2);
    cajas->setColumnStretch(3, 3);
    general->addLayout(cajas);
    DBGrid1 = rejilla(TabGeneral, QStringLiteral("DBGrid1"), QBusqueda);
    // Several products can be delivered at once from this grid; the parts grid below takes a
    // single row, as Elegir uses only its current one.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    general->addWidget(DBGrid1);
    PageControl1->addTab(TabGeneral, QStringLiteral("Búsqueda General"));

    TabAutopartes = new QWidget;
    TabAutopartes->setObjectName(QStringLiteral("TabAutopartes"));
    auto* partes = new QVBoxLayout(TabAutopartes);
    auto* vehiculo = new QGridLayout;
    CmbMarcas = SinAgregarLoEscrito(ui::comboBox(TabAutopartes, QStringLiteral("CmbMarcas"), true));
    CmbModelos = SinAgregarLoEscrito(ui::comboBox(TabAutopartes, QStringLiteral("CmbModelos"), true));
    CmbMotores = SinAgregarLoEscrito(ui::comboBox(TabAutopartes, QStringLiteral("CmbMotores"), true));
    // Year and description are read as text by criteriosDePartes, so a typed value counts without
    // being in the list; model, engine and family count by their position.
    TxtAno = SinAgregarLoEscrito(ui::comboBox(TabAutopartes, QStringLiteral("TxtAno"), true));
    CmbFamilias = SinAgregarLoEscrito(ui::comboBox(TabAutopartes, QStringLiteral("CmbFamilias"), true));
    TxtDescripcion = SinAgregarLoEscrito(ui::comboBox(TabAutopartes, QStringLiteral("TxtDescripcion"), true));
    const QList<QPair<QString, QWidget*>> deVehiculo = {
        {QStringLiteral("Marca"), CmbMarcas},   {QStringLiteral("Modelo"), CmbModelos},
        {QStringLiteral("Motor"), CmbMotores},  {QStringLiteral("Año"), TxtAno},
        {QStringLiteral("Familia"), CmbFamilias}, {QStringLiteral("Descripción"), TxtDescripcion}};
    for (int i = 0; i < deVehiculo.size(); ++i) {
        vehiculo->addWidget(new QLabel(deVehiculo[i].first, TabAutopartes), 0, i);
        vehiculo->addWidget(deVehiculo[i].second, 1, i);
        vehiculo->setColumnStretch(i, i == 3 ? 1 : 2);
    }
    partes->addLayout(vehiculo);
    auto* filaGeneral = new QHBoxLayout;
    auto* etiquetaGeneral =
        new QLabel(QStringLiteral("Búsqueda General (Ejem. \"Filtro Aire Silverado 2010 V6\")"), TabAutopartes);
    TxtBusquedaGeneral = new QLineEdit(TabAutopartes);
    TxtBusquedaGeneral->setObjectName(QStringLiteral("TxtBusquedaGeneral"));
    Button1 = new QPushButton(QStringLiteral("Equivalencias"), TabAutopartes);
    Button1->setObjectName(QStringLiteral("Button1"));
    filaGeneral->addWidget(etiquetaGeneral);
    filaGeneral->addWidget(TxtBusquedaGeneral, 1);
    filaGeneral->addWidget(Button1);
    partes->addLayout(filaGeneral);
    prodsgrid = rejilla(TabAutopartes, QStringLiteral("prodsgrid"), QPartes);
    prodsgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    partes->addWidget(prodsgrid);
    PageControl1->addTab(TabAutopartes, QStringLiteral("Búsqueda Autopartes"));

    Panel4 = new QWidget(Splitter1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* panel = new QVBoxLayout(Panel4);
    ImgProducto = new QLabel(Panel4);
    ImgProducto->setObjectName(QStringLiteral("ImgProducto"));
    ImgProducto->setAlignment(Qt::AlignCenter);
    // Without this small minimum the label would ask for at least the size of its picture, and the
    // panel could not be made narrower than the last one shown.
    ImgProducto->setMinimumSize(1, 1);
    Label7 = new QLabel(QStringLiteral("No existe imagen para este producto"), Panel4);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("color: red;"));
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setWordWrap(true);
    panel->addWidget(ImgProducto, 1);
    panel->addWidget(Label7);
    Splitter1->addWidget(PageControl1);
    Splitter1->addWidget(Panel4);
    Splitter1->setStretchFactor(0, 1);
    // 760 and 240 add up to the initial width of 1000; primeraActivacion replaces them when a
    // panel width is stored.
    Splitter1->setSizes({760, 240});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    // Each edit restarts the wait, so the search runs once, after a pause: keys at 0, 100 and 200
    // ms lead to one search at about 500 ms.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmBuscaProductos::BusquedaPorNombre));
    for (QLineEdit* caja : {Edit1, Edit3})
        connect(caja, &QLineEdit::textEdited, Timer1, qOverload<>(&QTimer::start));
    // The start without arguments has to be the one connected: start(int) would take the chosen
    // position as the interval, so entry 2 would wait 2 ms instead of 300.
    connect(LstFamilias, &QComboBox::activated, Timer1, qOverload<>(&QTimer::start));

    connect(DBGrid1, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmBuscaProductos::Elegir));
    connect(prodsgrid, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmBuscaProductos::Elegir));
    // The selection model is created by setModel, so this connection has to follow rejilla, and
    // would be lost if the view got another model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            ui::guarded(this, &TFrmBuscaProductos::mostrarImagen));
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TFrmBuscaProductos::Equivalencias));
    // activated reports a choice by the user, not changes of index made in code, so refilling the
    // lists does not set off these handlers.
    connect(CmbMarcas, &QComboBox::activated, this, ui::guarded(this, &TFrmBuscaProductos::elegirMarca));
    connect(CmbModelos, &QComboBox::activated, this, ui::guarded(this, &TFrmBuscaProductos::elegirModelo));
    connect(CmbMotores, &QComboBox::activated, this, ui::guarded(this, [this] {
                // Desplegado is set by eventFilter when the list of models or engines drops down
                // and cleared when either box takes the focus; a choice made without the list
                // leaves the year as it is.
                if (Desplegado) {
                    TxtAno->setCurrentText(QString());
                    TxtAno->setFocus();
                }
            }));
    connect(TxtAno, &QComboBox::activated, this, ui::guarded(this, &TFrmBuscaProductos::BusquedaDePartes));
    connect(CmbFamilias, &QComboBox::activated, this, ui::guarded(this, &TFrmBuscaProductos::BusquedaDePartes));

    for (QWidget* control : std::initializer_list<QWidget*>{
             Edit1, Edit2, Edit3, LstFamilias, DBGrid1, CmbMarcas, CmbModelos, CmbMotores, TxtAno,
             CmbFamilias, TxtDescripcion, TxtBusquedaGeneral}) {
        control->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    for (QComboBox* combo : {CmbModelos, CmbMotores})
        combo->view()->installEventFilter(this);
    Label7->hide();
}

// The three values must be stored before the dialog is shown, because showEvent already reads the
// opener and later searches look up the delivery by ventana and Opcion.
int TFrmBuscaProductos::Buscar(int tipoDeLlamador, QWidget* abridor, int opcion)
{
    ventana = tipoDeLlamador;
    Opcion = opcion;
    Abridor = abridor;
    return ui::showModal(this);
}

// Looked up afresh at each use, so it follows the latest Buscar. It can be null: then soloActivos
// answers false and Elegir does nothing.
const TEntregaDelBuscador* TFrmBuscaProductos::entrega() const
{
    return EntregaDelBuscador(ventana, Opcion);
}

bool TFrmBuscaProductos::soloActivos() const
{
    const auto* e = entrega();
    return e && e->SoloActivos;
}

void TFrmBuscaProductos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] { activar(); });
}

void TFrmBuscaProductos::activar()
{
    const TSesion& sesion = core::Sesion();
    Panel4->setVisible(sesion.ConfImagenBusqueda != 0);
    // Despite its name, PrimeraVez is true once the first activation has begun; later shows skip
    // the sizes and lists but repeat all the rest.
    if (!PrimeraVez) {
        PrimeraVez = true;
        primeraActivacion();
    }
    const auto* abridor = dynamic_cast<const TAbridorDelBuscador*>(Abridor.data());
    // The opener's rate is taken whenever it gives one, even 0; the session's rate applies if the
    // opener gives none or does not implement TAbridorDelBuscador.
    const std::optional<double> propia = abridor ? abridor->IVAConf() : std::nullopt;
    IVAConf = propia ? *propia : sesion.ConfIVA;
    columnasPorPermisos();
    PageControl1->setCurrentWidget(TabGeneral);
    Edit1->setFocus();
}

void TFrmBuscaProductos::primeraActivacion()
{
    if (TUsuarioSettings* medidas = preferencias()) {
        // A stored text that is not a whole number, an empty one included, gives no value, and the
        // size from the constructor stays.
        const auto valor = [medidas](int n) {
            bool ok = false;
            const int v = medidas->ObtenerValor(n).toInt(&ok);
            return ok ? std::optional<int>(v) : std::nullopt;
        };
        if (core::Sesion().ConfImagenBusqueda == 1) {
            // The panel fills the splitter's height; its stored height is kept for the record.
            if (auto ancho = valor(4))
                anchoDelPanel_ = *ancho;
        }
        // Width and height are applied apart so either may be missing: 1200 stored for the width
        // alone gives 1200 by 560.
        if (auto ancho = valor(6))
            resize(*ancho, height());
        if (auto alto = valor(7))
            resize(width(), *alto);
        // Comes after the resizing because it divides the final width: 1000 with a panel of 240
        // gives 760 and 240. The lower bound of 1 serves a panel as wide as the dialog or wider.
        if (anchoDelPanel_ > 0)
            Splitter1->setSizes({std::max(1, width() - anchoDelPanel_), anchoDelPanel_});
        if (QWidget* dueno = parentWidget())
            move(dueno->mapToGlobal(dueno->rect().center()) - rect().center());
    }
    llenarFamilias();

    QStringList anos;
    const int actual = QDate::currentDate().year();
    // Both ends are included: 61 entries, newest first, so with 2020 as the current year the last
    // is 1960.
    for (int ano = actual; ano >= actual - 60; --ano)
        anos << QString::number(ano);
    TxtAno->clear();
    TxtAno->addItems(anos);
    // Adding items to an empty box selects the first one; without this the current year would
    // filter the parts search from the start.
    TxtAno->setCurrentIndex(-1);

    CmbMarcas->clear();
    IndiceMarcas.clear();
    QSqlQuery marcas = db::exec(ConexionPrincipal(), QStringLiteral("SELECT Id, Marca FROM TblCat_Marcas ORDER BY Marca"));
    while (marcas.next()) {
        // Text and id are added in step, so position i of the box and of IndiceMarcas are the same
        // brand; sorting or inserting in one alone would break elegirMarca.
        CmbMarcas->addItem(marcas.value(1).toString());
        IndiceMarcas << marcas.value(0).toInt();
    }
    CmbMarcas->setCurrentIndex(-1);
}

void TFrmBuscaProductos::llenarFamilias()
{
    // The "--" entry has id 0 at position 0, which keeps names and ids aligned. In the parts
    // search it is passed as family 0, while no selection is passed as no value.
    QStringList nombres{QStringLiteral("--")};
    IndiceFAmilias = {0};
    QSqlQuery familias =
        db::exec(ConexionPrincipal(), QStringLiteral("SELECT Id, Nombre FROM tbl_app_familias ORDER BY Nombre"));
    while (familias.next()) {
        nombres << familias.value(1).toString();
        IndiceFAmilias << familias.value(0).toInt();
    }
    for (QComboBox* caja : {LstFamilias, CmbFamilias}) {
        caja->clear();
        caja->addItems(nombres);
        caja->setCurrentIndex(0);
    }
}

void TFrmBuscaProductos::columnasPorPermisos()
{
    const std::pair<const char*, int> columnas[] = {
        {"Precio2CIVA", core::ModVerPrecio2},
        {"Precio3CIVA", core::ModVerPrecio3},
        {"Precio4CIVA", core::ModVerPrecio4},
        {"Precio5CIVA", core::ModVerPrecio5},
        {"Existencia", core::ModVerExistencias},
    };
    for (const auto& [columna, modulo] : columnas)
        DBGrid1->setColumnHidden(QBusqueda->Columna(QString::fromLatin1(columna)), !core::Activado(modulo));
}

// QDialog ends here whether it is accepted, rejected or closed, so the sizes are stored in each
// case, under the same numbers that primeraActivacion reads. The base call stands outside the
// guarded block so that closing does not depend on storing.
void TFrmBuscaProductos::done(int resultado)
{
    ui::guard(this, [this] {
        if (TUsuarioSettings* medidas = preferencias()) {
            medidas->GuardarValor(4, QString::number(Panel4->width()));
            medidas->GuardarValor(5, QString::number(Panel4->height()));
            medidas->GuardarValor(6, QString::number(width()));
            medidas->GuardarValor(7, QString::number(height()));
        }
    });
    QDialog::done(resultado);
}

void TFrmBuscaProductos::BusquedaPorNombre()
{
    Timer1->stop();
    Edit2->clear();
    const auto* abridor = dynamic_cast<const TAbridorDelBuscador*>(Abridor.data());
    TCriteriosPorNombre criterios;
    criterios.Nombre = Edit1->text();
    criterios.InfoExtra = Edit3->text();
    criterios.Familia = IndiceFAmilias.value(LstFamilias->currentIndex(), 0);
    criterios.SoloActivos = soloActivos();
    criterios.Almacen = abridor ? abridor->AlmacenDeExistencias() : std::nullopt;
    QBusqueda->CalcularPrecios(IVAConf);
    QBusqueda->Abrir(ConexionPrincipal(), products::BusquedaPorNombre(criterios));
    if (QBusqueda->rowCount() > 0)
        DBGrid1->setCurrentIndex(QBusqueda->index(0, 1));
    // Called directly because the row signal may not come, for instance when nothing was found;
    // the previous product's picture would then remain.
    mostrarImagen();
}

void TFrmBuscaProductos::BusquedaPorCodigo()
{
    QBusqueda->CalcularPrecios(IVAConf);
    // The statements are tried in order until one returns rows: if the second finds something, the
    // third is not run. If none does, the grid is left with the empty result of the last.
    for (const TSentencia& paso :
         products::BusquedaPorCodigo(Edit2->text(), core::Sesion().ConfBarrasPrioritario != 0, soloActivos())) {
        QBusqueda->Abrir(ConexionPrincipal(), paso);
        if (QBusqueda->rowCount() > 0)
            break;
    }
    if (QBusqueda->rowCount() > 0)
        DBGrid1->setCurrentIndex(QBusqueda->index(0, 1));
    Edit2->selectAll();
    mostrarImagen();
}

void TFrmBuscaProductos::mostrarImagen()
{
    const TSesion& sesion = core::Sesion();
    if (sesion.ConfImagenBusqueda != 1)
        return;
    // Both labels start hidden, so leaving at the row check shows neither; past it, exactly one
    // appears.
    ImgProducto->hide();
    Label7->hide();
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0 || fila >= QBusqueda->rowCount())
        return;
    const QString archivo = ArchivoDeFotoDeProducto(QBusqueda->Valor(fila, QStringLiteral("Id")).toString(),
                                                    QBusqueda->Valor(fila, QStringLiteral("CodigoDeBarras")).toString());
    // imagen_ keeps the picture at full size so that resizing scales from the original. The
    // proportions are kept: 400 by 200 in a label of 200 by 300 is drawn 200 by 100.
    if (!archivo.isEmpty() && imagen_.load(archivo)) {
        ImgProducto->setPixmap(imagen_.scaled(ImgProducto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ImgProducto->show();
    } else {
        // Emptied so that resizeEvent does not put the previous product's picture back.
        imagen_ = QPixmap();
        Label7->show();
    }
}

void TFrmBuscaProductos::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    if (!imagen_.isNull())
        ImgProducto->setPixmap(imagen_.scaled(ImgProducto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmBuscaProductos::cargarModelos(int marca)
{
    // Remembered so that eventFilter can load this brand's models again when the brand box is
    // empty.
    ultimaMarca_ = marca;
    CmbModelos->clear();
    IndiceModelos.clear();
    QSqlQuery modelos = db::exec(ConexionPrincipal(),
                                 QStringLiteral("SELECT Id, Modelo FROM TblCat_Modelos WHERE Marca = :marca"),
                                 {{QStringLiteral("marca"), marca}});
    while (modelos.next()) {
        CmbModelos->addItem(modelos.value(1).toString());
        IndiceModelos << modelos.value(0).toInt();
    }
    CmbModelos->setCurrentIndex(-1);
}

void TFrmBuscaProductos::elegirMarca(int indice)
{
    if (indice < 0 || indice >= IndiceMarcas.size())
        return;
    QPartes->Cerrar();
    CmbFamilias->setCurrentIndex(-1);
    cargarModelos(IndiceMarcas[indice]);
}

void TFrmBuscaProductos::elegirModelo(int indice)
{
    if (indice < 0 || indice >= IndiceModelos.size())
        return;
    CmbFamilias->setCurrentIndex(-1);
    CmbMotores->clear();
    IndiceMotores.clear();
    QSqlQuery motores = db::exec(ConexionPrincipal(),
                                 QStringLiteral("SELECT Id, Motor FROM TblCat_Motores WHERE Modelo = :modelo"),
                                 {{QStringLiteral("modelo"), IndiceModelos[indice]}});
    while (motores.next()) {
        CmbMotores->addItem(motores.value(1).toString());
        IndiceMotores << motores.value(0).toInt();
    }
    CmbMotores->setCurrentIndex(-1);
}

// Gives no value for -1 or a position beyond the list: with ids 4 and 9, position 1 gives 9 and -1
// nothing.
std::optional<int> TFrmBuscaProductos::seleccionado(const QComboBox* caja, const QList<int>& indices) const
{
    const int i = caja->currentIndex();
    if (i < 0 || i >= indices.size())
        return std::nullopt;
    return indices[i];
}

// The brand is not a criterion of its own; it acts through the models it loads.
TCriteriosDePartes TFrmBuscaProductos::criteriosDePartes() const
{
    TCriteriosDePartes c;
    c.Modelo = seleccionado(CmbModelos, IndiceModelos);
    c.Motor = seleccionado(CmbMotores, IndiceMotores);
    c.Ano = TxtAno->currentText();
    c.Familia = seleccionado(CmbFamilias, IndiceFAmilias);
    c.Descripcion = TxtDescripcion->currentText();
    return c;
}

void TFrmBuscaProductos::BusquedaDePartes()
{
    QPartes->Abrir(ConexionPrincipal(), PartesPorVehiculo(criteriosDePartes()));
    // llenarDescripciones dereferences model and engine without testing them, so this condition
    // must hold before it is called.
    if (seleccionado(CmbModelos, IndiceModelos) && seleccionado(CmbMotores, IndiceMotores)
        && !TxtAno->currentText().isEmpty())
        llenarDescripciones();
}

void TFrmBuscaProductos::llenarDescripciones()
{
    // Kept aside because clearing the box also erases what the user has typed.
    const QString escrito = TxtDescripcion->currentText();
    QSqlQuery nombres = db::exec(
        ConexionPrincipal(),
        QStringLiteral("SELECT DISTINCT Nombre FROM View_partes2 WHERE modeloid = :modelo AND motorid = :motor "
                       "AND UPPER(anodesplegado) LIKE UPPER(:ano)") + QLatin1String(db::likeEscape),
        {{QStringLiteral("modelo"), *seleccionado(CmbModelos, IndiceModelos)},
         {QStringLiteral("motor"), *seleccionado(CmbMotores, IndiceMotores)},
         {QStringLiteral("ano"), db::likeContains(TxtAno->currentText())}});
    QStringList lista;
    while (nombres.next())
        lista << nombres.value(0).toString();
    const QSignalBlocker bloqueo(TxtDescripcion);
    TxtDescripcion->clear();
    TxtDescripcion->addItems(lista);
    TxtDescripcion->setCurrentIndex(-1);
    // Has to come last: setting the index to -1 empties the text.
    TxtDescripcion->setEditText(escrito);
}

void TFrmBuscaProductos::BusquedaGeneralDePartes()
{
    QString texto = TxtBusquedaGeneral->text();
    // The apostrophe becomes a hyphen, D'Oro turning into D-Oro, and the box shows the text that
    // is really searched. If PartesPorPalabras gives no statement, the earlier results stay.
    texto.replace(u'\'', u'-');
    TxtBusquedaGeneral->setText(texto);
    if (const auto sentencia = PartesPorPalabras(texto))
        QPartes->Abrir(ConexionPrincipal(), *sentencia);
}

void TFrmBuscaProductos::Equivalencias()
{
    const int fila = prodsgrid->currentIndex().row();
    if (fila < 0)
        return;
    // The value is read from the selected row before Abrir replaces the rows it comes from.
    QPartes->Abrir(ConexionPrincipal(), PartesEquivalentes(QPartes->Valor(fila, QStringLiteral("Equivalencia"))));
}

// Reached by double click on either grid or by Enter on the general one. Builds the choice from
// the visible page and leaves silently when there is no delivery or no row.
void TFrmBuscaProductos::Elegir()
{
    const TEntregaDelBuscador* e = entrega();
    if (!e)
        return;
    TEleccionDelBuscador eleccion;
    eleccion.DesdeAutopartes = PageControl1->currentWidget() == TabAutopartes;
    if (eleccion.DesdeAutopartes) {
        const int parte = prodsgrid->currentIndex().row();
        if (parte < 0)
            return;
        // A part row has other columns than a product row, so the product is searched again by id
        // and the opener receives the same kind of row from both pages.
        QBusqueda->CalcularPrecios(IVAConf);
        QBusqueda->Abrir(ConexionPrincipal(), BusquedaPorId(QPartes->Valor(parte, QStringLiteral("id")).toInt()));
        if (QBusqueda->rowCount() == 0)
            return;
        DBGrid1->setCurrentIndex(QBusqueda->index(0, 1));
        eleccion.Actual = QBusqueda->Renglon(0);
        eleccion.Seleccionados = {eleccion.Actual};
    } else {
        const int actual = DBGrid1->currentIndex().row();
        if (actual < 0 || actual >= QBusqueda->rowCount())
            return;
        eleccion.Actual = QBusqueda->Renglon(actual);
        for (const QModelIndex& fila : DBGrid1->selectionModel()->selectedRows())
            eleccion.Seleccionados << QBusqueda->Renglon(fila.row());
        // Below two rows the current one counts, even if it is not the selected one: current row 5
        // with only row 3 selected delivers row 5.
        if (eleccion.Seleccionados.size() < 2)
            eleccion.Seleccionados = {eleccion.Actual};
    }
    if (e->Entregar(Abridor.data(), eleccion) == TTrasLaEntrega::Cerrar)
        accept();
}

bool TFrmBuscaProductos::eventFilter(QObject* objeto, QEvent* evento)
{
    // The boxes of an editable list are watched through their line edit as well.
    QObject* control = objeto;
    if (auto* linea = qobject_cast<QLineEdit*>(objeto); linea && qobject_cast<QComboBox*>(linea->parentWidget()))
        control = linea->parentWidget();
    if (objeto == CmbModelos->view() || objeto == CmbMotores->view()) {
        if (evento->type() == QEvent::Show)
            Desplegado = true;
        return false;
    }
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (control == Edit1 || control == Edit2 || control == Edit3 || control == LstFamilias)
            ResaltaCampo(static_cast<QWidget*>(control));
        if (control == CmbModelos || control == CmbMotores)
            Desplegado = false;
        // Back at the models with the brand box empty, the parts are cleared and the last brand's
        // models loaded again; a negative ultimaMarca_ skips the loading.
        if (control == CmbModelos && CmbMarcas->currentText().isEmpty()) {
            QPartes->Cerrar();
            if (ultimaMarca_ >= 0)
                ui::guard(this, [this] { cargarModelos(ultimaMarca_); });
        }
        return false;
    case QEvent::FocusOut: {
        if (control == Edit1 || control == Edit2 || control == Edit3 || control == LstFamilias)
            RestauraCampo(static_cast<QWidget*>(control));
        auto* combo = qobject_cast<QComboBox*>(control);
        const bool deVehiculo = control == CmbMarcas || control == CmbModelos || control == CmbMotores;
        // Events of the inner line edit are ignored here, so that one loss of focus is handled
        // once. The text is set back to the selected entry: with Silverado selected and Silv
        // typed, the box shows Silverado, matching the id the search uses.
        if (deVehiculo && objeto == control && combo->currentIndex() >= 0) {
            combo->setEditText(combo->itemText(combo->currentIndex()));
            if (control != CmbMarcas)
                ui::guard(this, [this] { BusquedaDePartes(); });
        }
        return false;
    }
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // True keeps the key from the control and thus from QDialog, which would press its default
        // button on Enter.
        return teclaEn(control, tecla);
    }
    default:
        return false;
    }
}

// The keys of the table of the finder's controls; true when the key was used.
bool TFrmBuscaProductos::teclaEn(QObject* control, int tecla)
{
    const auto foco = [](QWidget* w) {
        w->setFocus();
        return true;
    };
    bool usada = false;
    ui::guard(this, [&] {
        // Left and Right change box only from the ends of the text, so inside it they still move
        // the cursor: with abc in Edit3, Right leaves from position 3 but not from 2.
        if (control == Edit1 || control == Edit3) {
            if (tecla == Qt::Key_Down)
                usada = foco(DBGrid1);
            else if (tecla == Qt::Key_Right && control == Edit3 && Edit3->cursorPosition() == Edit3->text().size())
                usada = foco(Edit1);
            else if (tecla == Qt::Key_Left && static_cast<QLineEdit*>(control)->cursorPosition() == 0)
                usada = foco(LstFamilias);
        } else if (control == Edit2) {
            if (esEnter(tecla)) {
                BusquedaPorCodigo();
                usada = true;
            } else if (tecla == Qt::Key_Down)
                usada = foco(DBGrid1);
            else if (tecla == Qt::Key_Right && Edit2->cursorPosition() == Edit2->text().size())
                usada = foco(LstFamilias);
            else if (tecla == Qt::Key_Left && Edit2->cursorPosition() == 0)
                usada = foco(Edit1);
        } else if (control == LstFamilias) {
            if (tecla == Qt::Key_Left)
                usada = foco(Edit2);
        } else if (control == DBGrid1) {
            if (esEnter(tecla)) {
                Elegir();
                usada = true;
            }
        } else if (control == CmbMarcas || control == CmbFamilias) {
            if (esEnter(tecla) || tecla == Qt::Key_Right)
                usada = foco(CmbModelos);
        } else if (control == CmbModelos) {
            if (tecla == Qt::Key_Left)
                usada = foco(CmbMarcas);
            else if (tecla == Qt::Key_Right)
                usada = foco(CmbMotores);
            else if (esEnter(tecla)) {
                // Enter searches even when no model is selected; with the arrows, a search comes
                // from the loss of focus and needs a selected entry.
                BusquedaDePartes();
                usada = foco(CmbMotores);
            }
        } else if (control == CmbMotores) {
            if (tecla == Qt::Key_Left)
                usada = foco(CmbModelos);
            else if (tecla == Qt::Key_Right)
                usada = foco(TxtAno);
            else if (esEnter(tecla)) {
                BusquedaDePartes();
                usada = foco(TxtAno);
            }
        } else if (control == TxtAno || control == TxtDescripcion) {
            if (tecla == Qt::Key_Left)
                usada = foco(CmbModelos);
            else if (esEnter(tecla)) {
                BusquedaDePartes();
                usada = true;
            }
        } else if (control == TxtBusquedaGeneral) {
            if (esEnter(tecla)) {
                BusquedaGeneralDePartes();
                usada = true;
            }
        }
    });
    return usada;
}
