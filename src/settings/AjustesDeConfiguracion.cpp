/*
 * Describes the configuration screen as fixed tables: which settings exist, by numeric id, where
 * each is stored, what gates it and under which caption it appears. Plain settings and on/off
 * switches live in two separate tables whose ids do not overlap, and a third lists the ticket
 * pages. The settings table takes four ids from each ticket page when it is first built, so a page
 * added there appears in it by itself. The lookups by id return pointers into these tables, or
 * null. Two small helpers turn screen values into text.
 */
#include "settings/AjustesDeConfiguracion.h"

#include <algorithm>

namespace zant::settings {

namespace {
// Short names that keep the table rows on one line: C is TAlmacen::Empresa and W is
// TAlmacen::Estacion. Both have the same type, so a swapped letter still compiles and only sends
// the setting to the other store.
constexpr TAlmacen C = TAlmacen::Empresa;
constexpr TAlmacen W = TAlmacen::Estacion;
using G = TCompuerta;
} // namespace

// The table is built by the lambda on the first call and never changes afterwards, so references
// and pointers into it stay valid for the rest of the program. C++ guarantees that the
// initialisation of the local static runs once, even with several threads.
const std::vector<TAjusteDePantalla>& AjustesDeLaPantalla()
{
    static const std::vector<TAjusteDePantalla> tabla = [] {
        // Each row gives id, store, gate and caption. The id is the key, not the caption: 17, 36
        // and 37 share one caption, and so do 38 and 40. A new id must also be absent from
        // Interruptores and PaginasDeTicket, because a lookup stops at the first match.
        std::vector<TAjusteDePantalla> t{
            {2, C, G::DatosEmpresa, "Nombre de la Empresa"},
            {3, C, G::DatosEmpresa, "Calle"},
            {4, C, G::DatosEmpresa, "Número Ext."},
            {5, C, G::DatosEmpresa, "Teléfono"},
            {6, C, G::DatosEmpresa, "Correo Electrónico"},
            {7, C, G::DatosEmpresa, "Contacto 3"},
            {8, C, G::DatosEmpresa, "Contacto 4"},
            {9, C, G::DatosEmpresa, "Lugar de Expedición:"},
            {15, C, G::DatosEmpresa, "Razón Social"},
            {16, C, G::DatosEmpresa, "RFC"},
            {17, C, G::Siempre, "Mensajes Ticket de Venta"},
            {18, C, G::Inventarios, "No bloquear si no hay existencias"},
            {35, C, G::Siempre, "Puerto:"},
            {36, C, G::Siempre, "Mensajes Ticket de Venta"},
            {37, C, G::Siempre, "Mensajes Ticket de Venta"},
            {38, C, G::Siempre, "Mensajes Cotización"},
            {40, C, G::Siempre, "Mensajes Cotización"},
            {75, C, G::Caja, "Logitud del Código:"},
            {76, C, G::Caja, "Identificación, Longitud:"},
            {77, C, G::Caja, "Identificación, Identificador:"},
            {78, C, G::Caja, "PLU, Posición:"},
            {79, C, G::Caja, "PLU, Longitud:"},
            {80, C, G::Caja, "Peso, Posición:"},
            {81, C, G::Caja, "Peso, Longitud:"},
            {82, C, G::Caja, "Peso, Enteros:"},
            {83, C, G::Caja, "Activar PLU"},
            {93, W, G::Caja, "Activar Ventas Gráficas"},
            {94, W, G::Caja, "Ancho Panel Familias:"},
            {95, W, G::Caja, "Alto Botón Familias:"},
            {96, W, G::Caja, "Ancho Panel Productos:"},
            {97, W, G::Caja, "Nombre del Producto"},
            {98, W, G::Caja, "Ancho Botón Producto:"},
            {99, W, G::Caja, "Alto Botón Producto:"},
            {102, W, G::Ticket, "Usar Impresión Dual"},
            {103, W, G::Ticket, "2da. Opción Impresora Laser de nombre:"},
            {104, W, G::Ticket, "Usar Impresión Dual (crédito)"},
            {105, W, G::Ticket, "2da. Opción Impresora Laser de nombre: (crédito)"},
            {106, W, G::Siempre, "Activar Báscula"},
            {107, W, G::Siempre, "Puerto"},
            {108, W, G::Siempre, "Parity"},
            {109, W, G::Siempre, "Byte Size"},
            {110, W, G::Siempre, "Stop Bit"},
            {114, W, G::Caja, "Activar Sub-productos"},
            {124, W, G::Siempre, "Posición:"},
            {125, C, G::Siempre, "Límite de Efectivo en Caja:"},
            {140, C, G::Siempre, "Número Int."},
            {141, C, G::Siempre, "Colonia"},
            {142, C, G::Siempre, "Localidad"},
            {143, C, G::Siempre, "Estado"},
            {144, C, G::Siempre, "C.P."},
            {145, C, G::Siempre, "Municipio"},
            {146, C, G::Siempre, "Regimen Fiscal"},
            {163, W, G::Siempre, "BPS"},
            {164, W, G::Siempre, "Data Send"},
            {165, C, G::Siempre, "Límite de días de crédito vencido:"},
            {167, W, G::Siempre, "Modelo de Báscula"},
            {178, C, G::Siempre, "Panel de actualizaciones"},
            {198, C, G::Siempre, "Datos Sucursal, Calle"},
            {199, C, G::Siempre, "Datos Sucursal, Número Ext."},
            {200, C, G::Siempre, "Datos Sucursal, Número Int."},
            {201, C, G::Siempre, "Datos Sucursal, Colonia"},
            {202, C, G::Siempre, "Datos Sucursal, Localidad"},
            {204, C, G::Siempre, "Datos Sucursal, Municipio"},
            {205, C, G::Siempre, "Datos Sucursal, Estado"},
            {207, C, G::Siempre, "Datos Sucursal, C.P."},
            {217, C, G::Siempre, "País"},
            {222, C, G::Siempre, "Giro:"},
            {223, C, G::Siempre, "Actividad Económica (Código):"},
        };
        // The four settings of each ticket page.
        for (const auto& p : PaginasDeTicket())
            for (int id : {p.IdTipo, p.IdNombre, p.IdCopias, p.IdModo})
                t.push_back({id, W, G::Ticket, p.Pagina});
        // The ticket ids were appended at the end but belong in between: 41 to 68 fall between 40
        // and 75, and 115 to 118 between 114 and 124. Ids are unique, so it does not matter that
        // std::sort leaves the order of equal elements open.
        std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
        return t;
    }();
    return tabla;
}

// Walks the table from the start, which is cheap at this size. Id 42 finds a row that came from
// the "Venta en Efectivo" page, stored under W. Id 24 gives null, because it is a switch and
// belongs to Interruptor. Callers have to test for null.
const TAjusteDePantalla* AjusteDePantalla(int id)
{
    // The loop variable must remain a reference: the address of a copy would be invalid as soon as
    // the method returned. The caller does not own what it receives.
    for (const auto& a : AjustesDeLaPantalla())
        if (a.Id == id)
            return &a;
    return nullptr;
}

// Each row holds id, store, control name, caption, page and group, and for some a manual counter.
// Rows that name no counter take the field's default. The control name is the link to the screen's
// checkbox, so the two have to be renamed together.
const std::vector<TInterruptor>& Interruptores()
{
    using K = TContadorManual;
    // The rows are not in id order, as 24, 197, 100 shows; those of the same page and group stand
    // together instead. Three switches carry a counter, the ones about ids given by hand: 179 for
    // Clientes, 137 for Remisiones and 136 for Productos. Mind the wording of the captions: 131
    // and 209 say that stock is not deducted when they are on, while 210 says that it is.
    static const std::vector<TInterruptor> tabla{
        {24, C, "ChkCategorias", "Pedir cantidad después de leer código", "Pantallas", "Opciones Pantalla de Caja"},
        {197, C, "ChkSumarProductos", "Sumar productos repetidos en captura", "Pantallas", "Opciones Pantalla de Caja"},
        {100, C, "ChkBloVendedor", "Fijar Vendedor", "Pantallas", "Opciones Pantalla de Caja"},
        {101, C, "ChkBloPrecios", "Fijar Precios", "Pantallas", "Opciones Pantalla de Caja"},
        {161, C, "ChkSiempreVendedor", "Forzar selección de Vendedor", "Pantallas", "Opciones Pantalla de Caja"},
        {120, W, "ChkTeclado", "Mostrar Teclado Numérico", "Pantallas", "Opciones Pantalla de Caja"},
        {121, C, "ChkMuestraDolares", "Mostrar Total en Dólares", "Pantallas", "Opciones Pantalla de Caja"},
        {123, C, "ChkOrdenAlfabetico", "Notas en Orden Alfabético", "Pantallas", "Opciones Pantalla de Caja"},
        {180, C, "ChkImagenesCodBarras", "Imágenes en base a Cod. de Barras", "Pantallas", "Opciones Pantalla de Caja"},
        {218, W, "ChkImagenVentas", "Imagen de producto en pantalla de ventas", "Pantallas", "Opciones Pantalla de Caja"},
        {219, W, "ChkImagenBusqueda", "Imagen de producto en búsqueda", "Pantallas", "Opciones Pantalla de Caja"},
        {214, C, "ChkPrecioEspecialSIVA", "Precios SIN IVA en precios manuales", "Pantallas", "Opciones Pantalla de Caja"},
        {74, C, "ChkCantidadPagada", "Forzar captura de pago.", "Pantallas", "Opciones Pantalla de Cobro"},
        {119, C, "ChkSiempreBancos", "Forzar afectación a bancos", "Pantallas", "Opciones Pantalla de Cobro"},
        {122, C, "ChkCreditoAutomatico", "Enviar a crédito automáticamente.", "Pantallas", "Opciones Pantalla de Cobro"},
        {131, C, "ChkExistenciaApartados", "NO descontar existencias en apartados", "Pantallas", "Opciones Pantalla de Cobro"},
        {173, C, "ChkVenApa", "Solicitar Fecha de Vencimiento en Apartados", "Pantallas", "Opciones Pantalla de Cobro"},
        {208, W, "ChkCajonSImpresion", "Abrir Cajón aún sin imprimir", "Pantallas", "Opciones Pantalla de Cobro"},
        {209, C, "ChkDescontarPendiente", "No descontar existencias en entrega parcial o pendiente", "Pantallas", "Opciones Pantalla de Cobro"},
        {210, C, "ChkDescontarOrden", "Descontar existencias desde asignación en orden de trabajo.", "Pantallas", "Opciones Pantalla de Cobro"},
        {215, C, "ChkRetirosAEgresos", "Retiros de Efectivo a Egresos", "Pantallas", "Opciones Pantalla de Cobro"},
        {179, C, "ChkIdClientesManual", "Id Manual", "Pantallas", "Opciones Pantalla de Clientes", K::Clientes},
        {151, C, "ChkRemAut", "Cobro y asignación de Remisiones automáticas", "Inventarios", "Ventas"},
        {162, C, "ChkMotOpc", "Motivos obligatorios", "Inventarios", "Ventas"},
        {137, C, "ChkIdRem", "Permitir asignar manualmente Id de remisiones", "Inventarios", "Ventas", K::Remisiones},
        {133, C, "ChkAjustesAuto", "Realizar Ajustes Automáticamente", "Inventarios", "Inventario Físico"},
        {135, C, "ChkPonderacion", "Hacer ponderación de costos", "Inventarios", "Inventario Físico"},
        {136, C, "ChkIdManual", "Permitir asignar manualmente el ID", "Inventarios", "Catálogo de Productos", K::Productos},
        {139, C, "ChkPermRep", "Permitir códigos repetidos", "Inventarios", "Catálogo de Productos"},
        {160, C, "ChkBarrasPrioritario", "Código de barras prioritario en búsqueda", "Inventarios", "Catálogo de Productos"},
        {134, C, "ChkUtilizaCeros", "Incluir ceros (0) en el PLU", "Etiquetas EAN13", ""},
        {174, C, "ChkEAN13", "Activar Múltiples PLU's", "Etiquetas EAN13", ""},
        {176, C, "ChkValeCambio", "Imprimir Vale", "Tickets", "Cambios"},
    };
    return tabla;
}

// The counterpart of AjusteDePantalla for switches, with the same rules for null and ownership. Id
// 137 finds "ChkIdRem", while 41 gives null because it belongs to a ticket page.
const TInterruptor* Interruptor(int id)
{
    for (const auto& i : Interruptores())
        if (i.Id == id)
            return &i;
    return nullptr;
}

// Thirty-two names in alphabetical order, with the capital under D as "Distrito Federal" and
// "Estado de México" under E. Changing a spelling or the order affects any place that keeps a
// state by its text or its index.
const QStringList& EstadosDeSucursal()
{
    static const QStringList lista{
        QStringLiteral("Aguascalientes"), QStringLiteral("Baja California"), QStringLiteral("Baja California Sur"),
        QStringLiteral("Campeche"), QStringLiteral("Chiapas"), QStringLiteral("Chihuahua"),
        QStringLiteral("Coahuila de Zaragoza"), QStringLiteral("Colima"), QStringLiteral("Distrito Federal"),
        QStringLiteral("Durango"), QStringLiteral("Estado de México"), QStringLiteral("Guanajuato"),
        QStringLiteral("Guerrero"), QStringLiteral("Hidalgo"), QStringLiteral("Jalisco"), QStringLiteral("Michoacán"),
        QStringLiteral("Morelos"), QStringLiteral("Nayarit"), QStringLiteral("Nuevo León"), QStringLiteral("Oaxaca"),
        QStringLiteral("Puebla"), QStringLiteral("Querétaro"), QStringLiteral("Quintana Roo"),
        QStringLiteral("San Luis Potosí"), QStringLiteral("Sinaloa"), QStringLiteral("Sonora"), QStringLiteral("Tabasco"),
        QStringLiteral("Tamaulipas"), QStringLiteral("Tlaxcala"), QStringLiteral("Veracruz"), QStringLiteral("Yucatán"),
        QStringLiteral("Zacatecas"),
    };
    return lista;
}

// AjustesDeLaPantalla calls this while its own table is being built. Nothing here may call back
// into it, since re-entering the initialisation of a local static is undefined behaviour. As a
// function-local table it is also ready whenever that first call comes, regardless of the order in
// which source files are initialised.
const std::vector<TPaginaDeTicket>& PaginasDeTicket()
{
    // Fields are filled by position, and two neighbouring ids swapped by mistake still compile.
    // The four ids of a page cannot be worked out from the first: cash sales use 41, 42, 53 and
    // 54, while credit sales use 65 to 68. Template names cannot be derived either, as
    // "NotaPagoCredito.fr3" lacks the "Mini" of the other first templates. Of the two closing
    // flags, the first is true only for "Venta en Efectivo" and the second only for "Ventas a
    // Crédito".
    static const std::vector<TPaginaDeTicket> tabla{
        {"Venta en Efectivo", "Venta", "Imprimir Ticket de Venta", "Previsualizar Ticket", "Modificar Ticket de Venta",
         "NotaMini.fr3", "NotaLaser.fr3", 41, 42, 53, 54, true, false},
        {"Ventas a Crédito", "VentaCredito", "Imprimir Ticket de Venta", "Previsualizar Ticket",
         "Modificar Ticket de Venta a Crédito", "NotacreditoMini.fr3", "NotacreditoLaser.fr3", 65, 66, 67, 68, false, true},
        {"Cotización", "Cotizacion", "Imprimir Ticket de Cotización", "Previsualizar Ticket", "Modificar Cotización",
         "CotizacionMini.fr3", "CotizacionLaser.fr3", 43, 44, 55, 56, false, false},
        {"Pagos de Créditos", "Credito", "Imprimir Ticket de Crédito", "Previsualizar Ticket",
         "Modificar Ticket Pago Crédito", "NotaPagoCredito.fr3", "NotaPagoCreditoLaser.fr3", 45, 46, 57, 58, false, false},
        {"Retiro", "Retiro", "Imprimir Ticket de Retiro", "Previsualizar Ticket", "Modificar Retiro",
         "RetiroEfectivoMini.fr3", "RetiroEfectivoLaser.fr3", 47, 48, 59, 60, false, false},
        {"Corte", "Corte", "Imprimir Ticket de Corte", "Previsualizar Ticket", "Modificar Corte de Caja",
         "CorteDeCajaMini.fr3", "CorteDeCajaLaser.fr3", 49, 50, 61, 62, false, false},
        {"Apartado", "Apartado", "Imprimir Ticket de Apartado", "Previsualizar Ticket", "Modificar Ticket de Apartado",
         "ApartadoMini.fr3", "ApartadoLaser.fr3", 51, 52, 63, 64, false, false},
        {"Remisiones", "Remision", "Imprimir Remisión", "Previsualizar", "Modificar Ticket Remisión",
         "RemisionMini.fr3", "RemisionLaser.fr3", 115, 116, 117, 118, false, false},
        {"Traspasos", "Traspaso", "Imprimir Traspaso", "Previsualizar", "Modificar Ticket Traspaso",
         "TraspasoMini.fr3", "TraspasoLaser.fr3", 127, 128, 129, 130, false, false},
    };
    return tabla;
}

// Folds two checkboxes into one stored digit: no printing gives "0", printing gives "1", and
// printing with preview gives "2". Preview without printing also gives "0", because imprimir is
// tested first.
QString ModoDeImpresion(bool imprimir, bool previsualizar)
{
    if (!imprimir)
        return QStringLiteral("0");
    return previsualizar ? QStringLiteral("2") : QStringLiteral("1");
}

// Replaces only a text with no characters at all, a null QString included. "7" comes back
// unchanged, and so does a single space, which is not trimmed.
QString Llena0(const QString& texto)
{
    return texto.isEmpty() ? QStringLiteral("0") : texto;
}

} // namespace zant::settings
