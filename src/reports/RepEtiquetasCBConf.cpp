#include "reports/RepEtiquetasCBConf.h"

#include "core/RestauracionDeReportes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "products/OpcionesDeEtiqueta.h"
#include "reports/RepEtiquetasCB.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zant;

TFrmRepEtiquetasCBConf::TFrmRepEtiquetasCBConf(TFrmRepEtiquetasCB* padre, QWidget* parent)
    : QDialog(parent)
    , Padre(padre)
{
    setObjectName(QStringLiteral("FrmRepEtiquetasCBConf"));
    setWindowTitle(QStringLiteral("Configuración Reporte de Etiquetas de Código de Barras"));
    setMinimumWidth(560);
    auto* raiz = new QVBoxLayout(this);

    tipo_ = new products::TTipoDeEtiquetaBox(this);
    raiz->addWidget(tipo_);

    auto* botones = new QHBoxLayout;
    Button1 = ui::pushButton(this, QStringLiteral("Button1"), QStringLiteral("Modificar Reporte"));
    Button2 = ui::pushButton(this, QStringLiteral("Button2"), QStringLiteral("Restaurar Reporte"));
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    raiz->addLayout(botones);

    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, [this] {
                if (Padre)
                    Padre->ModificarReporte(PlantillaElegida());
            }));
    connect(Button2, &QPushButton::clicked, this,
            ui::guarded(this, [this] { core::RestaurarReporte(PlantillaElegida(), this); }));
}

QString TFrmRepEtiquetasCBConf::PlantillaElegida() const
{
    return tipo_->Plantilla();
}
