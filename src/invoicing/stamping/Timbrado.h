#pragma once

// "Timbrando CFDi": the window through which invoicing talks to the stamping services, and the
// system's shared wait window (show it, set the title and the status, work, hide it). While it is
// shown the other windows take no input. It stamps a sealed CFDI 4.0 (the provider's IWSCFDI33,
// or the maker's cloud when TimbradoZANT is "1") or 3.2 (IWSTFD), queries the credits left, and
// shows the mail texts. Each operation shows its own messages and hides the window at its end.

#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/net/ConnectionSettings.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace zant::invoicing {

enum class TEstadoTimbre {
    Timbrado,  // Xml holds the stamped document
    Rechazado, // the service said no, or nothing reached it: the number goes back
    SinTimbre, // the cloud failed: no stamp, but the number is not given back
    Incierto,  // the request went out and no answer tells what became of it
};

struct TResultadoTimbrado
{
    TEstadoTimbre Estado = TEstadoTimbre::Rechazado;
    QString Xml;
    // Incierto: the failure as the user is told it when the provider confirms there is no stamp.
    QString Mensaje;
};

inline constexpr char MensajeCFDI40225[] = "Si usted es persona física en el régimen simplificado de confianza, y "
                                           "factura a una persona moral, debe de retener el 1.25% de ISR";
inline constexpr char MensajeSinCreditos[] = "Sin créditos de facturación!... Contacta a tu vendedor para adquirir más "
                                             "créditos de timbrado, gracias!";

} // namespace zant::invoicing

class TFrmTimbrado : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmTimbrado(QWidget* parent = nullptr);

    // The wait-window protocol.
    void Mostrar(const QString& titulo, const QString& estado);
    void Estado(const QString& estado);
    void Ocultar();

    // The stamped CFDI 4.0 of the working file Factura.xml, empty when stamping failed.
    QString Timbrar3_3(const QString& Dato);
    // The same with its outcome: a time-out or a lost answer of the provider is Incierto, and so
    // is an answer that is no stamped copy of what was sent.
    zant::invoicing::TResultadoTimbrado TimbrarCFDI40(const QString& Dato);
    // After an Incierto: the provider's stamp for the reference (Timbrado), its word that there is
    // none (Rechazado), or no answer again (Incierto). Shows nothing but the wait texts.
    zant::invoicing::TResultadoTimbrado ConsultarTimbre(const QString& Dato, const QByteArray& enviado);
    QString Timbrar(const QString& Dato);
    QString Consultar(const QString& Dato);
    QString Consultar33(const QString& Dato);
    void EnviarCorreo();

    // Time-outs and trusted roots of the calls.
    zant::net::ConnectionSettings Conexion;

private:
    zant::invoicing::TResultadoTimbrado TimbrarEnLaNube(const QByteArray& documento);
    QString ConsultarCreditos(bool cfdi40);
    QString ConsultarCreditosEnLaNube();
    QByteArray LeerFactura();
    // The first steps of a stamping: the working file and the settings, with their texts.
    QByteArray PrepararEnvio(zant::invoicing::TConfiguracionFacturacion& configuracion);
    void ProcesarMensajes();

    QLabel* Label1;
    QLabel* LblInfo;
};

extern TFrmTimbrado* FrmTimbrado;

namespace zant::invoicing {

// The shared wait window shown for a run with its title and first status, and hidden on every way
// out of it; nothing when the window does not exist.
class TEsperaDeTimbrado
{
public:
    TEsperaDeTimbrado(const QString& titulo, const QString& estado)
    {
        if (FrmTimbrado)
            FrmTimbrado->Mostrar(titulo, estado);
    }
    ~TEsperaDeTimbrado()
    {
        if (FrmTimbrado)
            FrmTimbrado->Ocultar();
    }
    TEsperaDeTimbrado(const TEsperaDeTimbrado&) = delete;
    TEsperaDeTimbrado& operator=(const TEsperaDeTimbrado&) = delete;
};

} // namespace zant::invoicing
