/*
 * Writes each top-up setting to its numbered row and then to the matching session field, and
 * answers from that session copy whether top-ups are on and what an account's clerk code is. Clerk
 * codes stay encrypted in both places: GuardarAjusteRecargas protects them on the way in and
 * ClaveDeCajero opens them on the way out, so both must use the same key. The help pages are
 * separate installation settings, with defaults given by RegistrarDireccionesDeAyuda.
 */
#include "topups/AjustesRecargas.h"

#include "core/ConfiguracionNumerada.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/crypto/Secrets.h"
#include "platform/files/InstallSettings.h"

namespace zant::topups {

namespace {

// Points straight into the live session object, so a write through the result changes the setting
// for its readers; an Id outside 182 to 196 gives null.
QString* CampoDelAjuste(int id)
{
    TSesion& s = core::Sesion();
    switch (id) {
    case AjusteConfRecargas: return &s.ConfRecargas;
    case AjusteClienteIdServ1: return &s.Rec_ClienteIdServ1;
    case AjusteClienteIdServ2: return &s.Rec_ClienteIdServ2;
    case AjusteTiendaIdServ1: return &s.Rec_TiendaIdServ1;
    case AjusteTiendaIdServ2: return &s.Rec_TiendaIdServ2;
    case AjustePDVIdServ1: return &s.Rec_PDVIdServ1;
    case AjustePDVIdServ2: return &s.Rec_PDVIdServ2;
    case AjusteCajeroCodigoServ1: return &s.Rec_CajeroCodigoServ1;
    case AjusteCajeroCodigoServ2: return &s.Rec_CajeroCodigoServ2;
    case AjusteUrlServ1: return &s.Rec_UrlServ1;
    case AjusteUrlServ2: return &s.Rec_UrlServ2;
    case AjusteTimeOutServ1: return &s.Rec_TimeOutServ1;
    case AjusteTimeOutServ2: return &s.Rec_TimeOutServ2;
    case AjusteWSDLServ1: return &s.Rec_WSDLServ1;
    case AjusteWSDLServ2: return &s.Rec_WSDLServ2;
    default: return nullptr;
    }
}

} // namespace

void RegistrarDireccionesDeAyuda()
{
    files::InstallSettings::registerDefaults({
        {QString::fromLatin1(ClaveUrlAyudaRecargas), QStringLiteral("https://www.zant.com.mx/recargas")},
        {QString::fromLatin1(ClaveUrlPagosRecargas), QStringLiteral("https://www.zant.com.mx/recargas/pagos")},
    });
}

QString DireccionDeAyuda(const char* clave)
{
    return files::InstallSettings::instance().value(QString::fromLatin1(clave));
}

bool RecargasActivas()
{
    return core::Sesion().ConfRecargas == QLatin1String("1");
}

QString ClaveDeCajero(int cuenta)
{
    // An account other than 1 reads as account 2.
    const QString& guardada = cuenta == 1 ? core::Sesion().Rec_CajeroCodigoServ1 : core::Sesion().Rec_CajeroCodigoServ2;
    if (guardada.isEmpty())
        return {};
    return crypto::unprotectSecret(guardada, crypto::installationKey());
}

void GuardarAjusteRecargas(int id, const QString& valor)
{
    const bool clave = id == AjusteCajeroCodigoServ1 || id == AjusteCajeroCodigoServ2;
    // An empty code is stored empty, not encrypted; ClaveDeCajero answers it with an empty text.
    const QString guardado = clave && !valor.isEmpty() ? crypto::protectSecret(valor, crypto::installationKey()) : valor;
    // The row goes first: if the write throws, the session keeps its old value.
    core::GuardarConfiguracionNumerada(core::Conexion(core::CnnPrincipal), id, guardado);
    if (QString* campo = CampoDelAjuste(id))
        *campo = guardado;
}

} // namespace zant::topups
