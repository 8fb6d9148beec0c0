/*
 * Builds a list of customers for a period and drives an open invoicing screen through one invoice
 * per listed customer. Rows come from a typed number, the customer finder or the summary of the
 * whole period, and the Id column of Grid is the record of who is listed: the duplicate checks and
 * the run read it back from there. The invoicing screen has to be handed over through AbiertoDesde
 * before the run can start. The run reads the notes again with the dates then chosen, feeds them
 * to that screen customer by customer, and checks after each invoice that the screen is still
 * there.
 */
#include "invoicing/screen/FacturacionAutomatica.h"

#include "core/ZANT_Configuracion.h"
#include "customers/EntregaDeClientes.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/screen/LoteDeFacturacion.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

TFrmFacturacionAutomatica* FrmFacturacionAutomatica = nullptr;

using namespace zant;
using namespace zant::invoicing;

namespace {

// The values are the column positions in Grid, so their order must match the header labels, and
// the column count of 5 must follow any change here.
enum TColumna { ColMarca, ColId, ColCliente, ColNotas, ColTotal };

// The readable name of an error's kind ("std::runtime_error").
QString NombreDelError(const std::exception& e)
{
    // The demangled name comes in a malloc buffer, hence std::free, which accepts null. When the
    // status is not 0 the raw type name is used, so a text comes back in either case.
    int estado = 0;
    char* nombre = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &estado);
    const QString texto = QString::fromLatin1(estado == 0 && nombre ? nombre : typeid(e).name());
    std::free(nombre);
    return texto;
}

} // namespace

void TFrmFacturacionAutomatica::AbiertoDesde(TFrmFacturacion* facturacion)
{
    // Kept as a QPointer, which turns null by itself when the screen is destroyed;
    // BtnFacturarClick relies on that before and during the run.
    Facturacion = facturacion;
}

TFrmFacturacionAutomatica::TFrmFacturacionAutomatica(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFacturacionAutomatica"));
    setWindowTitle(QStringLiteral("Facturación Automática"));

    fecha1 = ui::named<QCalendarWidget>(this, QStringLiteral("fecha1"));
    fecha2 = ui::named<QCalendarWidget>(this, QStringLiteral("fecha2"));
    for (QCalendarWidget* c : {fecha1, fecha2}) {
        c->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
        // Both calendars start on the current day, so an untouched period covers just that day.
        c->setSelectedDate(QDate::currentDate());
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setGridVisible(false);
    }
    TxtCliente = ui::lineEdit(this, QStringLiteral("TxtCliente"), 90);
    // The pattern lets digits through and also accepts an empty box, which is needed because Enter
    // in an empty box opens the customer finder.
    TxtCliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TxtCliente));
    ResaltarAlEnfocar(TxtCliente);
    auto* buscar = ui::pushButton(this, QStringLiteral("BtnBuscar"), QStringLiteral("..."));
    buscar->setToolTip(QStringLiteral("Buscar cliente"));
    buscar->setFixedWidth(32);
    auto* agregar = ui::pushButton(this, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    auto* agregarTodos = ui::pushButton(this, QStringLiteral("BtnAgregarTodos"), QStringLiteral("Agregar Todos"));
    auto* eliminar = ui::pushButton(this, QStringLiteral("BtnEliminar"), QStringLiteral("Eliminar"));
    auto* limpiar = ui::pushButton(this, QStringLiteral("BtnLimpiar"), QStringLiteral("Limpiar"));
    auto* facturar = ui::pushButton(this, QStringLiteral("BtnFacturar"), QStringLiteral("Facturar"));

    Grid = ui::named<QTableWidget>(this, QStringLiteral("Grid"));
    Grid->setColumnCount(5);
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Notas"),
                                     QStringLiteral("Total")});
    // One whole row at a time can be selected, which fits BtnEliminarClick, as it removes the
    // single current row.
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setColumnWidth(ColMarca, 10);
    Grid->setColumnWidth(ColId, 50);
    Grid->setColumnWidth(ColNotas, 50);
    Grid->setColumnWidth(ColTotal, 100);
    Grid->horizontalHeader()->setSectionResizeMode(ColCliente, QHeaderView::Stretch);
    Grid->setMinimumHeight(220);

    PB = ui::named<QProgressBar>(this, QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->setMaximumHeight(10);
    PB->hide();

    auto* raiz = new QVBoxLayout(this);
    auto* periodo = new QGridLayout;
    periodo->addWidget(ui::label(this, QStringLiteral("De:")), 0, 0);
    periodo->addWidget(ui::label(this, QStringLiteral("A:")), 0, 1);
    periodo->addWidget(fecha1, 1, 0);
    periodo->addWidget(fecha2, 1, 1);
    raiz->addLayout(periodo);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(ui::label(this, QStringLiteral("Cliente:")));
    cliente->addWidget(TxtCliente);
    cliente->addWidget(buscar);
    cliente->addWidget(agregar);
    cliente->addWidget(agregarTodos);
    cliente->addStretch();
    raiz->addLayout(cliente);
    raiz->addWidget(Grid, 1);
    auto* acciones = new QHBoxLayout;
    acciones->addWidget(eliminar);
    acciones->addWidget(limpiar);
    acciones->addStretch();
    acciones->addWidget(facturar);
    raiz->addLayout(acciones);
    raiz->addWidget(PB);

    connect(agregar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnAgregarClick(); }));
    connect(agregarTodos, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnAgregarTodosClick(); }));
    connect(eliminar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnEliminarClick(); }));
    connect(limpiar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnLimpiarClick(); }));
    connect(facturar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnFacturarClick(); }));
    connect(buscar, &QPushButton::clicked, this,
            [this] { customers::BuscarCliente(customers::VentanaFacturacionAutomatica, this); });
    // Enter has two meanings: with an empty box it opens the finder, with a number it does the
    // same as the "Agregar" button.
    connect(TxtCliente, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
                if (TxtCliente->text().isEmpty())
                    customers::BuscarCliente(customers::VentanaFacturacionAutomatica, this);
                else
                    BtnAgregarClick();
            }));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in TxtCliente
    // would also click one of them besides running the handler above.
    for (QPushButton* b : {agregar, agregarTodos, eliminar, limpiar, facturar, buscar})
        b->setAutoDefault(false);
    resize(560, 600);
}

