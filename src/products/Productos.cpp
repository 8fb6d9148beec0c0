/*
 * Runs the product catalogue: a list and a record card over QProductos, with detail pages for
 * components, subproduct families and compatible cars. marco_ drives the edit states and calls
 * back for rights, saving and deleting. Bound controls follow the row through enlace_, while
 * ActualizarCampos shows what is not bound and reloads the details. Typing in a price box goes
 * through cambioDePrecio to precios_ and back through escribirCajas. Envia names the box whose
 * rule may act, mostrando_ marks texts written by the form itself, and Guardando silences the
 * missing cost message.
 */
#include "products/Productos.h"

#include "products/EtiquetasRapidas.h"
#include "products/ExistenciasAlmacenes.h"

#include "core/Acciones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Color.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Controls.h"
#include "products/ColorDeProducto.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/BorradoProducto.h"
#include "products/BuscaProductos.h"
#include "products/CodigosDeBarraExtras.h"
#include "products/ConsultaProductos.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/SlidingPanel.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"
#include "products/EntregasBuscador.h"
#include "products/EtiquetasRapidas.h"
#include "products/ExistenciasAlmacenes.h"
#include "products/HistCostos.h"
#include "products/KitsProducto.h"
#include "products/LlamadoresDelBuscador.h"
#include "products/SeleccionClaveSAT.h"
#include "products/SeleccionUnidad.h"
#include "products/VehiculosProducto.h"
#include "products/ZANT_Producto.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

// Points to the open catalogue. The constructor sets it, and the destructor clears it when it
// still points to the form being destroyed.
TFrmProductos* FrmProductos = nullptr;

namespace {

const QString TituloBrowsing = QStringLiteral("Seleccionar Producto");
const QString TituloAgregando = QStringLiteral("Agregar Producto Nuevo");
const QString TituloModificando = QStringLiteral("Modificar Producto");

// The finder's caller kinds of the catalogue.

// The light red of an inactive product's row (a BGR value).
constexpr int ColorInactivo = 8026111;

// The rows of the catalogue's grids.
constexpr int AltoDeRenglon = 20;

// Pages of PcDatos.
constexpr int PaginaListado = 0;
// These numbers follow the order of the addTab calls in the constructor. Hiding a tab with
// setTabVisible does not renumber the others, so they hold for hidden pages too; inserting a page
// before one of them means renumbering here.
constexpr int PaginaFicha = 1;
constexpr int PaginaComponentes = 2;
constexpr int PaginaSubProductos = 3;

// The catalogue's tool strips: the buttons shown at first, the "||||" handle on their right.
ui::SlidingPanel::Look LookDeTira(const QString& nombre)
{
    ui::SlidingPanel::Look look;
    look.grip = ui::SlidingPanel::Grip::Lines;
    look.margins = QMargins(2, 2, 2, 2);
    look.spacing.reset();
    look.gap.reset();
    // BorrarRegistro finds the strips of the list and the card by this suffix, so the name has to
    // match its regular expression.
    look.toolsName = nombre + QStringLiteral("Botones");
    look.handleName = nombre + QStringLiteral("Asa");
    return look;
}

// Rows of inactive products on light red; a product's own colour wins.
class TDelegadoColores : public QStyledItemDelegate
{
public:
    TDelegadoColores(db::Dataset& datos, QObject* padre)
        : QStyledItemDelegate(padre)
        , datos_(datos)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the model first; the background and text colour set
        // below would be overwritten if it ran last.
        QStyledItemDelegate::initStyleOption(option, index);
        // A view row with no record behind it in the dataset keeps the plain look, instead of
        // being used as an index into the records.
        if (index.row() >= datos_.recordCount())
            return;
        // The columns are looked up by name at each paint because abrirLista can change the
        // statement. A statement without one of them gives a negative index, and that colour is
        // then left out.
        const int inactivo = datos_.fieldIndex(QStringLiteral("Inactivo"));
        const int color = datos_.fieldIndex(QStringLiteral("Color"));
        QColor fondo;
        if (inactivo >= 0 && db::Field(datos_.value(index.row(), inactivo)).asBoolean())
            fondo = text::colorFromBgr(ColorInactivo);
        const QColor propio =
            color >= 0 ? ColorDeProducto(db::Field(datos_.value(index.row(), color)).asInteger()) : QColor();
        if (propio.isValid())
            fondo = propio;
        if (!fondo.isValid())
            return;
        option->backgroundBrush = fondo;
        // The text colour is chosen from the background just set, so names stay readable on dark
        // product colours.
        option->palette.setColor(QPalette::Text, text::textColorOn(fondo));
    }

private:
    db::Dataset& datos_;
};

// An empty path and a file that cannot be loaded end alike: the pixmap is null, the picture stays
// blank and the notice shows. A loaded picture is scaled to fit 800 x 600 with its proportions
// kept, so 1600 x 600 becomes 800 x 300 and a small one is enlarged.
void verFotografia(QWidget* padre, const QString& archivo)
{
    QDialog ventana(padre);
    ventana.setObjectName(QStringLiteral("FrmFotografia"));
    ventana.setWindowTitle(QStringLiteral("Fotografía"));
    auto* capas = new QVBoxLayout(&ventana);
    auto* foto = ui::label(&ventana, {}, QStringLiteral("Image1"));
    auto* falta = ui::label(&ventana, QStringLiteral("No existe imagen para este producto"), QStringLiteral("Label1"));
    capas->addWidget(foto, 1, Qt::AlignCenter);
    capas->addWidget(falta, 0, Qt::AlignCenter);
    const QPixmap imagen(archivo);
    falta->setVisible(imagen.isNull());
    if (!imagen.isNull())
        foto->setPixmap(imagen.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui::showModal(&ventana);
}

// Gives 0 for a closed dataset or one with no current row. HayRegistro and the commands read that
// 0 as no product, so they need no test of the dataset themselves.
int idDe(const db::Dataset& d)
{
    return d.isActive() && d.currentRow() >= 0 ? static_cast<int>(d.fieldByName(QStringLiteral("Id")).asInteger())
                                               : 0;
}

} // namespace

// Builds the form in a fixed order: actions, pages, filter bar, the product query, the detail
// statements, lists and bindings, and last the first row. The IVA rate and the money format are
// handed to precios_ here and copied by it, so a later change of those session values does not
// reach a catalogue that is already open.
TFrmProductos::TFrmProductos(QWidget* parent)
    : QWidget(parent)
    , QProductos(ConexionPrincipal())
    , QComponentes(ConexionPrincipal())
    , QSubProductos(ConexionPrincipal())
    , QSemejantes(ConexionPrincipal())
    , marco_(*this, *this, QProductos)
    , enlace_(QProductos)
    , enlaceComponentes_(QComponentes)
    , enlaceSubProductos_(QSubProductos)
    , enlaceSemejantes_(QSemejantes)
    , precios_(core::Sesion().ConfIVA, core::Sesion().FormatoMoneda)
{
    FrmProductos = this;
    setObjectName(QStringLiteral("FrmProductos"));
    setWindowTitle(QStringLiteral("Catálogo de Productos"));
    // Its size when restored; the layout gives its minimum, so that it fits a maximised 1366x768.
    resize(1000, 700);

    // Comes before the pages, which put these actions on their buttons while they are built.
    crearAcciones();

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    for (QAction* accion : {marco_.AcAgregar, marco_.AcBuscar, AcActualizar})
        arriba->addWidget(ui::actionButton(this, accion));
    arriba->addSpacing(20);
    LblProd = ui::label(this, {}, QStringLiteral("LblProd"));
    LblProd->setAutoFillBackground(true);
    QFont grande = LblProd->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    LblProd->setFont(grande);
    arriba->addWidget(LblProd, 1);
    LblInactivo = ui::label(this, QStringLiteral("Producto Inactivo"), QStringLiteral("LblInactivo"));
    LblInactivo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LblInactivo->hide();
    arriba->addWidget(LblInactivo);
    Titulo = ui::label(this, TituloBrowsing, QStringLiteral("Titulo"));
    Titulo->hide();
    raiz->addLayout(arriba);

    auto* centro = new QHBoxLayout;
    PcDatos = new QTabWidget(this);
    PcDatos->setObjectName(QStringLiteral("PcDatos"));
    PcDatos->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 120px; min-height: 25px; }"));
    PcDatos->addTab(crearListado(), QStringLiteral("Listado General"));
    PcDatos->addTab(crearFicha(), QStringLiteral("Ficha Individual"));
    PcDatos->addTab(crearComponentes(), QStringLiteral("Componentes"));
    PcDatos->addTab(crearSubProductos(), QStringLiteral("Sub Productos"));
    PcDatos->addTab(crearRefaccionaria(), QStringLiteral("Datos Refaccionaria"));
    centro->addWidget(PcDatos, 1);
    auto* derecha = new ui::SlidingPanel(QStringLiteral("SvDerecha"), ui::SlidingPanel::Handle::Right,
                                         LookDeTira(QStringLiteral("SvDerecha")), this);
    for (QAction* accion : accionesDelMenu_ + QList<QAction*>{AcMasivoSAT})
        derecha->addTool(ui::actionButton(derecha->tools(), accion));
    centro->addWidget(derecha);
    raiz->addLayout(centro, 1);

    // Under the pages: the list-editing switch and the filters, on the list page only.
    auto* filtros = new QWidget(this);
    filtros->setObjectName(QStringLiteral("PnFiltros"));
    auto* barraFiltros = new QHBoxLayout(filtros);
    barraFiltros->setContentsMargins(0, 0, 0, 0);
    TSEditarGrid = ui::checkBox(filtros, "TSEditarGrid", QStringLiteral("Activar edición en grid:"));
    TSEditarGrid->setLayoutDirection(Qt::RightToLeft);
    barraFiltros->addWidget(TSEditarGrid);
    barraFiltros->addSpacing(20);
    TxtFiltroCodigo = ui::lineEdit(filtros, "TxtFiltroCodigo", 160);
    TxtFiltroNombre = ui::lineEdit(filtros, "TxtFiltroNombre");
    TxtFiltroConjunto = ui::lineEdit(filtros, "TxtFiltroConjunto", 220);
    barraFiltros->addWidget(ui::label(filtros, QStringLiteral("Código:")));
    barraFiltros->addWidget(TxtFiltroCodigo);
    barraFiltros->addWidget(ui::label(filtros, QStringLiteral("Nombre:")));
    barraFiltros->addWidget(TxtFiltroNombre, 1);
    barraFiltros->addWidget(ui::label(filtros, QStringLiteral("Conjunto de Ids:")));
    barraFiltros->addWidget(TxtFiltroConjunto);
    raiz->addWidget(filtros);

    auto* abajo = new QHBoxLayout;
    for (QAction* accion : {marco_.AcInicio, marco_.AcAnterior, marco_.AcSiguiente, marco_.AcFinal})
        abajo->addWidget(ui::actionButton(this, accion));
    abajo->addStretch(1);
    abajo->addWidget(ui::actionButton(this, marco_.AcAceptar));
    abajo->addWidget(ui::actionButton(this, marco_.AcCancelar));
    raiz->addLayout(abajo);

    // Each change in a filter restarts this single shot of 300 ms, so the search runs once the
    // typing pauses. Five letters typed 100 ms apart cause one query, 300 ms after the fifth.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmProductos::Buscar));
    for (QLineEdit* filtro : {TxtFiltroCodigo, TxtFiltroNombre, TxtFiltroConjunto})
        connect(filtro, &QLineEdit::textChanged, this, [this, filtro] { filtroCambiado(filtro); });

    connect(PcDatos, &QTabWidget::currentChanged, this,
            [filtros, this](int pagina) { filtros->setVisible(pagina == PaginaListado); });
    // The list is always bound as an editable grid; this switch just decides whether the user's
    // clicks and keys may open an editor in it.
    connect(TSEditarGrid, &QCheckBox::toggled, this, [this](bool editable) {
        DBGrid3->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                | QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
    });

    // Creation: the list by Id, the detail queries, the two lists, the first row shown.
    const TSentenciaProductos primera = ProductosPorId();
    QProductos.setSql(primera.Sql);
    // The list statement gives columns such as NombreFamilia and Prov that come from elsewhere;
    // this names the one table the rows are written back to and the key that identifies them.
    QProductos.setUpdateTable(QStringLiteral("tbl_app_productos"), {QStringLiteral("Id")});
    posteo_ = std::make_unique<TPosteoProducto>(QProductos);
    QProductos.open();
    PcDatos->setTabVisible(PaginaSubProductos, core::Sesion().ConfVenGraSubProds == 1);

    // The three detail statements share the parameter :producto and are not opened here;
    // recargarDetalle sets it and opens them for the row shown. The left join keeps a component
    // line in the grid when its product no longer exists, with an empty name.
    QComponentes.setSql(QStringLiteral(
        "SELECT C.Id, C.Producto, C.Componente, C.Cantidad, P.Nombre AS nombreprod, P.Id AS idcomp "
        "FROM tbl_app_componentes AS C LEFT JOIN tbl_app_productos AS P ON P.Id = C.Componente "
        "WHERE C.Producto = :producto ORDER BY C.Id DESC"));
    QComponentes.setUpdateTable(QStringLiteral("tbl_app_componentes"), {QStringLiteral("Id")});
    CostoDelKitAlGuardar(QComponentes, QProductos);
    QSubProductos.setSql(QStringLiteral(
        "SELECT S.Id, S.Producto, S.FamiliaSubProductos, S.CantidadMinima, S.CantidadMaxima, F.Nombre AS nombrefam, "
        "F.Id AS idsub FROM Tbl_App_SubProductos AS S LEFT JOIN tbl_app_familias AS F ON F.Id = S.FamiliaSubProductos "
        "WHERE S.Producto = :producto ORDER BY S.Id DESC"));
    QSubProductos.setUpdateTable(QStringLiteral("Tbl_App_SubProductos"), {QStringLiteral("Id")});
    // Brand, model and engine names come from subqueries, so a car saved without an engine still
    // gives a row, with that name empty. This dataset has no update table because its grid is for
    // reading; changes go through AgregarAuto and RemoverAuto.
    QSemejantes.setSql(QStringLiteral(
        "SELECT A.Id, (SELECT M.Marca FROM TblCat_Marcas AS M WHERE M.Id = A.Marca) AS Marcanom, "
        "(SELECT O.Modelo FROM TblCat_Modelos AS O WHERE O.Id = A.Modelo) AS Modelonom, "
        "(SELECT R.Motor FROM TblCat_Motores AS R WHERE R.Id = A.Motor) AS MotorNom, A.Ano "
        "FROM TblCat_Semejantes AS A WHERE A.Producto = :producto ORDER BY A.Id"));

    // The lists come first because ActualizarCampos looks up the product's family and supplier in
    // IndiceFamilias and IndiceProveedores, which are filled here.
    llenarListas();
    enlazar();
    conectarPrecios();
    // After the bound controls have shown the row (the binder hears of it first).
    connect(&QProductos, &db::Dataset::scrolled, this, [this] { ui::guard(this, [this] { alNavegar(); }); });
    marco_.Paginas(PcDatos, PaginaFicha);
    marco_.MostrarEstado();
    // Called by hand because the dataset was opened before alNavegar was connected, so that first
    // move to a row was not heard.
    ActualizarCampos();
    filtros->setVisible(true);

    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmProductos::~TFrmProductos()
{
    // If another catalogue has been created meanwhile, the pointer is its own and must stay.
    if (FrmProductos == this)
        FrmProductos = nullptr;
    core::MdiChildDestruido(this);
}

