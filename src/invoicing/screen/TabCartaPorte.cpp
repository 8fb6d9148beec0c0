/*
 * Reads the last month's sale notes, builds the Carta Porte tab and manages its check list of
 * notes. The widget runs no query for the notes itself: NotasDelUltimoMes gives them,
 * LlenaNotasCartaPorte shows them, and TomarMarcadas hands back the checked ones. Buttons only
 * raise signals, so whoever owns the tab does the work behind them. The list's rows and
 * IndiceNotasPorte run in parallel, row i belonging to Id i, and have to be changed together.
 */
#include "invoicing/screen/TabCartaPorte.h"

#include "core/Conexiones.h"
#include "core/PeriodosDeHistorial.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zant;

namespace zant::invoicing {

// Each customer branch brings its own leading space, so none is added between the parts. Id 7, on
// credit and with customer 0, gives "Nota: 7 - Credito Público en General Importe: " and then the
// amount.
QString TextoNotaCartaPorte(const TNotaCartaPorte& n)
{
    return QStringLiteral("Nota: ") + QString::number(n.Id) + QStringLiteral(" - ")
        + (n.Credito ? QStringLiteral("Credito") : QStringLiteral("Contado"))
        + (n.Cliente != 0 ? QStringLiteral(" Cliente No. ") + QString::number(n.Cliente) : QStringLiteral(" Público en General"))
        + QStringLiteral(" Importe: ") + text::FormatMoney(n.Total);
}

QList<TNotaCartaPorte> NotasDelUltimoMes()
{
    // The limit is one calendar month back from this very moment, time included: on 15 March at
    // 10:00 it starts on 15 February at 10:00. There is no upper limit, so a note dated ahead is
    // listed too.
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Credito, Cliente, Total FROM tbl_app_saldos WHERE Fecha >= dateadd('m', -1, now()) "
                                     "ORDER BY Id DESC"));
    QList<TNotaCartaPorte> notas;
    // Columns are read by position and fill the struct in field order, so the SELECT, these
    // indexes and TNotaCartaPorte have to keep the same order.
    while (q.next())
        notas << TNotaCartaPorte{q.value(0).toInt(), q.value(1).toInt() != 0, q.value(2).toInt(), q.value(3).toDouble()};
    return notas;
}

} // namespace zant::invoicing

namespace {

// Room for the longest title, "Usuario Cancelación".
QTreeWidget* ConTitulosCompletos(QTreeWidget* lista)
{
    // The width applies to every column of the list; the list is returned so that the call can
    // wrap its creation inside addWidget.
    lista->header()->setDefaultSectionSize(150);
    return lista;
}

} // namespace

