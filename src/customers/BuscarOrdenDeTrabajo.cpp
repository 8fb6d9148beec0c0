/*
 * Finds work orders by number, customer, period, dates, status or user-defined fields, and
 * delivers the chosen one to the opener through a function registered per kind of window. Each way
 * of searching builds a query and passes it to listar, which fills the grid and a parallel list of
 * the values needed for choosing, and keeps the query so that printing can repeat it. The ways
 * exclude one another: starting one clears the boxes of the others, with flags and early returns
 * to stop the resulting signals from undoing it. Window size and column widths are stored per user
 * on closing and restored on the first show.
 */
#include "customers/BuscarOrdenDeTrabajo.h"

#include "core/Conexiones.h"
#include "core/PeriodosDeHistorial.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"
#include "customers/DatosOrdenDeTrabajo.h"
#include "customers/EntregaDeOrdenes.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportError.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace zant;
using namespace zant::customers;

TFrmBuscarOrdenDeTrabajo* FrmBuscarOrdenDeTrabajo = nullptr;

TFrmBuscarOrdenDeTrabajo* frmBuscarOrdenDeTrabajo()
{
    // Made on first use without a parent, then reused, so the first-show setup runs once for this
    // window and not once per search.
    if (!FrmBuscarOrdenDeTrabajo)
        FrmBuscarOrdenDeTrabajo = new TFrmBuscarOrdenDeTrabajo;
    return FrmBuscarOrdenDeTrabajo;
}

namespace zant::customers {

namespace {

QHash<int, TEntregaDeOrden>& entregasDeOrdenes()
{
    // A static inside the function is built at the first call, so a delivery can be registered
    // during start-up whatever the order in which source files are initialised.
    static QHash<int, TEntregaDeOrden> porVentana;
    return porVentana;
}

} // namespace

void RegistrarEntregaDeOrden(int ventana, TEntregaDeOrden entrega)
{
    // A later registration for the same window kind replaces the earlier one, and an empty
    // function removes it.
    if (entrega)
        entregasDeOrdenes().insert(ventana, std::move(entrega));
    else
        entregasDeOrdenes().remove(ventana);
}

TEntregaDeOrden EntregaDeOrdenRegistrada(int ventana)
{
    // An unknown kind gives an empty function, which the caller must test before calling it.
    return entregasDeOrdenes().value(ventana);
}

void BuscarOrdenDeTrabajo(int ventana, QWidget* abridor)
{
    TFrmBuscarOrdenDeTrabajo* buscador = frmBuscarOrdenDeTrabajo();
    // Both values must be set before the show: showEvent centres on the opener the first time, and
    // elegir uses the kind to check and deliver the order.
    buscador->ventana = ventana;
    buscador->AbiertoDesde(abridor);
    ui::showModal(buscador);
    // Forgets the opener once the modal show is over, so the reused window does not keep it for a
    // later search.
    buscador->AbiertoDesde(nullptr);
}

} // namespace zant::customers

namespace {

constexpr int EsperaDeCampos = 300; // ms after the last change of a user-field box
// Columns 0 to 5 are the fixed ones; user field k sits in column 6 + k - 1.
constexpr int ColumnaPrimerDato = 6;
constexpr int ColumnasRecordadas = 25;
const int AnchosDeDiseno[ColumnaPrimerDato] = {50, 200, 130, 130, 105, 70};
constexpr int AnchoDeDato = 80;

// Option records 33 to 35: the window's size and the widths of list columns 0 to 24.
constexpr int RegistroDiseno1 = 33;
constexpr int RegistroDiseno2 = 34;
constexpr int RegistroDiseno3 = 35;

// Where one remembered number is stored: the option record and the position of the value inside
// it.
struct TLugarDeValor
{
    int Registro;
    int Valor;
};

// Each record holds up to ten values, and the first gives positions 1 and 2 to the window's size.
// Column 0 is thus value 3 of record 33 and column 7 its value 10; column 8 is value 1 of record
// 34, column 17 its value 10, and column 18 is value 1 of record 35. Changing this mapping would
// give users' stored widths to other columns.
TLugarDeValor LugarDeColumna(int columna)
{
    if (columna <= 7)
        return {RegistroDiseno1, columna + 3};
    if (columna <= 17)
        return {RegistroDiseno2, columna - 7};
    return {RegistroDiseno3, columna - 17};
}

// Null when there is no session or no current user, so callers must test the result; the layout is
// then neither read nor stored.
TUsuarioSettings* Registro(int opcion)
{
    TUsuario* usuario = core::HaySesion() ? core::Sesion().UsuarioActual.get() : nullptr;
    return usuario ? usuario->Opcion(opcion) : nullptr;
}

// A stored width or height; none when never stored or not a number.
int ValorRecordado(TLugarDeValor lugar)
{
    TUsuarioSettings* registro = Registro(lugar.Registro);
    int n = 0;
    // " 120 " gives 120, while an empty text, "0" or "-5" gives 0, which callers take as nothing
    // remembered.
    return registro && text::TryStrToInt(registro->ObtenerValor(lugar.Valor).trimmed(), n) && n > 0 ? n : 0;
}

QString TextoDeFecha(const QVariant& valor)
{
    const QDateTime fecha = db::readDateTime(valor);
    return fecha.isValid() ? text::FormatDateTime(text::u8("dd/mm/yyyy hh:nn"), fecha) : QString();
}

} // namespace

