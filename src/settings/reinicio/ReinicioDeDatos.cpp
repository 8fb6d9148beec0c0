/*
 * Backs up the database and then deletes the groups of data the caller did not ask to keep. A box
 * key links the tables: Cajas offers it to the dialog, Lideres ties some keys to others, and
 * Grupos gives the SQL that runs when the key is missing from conservar. ReiniciarDatos makes the
 * backup first, then goes through the groups in their listed order inside one GuardarDocumento
 * call and reports progress after each. The leader rule is not checked here; the caller has to
 * apply it.
 */
#include "settings/reinicio/ReinicioDeDatos.h"

#include "core/GuardadoDeDocumento.h"
#include "customers/Monedero.h"
#include "platform/db/DbError.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace zant::settings {

namespace {

// Key, caption and frame of each box, in display order. The key must match a Caja in Grupos
// exactly, or ticking the box protects nothing. Keys are read as Latin-1 and the other two as
// UTF-8, so accents belong only in captions and frame names.
constexpr std::array<TCajaDeReinicio, 39> Cajas{{
    {"Productos", "Catálogo de Productos", "Productos"},
    {"Componentes", "Componentes", "Productos"},
    {"SubProductos", "Sub Productos", "Productos"},
    {"Clientes", "Clientes", "Catálogos"},
    {"Proveedores", "Proveedores", "Catálogos"},
    {"Familias", "Familias", "Catálogos"},
    {"Usuarios", "Usuarios", "Catálogos"},
    {"Vendedores", "Vendedores", "Catálogos"},
    {"Activos", "Activos", "Finanzas"},
    {"Cuentas", "Cuentas", "Finanzas"},
    {"CategoriasFinanzas", "Categorías Finanzas", "Finanzas"},
    {"Cheques", "Cheques", "Finanzas"},
    {"MovimientosCuentas", "Movimientos Cuentas", "Finanzas"},
    {"Egresos", "Egresos/Otros Ingresos", "Finanzas"},
    {"Pasivos", "Pasivos", "Finanzas"},
    {"CuentasPorPagar", "Cuentas por Pagar", "Finanzas"},
    {"CategoriasMateriales", "Categorías Materiales", "Producción"},
    {"OrdenesProduccion", "Órdenes de Producción", "Producción"},
    {"Materiales", "Materiales", "Producción"},
    {"Ventas", "Registro de Ventas", "Ventas"},
    {"Facturas", "Facturas", "Ventas"},
    {"Cotizaciones", "Cotizaciones", "Ventas"},
    {"Creditos", "Créditos", "Ventas"},
    {"Apartados", "Apartados", "Ventas"},
    {"Remisiones", "Remisiones", "Ventas"},
    {"Monedero", "Monedero Electrónico", "Ventas"},
    {"Cortes", "Cortes de Caja", "Ventas"},
    {"Cambios", "Cambios de Mercancía", "Ventas"},
    {"Devoluciones", "Devoluciones", "Ventas"},
    {"Retiros", "Retiros de Efectivo", "Ventas"},
    {"Existencias", "Existencias", "Inventarios"},
    {"OrdenesCompra", "Ordenes de Compra", "Inventarios"},
    {"Compras", "Compras", "Inventarios"},
    {"Traspasos", "Traspasos", "Inventarios"},
    {"HistMercancias", "Mercancías", "Historiales"},
    {"HistBancos", "Bancos", "Historiales"},
    {"HistCuentas", "Cuentas x pagar/cobrar", "Historiales"},
    {"HistPasivos", "Pasivos", "Historiales"},
    {"HistActividades", "Actividades Usuarios", "Historiales"}, // guards no data
}};

// Boxes that can be ticked only while their leader is: "Facturas", for instance, can be kept only
// together with "Ventas".
constexpr std::array<const char*, 3> SiguenAProductos{"Componentes", "SubProductos", "Existencias"};
constexpr std::array<const char*, 1> SiguenAClientes{"Creditos"};
constexpr std::array<const char*, 1> SiguenAVentas{"Facturas"};
// A follower must also be a key in Cajas. No follower is itself a leader, so a change in one
// leader does not set off another.
constexpr std::array<TCajaLider, 3> Lideres{{
    {"Productos", SiguenAProductos},
    {"Clientes", SiguenAClientes},
    {"Ventas", SiguenAVentas},
}};

// One group: its box, its statements, then the tables whose numbering starts again at 1 (a table
// that refuses is left as it is; in "Traspasos" the second is tried only when the first went).
struct TGrupo
{
    const char* Caja;
    std::vector<const char*> Sentencias;
    // Empty for the groups that leave it out, so resetAutoNumber is not called for them.
    std::vector<const char*> Autonumeros = {};
};

// Built once, on the first call. The groups listed must number exactly GruposDeReinicio, which
// also sizes the dialog's bar; a larger constant would leave entries without a box. Some
// statements reach data of another group: "Ventas" sets Documento to 0 in the credits that are
// kept, and "Existencias" zeroes the stock of the products that stay.
const std::array<TGrupo, GruposDeReinicio>& Grupos()
{
    static const std::array<TGrupo, GruposDeReinicio> grupos{{
        {"Activos", {"DELETE FROM tbl_app_activos"}},
        {"MovimientosCuentas", {"DELETE FROM tbl_app_bancos"}},
        {"CategoriasFinanzas", {"DELETE FROM tbl_app_CategoriasFinanzas"}},
        {"CategoriasMateriales", {"DELETE FROM tbl_app_CategoriasMateriales"}},
        {"Facturas", {"DELETE FROM tbl_app_CFDIs", "DELETE FROM tbl_app_kardexcfdi", "DELETE FROM Tbl_App_SaldosCFDI",
                      "UPDATE Tbl_App_Consecutivos SET FacturaConsecutivo = 1"}},
        {"Cheques", {"DELETE FROM tbl_app_Cheques"}},
        {"Clientes", {"DELETE FROM tbl_app_Clientes"}, {"tbl_app_Clientes"}},
        {"Cotizaciones", {"DELETE FROM tbl_app_ComentariosCot", "DELETE FROM tbl_app_kardexcotizaciones", "DELETE FROM Tbl_App_SaldosCotizaciones"}},
        {"Componentes", {"DELETE FROM tbl_app_Componentes"}},
        {"Creditos", {"DELETE FROM tbl_app_credito", "DELETE FROM tbl_app_kardexcredito", "DELETE FROM Tbl_App_SaldosCredito"}},
        {"Cuentas", {"DELETE FROM tbl_app_CuentasBancos"}},
        {"Existencias", {"DELETE FROM tbl_app_Existencias", "UPDATE tbl_app_productos SET Existencia = 0"}},
        {"Familias", {"DELETE FROM tbl_app_Familias"}},
        {"Ventas", {"DELETE FROM tbl_app_kardex", "DELETE FROM tbl_app_kardexcanceladas", "DELETE FROM tbl_app_saldos",
                    "DELETE FROM tbl_app_saldoscanceladas", "UPDATE tbl_app_consecutivos SET Notas = 1",
                    "UPDATE tbl_app_credito SET Documento = 0"}},
        {"OrdenesCompra", {"DELETE FROM Tbl_App_Kardex_OrdenesDeCompra", "DELETE FROM Tbl_App_Saldos_OrdenesDeCompra"},
         {"Tbl_App_Saldos_OrdenesDeCompra"}},
        {"Apartados", {"DELETE FROM tbl_app_kardexapartados", "DELETE FROM Tbl_App_SaldosApartados", "DELETE FROM Tbl_App_SaldosPagosApartados"}},
        {"Compras", {"DELETE FROM tbl_app_kardexcompras", "DELETE FROM Tbl_App_SaldosCompras"}},
        {"Monedero", {"DELETE FROM tbl_app_kardexmonedero", "DELETE FROM tbl_app_monedero"}},
        {"OrdenesProduccion", {"DELETE FROM tbl_app_kardexordenesdeproduccion", "UPDATE Tbl_App_consecutivos SET OrdenesProduccion = 1",
                               "DELETE FROM Tbl_App_SaldosOrdenesDeProduccion"}},
        {"Remisiones", {"DELETE FROM tbl_app_kardexRemisiones", "DELETE FROM Tbl_App_SaldosRemisiones",
                        "UPDATE Tbl_App_consecutivos SET Remisiones = 1"}},
        {"Traspasos", {"DELETE FROM tbl_app_kardextraspasos", "DELETE FROM tbl_app_kardextraspasosalmacenes", "DELETE FROM Tbl_App_SaldosTraspasos",
                       "DELETE FROM Tbl_App_SaldosTraspasosAlmacenes"},
         {"Tbl_App_SaldosTraspasos", "Tbl_App_SaldosTraspasosAlmacenes"}},
        {"Materiales", {"DELETE FROM tbl_app_Materiales", "DELETE FROM tbl_app_MaterialesProductos"}},
        {"Egresos", {"DELETE FROM Tbl_App_MovimientosFinanzas"}},
        {"Pasivos", {"DELETE FROM Tbl_App_MovimientosPasivos", "DELETE FROM Tbl_App_Pasivos"}},
        {"Productos", {"DELETE FROM Tbl_App_Productos", "UPDATE Tbl_App_consecutivos SET Productos = 1"}},
        {"Proveedores", {"DELETE FROM Tbl_App_Proveedores"}},
        {"SubProductos", {"DELETE FROM Tbl_App_SubProductos"}},
        // The remaining user 1 logs in as "admin", its password unchanged.
        {"Usuarios", {"DELETE FROM Tbl_App_Usuarios WHERE Id > 1", "UPDATE Tbl_App_Usuarios SET Usuario = 'admin'"}},
        {"Vendedores", {"DELETE FROM Tbl_App_Vendedores"}},
        {"HistBancos", {"DELETE FROM Tbl_Hist_Bancos"}},
        {"HistCuentas", {"DELETE FROM Tbl_Hist_CuentasXPagarXCobrar"}},
        {"HistMercancias", {"DELETE FROM Tbl_Hist_Mercancias"}},
        {"HistPasivos", {"DELETE FROM Tbl_Hist_Pasivos"}},
        {"CuentasPorPagar", {"DELETE FROM TblCtrl_CuentasxPagar", "DELETE FROM TblCtrl_KardexCuentasxPagar"}},
        {"Cortes", {"DELETE FROM Tbl_App_CorteDeCaja"}},
        {"Cambios", {"DELETE FROM Tbl_App_KardexCambios", "DELETE FROM Tbl_App_SaldosCambios"}, {"Tbl_App_SaldosCambios"}},
        {"Devoluciones", {"DELETE FROM Tbl_App_KardexDevoluciones"}},
        {"Retiros", {"DELETE FROM Tbl_App_KardexRetiros"}},
    }};
    return grupos;
}

} // namespace

