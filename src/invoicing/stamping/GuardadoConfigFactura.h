#pragma once

// The saves of the invoicing settings dialog. Every value is checked before the first write (the
// tax rate a number, the folio a whole number: text::EConvertError with the conversion message),
// the rows are updated in one transaction (never inserted: every Id ships with the database), and
// the session's fields take the new values once it is committed. The passwords are stored
// protected, and a cloud token still in clear is protected along.

#include <QString>

namespace zant::invoicing {

// The panel "CFDi Timbrado FEL", as typed.
struct TDatosTimbrado
{
    QString Usuario;
    QString Password;
    QString IVA;
    QString Certificado;
    QString Llave;
    QString ClaveLlave;
    QString CuentaCorreo;
    QString CorreoCopia;
    QString ServidorSMTP;
    QString UsuarioSMTP;
    QString ContrasenaSMTP;
    QString PuertoSMTP;
    QString MensajeCorreo;
    bool CorreoAutomatico = false;
    bool BloquearCliente = false;
    QString Serie;
    QString Folio;
};

// The panel "CFDi Conexión Remota FEL", as typed.
struct TDatosConexionRemota
{
    QString RFC;
    QString Cuenta;
    QString Password;
    QString IVA;
};

class GuardadoConfigFactura
{
public:
    // Throws text::EConvertError before anything is written, core::EDocumentoNoGuardado when
    // the writes fail (nothing is kept then).
    void GuardarTimbrado(const TDatosTimbrado& datos) const;
    void GuardarConexionRemota(const TDatosConexionRemota& datos) const;
};

} // namespace zant::invoicing
