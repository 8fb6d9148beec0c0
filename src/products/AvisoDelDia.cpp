/*
 * Produces the daily stock notice at start-up: a check in the configuration decides whether it is
 * due, and only then does a document save run the product's stock notice.
 */
#include "products/AvisoDelDia.h"

#include "core/ConfAvisos.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

#include <QDate>

namespace zant::products {

bool AvisoExistenciasDelDiaPendiente()
{
    if (!core::Sesion().Configuracion)
        return false;
    TSistema& configuracion = *core::Sesion().Configuracion;
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (hoy == configuracion.UltimaFechaDeInicio->Dat(1)
        || configuracion.ConfAvisosInventarios->Dat(4) != QString::fromUtf8(FrecuenciaAlInicioDelDia))
        return false;
    // Storing today here makes the check true once per date: a second call on the same day finds
    // the dates equal and returns false.
    configuracion.UltimaFechaDeInicio->SetDat(1, hoy);
    return true;
}

void AvisoExistenciasDelArranque()
{
    if (!AvisoExistenciasDelDiaPendiente())
        return;
    // Written like any other change: tried again whole while another till holds the files.
    core::GuardarDocumento(GuardadoDeDocumento(), [](core::TDocumentoAbierto&) {
        TProducto producto;
        producto.AvisosExistencia();
    });
}

} // namespace zant::products
