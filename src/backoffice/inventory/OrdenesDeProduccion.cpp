/*
 * Holds the database side of production orders: taking a number, adding lines, finding undelivered
 * products, releasing into stock and deleting. The lines point to their order through Saldo, and
 * the order's row carries the Liberado flag that decides whether its stock may still be added.
 * Each change to an order or its lines runs inside GuardarRegistro, so its statements are stored
 * together.
 */
#include "backoffice/inventory/OrdenesDeProduccion.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "products/ConvencionesCatalogo.h"

#include <QSqlQuery>
#include <QVariant>

namespace zant::backoffice {

namespace {

const QVariantMap deLaOrden(int orden)
{
    return {{QStringLiteral("orden"), orden}};
}

} // namespace

// Adds up each material over all the lines: 5 of a product that takes 2 and 3 of another that
// takes 4 need 10 + 12 = 22. The left join keeps products without materials, which fall into one
// group with a null material, sorted as 0.
const char SqlMaterialesDeLaOrden[] =
    "SELECT M.Material, MAX(M.NomMaterial) AS NomMaterial, SUM(K.Cantidad * M.Cantidad) AS totalnecesitado\n"
    "FROM tbl_app_kardexordenesdeproduccion AS K\n"
    "LEFT JOIN Tbl_App_MaterialesProductos AS M ON M.Producto = K.Producto\n"
    "WHERE K.Saldo = :orden\n"
    "GROUP BY M.Material\n"
    "ORDER BY COALESCE(M.Material, 0)";

int TomarNumeroDeOrden(const QSqlDatabase& cnn)
{
    return static_cast<int>(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::OrdenesProduccion));
}

void AgregarProductoALaOrden(const QSqlDatabase& cnn, int orden, int producto, const QString& nombre)
{
    // A line starts with quantity 1 and nothing delivered, so ProductosSinEntregar lists it until
    // Entregados is filled in.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::InsertRow(cnn, QStringLiteral("tbl_app_kardexordenesdeproduccion"),
                      {{QStringLiteral("Saldo"), orden},
                       {QStringLiteral("Producto"), producto},
                       {QStringLiteral("NomProducto"), nombre},
                       {QStringLiteral("Cantidad"), 1.0},
                       {QStringLiteral("Conforme"), 0.0},
                       {QStringLiteral("Inconforme"), 0.0},
                       {QStringLiteral("Entregados"), 0.0}});
    });
}

// A null Entregados counts as 0. Names come one per line, so a product on two such lines appears
// twice.
QStringList ProductosSinEntregar(const QSqlDatabase& cnn, int orden)
{
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT NomProducto FROM tbl_app_kardexordenesdeproduccion "
                                          "WHERE Saldo = :orden AND COALESCE(Entregados, 0) = 0 ORDER BY Id"),
                           deLaOrden(orden));
    QStringList nombres;
    while (q.next())
        nombres << q.value(0).toString();
    return nombres;
}

bool OrdenLiberada(const QSqlDatabase& cnn, int orden)
{
    return db::readBool(db::scalar(
        cnn, QStringLiteral("SELECT Liberado FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :orden"),
        deLaOrden(orden)));
}

bool LiberarOrden(const QSqlDatabase& cnn, int orden)
{
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        // The flag first: on the server a second release waits on this row and then finds it
        // released, so the stock rises once whichever workstation wins.
        const int marcadas = db::UpdateRow(cnn, QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion"),
                                           {{QStringLiteral("Liberado"), 1}},
                                           QStringLiteral("Id = :orden AND COALESCE(Liberado, 0) = 0"),
                                           deLaOrden(orden));
        // No row matched, so the order was released already or does not exist; the stock is left
        // as it was.
        if (marcadas == 0)
            return false;
        QSqlQuery lineas = db::exec(cnn,
                                    QStringLiteral("SELECT Producto, Entregados FROM tbl_app_kardexordenesdeproduccion "
                                                   "WHERE Saldo = :orden ORDER BY Id"),
                                    deLaOrden(orden));
        // The lines are read to the end before the first update, so no update runs while the query
        // is still being walked.
        QList<std::pair<int, double>> entregas;
        while (lineas.next())
            entregas.append({lineas.value(0).toInt(), lineas.value(1).toDouble()});
        // Lines are not grouped: the same product delivered as 4 and 6 is updated twice and rises
        // by 10. A null stock counts as 0.
        for (const auto& [producto, entregados] : entregas)
            db::exec(cnn,
                     QStringLiteral("UPDATE tbl_app_productos SET Existencia = COALESCE(Existencia, 0) + :entregados "
                                    "WHERE Id = :producto"),
                     {{QStringLiteral("entregados"), entregados}, {QStringLiteral("producto"), producto}});
        return true;
    });
}

void BorrarOrden(const QSqlDatabase& cnn, int orden)
{
    // The lines go before the order they point to, in one transaction, so neither is left without
    // the other. Product stock is not changed.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_kardexordenesdeproduccion WHERE Saldo = :orden"),
                 deLaOrden(orden));
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :orden"),
                 deLaOrden(orden));
    });
}

} // namespace zant::backoffice
