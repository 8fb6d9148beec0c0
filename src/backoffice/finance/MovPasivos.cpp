/*
 * Takes an increase or a payment of a liability from the boxes and stores it through
 * GuardarMovimientoDePasivo. The constructor leaves the liability list empty, so LlenarPasivos has
 * to run before ElegirPasivo, which looks the id up in indicepasivos, the list of Ids parallel to
 * the combo's rows. tipo and IdMovimiento decide in Aceptar whether the movement is new or a
 * change.
 */
#include "backoffice/finance/MovPasivos.h"

#include "backoffice/finance/Finanzas.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/Conexiones.h"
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

using namespace zant;

TFrmMovPasivos* FrmMovPasivos = nullptr;

TFrmMovPasivos::TFrmMovPasivos(QWidget* parent)
    : TDialogoFinanzas(QStringLiteral("FrmMovPasivos"), QStringLiteral("Movimientos Pasivos"), parent)
{
    CmbPasivos = ui::comboBox(this, QStringLiteral("CmbPasivos"));
    auto* tipos = DosOpciones(RbAumento, QStringLiteral("RbAumento"), QStringLiteral("Aumento"), RbPago, QStringLiteral("RbPago"), QStringLiteral("Pago"));
    // One of the two must be checked from the start: Aceptar looks only at RbAumento and takes
    // anything else as a payment.
    RbPago->setChecked(true);
    TxtCantidad = ui::lineEdit(this, QStringLiteral("TxtCantidad"));
    products::FiltroNumerico(TxtCantidad);
    Fecha = FechaHora(QStringLiteral("Fecha"));
    Agregar(QStringLiteral("Pasivo"), CmbPasivos);
    Agregar(QStringLiteral("Tipo"), tipos);
    Agregar(QStringLiteral("Cantidad"), TxtCantidad);
    Agregar(QStringLiteral("Fecha"), Fecha);
    Botones([this] { Aceptar(); });
    resize(420, 220);
}

void TFrmMovPasivos::showEvent(QShowEvent* evento)
{
    TDialogoFinanzas::showEvent(evento);
    CmbPasivos->setFocus();
}

void TFrmMovPasivos::LlenarPasivos()
{
    CmbPasivos->clear();
    indicepasivos.clear();
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select Id, Nombre from tbl_app_pasivos order by nombre"));
    while (q.next()) {
        indicepasivos.append(q.value(0).toInt());
        CmbPasivos->addItem(q.value(1).toString());
    }
    // Qt makes the first entry added to an empty combo the current one. Resetting to -1 after the
    // loop makes the user choose, as Aceptar stores nothing without a choice.
    CmbPasivos->setCurrentIndex(-1);
}

void TFrmMovPasivos::ElegirPasivo(int id)
{
    // An id that is not in the list gives -1 and leaves nothing chosen.
    CmbPasivos->setCurrentIndex(int(indicepasivos.indexOf(id)));
}

void TFrmMovPasivos::Mostrar(TFrmFinanzas* finanzas, const QString& cantidad, const QDateTime& fecha, std::optional<bool> pago)
{
    Padre = finanzas;
    TxtCantidad->setText(cantidad);
    Fecha->setDateTime(fecha);
    // No value leaves the kind as it is; true checks RbPago and false RbAumento.
    if (pago)
        (*pago ? RbPago : RbAumento)->setChecked(true);
}

void TFrmMovPasivos::Aceptar()
{
    const int elegido = CmbPasivos->currentIndex();
    // Without a liability or an amount the dialog just stays open, with no message and nothing
    // stored.
    if (elegido < 0 || TxtCantidad->text().isEmpty())
        return;
    products::TMovimientoPasivo movimiento;
    movimiento.Pasivo = indicepasivos.value(elegido);
    movimiento.Tipo = RbAumento->isChecked() ? products::TTipoMovimientoPasivo::Aumento : products::TTipoMovimientoPasivo::Pago;
    movimiento.Cantidad = text::StrToFloat(TxtCantidad->text());
    movimiento.Fecha = Fecha->dateTime();
    // IdMovimiento may still hold the number of an earlier change, so tipo decides: with
    // IdMovimiento 57, tipo 1 passes 0 and tipo 2 passes 57.
    backoffice::GuardarMovimientoDePasivo(tipo == 1 ? 0 : IdMovimiento, movimiento);
    if (Padre) {
        Padre->ReleerMovimientos();
        Padre->ReleerPasivos();
    }
    accept();
}
