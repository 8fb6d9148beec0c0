/*
 * Loads a product row into the TP_ fields, prices sale lines with them, and moves stock together
 * with the notices this triggers. The Sel methods turn a code into search conditions; buscar runs
 * them until one hits and hands each column to cargarColumna. Those fields are the shared state:
 * ModExistencia reads the kind, stock and minimum from them, so a lookup or CargarRenglon that
 * brings these columns must come first. It writes the stock, takes the total over all warehouses
 * and passes it to avisoDeMovimiento inside one TDocumento.
 */
#include "products/ZANT_Producto.h"

#include <limits>

#include "core/ZANT_Configuracion.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"
#include "products/Avisos.h"
#include "products/Documento.h"
#include "products/EntornoProductos.h"

#include <QSqlRecord>
#include <QStringList>

using namespace zant;

namespace {

const QString Activo = QStringLiteral("Inactivo = 0");

// Picks the columns SelProducto reads, and so which TP_ fields a call fills. None of the profiles
// brings Existencia, and only ZTP_AvisosInventarios brings TipoProducto: on a fresh object the
// other three leave ModExistencia without a kind, and it returns 0 at once.
QString columnasDePerfil(TPerfilesDeCampos perfil)
{
    QStringList c;
    switch (perfil) {
    case TPerfilesDeCampos::ZTP_GuardarVenta:
        c = {"Id", "Nombre", "Costo", "Precio1", "Unidad", "Grabable", "ComisionTipo", "ComisionCant",
             "IEPS", "ISH", "TasaCero"};
        break;
    case TPerfilesDeCampos::ZTP_AgregarProductoVenta:
        c = {"Id", "Nombre"};
        for (int i = 1; i <= 10; ++i)
            c << QStringLiteral("Precio%1").arg(i);
        c << "Grabable" << "Pesado" << "IEPS" << "ISH";
        for (int i = 2; i <= 10; ++i)
            c << QStringLiteral("MayoreoP%1").arg(i);
        for (int i = 2; i <= 10; ++i)
            c << QStringLiteral("MayoreoP%1Cantidad").arg(i);
        c << "Dolares" << "TasaCero";
        break;
    case TPerfilesDeCampos::ZTP_AvisosInventarios:
        c = {"Id", "Nombre", "CodigoDeBarras", "Minimo", "Maximo", "TipoProducto", "Grabable",
             "CodigoProveedor", "TasaCero"};
        break;
    case TPerfilesDeCampos::ZTP_GuardarTraspaso:
        c = {"Id", "Nombre", "Costo", "Precio1", "Proveedor", "Unidad", "Grabable", "ComisionTipo",
             "ComisionCant", "IEPS", "ISH", "TasaCero"};
        break;
    }
    c << "ClaveSAT" << "BloquearDescuentos" << "TipoIEPS";
    return c.join(QStringLiteral(", "));
}

// Stops at price level 5 and leaves out Minimo and CodigoProveedor. Existencia is included, which
// lets Existencia(0) and moverExistenciaLeida work from the loaded value after this lookup.
const QString ColumnasParaVenta = QStringLiteral(
    "Id, Nombre, Precio1, Precio2, Precio3, Precio4, Precio5, Costo, Grabable, IEPS, ISH, Dolares, "
    "MayoreoP2, MayoreoP2Cantidad, MayoreoP3, MayoreoP3Cantidad, MayoreoP4, MayoreoP4Cantidad, "
    "MayoreoP5, MayoreoP5Cantidad, Pesado, Existencia, CodigoDeBarras, Fraccional, TipoProducto, "
    "PrecioManual, Inactivo, TiempoResurtido, TasaCero, ClaveSAT, BloquearDescuentos, TipoIEPS");

// Holds what avisoDeMovimiento writes into a warning (name, codes, minimum) plus the kind
// ModExistencia needs. ColumnasParaMoverRenglon splits this text on a comma and one blank, so that
// exact separator must be kept between names.
const QString ColumnasParaGuardarVenta = QStringLiteral(
    "Id, Nombre, CodigoDeBarras, CodigoProveedor, Minimo, TipoProducto, Costo, ClaveSAT, "
    "BloquearDescuentos, TipoIEPS");

// The conditions tried one after the other until one finds a row. :c is the criterion as text,
// :n the number it denotes (NULL when it denotes none that fits). For the sale's lookup some
// alternatives skip inactive products and some do not.
QStringList pasosDeBusqueda(TTipoSeleccion tipo, bool esNumero, bool paraVenta)
{
    // Ties the Inactivo test to one condition, so alternatives left bare in an OR still match
    // inactive products. For a sale with ZTT_BusquedaIdPrioritario and "ABC", the barcode needs an
    // active product and the supplier code does not.
    const auto activo = [paraVenta](const QString& condicion) {
        return paraVenta ? QStringLiteral("(%1 AND %2)").arg(Activo, condicion) : condicion;
    };
    const QString porBarras = QStringLiteral("CodigoDeBarras = :c");
    const QString porProveedor = QStringLiteral("CodigoProveedor = :c");
    const QString porId = QStringLiteral("Id = :n");
    // The product of the first extra barcode equal to the criterion.
    const QString porCodigoExtra = activo(QStringLiteral(
        "Id = (SELECT Producto FROM tbl_app_CodigosDeBarras WHERE Codigo = :c ORDER BY Id LIMIT 1)"));
    // Steps run in list order, but inside one step buscar orders by Id, so of several matches
    // joined by OR the lowest Id wins whichever alternative it met. With
    // ZTT_BusquedaCodDeBarrasPrioritario and "25", an active product 7 whose barcode is "25" is
    // returned by the first step, and the product with Id 25 is not looked for.
    switch (tipo) {
    case TTipoSeleccion::ZTT_Id:
        return {porId};
    case TTipoSeleccion::ZTT_CodigoDeBarras:
        return {activo(porBarras), porCodigoExtra};
    case TTipoSeleccion::ZTT_CodigoDeProveedor:
        return {activo(porProveedor)};
    case TTipoSeleccion::ZTT_BusquedaIdPrioritario:
        if (esNumero)
            return {QStringLiteral("(%1 OR %2 OR %3)").arg(porId, porBarras, porProveedor), porCodigoExtra};
        return {QStringLiteral("(%1 OR %2)").arg(activo(porBarras), porProveedor), porCodigoExtra};
    case TTipoSeleccion::ZTT_BusquedaCodDeBarrasPrioritario:
        if (esNumero)
            return {activo(porBarras), porCodigoExtra,
                    QStringLiteral("(%1 OR %2)").arg(activo(porId), porProveedor)};
        return {activo(porBarras), porCodigoExtra, activo(porProveedor)};
    case TTipoSeleccion::ZTT_BusquedaCodProveedorPrioritario:
        if (esNumero)
            return {QStringLiteral("(%1 OR %2 OR %3)").arg(activo(porProveedor), porId, porBarras),
                    porCodigoExtra};
        return {QStringLiteral("(%1 OR %2)").arg(activo(porProveedor), porBarras), porCodigoExtra};
    }
    // No steps means no query: buscar then clears the object and returns false.
    return {};
}


// Warehouse 0 is the product's own row; the others have their rows in tbl_app_existencias. A
// missing row is not the same as a stock of zero: escribirExistencia inserts or throws on the
// first and updates on the second.
const QString ExistenciaPrincipal = QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :p");
const QString ExistenciaEnAlmacen =
    QStringLiteral("SELECT Existencia FROM tbl_app_existencias WHERE Producto = :p AND Almacen = :a");

// Each COALESCE is needed on its own: SUM over no rows is NULL, and NULL plus a number is NULL, so
// a product without warehouse rows would lose its principal stock. With 3 and 4 in two warehouses
// and 5 in the product row the total is 12.
const QString TotalDeExistencias = QStringLiteral(
    "SELECT COALESCE((SELECT SUM(Existencia) FROM tbl_app_existencias WHERE Producto = :p), 0) "
    "+ COALESCE((SELECT Existencia FROM tbl_app_productos WHERE Id = :p), 0)");

const QString ColumnasAvisoInventario = QStringLiteral(
    "Id, Producto, Fecha, Enviado, StatusProducto, Resurtido, Existencia, Nombre, CodigoDeBarras, "
    "CodigoProveedor");

// Builds each accepted text and compares it whole, so "En grupos de 20 Productos" gives 20. Other
// texts give 0, which the caller takes as no grouping.
int tamanoDeGrupo(const QString& frecuencia)
{
    for (int n : {5, 10, 20, 30, 50, 100})
        if (frecuencia == QStringLiteral("En grupos de %1 Productos").arg(n))
            return n;
    return 0;
}

} // namespace

