#pragma once

// How the customer picker hands the chosen customer back to the window that opened it. The picker
// serves many callers, most of them in folders above this one, so it includes none of them: each
// caller kind (2 to 11) is a hand-off that the caller's folder registers from its registration
// unit. An opener calls BuscarCliente with its kind and itself; when the user chooses a row the
// picker reads the customer and runs the hand-off of that kind with the opener:
//
//     // reports/RegistroReportes.cpp
//     customers::RegistrarEntregaDeCliente<TFrmEnviarCorreo>(
//         customers::VentanaEnviarCorreo,
//         [](TFrmEnviarCorreo& correo, int, const customers::TClienteElegido& cliente) {
//             correo.AgregarCliente(cliente.Correo, cliente.Correo2);
//             return true;
//         });
//     // the dialog's button "Clientes"
//     customers::BuscarCliente(customers::VentanaEnviarCorreo, this);

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace zant::customers {

// The caller kinds, by the opener they name.
enum TVentanaBuscaClientes : int {
    VentanaCredito = 2,
    VentanaFacturacion = 3, // Opcion 1: the invoice's customer; other: the payment receipt's
    VentanaVentas = 4,
    VentanaClientes = 5,
    VentanaCotizaciones = 6,
    VentanaReimpresion = 7,
    VentanaEntregaMercancia = 8,
    VentanaOrdenesDeTrabajo = 9,
    VentanaFacturacionAutomatica = 10, // no opener: the window's global instance
    VentanaEnviarCorreo = 11,
};

// The chosen customer's record, as the hand-offs read it.
struct TClienteElegido
{
    int Id = 0;
    QString Nombre;
    QString RazonSocial;
    QString RFC;
    QString Direccion;
    QString Numeroext;
    QString Numeroint;
    QString Colonia;
    QString Telefono;
    QString TipoDePagoPlazos;
    QString CuentaPago;
    QString UsoCFDi;
    QString Correo;
    QString Correo2;

    // Direccion + " #" + Numeroext + "-" + Numeroint + " Col. " + Colonia.
    QString TextoDomicilio() const;
    // Colonia + " Tel." + Telefono.
    QString TextoColoniaTelefono() const;

    // The customer of that number; none when the row is gone.
    static std::optional<TClienteElegido> Leer(const QSqlDatabase& cnn, int id);
};

// `abridor` is the window the opener named (null when it gave none), `opcion` the opener's
// option. True: the picker closes; false: it stays open for another choice.
using TEntregaDeCliente = std::function<bool(QWidget* abridor, int opcion, const TClienteElegido& cliente)>;

// One hand-off per kind; registering a kind again replaces it, an empty function removes it. A
// kind without a hand-off writes nothing and closes the picker.
void RegistrarEntregaDeCliente(int ventana, TEntregaDeCliente entrega);
TEntregaDeCliente EntregaDeClienteRegistrada(int ventana);

// The typed form: the hand-off runs when the opener is an `Abridor`; with no opener, or another
// window (a reference left from an earlier show), nothing is written and the picker closes.
template <typename Abridor>
void RegistrarEntregaDeCliente(int ventana, std::function<bool(Abridor&, int, const TClienteElegido&)> entrega)
{
    RegistrarEntregaDeCliente(ventana, [entrega = std::move(entrega)](QWidget* abridor, int opcion,
                                                                      const TClienteElegido& cliente) {
        auto* tipado = qobject_cast<Abridor*>(abridor);
        return tipado ? entrega(*tipado, opcion, cliente) : true;
    });
}

// The opener's side: shows the picker modally for the kind, the opener and its option, and
// returns when the picker closes (after a hand-off, Esc or "&Alta Cliente"). The picker is the
// one created at start-up, or one made on first use.
void BuscarCliente(int ventana, QWidget* abridor, int opcion = 0);

} // namespace zant::customers
