/*
 * Keeps the captions for the extra sale values in one settings row, and the captured values in a
 * second table, matched by number through the columns Campo1 to Campo25. The SQL is assembled from
 * MaximoDatosExtras, so that constant and the columns of both tables have to change together.
 * Reading and saving the settings both address the row with the lowest Id. Suggestions are drawn
 * from the same rows that saving a sale adds.
 */
#include "sales/DatosExtrasVenta.h"

#include "platform/db/Query.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace zant::sales {

namespace {

// Gives "Campo1, Campo2, ..." up to Campo25 in ascending order. The order is a contract: the
// settings are read back by position, and the insert pairs each column with its :cN parameter.
QString ListaDeCampos()
{
    QStringList campos;
    for (int k = 1; k <= MaximoDatosExtras; ++k) campos << QStringLiteral("Campo%1").arg(k);
    return campos.join(QStringLiteral(", "));
}

QString Escapado(QString texto)
{
    // The backslash goes first: done later, it would double the backslashes just added before %
    // and _. Typing 50%_a gives 50\%\_a.
    texto.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    texto.replace(QLatin1String("%"), QLatin1String("\\%"));
    texto.replace(QLatin1String("_"), QLatin1String("\\_"));
    return texto;
}

} // namespace

TConfDatosExtras LeerConfDatosExtras(const QSqlDatabase& cnn)
{
    TConfDatosExtras conf;
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT MostrarSiempre, CantidadAMostrar, ") + ListaDeCampos() +
                                    QStringLiteral(" FROM Tbl_App_SaldosDatosExtras_Descripciones ORDER BY Id LIMIT 1"));
    const bool hay = q.next();
    if (hay) {
        conf.MostrarSiempre = q.value(0).toInt() != 0;
        // A stored 0 or NULL becomes 1, and a stored 40 becomes 25.
        conf.CantidadAMostrar = std::clamp(q.value(1).toInt(), 1, MaximoDatosExtras);
    }
    // The list gets its 25 entries even without a settings row, so callers can index it; the
    // captions start at result column 2, after the two settings.
    for (int k = 0; k < MaximoDatosExtras; ++k) conf.Campos << (hay ? q.value(2 + k).toString() : QString());
    return conf;
}

void GuardarConfDatosExtras(const QSqlDatabase& cnn, const TConfDatosExtras& conf)
{
    QVariantMap valores{{QStringLiteral("siempre"), conf.MostrarSiempre ? 1 : 0},
                        {QStringLiteral("cantidad"), std::clamp(conf.CantidadAMostrar, 1, MaximoDatosExtras)}};
    QStringList asignaciones;
    for (int k = 1; k <= MaximoDatosExtras; ++k) {
        asignaciones << QStringLiteral("Campo%1 = :c%1").arg(k);
        // value() yields a null string past the end of the list, so a short Campos clears the
        // remaining captions instead of failing.
        valores.insert(QStringLiteral("c%1").arg(k), conf.Campos.value(k - 1));
    }
    const int filas = db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_App_SaldosDatosExtras_Descripciones")).toInt();
    // The UPDATE below can only change an existing row, so an empty table first gets one.
    if (filas == 0)
        db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_SaldosDatosExtras_Descripciones (MostrarSiempre) VALUES (0)"));
    db::exec(cnn,
             QStringLiteral("UPDATE Tbl_App_SaldosDatosExtras_Descripciones SET MostrarSiempre = :siempre, "
                            "CantidadAMostrar = :cantidad, ") +
                 asignaciones.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE Id = (SELECT MIN(Id) FROM Tbl_App_SaldosDatosExtras_Descripciones)"),
             valores);
}

bool SePidenDatosExtras(bool mostrarSiempre, int lineasQuePiden)
{
    return mostrarSiempre || lineasQuePiden > 0;
}

QString SugerenciaDatosExtras(const QSqlDatabase& cnn, int campo, const QString& tecleado)
{
    // The range check also protects the SQL: a column name cannot be bound as a parameter, so the
    // number goes into the statement text.
    if (tecleado.isEmpty() || campo < 1 || campo > MaximoDatosExtras) return {};
    const QString columna = QStringLiteral("Campo%1").arg(campo);
    return db::scalar(cnn,
                      QStringLiteral("SELECT %1 FROM Tbl_App_SaldosDatosExtras WHERE %1 LIKE :prefijo ESCAPE '\\' "
                                     "ORDER BY Id LIMIT 1")
                          .arg(columna),
                      {{QStringLiteral("prefijo"), Escapado(tecleado) + QLatin1Char('%')}})
        .toString();
}

void GuardarDatosExtras(const QSqlDatabase& cnn, int nota, const QStringList& valores,
                        const QList<TLineaDatosExtras>& lineas)
{
    QStringList parametros;
    for (int k = 1; k <= MaximoDatosExtras; ++k) parametros << QStringLiteral(":c%1").arg(k);
    QSqlQuery insercion = db::prepare(
        cnn, QStringLiteral("INSERT INTO Tbl_App_SaldosDatosExtras (Nota, ") + ListaDeCampos() +
                 QStringLiteral(", ProductoNom, ProductoCant) VALUES (:nota, ") + parametros.join(QStringLiteral(", ")) +
                 QStringLiteral(", :producto, :cantidad)"));
    // Without lines one row is still written, with null product and quantity, so the values of a
    // sale that asks by setting are kept. Three lines give three rows repeating the same values.
    const qsizetype filas = std::max<qsizetype>(1, lineas.size());
    for (qsizetype i = 0; i < filas; ++i) {
        QVariantMap p{{QStringLiteral("nota"), nota}};
        // Boxes not asked for are stored empty, not missing.
        for (int k = 1; k <= MaximoDatosExtras; ++k)
            p.insert(QStringLiteral("c%1").arg(k), valores.value(k - 1).isNull() ? QStringLiteral("") : valores.value(k - 1));
        const bool conLinea = i < lineas.size();
        p.insert(QStringLiteral("producto"), conLinea ? QVariant(lineas[i].Producto) : QVariant());
        p.insert(QStringLiteral("cantidad"), conLinea ? QVariant(lineas[i].Cantidad) : QVariant());
        db::run(insercion, p);
    }
}

} // namespace zant::sales