TProducto::TProducto()
    : cnn_(products::ConexionPrincipal())
{
}

// Assigning a fresh object resets the fields and the TPL flags together, without a list of members
// to keep up to date.
void TProducto::limpiar()
{
    *this = TProducto();
}

// Answers for a generic code without any query, giving cost, taxes and currency fixed values. With
// "-1" and gravableMenosUno false, TP_Gravable keeps the value it had while its flag is raised all
// the same. SelProducto passes true, the two sale lookups false.
bool TProducto::cargarCodigoGenerico(const QString& c, bool gravableMenosUno)
{
    TP_Costo = 0;
    TP_IEPS = 0;
    TP_ISH = 0;
    TP_Dolares = false;
    TP_Inactivo = true;
    if (c != QLatin1String("-1") || gravableMenosUno)
        TP_Gravable = true;
    TPL.Costo = TPL.IEPS = TPL.ISH = TPL.Dolares = TPL.Inactivo = TPL.Gravable = true;
    return true;
}

// Routes one column to its field by lower-cased name, for the lookups and for CargarRenglon. A
// name that matches no branch is ignored. conBandera decides whether the matching TPL flag is
// raised; false leaves the flag as it was rather than lowering it.
void TProducto::cargarColumna(const QString& columna, const QVariant& v, bool conBandera)
{
    const QString c = columna.toLower();
    const auto entero = [&v] { return v.toInt(); };
    const auto real = [&v] { return v.toDouble(); };
    const auto logico = [&v] { return db::readBool(v); };
    const auto texto = [&v] { return v.toString(); };
    // Takes the level out of a numbered column: "mayoreop3cantidad" without its prefix and suffix
    // leaves 3, which is stored at index 2. Returns 0, false in the if chain, when the middle is
    // not a number from 1 to 10, so "preciomanual" fails as a price level and reaches its own
    // branch further down.
    const auto nivel = [&c](const QString& prefijo, const QString& sufijo = {}) {
        if (!c.startsWith(prefijo) || !c.endsWith(sufijo))
            return 0;
        bool ok = false;
        const int n = c.mid(prefijo.size(), c.size() - prefijo.size() - sufijo.size()).toInt(&ok);
        return ok && n >= 1 && n <= 10 ? n : 0;
    };
    const auto fijar = [conBandera](auto& campo, bool& bandera, auto valor) {
        campo = valor;
        if (conBandera)
            bandera = true;
    };
    if (c == "id")
        fijar(TP_Id, TPL.Id, entero());
    else if (c == "nombre")
        fijar(TP_Nombre, TPL.Nombre, texto());
    else if (c == "costo")
        fijar(TP_Costo, TPL.Costo, real());
    else if (int n = nivel("mayoreop", "cantidad"))
        fijar(TP_MayoreoCantidad[n - 1], TPL.MayoreoCantidad[n - 1], real());
    else if (int n = nivel("mayoreop"))
        fijar(TP_Mayoreo[n - 1], TPL.Mayoreo[n - 1], logico());
    else if (int n = nivel("precio"))
        fijar(TP_Precio[n - 1], TPL.Precio[n - 1], real());
    else if (c == "proveedor")
        fijar(TP_Proveedor, TPL.Proveedor, entero());
    else if (c == "existencia")
        fijar(TP_Existencia, TPL.Existencia, real());
    else if (c == "codigodebarras")
        fijar(TP_CodigoDeBarras, TPL.CodigoDeBarras, texto());
    else if (c == "minimo")
        fijar(TP_Minimo, TPL.Minimo, real());
    else if (c == "maximo")
        fijar(TP_Maximo, TPL.Maximo, real());
    else if (c == "tipoproducto") {
        // The kinds exclude each other, and loading one clears the previous one. A value outside 1
        // to 5 turns all five off, and ModExistencia then moves nothing. Kind 3 is the one whose
        // stock moves through its parts.
        const int tipo = entero();
        TP_EsUnitario = tipo == 1;
        TP_EsFraccional = tipo == 2;
        TP_EsCompuesto = tipo == 3;
        TP_EsInsumo = tipo == 4;
        TP_EsServicio = tipo == 5;
        if (conBandera)
            TPL.TipoProducto = true;
    } else if (c == "unidad")
        fijar(TP_Unidad, TPL.Unidad, entero());
    else if (c == "tiemporesurtido")
        fijar(TP_TiempoResurtido, TPL.TiempoResurtido, entero());
    else if (c == "grabable")
        fijar(TP_Gravable, TPL.Gravable, logico());
    else if (c == "codigoproveedor")
        fijar(TP_CodigoProveedor, TPL.CodigoProveedor, texto());
    else if (c == "comisiontipo")
        fijar(TP_ComisionTipo, TPL.ComisionTipo, entero());
    else if (c == "comisioncant")
        fijar(TP_ComisionCant, TPL.ComisionCant, real());
    else if (c == "pesado")
        fijar(TP_Pesado, TPL.Pesado, logico());
    else if (c == "ieps")
        fijar(TP_IEPS, TPL.IEPS, real());
    else if (c == "preciomanual")
        fijar(TP_PrecioManual, TPL.PrecioManual, logico());
    else if (c == "inactivo")
        fijar(TP_Inactivo, TPL.Inactivo, logico());
    else if (c == "ish")
        fijar(TP_ISH, TPL.ISH, real());
    else if (c == "dolares")
        fijar(TP_Dolares, TPL.Dolares, logico());
    else if (c == "monedero")
        fijar(TP_Monedero, TPL.Monedero, real());
    else if (c == "monederotipo")
        fijar(TP_MonederoTipo, TPL.MonederoTipo, entero());
    else if (c == "fraccional")
        fijar(TP_Fraccional, TPL.Fraccional, logico());
    else if (c == "tasacero")
        fijar(TP_TasaCero, TPL.TasaCero, logico());
    // The last three columns of every lookup carry no loaded flag.
    else if (c == "clavesat")
        TP_ClaveSAT = texto();
    else if (c == "bloqueardescuentos")
        TP_BloquearDescuentos = logico();
    else if (c == "tipoieps")
        TP_TipoIEPS = entero();
}

