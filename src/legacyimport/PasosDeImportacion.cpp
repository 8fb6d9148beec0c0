/*
 * Describes an import as data: which tables are copied, with which fields, and which step they
 * belong to, for two kinds of source. The functions that return table descriptions feed PasosDe,
 * whose steps pair a switch and a routine name with one function that does the copying and another
 * that only lists the tables. Most of the copying hands freshly built descriptions to CopiarTablas
 * together with the TContextoDeCopia of the run. The settings table goes its own way: its rows are
 * updated in place, filtered by AjusteImportado. The step lists are built once and shared by all
 * callers.
 */
#include "legacyimport/PasosDeImportacion.h"

#include "legacyimport/PasoCompras.h"
#include "legacyimport/PasoFinanzas.h"
#include "legacyimport/PasoHistorialVentas.h"
#include "legacyimport/PasoHistorialVentasMotora.h"
#include "legacyimport/PasoProduccion.h"
#include "legacyimport/PasoProductos.h"
#include "platform/db/Rows.h"

namespace zant::legacyimport {

namespace {

// The same table name serves the read from the source, the update of the target and the
// description in PasosDe.
const QString Configuracion = QStringLiteral("Tbl_App_Configuracion");

// The numbered settings: only the Ids of the kind's rule are overwritten, and no row is added (a
// source Id the target lacks is passed over).
bool ImportarAjustes(const TContextoDeCopia& c, TTipoDeFuente tipo)
{
    // Only the heading line depends on ConLog; the settings are copied either way.
    if (c.ConLog)
        c.Progreso.AgregarAlLog(QStringLiteral("--------Configuración"));
    // The whole table is read first and filtered afterwards, so the rule for the Ids stays in
    // AjusteImportado alone and is not repeated in a query.
    const QVector<db::AccessRow> filas = c.Fuente.Leer(Configuracion, QStringLiteral("Id"), {});
    // CopiarRenglones is handed all the rows read, including those the callback then passes over.
    // Its result goes straight back to the step, where false means that the user cancelled.
    return CopiarRenglones(c, QStringLiteral("Importación de configuraciones"), filas,
                           [&](const db::AccessRow& fila) {
                               // A missing or non-numeric Id converts to 0, which AjusteImportado
                               // refuses for both kinds, so such a row changes nothing.
                               const qint64 id = fila.value(QStringLiteral("Id")).toLongLong();
                               if (!AjusteImportado(tipo, id))
                                   return;
                               // Only Valor is written, as text whatever type the source gave it.
                               // The Id goes in the condition as a bound parameter and is never
                               // changed.
                               db::UpdateRow(c.Destino, Configuracion,
                                             {{QStringLiteral("Valor"), fila.value(QStringLiteral("Valor")).toString()}},
                                             QStringLiteral("Id = :id"), {{QStringLiteral("id"), id}});
                           });
}

// Both source kinds use this list, so a field added here is asked of both. It is filled during
// static initialisation; static initialisers of other units must not call TablasDeClientes or
// PasosDe, which could find it still empty.
const QStringList CamposDeVendedores = {
    QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Direccion"), QStringLiteral("TelCasa"),
    QStringLiteral("TelCelular"), QStringLiteral("Correo"), QStringLiteral("TelAlterno1"),
    QStringLiteral("TelAlterno2"), QStringLiteral("CampoExtra1"), QStringLiteral("CampoExtra2"),
    QStringLiteral("CampoExtra3"), QStringLiteral("Sobrecomision")};

// The sellers' table, identical for both kinds except for its log label, which TablasDeClientes
// clears for Motora. The description is returned by value, so that caller changes its own copy.
TDescripcionDeTabla Vendedores()
{
    // The values are matched to the members by position: label, target table, caption, fields,
    // source table, a flag and the counter. The source table is left empty here, while the Motora
    // descriptions of users and customers name one.
    return {QStringLiteral("--------Vendedores"), QStringLiteral("tbl_app_Vendedores"),
            QStringLiteral("Importación de vendedores"), MismosCampos(CamposDeVendedores), {}, false,
            {5}};
}

} // namespace

// Takes plain C strings so that long lists of tables stay readable, and decodes them as UTF-8
// because the captions carry accents, as in "Importación de sucursales".
TDescripcionDeTabla TablaDeMismosCampos(const char* etiqueta, const char* destino, const char* caption,
                                        const QStringList& campos, const TContadorDeTabla& contador)
{
    // Only the first four members are given; the others keep their defaults.
    TDescripcionDeTabla tabla{QString::fromUtf8(etiqueta), QString::fromUtf8(destino), QString::fromUtf8(caption),
                              MismosCampos(campos)};
    // Set by name because the counter comes after members that are left at their defaults.
    tabla.Contador = contador;
    return tabla;
}

// Both ends are included: "Campo", 1, 25 gives 25 names, Campo1 to Campo25. When desde is greater
// than hasta the loop never runs and the list is empty.
QStringList CamposNumerados(const QString& prefijo, int desde, int hasta)
{
    QStringList campos;
    for (int i = desde; i <= hasta; ++i)
        campos << prefijo + QString::number(i);
    return campos;
}

// This order is not the order of the run: TSProductos comes first here, yet in both kinds
// TSUsuarios is the first step with a switch. A switch may also lack a step, as TSProduccion does
// for Motora.
const QStringList& InterruptoresDeImportacion()
{
    static const QStringList interruptores = {
        QStringLiteral("TSProductos"), QStringLiteral("TSClientes"), QStringLiteral("TSHistorialVentas"),
        QStringLiteral("TSUsuarios"),  QStringLiteral("TSFinanzas"), QStringLiteral("TSProduccion"),
        QStringLiteral("TSCompras"),   QStringLiteral("TSHistorialFinanzas")};
    return interruptores;
}

// Ids 2 to 9 and 15 to 17 are taken from both kinds; 18 and everything from 24 up only from
// Version6. So 16 passes for both, 18 passes for Version6 but not for Motora, and 1, 12 or 20 is
// refused for both, which leaves the target's own value in place.
bool AjusteImportado(TTipoDeFuente tipo, qint64 id)
{
    if ((id >= 2 && id <= 9) || (id >= 15 && id <= 17))
        return true;
    return tipo == TTipoDeFuente::Version6 && (id == 18 || id >= 24);
}

// Seven tables, used by the general step of Version6 only. With the settings table they make up
// the 8 that step declares, so adding one here means raising that number too.
QList<TDescripcionDeTabla> CatalogosGenerales()
{
    // Shortens the calls below and lets each field list be written as a plain braced list. The one
    // that appends CamposNumerados spells out QStringList, since a braced list cannot stand to the
    // left of a plus; it ends up with 2 + 25 = 27 fields.
    const auto tabla = [](const char* etiqueta, const char* nombre, const char* caption, const QStringList& campos) {
        return TablaDeMismosCampos(etiqueta, nombre, caption, campos);
    };
    return {
        tabla("--------correos correos masivos", "Tbl_App_CorreosCorreoMasivo",
              "Importación de configuración de correos correo masivo",
              {"Correo", "Relays", "Prueba", "Host", "Usuario", "Pass", "Puerto"}),
        tabla("--------Historial Importación excel", "Tbl_Hist_ImportacionExcel",
              "Importación de historial de importación excel",
              {"NombreProducto", "Costo", "CodigoProveedor", "CodigoBarras", "Precio1", "Precio2",
               "Precio3", "Precio4", "Precio5", "Familia", "Proveedor", "Minimo", "Maximo", "Existencia",
               "Gravable", "TipoProducto", "UnidadMedida", "IDInterno", "InformacionExtra", "IEPS", "ISH",
               "Ganancia", "Marca", "UnidadesPaquete", "TxtCReferencia", "TxtCId", "TxtCColonia", "TxtCCP",
               "TxtCEstado", "TxtCRazonSocial", "TxtCTelefono", "TxtCNombre", "TxtCRFC", "TxtCCalle",
               "TxtCNumeroExt", "TxtCNumeroInt", "TxtCMunicipio", "TxtCLocalidad", "TxtCLimiteCredito",
               "TxtCCredito", "TxtCDescuento", "TxtCPrecio", "TxtCDiasCredito", "TxtCTipoPagoPlazos",
               "TxtCCategoria", "TxtCCorreo2", "TxtCCorreo", "TxtCVendedor"}),
        tabla("--------Sucursales", "Tbl_App_Sucursales", "Importación de sucursales",
              {"Sucursal", "NomCarpeta"}),
        tabla("--------datos extras descripciones", "Tbl_App_SaldosDatosExtras_Descripciones",
              "Importación de descripciones datos extras",
              QStringList{"MostrarSiempre", "CantidadAMostrar"} + CamposNumerados(QStringLiteral("Campo"), 1, 25)),
        tabla("--------plazos", "Tbl_App_Plazos", "Importación de plazos",
              {"Nombre", "Meses", "Intereses", "Enganche"}),
        tabla("--------Mercadotecnia", "Tbl_App_Mercadotecnia", "Importación de mercadotecnia", {"Nombre"}),
        tabla("--------EAN13", "Tbl_App_EAN13", "Importación de EAN13",
              {"Nombre", "Longitud", "IdentificadorLong", "Identificador", "PLUPosicion", "PLULongitud",
               "PesoPosicion", "PesoEnteros", "PesoLongitud", "IncluirCeros"}),
    };
}

// Motora gives one table and Version6 two, users and permissions, matching the counts 1 and 2 in
// PasosDe.
QList<TDescripcionDeTabla> TablasDeUsuarios(TTipoDeFuente tipo)
{
    const QString usuarios = QStringLiteral("tbl_app_Usuarios");
    const QString caption = QStringLiteral("Importación de usuarios");
    if (tipo == TTipoDeFuente::Motora) {
        // The Motora list is shorter and reads from TblCat_Usuarios. Activo names no source field
        // and carries the constant 1 instead, so it is added by hand between the fields that keep
        // their names.
        QList<TCampoCopiado> campos = MismosCampos({"Id", "Nombre", "Usuario", "Password"});
        campos.append({QStringLiteral("Activo"), {}, QVariant(1)});
        campos.append({QStringLiteral("Fecha")});
        return {{QString(), usuarios, caption, campos, QStringLiteral("TblCat_Usuarios"), true, {7}}};
    }
    return {
        {QStringLiteral("--------usuarios"), usuarios, caption,
         MismosCampos({"Id", "Nombre", "Usuario", "Password", "Activo", "Fecha", "Estilo", "FondoPantalla",
                       "AnchoPAvisos", "AutoEAvisos"}),
         {}, true, {7}},
        {QStringLiteral("--------permisos"), QStringLiteral("Tbl_App_Permisos"),
         QStringLiteral("Importación de permisos"), MismosCampos({"Usuario", "Modulo"})},
    };
}

// The target table, the caption and the counter of the customers are shared by both branches, so
// the two kinds differ only in the source table, the fields and the tables that go with them.
QList<TDescripcionDeTabla> TablasDeClientes(TTipoDeFuente tipo)
{
    const QString clientes = QStringLiteral("tbl_app_clientes");
    const QString caption = QStringLiteral("Importación de catálogo de clientes");
    const TContadorDeTabla contadorClientes{0, QStringLiteral("Clientes")};
    if (tipo == TTipoDeFuente::Motora) {
        // The first name is the target's field and the second the source's, so Correo is filled
        // from Email and CP from CPFac. A single name, as in RFC, stands for both. Precio has no
        // source field and carries the constant 1.
        const QList<TCampoCopiado> campos = {
            {QStringLiteral("Id")},
            {QStringLiteral("Nombre")},
            {QStringLiteral("Correo"), QStringLiteral("Email")},
            {QStringLiteral("Telefono"), QStringLiteral("Telefono1")},
            {QStringLiteral("RazonSocial"), QStringLiteral("NombreFiscal")},
            {QStringLiteral("RFC")},
            {QStringLiteral("Direccion"), QStringLiteral("Calle")},
            {QStringLiteral("Colonia"), QStringLiteral("ColoniaFac")},
            {QStringLiteral("Ciudad"), QStringLiteral("CiudadFac")},
            {QStringLiteral("Estado"), QStringLiteral("EstadoFac")},
            {QStringLiteral("CP"), QStringLiteral("CPFac")},
            {QStringLiteral("Credito")},
            {QStringLiteral("Numeroext"), QStringLiteral("Numero")},
            {QStringLiteral("Numeroint")},
            {QStringLiteral("Precio"), {}, QVariant(1)},
        };
        TDescripcionDeTabla vendedores = Vendedores();
        // The Motora descriptions here carry no log label, so the one Vendedores sets for Version6
        // is removed.
        vendedores.Etiqueta.clear();
        return {vendedores, {QString(), clientes, caption, campos, QStringLiteral("TblCat_Clientes"), false, contadorClientes}};
    }
    return {
        {QStringLiteral("--------datos extras"), QStringLiteral("Tbl_App_ClientesDatosExtras"),
         QStringLiteral("Importación de datos extras clientes"), MismosCampos({"Dato", "Cliente", "Campo"})},
        {QStringLiteral("--------descuentos"), QStringLiteral("tbl_app_Descuentos"),
         QStringLiteral("Importación de descuentos"), MismosCampos({"Id", "Nombre", "Descuento"}), {}, false, {4}},
        Vendedores(),
        {QStringLiteral("--------categorias clientes"), QStringLiteral("Tbl_App_CategoriasClientes"),
         QStringLiteral("Importación de categorías de clientes"), MismosCampos({"Id", "Nombre"}), {}, false, {6}},
        {QStringLiteral("--------clientes"), clientes, caption,
         MismosCampos({"Id", "Nombre", "Correo", "Telefono", "RazonSocial", "RFC", "Direccion", "Colonia",
                       "Ciudad", "Estado", "CP", "Credito", "LimiteCredito", "DiasCredito", "Numeroext",
                       "Numeroint", "Localidad", "Referencia", "TipoDePagoPlazos", "Descuento", "Categoria",
                       "Vendedor", "Monedero", "Precio", "Correo2", "CodigoContable", "IdNomina",
                       "CodigoSegmentoNegocio"}),
         {}, false, contadorClientes},
    };
}

// Both lists are built on the first call, whichever kind is asked for, and live until the program
// ends, so the returned reference stays valid.
const QList<TPasoDeImportacion>& PasosDe(TTipoDeFuente tipo)
{
    using T = TTipoDeFuente;
    // The settings update writes one field of rows it does not add.
    const auto ajustes = [] {
        // Id is not listed, because the update uses it only to find the row.
        return TDescripcionDeTabla{{}, Configuracion, QStringLiteral("Importación de configuraciones"),
                                   MismosCampos({"Valor"})};
    };
    // The general step captures by copy because its function is stored in a static list: a
    // reference to `ajustes` would dangle once the first call returned. Its && also matters: if
    // the user cancels during the settings, the catalogues are not started. The numbers are typed
    // by hand beside the lists they count, for instance 5 for TablasDeClientes, and must be kept
    // in step with them.
    static const QList<TPasoDeImportacion> version6 = {
        {{}, QStringLiteral("ImportarGeneral"), 8,
         [](const TContextoDeCopia& c) { return ImportarAjustes(c, T::Version6) && CopiarTablas(c, CatalogosGenerales()); },
         [=] { return QList<TDescripcionDeTabla>{ajustes()} + CatalogosGenerales(); }},
        {QStringLiteral("TSUsuarios"), QStringLiteral("ImportarUsuarios"), 2,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeUsuarios(T::Version6)); },
         [] { return TablasDeUsuarios(T::Version6); }},
        {QStringLiteral("TSHistorialVentas"), QStringLiteral("ImportarHistorialVentas"), 48,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeHistorialVentas(T::Version6)); },
         [] { return TablasDeHistorialVentas(T::Version6); }},
        {QStringLiteral("TSClientes"), QStringLiteral("ImportarClientes"), 5,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeClientes(T::Version6)); },
         [] { return TablasDeClientes(T::Version6); }},
        {QStringLiteral("TSProductos"), QStringLiteral("ImportarProductos"), 10,
         [](const TContextoDeCopia& c) { return ImportarProductos(c, T::Version6); },
         [] { return TablasDeProductos(T::Version6); }},
        {QStringLiteral("TSCompras"), QStringLiteral("ImportarCompras"), 18,
         [](const TContextoDeCopia& c) { return ImportarCompras(c, T::Version6); },
         [] { return TablasDeCompras(T::Version6); }},
        {QStringLiteral("TSFinanzas"), QStringLiteral("ImportarFinanzas"), 10,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeFinanzas(T::Version6)); },
         [] { return TablasDeFinanzas(T::Version6); }},
        {QStringLiteral("TSProduccion"), QStringLiteral("ImportarProduccion"), 5,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeProduccion(T::Version6)); },
         [] { return TablasDeProduccion(T::Version6); }},
        {QStringLiteral("TSHistorialFinanzas"), QStringLiteral("ImportarHistorialFinanzas"), 4,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeHistorialFinanzas(T::Version6)); },
         [] { return TablasDeHistorialFinanzas(T::Version6); }},
    };
    // The order differs from Version6: products come before the sales history and the customers.
    // ImportarHistorialVentasMotora is stored directly because it already takes just the context;
    // the others are wrapped to fix the source kind.
    static const QList<TPasoDeImportacion> motora = {
        {{}, QStringLiteral("ImportarGeneralMotora"), 1,
         [](const TContextoDeCopia& c) { return ImportarAjustes(c, T::Motora); },
         [=] { return QList<TDescripcionDeTabla>{ajustes()}; }},
        {QStringLiteral("TSUsuarios"), QStringLiteral("ImportarUsuariosMotora"), 1,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeUsuarios(T::Motora)); },
         [] { return TablasDeUsuarios(T::Motora); }},
        {QStringLiteral("TSProductos"), QStringLiteral("ImportarProductosMotora"), 8,
         [](const TContextoDeCopia& c) { return ImportarProductos(c, T::Motora); },
         [] { return TablasDeProductos(T::Motora); }},
        {QStringLiteral("TSHistorialVentas"), QStringLiteral("ImportarHistorialVentasMotora"), 12,
         &ImportarHistorialVentasMotora, [] { return TablasDeHistorialVentasMotora(); }},
        {QStringLiteral("TSClientes"), QStringLiteral("ImportarClientesMotora"), 2,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeClientes(T::Motora)); },
         [] { return TablasDeClientes(T::Motora); }},
        {QStringLiteral("TSCompras"), QStringLiteral("ImportarComprasMotora"), 6,
         [](const TContextoDeCopia& c) { return ImportarCompras(c, T::Motora); },
         [] { return TablasDeCompras(T::Motora); }},
        {QStringLiteral("TSFinanzas"), QStringLiteral("ImportarFinanzasMotora"), 10,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeFinanzas(T::Motora)); },
         [] { return TablasDeFinanzas(T::Motora); }},
        {QStringLiteral("TSHistorialFinanzas"), QStringLiteral("ImportarHistorialFinanzasMotora"), 4,
         [](const TContextoDeCopia& c) { return CopiarTablas(c, TablasDeHistorialFinanzas(T::Motora)); },
         [] { return TablasDeHistorialFinanzas(T::Motora); }},
    };
    // Every kind other than Version6 gets the Motora steps, so a new value of TTipoDeFuente would
    // need its own branch here.
    return tipo == T::Version6 ? version6 : motora;
}

} // namespace zant::legacyimport
