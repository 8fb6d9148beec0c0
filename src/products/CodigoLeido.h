#pragma once

// A code scanned or typed where products are looked up (the counter, the price checker), read
// once into what it denotes: the product code it names (its Id when it can be one) and, for a
// weighed article's label, the weight the label carries. The lookups take the read code
// (TProducto::SelProductoParaVenta), so no later step parses the text again. The codes only the
// sale knows (wallet cards, delivery notes, customers, generic lines, "3*" quantities) are read
// on top of this one by sales/CodigoDeVenta.h.
//
//     const TCodigoLeido leido = LeerCodigo(TFormatosDeEtiqueta::DeLaSesion(), escaneado);
//     TProducto producto;
//     if (producto.SelProductoParaVenta(leido.Producto, TTipoSeleccion::ZTT_BusquedaIdPrioritario))
//         ... leido.Peso.value_or(1) units ...

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace zant::products {

// ---- Weighed-article labels ----

// A label's layout: the session's own (settings PLU…) or one row of Tbl_App_EAN13. Positions are
// 1-based.
struct TFormatoEtiqueta
{
    int Longitud = 0;
    int IdentificadorLong = 0;
    QString Identificador;  // compared as text; the session's PLUIdId as a number
    bool IdentificadorNumerico = false;
    int PesoPosicion = 0;
    int PesoEnteros = 0;
    int PesoLongitud = 0;
    int PLUPosicion = 0;
    int PLULongitud = 0;
};

struct TEtiquetaLeida
{
    QString Codigo;
    double Cantidad = 0; // the weight, three decimals
};

// The product code and weight of a label of this layout; none when the code is not one (length,
// identifier, or a weight that is not a number).
std::optional<TEtiquetaLeida> LeerEtiqueta(const TFormatoEtiqueta& formato, const QString& codigo);
// Every layout in table order, each against the code as the layouts matched before left it.
std::optional<TEtiquetaLeida> LeerEtiquetas(const QList<TFormatoEtiqueta>& formatos, const QString& codigo);

// The label layouts of Tbl_App_EAN13, in table order.
QList<TFormatoEtiqueta> FormatosDeEtiquetaDeLaTabla();

// The layouts a workstation reads labels with: its own first (when PLUAct is 1) and, when no own
// layout matched and ConfEAN13 is "1", the table's, read only when a code needs them.
struct TFormatosDeEtiqueta
{
    std::optional<TFormatoEtiqueta> Propio;
    std::function<QList<TFormatoEtiqueta>()> DeLaTabla; // empty: the table is not used

    static TFormatosDeEtiqueta DeLaSesion();
};

// ---- Product codes ----

// A code as the product lookups take it: its text and what it can denote.
struct TCodigoDeProducto
{
    QString Texto;
    // "00", "00s", "-1": the generic article, which has no row.
    bool Generico = false;
    // Digits with at most a leading minus: the lookups try it as an Id too.
    bool EsNumero = false;
    // The Id it denotes: its number when that fits the Id column, else NULL. A long barcode made
    // of digits is no Id (it is compared as a barcode), and the database server refuses to
    // compare an Id with a number out of its range.
    QVariant Id;

    static TCodigoDeProducto Leer(const QString& texto);
};

// A code read where products are looked up.
struct TCodigoLeido
{
    TCodigoDeProducto Producto;  // the label's product part, or the code itself
    std::optional<double> Peso;  // a label's weight (three decimals); none for a plain code
};
TCodigoLeido LeerCodigo(const TFormatosDeEtiqueta& formatos, const QString& codigo);

} // namespace zant::products