void TFrmFacturacionAutomatica::ClienteElegido(int cliente)
{
    // The choice is put in the box and added like a typed number, so it passes the same duplicate
    // and unbilled-notes checks.
    TxtCliente->setText(QString::number(cliente));
    BtnAgregarClick();
}

TPeriodo TFrmFacturacionAutomatica::Periodo() const
{
    // Read from the calendars at each call: dates changed after customers were listed do not alter
    // the rows, but they do decide which notes the run bills.
    return {fecha1->selectedDate(), fecha2->selectedDate()};
}

QList<int> TFrmFacturacionAutomatica::ClientesListados() const
{
    // Parses the numbers back from the cell text in row order, which becomes the order of the
    // invoices. It dereferences the Id item of each row, so a row must not be added without one;
    // AgregarFila sees to that.
    QList<int> clientes;
    for (int fila = 0; fila < Grid->rowCount(); ++fila)
        clientes << Grid->item(fila, ColId)->text().toInt();
    return clientes;
}

void TFrmFacturacionAutomatica::AgregarFila(const TResumenCliente& r)
{
    // The new row goes to the end: with 3 rows present its index is 3. Grid takes ownership of the
    // items, and all five columns get one, the mark column with an empty text.
    const int fila = Grid->rowCount();
    Grid->insertRow(fila);
    const auto celda = [&](int columna, const QString& texto, Qt::Alignment alineacion = Qt::AlignLeft) {
        auto* item = new QTableWidgetItem(texto);
        item->setTextAlignment(alineacion | Qt::AlignVCenter);
        Grid->setItem(fila, columna, item);
    };
    celda(ColMarca, QString());
    celda(ColId, QString::number(r.Cliente), Qt::AlignRight);
    celda(ColCliente, r.NomCliente);
    celda(ColNotas, QString::number(r.TotalNotas), Qt::AlignRight);
    celda(ColTotal, text::FormatMoney(r.TotalAFacturar), Qt::AlignRight);
}

void TFrmFacturacionAutomatica::BtnAgregarClick()
{
    // After a refused entry the number is left selected, so that typing the next one replaces it.
    const auto volver = [this] {
        TxtCliente->setFocus();
        TxtCliente->selectAll();
    };
    if (TxtCliente->text().trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Por favor captura el número del cliente a agregar, gracias!"));
        volver();
        return;
    }
    const int cliente = TxtCliente->text().trimmed().toInt();
    if (ClientesListados().contains(cliente)) {
        ui::ShowMessage(QStringLiteral("El cliente ya existe en el listado, gracias!"));
        volver();
        return;
    }
    // An empty result means that the customer has no unbilled note between the two dates; the row
    // is built from this summary, so its count and amount are those of this moment.
    const std::optional<TResumenCliente> resumen = ResumenDelCliente(Periodo(), cliente);
    if (!resumen) {
        ui::ShowMessage(QStringLiteral("El cliente no tiene notas por facturar en la fecha seleccionada, gracias!"));
        volver();
        return;
    }
    AgregarFila(*resumen);
    TxtCliente->clear();
    TxtCliente->setFocus();
}