TFrmBuscarOrdenDeTrabajo::TFrmBuscarOrdenDeTrabajo(QWidget* parent)
    : QDialog(parent)
    , modelo_(new QStandardItemModel(this))
{
    setObjectName(text::u8("FrmBuscarOrdenDeTrabajo"));
    setWindowTitle(text::u8("Buscar Orden de Trabajo"));
    resize(1150, 620);

    TxtNumero = ui::lineEdit(this, text::u8("TxtNumero"));
    TxtNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(text::u8("[0-9]*")), TxtNumero));
    TxtCliente = ui::lineEdit(this, text::u8("TxtCliente"));
    // The filter on these two boxes handles the arrow keys and Enter, and empties one box when the
    // other gets the focus.
    for (QLineEdit* caja : {TxtNumero, TxtCliente}) {
        ResaltarAlEnfocar(caja);
        caja->installEventFilter(this);
    }
    CmbMostrarOrdenes = core::ListaDePeriodos(this, text::u8("CmbMostrarOrdenes"));
    Fecha1 = ui::dateEdit(this, text::u8("Fecha1"));
    Fecha2 = ui::dateEdit(this, text::u8("Fecha2"));
    BtnFechaCreacion = ui::pushButton(this, text::u8("AcFiltrarfechacreacion"), text::u8("Fecha de Creación"));
    BtnFechaVencimiento = ui::pushButton(this, text::u8("AcFiltrarFechavencimiento"), text::u8("Fecha de Vencimiento"));
    CmbStatus = ui::comboBox(this, text::u8("CmbStatus"));
    CmbStatus->setMinimumWidth(170);
    for (QPushButton* b : {BtnFechaCreacion, BtnFechaVencimiento})
        b->setAutoDefault(false);

    auto* arriba = new QGridLayout;
    arriba->addWidget(ui::label(this, text::u8("Número")), 0, 0);
    arriba->addWidget(TxtNumero, 1, 0);
    arriba->addWidget(ui::label(this, text::u8("Cliente")), 0, 1);
    arriba->addWidget(TxtCliente, 1, 1);
    arriba->addWidget(ui::label(this, text::u8("Mostrar:")), 0, 2);
    arriba->addWidget(CmbMostrarOrdenes, 1, 2);
    arriba->addWidget(ui::label(this, text::u8("De: ")), 0, 3);
    arriba->addWidget(Fecha1, 1, 3);
    arriba->addWidget(ui::label(this, text::u8("A:")), 0, 4);
    arriba->addWidget(Fecha2, 1, 4);
    arriba->addWidget(BtnFechaCreacion, 1, 5);
    arriba->addWidget(BtnFechaVencimiento, 1, 6);
    arriba->addWidget(ui::label(this, text::u8("Status:")), 0, 7);
    arriba->addWidget(CmbStatus, 1, 7);
    arriba->setColumnStretch(1, 3);
    arriba->setColumnStretch(7, 1);

    QStringList titulos{text::u8("Id"), text::u8("Nombre"), text::u8("Fecha"), text::u8("Fecha Vencimiento"), text::u8("Status"), text::u8("Total Orden")};
    for (int n = 1; n <= DatosDeOrden; ++n)
        titulos << text::u8("Dato") + QString::number(n);
    // Setting the titles also creates the columns while the model has no rows; the width loop
    // below relies on that count.
    modelo_->setHorizontalHeaderLabels(titulos);
    Grid = ui::tableView(this, text::u8("Grid"));
    Grid->setModel(modelo_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->installEventFilter(this);
    // The design widths, widened where a title would be cut.
    for (int c = 0; c < modelo_->columnCount(); ++c)
        Grid->setColumnWidth(c, std::max(c < ColumnaPrimerDato ? AnchosDeDiseno[c] : AnchoDeDato,
                                         Grid->horizontalHeader()->sectionSizeHint(c)));
    connect(Grid, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmBuscarOrdenDeTrabajo::elegir));

    auto* abajo = new QGridLayout;
    for (int k = 1; k <= DatosDeOrden; ++k) {
        QLabel* etiqueta = ui::label(this, text::u8("Campo ") + QString::number(k), text::u8("LblCampo") + QString::number(k));
        QLineEdit* caja = ui::lineEdit(this, text::u8("TxtCampo") + QString::number(k));
        // Hidden until primeraActivacion knows how many fields are in use and what they are
        // called.
        etiqueta->hide();
        caja->hide();
        // Seven fields per line, with the label above its box: field 1 goes to row 0, column 0,
        // field 7 to column 6, and field 8 to row 2, column 0.
        const int fila = ((k - 1) / 7) * 2;
        const int columna = (k - 1) % 7;
        abajo->addWidget(etiqueta, fila, columna);
        abajo->addWidget(caja, fila + 1, columna);
        // Both lists are filled in field order, so field k is at index k - 1. BuscarCampos relies
        // on this when it passes the texts by position.
        LblCampos << etiqueta;
        TxtCampos << caja;
        connect(caja, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmBuscarOrdenDeTrabajo::filtroCambiado));
    }
    BtnImprimir = ui::pushButton(this, text::u8("AcImprimir"), text::u8("Imprimir"));
    BtnImprimir->setIcon(ui::themeIcon(text::u8("document-print")));
    BtnImprimir->setAutoDefault(false);
    auto* pie = new QHBoxLayout;
    pie->addLayout(abajo, 1);
    pie->addWidget(BtnImprimir, 0, Qt::AlignBottom);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addWidget(Grid, 1);
    columna->addLayout(pie);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(text::u8("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(EsperaDeCampos);
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmBuscarOrdenDeTrabajo::BuscarCampos));
    connect(TxtNumero, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmBuscarOrdenDeTrabajo::numeroCambiado));
    connect(TxtCliente, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmBuscarOrdenDeTrabajo::clienteCambiado));
    // The activated signal comes from the user's choice and not from setCurrentIndex in code, so
    // resetting the status box in showEvent starts no search.
    connect(CmbMostrarOrdenes, &QComboBox::activated, this, ui::guarded(this, [this] {
                LimpiarCampos();
                LlenaOrdenes();
            }));
    connect(CmbStatus, &QComboBox::activated, this, ui::guarded(this, [this] {
                LimpiarCampos();
                listar(OrdenesPorStatus(CmbStatus->currentText()));
            }));
    connect(BtnFechaCreacion, &QPushButton::clicked, this, ui::guarded(this, [this] {
                LimpiarCampos();
                listar(OrdenesPorFechas(false, Fecha1->date(), Fecha2->date()));
            }));
    connect(BtnFechaVencimiento, &QPushButton::clicked, this, ui::guarded(this, [this] {
                LimpiarCampos();
                listar(OrdenesPorFechas(true, Fecha1->date(), Fecha2->date()));
            }));
    connect(BtnImprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmBuscarOrdenDeTrabajo::imprimir));
}

