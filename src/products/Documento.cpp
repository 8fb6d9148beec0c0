#include "products/Documento.h"

#include "products/EntornoProductos.h"

namespace zant::products {

TDocumento::TDocumento()
    : transaccion_(ConexionPrincipal(), {db::attachmentOf(db::companionSchema, ConexionComplementaria())})
    , com_(transaccion_.schema(QString::fromLatin1(db::companionSchema)))
{
}

} // namespace zant::products
