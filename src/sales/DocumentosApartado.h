#pragma once

// The layaway's tickets: the layaway ticket (its lines, with the header's payment columns) and
// the receipt of one payment, a one-line ticket of the same columns. Both go through the layaway
// template "ApartadoMini.fr3" or "ApartadoLaser.fr3" by the workstation's layaway printer, with
// the company data, the customer as FDCliente and the amount in words. A template or printer
// failure travels as an exception.

#include "core/ImpresionDeDocumentos.h"

#include <QString>

class TSesion;

namespace zant::sales {

// The ticket rows of layaway :n; `nuevo`: IEPS and TotalIEPS are the constant 0.0001 (the
// ticket of a new layaway and its reprint) instead of the lines' own.
QString ConsultaTicketApartado(bool ordenAlfabetico, bool nuevo);
// The receipt row of payment :n; `liquidacion`: the pay-off's receipt, whose cheque is a token.
// It prints through the layaway's template as a customer reads it: the layaway's salesperson,
// no unit, and the layaway's barcode.
QString ConsultaReciboApartado(bool liquidacion);

class TDocumentosApartado
{
public:
    explicit TDocumentosApartado(const TSesion& sesion, QString conexion = QStringLiteral("cnn"));

    // Where a ticket goes: the sales screen prints by ConfHImpApartado (2 previews, any other
    // value but 1 prints nothing); the layaway window previews whenever it does not print.
    enum class TDestino { Venta, Ventana };

    void ImprimirApartado(int apartado, const QString& nombreCliente, bool nuevo, TDestino destino);
    void ImprimirRecibo(int pago, const QString& nombreCliente, bool liquidacion);

    // Whether the layaway printer prints now (rather than previewing): nombrecliente differs.
    bool Imprime() const;

    core::TImpresionDeDocumentos& Impresion() { return impresion_; }

private:
    void imprimir(const QString& consulta, int numero, int cliente, const QString& nombreCliente, TDestino destino);

    const TSesion& sesion_;
    QString conexion_;
    core::TImpresionDeDocumentos impresion_;
};

} // namespace zant::sales