void TFrmBuscarOrdenDeTrabajo::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        {
            // Without the blockers, clearing a filled box would run its slot and list the period
            // right away, before the setup below. They end with this block, so typing works as
            // usual afterwards.
            const QSignalBlocker numero(TxtNumero);
            const QSignalBlocker cliente(TxtCliente);
            TxtNumero->clear();
            TxtCliente->clear();
        }
        // Emptied before the database reads that follow, so if one of them throws, the orders of
        // the last visit are not left to be chosen.
        modelo_->removeRows(0, modelo_->rowCount());
        filas_.clear();
        TxtNumero->setFocus();
        CmbStatus->setCurrentIndex(-1);
        if (!PrimeraVez) {
            // Despite its name, true means that the first show has already happened. It is set
            // before the call, so the setup is not tried again even if it throws.
            PrimeraVez = true;
            primeraActivacion();
        }
        LlenaOrdenes();
    });
}

void TFrmBuscarOrdenDeTrabajo::primeraActivacion()
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    CmbStatus->clear();
    CmbStatus->addItems(LeerStatus(cnn));
    // Adding items to an empty combo box selects the first one; -1 leaves no status chosen.
    CmbStatus->setCurrentIndex(-1);

    const int ancho = ValorRecordado({RegistroDiseno1, 1});
    const int alto = ValorRecordado({RegistroDiseno1, 2});
    // Each side is taken by itself: a missing width or height keeps the present one.
    resize(ancho > 0 ? ancho : width(), alto > 0 ? alto : height());
    // Centred on the main window (the screen when there is none).
    QWidget* principal = Padre ? Padre->window() : nullptr;
    const QRect marco = principal && principal != this ? principal->frameGeometry()
                                                       : QGuiApplication::primaryScreen()->availableGeometry();
    // Must follow the resize, because it uses the final size. A window 1150 wide over an area of
    // 1920 starts 385 from its left edge; a difference of 771 gives 385.5, rounded to 386.
    move(marco.x() + static_cast<int>(std::lround((marco.width() - width()) / 2.0)),
         marco.y() + static_cast<int>(std::lround((marco.height() - height()) / 2.0)));
    const TCamposDeOrden campos = LeerCampos(cnn);
    for (int k = 1; k <= DatosDeOrden; ++k) {
        // A field without a title gets an empty one, since value() does not fail past the end of
        // the list.
        const QString titulo = campos.Campos.value(k - 1);
        modelo_->setHeaderData(ColumnaPrimerDato + k - 1, Qt::Horizontal, titulo);
        // With CamposAMostrar at 3, columns 6 to 8 and the first three boxes are shown and the
        // rest hidden.
        Grid->setColumnHidden(ColumnaPrimerDato + k - 1, k > campos.CamposAMostrar);
        LblCampos[k - 1]->setText(titulo);
        LblCampos[k - 1]->setVisible(k <= campos.CamposAMostrar);
        TxtCampos[k - 1]->setVisible(k <= campos.CamposAMostrar);
        const int columna = ColumnaPrimerDato + k - 1;
        // The title has just changed, so the width it needs is measured again.
        Grid->setColumnWidth(columna, std::max(AnchoDeDato, Grid->horizontalHeader()->sectionSizeHint(columna)));
    }
    // Runs last so that the user's widths win over the ones just computed; a 0 leaves the computed
    // width in place.
    for (int c = 0; c < ColumnasRecordadas; ++c)
        if (const int recordado = ValorRecordado(LugarDeColumna(c)))
            Grid->setColumnWidth(c, recordado);
}

