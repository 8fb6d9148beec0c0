/*
 * Builds and takes down the small shop that the inventory tests share. `SetUp` runs the base
 * fixture first, then creates the screens behind the global form pointers and stores the products,
 * materials and bill rows; `TearDown` releases the screens before the base fixture goes. Materials
 * must be stored before the bill lines that refer to them, because those lines copy the material's
 * name from its row. `ElegirEnElBuscador` works through the same global finder pointer, so it
 * needs a fixture that is set up.
 */
#include "ProduccionFixture.h"

#include "backoffice/inventory/BuscaOrdenesProd.h"
#include "backoffice/inventory/CategMateriales.h"
#include "backoffice/inventory/RegistroInventario.h"
#include "products/BuscaProductos.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QLineEdit>

namespace zant::test {

void ProduccionFixture::SetUp()
{
    ProductosFixture::SetUp();
    if (IsSkipped())
        return;
    sesion.RutaSistema = carpeta.path() + QStringLiteral("/");
    backoffice::RegistrarInventario();
    FrmBuscaOrdenesProd = new TFrmBuscaOrdenesProd;
    FrmCategMateriales = new TFrmCategMateriales;
    buscador = std::make_unique<TFrmBuscaProductos>();
    // `buscador` owns the finder; the global is a plain pointer to it and must not be deleted.
    FrmBuscaProductos = buscador.get();
    Producto(ProductoF, {{"Nombre", QStringLiteral("F")}, {"CodigoDeBarras", QStringLiteral("7501")}, {"Existencia", 3}});
    Producto(ProductoG, {{"Nombre", QStringLiteral("G")}, {"CodigoDeBarras", QStringLiteral("7502")}, {"Existencia", 5}});
    Material(1, QStringLiteral("M1"));
    Material(2, QStringLiteral("M2"));
    Material(3, QStringLiteral("M3"));
    MaterialDe(ProductoF, 1, 2.5);
    MaterialDe(ProductoF, 2, 0.5);
    MaterialDe(ProductoF, 3, 4);
}

void ProduccionFixture::TearDown()
{
    // Cleared before the owner lets go, so the global never points to a destroyed finder.
    FrmBuscaProductos = nullptr;
    buscador.reset();
    delete FrmBuscaOrdenesProd;
    FrmBuscaOrdenesProd = nullptr;
    delete FrmCategMateriales;
    FrmCategMateriales = nullptr;
    // Leaves these two finder callers with an empty delivery, so that none set during one test is
    // carried into the next.
    for (int kind : {products::LlamadorMateriales, products::LlamadorOrdenProduccion})
        products::RegistrarEntregaDelBuscador(kind, {});
    ProductosFixture::TearDown();
}

void ProduccionFixture::Material(int id, const QString& nombre, int categoria, const QString& barras,
                                 const QString& interno)
{
    EnPrincipal("INSERT INTO Tbl_App_Materiales (Id, Nombre, Categoria, Costo, CodigoDeBarras, CodigoInterno) "
                "VALUES (:id, :n, :c, 1, :b, :i)",
                {{"id", id}, {"n", nombre}, {"c", categoria}, {"b", barras}, {"i", interno}});
}

void ProduccionFixture::MaterialDe(int producto, int material, double cantidad)
{
    // Selecting from the materials table fills in the name. If the material's Id doesn't exist the
    // select yields no row, and no line is stored.
    EnPrincipal("INSERT INTO Tbl_App_MaterialesProductos (Producto, Material, NomMaterial, Cantidad) "
                "SELECT :p, Id, Nombre, :c FROM Tbl_App_Materiales WHERE Id = :m",
                {{"p", producto}, {"m", material}, {"c", cantidad}});
}

double ProduccionFixture::Existencia(int producto)
{
    return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}}).toDouble();
}

void ElegirEnElBuscador(DialogScript& script, const QString& codigo)
{
    // This only queues the steps; they run when the finder opens. The code is captured by value
    // because the callback can outlive this call.
    script.expectModal(QStringLiteral("FrmBuscaProductos")).acceptModal([codigo](QDialog*) {
        Control<QLineEdit>(*FrmBuscaProductos, "Edit2")->setText(codigo);
        FrmBuscaProductos->BusquedaPorCodigo();
        FrmBuscaProductos->Elegir();
    });
}

} // namespace zant::test