void TFrmProductos::AcExistenciaAlmacenesExecute()
{
    // The window may not have been created, and the list may have no current product; in both
    // cases there is nothing to open.
    if (!FrmExistenciasAlmacenes || !HayRegistro())
        return;
    // The warehouses are typed into only while the list is edited in the grid.
    FrmExistenciasAlmacenes->Abrir(ProductoActual(), TSEditarGrid->isChecked());
}

void TFrmProductos::AcImprimirCodigosExecute()
{
    if (!FrmEtiquetasRapidas || !HayRegistro())
        return;
    FrmEtiquetasRapidas->Producto = ProductoActual();
    // Proposes as many labels as there are pieces in stock. Existencia can hold fractions and the
    // label count is whole, hence the rounding: 7.4 gives 7.
    FrmEtiquetasRapidas->Cantidad =
        static_cast<int>(text::Round(QProductos.fieldByName(QStringLiteral("Existencia")).asFloat()));
    ui::showModal(FrmEtiquetasRapidas);
}

void TFrmProductos::crearAcciones()
{
    // The system's own name of the first move.
    marco_.AcInicio->setObjectName(QStringLiteral("AcIncio"));
    // Makes an action, names it and connects it through ui::guarded. The slot is either a method
    // of the form or a lambda, which is how the two menu commands below share this helper with the
    // form's own.
    auto accion = [this](const char* nombre, const QString& texto, auto slot) {
        QAction* a = ui::action(this, QLatin1String(nombre), texto);
        connect(a, &QAction::triggered, this, ui::guarded(this, slot));
        return a;
    };
    AcActualizar = accion("AcActualizar", QStringLiteral("Actualizar"), &TFrmProductos::AcActualizarExecute);
    AcExistenciaAlmacenes = accion("AcExistenciaAlmacenes", QStringLiteral("Existencia en Almacenes"),
                                   &TFrmProductos::AcExistenciaAlmacenesExecute);
    AcProductoSimilar = accion("AcProductoSimilar", QStringLiteral("Producto Similar"),
                               &TFrmProductos::AcProductoSimilarExecute);
    AcCodigosAdicionales = accion("AcCodigosAdicionales", QStringLiteral("Códigos Adicionales"),
                                  &TFrmProductos::AcCodigosAdicionalesExecute);
    AcImprimirCodigos = accion("AcImprimirCodigos", QStringLiteral("Imprimir Códigos"),
                               &TFrmProductos::AcImprimirCodigosExecute);
    AcVerFotografia = accion("AcVerFotografia", QStringLiteral("Ver Fotografía"), &TFrmProductos::AcVerFotografiaExecute);
    AcHistorialCostos = accion("AcHistorialCostos", QStringLiteral("Historial de Costos"),
                               &TFrmProductos::AcHistorialCostosExecute);
    AcMasivoSAT = accion("AcMasivoSAT", QStringLiteral("Asignación Masiva Claves SAT"), &TFrmProductos::AcMasivoSATExecute);
    // Families and categories, transfers between products: the main window runs them as its menu does.
    for (const char* nombre : {"AcFamiliasyCategorias", "AcTraspasosProds"}) {
        const auto& definiciones = core::DefinicionesDeAcciones();
        const auto definicion = std::find_if(definiciones.cbegin(), definiciones.cend(), [nombre](const core::DefinicionAccion& d) {
            return qstrcmp(d.Nombre, nombre) == 0;
        });
        // The caption is taken from the menu's own definition, so the button and the menu read
        // alike. A name with no definition leaves the caption empty.
        const QString caption = definicion != definiciones.cend() ? QString::fromUtf8(definicion->Caption) : QString();
        // The action keeps the menu command's name as its object name; aplicarPermisos uses it to
        // ask whether the command is available. The name is copied into the lambda, which outlives
        // this loop.
        accionesDelMenu_ << accion(nombre, caption, [n = QString::fromLatin1(nombre)] { core::EjecutarAccionDelMenu(n); });
    }
    AcAgregarAuto = accion("AcAgregarAuto", QStringLiteral("Agregar Auto"), &TFrmProductos::AcAgregarAutoExecute);
    AcRemoverAuto = accion("AcRemoverAuto", QStringLiteral("Remover Auto"), &TFrmProductos::AcRemoverAutoExecute);
    // Adding the actions to the form lets their shortcuts work wherever the focus is inside it.
    // Direct children alone are taken, which leaves out actions that belong to the controls on the
    // pages.
    for (QAction* a : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        addAction(a);

    // The keys act through the actions, so a disabled action does not run from the keyboard
    // either; Enter and Esc are taken only while a record is edited.
    const struct
    {
        int tecla;
        QAction* accion;
        const char* nombre;
    } Teclas[] = {{Qt::Key_F1, marco_.AcAgregar, "F1"},
                  {Qt::Key_F2, marco_.AcBorrar, "F2"},
                  {Qt::Key_F3, marco_.AcModificar, "F3"},
                  {Qt::Key_F5, AcActualizar, "F5"},
                  {Qt::Key_F6, marco_.AcInicio, "F6"},
                  {Qt::Key_F7, marco_.AcAnterior, "F7"},
                  {Qt::Key_F8, marco_.AcSiguiente, "F8"},
                  {Qt::Key_F9, marco_.AcFinal, "F9"},
                  {Qt::Key_F10, AcExistenciaAlmacenes, "F10"},
                  {Qt::Key_F11, AcProductoSimilar, "F11"},
                  {Qt::Key_Return, marco_.AcAceptar, "Enter"},
                  {Qt::Key_Enter, marco_.AcAceptar, "Enter"},
                  {Qt::Key_Escape, marco_.AcCancelar, "Esc"}};
    // Return and the keypad's Enter are different key codes in Qt, so both are registered for
    // AcAceptar.
    for (const auto& t : Teclas)
        marco_.Tecla(QKeySequence(t.tecla), t.accion, QLatin1String(t.nombre));
}

QWidget* TFrmProductos::crearListado()
{
    auto* pagina = new QWidget(this);
    auto* fila = new QHBoxLayout(pagina);
    auto* tira = new ui::SlidingPanel(QStringLiteral("SvListado"), ui::SlidingPanel::Handle::Right,
                                      LookDeTira(QStringLiteral("SvListado")), pagina);
    for (QAction* accion : {marco_.AcModificar, marco_.AcBorrar, AcCodigosAdicionales, AcImprimirCodigos,
                            AcExistenciaAlmacenes, AcVerFotografia, AcHistorialCostos})
        tira->addTool(ui::actionButton(tira->tools(), accion));
    fila->addWidget(tira);
    DBGrid3 = ui::tableView(pagina, "DBGrid3", AltoDeRenglon);
    // The delegate reads the dataset directly, by row number, so the view must show the records in
    // the dataset's own order.
    DBGrid3->setItemDelegate(new TDelegadoColores(QProductos, DBGrid3));
    fila->addWidget(DBGrid3, 1);
    return pagina;
}

QWidget* TFrmProductos::crearFicha()
{
    auto* desplazable = new QScrollArea(this);
    // EmpezarEdicion finds the card by this name to scroll it back to the top.
    desplazable->setObjectName(QStringLiteral("ScrollFicha"));
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    auto* pagina = new QWidget(desplazable);
    // PcDatos holds the scroll area, not this inner page. Searches such as the one in activarTxt
    // still reach the boxes because findChildren descends through it.
    desplazable->setWidget(pagina);
    auto* fila = new QHBoxLayout(pagina);
    auto* tira = new ui::SlidingPanel(QStringLiteral("SvFicha"), ui::SlidingPanel::Handle::Right,
                                      LookDeTira(QStringLiteral("SvFicha")), pagina);
    for (QAction* accion : {marco_.AcModificar, marco_.AcBorrar, AcCodigosAdicionales, AcImprimirCodigos,
                            AcExistenciaAlmacenes, AcVerFotografia, AcHistorialCostos, AcProductoSimilar})
        tira->addTool(ui::actionButton(tira->tools(), accion));
    fila->addWidget(tira);
    auto* columnas = new QHBoxLayout;
    fila->addLayout(columnas, 1);
    // The two columns of groups take the width the strip leaves; at 1366 pixels every pixel counts.
    fila->setContentsMargins(4, 4, 4, 4);
    columnas->setSpacing(6);
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    columnas->addLayout(izquierda, 3);
    columnas->addLayout(derecha, 2);

    // General data.
    auto* generales = new QGroupBox(QStringLiteral("Datos Generales"), pagina);
    auto* g = new QGridLayout(generales);
    DBEdit1 = ui::lineEdit(generales, "DBEdit1", 120);
    txtnombre = ui::lineEdit(generales, "txtnombre");
    DBEdit3 = ui::lineEdit(generales, "DBEdit3");
    DBEdit3->setMaxLength(250);
    CmbFamilias = ui::comboBox(generales, QStringLiteral("CmbFamilias"));
    cmbproveedores = ui::comboBox(generales, QStringLiteral("cmbproveedores"));
    txtcodigobarras = ui::lineEdit(generales, "txtcodigobarras");
    txtcodigoproveedor = ui::lineEdit(generales, "txtcodigoproveedor");
    TxtMarca = ui::lineEdit(generales, "TxtMarca");
    g->addWidget(ui::label(generales, QStringLiteral("Id")), 0, 0);
    g->addWidget(DBEdit1, 0, 1);
    g->addWidget(ui::label(generales, QStringLiteral("Nombre")), 1, 0);
    g->addWidget(txtnombre, 1, 1, 1, 3);
    g->addWidget(ui::label(generales, QStringLiteral("Información Extra")), 2, 0);
    g->addWidget(DBEdit3, 2, 1, 1, 3);
    g->addWidget(ui::label(generales, QStringLiteral("Familia")), 3, 0);
    g->addWidget(CmbFamilias, 3, 1);
    g->addWidget(ui::label(generales, QStringLiteral("Proveedor")), 3, 2);
    g->addWidget(cmbproveedores, 3, 3);
    g->addWidget(ui::label(generales, QStringLiteral("Codigo de Barras")), 4, 0);
    g->addWidget(txtcodigobarras, 4, 1);
    g->addWidget(ui::label(generales, QStringLiteral("Codigo de Proveedor")), 4, 2);
    g->addWidget(txtcodigoproveedor, 4, 3);
    g->addWidget(ui::label(generales, QStringLiteral("Marca:")), 5, 0);
    g->addWidget(TxtMarca, 5, 1);
    // The two columns of boxes share the width, and a barcode of 14 digits shows whole.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    txtcodigobarras->setMinimumWidth(txtcodigobarras->fontMetrics().horizontalAdvance(QString(14, u'0')) + 12);
    // A long family or supplier name shows cut in the box, never widening the page.
    for (QComboBox* lista : {CmbFamilias, cmbproveedores}) {
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lista->setMinimumContentsLength(6);
    }
    CB1 = new ui::ColorBox(ColoresDeProducto(), generales);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CB1->setMinimumContentsLength(6);
    g->addWidget(ui::label(generales, QStringLiteral("Color")), 5, 2);
    g->addWidget(CB1, 5, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    izquierda->addWidget(generales);

    // Taxes, cost and prices.
    auto* impuestos = new QGroupBox(QStringLiteral("Impuestos"), pagina);
    auto* i = new QGridLayout(impuestos);
    ChkGrabable = ui::checkBox(impuestos, "ChkGrabable", QStringLiteral("Gravable (Causa IVA)"));
    ChkTasaCero = ui::checkBox(impuestos, "ChkTasaCero", QStringLiteral("Tasa Cero"));
    RBTasa = ui::radioButton(impuestos, "RBTasa", QStringLiteral("Tasa"));
    RBCuota = ui::radioButton(impuestos, "RBCuota", QStringLiteral("Cuota"));
    // Checked before the toggled signal is connected further down, so building the card starts no
    // price rule.
    RBTasa->setChecked(true);
    TxtIEPS = ui::lineEdit(impuestos, "TxtIEPS", 90);
    TxtISH = ui::lineEdit(impuestos, "TxtISH", 90);
    FiltroNumerico(TxtIEPS);
    FiltroNumerico(TxtISH);
    LblSignoIEPS = ui::label(impuestos, QStringLiteral("%"), QStringLiteral("LblSignoIEPS"));
    i->addWidget(ChkGrabable, 0, 0, 1, 2);
    i->addWidget(ChkTasaCero, 0, 2, 1, 2);
    i->addWidget(RBTasa, 1, 0);
    i->addWidget(RBCuota, 1, 1);
    i->addWidget(ui::label(impuestos, QStringLiteral("IEPS:")), 1, 2);
    i->addWidget(TxtIEPS, 1, 3);
    i->addWidget(LblSignoIEPS, 1, 4);
    i->addWidget(ui::label(impuestos, QStringLiteral("ISH:")), 1, 5);
    i->addWidget(TxtISH, 1, 6);
    i->addWidget(ui::label(impuestos, QStringLiteral("%")), 1, 7);
    izquierda->addWidget(impuestos);

    auto* preciosCaja = new QGroupBox(QStringLiteral("Precios"), pagina);
    auto* p = new QGridLayout(preciosCaja);
    p->addWidget(ui::label(preciosCaja, QStringLiteral("S/Imptos.")), 0, 1);
    p->addWidget(ui::label(preciosCaja, QStringLiteral("C/Imptos.")), 0, 2);
    p->addWidget(ui::label(preciosCaja, QStringLiteral("Ganancia:")), 0, 3);
    p->addWidget(ui::label(preciosCaja, QStringLiteral("Mayoreo")), 0, 5);
    // Over boxes of a few digits: in two lines rather than widening the page.
    auto* activar = ui::label(preciosCaja, QStringLiteral("Activar si cant. es = ó > a:"));
    activar->setWordWrap(true);
    activar->setMinimumWidth(activar->fontMetrics().horizontalAdvance(QStringLiteral("Activar si cant. es")) + 4);
    p->addWidget(activar, 0, 6);
    TxtCostoSIVA = ui::lineEdit(preciosCaja, "TxtCostoSIVA", 110);
    txtcosto = ui::lineEdit(preciosCaja, "txtcosto", 110);
    p->addWidget(ui::label(preciosCaja, QStringLiteral("Costo")), 1, 0);
    p->addWidget(TxtCostoSIVA, 1, 1);
    p->addWidget(txtcosto, 1, 2);
    // These lists are indexed by price level, 0 to 4, and need NivelesDelCatalogo names each.
    // Level 1 has no digit in the first two lists but does have one in the margins.
    static const char* const NombresPrecio[] = {"txtprecio", "txtprecio2", "txtprecio3", "txtprecio4", "txtprecio5"};
    static const char* const NombresCIVA[] = {"TxtPreciociva", "TxtPreciociva2", "TxtPreciociva3", "TxtPreciociva4",
                                              "TxtPreciociva5"};
    static const char* const NombresMargen[] = {"TxtPrecio1P", "TxtPrecio2P", "TxtPrecio3P", "TxtPrecio4P",
                                                "TxtPrecio5P"};
    static const char* const NombresMayoreo[] = {"ChkMayoreoP2", "ChkMayoreoP3", "ChkMayoreoP4", "ChkMayoreoP5"};
    static const char* const NombresCantidad[] = {"TxtMayoreoP2Cantidad", "TxtMayoreoP3Cantidad",
                                                  "TxtMayoreoP4Cantidad", "TxtMayoreoP5Cantidad"};
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        txtprecio[n] = ui::lineEdit(preciosCaja, NombresPrecio[n], 110);
        TxtPreciociva[n] = ui::lineEdit(preciosCaja, NombresCIVA[n], 110);
        TxtPrecioP[n] = ui::lineEdit(preciosCaja, NombresMargen[n], 80);
        FiltroNumerico(TxtPrecioP[n], true);
        // Row 0 holds the headings and row 1 the cost, so level n + 1 sits in row n + 2: the last
        // level, n = 4, takes row 6 and leaves row 7 for ChkDolares.
        p->addWidget(ui::label(preciosCaja, QStringLiteral("Precio %1:").arg(n + 1)), n + 2, 0);
        p->addWidget(txtprecio[n], n + 2, 1);
        p->addWidget(TxtPreciociva[n], n + 2, 2);
        p->addWidget(TxtPrecioP[n], n + 2, 3);
        p->addWidget(ui::label(preciosCaja, QStringLiteral("%")), n + 2, 4);
        // Wholesale starts at the second level, so its arrays have four entries and use n - 1;
        // entry 0 belongs to price 2.
        if (n > 0) {
            ChkMayoreo[n - 1] = ui::checkBox(preciosCaja, NombresMayoreo[n - 1], QStringLiteral("Mayoreo"));
            TxtMayoreoCantidad[n - 1] = ui::lineEdit(preciosCaja, NombresCantidad[n - 1], 90);
            FiltroNumerico(TxtMayoreoCantidad[n - 1]);
            p->addWidget(ChkMayoreo[n - 1], n + 2, 5);
            p->addWidget(TxtMayoreoCantidad[n - 1], n + 2, 6);
        }
    }
    for (QLineEdit* c : {TxtCostoSIVA, txtcosto})
        FiltroNumerico(c);
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        FiltroNumerico(txtprecio[n]);
        FiltroNumerico(TxtPreciociva[n]);
    }
    ChkDolares = ui::checkBox(preciosCaja, "ChkDolares", QStringLiteral("Precios en Dólares"));
    p->addWidget(ChkDolares, 7, 0, 1, 3);
    izquierda->addWidget(preciosCaja);

    auto* clasificacion = new QHBoxLayout;
    // Radio buttons exclude one another within the same parent. Commission and e-wallet each have
    // their own group box, so the choice in one does not clear the choice in the other.
    auto* comision = new QGroupBox(QStringLiteral("Comisión Vendedores"), pagina);
    auto* c = new QGridLayout(comision);
    RBComPor = ui::radioButton(comision, "RBComPor", QStringLiteral("Porcentaje"));
    RbComCan = ui::radioButton(comision, "RbComCan", QStringLiteral("Cantidad"));
    TxtDescuento = ui::lineEdit(comision, "TxtDescuento", 90);
    FiltroNumerico(TxtDescuento);
    c->addWidget(RBComPor, 0, 0);
    c->addWidget(RbComCan, 0, 1);
    c->addWidget(TxtDescuento, 1, 0, 1, 2);
    clasificacion->addWidget(comision);
    auto* monedero = new QGroupBox(QStringLiteral("Monedero Electrónico"), pagina);
    auto* m = new QGridLayout(monedero);
    RbMonPor = ui::radioButton(monedero, "RbMonPor", QStringLiteral("Porcentaje"));
    RbMonCan = ui::radioButton(monedero, "RbMonCan", QStringLiteral("Cantidad"));
    txtmonedero = ui::lineEdit(monedero, "txtmonedero", 90);
    FiltroNumerico(txtmonedero);
    m->addWidget(RbMonPor, 0, 0);
    m->addWidget(RbMonCan, 0, 1);
    m->addWidget(txtmonedero, 1, 0, 1, 2);
    clasificacion->addWidget(monedero);
    izquierda->addLayout(clasificacion);
    izquierda->addStretch(1);

    // Right column: stock, kind, options, SAT, place, auto parts.
    auto* inventario = new QGroupBox(QStringLiteral("Control de Inventarios"), pagina);
    auto* v = new QGridLayout(inventario);
    TxtExistencia = ui::lineEdit(inventario, "TxtExistencia", 110);
    txtminimo = ui::lineEdit(inventario, "txtminimo", 110);
    txtmaximo = ui::lineEdit(inventario, "txtmaximo", 110);
    FiltroNumerico(TxtExistencia, true);
    FiltroNumerico(txtminimo);
    FiltroNumerico(txtmaximo);
    v->addWidget(ui::label(inventario, QStringLiteral("Existencia")), 0, 0);
    v->addWidget(ui::label(inventario, QStringLiteral("Mínimo")), 0, 1);
    v->addWidget(ui::label(inventario, QStringLiteral("Máximo")), 0, 2);
    v->addWidget(TxtExistencia, 1, 0);
    v->addWidget(txtminimo, 1, 1);
    v->addWidget(txtmaximo, 1, 2);
    derecha->addWidget(inventario);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Producto"), pagina);
    auto* t = new QGridLayout(tipo);
    // The kinds are numbered 1 to 5 in this order. mostrarTipoDeProducto and tipoMarcado repeat
    // the order in their own arrays, and the number is what the TipoProducto column stores.
    RBUnitario = ui::radioButton(tipo, "RBUnitario", QStringLiteral("Unitario"));
    RBFraccional = ui::radioButton(tipo, "RBFraccional", QStringLiteral("Fraccional"));
    RBCompuesto = ui::radioButton(tipo, "RBCompuesto", QStringLiteral("Compuesto"));
    RBInsumo = ui::radioButton(tipo, "RBInsumo", QStringLiteral("Insumo"));
    RBServicio = ui::radioButton(tipo, "RBServicio", QStringLiteral("Servicio"));
    t->addWidget(RBUnitario, 0, 0);
    t->addWidget(RBFraccional, 0, 1);
    t->addWidget(RBCompuesto, 0, 2);
    t->addWidget(RBInsumo, 1, 0);
    t->addWidget(RBServicio, 1, 1);
    Txtunidadespaquete = ui::lineEdit(tipo, "Txtunidadespaquete", 90);
    txtresurtido = ui::lineEdit(tipo, "txtresurtido", 90);
    FiltroNumerico(Txtunidadespaquete);
    FiltroNumerico(txtresurtido);
    t->addWidget(ui::label(tipo, QStringLiteral("Unidades paquete:")), 2, 0);
    t->addWidget(Txtunidadespaquete, 2, 1);
    t->addWidget(ui::label(tipo, QStringLiteral("Venta Mínima:")), 3, 0);
    t->addWidget(txtresurtido, 3, 1);
    derecha->addWidget(tipo);

    auto* opciones = new QGroupBox(QStringLiteral("Opciones"), pagina);
    auto* o = new QGridLayout(opciones);
    ChkInactivo = ui::checkBox(opciones, "ChkInactivo", QStringLiteral("Producto Inactivo"));
    ChkDatosExtras = ui::checkBox(opciones, "ChkDatosExtras", QStringLiteral("Captura Datos Extras"));
    ChkCaducidad = ui::checkBox(opciones, "ChkCaducidad", QStringLiteral("Captura de Caducidad"));
    ChkPManual = ui::checkBox(opciones, "ChkPManual", QStringLiteral("Precio manual"));
    ChkBloquearDescuentos = ui::checkBox(opciones, "ChkBloquearDescuentos", QStringLiteral("Bloquear Descuentos"));
    ChkPesado = ui::checkBox(opciones, "ChkPesado", QStringLiteral("En Ventas"));
    ChkPesadoCompras = ui::checkBox(opciones, "ChkPesadoCompras", QStringLiteral("En Compras"));
    o->addWidget(ChkInactivo, 0, 0);
    o->addWidget(ChkDatosExtras, 0, 1);
    o->addWidget(ChkCaducidad, 1, 0);
    o->addWidget(ChkPManual, 1, 1);
    o->addWidget(ChkBloquearDescuentos, 2, 0);
    o->addWidget(ui::label(opciones, QStringLiteral("Utilizar Báscula:")), 3, 0);
    o->addWidget(ChkPesado, 4, 0);
    o->addWidget(ChkPesadoCompras, 4, 1);
    derecha->addWidget(opciones);

    auto* sat = new QGroupBox(QStringLiteral("Unidad y Clave SAT"), pagina);
    auto* s = new QGridLayout(sat);
    LblClaveUnidad = ui::lineEdit(sat, "LblClaveUnidad", 90);
    LblClaveUnidad->setReadOnly(true);
    LblNombreUnidad = ui::label(sat, {}, QStringLiteral("LblNombreUnidad"));
    BtnBuscarUnidad = ui::toolButton(sat, "BtnBuscarUnidad", QStringLiteral("Buscar"));
    TxtClaveSAT = ui::lineEdit(sat, "TxtClaveSAT", 90);
    LblClaveSAT = ui::label(sat, {}, QStringLiteral("LblClaveSAT"));
    LblClaveSAT->setWordWrap(true);
    BtnBuscarClaveSAT = ui::toolButton(sat, "BtnBuscarClaveSAT", QStringLiteral("Buscar"));
    s->addWidget(ui::label(sat, QStringLiteral("Unidad  Clave:")), 0, 0);
    s->addWidget(LblClaveUnidad, 0, 1);
    s->addWidget(BtnBuscarUnidad, 0, 2);
    s->addWidget(ui::label(sat, QStringLiteral("Nombre:")), 1, 0);
    s->addWidget(LblNombreUnidad, 1, 1, 1, 2);
    s->addWidget(ui::label(sat, QStringLiteral("Clave SAT  Clave:")), 2, 0);
    s->addWidget(TxtClaveSAT, 2, 1);
    s->addWidget(BtnBuscarClaveSAT, 2, 2);
    s->addWidget(ui::label(sat, QStringLiteral("Nombre:")), 3, 0);
    s->addWidget(LblClaveSAT, 3, 1, 1, 2);
    s->setColumnStretch(1, 1);
    derecha->addWidget(sat);

    auto* ubicacion = new QGroupBox(QStringLiteral("Ubicación"), pagina);
    auto* u = new QGridLayout(ubicacion);
    txtbodega = ui::lineEdit(ubicacion, "txtbodega");
    txtpasillo = ui::lineEdit(ubicacion, "txtpasillo");
    txtnivel = ui::lineEdit(ubicacion, "txtnivel");
    TxtCodigoParte = ui::lineEdit(ubicacion, "TxtCodigoParte");
    TxtEquivalencia = ui::lineEdit(ubicacion, "TxtEquivalencia");
    TxtCodOriginal = ui::lineEdit(ubicacion, "TxtCodOriginal");
    u->addWidget(ui::label(ubicacion, QStringLiteral("Bodega:")), 0, 0);
    u->addWidget(txtbodega, 0, 1);
    u->addWidget(ui::label(ubicacion, QStringLiteral("Pasillo:")), 0, 2);
    u->addWidget(txtpasillo, 0, 3);
    u->addWidget(ui::label(ubicacion, QStringLiteral("Nivel:")), 0, 4);
    u->addWidget(txtnivel, 0, 5);
    u->addWidget(ui::label(ubicacion, QStringLiteral("Código Parte:")), 1, 0);
    u->addWidget(TxtCodigoParte, 1, 1, 1, 2);
    u->addWidget(ui::label(ubicacion, QStringLiteral("Equivalencia")), 1, 3);
    u->addWidget(TxtEquivalencia, 1, 4, 1, 2);
    u->addWidget(ui::label(ubicacion, QStringLiteral("Código Original")), 2, 0);
    u->addWidget(TxtCodOriginal, 2, 1, 1, 2);
    derecha->addWidget(ubicacion);
    derecha->addStretch(1);

    // Kind buttons hide the components page; the tax controls re-derive the prices.
    for (QRadioButton* r : {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio})
        connect(r, &QRadioButton::clicked, this, [this] { PcDatos->setTabVisible(PaginaComponentes, false); });
    // One connection serves both buttons: checking RBCuota unchecks RBTasa, which toggles it too.
    // The signal also comes when ActualizarCampos sets the button for a new row, and then
    // mostrando_ makes ActualizarPrecios2 return at once.
    connect(RBTasa, &QRadioButton::toggled, this, [this](bool tasa) {
        LblSignoIEPS->setText(tasa ? QStringLiteral("%") : QStringLiteral("$"));
        ui::guard(this, [this] { ActualizarPrecios2(); });
    });
    // Uses clicked, which setChecked does not emit, so showing a row leaves Tasa Cero as stored.
    // When the user clicks, the zero rate is unmarked, and its box is offered only while the
    // product bears no IVA.
    connect(ChkGrabable, &QCheckBox::clicked, this, [this] {
        ui::guard(this, [this] { ActualizarPrecios2(); });
        ChkTasaCero->setChecked(false);
        ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    });
    for (QLineEdit* impuesto : {TxtIEPS, TxtISH})
        connect(impuesto, &QLineEdit::textChanged, this, [this] { ui::guard(this, [this] { ActualizarPrecios2(); }); });
    // Comes with typed keys and with setText alike, so the name under the key also follows a
    // change of row or a copied product.
    connect(TxtClaveSAT, &QLineEdit::textChanged, this, [this] { mostrarNombreSAT(); });
    connect(LblClaveUnidad, &QLineEdit::textChanged, this, [this] { mostrarNombreUnidad(); });
    // The form passes itself as the product being edited; the picker can write its choice back
    // through PonerClaveSAT. The second argument tells this single use from the mass assignment,
    // which passes Masivo.
    connect(BtnBuscarClaveSAT, &QToolButton::clicked, this, ui::guarded(this, [this] {
                if (FrmSeleccionClaveSAT)
                    FrmSeleccionClaveSAT->Mostrar(this, QStringLiteral("Productos"));
            }));
    connect(BtnBuscarUnidad, &QToolButton::clicked, this, ui::guarded(this, [this] {
                if (FrmSeleccionUnidad)
                    FrmSeleccionUnidad->Mostrar(this);
            }));
    return desplazable;
}

