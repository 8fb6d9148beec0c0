#pragma once

// The writes of the customer catalogue, each in one transaction with its counter and its checks,
// and no dialog while it is open: the screen asks and shows, these write.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::db {
class Dataset;
}

namespace zant::customers {

struct TFormatoMonedero;

inline constexpr char MensajeIdCliente[] =
    "Hubo un problema con el Id del cliente, por favor intenta de nuevo, gracias!";

// ConfIdClientesManual: only "1" asks for typed customer numbers; any other value numbers them
// from the counter (a stray value would otherwise leave every new customer without a number).
bool IdClientesManual(const QString& valor);

class TGuardadoCliente
{
public:
    explicit TGuardadoCliente(const QSqlDatabase& cnn);

    // Posts the row `clientes` (over tbl_app_clientes) is editing. A new customer numbered
    // automatically takes tbl_app_consecutivos.Clientes inside the transaction, so a failed save
    // gives the number back; an Id of 0 is refused (text::Refusal, MensajeIdCliente).
    // Sincronizado is cleared. On any failure the edit stays open with its values.
    void Guardar(db::Dataset& clientes, bool nuevo, bool idManual) const;

    // The money still open in the customer's name, in the words of the refusal: "créditos con
    // saldo", "pagos sin aplicar". Empty when nothing keeps the customer.
    QStringList Pendientes(int cliente) const;
    // Deletes the current customer of `clientes`; its sales, paid entries, extra data and wallet
    // stay as they are. Refused (text::Refusal) while Pendientes is not empty, since that money
    // would be owed by nobody. The check and the delete are one transaction, so no entry can slip
    // in between.
    void Borrar(db::Dataset& clientes) const;

    // Gives the current customer the next wallet card (tbl_app_consecutivos.Monederos) and returns
    // its code; the code, the customer row and the counter land together. Refused (text::Refusal)
    // when the number no longer fits the code.
    QString AsignarMonedero(db::Dataset& clientes, const TFormatoMonedero& formato) const;
    // Empties the customer's card code; the wallet's balance rows stay.
    void RemoverMonedero(db::Dataset& clientes) const;

private:
    QSqlDatabase cnn_;
};

// The refusal's text for what Pendientes found.
QString MensajeClienteConPendientes(const QStringList& pendientes);

} // namespace zant::customers
