#pragma once

// The daily record of the goods' value: once per calendar date, the stock value of each family
// (View_App_Mercancias) goes into tbl_hist_mercancias. Called after a sale, a whole cancellation
// and a partial return; those callers ignore its errors. Throws db::DbError.

namespace zant::core {

void SaveMercancias();

} // namespace zant::core