QWidget* TFrmProductos::crearComponentes()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TSComponentes"));
    auto* capas = new QVBoxLayout(pagina);
    auto* fila = new QHBoxLayout;
    txtcodigocomp = ui::lineEdit(pagina, "txtcodigocomp", 160);
    txtcantcomp = ui::lineEdit(pagina, "txtcantcomp", 100);
    FiltroNumerico(txtcantcomp);
    Label13 = ui::label(pagina, {}, QStringLiteral("Label13"));
    Label7 = ui::label(pagina, {}, QStringLiteral("Label7"));
    BitBtn11 = ui::toolButton(pagina, "BitBtn11", QStringLiteral("Buscar"));
    BitBtn6 = ui::toolButton(pagina, "BitBtn6", QStringLiteral("Agregar"));
    BitBtn12 = ui::toolButton(pagina, "BitBtn12", QStringLiteral("Quitar"));
    fila->addWidget(ui::label(pagina, QStringLiteral("Código")));
    fila->addWidget(txtcodigocomp);
    fila->addWidget(BitBtn11);
    fila->addWidget(Label13, 1);
    fila->addWidget(Label7);
    fila->addWidget(ui::label(pagina, QStringLiteral("Cantidad")));
    fila->addWidget(txtcantcomp);
    fila->addWidget(BitBtn6);
    fila->addWidget(BitBtn12);
    capas->addLayout(fila);
    DBGrid1 = ui::tableView(pagina, "DBGrid1", AltoDeRenglon);
    capas->addWidget(DBGrid1, 1);

    connect(BitBtn11, &QToolButton::clicked, this, ui::guarded(this, [this] {
                if (FrmBuscaProductos)
                    FrmBuscaProductos->Buscar(LlamadorComponente, this);
            }));
    connect(BitBtn6, &QToolButton::clicked, this, ui::guarded(this, &TFrmProductos::AgregarComponente));
    connect(BitBtn12, &QToolButton::clicked, this, ui::guarded(this, &TFrmProductos::QuitarComponente));
    // The filter gives these controls their keys: Enter looks up a code or adds the component,
    // Down goes to the grid, and Delete or Backspace in the grid removes the current line.
    txtcodigocomp->installEventFilter(this);
    txtcantcomp->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    return pagina;
}