// Tries the conditions in order and loads the first row found; when none matches it clears the
// object and returns false. lectura controls the flags: ConBanderas raises one for each column
// that has a flag, while the two sale readings raise only the single flag set at the end.
bool TProducto::buscar(const products::TCodigoDeProducto& c, TTipoSeleccion tipo, const QString& columnas,
                       bool paraVenta, TLectura lectura)
{
    const bool esNumero = c.EsNumero;
    QVariantMap params{{QStringLiteral("c"), c.Texto}};
    // Comparing Id with NULL matches no row, so the query is spared and the outcome is that of a
    // product not found.
    if (tipo == TTipoSeleccion::ZTT_Id && c.Id.isNull()) {
        limpiar();
        return false;
    }
    params.insert(QStringLiteral("n"), c.Id);

    const QString select = QStringLiteral("SELECT %1 FROM Tbl_app_Productos WHERE ").arg(columnas);
    const QString orden = QStringLiteral(" ORDER BY Id LIMIT 1");
    std::optional<db::CachedQuery> q;
    bool hallado = false;
    for (const QString& paso : pasosDeBusqueda(tipo, esNumero, paraVenta)) {
        QVariantMap usados;
        // Binds only the placeholders this step mentions: "Id = :n" has no :c to receive the text.
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (paso.contains(u':' + it.key()))
                usados.insert(it.key(), it.value());
        q = db::execCached(cnn_, select + paso + orden, usados);
        if ((*q)->next()) {
            hallado = true;
            break;
        }
    }
    if (!hallado) {
        limpiar();
        return false;
    }
    const QSqlRecord r = (*q)->record();
    for (int i = 0; i < r.count(); ++i)
        cargarColumna(r.fieldName(i), r.value(i), lectura == TLectura::ConBanderas);
    if (lectura == TLectura::ParaVenta)
        TPL.Existencia = true;
    else if (lectura == TLectura::ParaGuardarVenta)
        TPL.TipoProducto = true;
    return true;
}

