/*
 * Fills an empty main database with a small, linked set of sample rows and then moves the id
 * counters past them. The work is one function: it stops if a product already exists, otherwise it
 * runs its statements inside a single GuardarRegistro call. Ids are written out by hand and later
 * statements refer to earlier ones, so rows that others point to are inserted first: families and
 * suppliers before products, products before their barcodes and costs, customer categories and
 * salespeople before customers. Adding or removing a row means adjusting its counter at the end as
 * well.
 */
#include "programa/CatalogoDeDemostracion.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <utility>

namespace zant::programa {

void LlenarCatalogoDeDemostracion(const QSqlDatabase& cnn)
{
    // Any row at all gives a valid value. Only the products table is looked at, so the other
    // tables are expected to hold none of the fixed ids used below.
    if (db::scalar(cnn, QStringLiteral("SELECT 1 FROM tbl_app_productos LIMIT 1")).isValid())
        return;
    // The check above stays outside, so a database that already has products never enters the
    // save. The lambda does not need the open document it receives and leaves it unnamed.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        // The ids 1 to 3 are what the products below carry in Familia.
        db::exec(cnn,
                 QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre, Porcentaje) VALUES "
                                "(1, 'Abarrotes', 20), (2, 'Bebidas', 25), (3, 'Limpieza', 30)"));
        db::exec(
            cnn,
            QStringLiteral(
                "INSERT INTO tbl_app_proveedores (Id, Nombre, RFC, Telefono, Ciudad) VALUES "
                "(1, 'Distribuidora del Centro', 'DCE010101AB1', '33 1234 5678', 'Guadalajara'), "
                "(2, 'Abastos del Norte', 'ANO020202CD2', '81 8765 4321', 'Monterrey')"));
        // The last two values of a row are Familia and Proveedor: the water, ending in 2, 2,
        // belongs to 'Bebidas' and is supplied by 'Abastos del Norte'. Products without a
        // description get an empty text, not NULL. Columns not named here are left to the table's
        // defaults.
        db::exec(
            cnn,
            QStringLiteral(
                "INSERT INTO tbl_app_productos (Id, Nombre, Descripcion, Costo, Precio1, Precio2, "
                "Existencia, CodigoDeBarras, CodigoProveedor, Familia, Proveedor) VALUES "
                "(1, 'Arroz blanco súper extra 1 kg', 'Grano largo', 18.5, 26, 24.5, 48, "
                "'7501000000017', 'AR-1', 1, 1), "
                "(2, 'Agua natural 1.5 L', '', 7.2, 12, 11, 120, '7501000000024', 'AG-15', 2, 2), "
                "(3, 'Refresco de cola 600 ml', '', 9.8, 17, 16, 75, '7501000000031', 'RC-600', 2, "
                "2), "
                "(4, 'Detergente en polvo 1 kg', 'Aroma floral', 24, 38.9, 36, 22, "
                "'7501000000048', 'DP-1', 3, 1), "
                "(5, 'Aceite vegetal 900 ml', '', 29.9, 42.5, 40, 30, '7501000000055', 'AV-900', "
                "1, 1)"));
        // Both codes lead to product 1, next to the main barcode in its own row. The second has
        // letters and hyphens, so a code must not be assumed to be a number.
        db::exec(cnn,
                 QStringLiteral("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES "
                                "(1, 1, '7509999000011'), (2, 1, 'ARROZ-CAJA-12')"));
        const QDate hoy = QDate::currentDate();
        // Three purchases of product 1, newest first: today at 18.5, 12 units, supplier 1; 30 days
        // ago at 17.5, 11 units, supplier 2; 60 days ago at 16.5, 10 units, supplier 1. The newest
        // cost equals the Costo of product 1 above, so the two must be changed together. The date
        // is read once, before the loop, so the steps stay exactly 30 days apart even if midnight
        // passes.
        for (int i = 0; i < 3; ++i)
            db::exec(cnn,
                     QStringLiteral("INSERT INTO Tbl_App_HistorialCostos (Producto, Fecha, Costo, "
                                    "Compra, Proveedor) "
                                    "VALUES (1, :fecha, :costo, :compra, :proveedor)"),
                     {{QStringLiteral("fecha"),
                       db::dbDateTime(QDateTime(hoy.addDays(-30 * i), QTime(10, 15)))},
                      {QStringLiteral("costo"), 18.5 - i},
                      {QStringLiteral("compra"), 12 - i},
                      {QStringLiteral("proveedor"), 1 + i % 2}});
        // Customers point to these ids through Categoria, so they come before the customers.
        db::exec(cnn, QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES "
                                     "(1, 'Mostrador'), (2, 'Mayoreo'), (3, 'Empresas')"));
        // Inserted before the customers, whose Vendedor holds one of these ids. The third has an
        // empty Correo, so the samples include a salesperson without mail.
        db::exec(
            cnn,
            QStringLiteral(
                "INSERT INTO tbl_app_vendedores (Id, Nombre, Direccion, TelCelular, Correo) VALUES "
                "(1, 'Ricardo Flores Aguilar', 'Calle Independencia 410, Guadalajara', '33 1890 "
                "4521', "
                "'ricardo.flores@correo.mx'), "
                "(2, 'Claudia Jiménez Soto', 'Av. Revolución 1022, Monterrey', '81 1123 7788', "
                "'claudia.jimenez@correo.mx'), "
                "(3, 'Arturo Navarro Vega', 'Calle Allende 77, Puebla', '222 318 6640', '')"));
        // Categoria and Vendedor refer to the rows just inserted. Customers 3 and 5 have Credito 0
        // with limit and days also 0, while the others have credit with both set. Customer 5 has
        // Vendedor 0, which matches none of the salespeople, so code reading these rows must cope
        // with a customer who has none.
        db::exec(
            cnn,
            QStringLiteral(
                "INSERT INTO tbl_app_clientes (Id, Nombre, RazonSocial, RFC, Direccion, Numeroext, "
                "CP, c_Pais, Pais, c_Estado, Estado, Municipio, Colonia, Ciudad, Telefono, Correo, "
                "Categoria, "
                "Credito, LimiteCredito, DiasCredito, Vendedor, UsoCFDi, RegimenFiscal) VALUES "
                "(1, 'María Guadalupe Hernández López', 'María Guadalupe Hernández López', "
                "'HELG850312QW5', "
                "'Av. Vallarta', '1520', '44160', 'MEX', 'México', 'JAL', 'Jalisco', "
                "'Guadalajara', 'Americana', "
                "'Guadalajara', '33 3615 2040', 'lupita.hernandez@correo.mx', 1, 1, 5000, 15, 1, "
                "'G03', '612'), "
                "(2, 'Abarrotes La Esperanza', 'Abarrotes La Esperanza S.A. de C.V.', "
                "'ALE090415HT3', "
                "'Calle Morelos', '88', '64000', 'MEX', 'México', 'NLE', 'Nuevo León', "
                "'Monterrey', 'Centro', "
                "'Monterrey', '81 8342 1177', 'compras@abarroteslaesperanza.mx', 2, 1, 20000, 30, "
                "2, 'G01', '601'), "
                "(3, 'José Luis Ramírez Torres', 'José Luis Ramírez Torres', 'RATL780921M84', "
                "'Calle 5 de Mayo', '214', '72000', 'MEX', 'México', 'PUE', 'Puebla', 'Puebla', "
                "'Centro', "
                "'Puebla', '222 246 3390', 'jl.ramirez@correo.mx', 1, 0, 0, 0, 3, 'S01', '605'), "
                "(4, 'Fonda Doña Chela', 'Graciela Martínez Ruiz', 'MARG700105LP2', 'Av. Juárez', "
                "'45', "
                "'06050', 'MEX', 'México', 'CMX', 'Ciudad de México', 'Cuauhtémoc', 'Centro', "
                "'Ciudad de México', '55 5512 8890', 'fonda.chela@correo.mx', 2, 1, 8000, 15, 1, "
                "'G03', '626'), "
                "(5, 'Ana Sofía Castillo Méndez', 'Ana Sofía Castillo Méndez', 'CAMA920630SD1', "
                "'Calle Hidalgo', '310', '76000', 'MEX', 'México', 'QUE', 'Querétaro', "
                "'Querétaro', 'Centro', "
                "'Querétaro', '442 212 0456', 'anasofia.castillo@correo.mx', 1, 0, 0, 0, 0, 'S01', "
                "'616'), "
                "(6, 'Taller Mecánico Hermanos Ortiz', 'Servicios Automotrices Ortiz S. de R.L. de "
                "C.V.', "
                "'SAO150820KJ7', 'Blvd. Adolfo López Mateos', '1201', '37000', 'MEX', 'México', "
                "'GUA', "
                "'Guanajuato', 'León', 'Centro', 'León', '477 713 5522', "
                "'taller@hermanosortiz.mx', 3, 1, "
                "15000, 30, 2, 'G03', '601')"));
        // The finance categories, which are also the reasons a cash withdrawal asks for.
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES "
                                     "(1, 'Pago a proveedor'), (2, 'Gastos de operación'), "
                                     "(3, 'Depósito bancario'), (4, 'Otros gastos')"));
        // The counters go past the rows, so that a row the user adds takes a free number. Kind of
        // counter (families, suppliers, salespeople, customer categories, finance categories, extra
        // barcodes) and its next number.
        const std::pair<int, int> contadores[] = {{1, 4}, {2, 3}, {5, 4}, {6, 4}, {9, 5}, {31, 3}};
        // A counter is only ever raised. With three families the next number is 4: a stored NULL
        // or 2 becomes 4, while a stored 10 stays. A counter whose row does not exist is not
        // created, because this is an update.
        for (const auto& [tipo, siguiente] : contadores)
            db::exec(cnn,
                     QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :siguiente "
                                    "WHERE Id = :tipo AND COALESCE(Consecutivo, 0) < :siguiente"),
                     {{QStringLiteral("tipo"), tipo}, {QStringLiteral("siguiente"), siguiente}});
        // Six customers give 7 and five products give 6. The two counters are columns of the same
        // row, so each has its own CASE: one can be raised while the other keeps a higher value,
        // which a single WHERE could not do. Without a WHERE the statement covers the whole table.
        db::exec(cnn,
                 QStringLiteral(
                     "UPDATE tbl_app_consecutivos SET "
                     "Clientes = CASE WHEN COALESCE(Clientes, 0) < 7 THEN 7 ELSE Clientes END, "
                     "Productos = CASE WHEN COALESCE(Productos, 0) < 6 THEN 6 ELSE Productos END"));
    });
}

} // namespace zant::programa
