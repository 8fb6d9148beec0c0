/*
 * Prepares the database rows and print settings that the cash desk tests start from, and catches
 * the tickets they produce. SetUp registers a preview handler that records each report instead of
 * showing it, and TearDown removes it. Articulo, Monedero and Nota write rows straight into the
 * main database, while Apartado goes through the real sale and layaway classes. Existencia and
 * Cuantos read the results back. Articles should be stored before a test reads or moves their
 * stock.
 */
#include "CajaFixture.h"

#include "core/RegistroDeVentanas.h"
#include "platform/report/Report.h"
#include "sales/GuardadoApartado.h"
#include "sales/VentaEnCurso.h"
#include "support/PlantillasDeLaTienda.h"

#include <QFileInfo>

#include <QDateTime>

namespace zant::test {

void CajaFixture::SetUp()
{
    ProductosFixture::SetUp();
    // The base may have skipped the test, and its skip does not end this method.
    if (IsSkipped())
        return;
    sesion.RutaSistema = carpeta.path() + QLatin1Char('/');
    // The templates must be in place before a ticket is made from them.
    CopiarPlantillas(sesion.RutaSistema);
    // Tickets are previewed by default, so that no printer is needed.
    sesion.ConfImpVenta = 1;
    sesion.ConfCImpVenta = 1;
    sesion.ConfHImpVenta = 2;
    // The handler captures this fixture, so it must not outlive it; TearDown takes care of that.
    core::RegistrarPrevisualizacion([this](report::Report& reporte, const QString&) {
        // The pages exist only once the report is prepared, so this comes before reading their
        // texts.
        reporte.prepare();
        previsualizados << QFileInfo(reporte.fileName()).fileName();
        QStringList textos;
        for (const auto& pagina : reporte.prepared().pages)
            for (const auto& objeto : pagina.items)
                textos << objeto.text;
        // One entry per report, added along with its file name, so the same index in both lists
        // refers to the same ticket.
        textosPrevisualizados << textos.join(u'\n');
    });
}

void CajaFixture::TearDown()
{
    // Removed first, so that no later preview reaches a fixture that is being destroyed.
    core::RegistrarPrevisualizacion({});
    ProductosFixture::TearDown();
}

// The price is fixed at 10; tests that need another one give it in the lines of Nota.
void CajaFixture::Articulo(int id, double existencia)
{
    Producto(id, {{QStringLiteral("Nombre"), QStringLiteral("Producto %1").arg(id)},
                  {QStringLiteral("Precio1"), 10},
                  {QStringLiteral("Existencia"), existencia}});
}

void CajaFixture::Monedero(int id, const QString& codigo, double cantidad)
{
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_Monedero (Id, CodigoMonedero, Cantidad) VALUES (:id, :c, :q)"),
                {{QStringLiteral("id"), id}, {QStringLiteral("c"), codigo}, {QStringLiteral("q"), cantidad}});
}

// Writes a paid sale with its lines and leaves the stock alone. A test that sets 10 in stock and
// cancels a note of 2 therefore expects 12.
void CajaFixture::Nota(int id, const QList<TLineaDePrueba>& lineas, const QVariantMap& columnas)
{
    double total = 0;
    for (const TLineaDePrueba& l : lineas)
        total += l.Precio * l.Cantidad;
    const QString fecha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVariantMap cabecera{{QStringLiteral("Id"), id},         {QStringLiteral("Total"), total},
                         {QStringLiteral("Efectivo"), total}, {QStringLiteral("EfectivoPagado"), total},
                         {QStringLiteral("Tipo"), QStringLiteral("venta")}, {QStringLiteral("Fecha"), fecha},
                         {QStringLiteral("Usuario"), 1},      {QStringLiteral("Factura"), QStringLiteral("0")}};
    // Values from the caller replace the defaults or add columns: {"Usuario", 11} takes the place
    // of user 1, and "Corte" is added. They affect the header, not the lines.
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
        cabecera.insert(it.key(), it.value());
    // Columns and placeholders come from the same key list, so they stay paired whatever columns
    // were added.
    const QStringList nombres = cabecera.keys();
    QStringList marcas;
    for (const QString& n : nombres)
        marcas << u':' + n;
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_saldos (%1) VALUES (%2)").arg(nombres.join(u','), marcas.join(u',')),
                cabecera);
    // Lines of note 7 get ids 700, 701 and so on. Past 100 lines they would run into those of note
    // 8.
    int linea = id * 100;
    for (const TLineaDePrueba& l : lineas) {
        // Prices include 16% tax. For 2 units at 10, the net price is 8.62, the net amount 17.24
        // and the tax 2.76, which add up to 20.
        const double siva = l.Precio / 1.16;
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, Precio, Subtotal, Total, "
                                   "PrecioSIVA, SubTotalIVA, Iva, IEPS, TotalIVA, Monedero, MonederoId, Movimiento, Fecha, Tipo, "
                                   "Usuario, ExAct) VALUES (:id, :saldo, :codigo, :nombre, :cantidad, :precio, :subtotal, :total, "
                                   ":siva, :subiva, 16, 0, :iva, :monedero, :monid, :mov, :fecha, 'venta', 1, 0)"),
                    {{QStringLiteral("id"), linea++},
                     {QStringLiteral("saldo"), id},
                     {QStringLiteral("codigo"), l.Codigo},
                     {QStringLiteral("nombre"), QStringLiteral("Producto %1").arg(l.Codigo)},
                     {QStringLiteral("cantidad"), l.Cantidad},
                     {QStringLiteral("precio"), l.Precio},
                     {QStringLiteral("subtotal"), l.Precio * l.Cantidad},
                     {QStringLiteral("total"), total},
                     {QStringLiteral("siva"), siva},
                     {QStringLiteral("subiva"), siva * l.Cantidad},
                     {QStringLiteral("iva"), siva * l.Cantidad * 0.16},
                     {QStringLiteral("monedero"), l.Monedero},
                     {QStringLiteral("monid"), l.MonederoId},
                     {QStringLiteral("mov"), l.Movimiento},
                     {QStringLiteral("fecha"), fecha}});
    }
}

// Stores a layaway of one item at 500 with 100 paid in cash, so 400 is still owed, and returns its
// id. It also inserts client 5, so a second call in the same test would insert that client again.
int CajaFixture::Apartado()
{
    sesion.ConfImpApartado = 1;
    sesion.ConfCImpApartado = 1;
    sesion.ConfHImpApartado = 0;
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (5, 'Rosa Pérez')"));
    sales::TVentaEnCurso venta;
    sales::TClienteVenta cliente;
    cliente.Id = 5;
    venta.PonerCliente(cliente);
    venta.AgregarLinea({QStringLiteral("1"), QStringLiteral("Mueble"), 1, 500, 0});
    EXPECT_FALSE(venta.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QStringLiteral("100")));
    return sales::GuardadoApartado(1, false).Nuevo(venta, {});
}

double CajaFixture::Existencia(int producto)
{
    return ValorPrincipal(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :id"),
                          {{QStringLiteral("id"), producto}})
        .toDouble();
}

// Table and condition are pasted in as text, so a caller may give an alias or a subquery; values
// belong in params.
int CajaFixture::Cuantos(const QString& tabla, const QString& condicion, const QVariantMap& params)
{
    return ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, condicion), params).toInt();
}

} // namespace zant::test
