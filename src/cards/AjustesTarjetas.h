#pragma once

// The workstation settings of card payments, with the two passwords kept protected under the
// installation key.

#include <QString>

namespace zant::cards {

QString LeerAjuste(const QString& nombre);
void GuardarAjuste(const QString& nombre, const QString& valor);

// A password setting in clear. A value stored in clear by an earlier version reads as it stands.
QString LeerContrasena(const QString& nombre);
void GuardarContrasena(const QString& nombre, const QString& valor);

// The setting names used by more than one unit.
inline constexpr char AjustePagoTarjetasActivo[] = "PagoTarjetasActivo";
inline constexpr char AjusteEVO[] = "EVO";
inline constexpr char AjustePagoNoExacto[] = "PagoNoExactoTarjetas";
inline constexpr char AjusteTerminalPasarela[] = "TerminalPagoTarjeta";
inline constexpr char AjusteContrasenaPasarela[] = "PassPagoTarjeta";
// The gateway's base address (scheme, host and port); the pages are appended to it.
inline constexpr char AjusteDireccionPasarela[] = "DireccionPagoTarjeta";
inline constexpr char AjusteContrasenaEVO[] = "EVOPass";

} // namespace zant::cards
