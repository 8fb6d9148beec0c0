#include "core/ConfApariencia.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

namespace zant::core {

namespace {

const QString& primeraFila()
{
    static const QString sql = QStringLiteral(
        "SELECT Id FROM Tbl_App_ConfApariencia WHERE Usuario = :usuario ORDER BY Id LIMIT 1");
    return sql;
}

QString columnaDeAtajo(int ranura)
{
    if (ranura < 1 || ranura > NumeroDeAtajos)
        throw std::out_of_range("ranura de atajo");
    return QStringLiteral("S%1").arg(ranura);
}

// The column name comes from this unit only (Tema or S1..S24), never from outside.
void guardarColumna(int usuario, const QString& columna, const QString& valor)
{
    const auto cnn = Conexion(QString::fromLatin1(CnnPrincipal));
    db::TransactionGuard transaccion(cnn);
    QVariant id = db::scalar(cnn, primeraFila(), {{QStringLiteral("usuario"), usuario}});
    if (!id.isValid()) {
        db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario) VALUES (:usuario)"),
                 {{QStringLiteral("usuario"), usuario}});
        id = db::scalar(cnn, primeraFila(), {{QStringLiteral("usuario"), usuario}});
    }
    db::exec(cnn,
             QStringLiteral("UPDATE Tbl_App_ConfApariencia SET %1 = :valor WHERE Id = :id").arg(columna),
             {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), id}});
    transaccion.commit();
}

} // namespace

QStringList AtajosDeUsuario(int usuario)
{
    QStringList columnas;
    for (int ranura = 1; ranura <= NumeroDeAtajos; ++ranura)
        columnas << QStringLiteral("COALESCE(%1, '')").arg(columnaDeAtajo(ranura));
    auto q = db::exec(Conexion(QString::fromLatin1(CnnPrincipal)),
                      QStringLiteral("SELECT %1 FROM Tbl_App_ConfApariencia WHERE Usuario = :usuario "
                                     "ORDER BY Id LIMIT 1")
                          .arg(columnas.join(QStringLiteral(", "))),
                      {{QStringLiteral("usuario"), usuario}});
    QStringList atajos;
    const bool hayFila = q.next();
    for (int i = 0; i < NumeroDeAtajos; ++i)
        atajos << (hayFila ? q.value(i).toString() : QString());
    return atajos;
}

void GuardarAtajo(int usuario, int ranura, const QString& accion)
{
    // A null string would be bound as NULL; an empty slot is stored as empty text.
    guardarColumna(usuario, columnaDeAtajo(ranura), accion.isNull() ? QStringLiteral("") : accion);
}

void GuardarTema(int usuario, const QString& tema)
{
    guardarColumna(usuario, QStringLiteral("Tema"), tema);
}

} // namespace zant::core
