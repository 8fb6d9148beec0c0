/*
 * Edits one liability: Mostrar fills the boxes, Aceptar checks them, stores the record, has the
 * finance screen read its liabilities again and closes. tipomov and IdPasivo decide whether a new
 * record or an existing one is sent; Mostrar touches neither, so the caller has to set them.
 */
#include "backoffice/finance/ModPasivos.h"

#include "backoffice/finance/Finanzas.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "products/ConvencionesCatalogo.h"

#include <QDateTimeEdit>
#include <QLineEdit>

using namespace zant;

TFrmModPasivos* FrmModPasivos = nullptr;

TFrmModPasivos::TFrmModPasivos(QWidget* parent)
    : TDialogoFinanzas(QStringLiteral("FrmModPasivos"), QStringLiteral("Modificar Pasivos"), parent)
{
    TxtNombre = ui::lineEdit(this, QStringLiteral("TxtNombre"));
    TxtCantidad = ui::lineEdit(this, QStringLiteral("TxtCantidad"));
    products::FiltroNumerico(TxtCantidad);
    Fecha = FechaHora(QStringLiteral("Fecha"));
    Agregar(QStringLiteral("Nombre"), TxtNombre);
    Agregar(QStringLiteral("Cantidad"), TxtCantidad);
    Agregar(QStringLiteral("Fecha"), Fecha);
    Botones([this] { Aceptar(); });
    resize(420, 180);
}

void TFrmModPasivos::showEvent(QShowEvent* evento)
{
    TDialogoFinanzas::showEvent(evento);
    TxtNombre->setFocus();
}

void TFrmModPasivos::Mostrar(TFrmFinanzas* finanzas, const QString& nombre, const QString& cantidad, const QDateTime& fecha)
{
    // Only fills the dialog and does not open it. The amount arrives as text and goes in
    // unchanged, so it must be in the format that StrToFloat reads in Aceptar.
    Padre = finanzas;
    TxtNombre->setText(nombre);
    TxtCantidad->setText(cantidad);
    Fecha->setDateTime(fecha);
}

void TFrmModPasivos::Aceptar()
{
    if (TxtNombre->text().isEmpty() || TxtCantidad->text().isEmpty())
        throw text::Refusal(text::u8(backoffice::MensajeFaltanDatos));
    backoffice::TPasivo pasivo;
    // With tipomov 1 the Id sent is 0, whatever IdPasivo still holds.
    pasivo.Id = tipomov == 1 ? 0 : IdPasivo;
    pasivo.Nombre = TxtNombre->text();
    pasivo.Cantidad = text::StrToFloat(TxtCantidad->text());
    pasivo.Fecha = Fecha->dateTime();
    backoffice::GuardarPasivo(pasivo);
    // Runs after the storing, so that the list read again includes the change.
    if (Padre)
        Padre->ReleerPasivos();
    accept();
}
