#pragma once

// A cash withdrawal: its row, the cashier's running cash lowered and, when the shop books them,
// the expense movement. One transaction; refusals (text::Refusal) before the first write. It
// shows no dialog.

#include <QString>

namespace zant::cashdesk {

inline constexpr char MensajeRetiroIncompleto[] =
    "Por favor asegurate de que has capturado la cantidad, el responsable y que has seleccionado un motivo, gracias!";
inline constexpr char MensajeRetiroSinCantidad[] = "La cantidad a retirar debe ser mayor a 0, gracias!";

struct TRetiro
{
    double Cantidad = 0; // as typed
    bool Dolares = false;
    QString Responsable;
    int Motivo = 0; // the reason's finance category
};

class GuardadoRetiro
{
public:
    // `usuario`: who records it; `tipoDeCambio`: pesos per dollar; `aEgresos`: the setting
    // ConfRetirosAEgresos ("1" books the expense).
    GuardadoRetiro(int usuario, double tipoDeCambio, QString aEgresos);

    // The amount in pesos: dollars at the exchange rate, to four decimals.
    double EnPesos(const TRetiro& retiro) const;
    // The new withdrawal's Id. Throws text::Refusal or core::EDocumentoNoGuardado.
    int Guardar(const TRetiro& retiro) const;

private:
    int usuario_;
    double tipoDeCambio_;
    QString aEgresos_;
};

} // namespace zant::cashdesk