QWidget* TFrmProductos::crearSubProductos()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TSSubProductos"));
    auto* capas = new QVBoxLayout(pagina);
    auto* fila = new QHBoxLayout;
    CmbFamiliassub = ui::comboBox(pagina, QStringLiteral("CmbFamiliassub"));
    CmbFamiliassub->setMinimumWidth(220);
    TxtCantMinSub = ui::lineEdit(pagina, "TxtCantMinSub", 80);
    TxtCantMaxSub = ui::lineEdit(pagina, "TxtCantMaxSub", 80);
    FiltroNumerico(TxtCantMinSub);
    FiltroNumerico(TxtCantMaxSub);
    BitBtn14 = ui::toolButton(pagina, "BitBtn14", QStringLiteral("Agregar"));
    BitBtn16 = ui::toolButton(pagina, "BitBtn16", QStringLiteral("Quitar"));
    fila->addWidget(ui::label(pagina, QStringLiteral("Familia")));
    fila->addWidget(CmbFamiliassub);
    fila->addWidget(ui::label(pagina, QStringLiteral("Cantidad Mínima:")));
    fila->addWidget(TxtCantMinSub);
    fila->addWidget(ui::label(pagina, QStringLiteral("Cantidad Máxima:")));
    fila->addWidget(TxtCantMaxSub);
    fila->addWidget(BitBtn14);
    fila->addWidget(BitBtn16);
    fila->addStretch(1);
    capas->addLayout(fila);
    DBGrid2 = ui::tableView(pagina, "DBGrid2", AltoDeRenglon);
    capas->addWidget(DBGrid2, 1);
    connect(BitBtn14, &QToolButton::clicked, this, ui::guarded(this, &TFrmProductos::AgregarSubProducto));
    connect(BitBtn16, &QToolButton::clicked, this, ui::guarded(this, &TFrmProductos::QuitarSubProducto));
    // The keyboard path of this page is family, minimum, maximum, add. AgregarSubProducto puts the
    // focus back on the family, so several can be entered in a row.
    connect(CmbFamiliassub, &QComboBox::activated, TxtCantMinSub, [this] { TxtCantMinSub->setFocus(); });
    connect(TxtCantMinSub, &QLineEdit::returnPressed, this, [this] {
        if (!TxtCantMinSub->text().isEmpty())
            TxtCantMaxSub->setFocus();
    });
    // An empty maximum does nothing on Enter; the method has the same test for the Agregar button.
    connect(TxtCantMaxSub, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
                if (!TxtCantMaxSub->text().isEmpty())
                    AgregarSubProducto();
            }));
    return pagina;
}

QWidget* TFrmProductos::crearRefaccionaria()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TSRefaccionaria"));
    auto* fila = new QHBoxLayout(pagina);
    auto* datos = new QGroupBox(QStringLiteral("Autos compatibles"), pagina);
    auto* g = new QGridLayout(datos);
    txtanos2 = ui::lineEdit(datos, "txtanos2", 140);
    CmbMarca = ui::comboBox(datos, QStringLiteral("CmbMarca"));
    CmbModelo = ui::comboBox(datos, QStringLiteral("CmbModelo"));
    CmbMotor = ui::comboBox(datos, QStringLiteral("CmbMotor"));
    // The filter is what fills the models and engines. They are read when their list takes the
    // focus, so each follows the brand or model chosen just before.
    for (QComboBox* lista : {CmbMarca, CmbModelo, CmbMotor}) {
        lista->setMinimumWidth(220);
        lista->installEventFilter(this);
    }
    g->addWidget(ui::label(datos, QStringLiteral("Años: (Ejem. 2000-2005)")), 0, 0);
    g->addWidget(txtanos2, 0, 1);
    g->addWidget(ui::label(datos, QStringLiteral("Marca:")), 1, 0);
    g->addWidget(CmbMarca, 1, 1);
    g->addWidget(ui::label(datos, QStringLiteral("Modelo:")), 2, 0);
    g->addWidget(CmbModelo, 2, 1);
    g->addWidget(ui::label(datos, QStringLiteral("Motor:")), 3, 0);
    g->addWidget(CmbMotor, 3, 1);
    g->addWidget(ui::actionButton(datos, AcAgregarAuto), 4, 1);
    g->setRowStretch(5, 1);
    fila->addWidget(datos);
    auto* derecha = new QVBoxLayout;
    DBGridAutos = ui::tableView(pagina, "DBGridAutos", AltoDeRenglon);
    derecha->addWidget(DBGridAutos, 1);
    derecha->addWidget(ui::actionButton(pagina, AcRemoverAuto), 0, Qt::AlignRight);
    fila->addLayout(derecha, 1);
    return pagina;
}

