/*
 * Ties a shop document to its two connections: the main one runs the statements, and the companion
 * is attached to it under db::companionSchema.
 */
#include "products/Documento.h"

#include "products/EntornoProductos.h"

namespace zant::products {

core::TGuardado GuardadoDeDocumento()
{
    return {ConexionPrincipal(), {{QString::fromLatin1(db::companionSchema), ConexionComplementaria()}}};
}

// com_ is read out of transaccion_, so the guard has to stay declared before it in the class.
TDocumento::TDocumento()
    : transaccion_(ConexionPrincipal(), {db::attachmentOf(db::companionSchema, ConexionComplementaria())})
    , com_(transaccion_.schema(QString::fromLatin1(db::companionSchema)))
{
}

} // namespace zant::products
