/*
 * Collects a cheque's number, account, amount, payee and two dates, and hands them to
 * GuardarCheque. For a change, Cargar puts the stored values in the boxes before the dialog shows;
 * showEvent then refreshes the accounts and Aceptar reads the boxes back. The rows of CmbCuenta
 * and the Ids in indiceCuentas_ run parallel, so LlenarCuentas refills both together and the
 * chosen row is translated to an Id through the list.
 */
#include "backoffice/finance/MovCheques.h"

#include "backoffice/finance/ChequesPre.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "products/ConvencionesCatalogo.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSqlQuery>

using namespace zant;

TFrmMovCheques* FrmMovCheques = nullptr;

TFrmMovCheques::TFrmMovCheques(QWidget* parent)
    : TDialogoFinanzas(QStringLiteral("FrmMovCheques"), QStringLiteral("Movimientos Cheques"), parent)
{
    TxtNoCheque = ui::lineEdit(this, QStringLiteral("TxtNoCheque"));
    CmbCuenta = ui::comboBox(this, QStringLiteral("CmbCuenta"));
    TxtCantidad = ui::lineEdit(this, QStringLiteral("TxtCantidad"));
    products::FiltroNumerico(TxtCantidad);
    TxtProveedor = ui::lineEdit(this, QStringLiteral("TxtProveedor"));
    FechaEmision = FechaHora(QStringLiteral("FechaEmision"));
    FechaVencimiento = FechaHora(QStringLiteral("FechaVencimiento"));
    Agregar(QStringLiteral("No. de Cheque"), TxtNoCheque);
    Agregar(QStringLiteral("Cuenta"), CmbCuenta);
    Agregar(QStringLiteral("Cantidad"), TxtCantidad);
    Agregar(QStringLiteral("Proveedor"), TxtProveedor);
    Agregar(text::u8("Fecha Emisión"), FechaEmision);
    Agregar(QStringLiteral("Fecha Vencimiento"), FechaVencimiento);
    Botones([this] { Aceptar(); });
    resize(440, 260);
    ui::guard(this, [this] {
        LlenarCuentas();
        // The first account starts chosen; with no accounts the index is -1, which is Qt's
        // "nothing chosen".
        CmbCuenta->setCurrentIndex(indiceCuentas_.isEmpty() ? -1 : 0);
    });
}

void TFrmMovCheques::AbiertoDesde(TFrmChequesPre* pantalla)
{
    Padre = pantalla;
}

void TFrmMovCheques::showEvent(QShowEvent* evento)
{
    TDialogoFinanzas::showEvent(evento);
    // Accounts added since the last use are offered; the chosen one stays chosen.
    ui::guard(this, [this] {
        // The account's Id is remembered instead of its row, because the refill can move rows.
        // With Ids 3, 7, 9 and 7 chosen (row 1), the loss of 3 leaves 7 at row 0, and indexOf
        // finds it there. This must be read before LlenarCuentas empties both lists.
        const int elegida = indiceCuentas_.value(CmbCuenta->currentIndex());
        LlenarCuentas();
        CmbCuenta->setCurrentIndex(int(indiceCuentas_.indexOf(elegida)));
        if (CmbCuenta->currentIndex() < 0 && !indiceCuentas_.isEmpty())
            CmbCuenta->setCurrentIndex(0);
    });
    TxtNoCheque->setFocus();
}

void TFrmMovCheques::LlenarCuentas()
{
    CmbCuenta->clear();
    indiceCuentas_.clear();
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select Id, Cuenta, Banco from tbl_app_cuentasbancos order by Id"));
    while (q.next()) {
        indiceCuentas_.append(q.value(0).toInt());
        CmbCuenta->addItem(q.value(1).toString() + u' ' + q.value(2).toString());
    }
}

void TFrmMovCheques::Cargar(const QString& noCheque, double cantidad, const QString& proveedor, int cuenta,
                            const QDateTime& emision, const QDateTime& vencimiento)
{
    TxtNoCheque->setText(noCheque);
    // Written with FloatToStr because Aceptar reads the box back with StrToFloat.
    TxtCantidad->setText(text::FloatToStr(cantidad));
    TxtProveedor->setText(proveedor);
    LlenarCuentas();
    CmbCuenta->setCurrentIndex(int(indiceCuentas_.indexOf(cuenta)));
    FechaEmision->setDateTime(emision);
    FechaVencimiento->setDateTime(vencimiento);
}

void TFrmMovCheques::Aceptar()
{
    // Thrown before GuardarCheque and accept(), so a missing value stores nothing and does not
    // close the dialog as accepted.
    if (TxtNoCheque->text().isEmpty() || TxtCantidad->text().isEmpty() || TxtProveedor->text().isEmpty())
        throw text::Refusal(text::u8(backoffice::MensajeFaltanDatosCheque));
    backoffice::TCheque cheque;
    // A new cheque goes out with Id 0. For a change the Id is the opener's selected row at this
    // moment, not the one at the time of Cargar, so the selection there must not move while the
    // dialog is open.
    cheque.Id = Movimiento == QLatin1String("Modificar") && Padre ? Padre->IdActual() : 0;
    cheque.NoCheque = TxtNoCheque->text();
    cheque.Cuenta = indiceCuentas_.value(CmbCuenta->currentIndex());
    cheque.Cantidad = text::StrToFloat(TxtCantidad->text());
    cheque.Proveedor = TxtProveedor->text();
    cheque.FechaEmision = FechaEmision->dateTime();
    cheque.FechaVencimiento = FechaVencimiento->dateTime();
    backoffice::GuardarCheque(cheque);
    // Reread only after storing, so the list shows the new values. Padre is a QPointer and turns
    // null if the screen has been destroyed meanwhile.
    if (Padre)
        Padre->Releer();
    accept();
}
