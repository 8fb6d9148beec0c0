/*
 * Lists the production tables for the copy as plain data, with columns of the same name on both
 * sides and no computed values; the caller gets the descriptions and does the copying.
 */
#include "legacyimport/PasoProduccion.h"

#include "products/ConvencionesCatalogo.h"

namespace zant::legacyimport {

QList<TDescripcionDeTabla> TablasDeProduccion(TTipoDeFuente tipo)
{
    // Tests for the one kind that has production data, so any other kind, a newly added one too,
    // gets an empty list.
    if (tipo != TTipoDeFuente::Version6)
        return {};
    using products::TConsecutivo;
    // Categories come before the materials that name them, and orders before their lines. Tables
    // with an `Id` also give a counter: categories and materials by class number, orders by the
    // name `OrdenesProduccion` with class 0. The two tables without an `Id` have none.
    return {
        TablaDeMismosCampos("--------categorias materiales", "Tbl_App_CategoriasMateriales",
                            "Importación de categorias materiales", {"Id", "Categoria"},
                            {static_cast<int>(TConsecutivo::ConsecutivoCategoriasMateriales)}),
        TablaDeMismosCampos("--------Materiales", "Tbl_App_Materiales", "Importación de materiales",
                            {"Id", "Nombre", "Categoria", "Costo", "CodigoDeBarras",
                             "CodigoInterno", "CampoExtra1", "CampoExtra2", "CampoExtra3"},
                            {static_cast<int>(TConsecutivo::ConsecutivoMateriales)}),
        TablaDeMismosCampos("--------MaterialesProductos", "Tbl_App_MaterialesProductos",
                            "Importación de materiales productos",
                            {"Producto", "Material", "Cantidad", "NomMaterial"}),
        TablaDeMismosCampos(
            "--------saldos ordenes produccion", "Tbl_App_SaldosOrdenesDeProduccion",
            "Importación de órdenes de producción",
            {"Id", "FechaInicio", "FechaFinal", "Lote", "QuienFabrico", "NoCajaFabrico",
             "QuienLibero", "NoCajaLibero", "QuienRecibio", "FechaRecibido",
             "EspecificacionesResguardo", "DatosExtras", "Liberado"},
            {0, QStringLiteral("OrdenesProduccion")}),
        TablaDeMismosCampos("--------KardexORdenesDeProduccion",
                            "Tbl_App_KardexOrdenesDeProduccion",
                            "Importación de detalle de ordenes de producción",
                            {"Saldo", "Producto", "Cantidad", "Conforme", "Inconforme",
                             "Entregados", "NomProducto"}),
    };
}

} // namespace zant::legacyimport
