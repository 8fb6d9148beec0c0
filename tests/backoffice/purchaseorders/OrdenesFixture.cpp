/*
 * Writes the products the order tests compute from and gives them two shortcuts, one to read a
 * product as an order needs it and one to count rows.
 */
#include "OrdenesFixture.h"

namespace zant::test {

void OrdenesFixture::SetUp()
{
    ComprasFixture::SetUp();
    if (IsSkipped())
        return;
    const struct
    {
        int id;
        const char* nombre;
        double minimo, maximo, existencia;
        int tipo;
        int proveedor;
    } productos[] = {
        {Frijol, "Frijol", 5, 20, 3, 1, 7},  {Lenteja, "Lenteja", 5, 20, 6, 1, 7}, {Sal, "Sal", 5, 0, 0, 1, 7},
        {Canasta, "Canasta", 5, 20, 0, 3, 7}, {Flete, "Flete", 5, 20, 0, 5, 7},     {Aceite, "Aceite", 5, 20, 30, 1, 7},
        {Jabon, "Jabón", 5, 20, 0, 1, 8},
    };
    // The codes derive from the id: Frijol, 201, gets barcode 75201 and supplier code P-201, which
    // the lookup tests type.
    for (const auto& p : productos)
        Producto(p.id, {{"Nombre", QString::fromUtf8(p.nombre)},
                        {"CodigoDeBarras", QStringLiteral("75%1").arg(p.id)},
                        {"CodigoProveedor", QStringLiteral("P-%1").arg(p.id)},
                        {"Minimo", p.minimo},
                        {"Maximo", p.maximo},
                        {"Existencia", p.existencia},
                        {"TipoProducto", p.tipo},
                        {"Proveedor", p.proveedor},
                        {"Costo", 10},
                        {"Familia", 5}});
    Producto(Refresco, {{"Nombre", "Refresco"}, {"CodigoDeBarras", "75207"}, {"UnidadesPaquete", 12}, {"Costo", 120},
                        {"Maximo", 48}, {"Existencia", 4}});
}

backoffice::TProductoDeOrden OrdenesFixture::Orden(int id)
{
    const auto p = backoffice::ProductoDeOrden(id);
    // Records a failure naming the id and goes on with an empty product, so the test does not stop
    // on an empty optional.
    EXPECT_TRUE(p.has_value()) << id;
    return p.value_or(backoffice::TProductoDeOrden{});
}

int OrdenesFixture::Filas(const QString& tabla, const QString& donde, const QVariantMap& params)
{
    // The table and condition are joined into the SQL as they are; values go through params. The
    // default condition counts the whole table.
    return Entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + donde, params);
}

} // namespace zant::test
