/*
 * Builds a movement list from a definition: the filter panel on top, the grid with its sliding
 * tools below, the print button last. A change in the panel runs Filtrar, which asks the derived
 * class for the statement through ConsultaDe and hands it to the grid. Printing and designing take
 * their statement from the grid, not from CurrentQuery. A derived constructor has to end with
 * Terminar, which runs the first filter.
 */
#include "backoffice/finance/ListaDeMovimientos.h"

#include "backoffice/finance/PanelFiltroFinanzas.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zant::backoffice {

TListaDeMovimientos::TListaDeMovimientos(const TDefinicionDeLista& d, QWidget* parent)
    : QWidget(parent)
    , plantilla_(QString::fromUtf8(d.Plantilla))
    , conjunto_(QString::fromUtf8(d.Conjunto))
{
    setObjectName(QString::fromUtf8(d.Nombre));
    setWindowTitle(QString::fromUtf8(d.Titulo));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(980, 540);
    Panel = new TPanelFiltroFinanzas(QString::fromUtf8(d.Texto), this);
    Grid = new TRejillaFinanzas(QString::fromUtf8(d.Rejilla), d.Columnas, this);
    // Tipo 1 is an expense; any other value, a missing one included, takes the income colour.
    Grid->ColorDeRenglon = [](const QVariantMap& renglon) -> std::optional<QColor> {
        return renglon.value(QStringLiteral("tipo")).toInt() == 1 ? ColorEgreso : ColorIngreso;
    };
    // OrdenDe is pure virtual here, so the grid gets a lambda that calls it later, once the
    // derived object exists.
    Grid->OrdenDeColumna = [this](const QString& campo) { return OrdenDe(campo); };
    BtnImprimir = ui::pushButton(this, QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"));
    BtnImprimir->setAutoDefault(false);
    SVTools = new ui::SlidingPanel(QStringLiteral("SVTools"), ui::SlidingPanel::Handle::Left, this);
    AcModificarReporte = ui::action(this, QStringLiteral("AcModificarReporte"), QStringLiteral("Modificar Reporte"));
    AcDelMenu = ui::action(this, QString::fromUtf8(d.Accion), QString::fromUtf8(d.TituloAccion));
    SVTools->addActionButton(AcModificarReporte);
    SVTools->addActionButton(AcDelMenu);
    SVTools->collapse();

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(Grid, 1);
    abajo->addWidget(SVTools);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnImprimir);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Panel);
    columna->addLayout(abajo, 1);
    columna->addLayout(botones);

    connect(Panel, &TPanelFiltroFinanzas::Cambio, this, ui::guarded(this, [this] { Filtrar(); }));
    connect(BtnImprimir, &QPushButton::clicked, this,
            ui::guarded(this, [this] { MostrarReporteFinanzas(plantilla_, Datos()); }));
    connect(AcModificarReporte, &QAction::triggered, this,
            ui::guarded(this, [this] { DisenarReporteFinanzas(plantilla_, Datos(), this); }));
    // The handler outlives the definition passed to the constructor, so it captures its own copy
    // of the action's name.
    const QString accion = QString::fromUtf8(d.Accion);
    connect(AcDelMenu, &QAction::triggered, this, ui::guarded(this, [accion] { core::EjecutarAccionDelMenu(accion); }));
    // The permission is read inside the callback, so each run of it sets the button by the rights
    // of that moment.
    core::AlActivarPantalla(this, [this] { AcModificarReporte->setEnabled(core::Activado(core::ModModificarComprobante)); });
}

TListaDeMovimientos::~TListaDeMovimientos()
{
    core::MdiChildDestruido(this);
}

// Cannot be part of the base constructor: Filtrar calls the pure virtual ConsultaDe, which is
// available only from the derived constructor on. findChildren sees the controls present at this
// moment, so one added to the panel later would lack the event filter.
void TListaDeMovimientos::Terminar()
{
    // Entering a filter control or button puts the grid's side panel away.
    for (QWidget* control : Panel->findChildren<QWidget*>())
        control->installEventFilter(Grid);
    BtnImprimir->installEventFilter(Grid);
    ui::guard(this, [this] { Filtrar(); });
    core::MdiChildCreado(this);
}

void TListaDeMovimientos::Filtrar()
{
    // CurrentQuery keeps the SQL text alone; the parameter values go to the grid inside consulta.
    // A text with placeholders therefore cannot be run again from CurrentQuery by itself.
    const TConsulta consulta = ConsultaDe(Panel->Filtro());
    CurrentQuery = consulta.Sql;
    Grid->Llenar(consulta);
}

void TListaDeMovimientos::Releer()
{
    Grid->Releer();
}

TDatosDelReporte TListaDeMovimientos::Datos() const
{
    return {{conjunto_, Grid->ConsultaMostrada()}};
}

} // namespace zant::backoffice
