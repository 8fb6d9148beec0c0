#pragma once

// The customer shown by the customer catalogue, as the folders above customers reach it: through
// the catalogue's extension points (core/AccionesDePantalla.h), never through its header.

namespace zant::customers {

// The catalogue's class and its points.
inline constexpr char PantallaClientes[] = "TFrmClientes";
// "Agregar Saldos Iniciales": the customer's opening balances (offered for a customer with credit).
inline constexpr char AccionSaldosIniciales[] = "AcAgregarSaldosIniciales";

class IClienteAbierto
{
public:
    virtual ~IClienteAbierto() = default;

    // The customer of the card; 0 when none is shown.
    virtual int IdDelClienteAbierto() const = 0;
};

// The customer history and its point "&Reimprimir Nota": the note is printed again without
// showing the reprint window.
inline constexpr char PantallaHistorialClientes[] = "TFrmHistorialClientes";
inline constexpr char AccionReimprimirNota[] = "BtnReimprimir";

class INotaDelHistorial
{
public:
    virtual ~INotaDelHistorial() = default;

    // The note selected in the history; 0 without one.
    virtual int NotaDelHistorial() const = 0;
};

} // namespace zant::customers
