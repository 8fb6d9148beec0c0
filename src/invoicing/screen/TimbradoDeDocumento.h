#pragma once

// What every CFDI 4.0 writer does between its sealed document and its store: the claim of its
// number (and notes or payment) released on every way out unless the stamp's fate is unknown,
// and the stamp itself with what each outcome leaves: a refusal gives the number back, a cloud
// failure keeps it used, an unknown outcome keeps the claim for the next activation.

#include "invoicing/screen/EmisionCFDI40.h"
#include "invoicing/stamping/TimbradoConfirmado.h"
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zant::invoicing {

inline constexpr char MensajeProblemaTimbrado[] = "Problema con XML Timbrado: ";

class TApartadoDeEmision
{
public:
    explicit TApartadoDeEmision(std::function<void(bool devolverNumero)> liberar) : liberar_(std::move(liberar)) {}
    TApartadoDeEmision(const TApartadoDeEmision&) = delete;
    TApartadoDeEmision& operator=(const TApartadoDeEmision&) = delete;
    ~TApartadoDeEmision()
    {
        try {
            Liberar(false);
        } catch (...) {
        }
    }

    void Liberar(bool devolverNumero)
    {
        if (cerrado_)
            return;
        cerrado_ = true;
        liberar_(devolverNumero);
    }
    // The claim stays: the document is stored, or its stamp is still unknown.
    void Conservar() { cerrado_ = true; }

private:
    std::function<void(bool)> liberar_;
    bool cerrado_ = false;
};

// Stamps `documento` (its pending file written already): the stamped reply, or the run's result
// when there is none, after its message. `incierto` is the message of an unknown outcome.
template <typename TDocumento>
std::optional<QString> TimbrarDocumento(TDocumento& documento, TApartadoDeEmision& apartado, const QString& incierto,
                                        TResultadoEmision& resultado)
{
    const TResultadoTimbrado timbre = TimbrarConfirmando(documento.Folio(), documento.Enviado);
    switch (timbre.Estado) {
    case TEstadoTimbre::Timbrado:
        apartado.Conservar();
        return timbre.Xml;
    case TEstadoTimbre::Incierto:
        apartado.Conservar();
        ui::ShowMessage(incierto);
        resultado = TResultadoEmision::Pendiente;
        return std::nullopt;
    case TEstadoTimbre::Rechazado:
    case TEstadoTimbre::SinTimbre:
        break;
    }
    QuitarPendiente(documento);
    apartado.Liberar(timbre.Estado == TEstadoTimbre::Rechazado);
    ui::ShowMessage(QString::fromUtf8(MensajeProblemaTimbrado) + timbre.Xml);
    resultado = TResultadoEmision::Ninguna;
    return std::nullopt;
}

// Stores the stamped documents a failure or a kill left pending, asking the provider about those
// whose answer was lost once no request can still be on its way; a document the provider says it
// never stamped gives its claim and number back (`devolver`). Says which it stored, after `aviso`.
template <typename TDocumento>
QStringList GuardarPendientes(QList<TDocumento> pendientes, const std::function<void(const TDocumento&)>& devolver,
                              const std::function<bool(TDocumento&, const QString&)>& guardar, const QString& aviso)
{
    QStringList folios;
    for (TDocumento& d : pendientes) {
        if (d.Timbrado.isEmpty()) {
            // The provider's "none" would not yet mean there is none.
            if (!PuedePreguntarse(d.Escrito))
                continue;
            const TResultadoTimbrado t = FrmTimbrado->ConsultarTimbre(d.Folio(), d.Enviado);
            if (t.Estado == TEstadoTimbre::Incierto)
                continue;
            if (t.Estado == TEstadoTimbre::Rechazado) {
                QuitarPendiente(d);
                devolver(d);
                continue;
            }
            d.Timbrado = t.Xml;
        }
        const QString timbrado = d.Timbrado;
        if (guardar(d, timbrado))
            folios << d.Folio();
    }
    if (!folios.isEmpty())
        ui::ShowMessage(aviso + folios.join(QStringLiteral(", ")));
    return folios;
}

} // namespace zant::invoicing
