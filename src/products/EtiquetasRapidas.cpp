/*
 * Prints labels of a single product straight from a small dialog, without the work list. Imprimir
 * fills the workstation's print table with one label, prepares the 30-per-sheet template and lets
 * the print dialog decide printer and copies. The number of labels is therefore a number of
 * copies, not of table rows.
 */
#include "products/EtiquetasRapidas.h"

#include "core/Conexiones.h"
#include "core/EstacionDeTrabajo.h"
#include "core/Sesion.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/EntornoProductos.h"
#include "products/Etiquetas.h"
#include "products/OpcionesDeEtiqueta.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmEtiquetasRapidas* FrmEtiquetasRapidas = nullptr;

TFrmEtiquetasRapidas::TFrmEtiquetasRapidas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEtiquetasRapidas"));
    setWindowTitle(QStringLiteral("Etiquetas Rápidas"));
    auto* raiz = new QVBoxLayout(this);
    opciones_ = new TOpcionesDeEtiquetaBox(this);
    raiz->addWidget(opciones_);
    auto* botones = new QHBoxLayout;
    BtnImprimir = ui::pushButton(this, QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"));
    botones->addStretch(1);
    botones->addWidget(BtnImprimir);
    raiz->addLayout(botones);
    connect(BtnImprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmEtiquetasRapidas::Imprimir));
}

TFrmEtiquetasRapidas::~TFrmEtiquetasRapidas() = default;

void TFrmEtiquetasRapidas::Imprimir()
{
    const QString estacion = core::EstacionDeTrabajo();
    TOpcionesDeEtiqueta opciones = opciones_->Opciones();
    opciones.ConCodigoProveedor = false;
    // This replaces whatever labels the workstation had in the print table, including those left
    // by another labels screen.
    LlenarEtiquetas(ConexionPrincipal(), estacion, {{Producto, 1}}, opciones, core::Sesion().ConfIVA);
    // Kept in a member because the report, a member too, is bound to it by address.
    etiquetas_ = std::make_unique<TDatosEtiquetas>(QString::fromLatin1(core::CnnPrincipal), estacion);
    PrepararEtiquetas(reporte_, QString::fromLatin1(PlantillaEtiquetas30), *etiquetas_);
    // Each copy is a page holding the one label.
    const auto eleccion = ui::printDialog({QString(), std::max(1, Cantidad)});
    // Cancelling prints nothing and leaves the dialog open for another try; the label row stays in
    // the table until the next fill.
    if (!eleccion)
        return;
    report::printReport(reporte_.prepared(), {eleccion->printerName, eleccion->copies, windowTitle()});
    accept();
}
