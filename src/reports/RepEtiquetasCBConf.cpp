/*
 * Dialog that picks a label template and either opens it in the designer or restores it. Two
 * independent choices, kind and sheet, are turned into a template name by PlantillaElegida at the
 * moment a button is clicked. Editing goes back through the labels screen, which owns the report
 * and its data, while restoring goes straight to the core.
 */
#include "reports/RepEtiquetasCBConf.h"

#include "core/RestauracionDeReportes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "products/Etiquetas.h"
#include "reports/RepEtiquetasCB.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace zant;

TFrmRepEtiquetasCBConf::TFrmRepEtiquetasCBConf(TFrmRepEtiquetasCB* padre, QWidget* parent)
    : QDialog(parent)
    , Padre(padre)
{
    setObjectName(QStringLiteral("FrmRepEtiquetasCBConf"));
    setWindowTitle(QStringLiteral("Configuración Reporte de Etiquetas de Código de Barras"));
    auto* raiz = new QVBoxLayout(this);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo"), this);
    auto* capaTipo = new QHBoxLayout(tipo);
    RBProductos = ui::radioButton(tipo, QStringLiteral("RBProductos"), QStringLiteral("Productos"));
    RBCabezera = ui::radioButton(tipo, QStringLiteral("RBCabezera"), QStringLiteral("Cabezera"));
    // One option is preselected in each group, so PlantillaElegida has a definite answer from the
    // start.
    RBProductos->setChecked(true);
    capaTipo->addWidget(RBProductos);
    capaTipo->addWidget(RBCabezera);
    raiz->addWidget(tipo);

    // Radio buttons exclude each other within one parent, so the separate group box keeps the
    // sheet choice independent of the kind.
    auto* hoja = new QGroupBox(QStringLiteral("Hoja"), this);
    auto* capaHoja = new QHBoxLayout(hoja);
    R30 = ui::radioButton(hoja, QStringLiteral("R30"), QStringLiteral("30 Etiquetas x Hoja"));
    R80 = ui::radioButton(hoja, QStringLiteral("R80"), QStringLiteral("80 Etiquetas x Hoja"));
    R30->setChecked(true);
    capaHoja->addWidget(R30);
    capaHoja->addWidget(R80);
    raiz->addWidget(hoja);
    // The sheet choice does not apply to a shelf header, so it is greyed out; its selection is
    // kept for when "Productos" returns.
    connect(RBCabezera, &QRadioButton::toggled, hoja, [hoja](bool cabezera) { hoja->setEnabled(!cabezera); });

    auto* botones = new QHBoxLayout;
    Button1 = ui::pushButton(this, QStringLiteral("Button1"), QStringLiteral("Modificar Reporte"));
    Button2 = ui::pushButton(this, QStringLiteral("Button2"), QStringLiteral("Restaurar Reporte"));
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    raiz->addLayout(botones);

    // The name is computed inside the handler, so it reflects the options at the click.
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, [this] {
                if (Padre)
                    Padre->ModificarReporte(PlantillaElegida());
            }));
    connect(Button2, &QPushButton::clicked, this,
            ui::guarded(this, [this] { core::RestaurarReporte(PlantillaElegida(), this); }));
}

QString TFrmRepEtiquetasCBConf::PlantillaElegida() const
{
    // With the initial selection both arguments are false: product labels, 30 per sheet.
    return products::PlantillaDeEtiquetas(RBCabezera->isChecked(), R80->isChecked());
}
