#pragma once

// The tickets of the goods that leave the counter without a sale: the delivery note's (its code
// "RR" + number + "RR" brings it back to the sales screen) and the branch transfer's. Each hands
// its template the ticket rows under the sale ticket's column names, the company data and its
// variables, by the workstation's printing settings of its kind. A template or printer failure
// travels as an exception.

#include "core/ImpresionDeDocumentos.h"

#include <QString>

class TSesion;

namespace zant::sales {

// The ticket rows of a stored delivery note / transfer, as the templates bind them.
QString ConsultaTicketRemision(bool ordenAlfabetico);
// A transfer's ticket when it is stored, or reprinted later from the reprint window.
enum class TTicketTraspaso { AlGuardar, Reimpresion };
QString ConsultaTicketTraspaso(bool ordenAlfabetico, TTicketTraspaso ticket = TTicketTraspaso::AlGuardar);

class TDocumentosDeEnvio
{
public:
    // conexion: the main connection's name; the templates come from the session's Reportes.
    explicit TDocumentosDeEnvio(const TSesion& sesion, QString conexion = QStringLiteral("cnn"));

    // "RemisionMini.fr3" or "RemisionLaser.fr3" by ConfHImpRemision; "2da. Imp." switches the
    // printer kind between the ticket and the page printer for this note only.
    void ImprimirRemision(int numero, bool segundaImpresion);
    // "TraspasoMini.fr3" or "TraspasoLaser.fr3" by ConfHImpTraspaso, with the branch's name.
    void ImprimirTraspaso(int numero, const QString& sucursal, TTicketTraspaso ticket = TTicketTraspaso::AlGuardar);

    core::TImpresionDeDocumentos& Impresion() { return impresion_; }

private:
    const TSesion& sesion_;
    QString conexion_;
    core::TImpresionDeDocumentos impresion_;
};

} // namespace zant::sales
