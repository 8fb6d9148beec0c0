#pragma once

// The top-up settings (Ids 182 to 196 of Tbl_App_Configuracion, the session's ConfRecargas and
// Rec_ fields): written row and field together; the clerk codes kept protected under the
// installation key and read back in clear only to be sent.

#include <QString>

namespace zant::topups {

inline constexpr int AjusteConfRecargas = 182;
inline constexpr int AjusteClienteIdServ1 = 183;
inline constexpr int AjusteClienteIdServ2 = 184;
inline constexpr int AjusteTiendaIdServ1 = 185;
inline constexpr int AjusteTiendaIdServ2 = 186;
inline constexpr int AjustePDVIdServ1 = 187;
inline constexpr int AjustePDVIdServ2 = 188;
inline constexpr int AjusteCajeroCodigoServ1 = 189;
inline constexpr int AjusteCajeroCodigoServ2 = 190;
inline constexpr int AjusteUrlServ1 = 191;
inline constexpr int AjusteUrlServ2 = 192;
inline constexpr int AjusteTimeOutServ1 = 193;
inline constexpr int AjusteTimeOutServ2 = 194;
inline constexpr int AjusteWSDLServ1 = 195;
inline constexpr int AjusteWSDLServ2 = 196;

bool RecargasActivas();

// The maker's help pages, installation settings (the maker moves them without a new build).
inline constexpr char ClaveUrlAyudaRecargas[] = "UrlAyudaRecargas"; // selling top-ups
inline constexpr char ClaveUrlPagosRecargas[] = "UrlPagosRecargas"; // paying for the balance
void RegistrarDireccionesDeAyuda();
QString DireccionDeAyuda(const char* clave);

// The account's clerk code in clear (a plain one of an earlier version as it stands).
QString ClaveDeCajero(int cuenta);

// Writes setting `id` on the main database and its session field; a clerk code is stored
// protected. Throws db::DbError.
void GuardarAjusteRecargas(int id, const QString& valor);

} // namespace zant::topups