// Accepting, rejecting and closing the dialog end up here, which makes it the one place to store
// the layout. Stopping the timer keeps a pending field search from running after the window has
// closed.
void TFrmBuscarOrdenDeTrabajo::done(int resultado)
{
    Timer1->stop();
    guardarDiseno();
    QDialog::done(resultado);
}

void TFrmBuscarOrdenDeTrabajo::guardarDiseno()
{
    // A failure while storing the layout never keeps the window open.
    try {
        if (TUsuarioSettings* uno = Registro(RegistroDiseno1)) {
            uno->GuardarValor(1, QString::number(width()));
            uno->GuardarValor(2, QString::number(height()));
        }
        // A hidden column reports a width of 0. ValorRecordado reads that as nothing remembered,
        // so the column gets its design width if it is shown another time.
        for (int c = 0; c < ColumnasRecordadas; ++c) {
            const TLugarDeValor lugar = LugarDeColumna(c);
            if (TUsuarioSettings* registro = Registro(lugar.Registro))
                registro->GuardarValor(lugar.Valor, QString::number(Grid->columnWidth(c)));
        }
    } catch (const std::exception&) {
    }
}

void TFrmBuscarOrdenDeTrabajo::listar(const TConsultaDeOrdenes& consulta)
{
    // Kept so that imprimir can run the same query with the same parameters, whichever search made
    // the list.
    mostrada_ = consulta;
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), consulta.Sql, consulta.Parametros);
    // The model and filas_ are emptied and filled together, so row n of the grid is filas_[n].
    // Sorting or removing rows in just one of them would make elegir deliver the wrong order.
    modelo_->removeRows(0, modelo_->rowCount());
    filas_.clear();
    while (q.next()) {
        QList<QStandardItem*> celdas;
        const auto celda = [&celdas](const QString& texto, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
            auto* item = new QStandardItem(texto);
            item->setTextAlignment(alineacion);
            celdas << item;
        };
        celda(q.value(text::u8("Id")).toString(), Qt::AlignRight | Qt::AlignVCenter);
        celda(q.value(text::u8("Nombre")).toString());
        celda(TextoDeFecha(q.value(text::u8("Fecha"))));
        celda(TextoDeFecha(q.value(text::u8("FechaVencimiento"))));
        celda(q.value(text::u8("Status")).toString());
        celda(text::FormatMoney(q.value(text::u8("TotalOrden")).toDouble()), Qt::AlignRight | Qt::AlignVCenter);
        for (int n = 1; n <= DatosDeOrden; ++n)
            celda(q.value(text::u8("Dato") + QString::number(n)).toString());
        // The model takes ownership of the cells, which must have been added in the order of the
        // column titles.
        modelo_->appendRow(celdas);
        // Nota has no column in the grid and is kept here for the check before charging. A null
        // note number becomes 0.
        filas_.append({q.value(text::u8("Id")).toInt(), q.value(text::u8("Status")).toString(), q.value(text::u8("Nota")).toInt()});
    }
    // Gives Enter an order to act on without moving through the list first.
    if (!filas_.isEmpty())
        Grid->selectRow(0);
}

