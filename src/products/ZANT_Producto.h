#pragma once

// The product service: a caller creates one object, loads a product with one of the three
// lookups, reads its values, prices lines and moves stock, and destroys the object.

#include "platform/db/DbError.h"
#include "platform/db/Schemas.h"
#include "products/CodigoLeido.h"
#include "products/Partida.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

enum class TTipoSeleccion {
    ZTT_Id,
    ZTT_CodigoDeBarras,
    ZTT_CodigoDeProveedor,
    ZTT_BusquedaIdPrioritario,
    ZTT_BusquedaCodDeBarrasPrioritario,
    ZTT_BusquedaCodProveedorPrioritario
};

// Which columns SelProducto loads.
enum class TPerfilesDeCampos {
    ZTP_GuardarVenta,
    ZTP_AgregarProductoVenta,
    ZTP_AvisosInventarios,
    ZTP_GuardarTraspaso
};

enum class TPrecios {
    ZTPrecio_1,
    ZTPrecio_2,
    ZTPrecio_3,
    ZTPrecio_4,
    ZTPrecio_5,
    ZTPrecio_6,
    ZTPrecio_7,
    ZTPrecio_8,
    ZTPrecio_9,
    ZTPrecio_10
};

// Only passed on to the stock notice: the sign of the quantity decides the direction.
enum class TTipoMovimiento { ZTVenta, ZTCompra, ZTApartado, ZTDevolucion };

enum class TTipoModificacion { ZTDisminucion, ZTAumento };

// A stock write that failed. Carries the system's message, which the guard of the handler that
// started the operation shows once the document's transaction has rolled back; transient() when
// the engine refused the write for a moment, so that the document is tried again whole.
class EExistenciaNoGuardada : public zant::db::DbError
{
public:
    explicit EExistenciaNoGuardada(bool transitorio = false);
};

inline constexpr char MensajeErrorExistencias[] =
    "Posible error con la base de datos en el post de existencias, por favor reporta este error a "
    "soporte ZANT México, Gracias!";

// The product Id a typed or scanned code denotes: its number when the code is one that fits the
// Id column, else NULL. A long barcode made of digits is no Id (it is compared as a barcode), and
// the database server refuses to compare an Id with a number out of its range.
QVariant IdDeCodigo(const QString& codigo);

// The product columns that pricing a sale line (CalcularPartida) and moving its stock with its
// notice (ModExistencia) read, each after `alias.`, for a caller that reads them in a statement of
// its own (with columns it needs besides) and loads the row with CargarRenglon.
QString ColumnasParaMoverRenglon(const QString& alias);

class TProducto
{
public:
    // Reads the main connection `cnn`, and `CnnAne` for the SAT key; the stock notices reach the
    // companion database attached to `cnn` (see ModExistencia).
    TProducto();

    // True when a product, or a generic code ("00", "00s", "-1"), was loaded. A failed lookup
    // leaves the object empty, so no caller can go on with the previous product by mistake.
    // ZTT_Id with a criterion that is not a number finds nothing.
    bool SelProducto(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                     TPerfilesDeCampos PerfilCampos);
    // The lookup of a code typed or scanned at the sale; most searches skip inactive products,
    // some do not, so the caller checks Inactivo().
    bool SelProductoParaVenta(const QString& CriterioDeSeleccion, TTipoSeleccion TipoSeleccion,
                              TPerfilesDeCampos PerfilCampos = TPerfilesDeCampos::ZTP_GuardarVenta);
    // The same lookup of a code already read (products/CodigoLeido.h).
    bool SelProductoParaVenta(const zant::products::TCodigoDeProducto& codigo, TTipoSeleccion TipoSeleccion);
    // The lookup before a stock movement, always by product number. A criterion that is not a
    // 32-bit integer raises text::EConvertError.
    bool SelProductoParaGuardarVenta(const QString& CriterioDeSeleccion,
                                     TTipoSeleccion TipoSeleccion = TTipoSeleccion::ZTT_Id,
                                     TPerfilesDeCampos PerfilCampos = TPerfilesDeCampos::ZTP_GuardarVenta);

    // Loads the columns of a product row read by another statement (the finder's results), as a
    // lookup loads them, so that its prices follow the same rules as a sale line's.
    void CargarRenglon(const QSqlRecord& renglon);

    // The loaded product's tax data, for the line rules of Partida.h.
    TDatosFiscales DatosFiscales() const;