bool TProducto::SelProducto(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                            TPerfilesDeCampos PerfilCampos)
{
    const products::TCodigoDeProducto codigo = products::TCodigoDeProducto::Leer(CriterioDeSeleccion);
    if (codigo.Generico)
        return cargarCodigoGenerico(codigo.Texto, true);
    return buscar(codigo, TipoSeleccion, columnasDePerfil(PerfilCampos), false, TLectura::ConBanderas);
}

bool TProducto::SelProductoParaVenta(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                                     TPerfilesDeCampos)
{
    return SelProductoParaVenta(products::TCodigoDeProducto::Leer(CriterioDeSeleccion), TipoSeleccion);
}

bool TProducto::SelProductoParaVenta(const products::TCodigoDeProducto& codigo, TTipoSeleccion TipoSeleccion)
{
    if (codigo.Generico)
        return cargarCodigoGenerico(codigo.Texto, false);
    return buscar(codigo, TipoSeleccion, ColumnasParaVenta, true, TLectura::ParaVenta);
}

// Ignores the selection type and the profile: the criterion is taken as a product Id. Going
// through StrToInt and back normalises it before Leer, so "007" is looked up as "7".
bool TProducto::SelProductoParaGuardarVenta(const QString& CriterioDeSeleccion, TTipoSeleccion,
                                            TPerfilesDeCampos)
{
    const products::TCodigoDeProducto codigo = products::TCodigoDeProducto::Leer(CriterioDeSeleccion);
    if (codigo.Generico)
        return cargarCodigoGenerico(codigo.Texto, false);
    const QString numero = QString::number(text::StrToInt(CriterioDeSeleccion));
    return buscar(products::TCodigoDeProducto::Leer(numero), TTipoSeleccion::ZTT_Id, ColumnasParaGuardarVenta, false,
                  TLectura::ParaGuardarVenta);
}

// Fills the object from a row the caller already has, without a query. It clears first because
// cargarColumna touches only the columns the row brings, and it raises the flags, so a row with
// Existencia can take the single-statement path in ModExistencia.
void TProducto::CargarRenglon(const QSqlRecord& renglon)
{
    limpiar();
    for (int i = 0; i < renglon.count(); ++i)
        cargarColumna(renglon.fieldName(i), renglon.value(i), true);
}

// The enum value is the array index, so value 0 reads what column Precio1 loaded; the three
// accessors that follow index their arrays the same way.
double TProducto::Precio(TPrecios nivel) const
{
    return TP_Precio[static_cast<int>(nivel)];
}

double TProducto::PorcentajeGanancia(TPrecios nivel) const
{
    return TP_PorcentajeGanancia[static_cast<int>(nivel)];
}

bool TProducto::Mayoreo(TPrecios nivel) const
{
    return TP_Mayoreo[static_cast<int>(nivel)];
}

double TProducto::MayoreoCantidad(TPrecios nivel) const
{
    return TP_MayoreoCantidad[static_cast<int>(nivel)];
}

// ---- Prices and sale lines ----

TDatosFiscales TProducto::DatosFiscales() const
{
    return {TP_Gravable, TP_IEPS, TP_TipoIEPS, TP_ISH, TP_ClaveSAT};
}

