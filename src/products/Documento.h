#pragma once

// A document of the shop written on the main connection with the companion database attached:
// its stock, its stock notices and the flags of the incoming documents it settles land in one
// commit, or none of them does.

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Schemas.h"
#include "platform/db/Transaction.h"

#include <QSqlDatabase>

namespace zant::products {

// Such a document saved whole through core::GuardarDocumento; TDocumento's steps (a stock
// movement, a notice) join it.
core::TGuardado GuardadoDeDocumento();

// Such a document, or a step that joins the one open.
class TDocumento
{
public:
    // Begins the transaction (BEGIN IMMEDIATE on both files). Inside another TDocumento it joins
    // that one. Throws db::DbError.
    TDocumento();

    // Throws db::DbError; the document then rolls back when it goes.
    void commit() { transaccion_.commit(); }

    // The main connection, on which every statement of the document runs.
    const QSqlDatabase& Principal() const { return com_.connection(); }
    // The companion database's tables on that connection: Complementaria().table("tbl_app_avisos").
    const db::Schema& Complementaria() const { return com_; }

private:
    db::TransactionGuard transaccion_;
    db::Schema com_;
};

} // namespace zant::products
