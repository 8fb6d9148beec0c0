/*
 * Edits one bank movement, new or stored. Nuevo and Cargar set the mode and the id and refill the
 * accounts, so one of them has to run before the dialog is shown. Aceptar builds the movement from
 * the fields, stores it, has the opening screen read again and closes. The account list and
 * IndiceCuentas run in parallel: a position in one is the same account in the other.
 */
#include "backoffice/finance/AddBancos.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/MovCuentas.h"
#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "products/ConvencionesCatalogo.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

#include <cmath>

using namespace zant;

TFrmAddBancos* FrmAddBancos = nullptr;

TFrmAddBancos::TFrmAddBancos(QWidget* parent)
    : TDialogoFinanzas(QStringLiteral("FrmAddBancos"), QStringLiteral("Movimientos Bancos"), parent)
{
    LstCuentas = ui::comboBox(this, QStringLiteral("LstCuentas"));
    auto* tipos = DosOpciones(RbRetiro, QStringLiteral("RbRetiro"), QStringLiteral("Retiro"), RbDeposito, QStringLiteral("RbDeposito"), text::u8("Depósito"));
    Fecha = FechaHora(QStringLiteral("Fecha"));
    TxtCantidad = ui::lineEdit(this, QStringLiteral("TxtCantidad"));
    products::FiltroNumerico(TxtCantidad);
    TxtConcepto = ui::lineEdit(this, QStringLiteral("TxtConcepto"));
    Agregar(QStringLiteral("Cuenta"), LstCuentas);
    Agregar(QStringLiteral("Tipo"), tipos);
    Agregar(QStringLiteral("Fecha"), Fecha);
    Agregar(QStringLiteral("Cantidad"), TxtCantidad);
    Agregar(QStringLiteral("Concepto"), TxtConcepto);
    Botones([this] { Aceptar(); });
    resize(460, 240);
}

void TFrmAddBancos::AbiertoDesde(TFrmMovCuentas* pantalla)
{
    padre = pantalla;
}

void TFrmAddBancos::showEvent(QShowEvent* evento)
{
    TDialogoFinanzas::showEvent(evento);
    // Set on every showing, because the same dialog object is opened again and again.
    LstCuentas->setFocus();
}

void TFrmAddBancos::LlenarCuentas()
{
    // Both are emptied together, or the positions would no longer match the ids.
    LstCuentas->clear();
    IndiceCuentas.clear();
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select (banco || ' - ' || cuenta) as cuenta, id from tbl_app_cuentasbancos order by banco"));
    while (q.next()) {
        LstCuentas->addItem(q.value(0).toString());
        IndiceCuentas.append(q.value(1).toInt());
    }
    // The first item added to an empty combo box becomes the current one; this undoes it, so no
    // account is proposed.
    LstCuentas->setCurrentIndex(-1);
}

void TFrmAddBancos::Nuevo()
{
    Tipo = QStringLiteral("Nuevo");
    id_ = 0;
    LlenarCuentas();
    Fecha->setDateTime(QDateTime::currentDateTime());
    TxtCantidad->clear();
    TxtConcepto->clear();
}

void TFrmAddBancos::Cargar(qint64 id)
{
    Tipo = QStringLiteral("Modificar");
    id_ = id;
    LlenarCuentas();
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select * from tbl_app_bancos where id = :id"), {{QStringLiteral("id"), id}});
    if (!q.next())
        return;
    // An account that is no longer listed gives -1, which leaves nothing selected.
    LstCuentas->setCurrentIndex(int(IndiceCuentas.indexOf(q.value(QStringLiteral("Cuenta")).toInt())));
    (q.value(QStringLiteral("Tipo")).toInt() == 1 ? RbRetiro : RbDeposito)->setChecked(true);
    Fecha->setDateTime(db::readDateTime(q.value(QStringLiteral("Fecha"))));
    // Withdrawals are stored as negative amounts. The sign is taken off for editing, so -150 shows
    // as 150, and Aceptar puts it back according to the type.
    TxtCantidad->setText(text::FloatToStr(std::abs(q.value(QStringLiteral("Cantidad")).toDouble())));
    TxtConcepto->setText(q.value(QStringLiteral("Concepto")).toString());
}

void TFrmAddBancos::Aceptar()
{
    // The amount converted before anything moves: a refused one changes nothing.
    const double cantidad = text::StrToFloat(TxtCantidad->text());
    products::TMovimientoBancario movimiento;
    movimiento.Cuenta = IndiceCuentas.value(LstCuentas->currentIndex());
    const bool retiro = RbRetiro->isChecked();
    movimiento.Tipo = retiro ? products::ZTRetiroBancario : products::ZTDepositoBancario;
    // 150 is stored as -150 for a withdrawal and as 150 for a deposit.
    movimiento.Cantidad = retiro ? -cantidad : cantidad;
    movimiento.Concepto = TxtConcepto->text();
    movimiento.Fecha = Fecha->dateTime();
    // A new movement goes with id 0, a changed one with the id that Cargar kept.
    backoffice::GuardarMovimientoDeBanco(Tipo == QLatin1String("Nuevo") ? 0 : id_, movimiento);
    // The QPointer turns null when the screen is destroyed, so one closed in the meantime is
    // skipped.
    if (padre)
        padre->Releer();
    // Comes last, so a failure that throws while storing leaves the dialog open with what was
    // typed.
    accept();
}