// Takes the price of a level and converts it with TipoCambio when the product is priced in
// dollars: 10 at a rate of 18 goes on as 180. The overload for an amount converts nothing, so a
// dollar price passed there must already be converted.
double TProducto::PrecioNeto(TPrecios PrecioBruto, double Descuento, double IVA) const
{
    double p = Precio(PrecioBruto);
    if (TP_Dolares)
        p *= products::TipoCambio();
    return PrecioNeto(p, Descuento, IVA);
}

double TProducto::PrecioNeto(double PrecioBruto, double Descuento, double IVA) const
{
    return products::PrecioNeto(DatosFiscales(), PrecioBruto, Descuento, IVA);
}

double TProducto::PrecioBruto(double PrecioNeto, double IVA) const
{
    return products::PrecioBruto(DatosFiscales(), PrecioNeto, IVA);
}

// None means the key has no row in the SAT table, which is kept apart from a row that says false.
// The query goes through ConexionAnexa, not cnn_.
std::optional<bool> TProducto::estimuloDeClave() const
{
    const QVariant estimulo =
        db::scalarCached(products::ConexionAnexa(),
                         QStringLiteral("SELECT Estimulo FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :clave"),
                         {{QStringLiteral("clave"), TP_ClaveSAT}});
    if (!estimulo.isValid())
        return std::nullopt;
    return db::readBool(estimulo);
}

TPartida TProducto::CalcularPartida(double Cantidad, double APrecioBruto, double IVAPorcentaje,
                                    double DescuentoPorcentaje) const
{
    const TDatosFiscales datos = DatosFiscales();
    // The key is looked up only when DependeDelEstimulo says the result depends on it, which
    // spares other lines the query. The calculation receives none both when the key was not asked
    // for and when it has no row.
    const std::optional<bool> estimulo =
        products::DependeDelEstimulo(datos, IVAPorcentaje) ? estimuloDeClave() : std::nullopt;
    return products::CalcularPartida(datos, estimulo, Cantidad, APrecioBruto, IVAPorcentaje, DescuentoPorcentaje);
}

// ---- Stock ----

double TProducto::Existencia(int Almacen)
{
    // Only warehouse 0 can be answered from the loaded field; the others are queried on each call.
    // A missing row gives 0, since an invalid value converts to 0.
    if (Almacen != 0)
        return db::scalarCached(cnn_, ExistenciaEnAlmacen, {{QStringLiteral("p"), TP_Id}, {QStringLiteral("a"), Almacen}})
            .toDouble();
    if (TPL.Existencia)
        return TP_Existencia;
    return db::scalarCached(cnn_, ExistenciaPrincipal, {{QStringLiteral("p"), TP_Id}}).toDouble();
}

double TProducto::Existencia()
{
    return existenciaTotal(TP_Id);
}

double TProducto::existenciaTotal(int producto) const
{
    return db::scalarCached(cnn_, TotalDeExistencias, {{QStringLiteral("p"), producto}}).toDouble();
}

// A warehouse gets its row with its first movement; a product row must be there.
void TProducto::escribirExistencia(int producto, int almacen, double cantidad)
{
    // cantidad is a signed change, not the new stock: 10 with -3 is written as 7. The sum is made
    // here from the value just read, so the read and the write belong in the caller's open
    // transaction.
    QVariantMap clave{{QStringLiteral("p"), producto}};
    if (almacen != 0)
        clave.insert(QStringLiteral("a"), almacen);
    const QVariant actual = db::scalarCached(cnn_, almacen == 0 ? ExistenciaPrincipal : ExistenciaEnAlmacen, clave);
    QVariantMap p = clave;
    if (!actual.isValid()) {
        if (almacen == 0)
            throw EExistenciaNoGuardada();
        p.insert(QStringLiteral("e"), text::roundHalfEven4(cantidad));
        db::execCached(cnn_,
                       QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia, "
                                      "Sincronizado) VALUES (:p, :a, :e, 0)"),
                       p);
        return;
    }
    // The synchronisation column goes to 0 with each stock figure written, here, in the insert
    // above and in moverExistenciaLeida; keep the two together when changing any of them.
    p.insert(QStringLiteral("e"), text::roundHalfEven4(actual.toDouble() + cantidad));
    db::execCached(cnn_,
                   almacen == 0
                       ? QStringLiteral("UPDATE tbl_app_productos SET Existencia = :e, ExSincronizado = 0 WHERE Id = :p")
                       : QStringLiteral("UPDATE tbl_app_existencias SET Existencia = :e, Sincronizado = 0 "
                                        "WHERE Producto = :p AND Almacen = :a"),
                   p);
}

