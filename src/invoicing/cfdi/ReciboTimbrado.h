#pragma once

// What a stamped payment receipt leaves in the database: its Tbl_App_CFDIs row, its
// Tbl_App_SaldosCFDIPagos row (its number from counter 30), one Tbl_App_KardexCFDIPagos row per
// related invoice, and the payment's mark (factura, FechaFactura), all in one transaction.
//
// Before stamping, one short transaction takes the folio (counter 29) and claims the payment
// (Tbl_App_PagosEnFacturacion), so that no other workstation gives it a second receipt; the claim
// goes when the receipt is stored or released. The sent document and the stamp are kept in the
// pending folder of the receipts first, and the next activation stores what a failure left there.

#include "invoicing/cfdi/ReciboPagoCFDI40.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace zant::invoicing {

struct TReciboAGuardar
{
    QString Equipo;
    int Numero = 0; // counter 29 taken
    int Pago = 0;
    int Cliente = 0;
    QString RFCCliente;
    QString RFCEmisor;
    QString Correo;
    QString Correo2;
    QVariantMap CFDI;                 // the Tbl_App_CFDIs columns known before stamping
    QList<QVariantMap> Documentos;    // the Tbl_App_KardexCFDIPagos rows, without Saldo
    QByteArray Enviado;
    QString Timbrado;
    QDateTime Escrito; // when its pending file was last written (not kept in the file)

    QString Folio() const { return QString::number(Numero) + QLatin1Char('P'); }
    QString UUID() const;
    // folio + "_" + UUID: a receipt has no series.
    QString NombreArchivos() const;

    QJsonObject ComoJson() const;
    static TReciboAGuardar DeJson(const QJsonObject& json);
};

// Takes the next folio and claims the payment, in one transaction. Throws text::Refusal when the
// payment has its receipt already or another workstation is making it; core::EDocumentoNoGuardado.
int ApartarFolioDePago(int pago, const QString& equipo);
// Releases the claim; with `devolverNumero` counter 29 steps back when nobody took a later one.
void LiberarApartadoDePago(int pago, int numero, bool devolverNumero);

TReciboAGuardar FilasDelRecibo(const TEntradaReciboPago& entrada, const TReciboPago40& recibo, int numero,
                               const QString& comentario, const QString& correo, const QString& correo2);

// Stores the stamped receipt in one transaction; a UUID stored already is left as it is. Throws
// core::EDocumentoNoGuardado.
void GuardarReciboTimbrado(const TReciboAGuardar& recibo);

QString CarpetaPendientesDePagos();
void EscribirPendiente(const TReciboAGuardar& recibo);
void QuitarPendiente(const TReciboAGuardar& recibo);
QList<TReciboAGuardar> RecibosPendientesDelEquipo(const QString& equipo);
// The payments the workstation claimed without a pending file: nothing was sent for them.
QList<std::pair<int, int>> PagosApartadosSinEnviar(const QString& equipo); // payment, folio number

} // namespace zant::invoicing
