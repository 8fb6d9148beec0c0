#pragma once

// Transfers between branches and purchases that a synchronisation outside the system leaves in
// the companion database: announced to their subscribers as notices, and accepted as documents
// of the main database with their stock movements.

namespace zant::products {

// Every incoming document not yet announced becomes one notice per subscriber (kind 3 for a
// transfer, 4 for a purchase). A document is announced once, with or without subscribers.
void CrearAvisosTraspasos();

// "Autorizar Traspaso" / "Autorizar Compra": accepts the document through GuardadoAutorizacion.
// False, after the message, when the document has been accepted already. A failure is raised
// once both files have rolled back, for the guard of the button's handler to show.
bool AutorizarTraspaso(int traspaso);
bool AutorizarCompra(int compra);

inline constexpr char MensajeTraspasoProcesado[] = "El traspaso ya ha sido procesado, gracias!";
inline constexpr char MensajeCompraProcesada[] = "La compra ya ha sido procesada, gracias!";

} // namespace zant::products
