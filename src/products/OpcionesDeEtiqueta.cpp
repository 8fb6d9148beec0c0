#include "products/OpcionesDeEtiqueta.h"

#include "platform/ui/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zant::products {

TTipoDeEtiquetaBox::TTipoDeEtiquetaBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TipoDeEtiqueta"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo"), this);
    auto* capaTipo = new QHBoxLayout(tipo);
    RBProductos = ui::radioButton(tipo, QStringLiteral("RBProductos"), QStringLiteral("Productos"));
    RBCabezera = ui::radioButton(tipo, QStringLiteral("RBCabezera"), QStringLiteral("Cabezera"));
    RBProductos->setChecked(true);
    capaTipo->addWidget(RBProductos);
    capaTipo->addWidget(RBCabezera);
    raiz->addWidget(tipo);
    auto* hoja = new QGroupBox(QStringLiteral("Hoja"), this);
    auto* capaHoja = new QHBoxLayout(hoja);
    R30 = ui::radioButton(hoja, QStringLiteral("R30"), QStringLiteral("30 Etiquetas x Hoja"));
    R80 = ui::radioButton(hoja, QStringLiteral("R80"), QStringLiteral("80 Etiquetas x Hoja"));
    R30->setChecked(true);
    capaHoja->addWidget(R30);
    capaHoja->addWidget(R80);
    raiz->addWidget(hoja);
    connect(RBCabezera, &QRadioButton::toggled, this, [this](bool cabezera) {
        if (cabezera)
            R30->setChecked(true);
        R30->setEnabled(!cabezera);
        R80->setEnabled(!cabezera);
        emit TipoCambiado(cabezera);
    });
}

bool TTipoDeEtiquetaBox::Cabezera() const
{
    return RBCabezera->isChecked();
}

QString TTipoDeEtiquetaBox::Plantilla() const
{
    return PlantillaDeEtiquetas(RBCabezera->isChecked(), R80->isChecked());
}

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
    static const char* const nombres[] = {"RBPrecio1", "RbPrecio2", "RbPrecio3", "RbPrecio4", "RbPrecio5"};
    for (int n = 0; n < 5; ++n) {
        RBPrecio[n] = ui::radioButton(precio, QLatin1String(nombres[n]), QStringLiteral("Precio %1").arg(n + 1));
        niveles->addButton(RBPrecio[n]);
        capaPrecio->addWidget(RBPrecio[n], n % 3, n / 3);
    }
    RBPrecio[0]->setChecked(true);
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
    for (int n = 0; n < 5; ++n)
        if (RBPrecio[n]->isChecked())
            o.Precio = n + 1;
    if (ChkPrecio->isEnabled() && ChkPrecio->isChecked())
        o.Precio = 0;
    o.Codigo = RBCodigoDeBarras->isChecked()    ? TCodigoAImprimir::Barras
               : RBCodigoProveedor->isChecked() ? TCodigoAImprimir::Proveedor
                                                : TCodigoAImprimir::Interno;
    o.SinImpuestos = ChkIva->isChecked();
    return o;
}

void TOpcionesDeEtiquetaBox::PermitirSinPrecio(bool permitir)
{
    ChkPrecio->setEnabled(permitir);
}

} // namespace zant::products