// Only the check list and its progress bar are kept as members, since the methods below use them
// after construction. The other widgets belong to the Qt parent tree and are deleted with the tab.
TTabCartaPorte::TTabCartaPorte(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet4"));
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    // The stretch of 3 here against 2 for the invoice list at the bottom shares the spare height 3
    // to 2; the button and the filter row between them keep their own height.
    raiz->addLayout(arriba, 3);

    auto* PageControl2 = ui::named<QTabWidget>(this, QStringLiteral("PageControl2"));
    arriba->addWidget(PageControl2, 3);

    // "Notas": the notes of the last month and the list they are added to.
    auto* TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    auto* notas = new QGridLayout(TabSheet5);
    notas->addWidget(ui::label(TabSheet5, QStringLiteral("Mostrar:")), 0, 0);
    notas->addWidget(core::ListaDePeriodos(TabSheet5, QStringLiteral("ComboBox2")), 0, 1);
    ChkNotasPorte = ui::named<QListWidget>(TabSheet5, QStringLiteral("ChkNotasPorte"));
    notas->addWidget(ChkNotasPorte, 1, 0, 1, 2);
    Pbporte1 = ui::named<QProgressBar>(TabSheet5, QStringLiteral("Pbporte1"));
    Pbporte1->setTextVisible(false);
    Pbporte1->setMaximumHeight(8);
    // Hidden until a fill starts; a hidden widget takes no room in the layout, so the list and the
    // button close up around it.
    Pbporte1->hide();
    notas->addWidget(Pbporte1, 2, 0, 1, 2);
    auto* BitBtn3 = ui::pushButton(TabSheet5, QStringLiteral("BitBtn3"), QStringLiteral("Agregar a notas a facturar"));
    notas->addWidget(BitBtn3, 3, 0, 1, 2);
    auto* aFacturar = new QGroupBox(QStringLiteral("Notas a Facturar"), TabSheet5);
    auto* aFacturarCapa = new QVBoxLayout(aFacturar);
    aFacturarCapa->addWidget(ui::named<QListWidget>(aFacturar, QStringLiteral("ListBox2")));
    auto* BitBtn4 = ui::pushButton(aFacturar, QStringLiteral("BitBtn4"), QStringLiteral("Limpiar"));
    aFacturarCapa->addWidget(BitBtn4);
    // Spans rows 0 to 3, so the group stands beside the period row, the check list, the bar and
    // the button.
    notas->addWidget(aFacturar, 0, 2, 4, 1);
    notas->setColumnStretch(1, 1);
    notas->setColumnStretch(2, 1);
    // The page was made without a parent; addTab hands it to the tab widget, which then owns it.
    PageControl2->addTab(TabSheet5, QStringLiteral("Notas"));

    // "Traspasos": shown as the system has it; nothing fills it.
    auto* TabSheet6 = new QWidget;
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    auto* traspasos = new QGridLayout(TabSheet6);
    traspasos->addWidget(ui::label(TabSheet6, QStringLiteral("Mostrar:")), 0, 0);
    traspasos->addWidget(core::ListaDePeriodos(TabSheet6, QStringLiteral("ComboBox1")), 0, 1);
    traspasos->addWidget(ConTitulosCompletos(ui::columnList(TabSheet6, QStringLiteral("ListView1"),
                               {QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Cantidad"),
                                QStringLiteral("Fecha y Hora"), QStringLiteral("Información Extra")})),
                         1, 0, 1, 2);
    auto* ProgressBar1 = ui::named<QProgressBar>(TabSheet6, QStringLiteral("ProgressBar1"));
    ProgressBar1->setMaximumHeight(8);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    traspasos->addWidget(ProgressBar1, 2, 0, 1, 2);
    auto* BitBtn1 = ui::pushButton(TabSheet6, QStringLiteral("BitBtn1"), QStringLiteral("Agregar a traspasos a facturar"));
    traspasos->addWidget(BitBtn1, 3, 0, 1, 2);
    auto* traspasosAFacturar = new QGroupBox(QStringLiteral("Traspasos a Facturar"), TabSheet6);
    auto* traspasosCapa = new QVBoxLayout(traspasosAFacturar);
    traspasosCapa->addWidget(ui::named<QListWidget>(traspasosAFacturar, QStringLiteral("ListBox1")));
    auto* BitBtn2 = ui::pushButton(traspasosAFacturar, QStringLiteral("BitBtn2"), QStringLiteral("Limpiar"));
    traspasosCapa->addWidget(BitBtn2);
    traspasos->addWidget(traspasosAFacturar, 0, 2, 4, 1);
    traspasos->setColumnStretch(1, 1);
    traspasos->setColumnStretch(2, 1);
    PageControl2->addTab(TabSheet6, QStringLiteral("Traspasos"));

    // "Destinos": shown; nothing reads them.
    auto* destinos = new QGroupBox(QStringLiteral("Destinos"), this);
    auto* destinosCapa = new QGridLayout(destinos);
    destinosCapa->addWidget(ui::label(destinos, QStringLiteral("No. de Cliente")), 0, 0);
    destinosCapa->addWidget(ui::lineEdit(destinos, QStringLiteral("Edit2")), 0, 1);
    auto* Button25 = ui::pushButton(destinos, QStringLiteral("Button25"), QStringLiteral("Buscar Cliente"));
    destinosCapa->addWidget(Button25, 0, 2);
    destinosCapa->addWidget(ConTitulosCompletos(ui::columnList(destinos, QStringLiteral("ListView3"), {QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Dirección")})),
                            1, 0, 1, 3);
    destinosCapa->addWidget(ui::label(destinos, QStringLiteral("Fecha y Hora de Llegada:")), 2, 0);
    auto* DateTimePicker3 = ui::named<QDateEdit>(destinos, QStringLiteral("DateTimePicker3"));
    // The date and the time of arrival are two separate inputs, each starting at the moment the
    // tab is built, not when it is shown.
    DateTimePicker3->setDate(QDate::currentDate());
    DateTimePicker3->setCalendarPopup(true);
    // The locale gives the popup calendar Spanish names whatever the system's language; the
    // explicit format below fixes the order of day, month and year.
    DateTimePicker3->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    DateTimePicker3->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* DateTimePicker4 = ui::named<QTimeEdit>(destinos, QStringLiteral("DateTimePicker4"));
    DateTimePicker4->setTime(QTime::currentTime());
    auto* llegada = new QHBoxLayout;
    llegada->addWidget(DateTimePicker3);
    llegada->addWidget(DateTimePicker4);
    destinosCapa->addLayout(llegada, 2, 1, 1, 2);
    destinosCapa->addWidget(ui::label(destinos, QStringLiteral("Distancia Recorrida:")), 3, 0);
    destinosCapa->addWidget(ui::lineEdit(destinos, QStringLiteral("Edit4")), 3, 1);
    destinosCapa->addWidget(ui::pushButton(destinos, QStringLiteral("BitBtn5"), QStringLiteral("Agregar Destino")), 4, 0, 1, 3);
    destinosCapa->setColumnStretch(1, 1);
    arriba->addWidget(destinos, 2);

    auto* Button32 = ui::pushButton(this, QStringLiteral("Button32"), QStringLiteral("Generar Carta Porte"));
    Button32->setMinimumHeight(34);
    raiz->addWidget(Button32);

    // The invoice list and its filter row: shown; nothing fills them.
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(ui::label(this, QStringLiteral("Mostrar:")));
    filtro->addWidget(core::ListaDePeriodos(this, QStringLiteral("ComboBox3")));
    filtro->addWidget(ui::pushButton(this, QStringLiteral("Button26"), QStringLiteral("Reiniciar")));
    filtro->addWidget(ui::pushButton(this, QStringLiteral("Button27"), QStringLiteral("Filtrar")));
    filtro->addStretch();
    raiz->addLayout(filtro);
    raiz->addWidget(ConTitulosCompletos(ui::columnList(this, QStringLiteral("ListView4"),
                          {QStringLiteral("Factura"), QStringLiteral("Cliente"), QStringLiteral("Fecha y Hora"),
                           QStringLiteral("Fecha Cancelación"), QStringLiteral("Usuario Cancelación")})),
                    2);

    // Both pages' buttons are joined straight to one signal without arguments, so the receiver
    // cannot tell from it which page was used. The same holds for the two "Limpiar" buttons.
    for (QPushButton* agregar : {BitBtn3, BitBtn1})
        connect(agregar, &QPushButton::clicked, this, &TTabCartaPorte::AgregarANotasAFacturar);
    for (QPushButton* limpiar : {BitBtn4, BitBtn2})
        connect(limpiar, &QPushButton::clicked, this, &TTabCartaPorte::LimpiarNotasAFacturar);
    connect(Button25, &QPushButton::clicked, this, &TTabCartaPorte::BuscarCliente);
    connect(Button32, &QPushButton::clicked, this, &TTabCartaPorte::GenerarCartaPorte);
}

// The notes are held by reference while events are processed, so the caller's list must stay alive
// and unchanged until this returns.
void TTabCartaPorte::LlenaNotasCartaPorte(const QList<zant::invoicing::TNotaCartaPorte>& notas)
{
    // The pending messages processed while filling may activate the screen again.
    if (llenando_)
        return;
    // A nested call returns at once and its notes are dropped, while the outer fill runs to its
    // end. A new way out of this method must also reset the flag, or later fills would be ignored.
    llenando_ = true;
    // With no notes the maximum is 0, which Qt shows as a busy bar; the loop is then skipped and
    // the bar hidden straight away.
    Pbporte1->setMaximum(int(notas.size()));
    Pbporte1->setValue(0);
    Pbporte1->show();
    // Keeps the list from repainting for each new row while events are processed below; it is
    // drawn once updates are on again.
    ChkNotasPorte->setUpdatesEnabled(false);
    ChkNotasPorte->clear();
    // Emptied along with the rows: an Id left over from the last fill would shift the pairing, and
    // a checked row would return another note's Id.
    IndiceNotasPorte.clear();
    for (const auto& nota : notas) {
        // Giving the list as parent appends the row at the end and makes the list its owner. The
        // Id is appended in the same turn, so sorting the list would break the match.
        auto* item = new QListWidgetItem(zant::invoicing::TextoNotaCartaPorte(nota), ChkNotasPorte);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Needed even though the row starts unchecked: Qt draws no check box until a check state
        // has been set.
        item->setCheckState(Qt::Unchecked);
        IndiceNotasPorte << nota.Id;
        Pbporte1->setValue(Pbporte1->value() + 1);
        // Lets the bar repaint during a long fill. Clicks and keys are held back until later, so
        // the user cannot check or take rows from a half-built list.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ChkNotasPorte->setUpdatesEnabled(true);
    Pbporte1->hide();
    llenando_ = false;
}

// Reads and clears in one pass, so the caller has to keep the result: a second call gives an empty
// list until something is checked again. With Ids 12, 11 and 10 and the first and third rows
// checked, it returns 12 and 10, in list order.
QList<std::pair<QString, int>> TTabCartaPorte::TomarMarcadas()
{
    QList<std::pair<QString, int>> marcadas;
    for (int i = 0; i < ChkNotasPorte->count(); ++i) {
        QListWidgetItem* item = ChkNotasPorte->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // The row number finds the Id, so it is not parsed back out of the text. value() gives 0
        // for a row without an Id, where operator[] would need a valid index.
        marcadas << std::pair{item->text(), IndiceNotasPorte.value(i)};
        item->setCheckState(Qt::Unchecked);
    }
    return marcadas;
}
