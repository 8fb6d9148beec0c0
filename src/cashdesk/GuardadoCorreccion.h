#pragma once

// Corrections of a stored sale note: its customer and salesperson, and its payment method with
// the account (on the note and on its electronic invoice). Each correction is one transaction;
// it shows no dialog.

#include "core/GuardadoDeDocumento.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zant::cashdesk {

inline constexpr char MensajeSinMetodoDePago[] = "Por favor selecciona un método de pago, gracias!";

// The six payment kinds of the group, in the SAT catalogue's codes.
enum class TFormaDePago { Efectivo, Cheque, Transferencia, TarjetaCredito, TarjetaDebito, TarjetaServicios };

struct TFormaDePagoDescrita
{
    TFormaDePago Forma;
    const char* Caption; // the check box's caption and its text in ListBox1
    const char* Guardado; // the text stored for it
};
const QList<TFormaDePagoDescrita>& FormasDePago();

struct TCambioDeMetodo
{
    QList<TFormaDePago> Formas; // in the order they were checked
    bool PorDefinir = false;    // "P/Definir"
    bool NoAplica = false;      // "NA"
    QString Cuenta;
};

// The method text: "99-Por definir", empty for "NA", else the kinds' texts joined by ",".
QString TextoDelMetodo(const TCambioDeMetodo& cambio);
// Throws text::Refusal(MensajeSinMetodoDePago) when nothing is chosen.
void ComprobarMetodo(const TCambioDeMetodo& cambio);

// What the note's invoice row gets when its method changes (the invoicing folder attaches it):
// runs inside the correction's transaction.
using TCorreccionDeCFDI =
    std::function<void(core::TDocumentoAbierto&, const QString& folio, const QString& metodo, const QString& cuenta)>;
void RegistrarCorreccionDeCFDI(TCorreccionDeCFDI correccion);

class GuardadoCorreccion
{
public:
    // The note's salesperson (0: none) and, when `cliente` is not 0, its customer, on the note,
    // its credit rows and its lines.
    void Reasignar(int nota, int cliente, int vendedor) const;
    // The method and account; the amounts by the first kind, except for "NA" and credit notes.
    void CambiarMetodo(int nota, const TCambioDeMetodo& cambio) const;
};

} // namespace zant::cashdesk
