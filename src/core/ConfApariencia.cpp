/*
 * Reads and writes a user's style name and shortcut slots in one table row. Readers and writers
 * pick the row with the same query, the user's lowest Id, so a value written is the value read
 * back even if the user has several rows. Both setters go through guardarColumna, which creates
 * the row when there is none.
 */
#include "core/ConfApariencia.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace zant::core {

namespace {

// The user's first row: the login, the bar and the writers all go by it.
QString deLaFilaDelUsuario(const QString& columnas)
{
    return QStringLiteral("SELECT %1 FROM Tbl_App_ConfApariencia WHERE Usuario = :usuario ORDER BY Id LIMIT 1")
        .arg(columnas);
}

QVariantMap delUsuario(int usuario)
{
    return {{QStringLiteral("usuario"), usuario}};
}

QString columnaDeAtajo(int ranura)
{
    // The number becomes part of the SQL text as a column name, which cannot be bound as a
    // parameter, so it is checked first.
    if (ranura < 1 || ranura > NumeroDeAtajos)
        throw std::out_of_range("ranura de atajo");
    return QStringLiteral("S%1").arg(ranura);
}

// The column name comes from this unit only (Tema or S1..S24), never from outside.
void guardarColumna(int usuario, const QString& columna, const QString& valor)
{
    const auto cnn = Conexion(QString::fromLatin1(CnnPrincipal));
    // Finding, creating and updating the row happen inside one GuardarRegistro call.
    GuardarRegistro(cnn, [&](TDocumentoAbierto&) {
        const QString primeraFila = deLaFilaDelUsuario(QStringLiteral("Id"));
        QVariant id = db::scalar(cnn, primeraFila, delUsuario(usuario));
        if (!id.isValid()) {
            db::exec(
                cnn,
                QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario) VALUES (:usuario)"),
                delUsuario(usuario));
            // Asked again with the same query to learn the Id the database gave the new row.
            id = db::scalar(cnn, primeraFila, delUsuario(usuario));
        }
        db::exec(cnn,
                 QStringLiteral("UPDATE Tbl_App_ConfApariencia SET %1 = :valor WHERE Id = :id")
                     .arg(columna),
                 {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), id}});
    });
}

} // namespace

QStringList AtajosDeUsuario(int usuario)
{
    QStringList columnas;
    // Builds "COALESCE(S1, ''), COALESCE(S2, ''), ..." so that column i of the result is slot i +
    // 1 and NULL arrives as empty text.
    for (int ranura = 1; ranura <= NumeroDeAtajos; ++ranura)
        columnas << QStringLiteral("COALESCE(%1, '')").arg(columnaDeAtajo(ranura));
    auto q = db::exec(Conexion(QString::fromLatin1(CnnPrincipal)),
                      deLaFilaDelUsuario(columnas.join(QStringLiteral(", "))), delUsuario(usuario));
    QStringList atajos;
    const bool hayFila = q.next();
    // The list has NumeroDeAtajos entries even without a row, so callers can index it by slot - 1.
    for (int i = 0; i < NumeroDeAtajos; ++i)
        atajos << (hayFila ? q.value(i).toString() : QString());
    return atajos;
}

void GuardarAtajo(int usuario, int ranura, const QString& accion)
{
    // A null string would be bound as NULL; an empty slot is stored as empty text.
    guardarColumna(usuario, columnaDeAtajo(ranura), accion.isNull() ? QStringLiteral("") : accion);
}

QString TemaDeUsuario(int usuario)
{
    return db::scalar(Conexion(QString::fromLatin1(CnnPrincipal)), deLaFilaDelUsuario(QStringLiteral("Tema")),
                      delUsuario(usuario))
        .toString();
}

void GuardarTema(int usuario, const QString& tema)
{
    guardarColumna(usuario, QStringLiteral("Tema"), tema);
}

} // namespace zant::core
