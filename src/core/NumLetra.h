#pragma once

// The amount in words that the sale documents, layaways, credit, quotations, reprints and invoicing
// print: the whole part of an amount in capital words, which the caller completes with the cents.

#include <QString>

namespace zant::core {

// The text of NumLetra, or "ERROR EN ARGUMENTOS" for an amount below 0 or above
// 999,999,999,999.99, or a selector other than 1 and 2. iIdioma: 1 Spanish, 2 the second word
// set (Catalan); iModo: 1 masculine, 2 feminine. Every caller of the system passes 1 and 1.
QString TextoNumLetra(double mNum, int iIdioma, int iModo);

// As TextoNumLetra, but bad arguments stop the calling operation silently (ui::Abort) after the
// error text was formed, as the routine always did.
QString NumLetra(double mNum, int iIdioma, int iModo);

// The amount line of the documents: the total formatted as money, its words, " PESOS ", the two
// cent digits and "/100 M.N." (1,234.50 gives "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.").
// The sign is dropped. Stops silently for an amount out of range.
QString ImporteConLetra(double total);

} // namespace zant::core
