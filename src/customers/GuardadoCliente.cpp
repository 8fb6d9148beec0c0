/*
 * Saves and deletes customers and gives or takes away their monedero code. Each write runs as a
 * step inside core::GuardarDocumento and posts the caller's dataset with the transaction that the
 * open document hands over. Refusals are thrown from within that step, before anything is posted
 * or deleted, and reach the user as text. The monedero writes open and cancel the dataset's edit
 * themselves, whereas Guardar leaves the edit to its caller.
 */
#include "customers/GuardadoCliente.h"

#include "core/GuardadoDeDocumento.h"
#include "customers/Monedero.h"
#include "products/ConvencionesCatalogo.h"

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"

namespace zant::customers {

namespace {

const QString campoId = QStringLiteral("Id");
const QString campoMonedero = QStringLiteral("Monedero");

// Leaves the dataset as it was when the write does not land.
template <typename Paso>
void EnEdicion(db::Dataset& clientes, Paso paso)
{
    // Outside the try: if the edit cannot be opened, there is nothing of ours to cancel.
    clientes.edit();
    try {
        paso();
    } catch (...) {
        // Cancels first and then throws again, so that the enclosing save still learns of the
        // failure.
        clientes.cancel();
        throw;
    }
}

} // namespace

// Only the exact text "1" turns manual numbering on; an empty value or "true" leaves it off.
bool IdClientesManual(const QString& valor)
{
    return valor == QLatin1String("1");
}

QString MensajeClienteConPendientes(const QStringList& pendientes)
{
    QString lista = pendientes.join(QStringLiteral(", "));
    const qsizetype ultima = lista.lastIndexOf(QStringLiteral(", "));
    // Only the last separator changes: three entries read "a, b y c", two read "a y b", and a
    // single one has no separator and stays as it is. The entries themselves must not contain a
    // comma followed by a space.
    if (ultima >= 0)
        lista.replace(ultima, 2, QStringLiteral(" y "));
    return QStringLiteral("No es posible borrar el cliente porque tiene %1 a su nombre; quedarían sin cliente. "
                          "Por favor liquida o reasigna primero, gracias!")
        .arg(lista);
}

TGuardadoCliente::TGuardadoCliente(const QSqlDatabase& cnn)
    : cnn_(cnn)
{
}

void TGuardadoCliente::Guardar(db::Dataset& clientes, bool nuevo, bool idManual) const
{
    core::GuardarDocumento(core::TGuardado{cnn_}, [&](core::TDocumentoAbierto& documento) {
        // After the boxes handed in their values: a typed Id is only known then.
        clientes.postAndCommit(documento.Transaccion(), [&](db::Dataset& renglon) {
            qint64 id = renglon.fieldByName(campoId).asInteger();
            // A number is drawn only for a new customer without manual numbering, and it replaces
            // whatever the field held. An existing customer keeps its Id, and editing one uses up
            // no number.
            if (nuevo && !idManual)
                id = products::TomarConsecutivo(cnn_, products::TColumnaConsecutivo::Clientes);
            // Zero is refused whichever way the Id came about, typed or drawn.
            if (id == 0)
                throw text::Refusal(QString::fromUtf8(MensajeIdCliente));
            renglon.setFieldValue(campoId, id);
            renglon.setFieldValue(QStringLiteral("Sincronizado"), 0);
        });
    });
}

QStringList TGuardadoCliente::Pendientes(int cliente) const
{
    // Each query returns at most one row, since only the existence of a debt matters. The order
    // here is the order in the message, and a new check needs just another entry that binds
    // :cliente.
    const struct
    {
        const char* nombre;
        const char* consulta;
    } revisiones[] = {
        {"créditos con saldo", "SELECT 1 FROM Tbl_App_Credito WHERE Cliente = :cliente AND Saldo > 0 LIMIT 1"},
        {"pagos sin aplicar", "SELECT 1 FROM Tbl_App_SaldosCredito WHERE Cliente = :cliente AND Cantidad > 0 LIMIT 1"},
        // A layaway is open while something remains to pay, as the layaway window lists it.
        {"apartados abiertos",
         "SELECT 1 FROM tbl_app_saldosapartados WHERE Cliente = :cliente AND Cambio <> 0 LIMIT 1"},
    };
    QStringList pendientes;
    for (const auto& revision : revisiones) {
        // A valid value means that a row was found. The names are decoded as UTF-8 for their
        // accents, while the queries are plain ASCII.
        if (db::scalar(cnn_, QString::fromLatin1(revision.consulta), {{QStringLiteral("cliente"), cliente}}).isValid())
            pendientes << QString::fromUtf8(revision.nombre);
    }
    return pendientes;
}

void TGuardadoCliente::Borrar(db::Dataset& clientes) const
{
    core::GuardarDocumento(core::TGuardado{cnn_}, [&](core::TDocumentoAbierto& documento) {
        // Checked in the same step as the delete and on the record the dataset stands on, so the
        // caller must have placed it on the customer to remove.
        const QStringList pendientes = Pendientes(static_cast<int>(clientes.fieldByName(campoId).asInteger()));
        if (!pendientes.isEmpty())
            throw text::Refusal(MensajeClienteConPendientes(pendientes));
        clientes.deleteAndCommit(documento.Transaccion());
    });
}

QString TGuardadoCliente::AsignarMonedero(db::Dataset& clientes, const TFormatoMonedero& formato) const
{
    return core::GuardarDocumento(core::TGuardado{cnn_}, [&](core::TDocumentoAbierto& documento) {
        // The number is drawn before the edit opens, so a failure here leaves the dataset
        // untouched.
        const QString codigo =
            CodigoMonedero(formato, products::TomarConsecutivo(cnn_, products::TColumnaConsecutivo::Monederos));
        EnEdicion(clientes, [&] {
            clientes.setFieldValue(campoMonedero, codigo);
            clientes.postAndCommit(documento.Transaccion());
        });
        return codigo;
    });
}

// Clears the code on the current record only; the counter is not moved back, so the next
// assignment still draws a new number.
void TGuardadoCliente::RemoverMonedero(db::Dataset& clientes) const
{
    core::GuardarDocumento(core::TGuardado{cnn_}, [&](core::TDocumentoAbierto& documento) {
        EnEdicion(clientes, [&] {
            clientes.setFieldValue(campoMonedero, QString());
            clientes.postAndCommit(documento.Transaccion());
        });
    });
}

} // namespace zant::customers