void TFrmProductos::enlazar()
{
    // Pairs each control with its column. Family, supplier, kind, colour and SAT codes are missing
    // on purpose: ActualizarCampos shows them and valoresDelFormulario collects them. TxtCostoSIVA
    // and the prices with taxes have no entry either, since they are derived and have no column to
    // go to.
    const struct
    {
        QWidget* control;
        const char* campo;
    } Enlaces[] = {{DBEdit1, "Id"},
                   {txtnombre, "Nombre"},
                   {DBEdit3, "Descripcion"},
                   {txtcodigobarras, "CodigoDeBarras"},
                   {txtcodigoproveedor, "CodigoProveedor"},
                   {TxtMarca, "Marca"},
                   {ChkGrabable, "Grabable"},
                   {TxtIEPS, "IEPS"},
                   {TxtISH, "ISH"},
                   {txtcosto, "Costo"},
                   {ChkDolares, "Dolares"},
                   {TxtDescuento, "ComisionCant"},
                   {txtmonedero, "Monedero"},
                   {TxtExistencia, "Existencia"},
                   {txtminimo, "Minimo"},
                   {txtmaximo, "Maximo"},
                   {Txtunidadespaquete, "UnidadesPaquete"},
                   {txtresurtido, "TiempoResurtido"},
                   {ChkInactivo, "Inactivo"},
                   {ChkDatosExtras, "DatosExtras"},
                   {ChkCaducidad, "Caducidad"},
                   {ChkPManual, "PrecioManual"},
                   {ChkBloquearDescuentos, "BloquearDescuentos"},
                   {ChkPesado, "Pesado"},
                   {ChkPesadoCompras, "BasculaCompras"},
                   {txtbodega, "Bodega"},
                   {txtpasillo, "Pasillo"},
                   {txtnivel, "Nivel"},
                   {TxtCodigoParte, "CodigoParte"},
                   {TxtEquivalencia, "Equivalencia"},
                   {TxtCodOriginal, "CodigoOriginal"}};
    for (const auto& e : Enlaces)
        enlace_.bind(e.control, QLatin1String(e.campo));
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        enlace_.bind(txtprecio[n], QStringLiteral("Precio%1").arg(n + 1));
        enlace_.bind(TxtPrecioP[n], QStringLiteral("PorcentajeGananciaP%1").arg(n + 1));
    }
    // Wholesale begins at level 2, so n = 0 binds MayoreoP2 and MayoreoP2Cantidad, and n = 3 binds
    // MayoreoP5.
    for (int n = 0; n < 4; ++n) {
        enlace_.bind(ChkMayoreo[n], QStringLiteral("MayoreoP%1").arg(n + 2));
        enlace_.bind(TxtMayoreoCantidad[n], QStringLiteral("MayoreoP%1Cantidad").arg(n + 2));
    }
    // Fields and titles are two parallel lists of 14. The positions matter beyond this call:
    // column 1 is Nombre and column 13 Descripcion in the width settings below, and ordenarPor
    // hands the clicked position to ProductosOrdenadosPor, so moving a column means changing those
    // as well.
    enlace_.bindEditableGrid(DBGrid3,
                             {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Existencia"),
                              QStringLiteral("Precio1"), QStringLiteral("Precio2"), QStringLiteral("Precio3"),
                              QStringLiteral("Precio4"), QStringLiteral("Precio5"), QStringLiteral("NombreFamilia"),
                              QStringLiteral("Prov"), QStringLiteral("Costo"), QStringLiteral("CodigoDeBarras"),
                              QStringLiteral("CodigoProveedor"), QStringLiteral("Descripcion")},
                             {QStringLiteral("Código"), QStringLiteral("Producto"), QStringLiteral("Existencia"),
                              QStringLiteral("Precio 1"), QStringLiteral("Precio 2"), QStringLiteral("Precio 3"),
                              QStringLiteral("Precio 4"), QStringLiteral("Precio 5"), QStringLiteral("Familia"),
                              QStringLiteral("Proveedor"), QStringLiteral("Costo"), QStringLiteral("Codigo De Barras"),
                              QStringLiteral("Codigo de Proveedor"), QStringLiteral("Descripción")},
                             {QStringLiteral("Id"), QStringLiteral("NombreFamilia"), QStringLiteral("Prov")});
    // Set after the binding so that the list starts closed to typing, in line with TSEditarGrid,
    // which starts unchecked.
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::DataBinder::setMoneyFields(DBGrid3, {QStringLiteral("Precio1"), QStringLiteral("Precio2"), QStringLiteral("Precio3"),
                                             QStringLiteral("Precio4"), QStringLiteral("Precio5"), QStringLiteral("Costo")});
    DBGrid3->setItemDelegateForColumn(1, new TDelegadoMemo(DBGrid3));
    ui::keepColumnWidths(DBGrid3, {{0, 70}, {1, 300}, {13, 220}});
    DBGrid3->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int columna) { ui::guard(this, [&] { ordenarPor(columna); }); });
    // Enter in the list posts the edited row; a failure keeps it in edit, without a message.
    EnterGuardaRenglon(DBGrid3, [this] {
        // While the record is being edited on the card, saving belongs to GuardarRegistro with its
        // checks. Posting the row from the grid at that moment would go round them.
        if (!Editando())
            QProductos.post();
    });

    // The quantity is what the user may change in a component line; the code and the name come
    // from the joined product.
    enlaceComponentes_.bindEditableGrid(DBGrid1, {QStringLiteral("idcomp"), QStringLiteral("nombreprod"),
                                                  QStringLiteral("Cantidad")},
                                        {QStringLiteral("Código"), QStringLiteral("Componente"),
                                         QStringLiteral("Cantidad")},
                                        {QStringLiteral("idcomp"), QStringLiteral("nombreprod")});
    ui::keepColumnWidths(DBGrid1, {{1, 320}});
    EnterGuardaRenglon(DBGrid1, [this] { QComponentes.post(); });
    enlaceSubProductos_.bindEditableGrid(DBGrid2,
                                         {QStringLiteral("idsub"), QStringLiteral("nombrefam"),
                                          QStringLiteral("CantidadMinima"), QStringLiteral("CantidadMaxima")},
                                         {QStringLiteral("Código"), QStringLiteral("Componente"),
                                          QStringLiteral("Min."), QStringLiteral("Max.")},
                                         {QStringLiteral("idsub"), QStringLiteral("nombrefam")});
    ui::keepColumnWidths(DBGrid2, {{1, 320}});
    EnterGuardaRenglon(DBGrid2, [this] { QSubProductos.post(); });
    enlaceSemejantes_.bindGrid(DBGridAutos,
                               {QStringLiteral("Marcanom"), QStringLiteral("Modelonom"), QStringLiteral("MotorNom"),
                                QStringLiteral("Ano")},
                               {QStringLiteral("Marca"), QStringLiteral("Modelo"), QStringLiteral("Motor"),
                                QStringLiteral("Años")});
    ui::keepColumnWidths(DBGridAutos, {{0, 160}, {1, 160}, {2, 160}});
}

void TFrmProductos::conectarPrecios()
{
    // Ties a box to its code twice. The property lets eventFilter set Envia when the box takes the
    // focus, and the lambda passes the same code to cambioDePrecio on each change. A rule runs
    // when the two agree, that is, when the text changes in the box the user is in.
    auto codigoAlEntrar = [this](QLineEdit* c, int codigo) {
        c->setProperty("codigoDePrecio", codigo);
        c->installEventFilter(this);
        connect(c, &QLineEdit::textChanged, this, [this, codigo] { cambioDePrecio(codigo); });
    };
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        codigoAlEntrar(txtprecio[n], CajaPrecio1 + n);
        codigoAlEntrar(TxtPreciociva[n], CajaPrecioConIVA1 + n);
        codigoAlEntrar(TxtPrecioP[n], CajaMargen1 + n);
    }
    // The wholesale quantities recompute level 1, as its price box does.
    for (QLineEdit* c : TxtMayoreoCantidad)
        codigoAlEntrar(c, CajaPrecio1);
    // The cost has two boxes with a code each: typing the cost without taxes derives the one with
    // them, and the other way round.
    codigoAlEntrar(TxtCostoSIVA, CajaCostoSinImpuestos);
    codigoAlEntrar(txtcosto, CajaCostoConImpuestos);
    // Focus colouring of the record page's boxes.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        if (!c->property("codigoDePrecio").isValid() && c != TxtFiltroCodigo && c != TxtFiltroNombre
            && c != TxtFiltroConjunto)
            c->installEventFilter(this);
}

// Takes the texts as they stand, numbers or not; the rules decide what to do with a text they
// cannot read. The copy lets a rule fail halfway without touching the screen.
TCajasDePrecios TFrmProductos::leerCajas() const
{
    TCajasDePrecios c;
    c.Costo = txtcosto->text();
    c.CostoSIVA = TxtCostoSIVA->text();
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        c.Precio[n] = txtprecio[n]->text();
        c.PrecioCIVA[n] = TxtPreciociva[n]->text();
        c.Margen[n] = TxtPrecioP[n]->text();
    }
    c.IEPS = TxtIEPS->text();
    c.ISH = TxtISH->text();
    c.Cuota = RBCuota->isChecked();
    c.Gravable = ChkGrabable->isChecked();
    return c;
}

// The boxes a rule changed; the bound ones carry their value into the row being edited.
void TFrmProductos::escribirCajas(const TCajasDePrecios& cajas)
{
    const bool enEdicion = QProductos.isEditing();
    auto poner = [&](QLineEdit* caja, const QString& texto, const QString& campo) {
        // Skips texts that did not change. Above all this keeps the box being typed in as it is,
        // since setText would move its cursor to the end.
        if (caja->text() == texto)
            return;
        // With signals blocked the new text does not start another rule. Whoever listens to the
        // box does not hear of it either, which is why the column is set by hand below.
        const QSignalBlocker quieto(caja);
        caja->setText(texto);
        if (!campo.isEmpty() && enEdicion) {
            double valor = 0;
            QVariant v;
            // A text that is no number, an empty one included, leaves v invalid and the column
            // gets no value; "12.50" is stored as the number 12.5.
            if (text::TryStrToFloat(texto, valor))
                v = valor;
            QProductos.setFieldValue(campo, v);
        }
    };
    poner(txtcosto, cajas.Costo, QStringLiteral("Costo"));
    // No column name: derived boxes are shown and not stored.
    poner(TxtCostoSIVA, cajas.CostoSIVA, {});
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        poner(txtprecio[n], cajas.Precio[n], QStringLiteral("Precio%1").arg(n + 1));
        poner(TxtPreciociva[n], cajas.PrecioCIVA[n], {});
        poner(TxtPrecioP[n], cajas.Margen[n], QStringLiteral("PorcentajeGananciaP%1").arg(n + 1));
    }
}

void TFrmProductos::cambioDePrecio(int caja)
{
    // Two reasons to ignore a change: the form itself is showing a row, or the box is not the one
    // the user is in. Typing in txtprecio, code 1, moves boxes 6 and 11, and neither of those
    // codes equals Envia.
    if (mostrando_ || caja != Envia)
        return;
    ui::guard(this, [&] {
        TCajasDePrecios cajas = leerCajas();
        const TResultadoPrecio resultado = precios_.Cambio(caja, Envia, cajas);
        // Written back even when the answer is FaltaCosto, because the rule keeps what it had
        // worked out before it failed. A conversion error from another rule skips this line, and
        // the boxes stay as typed.
        escribirCajas(cajas);
        // Saving and the refresh after a search also run with Guardando set, and they must not
        // stop at a message for each level without a cost.
        if (resultado == TResultadoPrecio::FaltaCosto && !Guardando)
            ui::ShowMessage(QString::fromUtf8(MensajeFaltaCosto));
    });
}

void TFrmProductos::ActualizarPrecios()
{
    // No box counts as typed while a row is being shown, even if the focus is still in one from
    // the row before.
    Envia = CajaNinguna;
    TCajasDePrecios cajas = leerCajas();
    // The cost comes from the row and not from its box, so the derived cost starts from the stored
    // number and not from its displayed text. With no row it is 0.
    precios_.ActualizarPrecios(cajas, QProductos.currentRow() >= 0
                                          ? QProductos.fieldByName(QStringLiteral("Costo")).asFloat()
                                          : 0.0);
    const bool antes = std::exchange(mostrando_, true);
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        // An empty price is shown as "0" here. The signal is blocked and no column is set, so just
        // looking at a product does not alter its row.
        const QSignalBlocker quieto(txtprecio[n]);
        txtprecio[n]->setText(cajas.Precio[n]);
        TxtPreciociva[n]->setText(cajas.PrecioCIVA[n]);
    }
    TxtCostoSIVA->setText(cajas.CostoSIVA);
    // Puts back the earlier value and not false, because a caller may already be in the middle of
    // showing a row.
    mostrando_ = antes;
}

void TFrmProductos::ActualizarPrecios2()
{
    // Tax controls also change when another row is shown. Those changes are not the user's and
    // must not recompute a stored cost, so the rule needs an edit in progress and mostrando_ off.
    if (!Editando() || mostrando_)
        return;
    TCajasDePrecios cajas = leerCajas();
    precios_.ActualizarPrecios2(cajas);
    escribirCajas(cajas);
}

