/*
 * Shows the payments made on layaways and lets the user cancel one or print its receipt again.
 * Refrescar is the centre: it builds the query from whichever search field has text, fills the
 * grid and tries to keep the same payment selected. Each cell holds the raw database value beside
 * its text, and the selection and the cancelled state are read from those values. A change of row
 * runs DSPAgosDataChange, which shows or hides the two buttons.
 */
#include "cashdesk/HistorialPagosApar.h"

#include "cashdesk/Apartados.h"
#include "cashdesk/GuardadoApartados.h"
#include "core/Conexiones.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Color.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/DocumentosApartado.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmHistorialPagosApar* FrmHistorialPagosApar = nullptr;

using namespace zant;

namespace {

// Blue is in the high byte and red in the low one: 122 * 65536 + 119 * 256 + 255 = 8026111.
constexpr int ColorCancelado = 8026111; // red 255, green 119, blue 122

// The list's columns in the order shown, as the statement names them.
const char* const Columnas[] = {"Id", "Total", "Fecha", "Tipo", "Efectivo", "Cambio", "Apartado", "Iva", "Credito",
                                "TipoIva", "Cliente", "Vendedor", "Tarjeta", "Cheque", "EfectivoPagado", "Usuario",
                                "Corte", "Abonado", "Nota", "NomCliente", "Cancelado", "Descuento"};

} // namespace

TFrmHistorialPagosApar::TFrmHistorialPagosApar(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistorialPagosApar"));
    setWindowTitle(QStringLiteral("Historial de Pagos a Apartados"));
    resize(1100, 560);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // Nine digits at most keep the number within an int. The empty text is valid too and means no
    // search by layaway.
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), Edit3));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    for (QLineEdit* e : {Edit3, Edit1})
        e->installEventFilter(this);
    QStringList titulos;
    for (const char* c : Columnas)
        titulos << QString::fromLatin1(c);
    GridPagos = new QTableWidget(0, int(titulos.size()), this);
    GridPagos->setObjectName(QStringLiteral("GridPagos"));
    GridPagos->setHorizontalHeaderLabels(titulos);
    GridPagos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPagos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPagos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridPagos->verticalHeader()->hide();
    GridPagos->setColumnWidth(2, 140);
    BitBtn1 = new QPushButton(QStringLiteral("Cancelar Pago"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("&Reimprimir"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton* b : {BitBtn1, BitBtn3}) {
        b->setMinimumSize(130, 36);
        // In a dialog, Enter presses an auto-default button. Without this, Enter in a search field
        // could start the cancelling of a payment.
        b->setAutoDefault(false);
    }
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Apartado:"), this));
    busqueda->addWidget(Edit3);
    busqueda->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    busqueda->addWidget(Edit1, 1);
    busqueda->addStretch(1);
    busqueda->addWidget(BitBtn1);
    busqueda->addWidget(BitBtn3);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(busqueda);
    columna->addWidget(GridPagos, 1);
    connect(Edit3, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmHistorialPagosApar::Edit3Change));
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmHistorialPagosApar::Edit1Change));
    connect(GridPagos, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmHistorialPagosApar::DSPAgosDataChange));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialPagosApar::BitBtn1Click));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialPagosApar::BitBtn3Click));
}

void TFrmHistorialPagosApar::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Read at every showing, so a changed permission applies the next time the window opens. The
    // permission enables the button while the selected row only shows or hides it, so neither
    // setting undoes the other.
    BitBtn1->setEnabled(core::Activado(core::ModCancelarPagoDeApartado));
    // Lets pending events, painting among them, run before the list is loaded.
    QCoreApplication::processEvents();
    Refrescar();
    Edit3->setFocus();
}

bool TFrmHistorialPagosApar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the two line edits install this filter, which is what makes the casts to QWidget valid.
    // The event still goes on to the base class, so the fields behave as usual.
    if (evento->type() == QEvent::FocusIn)
        ResaltaCampo(static_cast<QWidget*>(objeto));
    else if (evento->type() == QEvent::FocusOut)
        RestauraCampo(static_cast<QWidget*>(objeto));
    return QDialog::eventFilter(objeto, evento);
}

