#pragma once

namespace zant::backoffice {

// The finance screens: liabilities, income and expenses, banks, cheques and assets.
void RegistrarFinanzas();

} // namespace zant::backoffice