void TFrmBuscarOrdenDeTrabajo::LlenaOrdenes()
{
    listar(OrdenesDelPeriodo(core::DiasDelPeriodo(CmbMostrarOrdenes), QDateTime::currentDateTime()));
}

void TFrmBuscarOrdenDeTrabajo::BuscarCampos()
{
    Timer1->stop();
    QStringList filtros;
    for (QLineEdit* caja : TxtCampos)
        filtros << caja->text();
    // No query comes back when the texts give nothing to search by. The period is then listed
    // again, unless the number or customer box has text, whose results must stay.
    if (const auto consulta = OrdenesPorCampos(filtros))
        listar(*consulta);
    else if (TxtNumero->text().isEmpty() && TxtCliente->text().isEmpty())
        LlenaOrdenes();
}

void TFrmBuscarOrdenDeTrabajo::LimpiarCampos()
{
    // Each clear fires filtroCambiado; the flag makes it return at once, so it neither empties the
    // number and customer boxes nor restarts the wait.
    limpiando_ = true;
    for (QLineEdit* caja : TxtCampos)
        caja->clear();
    limpiando_ = false;
    // Drops a field search still waiting, which would otherwise run with the emptied boxes after
    // the caller's new list is up.
    Timer1->stop();
}

bool TFrmBuscarOrdenDeTrabajo::hayFiltros() const
{
    for (const QLineEdit* caja : TxtCampos)
        if (!caja->text().isEmpty())
            return true;
    return false;
}

void TFrmBuscarOrdenDeTrabajo::numeroCambiado()
{
    // Returns before LimpiarCampos on purpose: filtroCambiado empties this box while the user
    // types in a field box, and clearing the fields here would erase that text.
    if (TxtNumero->text().isEmpty()) {
        LlenaOrdenes();
        return;
    }
    LimpiarCampos();
    listar(OrdenesPorNumero(TxtNumero->text()));
}

void TFrmBuscarOrdenDeTrabajo::clienteCambiado()
{
    // The empty case leaves the field boxes alone for the same reason as in numeroCambiado.
    if (TxtCliente->text().isEmpty()) {
        LlenaOrdenes();
        return;
    }
    LimpiarCampos();
    listar(OrdenesPorCliente(TxtCliente->text()));
}

