/*
 * Builds the box of label options and turns its state into a TOpcionesDeEtiqueta on request. The
 * widgets are the only state: Opciones reads them afresh at each call, and PermitirSinPrecio
 * affects its result by enabling or disabling ChkPrecio.
 */
#include "products/OpcionesDeEtiqueta.h"

#include "platform/ui/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zant::products {

TOpcionesDeEtiquetaBox::TOpcionesDeEtiquetaBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OpcionesDeEtiqueta"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto* precio = new QGroupBox(QStringLiteral("Precio a Imprimir"), this);
    precio->setObjectName(QStringLiteral("GBPrecio"));
    auto* capaPrecio = new QGridLayout(precio);
    auto* niveles = new QButtonGroup(precio);
    // The first name is spelled "RB" and the rest "Rb"; object names are case sensitive, so a
    // lookup by name has to match each spelling.
    static const char* const nombres[] = {"RBPrecio1", "RbPrecio2", "RbPrecio3", "RbPrecio4", "RbPrecio5"};
    for (int n = 0; n < 5; ++n) {
        RBPrecio[n] = ui::radioButton(precio, QLatin1String(nombres[n]), QStringLiteral("Precio %1").arg(n + 1));
        niveles->addButton(RBPrecio[n]);
        // Fills downwards, three to a column: n = 2 lands in row 2, column 0 and n = 3 in row 0,
        // column 1. Five buttons leave row 2, column 1 free for ChkPrecio.
        capaPrecio->addWidget(RBPrecio[n], n % 3, n / 3);
    }
    RBPrecio[0]->setChecked(true);
    // Not part of the button group, so ticking it leaves the chosen price level selected
    // underneath.
    ChkPrecio = ui::checkBox(precio, QStringLiteral("ChkPrecio"), QStringLiteral("NINGUNO"));
    capaPrecio->addWidget(ChkPrecio, 2, 1);
    raiz->addWidget(precio);

    auto* codigo = new QGroupBox(QStringLiteral("Código a Imprimir"), this);
    codigo->setObjectName(QStringLiteral("GBCodigo"));
    auto* capaCodigo = new QVBoxLayout(codigo);
    RBCodigoInterno = ui::radioButton(codigo, QStringLiteral("RBCodigoInterno"), QStringLiteral("Código Interno (Id)"));
    RBCodigoDeBarras = ui::radioButton(codigo, QStringLiteral("RBCodigoDeBarras"), QStringLiteral("Código de Barras"));
    RBCodigoProveedor =
        ui::radioButton(codigo, QStringLiteral("RBCodigoProveedor"), QStringLiteral("Código de Proveedor"));
    RBCodigoInterno->setChecked(true);
    for (QRadioButton* b : {RBCodigoInterno, RBCodigoDeBarras, RBCodigoProveedor})
        capaCodigo->addWidget(b);
    raiz->addWidget(codigo);

    ChkIva = ui::checkBox(this, QStringLiteral("ChkIva"), QStringLiteral("NO Incluir Impuestos"));
    raiz->addWidget(ChkIva);
}

TOpcionesDeEtiqueta TOpcionesDeEtiquetaBox::Opciones() const
{
    TOpcionesDeEtiqueta o;
    o.Precio = 1;
    // Levels count from 1, so the third button (n = 2) gives 3.
    for (int n = 0; n < 5; ++n)
        if (RBPrecio[n]->isChecked())
            o.Precio = n + 1;
    // Runs after the loop because 0, no price, overrides the selected level.
    if (ChkPrecio->isEnabled() && ChkPrecio->isChecked())
        o.Precio = 0;
    // Interno is the fallback when neither of the other two is checked.
    o.Codigo = RBCodigoDeBarras->isChecked()    ? TCodigoAImprimir::Barras
               : RBCodigoProveedor->isChecked() ? TCodigoAImprimir::Proveedor
                                                : TCodigoAImprimir::Interno;
    o.SinImpuestos = ChkIva->isChecked();
    return o;
}

void TOpcionesDeEtiquetaBox::PermitirSinPrecio(bool permitir)
{
    // Only the enabled state changes; a tick already there remains and counts again once the box
    // is enabled.
    ChkPrecio->setEnabled(permitir);
}

} // namespace zant::products
