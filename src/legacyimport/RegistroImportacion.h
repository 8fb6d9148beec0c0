#pragma once

namespace zant::legacyimport {

// The import window at its place of the start-up table, and the action ImpDB that shows it.
void RegistrarImportacion();

} // namespace zant::legacyimport