void TFrmHistorialPagosApar::Refrescar()
{
    // The order has to match Columnas: cells are filled by position, and 0, 1, 2, 10, 19 and 20
    // are used by number in this class. A column added in the middle would shift the cancelled
    // mark and the customer's name.
    QString sql = text::u8("SELECT P.Id, P.Total, P.Fecha, P.Tipo, P.Efectivo, P.Cambio, P.Apartado, P.Iva, P.Credito, P.TipoIva, "
                    "P.Cliente, P.Vendedor, P.Tarjeta, P.Cheque, P.EfectivoPagado, P.Usuario, P.Corte, P.Abonado, P.Nota, "
                    "C.Nombre AS NomCliente, P.Cancelado, P.Descuento FROM tbl_app_saldospagosapartados P LEFT JOIN "
                    "tbl_app_clientes C ON C.Id = P.Cliente");
    QVariantMap parametros;
    // The layaway number wins over the customer's name, and with both empty every payment is
    // listed.
    if (!Edit3->text().isEmpty()) {
        sql += text::u8(" WHERE P.Apartado = :v");
        parametros.insert(text::u8("v"), Edit3->text().toLongLong());
    } else if (!Edit1->text().isEmpty()) {
        // The condition on C.Nombre drops payments whose customer has no row, although the join
        // keeps them in the other two cases.
        sql += text::u8(" WHERE UPPER(C.Nombre) LIKE UPPER(:v)") + QLatin1String(db::likeEscape);
        parametros.insert(text::u8("v"), db::likeContains(Edit1->text()));
    }
    sql += text::u8(" ORDER BY P.Fecha DESC, P.Id DESC");
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    // Taken before the rows are removed, because emptying the grid loses the selection.
    const int antes = pagoSeleccionado();
    GridPagos->setRowCount(0);
    const QColor cancelado = text::colorFromBgr(ColorCancelado);
    // Row 0, the newest payment, is chosen when the earlier one is no longer in the list.
    int elegida = 0;
    while (q.next()) {
        const int fila = GridPagos->rowCount();
        GridPagos->insertRow(fila);
        const bool esCancelado = db::readBool(q.value(20));
        for (int c = 0; c < GridPagos->columnCount(); ++c) {
            const QVariant v = q.value(c);
            QString texto;
            if (c == 1)
                texto = text::FormatMoney(v.toDouble());
            else if (c == 2)
                texto = db::readDateTime(v).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            else
                texto = v.toString();
            auto* item = new QTableWidgetItem(texto);
            // The shown text may be formatted, as the total and the date are, so code that needs
            // the value reads it from here.
            item->setData(Qt::UserRole, v);
            if (esCancelado) {
                // The style's text colour may not read on the mark.
                item->setBackground(cancelado);
                item->setForeground(text::textColorOn(cancelado));
            }
            GridPagos->setItem(fila, c, item);
        }
        if (q.value(0).toInt() == antes)
            elegida = fila;
    }
    // Chosen only once the rows are complete, since the signal leads to DSPAgosDataChange, which
    // reads the cell in column 20 directly.
    if (GridPagos->rowCount() > 0)
        GridPagos->setCurrentCell(elegida, 0);
    // An empty list selects no row and so may send no signal; this call sets the buttons in that
    // case as well.
    DSPAgosDataChange();
}

void TFrmHistorialPagosApar::Edit3Change()
{
    // While one field has text the other is disabled, so the two searches can't be mixed. Clearing
    // the field enables the other again and lists everything.
    Edit1->setEnabled(Edit3->text().isEmpty());
    Refrescar();
}

void TFrmHistorialPagosApar::Edit1Change()
{
    Edit3->setEnabled(Edit1->text().isEmpty());
    Refrescar();
}

int TFrmHistorialPagosApar::pagoSeleccionado() const
{
    const int fila = GridPagos->currentRow();
    // 0 stands for no selection, and both button handlers stop on it.
    return fila >= 0 && GridPagos->item(fila, 0) ? GridPagos->item(fila, 0)->data(Qt::UserRole).toInt() : 0;
}

void TFrmHistorialPagosApar::DSPAgosDataChange()
{
    const int fila = GridPagos->currentRow();
    const bool cancelado = fila >= 0 && db::readBool(GridPagos->item(fila, 20)->data(Qt::UserRole));
    // A cancelled payment can be neither cancelled again nor reprinted. With no row selected the
    // buttons stay visible, but their handlers do nothing.
    BitBtn1->setVisible(!cancelado);
    BitBtn3->setVisible(!cancelado);
}

void TFrmHistorialPagosApar::BitBtn1Click()
{
    const int pago = pagoSeleccionado();
    if (pago <= 0)
        return;
    if (ui::MessageDlg(text::u8("Estas seguro de querer cancelar el pago?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    const TSesion& s = core::Sesion();
    cashdesk::GuardadoApartados(s.IdUsuario(), s.ConfExistenciaApartados == 1).CancelarPago(pago);
    // Reloads the list so the payment appears with its cancelled mark; it stays selected if the
    // search still finds it, and the buttons then disappear.
    Refrescar();
    // The window that owns the layaways is reloaded too when there is one.
    if (Padre)
        Padre->Refrescar();
}

void TFrmHistorialPagosApar::BitBtn3Click()
{
    const int fila = GridPagos->currentRow();
    const int pago = pagoSeleccionado();
    // A positive Id means a row is selected, so the cells read below exist.
    if (pago <= 0)
        return;
    // The payment's own customer, whichever layaway the window has selected.
    const QString nombre = GridPagos->item(fila, 10)->text() + QStringLiteral(" - ") + GridPagos->item(fila, 19)->text();
    sales::TDocumentosApartado(core::Sesion()).ImprimirRecibo(pago, nombre, false);
}