// The principal stock as this object read it, written with the movement by one statement that
// also gives the new total of every warehouse, provided the row still holds what was read: a
// sale line then costs no reads of its own. None when the object read no stock, the movement is
// in another warehouse, or the stock changed since (the caller then reads it again).
std::optional<double> TProducto::moverExistenciaLeida(int almacen, double cantidad)
{
    if (almacen != 0 || !TPL.Existencia)
        return std::nullopt;
    // Having read 10, a movement of -3 writes 7 only if the row still says 10, and the result adds
    // the other warehouses to that 7, as RETURNING sees the updated row. TP_Existencia stays at
    // 10, so a second such movement from the same object no longer matches and goes through
    // escribirExistencia.
    auto q = db::execCached(cnn_,
                            QStringLiteral("UPDATE tbl_app_productos SET Existencia = :e, ExSincronizado = 0 "
                                           "WHERE Id = :p AND Existencia = :leida RETURNING "
                                           "COALESCE((SELECT SUM(Existencia) FROM tbl_app_existencias "
                                           "WHERE Producto = :p), 0) + Existencia"),
                            {{QStringLiteral("e"), text::roundHalfEven4(TP_Existencia + cantidad)},
                             {QStringLiteral("p"), TP_Id},
                             {QStringLiteral("leida"), TP_Existencia}});
    // No row back means the condition failed and nothing was written, so the caller's second path
    // cannot count the movement twice.
    if (!q->next())
        return std::nullopt;
    return q->value(0).toDouble();
}

// Names with an alias the columns a joined query needs for its rows to serve ModExistencia: alias
// "p" gives "p.Id, p.Nombre" and so on. Existencia is added because moverExistenciaLeida works
// only with a loaded stock. The list is split once, on the first call.
QString ColumnasParaMoverRenglon(const QString& alias)
{
    // ModExistencia's kind, principal stock and notice data, and CalcularPartida's tax data.
    static const QStringList columnas = (ColumnasParaGuardarVenta + QStringLiteral(", Grabable, IEPS, ISH, Existencia"))
                                            .split(QStringLiteral(", "));
    QStringList conAlias;
    for (const QString& c : columnas)
        conAlias << alias + u'.' + c;
    return conAlias.join(QStringLiteral(", "));
}

QVariant IdDeCodigo(const QString& codigo)
{
    return products::TCodigoDeProducto::Leer(codigo).Id;
}

EExistenciaNoGuardada::EExistenciaNoGuardada(bool transitorio)
    : db::DbError(QString::fromUtf8(MensajeErrorExistencias), transitorio)
{
}

namespace {

// A stock write of the movement: a failure of the engine leaves it as the movement's failure,
// marked passing when it was, and is never tried again inside the open transaction.
template <typename Escribir> auto EscrituraDeExistencia(Escribir escribir)
{
    // EExistenciaNoGuardada is itself a DbError, so its handler must stay first; otherwise the
    // second one would catch it and build it again.
    try {
        return escribir();
    } catch (const EExistenciaNoGuardada&) {
        throw;
    } catch (const db::DbError& e) {
        throw EExistenciaNoGuardada(e.transient());
    }
}

} // namespace

// Applies a signed movement, negative to take stock out, and returns the total over all warehouses
// after it. Simple kinds try moverExistenciaLeida first and, if it gives none, read and write
// separately. A kit leaves its own row alone and moves its parts; the total is then that of the
// last part. A movement of 0 counts as a decrease for the notice.
double TProducto::ModExistencia(TTipoMovimiento TipoMovimiento, int IdAlmacen, double Cantidad, int Documento)
{
    const double q = Cantidad;
    // A service (or a product whose kind was not loaded) moves nothing and raises no warning.
    if (!TP_EsUnitario && !TP_EsFraccional && !TP_EsInsumo && !TP_EsCompuesto)
        return 0;
    double total = 0;
    bool escrito = false;
    // A kit's parts and the stock notice move together; a caller's document takes them in.
    products::TDocumento movimiento;
    if (TP_EsUnitario || TP_EsFraccional || TP_EsInsumo) {
        if (const std::optional<double> alDia = EscrituraDeExistencia([&] { return moverExistenciaLeida(IdAlmacen, q); })) {
            total = *alDia;
        } else {
            EscrituraDeExistencia([&] { escribirExistencia(TP_Id, IdAlmacen, q); });
            total = existenciaTotal(TP_Id);
        }
        escrito = true;
    } else {
        // The parts are read to the end, and the query goes out of scope, before the first of them
        // is written, so no open read runs alongside the updates.
        QList<std::pair<int, double>> partes;
        {
            auto lista = db::execCached(cnn_,
                                        QStringLiteral("SELECT Componente, Cantidad FROM tbl_app_componentes "
                                                       "WHERE Producto = :p ORDER BY Id"),
                                        {{QStringLiteral("p"), TP_Id}});
            while (lista->next())
                partes.append({lista->value(0).toInt(), lista->value(1).toDouble()});
        }
        for (const auto& [parte, cantidad] : partes) {
            const int componente = parte;
            // Selling 3 kits that take 2 of a part gives q = -3 and moves that part by -6.
            const double movimientoDeParte = q * cantidad;
            EscrituraDeExistencia([&] { escribirExistencia(componente, IdAlmacen, movimientoDeParte); });
            escrito = true;
        }
        // escrito is true here only if the loop ran, so partes.last() exists.
        if (escrito)
            total = existenciaTotal(partes.last().first);
    }
    // A kit without parts writes nothing and raises no warning.
    if (escrito && products::AjustesAvisosInventarios().Activos)
        avisoDeMovimiento(movimiento.Complementaria(), total,
                          q <= 0 ? TTipoModificacion::ZTDisminucion : TTipoModificacion::ZTAumento, Documento,
                          TipoMovimiento);
    movimiento.commit();
    return total;
}