void TFrmBuscarOrdenDeTrabajo::filtroCambiado()
{
    if (limpiando_)
        return;
    if (hayFiltros()) {
        // Emptying a box that had text runs its own slot, which lists the period at once. The wait
        // started below then replaces that list with the result of the field search. A box that is
        // already empty sends no signal.
        TxtNumero->clear();
        TxtCliente->clear();
    }
    Timer1->stop();
    Timer1->start();
}

void TFrmBuscarOrdenDeTrabajo::elegir()
{
    if (filas_.isEmpty())
        return;
    // Falls back to the first row when the grid has no current cell.
    const int fila = Grid->currentIndex().isValid() ? Grid->currentIndex().row() : 0;
    const TFila elegida = filas_.value(fila);
    QString rechazo;
    // These two kinds can refuse an order because of its status or, when charging, its note; for
    // other kinds the reason stays empty and the order passes.
    if (ventana == VentanaAsignarOrden)
        rechazo = RechazoParaAsignar(elegida.Status);
    else if (ventana == VentanaCobrarOrden)
        rechazo = RechazoParaCobrar(elegida.Status, elegida.Nota);
    // A refusal is shown and the window stays open for another choice.
    if (!rechazo.isEmpty()) {
        ui::MessageDlg(rechazo, ui::MessageKind::Information, ui::Buttons::Ok);
        return;
    }
    // A weak pointer: if the opener is destroyed while this window closes, it turns null instead
    // of dangling.
    const QPointer<QWidget> abridor = Padre;
    // Closing comes first, and stores the layout through done; the delivery then runs with the
    // search window already out of the way.
    accept();
    if (const TEntregaDeOrden entrega = EntregaDeOrdenRegistrada(ventana))
        entrega(abridor, elegida.Id);
}

void TFrmBuscarOrdenDeTrabajo::imprimir()
{
    // The path is joined without a separator, so RutaSistema has to end in one.
    const QString plantilla = core::Sesion().RutaSistema + text::u8("Reportes/BusquedaOrdenesTrabajo.fr3");
    // The report gets a pointer to this dataset. Being declared first, the dataset is destroyed
    // after the report and outlives its use.
    report::SqlDataset lista(QString::fromLatin1(core::CnnPrincipal), mostrada_.Sql, mostrada_.Parametros);
    report::Report reporte;
    reporte.setDataset(text::u8("DsBusquedaOrdenes"), &lista);
    if (!reporte.loadFromFile(plantilla))
        throw report::ReportError(text::u8("No se encontró el reporte %1, gracias.").arg(plantilla));
    core::MostrarEnPrevisualizacion(reporte);
}

void TFrmBuscarOrdenDeTrabajo::keyPressEvent(QKeyEvent* evento)
{
    // Enter belongs to the boxes and the list, never to a default button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFrmBuscarOrdenDeTrabajo::eventFilter(QObject* objeto, QEvent* evento)
{
    // Entering one box empties the other, and if that one had text its slot lists the period
    // again. The event is not consumed: it goes on to the base class below, so the box still takes
    // the focus.
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == TxtNumero)
            TxtCliente->clear();
        else if (objeto == TxtCliente)
            TxtNumero->clear();
    }
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (objeto == Grid && enter) {
        ui::guard(this, [this] { elegir(); });
        return true;
    }
    // Keys for the grid other than Enter leave here for normal handling, so the arrows keep moving
    // through the rows.
    if (objeto != TxtNumero && objeto != TxtCliente)
        return QDialog::eventFilter(objeto, evento);
    if (tecla == Qt::Key_Down) {
        Grid->setFocus();
        return true;
    }
    // Just the arrow pointing towards the neighbour changes box; Left in the number box and Right
    // in the customer box still move the text cursor.
    if (tecla == Qt::Key_Right && objeto == TxtNumero) {
        TxtCliente->setFocus();
        return true;
    }
    if (tecla == Qt::Key_Left && objeto == TxtCliente) {
        TxtNumero->setFocus();
        return true;
    }
    if (enter) {
        // Enter in a box picks the order when the search left exactly one. With none or several it
        // is swallowed, and the user goes down to the list to choose.
        if (filas_.size() == 1)
            ui::guard(this, [this] { elegir(); });
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