    // Unit price with taxes less the discount, of a price level (dollars turned into pesos) or
    // of a given price in pesos. Percentages: 16 means 16 %.
    double PrecioNeto(TPrecios PrecioBruto, double Descuento, double IVA) const;
    double PrecioNeto(double PrecioBruto, double Descuento, double IVA) const;
    // Unit price without taxes of a price with taxes.
    double PrecioBruto(double PrecioNeto, double IVA) const;
    // Reads the SAT key's Estimulo from the annex database when the line's rate depends on it.
    TPartida CalcularPartida(double Cantidad, double APrecioBruto, double IVAPorcentaje,
                             double DescuentoPorcentaje) const;
    // The SAT key's Estimulo flag (annex database); none when the key is not in the catalogue.
    // For callers that price many lines of one product with the pure rules of Partida.h.
    std::optional<bool> EstimuloDeClave() const { return estimuloDeClave(); }

    // Stock of one warehouse (0 is "Principal"), and the total over all warehouses.
    double Existencia(int Almacen);
    double Existencia();
    // Adds a signed quantity to a warehouse's stock (a kit moves its parts) and returns the new
    // total stock (for a kit, the total of the part written last; 0 for a service). The stock
    // and its notice (companion database) are one document on `cnn`: a caller's document takes
    // it in, and must then be a TDocumento (products/Documento.h).
    // Throws EExistenciaNoGuardada when a write fails, and the movement rolls back whole; it is
    // never tried again inside the open transaction (on the server a failed statement spoils
    // it), but the caller's document is, when the refusal was a passing one.
    // A product whose principal stock the object read (a lookup or CargarRenglon with Existencia)
    // moves in one statement while the row still holds that stock; else the stock is read again.
    double ModExistencia(TTipoMovimiento TipoMovimiento, int IdAlmacen, double Cantidad,
                         int Documento);

    // The stock warning of one movement (called by ModExistencia when the notices are on).
    void AvisosExistencia(double ExGeneral, TTipoModificacion TipoModificacion, int Documento,
                          TTipoMovimiento TipoMovimiento);
    // The daily summary of the pending warnings; needs no product.
    void AvisosExistencia();

    int Id() const { return TP_Id; }
    QString Nombre() const { return TP_Nombre; }
    QString Descripcion() const { return TP_Descripcion; }
    double Costo() const { return TP_Costo; }
    double Precio(TPrecios nivel) const;
    double Precio1() const { return TP_Precio[0]; }
    double Precio2() const { return TP_Precio[1]; }
    double Precio3() const { return TP_Precio[2]; }
    double Precio4() const { return TP_Precio[3]; }
    double Precio5() const { return TP_Precio[4]; }
    double Precio6() const { return TP_Precio[5]; }
    double Precio7() const { return TP_Precio[6]; }
    double Precio8() const { return TP_Precio[7]; }
    double Precio9() const { return TP_Precio[8]; }
    double Precio10() const { return TP_Precio[9]; }
    int Proveedor() const { return TP_Proveedor; }
    QString CodigoDeBarras() const { return TP_CodigoDeBarras; }
    int Familia() const { return TP_Familia; }
    double Minimo() const { return TP_Minimo; }
    double Maximo() const { return TP_Maximo; }
    int Categoria() const { return TP_Categoria; }
    bool EsUnitario() const { return TP_EsUnitario; }
    bool EsCompuesto() const { return TP_EsCompuesto; }
    bool EsInsumo() const { return TP_EsInsumo; }
    bool EsServicio() const { return TP_EsServicio; }
    bool EsFraccional() const { return TP_EsFraccional; }
    int Unidad() const { return TP_Unidad; }
    QString UnidadNombre() const { return TP_UnidadNombre; }
    int TiempoResurtido() const { return TP_TiempoResurtido; }
    bool Gravable() const { return TP_Gravable; }
    QString CodigoProveedor() const { return TP_CodigoProveedor; }
    int ComisionTipo() const { return TP_ComisionTipo; }
    double ComisionCant() const { return TP_ComisionCant; }
    bool Sellado() const { return TP_Sellado; }
    bool Pesado() const { return TP_Pesado; }
    double Monedero() const { return TP_Monedero; }
    int MonederoTipo() const { return TP_MonederoTipo; }
    double UnidadesPaquete() const { return TP_UnidadesPaquete; }
    bool Caducidad() const { return TP_Caducidad; }
    bool DatosExtras() const { return TP_DatosExtras; }
    // Margin of price level 1 to 10.
    double PorcentajeGanancia(TPrecios nivel) const;
    double IEPS() const { return TP_IEPS; }
    bool PrecioManual() const { return TP_PrecioManual; }
    bool Inactivo() const { return TP_Inactivo; }
    double ISH() const { return TP_ISH; }
    QString Marca() const { return TP_Marca; }
    // Wholesale levels 2 to 10; level 1 is never wholesale.
    bool Mayoreo(TPrecios nivel) const;
    double MayoreoCantidad(TPrecios nivel) const;
    bool BasculaCompras() const { return TP_BasculaCompras; }
    bool Dolares() const { return TP_Dolares; }
    bool Fraccional() const { return TP_Fraccional; }
    bool TasaCero() const { return TP_TasaCero; }
    QString ClaveSAT() const { return TP_ClaveSAT; }
    bool BloquearDescuentos() const { return TP_BloquearDescuentos; }
    int TipoIEPS() const { return TP_TipoIEPS; }

