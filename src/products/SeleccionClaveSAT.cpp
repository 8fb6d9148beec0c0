/*
 * Lets the user narrow the SAT keys by type, division, group, class and name, and gives the chosen
 * key to one product or to many. Every choice ends in Buscar, which reads the selection back from
 * the lists, refills the level below and reloads the grid. AcAsignarExecute then takes the grid's
 * current row: with Ventana at "Masivo" it writes to a family or to the listed products, otherwise
 * it hands the key to Padre and closes. Mostrar sets Padre and Ventana before the dialog appears,
 * because showEvent lays out the window by them. The first show loads the lists; later shows of
 * the same dialog keep the earlier search.
 */
#include "products/SeleccionClaveSAT.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/AsignacionClaveSAT.h"
#include "products/BuscaProductos.h"
#include "platform/ui/ListControls.h"
#include "products/EntornoProductos.h"
#include "products/ListaDeProductos.h"
#include "products/LlamadoresDelBuscador.h"
#include "products/Ofertas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

// Null until a picker is assigned to it; the finder's delivery in RegistrarProductos tests it
// before use.
TFrmSeleccionClaveSAT* FrmSeleccionClaveSAT = nullptr;

namespace {

// The two type values passed to the catalogue queries. They are data as well as names, so changing
// their text changes what the queries look for.
const QString Producto = QStringLiteral("Producto");
const QString Servicio = QStringLiteral("Servicio");

// Turns the label into a 16 by 16 colour square and returns the same pointer, so the call can sit
// inside addWidget.
QLabel* ComoMuestra(QLabel* l, const QColor& color)
{
    l->setFixedSize(16, 16);
    l->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(color.name()));
    return l;
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; both have to count.
bool esEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

// Builds the widgets and connections only. No query runs here; the data waits for the first show.
TFrmSeleccionClaveSAT::TFrmSeleccionClaveSAT(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSeleccionClaveSAT"));
    setWindowTitle(QStringLiteral("Seleccionar Clave SAT"));
    resize(1000, 620);

    auto* raiz = new QHBoxLayout(this);
    auto* busqueda = new QVBoxLayout;
    // The search side takes 3 parts of the width and the mass panel 2. When showEvent hides the
    // panel, the layout gives the search side the whole width.
    raiz->addLayout(busqueda, 3);

    auto* tipos = new QHBoxLayout;
    BtnProductos = ui::pushButton(this, QStringLiteral("BtnProductos"), QStringLiteral("Productos"));
    BtnServicios = ui::pushButton(this, QStringLiteral("BtnServicios"), QStringLiteral("Servicios"));
    // A button group is exclusive by default, so checking one type unchecks the other; tipo()
    // relies on that.
    auto* grupoDeTipos = new QButtonGroup(this);
    for (QPushButton* b : {BtnProductos, BtnServicios}) {
        b->setCheckable(true);
        grupoDeTipos->addButton(b);
        tipos->addWidget(b);
    }
    tipos->addStretch(1);
    busqueda->addLayout(tipos);

    auto* niveles = new QGridLayout;
    LstDivisiones = ui::named<QListWidget>(this, QStringLiteral("LstDivisiones"));
    LstGrupos = ui::named<QListWidget>(this, QStringLiteral("LstGrupos"));
    LstClases = ui::named<QListWidget>(this, QStringLiteral("LstClases"));
    niveles->addWidget(new QLabel(QStringLiteral("División"), this), 0, 0);
    niveles->addWidget(new QLabel(QStringLiteral("Grupo"), this), 0, 1);
    niveles->addWidget(new QLabel(QStringLiteral("Clase"), this), 0, 2);
    niveles->addWidget(LstDivisiones, 1, 0);
    niveles->addWidget(LstGrupos, 1, 1);
    niveles->addWidget(LstClases, 1, 2);
    // The classes' longer names get half the width, also beside the mass-assignment panel.
    niveles->setColumnStretch(0, 1);
    niveles->setColumnStretch(1, 1);
    niveles->setColumnStretch(2, 2);
    busqueda->addLayout(niveles, 2);

    auto* nombre = new QHBoxLayout;
    TxtNombre = new QLineEdit(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    BtnLimpiarBusqueda = ui::pushButton(this, QStringLiteral("BtnLimpiarBusqueda"), QStringLiteral("Limpiar Búsqueda"));
    nombre->addWidget(new QLabel(QStringLiteral("Nombre"), this));
    nombre->addWidget(TxtNombre, 1);
    nombre->addWidget(BtnLimpiarBusqueda);
    busqueda->addLayout(nombre);

    QClaves = new TResultadoBusqueda({{QStringLiteral("Clave"), QStringLiteral("ClaveProdServ"), 60},
                                      {QStringLiteral("Descripción"), QStringLiteral("Descripcion"), 320}},
                                     this);
    // Called for a row of the grid; the colour depends only on the row's key.
    QClaves->ColorDeRenglon = [](const TResultadoBusqueda& claves, int fila) {
        return ColorDeClaveSAT(claves.Valor(fila, QStringLiteral("ClaveProdServ")).toString());
    };
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(QClaves);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    ui::keepColumnWidths(DBGrid1, {{0, 70}});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    busqueda->addWidget(DBGrid1, 3);

    auto* pie = new QHBoxLayout;
    // The legend asks the same function that colours the rows, with a sample key for each case, so
    // a change of colours there shows up here too.
    pie->addWidget(ComoMuestra(ui::label(this, {}), ColorDeClaveSAT(QStringLiteral("00"))));
    pie->addWidget(new QLabel(QStringLiteral("Obligatorio"), this));
    pie->addWidget(ComoMuestra(ui::label(this, {}), ColorDeClaveSAT(QStringLiteral("01"))));
    pie->addWidget(new QLabel(QStringLiteral("Opcional"), this));
    pie->addStretch(1);
    BtnAsignar = ui::pushButton(this, QStringLiteral("BtnAsignar"), QStringLiteral("Asignar"));
    pie->addWidget(BtnAsignar);
    busqueda->addLayout(pie);

    PnMasivo = new QWidget(this);
    PnMasivo->setObjectName(QStringLiteral("PnMasivo"));
    auto* masivo = new QVBoxLayout(PnMasivo);
    RbFamilia = new QRadioButton(QStringLiteral("Por Familia"), PnMasivo);
    RbFamilia->setObjectName(QStringLiteral("RbFamilia"));
    RbSeleccion = new QRadioButton(QStringLiteral("Por Selección de Productos"), PnMasivo);
    RbSeleccion->setObjectName(QStringLiteral("RbSeleccion"));
    // Kept as a member, unlike the type group, because showEvent has to switch its exclusivity off
    // and on.
    metodo_ = new QButtonGroup(this);
    metodo_->addButton(RbFamilia);
    metodo_->addButton(RbSeleccion);
    LstFamilias = new QComboBox(PnMasivo);
    LstFamilias->setObjectName(QStringLiteral("LstFamilias"));
    masivo->addWidget(RbFamilia);
    masivo->addWidget(LstFamilias);
    masivo->addWidget(RbSeleccion);
    auto* codigo = new QHBoxLayout;
    Edit7 = new QLineEdit(PnMasivo);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    BtnBuscar = ui::pushButton(PnMasivo, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar"));
    BtnAgregar = ui::pushButton(PnMasivo, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    codigo->addWidget(new QLabel(QStringLiteral("Código"), PnMasivo));
    codigo->addWidget(Edit7, 1);
    codigo->addWidget(BtnBuscar);
    codigo->addWidget(BtnAgregar);
    masivo->addLayout(codigo);
    Label24 = new QLabel(PnMasivo);
    Label24->setObjectName(QStringLiteral("Label24"));
    masivo->addWidget(Label24);
    prodsgrid = new TListaDeProductos(false, PnMasivo);
    masivo->addWidget(prodsgrid, 1);
    BtnLimpiar = ui::pushButton(PnMasivo, QStringLiteral("BtnLimpiar"), QStringLiteral("Limpiar"));
    masivo->addWidget(BtnLimpiar, 0, Qt::AlignRight);
    raiz->addWidget(PnMasivo, 2);

    // Typing restarts this single-shot timer on each change, so the query runs once, 300 ms after
    // the last keystroke. Three letters typed 100 ms apart give one search, not three.
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmSeleccionClaveSAT::Buscar));
    // qOverload<> picks the start() without arguments; the signal's text is dropped and the fixed
    // interval is kept.
    connect(TxtNombre, &QLineEdit::textChanged, Timer1, qOverload<>(&QTimer::start));
    connect(BtnProductos, &QPushButton::clicked, this, ui::guarded(this, [this] { TipoElegido(Producto); }));
    connect(BtnServicios, &QPushButton::clicked, this, ui::guarded(this, [this] { TipoElegido(Servicio); }));
    connect(LstDivisiones, &QListWidget::itemClicked, this, ui::guarded(this, &TFrmSeleccionClaveSAT::elegirDivision));
    connect(LstGrupos, &QListWidget::itemClicked, this, ui::guarded(this, &TFrmSeleccionClaveSAT::elegirGrupo));
    // A class has no level below it to clear, so the click goes straight to the search.
    connect(LstClases, &QListWidget::itemClicked, this, ui::guarded(this, &TFrmSeleccionClaveSAT::Buscar));
    // Clearing the box emits textChanged and starts the timer, so it is stopped before TipoElegido
    // searches at once. The type also goes back to products, even if services was chosen.
    connect(BtnLimpiarBusqueda, &QPushButton::clicked, this, ui::guarded(this, [this] {
                TxtNombre->clear();
                Timer1->stop();
                TipoElegido(Producto);
            }));
    connect(DBGrid1, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmSeleccionClaveSAT::AcAsignarExecute));
    connect(BtnAsignar, &QPushButton::clicked, this, ui::guarded(this, &TFrmSeleccionClaveSAT::AcAsignarExecute));
    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TFrmSeleccionClaveSAT::AcBuscarExecute));
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, [this] { AgregarProducto(Edit7->text()); }));
    connect(BtnLimpiar, &QPushButton::clicked, prodsgrid, &TListaDeProductos::Limpiar);
    // The element type is spelled out because the three pointers have different classes.
    // eventFilter tells them apart by address.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtNombre, DBGrid1, Edit7})
        w->installEventFilter(this);
}