// A view of the constant table, valid for the whole run of the program; the dialog creates its
// boxes in this order.
std::span<const TCajaDeReinicio> CajasDeReinicio()
{
    return Cajas;
}

std::span<const TCajaLider> CajasLideres()
{
    return Lideres;
}

// Returns the path of the backup. conservar holds box keys: one without a group, such as
// "HistActividades", has no effect, and an empty set runs every group.
QString ReiniciarDatos(const QSqlDatabase& cnn, const QString& carpeta, const QDateTime& momento, const QSet<QString>& conservar,
                       const std::function<void(int)>& avance)
{
    // Folder and name are joined as they are, with no separator added.
    const QString respaldo = carpeta + customers::NombreRespaldo(momento);
    // The backup comes before the first deletion: if it fails with a DbError, the Refusal leaves
    // the function with the data untouched.
    try {
        db::backupDatabase(cnn, respaldo);
    } catch (const db::DbError&) {
        throw text::Refusal(QString::fromUtf8(customers::MensajeRespaldoFallido));
    }
    core::TGuardado guardado{cnn};
    // A failing statement is not caught in this lambda, so its exception ends the loop and the
    // later groups do not run.
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        int hechos = 0;
        for (const TGrupo& grupo : Grupos()) {
            const QString caja = QString::fromLatin1(grupo.Caja);
            // Deletion is the default: a group is skipped only when its key is in the set.
            const bool corre = !conservar.contains(caja);
            if (corre) {
                documento.Paso(caja);
                for (const char* sentencia : grupo.Sentencias) db::exec(documento.Conexion(), QString::fromLatin1(sentencia));
                // Comes after the deletions, which have emptied these tables, so the numbers from
                // 1 are free again.
                for (const char* tabla : grupo.Autonumeros) {
                    // A table that refuses must not stop the reset, so the error ends only this
                    // inner loop: in "Traspasos" a failure on the first table skips the second,
                    // and the next group still runs.
                    try {
                        db::resetAutoNumber(documento.Conexion(), QString::fromLatin1(tabla), 1);
                    } catch (const db::DbError&) {
                        break; // a table without numbering of its own keeps it
                    }
                }
            }
            // "Existencias" moves the bar only when it runs.
            if (corre || caja != QLatin1String("Existencias")) ++hechos;
            // Called for kept groups too. With "Existencias" kept, the eleven groups before it
            // give 1 to 11, "Existencias" gives 11 again and the last group gives 37.
            if (avance) avance(hechos);
        }
    });
    return respaldo;
}

} // namespace zant::settings