    // Loaded flags: which values the last lookups read from the database.
    struct TCargados
    {
        bool Id = false, Nombre = false, Descripcion = false, Costo = false;
        bool Precio[10] = {};
        bool Proveedor = false, Existencia = false, CodigoDeBarras = false, Familia = false;
        bool Minimo = false, Maximo = false, Categoria = false, TipoProducto = false;
        bool Unidad = false, UnidadNombre = false, TiempoResurtido = false, Gravable = false;
        bool CodigoProveedor = false, ComisionTipo = false, ComisionCant = false;
        bool Sellado = false, Pesado = false, Monedero = false, MonederoTipo = false;
        bool UnidadesPaquete = false, Caducidad = false, DatosExtras = false;
        bool PorcentajeGanancia[10] = {};
        bool IEPS = false, PrecioManual = false, Inactivo = false, ISH = false, Marca = false;
        bool Mayoreo[10] = {}, MayoreoCantidad[10] = {};
        bool BasculaCompras = false, Dolares = false, Fraccional = false, TasaCero = false;
    };
    const TCargados& Cargados() const { return TPL; }

private:
    enum class TLectura { ConBanderas, ParaVenta, ParaGuardarVenta };

    void limpiar();
    bool cargarCodigoGenerico(const QString& c, bool gravableMenosUno);
    bool buscar(const zant::products::TCodigoDeProducto& c, TTipoSeleccion tipo, const QString& columnas,
                bool paraVenta, TLectura lectura);
    void cargarColumna(const QString& columna, const QVariant& valor, bool conBandera);
    void escribirExistencia(int producto, int almacen, double cantidad);
    std::optional<double> moverExistenciaLeida(int almacen, double cantidad);
    double existenciaTotal(int producto) const;
    std::optional<bool> estimuloDeClave() const;
    void avisoDeMovimiento(const zant::db::Schema& com, double ExGeneral, TTipoModificacion TipoModificacion,
                           int Documento, TTipoMovimiento TipoMovimiento);

    QSqlDatabase cnn_;

    int TP_Id = 0;
    QString TP_Nombre;
    QString TP_Descripcion;
    double TP_Costo = 0;
    double TP_Precio[10] = {};
    int TP_Proveedor = 0;
    double TP_Existencia = 0;
    QString TP_CodigoDeBarras;
    int TP_Familia = 0;
    double TP_Minimo = 0;
    double TP_Maximo = 0;
    int TP_Categoria = 0;
    bool TP_EsUnitario = false;
    bool TP_EsCompuesto = false;
    bool TP_EsInsumo = false;
    bool TP_EsServicio = false;
    bool TP_EsFraccional = false;
    int TP_Unidad = 0;
    QString TP_UnidadNombre;
    int TP_TiempoResurtido = 0;
    bool TP_Gravable = false;
    QString TP_CodigoProveedor;
    int TP_ComisionTipo = 0;
    double TP_ComisionCant = 0;
    bool TP_Sellado = false;
    bool TP_Pesado = false;
    double TP_Monedero = 0;
    int TP_MonederoTipo = 0;
    double TP_UnidadesPaquete = 0;
    bool TP_Caducidad = false;
    bool TP_DatosExtras = false;
    double TP_PorcentajeGanancia[10] = {};
    double TP_IEPS = 0;
    bool TP_PrecioManual = false;
    bool TP_Inactivo = false;
    double TP_ISH = 0;
    QString TP_Marca;
    bool TP_Mayoreo[10] = {};
    double TP_MayoreoCantidad[10] = {};
    bool TP_BasculaCompras = false;
    bool TP_Dolares = false;
    bool TP_Fraccional = false;
    bool TP_TasaCero = false;
    QString TP_ClaveSAT;
    bool TP_BloquearDescuentos = false;
    int TP_TipoIEPS = 0;
    TCargados TPL;
};