void TFrmProductos::llenarListas()
{
    const QSqlDatabase cnn = QProductos.database();
    // Fills a list and the Ids beside it. Position i of the box and of the index are the same
    // record, which is how ActualizarCampos and valoresDelFormulario turn one into the other, so
    // neither may be reordered alone. An empty table brings a message asking for that data first.
    auto llenar = [&](QComboBox* lista, QList<int>& indice, const QString& sql, const char* mensaje) {
        lista->clear();
        indice.clear();
        QSqlQuery q = db::exec(cnn, sql);
        while (q.next()) {
            lista->addItem(q.value(1).toString());
            indice << q.value(0).toInt();
        }
        // Adding the first item to an empty combo box selects it. Nothing may stay chosen, or a
        // product would seem to have the first family or supplier of the list.
        lista->setCurrentIndex(-1);
        if (indice.isEmpty())
            ui::ShowMessage(QString::fromUtf8(mensaje));
    };
    llenar(cmbproveedores, IndiceProveedores, QStringLiteral("SELECT Id, Nombre FROM tbl_app_proveedores ORDER BY Nombre"),
           "Por favor primero da de alta los proveedores para poder ingresar los productos, gracias!");
    llenar(CmbFamilias, IndiceFamilias, QStringLiteral("SELECT Id, Nombre FROM tbl_app_familias ORDER BY Nombre"),
           "Por favor primero da de alta las familias para poder ingresar los productos, gracias!");
    CmbFamiliassub->clear();
    // Same families, but here the Id travels as the item's data, so AgregarSubProducto reads
    // currentData and needs no index list.
    for (int i = 0; i < IndiceFamilias.size(); ++i)
        CmbFamiliassub->addItem(CmbFamilias->itemText(i), IndiceFamilias[i]);
    CmbFamiliassub->setCurrentIndex(-1);
    ui::fillIdList(CmbMarca, cnn, QStringLiteral("SELECT Id, Marca FROM TblCat_Marcas ORDER BY Marca"));
}

void TFrmProductos::leerModelos()
{
    // With no brand chosen the models already listed stay as they are and no query is run.
    if (CmbMarca->currentIndex() < 0)
        return;
    ui::fillIdList(CmbModelo, QProductos.database(),
                     QStringLiteral("SELECT Id, Modelo FROM TblCat_Modelos WHERE Marca = :marca ORDER BY Modelo"),
                     {{QStringLiteral("marca"), CmbMarca->currentData()}});
}

void TFrmProductos::leerMotores()
{
    // The engines depend on the model, as the models do on the brand. The chosen Id is the item's
    // data and goes into the query as a parameter.
    if (CmbModelo->currentIndex() < 0)
        return;
    ui::fillIdList(CmbMotor, QProductos.database(),
                     QStringLiteral("SELECT Id, Motor FROM TblCat_Motores WHERE Modelo = :modelo ORDER BY Motor"),
                     {{QStringLiteral("modelo"), CmbModelo->currentData()}});
}

bool TFrmProductos::Editando() const
{
    return marco_.Editando();
}

int TFrmProductos::ProductoActual() const
{
    return idDe(QProductos);
}

void TFrmProductos::PonerClaveSAT(const QString& clave, const QString& descripcion)
{
    // The key goes first: setting it runs mostrarNombreSAT at once, which writes the name found in
    // the catalogue or NO ENCONTRADA. The description from the picker then replaces that text. In
    // the opposite order it would be lost.
    TxtClaveSAT->setText(clave);
    LblClaveSAT->setText(descripcion);
}

void TFrmProductos::PonerUnidadSAT(const QString& clave, const QString& nombre)
{
    // Same order as for the SAT key: the change of the code triggers the lookup, and the name
    // handed in has the last word.
    LblClaveUnidad->setText(clave);
    LblNombreUnidad->setText(nombre);
}

void TFrmProductos::mostrarNombreSAT()
{
    // The SAT catalogues are read through ConexionAnexa, not through the connection of the
    // products. A key with no row gives an invalid value, shown as NO ENCONTRADA, so this is also
    // what a half typed key shows.
    const QVariant d = db::scalar(
        ConexionAnexa(),
        QStringLiteral("SELECT Descripcion FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :c"),
        {{QStringLiteral("c"), TxtClaveSAT->text()}});
    LblClaveSAT->setText(d.isValid() ? d.toString() : QStringLiteral("NO ENCONTRADA"));
}

void TFrmProductos::mostrarNombreUnidad()
{
    const QVariant d =
        db::scalar(ConexionAnexa(), QStringLiteral("SELECT nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :c"),
                   {{QStringLiteral("c"), LblClaveUnidad->text()}});
    LblNombreUnidad->setText(d.isValid() ? d.toString() : QStringLiteral("NO ENCONTRADA"));
}

// Switches the input controls of the card on or off as a whole. Labels and the buttons of the tool
// strip are not in the test and keep their state, which belongs to their actions.
void TFrmProductos::activarTxt(bool activar)
{
    for (QWidget* w : PcDatos->widget(PaginaFicha)->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
            || qobject_cast<QComboBox*>(w) || w == BtnBuscarUnidad || w == BtnBuscarClaveSAT)
            w->setEnabled(activar);
    }
    const bool agregando = marco_.Estado() == core::TEstadoDeCatalogo::Agregando;
    // Must follow the loop, which has just enabled this box with the others. Stock is open when a
    // product is being added; changing it on an existing one needs the ModModificarExistencia
    // right.
    TxtExistencia->setEnabled(activar && (agregando || core::Activado(core::ModModificarExistencia)));
    const bool idManual = core::Sesion().ConfIdManual == 1;
    // The Id can be typed in a single case: a product being added with manual Ids configured. In
    // any other the box is disabled and read-only, so the key of an existing row cannot change
    // from here.
    DBEdit1->setEnabled(activar && agregando && idManual);
    DBEdit1->setReadOnly(!(agregando && idManual));
}

void TFrmProductos::MostrarEstado(core::TEstadoDeCatalogo estado)
{
    // Shows the state marco_ is in. Beyond the title, it decides whether the card accepts input,
    // and it limits two commands: the additional codes to browsing and the copy of a similar
    // product to adding.
    Titulo->setText(estado == core::TEstadoDeCatalogo::Agregando      ? TituloAgregando
                    : estado == core::TEstadoDeCatalogo::Modificando ? TituloModificando
                                                                       : TituloBrowsing);
    activarTxt(estado != core::TEstadoDeCatalogo::Navegando);
    AcCodigosAdicionales->setEnabled(estado == core::TEstadoDeCatalogo::Navegando);
    // "Producto Similar" copies another product into a new one.
    AcProductoSimilar->setVisible(estado == core::TEstadoDeCatalogo::Agregando);
}

bool TFrmProductos::Permitido(core::TDerechoDeCatalogo derecho) const
{
    switch (derecho) {
    case core::TDerechoDeCatalogo::Agregar:
        return core::Activado(core::ModAgregarProductos);
    case core::TDerechoDeCatalogo::Modificar:
        return core::Activado(core::ModModificarProductos);
    case core::TDerechoDeCatalogo::Borrar:
        return core::Activado(core::ModBorrarProductos);
    }
    // Reached by a value outside the three rights, which is then denied.
    return false;
}

// Runs when the form is shown and each time its window becomes active, so rights or settings
// changed elsewhere take effect when the user comes back to the catalogue.
void TFrmProductos::aplicarPermisos()
{
    // An edit in progress is left alone; redoing the state would touch the controls the user is
    // typing in.
    if (!Editando())
        marco_.MostrarEstado();
    for (QAction* a : accionesDelMenu_)
        a->setEnabled(core::AccionDelMenuDisponible(a->objectName()));
    TSEditarGrid->setEnabled(core::Activado(core::ModEditarListaDeProductos));
    // Without the right the switch is also turned off. Its toggled signal takes the edit triggers
    // from the grid, which disabling the box would not do.
    if (!TSEditarGrid->isEnabled())
        TSEditarGrid->setChecked(false);
    // The subproducts page needs both settings at 1; either of them alone keeps it hidden.
    PcDatos->setTabVisible(PaginaSubProductos,
                           core::Sesion().ConfVenGraAct == 1 && core::Sesion().ConfVenGraSubProds == 1);
}

void TFrmProductos::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    aplicarPermisos();
    // The list takes the focus on the first showing only. Later ones leave it where the user had
    // it.
    if (std::exchange(primeraVez_, false))
        DBGrid3->setFocus();
}

bool TFrmProductos::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate)
        aplicarPermisos();
    return QWidget::event(evento);
}