// Both fields must be set before showModal, since showEvent reads Ventana. Padre may be null: the
// key is then handed to nobody, but the dialog still closes. The pointer is not cleared on return
// and has to be valid while the dialog is open.
int TFrmSeleccionClaveSAT::Mostrar(TProductoEnEdicion* padre, const QString& ventana)
{
    Padre = padre;
    Ventana = ventana;
    return ui::showModal(this);
}

void TFrmSeleccionClaveSAT::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        if (Ventana == QLatin1String("Masivo")) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for the reset. Each show in mass mode thus starts with no method chosen, and
            // the user has to pick one before assigning.
            metodo_->setExclusive(false);
            RbFamilia->setChecked(false);
            RbSeleccion->setChecked(false);
            metodo_->setExclusive(true);
            PnMasivo->show();
        } else {
            PnMasivo->hide();
        }
        if (!PrimeraVez) {
            // Set before the call, so the first load is attempted once for the life of the dialog,
            // whatever its outcome.
            PrimeraVez = true;
            primeraActivacion();
        }
    });
}

// Loads the families and the divisions. The combo box and IndiceFAmilias are filled in step:
// position i in one is the family whose Id is at position i in the other. Sorting or filtering
// only one of them would assign keys to the wrong family.
void TFrmSeleccionClaveSAT::primeraActivacion()
{
    LstFamilias->clear();
    IndiceFAmilias.clear();
    QSqlQuery familias =
        db::exec(ConexionPrincipal(), QStringLiteral("SELECT Id, Nombre FROM tbl_app_familias ORDER BY Nombre"));
    while (familias.next()) {
        LstFamilias->addItem(familias.value(1).toString());
        IndiceFAmilias << familias.value(0).toInt();
    }
    // Without families the index is -1, which AcAsignarExecute turns away.
    LstFamilias->setCurrentIndex(IndiceFAmilias.isEmpty() ? -1 : 0);
    TipoElegido(Producto);
}