// ---- Stock notices ----

namespace {

const QString EstadoAgotado = QStringLiteral("Agotado");
const QString EstadoMinimo = QStringLiteral("En o por debajo del Mínimo");

// Out of stock is tested first, since such a total often lies below the minimum too. With minimum
// 5 and both settings on, 0 gives EstadoAgotado, 5 gives EstadoMinimo and 6 gives an empty text,
// meaning no warning. With Agotado off, 0 falls through to the minimum.
QString estadoDeAviso(const products::TAjustesAvisosInventarios& ajustes, double total, double minimo)
{
    if (ajustes.Agotado && total <= 0)
        return EstadoAgotado;
    if (ajustes.Minimo && total <= minimo)
        return EstadoMinimo;
    return {};
}

// Names and codes are free text going into HTML, hence the escaping. The four values go in through
// one arg call because chained calls would search the text already inserted, and a name containing
// "%2" would be altered.
QString fichaDeProducto(const QString& nombre, const QString& id, const QString& barras, const QString& proveedor)
{
    return QStringLiteral("<strong>Nombre:</strong> %1<br>   <strong>Código Interno:</strong> %2<br>   "
                          "<strong>Código de Barras:</strong> %3<br> <strong>Código de Proveedor:</strong> %4")
        .arg(nombre.toHtmlEscaped(), id, barras.toHtmlEscaped(), proveedor.toHtmlEscaped());
}

// Every pending warning in one notice per recipient. Without recipients nothing is sent, so the
// warnings stay pending for the next notice.
void avisoDeGrupo(const db::Schema& com, const products::TAjustesAvisosInventarios& ajustes)
{
    const QSqlDatabase& cnn = com.connection();
    QString lista;
    QStringList productos;
    // Keeps the ids of the rows read, so the final update marks exactly those and not whatever is
    // pending by then.
    QVariantList ids;
    {
        auto q = db::exec(cnn, QStringLiteral("SELECT %1 FROM %2 WHERE Enviado = 0 ORDER BY Id")
                                   .arg(ColumnasAvisoInventario, com.table(QStringLiteral("tbl_app_AvisosInventarios"))));
        while (q.next()) {
            const QSqlRecord r = q.record();
            lista += fichaDeProducto(r.value("Nombre").toString(), r.value("Producto").toString(),
                                     r.value("CodigoDeBarras").toString(), r.value("CodigoProveedor").toString())
                     + QStringLiteral("<br> Se encuentre en este momento <strong>%1.</strong> Con una existencia en "
                                      "todos los almacenes de: <strong> %2<br></strong><br><hr><br> ")
                           .arg(r.value("StatusProducto").toString().toHtmlEscaped(),
                                text::FloatToStr(r.value("Existencia").toDouble()));
            productos << r.value("Producto").toString();
            ids << r.value("Id");
        }
    }
    if (ajustes.Usuarios.isEmpty())
        return;
    products::TAvisoNuevo aviso;
    aviso.Tipo = 2;
    aviso.Remitente = QStringLiteral("ZANT Caja");
    aviso.Titulo = QStringLiteral("Productos en el mínimo o Agotados!");
    aviso.Resumen =
        QStringLiteral("Hay %1 que se encuentran en el mínimo o estan agotados.").arg(productos.size());
    aviso.Tag1 = productos.join(u',');
    aviso.Mensaje = products::PaginaDeAviso(
        QString::fromLatin1(products::ImagenAvisosInventarios),
        QStringLiteral("<p>Los siguientes productos se encuetran en el mínimo o por debajo del mínimo o "
                       "agotados:</p> ")
            + lista);
    // The rows are marked only after the last recipient's notice, so an exception from
    // EscribirAviso leaves before the update.
    for (int usuario : ajustes.Usuarios)
        products::EscribirAviso(com, aviso, usuario);
    QVariantMap params;
    db::bindList(params, QStringLiteral("id"), ids);
    db::exec(cnn,
             QStringLiteral("UPDATE %1 SET Enviado = 1 WHERE Id IN (%2)")
                 .arg(com.table(QStringLiteral("tbl_app_AvisosInventarios")), db::inList(QStringLiteral("id"), ids.size())),
             params);
}

} // namespace

// Wraps avisoDeMovimiento in a document of its own, for a caller that already holds the total.
// Unlike ModExistencia it does not look at Activos first, so that check falls to the caller.
void TProducto::AvisosExistencia(double ExGeneral, TTipoModificacion TipoModificacion, int Documento,
                                 TTipoMovimiento TipoMovimiento)
{
    products::TDocumento aviso;
    avisoDeMovimiento(aviso.Complementaria(), ExGeneral, TipoModificacion, Documento, TipoMovimiento);
    aviso.commit();
}