// Watches the focus and keys of the boxes, the car lists and the components grid. The focus part
// sets Envia and the highlight and then lets the event go on; the key part returns true for the
// keys it has handled, so the control does not act on them as well.
bool TFrmProductos::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && evento->type() == QEvent::FocusIn) {
        const QVariant codigo = caja->property("codigoDePrecio");
        // Boxes without a code leave Envia as it was. Moving from a price to the name does not
        // reset it, which is harmless to the rules since they also need a change in the box of
        // that code.
        if (codigo.isValid())
            Envia = codigo.toInt();
        if (caja->isEnabled() && !caja->isReadOnly())
            ResaltaCampo(caja);
    } else if (caja && evento->type() == QEvent::FocusOut) {
        RestauraCampo(caja);
        // Leaving the code looks the component up without moving the focus, as the user is already
        // on the way to another control. A blank code is skipped, so no message appears for a box
        // that was merely passed through.
        if (caja == txtcodigocomp && !text::Trim(caja->text()).isEmpty())
            ui::guard(this, [this] { BuscarComponente(false); });
    }
    // The lists are refilled at each entry and lose their earlier choice, so after a change of
    // brand the model is chosen again.
    if (evento->type() == QEvent::FocusIn && (objeto == CmbModelo || objeto == CmbMotor)) {
        ui::guard(this, [&] {
            if (objeto == CmbModelo)
                leerModelos();
            else
                leerMotores();
        });
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (objeto == txtcodigocomp) {
            if (tecla == Qt::Key_Down) {
                DBGrid1->setFocus();
                return true;
            }
            if (enter) {
                ui::guard(this, [this] {
                    // Enter on an empty code opens the finder instead of searching. With a code it
                    // looks it up and, if it exists, goes on to the quantity.
                    if (text::Trim(txtcodigocomp->text()).isEmpty()) {
                        if (FrmBuscaProductos)
                            FrmBuscaProductos->Buscar(LlamadorComponente, this);
                    } else {
                        BuscarComponente(true);
                    }
                });
                return true;
            }
        } else if (objeto == txtcantcomp && enter) {
            // The key is taken even when the quantity is empty; in that case nothing is added and
            // the focus stays in the box.
            if (!txtcantcomp->text().isEmpty())
                ui::guard(this, [this] { AgregarComponente(); });
            return true;
        } else if (objeto == DBGrid1 && (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace)) {
            ui::guard(this, [this] { QuitarComponente(); });
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// After every move to another row: what no column is bound to.
void TFrmProductos::alNavegar()
{
    ActualizarCampos();
}

void TFrmProductos::mostrarTipoDeProducto(int tipo)
{
    // The components page is hidden first and shown again just for kind 3, Compuesto. A click on a
    // kind button hides it too; as that uses clicked, the setChecked call here does not undo the
    // last line.
    PcDatos->setTabVisible(PaginaComponentes, false);
    QRadioButton* const Tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio};
    // A number outside 1 to 5, such as the 0 of an empty row, leaves the marked button as it is,
    // since an exclusive group cannot be cleared by unchecking.
    if (tipo >= 1 && tipo <= 5)
        Tipos[tipo - 1]->setChecked(true);
    if (tipo == 3)
        PcDatos->setTabVisible(PaginaComponentes, true);
}

// Shows everything of the current row that has no binding. mostrando_ is on while the controls are
// written, so none of it passes for typing. The prices come after the tax buttons because they are
// worked out from them, and the details are reloaded at the end.
void TFrmProductos::ActualizarCampos()
{
    const bool antes = std::exchange(mostrando_, true);
    const bool hay = QProductos.isActive() && QProductos.currentRow() >= 0;
    // With no current row each read gives an empty field, so the same code below blanks the card:
    // texts come out empty and numbers as 0.
    auto campo = [&](const char* nombre) {
        return hay ? QProductos.fieldByName(QLatin1String(nombre)) : db::Field();
    };
    const QString descripcion = campo("Descripcion").asString();
    LblProd->setText(campo("Nombre").asString() + (descripcion.isEmpty() ? QString() : QStringLiteral(" - ") + descripcion));
    ChkTasaCero->setVisible(!ChkGrabable->isChecked());
    ChkTasaCero->setChecked(campo("TasaCero").asBoolean());
    if (campo("TipoIEPS").asInteger() != 0)
        RBCuota->setChecked(true);
    else
        RBTasa->setChecked(true);
    // Written here as well because toggled is silent when the right button was already checked.
    LblSignoIEPS->setText(RBTasa->isChecked() ? QStringLiteral("%") : QStringLiteral("$"));
    mostrando_ = antes;
    // ActualizarPrecios raises and restores the flag itself; it is raised again right after for
    // the lists and SAT codes that follow.
    ActualizarPrecios();
    mostrando_ = true;

    const int proveedor = static_cast<int>(campo("Proveedor").asInteger());
    // An Id that is not in the index gives -1, which selects nothing, the same as a product
    // without a supplier. The box then shows blank and not somebody else's name.
    cmbproveedores->setCurrentIndex(proveedor == 0 ? -1 : static_cast<int>(IndiceProveedores.lastIndexOf(proveedor)));
    const int familia = static_cast<int>(campo("Familia").asInteger());
    CmbFamilias->setCurrentIndex(familia > 0 ? static_cast<int>(IndiceFamilias.indexOf(familia)) : -1);
    mostrarTipoDeProducto(static_cast<int>(campo("TipoProducto").asInteger()));
    LblClaveUnidad->setText(campo("UnidadSAT").asString());
    TxtClaveSAT->setText(campo("ClaveSAT").asString());
    (campo("ComisionTipo").asInteger() == 1 ? RBComPor : RbComCan)->setChecked(true);
    (campo("MonederoTipo").asInteger() == 1 ? RbMonPor : RbMonCan)->setChecked(true);
    LblInactivo->setVisible(campo("Inactivo").asBoolean());
    const QColor color = ColorDeProducto(campo("Color").asInteger());
    CB1->setColor(color);
    // Starts from the form's own palette each time, so a product without a colour does not keep
    // the background of the one shown before.
    QPalette paleta = palette();
    if (color.isValid()) {
        paleta.setColor(QPalette::Window, color);
        paleta.setColor(QPalette::WindowText, text::textColorOn(color));
    }
    LblProd->setPalette(paleta);
    mostrando_ = antes;
    // After the flag is restored, so the detail queries run outside the part that marks boxes as
    // being shown.
    recargarDetalle();
}

// Opens the three detail lists for the product shown. A line still being edited belongs to the
// product left behind and is given up before the dataset closes. With no product the parameter is
// 0.
void TFrmProductos::recargarDetalle()
{
    const int id = ProductoActual();
    for (db::Dataset* d : {&QComponentes, &QSubProductos, &QSemejantes}) {
        if (d->isEditing())
            d->cancel();
        d->close();
        d->clearParams();
        d->setParam(QStringLiteral("producto"), id);
        d->open();
    }
}

// Replaces the statement behind the list. Filters, sorting and the empty result of a bad filter
// all pass through here, so the steps stay in one order: give up a pending row, close, change text
// and parameters, open, show.
void TFrmProductos::abrirLista(const QString& sql, const QVariantMap& params)
{
    if (QProductos.isEditing())
        QProductos.cancel();
    QProductos.close();
    QProductos.setSql(sql);
    // Parameters of the previous statement are dropped first; a code filter and a name filter need
    // not use the same ones.
    QProductos.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QProductos.setParam(it.key(), it.value());
    QProductos.open();
    DBGrid3->viewport()->update();
    ActualizarCampos();
}

void TFrmProductos::filtroCambiado(QLineEdit* caja)
{
    // The three filters exclude one another.
    if (!caja->text().isEmpty()) {
        // Clearing another filter calls this method again for it. Its text is empty by then, so
        // that call clears nothing and merely restarts the timer, and the three boxes cannot keep
        // clearing one another.
        for (QLineEdit* otra : {TxtFiltroCodigo, TxtFiltroNombre, TxtFiltroConjunto})
            if (otra != caja && !otra->text().isEmpty())
                otra->clear();
    }
    Timer1->stop();
    Timer1->start();
}

void TFrmProductos::Buscar()
{
    Timer1->stop();
    // A new list would discard the record being edited, so the filter is ignored until the edit
    // ends.
    if (Editando())
        return;
    try {
        const TSentenciaProductos s = FiltroDeProductos(QProductos.database(), TxtFiltroCodigo->text(),
                                                        TxtFiltroNombre->text(), TxtFiltroConjunto->text());
        abrirLista(s.Sql, s.Params);
    } catch (const EIdsMalSeparados& e) {
        // A badly written set of Ids gives an empty list, made by wrapping the usual statement
        // with a condition that is false for each row. The columns stay the same, so the grid and
        // the bound boxes still find their fields.
        abrirLista(QStringLiteral("SELECT * FROM (") + ProductosPorId().Sql + QStringLiteral(") AS productos WHERE 0 = 1"), {});
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
}

void TFrmProductos::ordenarPor(int columna)
{
    if (Editando())
        return;
    // The argument is the grid's column position, so the order of the fields in enlazar and the
    // columns known to ProductosOrdenadosPor go together.
    const TSentenciaProductos s = ProductosOrdenadosPor(columna);
    abrirLista(s.Sql, s.Params);
}

void TFrmProductos::AcActualizarExecute()
{
    if (Editando())
        return;
    // Read before closing, which loses the current row.
    const int renglon = QProductos.currentRow();
    if (QProductos.isEditing())
        QProductos.cancel();
    QProductos.close();
    QProductos.open();
    // Goes back by position and not by Id. After deleting row 4 of 10, row 4 holds the product
    // that followed; after deleting the last one the position no longer exists and the row given
    // by open stays.
    if (renglon >= 0 && renglon < QProductos.recordCount())
        QProductos.moveTo(renglon);
    ActualizarCampos();
}

void TFrmProductos::EmpezarEdicion(core::TEstadoDeCatalogo estado)
{
    if (estado == core::TEstadoDeCatalogo::Modificando) {
        // Keeps the prices and the cost as they were before the edit. GuardarRegistro passes them
        // to GuardarProducto beside the new texts, so they have to be read before the user can
        // change anything.
        for (int n = 0; n < NivelesDelCatalogo; ++n)
            AlModificar.Precio[n] = QProductos.fieldByName(QStringLiteral("Precio%1").arg(n + 1)).asFloat();
        AlModificar.Costo = QProductos.fieldByName(QStringLiteral("Costo")).asFloat();
        QProductos.edit();
        txtnombre->setFocus();
        return;
    }
    // The new row has no kind, and mostrarTipoDeProducto leaves the buttons alone for 0, so
    // without this line the kind of the product shown before would carry over.
    RBUnitario->setChecked(true);
    {
        // The empty row's boxes are no tax change: the new product takes nothing of the one shown.
        const bool antes = std::exchange(mostrando_, true);
        QProductos.append();
        mostrando_ = antes;
    }
    // The row is empty now, so this blanks the title, lists, SAT codes and derived prices left by
    // the previous product.
    ActualizarCampos();
    // Has to follow ActualizarCampos, which sets Envia back to none. The first price then counts
    // as the box being typed in until another box with a code takes the focus.
    Envia = CajaPrecio1;
    cmbproveedores->setCurrentIndex(-1);
    CmbFamilias->setCurrentIndex(-1);
    PcDatos->setTabVisible(PaginaComponentes, false);
    // Gives the boxes a definite unchecked state, since a new row has no values for them yet.
    for (QCheckBox* c : {ChkGrabable, ChkTasaCero, ChkPesado, ChkPesadoCompras, ChkCaducidad, ChkDatosExtras,
                         ChkPManual, ChkInactivo, ChkDolares})
        c->setChecked(false);
    for (QCheckBox* c : ChkMayoreo)
        c->setChecked(false);
    ChkTasaCero->setVisible(true);
    // activarTxt enables the Id box only for manual Ids, so its state tells which box is the first
    // to fill in.
    if (DBEdit1->isEnabled())
        DBEdit1->setFocus();
    else
        txtnombre->setFocus();
    // A new product is typed from the top of the card, whatever the last one showed.
    if (auto* ficha = findChild<QScrollArea*>(QStringLiteral("ScrollFicha")))
        ficha->verticalScrollBar()->setValue(0);
}

// The inverse of mostrarTipoDeProducto: the position of the marked button plus 1, so RBCompuesto
// gives 3. With none marked the product counts as Unitario.
int TFrmProductos::tipoMarcado() const
{
    QRadioButton* const Tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo, RBServicio};
    for (int t = 0; t < 5; ++t)
        if (Tipos[t]->isChecked())
            return t + 1;
    return 1;
}

// Collects the columns that need translating before they are stored: list positions into Ids,
// radio buttons into type numbers, the colour into its stored value. GuardarProducto receives them
// beside the bound values already in the row.
QVariantMap TFrmProductos::valoresDelFormulario() const
{
    // An empty amount is stored as 0. A text that is no number throws, and GuardarRegistro reports
    // it as a failed save.
    auto numero = [](const QLineEdit* c) {
        return text::Trim(c->text()).isEmpty() ? 0.0 : text::StrToFloat(c->text());
    };
    // value() gives 0 for a position outside the list, so no selection, index -1, ends up as Id 0.
    // ActualizarCampos shows a 0 as nothing selected, which closes the circle.
    return {{QStringLiteral("Proveedor"), IndiceProveedores.value(cmbproveedores->currentIndex())},
            {QStringLiteral("Familia"), IndiceFamilias.value(CmbFamilias->currentIndex())},
            {QStringLiteral("TipoProducto"), tipoMarcado()},
            {QStringLiteral("ComisionTipo"), RBComPor->isChecked() ? 1 : 2},
            {QStringLiteral("ComisionCant"), numero(TxtDescuento)},
            {QStringLiteral("MonederoTipo"), RbMonPor->isChecked() ? 1 : 2},
            {QStringLiteral("Monedero"), numero(txtmonedero)},
            {QStringLiteral("UnidadSAT"), LblClaveUnidad->text()},
            {QStringLiteral("ClaveSAT"), TxtClaveSAT->text()},
            {QStringLiteral("TasaCero"), ChkTasaCero->isChecked() ? 1 : 0},
            {QStringLiteral("Sellado"), 0},
            {QStringLiteral("Fraccional"), 0},
            {QStringLiteral("Color"), ValorDeColorDeProducto(CB1->color())},
            {QStringLiteral("TipoIEPS"), RBCuota->isChecked() ? 1 : 0}};
}

// Hands the texts and the translated values to GuardarProducto and keeps the Id it returns for
// EdicionTerminada. A false answer or an exception means that nothing was accepted and the edit
// goes on.
bool TFrmProductos::GuardarRegistro()
{
    // Keeps the price rules quiet during the save. Each way out below has to lower it again, or
    // the missing cost message would stay silent for the rest of the session.
    Guardando = true;
    Envia = CajaNinguna;
    TAceptarProducto datos;
    datos.Agregando = marco_.Estado() == core::TEstadoDeCatalogo::Agregando;
    datos.IdManual = core::Sesion().ConfIdManual == 1;
    datos.PermiteRepetidos = core::Sesion().ConfPermRep != 0;
    // The texts go as typed, not as numbers, so the checks can tell an empty box from a 0.
    datos.Id = DBEdit1->text();
    datos.Nombre = txtnombre->text();
    datos.Precio1 = txtprecio[0]->text();
    datos.Costo = txtcosto->text();
    datos.Minimo = txtminimo->text();
    datos.Maximo = txtmaximo->text();
    datos.ConFamilia = CmbFamilias->currentIndex() >= 0;
    datos.ConProveedor = cmbproveedores->currentIndex() >= 0;
    datos.CodigoDeBarras = txtcodigobarras->text();
    datos.CodigoProveedor = txtcodigoproveedor->text();
    datos.IEPS = TxtIEPS->text();
    datos.Cuota = RBCuota->isChecked();
    datos.AlModificar = AlModificar;
    try {
        // Inside the try on purpose: reading the form can already fail on a bad number, and that
        // must lower the flag and be reported like a failure of the save itself.
        const QVariantMap valores = valoresDelFormulario();
        guardado_ = GuardarProducto(QProductos, *posteo_, datos, valores);
    } catch (const text::Refusal&) {
        // A refusal is a message meant for the user, so it travels on to the caller. This handler
        // has to stand before the general one, which would present it as an error of the save.
        Guardando = false;
        throw;
    } catch (const std::exception& e) {
        // The row stays in edit with what the user typed, so nothing is lost: the user can
        // correct it and accept again, or cancel.
        Guardando = false;
        ui::ShowMessage(QString::fromUtf8(MensajeErrorAlGuardar));
        // The second message carries the technical cause. The cast tells a database error from
        // other exceptions, and the label in the text changes with it.
        ui::ShowMessage(QStringLiteral("%1 Error generado en el proceso de guardado. Mensaje: %2")
                            .arg(dynamic_cast<const db::DbError*>(&e) ? QStringLiteral("EDatabaseError")
                                                                     : QStringLiteral("Exception"),
                                 QString::fromUtf8(e.what())));
        return false;
    }
    Guardando = false;
    return true;
}

void TFrmProductos::EdicionTerminada(bool guardado)
{
    Envia = CajaNinguna;
    if (guardado) {
        AcActualizarExecute();
        // Looks the product up by the Id that was saved, because its position can differ from the
        // one before, above all for a new product. It may also be missing from the list, for
        // instance when a filter leaves it out.
        if (!QProductos.locate(QStringLiteral("Id"), guardado_))
            QProductos.refresh();
    } else {
        // The row given up shows the one before it in the price boxes: none of that is a price typed.
        const bool antes = std::exchange(mostrando_, true);
        // Undoes the edit or removes the row that was being added; the boxes then change to the
        // stored values.
        QProductos.cancel();
        mostrando_ = antes;
    }
    ActualizarCampos();
    enfocarPagina();
}

void TFrmProductos::enfocarPagina()
{
    // The grid takes the focus on the list page so that the arrow keys work at once. On the other
    // pages the form takes it, which leaves no box looking active.
    if (PcDatos->currentIndex() == PaginaListado)
        DBGrid3->setFocus();
    else
        setFocus();
}

bool TFrmProductos::HayRegistro() const
{
    return ProductoActual() != 0;
}

void TFrmProductos::BorrarRegistro()
{
    // The Id is fixed before the question, so the product deleted is the one that was current when
    // the user asked for it.
    const int id = ProductoActual();
    // Closes the open tool strips of the list and the card; the expression matches the names given
    // by LookDeTira.
    for (QWidget* tira : findChildren<QWidget*>(QRegularExpression(QStringLiteral("^Sv(Listado|Ficha)Botones$"))))
        tira->hide();
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer borrar el producto??"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // A row still being edited in the grid is given up first, so it cannot be written after its
    // product has gone.
    if (QProductos.isEditing())
        QProductos.cancel();
    BorrarProducto(QProductos.database(), id);
    // Reopens the list, which still holds the deleted row in memory.
    AcActualizarExecute();
    PcDatos->setTabVisible(PaginaComponentes, false);
}

void TFrmProductos::BuscarRegistro()
{
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(LlamadorCatalogo, this);
}

void TFrmProductos::AcProductoSimilarExecute()
{
    // Copying fills the row being added or edited, so outside an edit there is nowhere to put the
    // values and the finder is not opened.
    if (Editando() && FrmBuscaProductos)
        FrmBuscaProductos->Buscar(LlamadorSimilar, this);
}

void TFrmProductos::AcCodigosAdicionalesExecute()
{
    if (FrmCodigosDeBarraExtras && ProductoActual() != 0)
        FrmCodigosDeBarraExtras->Mostrar(ProductoActual());
}

void TFrmProductos::AcVerFotografiaExecute()
{
    if (ProductoActual() == 0)
        return;
    const TSesion& sesion = core::Sesion();
    // Pictures are named by barcode or by Id, as configured. Product 25 looks for Imagenes/25.jpg
    // under the server folder, and with barcodes it would be the code plus .jpg.
    const QString nombre = sesion.ConfImagenesCodBarras != QLatin1String("0")
        ? QProductos.fieldByName(QStringLiteral("CodigoDeBarras")).asString()
        : QString::number(ProductoActual());
    const QString carpeta = QDir(sesion.RutaServerMultiEmpresa).filePath(QStringLiteral("Imagenes"));
    // The name comes from the product's own data: only a plain file name is looked up there.
    const QString archivo = QFileInfo(nombre).fileName() == nombre && !nombre.isEmpty()
        ? QDir(carpeta).filePath(nombre + QStringLiteral(".jpg"))
        : QString();
    verFotografia(this, archivo);
}

void TFrmProductos::AcHistorialCostosExecute()
{
    if (FrmHistCostos)
        FrmHistCostos->Mostrar(this);
}

void TFrmProductos::AcMasivoSATExecute()
{
    // The same picker as on the card, told by its argument to assign one key to many products.
    if (FrmSeleccionClaveSAT)
        FrmSeleccionClaveSAT->Mostrar(this, QStringLiteral("Masivo"));
}

void TFrmProductos::ProductoBuscado(int id)
{
    // Moving to another product would lose the record being edited, so a choice in the finder is
    // ignored until then.
    if (Editando())
        return;
    QProductos.first();
    QProductos.locate(QStringLiteral("Id"), id);
    // Runs the price rule of each level for the product found. Envia is set by hand because no box
    // has the focus, and Guardando keeps levels without a cost from showing a message each. The
    // row is not in edit here, so escribirCajas changes just the boxes and no column.
    Guardando = true;
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        Envia = CajaPrecio1 + n;
        cambioDePrecio(Envia);
    }
    Guardando = false;
    // Shows the row again from its stored values and sets Envia back to none after the loop.
    ActualizarCampos();
}

