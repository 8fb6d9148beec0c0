/*
 * Reads a stored remission back from the database as a header plus lines ready to be added to a
 * sale, and checks the number typed to ask for one. The typed text goes through
 * NumeroDeRemisionTecleado first, and the number it yields is what LeerRemision looks up.
 */
#include "sales/Remisiones.h"

#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <QSqlRecord>

namespace zant::sales {

std::optional<TRemisionCargada> LeerRemision(int numero)
{
    const QSqlDatabase cnn = products::ConexionPrincipal();
    TRemisionCargada r;
    {
        auto q = db::exec(cnn,
                          text::u8("SELECT Cliente, Vendedor, InfoExtra, InfoDescuento FROM tbl_app_saldosremisiones "
                            "WHERE Id = :n AND Activa = 1"),
                          {{text::u8("n"), numero}});
        // An unknown number and an inactive remission give the same empty result, and the lines
        // are then not queried.
        if (!q.next())
            return std::nullopt;
        r.Numero = numero;
        r.Cliente = q.value(0).toInt();
        r.Vendedor = q.value(1).toInt();
        r.InfoExtra = q.value(2).toString();
        r.InfoDescuento = q.value(3).toString();
    }
    // The LEFT JOIN keeps lines whose product is no longer in the product table; ordering by K.Id
    // makes the order of the lines repeatable.
    auto q = db::exec(cnn,
                      text::u8("SELECT K.Codigo, K.Nombre, K.Cantidad, K.PrecioSIVA, A.CodigoDeBarras, A.Existencia "
                        "FROM tbl_app_kardexremisiones K LEFT JOIN tbl_app_productos A ON A.Id = K.Codigo "
                        "WHERE K.Saldo = :n ORDER BY K.Id"),
                      {{text::u8("n"), numero}});
    while (q.next()) {
        TLineaNueva linea;
        linea.Codigo = q.value(0).toString();
        linea.Nombre = q.value(1).toString();
        linea.Cantidad = q.value(2).toDouble();
        linea.PrecioBruto = q.value(3).toDouble();
        linea.Descuento = 0;
        // Code 15 with barcode 7501 gives "15/7501"; without a barcode the slash stays, as "15/".
        linea.CodigoExterno = linea.Codigo + QLatin1Char('/') + q.value(4).toString();
        // Stock is left unset when the product is missing or its stock is null, instead of passing
        // as 0.
        if (!q.value(5).isNull())
            linea.Existencia = q.value(5).toDouble();
        r.Lineas.append(linea);
    }
    return r;
}

std::optional<int> NumeroDeRemisionTecleado(const QString& tecleado)
{
    int numero = 0;
    // Spaces around the number are accepted, so " 12 " gives 12; "0", negatives and other text
    // give none.
    if (!text::TryStrToInt(text::Trim(tecleado), numero) || numero < 1)
        return std::nullopt;
    return numero;
}

} // namespace zant::sales
