#pragma once

// The record of the goods' value: the stock value of each family by its Id
// (View_App_Mercancias) goes into tbl_hist_mercancias, every family's row of one snapshot
// together. Throw db::DbError.

namespace zant::core {

// Once per calendar date. Called after a sale, a whole cancellation and a partial return; those
// callers ignore its errors.
void SaveMercancias();

// A snapshot now, whatever the date: the balance sheet takes one at every build, so that it
// reads the value up to the moment. Whole or not at all; a failure leaves as
// EDocumentoNoGuardado with the engine's message.
void GuardarFotoDeMercancias();

} // namespace zant::core
