/*
 * Takes a document number, an amount and two dates, and hands them to GuardadoCredito as an
 * opening balance for the customer in Cliente. Cliente must be set before the window is shown,
 * because nothing here asks for it or checks it. The window closes as accepted once the balance is
 * stored, and Escape leaves without writing.
 */
#include "credit/AgregarSaldos.h"

#include "core/EstacionDeTrabajo.h"
#include "core/Sesion.h"
#include "credit/GuardadoCredito.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>

using namespace zant;

TFrmAgregarSaldos* FrmAgregarSaldos = nullptr;

TFrmAgregarSaldos::TFrmAgregarSaldos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAgregarSaldos"));
    setWindowTitle(QStringLiteral("Agregar Saldos"));
    // The separator is escaped because a plain point in a regular expression would match any
    // character.
    const QString separador = QRegularExpression::escape(QString(text::workstationLocale().decimalSeparator));
    // Digits with at most one separator: with a point, "12", "12.", ".5" and an empty text all
    // pass, while a sign or a letter cannot be typed. Passing the validator therefore does not
    // make the text a number; the conversions on saving decide that.
    const QRegularExpression numero(QStringLiteral("\\d*(") + separador + QStringLiteral("\\d*)?"));
    TxtDocumento = new QLineEdit(this);
    TxtDocumento->setObjectName(QStringLiteral("TxtDocumento"));
    TxtDocumento->setValidator(new QRegularExpressionValidator(numero, TxtDocumento));
    TxtCantidad = new QLineEdit(this);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    TxtCantidad->setValidator(new QRegularExpressionValidator(numero, TxtCantidad));
    FechaDocumento = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    FechaDocumento->setObjectName(QStringLiteral("FechaDocumento"));
    FechaDocumento->setCalendarPopup(true);
    FechaVencimiento = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    FechaVencimiento->setObjectName(QStringLiteral("FechaVencimiento"));
    FechaVencimiento->setCalendarPopup(true);
    // Only the day is shown, but dateTime() also returns the time of day, which starts as the
    // moment the window was built.
    for (QDateTimeEdit* f : {FechaDocumento, FechaVencimiento})
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    BtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardar->setDefault(true);
    auto* forma = new QFormLayout(this);
    forma->addRow(QStringLiteral("Documento:"), TxtDocumento);
    forma->addRow(QStringLiteral("Cantidad $"), TxtCantidad);
    forma->addRow(QStringLiteral("Fecha:"), FechaDocumento);
    forma->addRow(QStringLiteral("Fecha De Vencimiento:"), FechaVencimiento);
    forma->addRow(BtnGuardar);
    resize(380, 200);
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmAgregarSaldos::BtnGuardarClick));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

// Both texts are converted before the save, and the message and accept() come after it. An
// exception at any step skips the rest, so the window stays open with what was typed.
void TFrmAgregarSaldos::BtnGuardarClick()
{
    // A text that is not a number stops with the conversion message before anything is written.
    const double cantidad = text::StrToFloat(TxtCantidad->text());
    // The validator lets a separator through in this field too, so it is this conversion that asks
    // for a whole number.
    const int documento = text::StrToInt(TxtDocumento->text());
    credit::GuardadoCredito(core::Sesion().ConfUsuario, core::EstacionDeTrabajo())
        .AgregarSaldo(Cliente, documento, cantidad, FechaDocumento->dateTime(), FechaVencimiento->dateTime());
    ui::ShowMessage(QString::fromUtf8(credit::MensajeSaldoAgregado));
    accept();
}
