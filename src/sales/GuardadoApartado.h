#pragma once

// The save of a layaway taken at the payment panel: a new layaway (its number, header, first
// payment, lines and stock) or the sale's lines added to an existing one (lines, stock and the
// header's new totals). Each lands in one commit or not at all, and is tried again whole while
// the database is busy. It shows no dialog.

#include "core/GuardadoDeDocumento.h"

#include <QDateTime>
#include <QString>

namespace zant::sales {

class TVentaEnCurso;

// What the panel holds of a new layaway besides the sale.
struct TDatosDeApartado
{
    QString InfoExtra;
    QString InfoDescuento;      // the discount caption as shown, empty when none was applied
    QDateTime FechaVencimiento; // invalid: the zero date
    double TipoDeCambio = 0;    // pesos per dollar
};

class GuardadoApartado
{
public:
    // `usuario`: who takes the layaway; `existenciaAlPagar`: ConfExistenciaApartados = 1, the
    // stock leaves at the pay-off instead of now.
    GuardadoApartado(int usuario, bool existenciaAlPagar);

    // A new layaway of the sale and its payments; returns its number. Refuses (text::Refusal)
    // a sale without lines or payments, a payment of 0 or less, and a wallet payment without a
    // wallet or above its balance. Throws core::EDocumentoNoGuardado.
    int Nuevo(const TVentaEnCurso& venta, const TDatosDeApartado& datos) const;

    // The sale's lines added to layaway `apartado`, its stock moved in the layaway's own
    // warehouse; returns the layaway's new total. Refuses a layaway that does not exist or is
    // paid off, and a sale with payments or without lines.
    double Agregar(int apartado, const TVentaEnCurso& venta) const;

private:
    int usuario_;
    bool existenciaAlPagar_;
};

} // namespace zant::sales