void TFrmFacturacionAutomatica::BtnAgregarTodosClick()
{
    // The answer is not looked at: on "No" the rows stay and the customers of the period are added
    // after them.
    BtnLimpiarClick();
    const QList<TResumenCliente> resumenes = ResumenDeClientes(Periodo());
    PB->setMaximum(int(resumenes.size()));
    PB->setValue(0);
    PB->show();
    // Taken once before the loop, which is enough because the summary holds each customer once.
    // With 5 and 9 kept and a summary of 3, 5 and 7, the list ends as 5, 9, 3, 7.
    const QList<int> listados = ClientesListados();
    for (const TResumenCliente& r : resumenes) {
        // Appended to a list the user kept: a customer listed already is not listed twice.
        if (!listados.contains(r.Cliente))
            AgregarFila(r);
        // Counts skipped customers too, so that the bar reaches its maximum, the size of the
        // summary.
        PB->setValue(PB->value() + 1);
        // Lets the bar and the grid repaint during the loop while holding back clicks and keys,
        // which could otherwise start another action on the same list.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    PB->hide();
}

void TFrmFacturacionAutomatica::BtnEliminarClick()
{
    // The row is -1 when the grid has no current cell, as when it is empty; then nothing is asked
    // or removed.
    const int fila = Grid->currentRow();
    if (fila < 0)
        return;
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer eliminar del listado el cliente seleccionado?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    Grid->removeRow(fila);
}

// Returns true when the list was emptied and false when the user declined and the rows were kept.
bool TFrmFacturacionAutomatica::BtnLimpiarClick()
{
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer eliminar todos los registros agregados?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return false;
    Grid->setRowCount(0);
    return true;
}

void TFrmFacturacionAutomatica::BtnFacturarClick()
{
    const QList<int> clientes = ClientesListados();
    if (clientes.isEmpty()) {
        ui::ShowMessage(QStringLiteral("No hay clientes en el listado para facturar, por favor agrega al menos uno, gracias!"));
        return;
    }
    // The number announced is that of the listed customers. The run can make fewer invoices, since
    // NotasDelLote leaves out a customer who has no unbilled notes left in the chosen period.
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer realizar las facturas? Serían ") + QString::number(clientes.size())
                           + QStringLiteral(" facturas en total."),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    if (!Facturacion) {
        ui::ShowMessage(QStringLiteral("Por favor abre la pantalla de facturación para realizar la facturación automática, "
                                       "gracias!"));
        return;
    }
    // All notes are read here, before the first invoice, with the dates the calendars show now and
    // in the order of the grid.
    const QList<TNotasDelCliente> lote = NotasDelLote(Periodo(), clientes);
    // Clearing comes before the first customer's notes are added and again after each invoice, so
    // that notes of one customer are not carried into the invoice of another.
    Facturacion->LimpiarNotasAFacturar();
    Facturacion->ContadorImpresiones = 0;
    PB->setMaximum(int(clientes.size()));
    PB->setValue(0);
    PB->show();
    // Declared outside the try so that the catch can name the customer being worked on when the
    // error came.
    int cliente = 0;
    try {
        for (const TNotasDelCliente& notas : lote) {
            cliente = notas.Cliente;
            // Every unbilled note of the customer goes into his invoice, however many.
            for (int nota : notas.Notas)
                Facturacion->AgregarNotaAFacturar(nota);
            Facturacion->CargarClienteDeFactura(cliente);
            Facturacion->DesdeFacAutomatica = true;
            // Lowers the flag at the end of each round, whether it ends normally, by the return
            // below or by an exception, which is why the flag is raised again for each customer.
            // It refers to the QPointer itself and not to the screen, so a screen destroyed during
            // its invoice is seen as null and left alone.
            const struct TFin
            {
                QPointer<TFrmFacturacion>& pantalla;
                ~TFin()
                {
                    if (pantalla)
                        pantalla->DesdeFacAutomatica = false;
                }
            } fin{Facturacion};
            Facturacion->AcGenerarFactura();
            // A screen opened by the sales screen closes after its first invoice.
            if (!Facturacion || !Facturacion->isVisible()) {
                // Reached when the screen was destroyed (null pointer) or merely closed (alive but
                // not visible). The customers after this one are not invoiced, and the message
                // tells the user where to resume.
                PB->hide();
                ui::ShowMessage(QStringLiteral("La pantalla de facturación se cerró; la facturación automática se detuvo "
                                               "después del cliente No. %1, gracias!")
                                    .arg(cliente));
                return;
            }
            Facturacion->LimpiarNotasAFacturar();
            PB->setValue(PB->value() + 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (const std::exception& e) {
        // The first error ends the whole run: with customers 3, 5 and 7 and a failure in 5,
        // customer 7 is not attempted. The message starts with the kind of error and names the
        // customer.
        ui::ShowMessage(NombreDelError(e)
                        + QStringLiteral(" Error generado en el proceso de facturación automática con el cliente No. ")
                        + QString::number(cliente) + QStringLiteral(". Mensaje: ") + QString::fromUtf8(e.what()));
        return;
    }
    ui::ShowMessage(QStringLiteral("Ha terminado el proceso de generación de facturación automática"));
    PB->hide();
}