void TFrmProductos::MostrarProductos(const QString& ids)
{
    // Goes through the filter box like typed text: the other two filters are cleared and the list
    // changes when the timer fires, 300 ms later, not on return from this call.
    TxtFiltroConjunto->setText(ids);
}

void TFrmProductos::ComponenteBuscado(int id)
{
    // Fills in the code without looking it up. Enter in the box or leaving it does that, and only
    // then is the component known to AgregarComponente.
    txtcodigocomp->setText(QString::number(id));
    txtcodigocomp->setFocus();
}

// Copies the chosen product into the row in edit. The columns go in first, showCurrent brings the
// bound boxes up to date, the unbound lists and codes are set by hand, and the derived prices come
// last because they read the boxes. The Id is not copied, so the row stays a product of its own.
void TFrmProductos::ProductoSimilar(const TEleccionDelBuscador& eleccion)
{
    if (!QProductos.isEditing())
        return;
    const int id = eleccion.Id();
    QSqlQuery q = db::exec(QProductos.database(), QStringLiteral("SELECT * FROM tbl_app_productos WHERE Id = :id"),
                           {{QStringLiteral("id"), id}});
    if (!q.next())
        return;
    const QSqlRecord r = q.record();
    for (const char* campo : {"Nombre", "Descripcion", "Precio1", "Costo", "Grabable", "CodigoDeBarras",
                              "CodigoProveedor", "Minimo", "Maximo", "TiempoResurtido", "Marca", "PorcentajeGananciaP1",
                              "PorcentajeGananciaP2", "PorcentajeGananciaP3", "PorcentajeGananciaP4",
                              "PorcentajeGananciaP5"})
        QProductos.setFieldValue(QLatin1String(campo), r.value(QLatin1String(campo)));
    for (int n = 2; n <= NivelesDelCatalogo; ++n) {
        const QString campo = QStringLiteral("Precio%1").arg(n);
        // A level without a price in the source is skipped, so the row keeps what it has there
        // instead of receiving a null.
        if (!r.isNull(campo))
            QProductos.setFieldValue(campo, r.value(campo));
    }
    enlace_.showCurrent();
    const int familia = r.value(QStringLiteral("Familia")).toInt();
    // A family that is not in the list leaves the present choice untouched; the supplier below
    // works the same way.
    if (IndiceFamilias.contains(familia))
        CmbFamilias->setCurrentIndex(static_cast<int>(IndiceFamilias.lastIndexOf(familia)));
    const int proveedor = r.value(QStringLiteral("Proveedor")).toInt();
    if (IndiceProveedores.contains(proveedor))
        cmbproveedores->setCurrentIndex(static_cast<int>(IndiceProveedores.lastIndexOf(proveedor)));
    const int tipo = r.value(QStringLiteral("TipoProducto")).toInt();
    QRadioButton* const Tipos[] = {RBUnitario, RBFraccional, RBCompuesto, RBInsumo};
    if (tipo >= 1 && tipo <= 4)
        Tipos[tipo - 1]->setChecked(true);
    LblClaveUnidad->setText(r.value(QStringLiteral("UnidadSAT")).toString());
    TxtClaveSAT->setText(r.value(QStringLiteral("ClaveSAT")).toString());
    // The copied values now stand in the row: the derived boxes follow them.
    TCajasDePrecios cajas = leerCajas();
    // Works from the cost just copied into the row. escribirCajas then also stores the prices that
    // the rule filled with "0" because they were empty.
    precios_.ActualizarPrecios(cajas, QProductos.fieldByName(QStringLiteral("Costo")).asFloat());
    escribirCajas(cajas);
}

void TFrmProductos::BuscarComponente(bool conEnter)
{
    // Reset before the search, so a failed one leaves no earlier component behind that
    // AgregarComponente could add under the new code.
    componenteEncontrado_ = 0;
    const QString codigo = txtcodigocomp->text();
    // What was typed is tried both as an Id and as a barcode. The unit is joined from the left, so
    // a product without one is still found and Label7 stays empty.
    QSqlQuery q = db::exec(
        QProductos.database(),
        QStringLiteral("SELECT P.Id, P.Nombre, U.Nombre AS nombreunidad FROM tbl_app_productos AS P "
                       "LEFT JOIN tbl_app_unidades AS U ON U.Id = P.Unidad WHERE P.Id = :numero "
                       "OR P.CodigoDeBarras = :numero3 LIMIT 1"),
        {{QStringLiteral("numero"), IdDeCodigo(codigo)}, {QStringLiteral("numero3"), codigo}});
    if (q.next()) {
        componenteEncontrado_ = q.value(0).toInt();
        Label13->setText(q.value(1).toString());
        Label7->setText(q.value(2).toString());
        // Only Enter moves on to the quantity. When the search comes from leaving the box, the
        // focus is already going where the user sent it.
        if (conEnter)
            txtcantcomp->setFocus();
        return;
    }
    Label13->clear();
    Label7->clear();
    ui::ShowMessage(conEnter ? QStringLiteral("No existe el producto ") : QStringLiteral("No existe el producto"));
    txtcodigocomp->setFocus();
    txtcodigocomp->selectAll();
}

void TFrmProductos::AgregarComponente()
{
    // Components change only while browsing: the kit's cost is posted on its row.
    if (Editando() || ProductoActual() == 0 || txtcantcomp->text().isEmpty() || componenteEncontrado_ == 0)
        return;
    // Converted before anything is written: a bad number throws here, and both the component list
    // and the boxes stay as they were.
    const double cantidad = text::StrToFloat(txtcantcomp->text());
    // Qualified because the method has the same name; unqualified, the call would look for the
    // member with these arguments.
    products::AgregarComponente(QProductos, componenteEncontrado_, cantidad);
    recargarDetalle();
    txtcantcomp->clear();
    txtcodigocomp->clear();
    Label13->clear();
    Label7->clear();
    // Forgets the component with its labels, so a second press of Agregar adds nothing until
    // another code has been looked up.
    componenteEncontrado_ = 0;
    txtcodigocomp->setFocus();
}

void TFrmProductos::QuitarComponente()
{
    if (Editando() || QComponentes.currentRow() < 0)
        return;
    if (ui::MessageDlg(QStringLiteral("¿En verdad quieres borrar el componente?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // The line may have a quantity half typed in the grid; it is given up so that no edit is
    // pending on a line about to go.
    if (QComponentes.isEditing())
        QComponentes.cancel();
    products::QuitarComponente(QProductos, static_cast<int>(QComponentes.fieldByName(QStringLiteral("Id")).asInteger()));
    recargarDetalle();
}

void TFrmProductos::AgregarSubProducto()
{
    if (Editando() || ProductoActual() == 0 || TxtCantMinSub->text().isEmpty() || TxtCantMaxSub->text().isEmpty())
        return;
    // Raised as an exception so that the guard round the slot shows it, like a number that cannot
    // be read.
    if (CmbFamiliassub->currentIndex() < 0)
        throw text::EConvertError("Por favor selecciona la familia de los sub productos, gracias!");
    // Both quantities have to be whole numbers. They are converted before the call starts, so a
    // text such as 2.5 in either box stops it with nothing added.
    products::AgregarSubProducto(QProductos.database(), ProductoActual(), CmbFamiliassub->currentData().toInt(),
                                 text::StrToInt(TxtCantMinSub->text()), text::StrToInt(TxtCantMaxSub->text()));
    recargarDetalle();
    TxtCantMinSub->clear();
    TxtCantMaxSub->clear();
    CmbFamiliassub->setFocus();
}

void TFrmProductos::QuitarSubProducto()
{
    if (Editando() || QSubProductos.currentRow() < 0)
        return;
    if (ui::MessageDlg(QStringLiteral("¿En verdad quieres borrar la familia de subproductos?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Same precaution as with the components: minimum and maximum can be edited in the grid, and a
    // pending change is dropped before the line is removed.
    if (QSubProductos.isEditing())
        QSubProductos.cancel();
    products::QuitarSubProducto(QProductos.database(),
                                static_cast<int>(QSubProductos.fieldByName(QStringLiteral("Id")).asInteger()));
    recargarDetalle();
}

void TFrmProductos::AcAgregarAutoExecute()
{
    if (ProductoActual() == 0)
        return;
    // The engine is optional and its absence is passed as no value, while a missing brand or model
    // is passed as 0. AgregarAuto can therefore tell a car without an engine from one with it.
    const std::optional<int> motor =
        CmbMotor->currentIndex() >= 0 ? std::optional<int>(CmbMotor->currentData().toInt()) : std::nullopt;
    AgregarAuto(QProductos.database(), ProductoActual(), CmbMarca->currentIndex() >= 0 ? CmbMarca->currentData().toInt() : 0,
                CmbModelo->currentIndex() >= 0 ? CmbModelo->currentData().toInt() : 0, motor, txtanos2->text());
    recargarDetalle();
}

void TFrmProductos::AcRemoverAutoExecute()
{
    if (QSemejantes.currentRow() < 0)
        return;
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer borarr la marca de auto compatible?"),
                       ui::MessageKind::Warning, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Works with the Id of the compatibility line, not of the product, so the product's other cars
    // stay. The reload then takes the line off the grid.
    RemoverAuto(QProductos.database(), static_cast<int>(QSemejantes.fieldByName(QStringLiteral("Id")).asInteger()));
    recargarDetalle();
}
