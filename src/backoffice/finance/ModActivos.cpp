/*
 * Edits one asset in a dialog that can be used again for the next. Nuevo or Cargar comes before it
 * is shown and sets TipoMod and id_ together; Aceptar then checks the boxes, stores the asset, has
 * the opening screen read its list again and closes. An exception on the way skips the steps after
 * it, so the dialog is not accepted unless the storing succeeded.
 */
#include "backoffice/finance/ModActivos.h"

#include "backoffice/finance/Activos.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "products/ConvencionesCatalogo.h"

#include <QDateTimeEdit>
#include <QLineEdit>

using namespace zant;

TFrmModActivos* FrmModActivos = nullptr;

TFrmModActivos::TFrmModActivos(QWidget* parent)
    : TDialogoFinanzas(QStringLiteral("FrmModActivos"), QStringLiteral("Movimientos Activos"), parent)
{
    TxtNombre = ui::lineEdit(this, QStringLiteral("TxtNombre"));
    TxtCosto = ui::lineEdit(this, QStringLiteral("TxtCosto"));
    TxtVida = ui::lineEdit(this, QStringLiteral("TxtVida"));
    TxtReventa = ui::lineEdit(this, QStringLiteral("TxtReventa"));
    products::FiltroNumerico(TxtCosto);
    products::FiltroNumerico(TxtReventa);
    backoffice::SoloDigitos(TxtVida);
    Fecha = FechaHora(QStringLiteral("Fecha"));
    Agregar(QStringLiteral("Nombre"), TxtNombre);
    Agregar(QStringLiteral("Costo"), TxtCosto);
    Agregar(QStringLiteral("Tiempo Estimado de Vida en Meses"), TxtVida);
    Agregar(QStringLiteral("Precio Estimado de Reventa"), TxtReventa);
    Agregar(text::u8("Fecha de Adquisición"), Fecha);
    Botones([this] { Aceptar(); });
    resize(460, 240);
}

void TFrmModActivos::AbiertoDesde(TFrmActivos* pantalla)
{
    Padre = pantalla;
}

void TFrmModActivos::showEvent(QShowEvent* evento)
{
    // The focus is set at each showing, not once in the constructor, because the same dialog
    // serves several assets.
    TDialogoFinanzas::showEvent(evento);
    TxtNombre->setFocus();
}

void TFrmModActivos::Nuevo()
{
    TipoMod = 1;
    id_ = 0;
    for (QLineEdit* caja : {TxtNombre, TxtCosto, TxtVida, TxtReventa})
        caja->clear();
    Fecha->setDateTime(QDateTime::currentDateTime());
}

void TFrmModActivos::Cargar(const backoffice::TActivo& activo)
{
    TipoMod = 2;
    id_ = activo.Id;
    // FloatToStr pairs with StrToFloat in Aceptar: a change of number format in one needs the same
    // change in the other.
    TxtCosto->setText(text::FloatToStr(activo.Precio));
    TxtNombre->setText(activo.Nombre);
    TxtVida->setText(QString::number(activo.TiempoVida));
    TxtReventa->setText(text::FloatToStr(activo.PrecioReVenta));
    Fecha->setDateTime(activo.Fecha);
}

void TFrmModActivos::Aceptar()
{
    // Only an empty box is refused. An asset without resale value passes with a typed 0.
    for (QLineEdit* caja : {TxtNombre, TxtCosto, TxtVida, TxtReventa})
        if (caja->text().isEmpty())
            throw text::Refusal(text::u8(backoffice::MensajeFaltanDatos));
    backoffice::TActivo activo;
    // TipoMod decides, not id_: with TipoMod 1 the asset goes out with Id 0 even if an id is still
    // held.
    activo.Id = TipoMod == 1 ? 0 : id_;
    activo.Nombre = TxtNombre->text();
    activo.Precio = text::StrToFloat(TxtCosto->text());
    activo.PrecioReVenta = text::StrToFloat(TxtReventa->text());
    activo.TiempoVida = text::StrToInt(TxtVida->text());
    activo.Fecha = Fecha->dateTime();
    backoffice::GuardarActivo(activo);
    // Null when AbiertoDesde was not called, and also once the opening screen has been destroyed,
    // since QPointer clears itself.
    if (Padre)
        Padre->Releer();
    accept();
}