// Gives the product type unless services is checked, so it has an answer even before a type is
// chosen.
QString TFrmSeleccionClaveSAT::tipo() const
{
    return BtnServicios->isChecked() ? Servicio : Producto;
}

// A list can have a current item that is not selected, for instance after it merely receives the
// focus. Only a selected one counts as a choice; otherwise the result is empty.
QString TFrmSeleccionClaveSAT::elegido(const QListWidget* lista) const
{
    const QListWidgetItem* item = lista->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Leaves no current row, so elegido() returns empty for a list just filled and Buscar does not
// take its first entry for a choice.
void TFrmSeleccionClaveSAT::llenarLista(QListWidget* lista, const QStringList& nombres)
{
    lista->clear();
    lista->addItems(nombres);
    lista->setCurrentRow(-1);
}

// setChecked does not emit clicked, so this does not call itself again through the buttons'
// connections. The lower lists are emptied and the divisions refilled before the search, which
// therefore runs by type and name alone.
void TFrmSeleccionClaveSAT::TipoElegido(const QString& elegidoTipo)
{
    (elegidoTipo == Servicio ? BtnServicios : BtnProductos)->setChecked(true);
    LstClases->clear();
    LstGrupos->clear();
    llenarLista(LstDivisiones, DivisionesSAT(ConexionAnexa(), elegidoTipo));
    Buscar();
}

// The lower lists must be empty before Buscar, which looks at the class first, then the group. An
// old selection left in either would win over the division just clicked.
void TFrmSeleccionClaveSAT::elegirDivision()
{
    LstGrupos->clear();
    LstClases->clear();
    Buscar();
}

// Clears the classes so that Buscar finds no class selected and falls back to the group just
// clicked, whose classes it then loads.
void TFrmSeleccionClaveSAT::elegirGrupo()
{
    LstClases->clear();
    Buscar();
}

// Searches by the narrowest level selected and fills in that level alone. With a division and a
// group selected but no class, niveles carries the group, Division stays empty and LstClases is
// refilled. With a class selected, no list is touched. Type and name are set in every case.
void TFrmSeleccionClaveSAT::Buscar()
{
    // A click can arrive while the typing delay is still running; stopping the timer avoids a
    // second, identical search.
    Timer1->stop();
    TNivelesSAT niveles;
    niveles.Tipo = tipo();
    niveles.Nombre = TxtNombre->text();
    niveles.Clase = elegido(LstClases);
    if (niveles.Clase.isEmpty()) {
        niveles.Grupo = elegido(LstGrupos);
        if (!niveles.Grupo.isEmpty()) {
            llenarLista(LstClases, ClasesSAT(ConexionAnexa(), niveles.Grupo));
        } else {
            niveles.Division = elegido(LstDivisiones);
            if (!niveles.Division.isEmpty())
                llenarLista(LstGrupos, GruposSAT(ConexionAnexa(), niveles.Division));
        }
    }
    QClaves->Abrir(ConexionAnexa(), ClavesSAT(niveles));
    // Makes the first result current, so Asignar or Enter works without a click on the grid.
    if (QClaves->rowCount() > 0)
        DBGrid1->setCurrentIndex(QClaves->index(0, 0));
}

// Asks twice, because the change reaches many products. The && stops at the first answer other
// than Yes, so the second question is then not shown.
bool TFrmSeleccionClaveSAT::confirmar(const QString& pregunta)
{
    return ui::MessageDlg(pregunta, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes
        && ui::MessageDlg(QStringLiteral("SEGUNDA CONFIRMACIÓN!! ") + pregunta, ui::MessageKind::Confirmation,
                          ui::Buttons::YesNo)
        == ui::DialogResult::Yes;
}

// Single mode hands over the key and closes with accept(). Mass mode keeps the dialog open, so
// further keys can be assigned in the same visit.
void TFrmSeleccionClaveSAT::AcAsignarExecute()
{
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0)
        return;
    const QString clave = QClaves->Valor(fila, QStringLiteral("ClaveProdServ")).toString();
    if (Ventana != QLatin1String("Masivo")) {
        if (Padre)
            Padre->PonerClaveSAT(clave, QClaves->Valor(fila, QStringLiteral("Descripcion")).toString());
        accept();
        return;
    }
    if (RbFamilia->isChecked()) {
        const QString familia = LstFamilias->currentText();
        if (!confirmar(QStringLiteral("Estas seguro de querer asignar la clave seleccionada a todos los productos de la "
                                      "familia: ")
                       + familia + QStringLiteral("??")))
            return;
        const int indice = LstFamilias->currentIndex();
        // The index is checked before it is used on IndiceFAmilias; with no families it is -1 and
        // nothing is written.
        if (indice < 0 || indice >= IndiceFAmilias.size())
            return;
        AsignarClaveSATAFamilia(ConexionPrincipal(), clave, IndiceFAmilias[indice]);
        ui::ShowMessage(QStringLiteral("El cambio se ha llevado a cabo"));
    } else if (RbSeleccion->isChecked()) {
        if (!confirmar(QStringLiteral("Estas seguro de querer asignar la clave seleccionada a todos los productos en el "
                                      "listado??")))
            return;
        QList<int> productos;
        for (const auto& renglon : prodsgrid->Renglones())
            productos << renglon.Codigo.toInt();
        if (productos.isEmpty()) {
            ui::ShowMessage(QStringLiteral("Por favor selecciona los productos que deseas, gracias!"));
            return;
        }
        AsignarClaveSATAProductos(ConexionPrincipal(), clave, productos);
        ui::ShowMessage(QStringLiteral("El cambio se ha llevado a cabo"));
    } else {
        ui::ShowMessage(QStringLiteral("Por favor selecciona la forma en que deseas asignar las claves, ya sea por familia o "
                                       "por selección de productos, gracias!"));
    }
}

// Shared by the button, the code box and the finder's delivery. A text that matches no product is
// ignored without a message, and the box keeps it. After a match the box is emptied and focused,
// ready for the next code.
void TFrmSeleccionClaveSAT::AgregarProducto(const QString& producto)
{
    const auto encontrado = ProductoPorCodigo(ConexionPrincipal(), producto);
    if (!encontrado)
        return;
    prodsgrid->Agregar(encontrado->Id, encontrado->Nombre);
    Edit7->clear();
    Label24->clear();
    Edit7->setFocus();
}

// Opens the finder under the caller kind whose delivery is registered in registrarEntregas; the
// chosen rows come back through AgregarProducto.
void TFrmSeleccionClaveSAT::AcBuscarExecute()
{
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(LlamadorClaveSAT, this);
}

// The code box: a product that matches is shown and added; none gives the message.
bool TFrmSeleccionClaveSAT::buscarCodigo()
{
    const auto encontrado = ProductoPorCodigo(ConexionPrincipal(), Edit7->text());
    if (!encontrado) {
        ui::ShowMessage(QString::fromUtf8(MensajeNoExisteProducto));
        // Focus and full selection let the next code typed replace the one that failed.
        Edit7->setFocus();
        Edit7->selectAll();
        return false;
    }
    Label24->setText(encontrado->Nombre);
    AgregarProducto(Edit7->text());
    return true;
}

bool TFrmSeleccionClaveSAT::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving the box for another window (a message box) is not leaving it.
    if (objeto == Edit7 && evento->type() == QEvent::FocusOut && !Edit7->text().trimmed().isEmpty()
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason && isVisible()) {
        // Leaving the box with text in it counts as entering the code. The result is false so that
        // the line edit still handles its own loss of focus. An empty box or a hidden dialog
        // starts no lookup.
        ui::guard(this, [this] { buscarCodigo(); });
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    bool usada = false;
    // The lambda writes to usada by reference, and that value is the filter's answer: true
    // consumes the key. Otherwise Enter could travel on to the dialog, where Qt may click a
    // default button.
    ui::guard(this, [&] {
        if (objeto == TxtNombre && (tecla == Qt::Key_Down || esEnter(tecla))) {
            DBGrid1->setFocus();
            usada = true;
        } else if (objeto == DBGrid1 && esEnter(tecla)) {
            AcAsignarExecute();
            usada = true;
        } else if (objeto == Edit7 && esEnter(tecla)) {
            // Enter on an empty box opens the finder; with text it looks the code up.
            if (Edit7->text().trimmed().isEmpty())
                AcBuscarExecute();
            else
                buscarCodigo();
            usada = true;
        } else if (objeto == Edit7 && tecla == Qt::Key_Down) {
            prodsgrid->setFocus();
            // Row 0, column 1: the first product, in the second column.
            prodsgrid->setCurrentCell(0, 1);
            usada = true;
        }
    });
    return usada;
}
