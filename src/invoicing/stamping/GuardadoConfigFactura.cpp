/*
 * Stores what was typed in either panel of the invoicing settings. Both saves follow the same
 * order: convert the numbers and protect the passwords, write the rows inside one document save,
 * and only then refresh the session. A failure in an earlier step therefore leaves the session
 * with its former values. The two panels share the rows for account, password and tax rate, so
 * saving one replaces what the other stored there.
 */
#include "invoicing/stamping/GuardadoConfigFactura.h"

#include "core/ConfiguracionNumerada.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Secrets.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"

#include <utility>
#include <vector>

namespace zant::invoicing {

namespace {

using TFilas = std::vector<std::pair<int, QString>>;

// Runs on the connection it is given, so the caller has to pass the open document's for the rows
// to belong to its transaction.
void EscribirFilas(const QSqlDatabase& cnn, const TFilas& filas)
{
    for (const auto& [id, valor] : filas)
        core::GuardarConfiguracionNumerada(cnn, id, valor);
}

// The cloud token comes with the installation; one an earlier version left in clear is protected
// with the next save of the settings.
void ProtegerAutorizacionEnClaro()
{
    const TSistema& sistema = *core::Sesion().Configuracion;
    const QString nombre = QString::fromLatin1(AjusteAutorizacionTimbradoZANT);
    const QString guardado = sistema.LeerConf(nombre, TTipoConfiguracion::ZTGlobal);
    if (guardado.isEmpty())
        return;
    // The call is made for this flag alone and the opened text is dropped. With no exception, true
    // means the stored value was plain text and false that it is already protected, in which case
    // protecting it again would wrap it twice.
    bool enClaro = false;
    try {
        crypto::unprotectSecret(guardado, crypto::installationKey(), &enClaro);
    } catch (const crypto::CryptoError&) {
        return; // protected under another key: left as it is
    }
    if (enClaro)
        sistema.GuardarConf(nombre, SecretoProtegido(guardado), TTipoConfiguracion::ZTGlobal);
}

} // namespace

// The conversions and the protection come before the save is opened, so "abc" as tax rate or
// "12.5" as folio throws with no row touched. The tax rate is stored as the typed text, while its
// converted number goes to the session.
void GuardadoConfigFactura::GuardarTimbrado(const TDatosTimbrado& datos) const
{
    const double iva = text::StrToFloat(datos.IVA);
    const int folio = text::StrToInt(datos.Folio);
    const QString password = SecretoProtegido(datos.Password);
    const QString claveLlave = SecretoProtegido(datos.ClaveLlave);
    const QString contrasenaSMTP = SecretoProtegido(datos.ContrasenaSMTP);

    TSesion& sesion = core::Sesion();
    core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        // The rows and the series update below both use this connection, which ties them to the
        // same transaction.
        const QSqlDatabase& cnn = documento.Conexion();
        EscribirFilas(cnn, {{AjusteCuentarac, datos.Usuario},
                            {AjustePasswordrac, password},
                            {AjusteIVA, datos.IVA},
                            {AjusteCerrac, datos.Certificado},
                            {AjusteKeyrac, datos.Llave},
                            {AjusteKeyClave, claveLlave},
                            {AjusteCuentaCorreo, datos.CuentaCorreo},
                            {AjusteCorreoCopia, datos.CorreoCopia},
                            {AjusteServidorSMTP, datos.ServidorSMTP},
                            {AjusteUsuarioSMTP, datos.UsuarioSMTP},
                            {AjusteContrasenaSMTP, contrasenaSMTP},
                            {AjustePuertoSMTP, datos.PuertoSMTP},
                            {AjusteMensajeCorreo, datos.MensajeCorreo},
                            {AjusteCorreoAutomatico, Interruptor(datos.CorreoAutomatico)}});
        // There is no WHERE, so each row of the table takes this series and folio. The folio is
        // bound as the converted integer, not as the typed text.
        db::exec(cnn, QStringLiteral("UPDATE tbl_app_consecutivos SET FacturaSerie = :serie, FacturaConsecutivo = :folio"),
                 {{QStringLiteral("serie"), datos.Serie}, {QStringLiteral("folio"), folio}});
        ProtegerAutorizacionEnClaro();
        // Last: the record keeps the value it wrote, and nothing after it can fail but the commit.
        sesion.Configuracion->ConfFacturacion33->SetDat(2, Interruptor(datos.BloquearCliente));
    });

    // Reached only when the save has not thrown. Setting these fields earlier would leave the
    // session using values that a rollback had undone.
    sesion.ConfIVA = iva;
    sesion.ConfCuenta = datos.CuentaCorreo;
    sesion.ConfCuentacopia = datos.CorreoCopia;
    sesion.ConfSMTPServer = datos.ServidorSMTP;
    sesion.ConfSMPTUser = datos.UsuarioSMTP;
    sesion.ConfSMTPPass = contrasenaSMTP; // as stored: the mail's sender opens it
    sesion.ConfSMTPPuerto = datos.PuertoSMTP;
    sesion.ConfMensajeCorreo = datos.MensajeCorreo;
    sesion.ConfCorreoAut = Interruptor(datos.CorreoAutomatico);
}

// Writes four rows and leaves the certificate, mail, series and folio settings alone. Of the
// session's fields only the tax rate changes here.
void GuardadoConfigFactura::GuardarConexionRemota(const TDatosConexionRemota& datos) const
{
    const double iva = text::StrToFloat(datos.IVA);
    const QString password = SecretoProtegido(datos.Password);
    core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        EscribirFilas(documento.Conexion(), {{AjusteRfcrac, datos.RFC},
                                             {AjusteCuentarac, datos.Cuenta},
                                             {AjustePasswordrac, password},
                                             {AjusteIVA, datos.IVA}});
        ProtegerAutorizacionEnClaro();
    });
    core::Sesion().ConfIVA = iva;
}

} // namespace zant::invoicing