// Records a warning and, depending on Frecuencia, sends it; committing is left to the caller. The
// product's data come from the loaded fields, so the minimum, name and codes must have been read:
// ColumnasParaGuardarVenta has them all, while ColumnasParaVenta lacks Minimo.
void TProducto::avisoDeMovimiento(const db::Schema& com, double ExGeneral, TTipoModificacion TipoModificacion,
                                  int Documento, TTipoMovimiento TipoMovimiento)
{
    if (TP_EsServicio)
        return;
    const QSqlDatabase& cnn = com.connection();
    const QString avisosInventarios = com.table(QStringLiteral("tbl_app_AvisosInventarios"));
    // An increase only marks the product's open warnings as restocked and never creates one, even
    // if the total is still at or below the minimum.
    if (TipoModificacion == TTipoModificacion::ZTAumento) {
        db::execCached(cnn, QStringLiteral("UPDATE %1 SET Resurtido = 1 WHERE Producto = :p AND Resurtido = 0").arg(avisosInventarios),
                       {{QStringLiteral("p"), TP_Id}});
        return;
    }
    const auto ajustes = products::AjustesAvisosInventarios();
    const double total = ExGeneral;
    const QString estado = estadoDeAviso(ajustes, total, TP_Minimo);
    if (estado.isEmpty())
        return;

    db::execCached(cnn,
                   QStringLiteral("INSERT INTO %1 (Producto, Fecha, Enviado, StatusProducto, Resurtido, Existencia, "
                                  "Nombre, CodigoDeBarras, CodigoProveedor) VALUES (:p, :fecha, 0, :estado, 0, "
                                  ":existencia, :nombre, :barras, :proveedor)")
                       .arg(avisosInventarios),
                   {{QStringLiteral("p"), TP_Id},
                    {QStringLiteral("fecha"), db::dbDateTime(QDateTime::currentDateTime())},
                    {QStringLiteral("estado"), estado},
                    {QStringLiteral("existencia"), total},
                    {QStringLiteral("nombre"), TP_Nombre},
                    {QStringLiteral("barras"), TP_CodigoDeBarras},
                    {QStringLiteral("proveedor"), TP_CodigoProveedor}});
    // Taken right after the insert, before another insert on this connection can change it; the
    // update further down marks this row by it.
    const qint64 aviso = db::lastInsertId(cnn);

    if (ajustes.Frecuencia == QLatin1String("Por cada producto")) {
        // Without recipients the new row keeps Enviado = 0 and stays among the pending ones.
        if (!ajustes.Usuarios.isEmpty()) {
            products::TAvisoNuevo nuevo;
            nuevo.Tipo = 2;
            nuevo.Remitente = QStringLiteral("ZANT Caja");
            nuevo.Titulo = QStringLiteral("Producto %1!").arg(estado);
            nuevo.Resumen = QStringLiteral("El producto: %1 Se encuentra %2.").arg(TP_Nombre, estado);
            nuevo.Tag1 = QString::number(TP_Id);
            const QString movimiento = TipoMovimiento == TTipoMovimiento::ZTVenta ? QStringLiteral("Venta") : QString();
            // The movement and the document number are filled in before the product's text is
            // joined on, so a percent sign in a name is not taken for a placeholder.
            nuevo.Mensaje = products::PaginaDeAviso(
                QString::fromLatin1(products::ImagenAvisosInventarios),
                QStringLiteral("<p>Se acaba de realizar un movimiento del tipo: <strong>%1</strong> con el "
                               "consecutivo: %2 que ha generado que el producto:</p> <p>")
                        .arg(movimiento)
                        .arg(Documento)
                    + fichaDeProducto(TP_Nombre, QString::number(TP_Id), TP_CodigoDeBarras, TP_CodigoProveedor)
                    + QStringLiteral(" </p> <p>Se encuentre en este momento <strong>%1.</strong></p> <p>Con una "
                                     "existencia actual en todos los almacenes de: <strong>%2</strong></p> ")
                          .arg(estado, text::FloatToStr(total)));
            for (int usuario : ajustes.Usuarios)
                products::EscribirAviso(com, nuevo, usuario);
            db::execCached(cnn, QStringLiteral("UPDATE %1 SET Enviado = 1, Resurtido = 0 WHERE Id = :id").arg(avisosInventarios),
                           {{QStringLiteral("id"), aviso}});
        }
        return;
    }
    // The count includes the row inserted above: with groups of 10, the tenth pending warning
    // sends them all. A frequency that is neither a group nor "Por cada producto" just leaves the
    // row pending.
    if (const int grupo = tamanoDeGrupo(ajustes.Frecuencia)) {
        const int pendientes =
            db::scalarCached(cnn, QStringLiteral("SELECT COUNT(Id) FROM %1 WHERE Enviado = 0").arg(avisosInventarios))
                .toInt();
        if (pendientes >= grupo)
            avisoDeGrupo(com, ajustes);
    }
}

// Sends the pending warnings without waiting for a full group and without consulting Activos or
// Frecuencia.
void TProducto::AvisosExistencia()
{
    products::TDocumento resumen;
    avisoDeGrupo(resumen.Complementaria(), products::AjustesAvisosInventarios());
    resumen.commit();
}
