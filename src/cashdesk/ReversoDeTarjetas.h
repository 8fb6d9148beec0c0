#pragma once

// The card-terminal reversals of a note before it is cancelled: every trn_id of the note
// (cards::TCobroConTarjeta::TransaccionesDeLaNota) not reversed yet is sent once; each approved
// one is stored at once in its own short transaction, so a cancellation whose writes fail later
// completes without sending it again. Runs outside any transaction: it waits for the terminal.

#include <QString>
#include <QStringList>

#include <functional>

namespace zant::cards {
class TCobroConTarjeta;
}

namespace zant::cashdesk {

struct TNotaDeVenta;

struct TReversosDeLaNota
{
    // Every card payment of the note went back (also when it had none).
    bool Completos = false;
    // The trn_ids reversed so far, in this run or an earlier one.
    QStringList Revertidas;
    // The one the terminal refused or did not answer; empty when all went back.
    QString Pendiente;
};

// Throws text::EConvertError when the terminal's port setting is not a number (nothing sent).
TReversosDeLaNota RevertirPagosDeLaNota(cards::TCobroConTarjeta& cobro, const TNotaDeVenta& nota, int usuario,
                                        const std::function<void(const QString&)>& traza = {});

// What the cashier is told when the reversals stopped after some went back; empty when none went
// back (the terminal's refusal alone is silent).
QString AvisoDeReversosIncompletos(const TReversosDeLaNota& reversos);

// After the commit: the card amount no reversal covered, to be refunded by hand; empty for none.
QString AvisoDeTarjetaSinReverso(double importe);

// After writes that failed once the card went back.
QString AvisoDeCancelacionIncompleta(const QString& error);

} // namespace zant::cashdesk
