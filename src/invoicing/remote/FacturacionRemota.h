#pragma once

// Remote invoicing (FacElectronica): the listed notes' lines, taxes and customer go to the
// provider's remote service, which builds, seals and stamps a CFDI 3.2 and answers with it and its
// number; the service then mails it to the customer's addresses. The notes are claimed before the
// call; the reply is kept in the pending folder and stored (rows, marks, Tbl_App_CFDIs) in one
// transaction, then its QR bitmap, files and printout (CFDi.fr3) follow.

#include "invoicing/cfdi/ContenidoCFDI32.h"
#include "invoicing/remote/ConexionRemota.h"
#include "invoicing/screen/EmisionCFDI40.h"

namespace zant::invoicing {

struct TPeticionRemota
{
    QList<int> Notas;
    int Cliente = 0;
    TOpcionesFactura Opciones;
    QString Comentario;
    QDate FechaFac; // the invoice date of the screen; the notes get it with the time of day
};

// The screen's request as the remote run takes it.
TPeticionRemota PeticionRemota(const TPeticionCFDI40& peticion, int clienteCargado, const QDate& fechaFac);

// The request of the notes: the customer, concepts, taxes and the rest of the header.
struct TSolicitudRemota
{
    TComprobanteRemota Comprobante;
    TSumas32 Sumas;
    QList<TNotaAFacturar> Notas;
    QString RfcCliente;
    QString Correo;
    QString Correo2;
    double TasaIVA = 0; // tmpiva
};

// Throws text::Refusal (MensajeSinRenglones) when the notes hold no line.
TSolicitudRemota SolicitudRemota(const TPeticionRemota& peticion);

// The rows of the invoice numbered `folio` by the service.
TFacturaAGuardar FilasDeLaFacturaRemota(const TPeticionRemota& peticion, const TSolicitudRemota& solicitud, int folio,
                                        const QString& timbrado);

enum class TResultadoRemoto {
    Guardada,
    Rechazada, // the service refused: the customer and options are cleared
    Fallida,   // transport failure or fault: the options stay
    Pendiente, // the reply could not be stored yet
};

class TFacturacionRemota
{
public:
    explicit TFacturacionRemota(TEmisionCFDI40& publicacion) : publicacion_(publicacion) {}

    // The proxy of GenerarCFDIv32 (the screen's own transport) and of EnviarCFDI.
    std::function<std::unique_ptr<ConexionRemotaSoap>()> Proxy = [] { return GetConexionRemotaSoap(true); };

    // Told once the service's reply is kept in the pending folder.
    std::function<void()> AlConservarRespuesta;

    TResultadoRemoto FacElectronica(const TPeticionRemota& peticion);

private:
    void EnviarCorreos(const TCredenciales& credenciales, const QString& uuid, const TSolicitudRemota& solicitud);

    TEmisionCFDI40& publicacion_;
};

} // namespace zant::invoicing
