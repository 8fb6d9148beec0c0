/*
 * Keeps the table of hand-offs by caller kind, reads the chosen customer's record and opens the
 * picker. Registration fills the table, BuscarCliente tells the shared picker its kind, option and
 * opener and shows it modally, and EntregaDeClienteRegistrada gives back the hand-off of a kind.
 */
#include "customers/EntregaDeClientes.h"

#include "customers/BuscaClientes.h"

#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

namespace zant::customers {

namespace {

QHash<int, TEntregaDeCliente>& entregasDeClientes()
{
    // A local static is built on the first call, so a registration that runs during static
    // initialization finds the table ready.
    static QHash<int, TEntregaDeCliente> porVentana;
    return porVentana;
}

} // namespace

QString TClienteElegido::TextoDomicilio() const
{
    // The separators stay even when a part is empty: "Hidalgo", "12", no inner number and "Centro"
    // give "Hidalgo #12- Col. Centro".
    return Direccion + QStringLiteral(" #") + Numeroext + u'-' + Numeroint + QStringLiteral(" Col. ") + Colonia;
}

QString TClienteElegido::TextoColoniaTelefono() const
{
    return Colonia + QStringLiteral(" Tel.") + Telefono;
}

std::optional<TClienteElegido> TClienteElegido::Leer(const QSqlDatabase& cnn, int id)
{
    QSqlQuery fila = db::exec(cnn,
                              QStringLiteral("SELECT Id, Nombre, RazonSocial, RFC, Direccion, Numeroext, Numeroint, "
                                             "Colonia, Telefono, TipoDePagoPlazos, CuentaPago, UsoCFDi, Correo, Correo2 "
                                             "FROM tbl_app_clientes WHERE Id = :id"),
                              {{QStringLiteral("id"), id}});
    if (!fila.next())
        return std::nullopt;
    TClienteElegido cliente;
    cliente.Id = fila.value(0).toInt();
    // Listed in the order of the SELECT after Id, because the loop pairs them with columns 1 to
    // 13; a new column must go in the same place in both.
    QString* textos[] = {&cliente.Nombre,           &cliente.RazonSocial, &cliente.RFC,       &cliente.Direccion,
                         &cliente.Numeroext,        &cliente.Numeroint,   &cliente.Colonia,   &cliente.Telefono,
                         &cliente.TipoDePagoPlazos, &cliente.CuentaPago,  &cliente.UsoCFDi,   &cliente.Correo,
                         &cliente.Correo2};
    int columna = 1;
    for (QString* texto : textos)
        *texto = fila.value(columna++).toString();
    return cliente;
}

void RegistrarEntregaDeCliente(int ventana, TEntregaDeCliente entrega)
{
    if (entrega)
        entregasDeClientes().insert(ventana, std::move(entrega));
    else
        entregasDeClientes().remove(ventana);
}

TEntregaDeCliente EntregaDeClienteRegistrada(int ventana)
{
    // A kind without a hand-off yields an empty std::function, which must be tested before it is
    // called.
    return entregasDeClientes().value(ventana);
}

void BuscarCliente(int ventana, QWidget* abridor, int opcion)
{
    TFrmBuscaClientes* buscador = frmBuscaClientes();
    // The picker is reused, so kind, option and opener are all set before each show to replace
    // those of the previous one.
    buscador->Ventana = ventana;
    buscador->Opcion = opcion;
    buscador->AbiertoDesde(abridor);
    ui::showModal(buscador);
}

} // namespace zant::customers
