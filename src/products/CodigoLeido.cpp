/*
 * Turns a scanned or typed code into a product code and, for a scale label, the quantity printed
 * in it. LeerCodigo tries the session's own label format first, then the formats of the table, and
 * otherwise takes the text as it stands. Each format cuts the code by 1-based positions, and a
 * code that does not fit yields nothing rather than a partial reading. What results is classified
 * by TCodigoDeProducto::Leer.
 */
#include "products/CodigoLeido.h"

#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"
#include "products/EntornoProductos.h"

#include <limits>

namespace zant::products {

namespace {

// `n` characters from the 1-based position, empty when they are not all there.
QString trozo(const QString& codigo, int posicion, int n)
{
    // Position 3 with n 5 needs 2 + 5 = 7 characters and returns the third to the seventh; a
    // shorter code gives an empty text, not a cut one.
    if (posicion < 1 || n < 0 || posicion - 1 + n > codigo.size())
        return {};
    return codigo.mid(posicion - 1, n);
}

bool sonDigitos(const QString& texto)
{
    // Empty text is not a number here, so a missing piece fails the check.
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

std::optional<TEtiquetaLeida> LeerEtiqueta(const TFormatoEtiqueta& formato, const QString& codigo)
{
    if (formato.Longitud <= 0 || codigo.size() != formato.Longitud)
        return std::nullopt;
    const QString identificador = trozo(codigo, 1, formato.IdentificadorLong);
    if (formato.IdentificadorNumerico) {
        // Compared as a number, so "020" is the identifier 20; a prefix that is no number never
        // matches.
        bool numero = false;
        const int valor = identificador.toInt(&numero);
        // toInt also accepts a sign or surrounding blanks, which sonDigitos rules out; the numero
        // flag catches an overflow.
        if (!sonDigitos(identificador) || !numero || valor != formato.Identificador.toInt())
            return std::nullopt;
    } else if (identificador.isEmpty() || identificador != formato.Identificador) {
        return std::nullopt;
    }
    const QString enteros = trozo(codigo, formato.PesoPosicion, formato.PesoEnteros);
    // The decimals are the rest of the weight field. With PesoEnteros 2 and PesoLongitud 5, the
    // field 01250 splits into 01 and 250, read as 01.250, that is 1.25.
    const QString decimales =
        trozo(codigo, formato.PesoPosicion + formato.PesoEnteros, formato.PesoLongitud - formato.PesoEnteros);
    const QString producto = trozo(codigo, formato.PLUPosicion, formato.PLULongitud);
    double peso = 0;
    if (producto.isEmpty() || !sonDigitos(enteros + decimales) ||
        !text::TryStrToFloat(enteros + QLatin1Char('.') + decimales, peso))
        return std::nullopt;
    return TEtiquetaLeida{producto, text::roundHalfAway(peso, 3)};
}

std::optional<TEtiquetaLeida> LeerEtiquetas(const QList<TFormatoEtiqueta>& formatos, const QString& codigo)
{
    std::optional<TEtiquetaLeida> leida;
    // Formats are chained: once one matches, the next is tried on the product code it extracted,
    // not on the full code. If the first yields 00123, a later format matches only with Longitud
    // 5, and its quantity then replaces the earlier one.
    for (const TFormatoEtiqueta& formato : formatos)
        if (auto esta = LeerEtiqueta(formato, leida ? leida->Codigo : codigo))
            leida = esta;
    return leida;
}

QList<TFormatoEtiqueta> FormatosDeEtiquetaDeLaTabla()
{
    QList<TFormatoEtiqueta> formatos;
    db::CachedQuery q = db::execCached(
        ConexionPrincipal(), QStringLiteral("SELECT Longitud, IdentificadorLong, Identificador, PesoPosicion, PesoEnteros, "
                                            "PesoLongitud, PLUPosicion, PLULongitud FROM Tbl_App_EAN13 ORDER BY Id"));
    // Values are taken by position, so they must follow the SELECT's order. The false makes the
    // identifier compare as text: here "020" and "20" differ.
    while (q->next())
        formatos.append({q->value(0).toInt(), q->value(1).toInt(), q->value(2).toString(), false, q->value(3).toInt(),
                         q->value(4).toInt(), q->value(5).toInt(), q->value(6).toInt(), q->value(7).toInt()});
    return formatos;
}

TFormatosDeEtiqueta TFormatosDeEtiqueta::DeLaSesion()
{
    const TSesion& sesion = core::Sesion();
    TFormatosDeEtiqueta formatos;
    if (sesion.PLUAct == 1)
        formatos.Propio = TFormatoEtiqueta{sesion.PLULong,    sesion.PLUIdLong,  QString::number(sesion.PLUIdId), true,
                                           sesion.PLUPesoPos, sesion.PLUPesoEnt, sesion.PLUPesoLong,
                                           sesion.PLUPLUPos,  sesion.PLUPLULong};
    // The function itself is stored, not its result, so the table is read only when LeerCodigo
    // needs it, and afresh each time.
    if (sesion.ConfEAN13 == QLatin1String("1"))
        formatos.DeLaTabla = FormatosDeEtiquetaDeLaTabla;
    return formatos;
}

TCodigoDeProducto TCodigoDeProducto::Leer(const QString& texto)
{
    TCodigoDeProducto codigo;
    codigo.Texto = texto;
    codigo.Generico = texto == QLatin1String("00") || texto == QLatin1String("00s") || texto == QLatin1String("-1");
    codigo.EsNumero = IsStrANumber(texto);
    qint64 n = 0;
    // Parsed as 64 bits and then limited to 32, so a long barcode such as 7501234567890 gets a
    // null integer Id instead of a truncated one that could name another product.
    if (codigo.EsNumero && text::TryStrToInt64(texto, n) && n >= std::numeric_limits<qint32>::min() &&
        n <= std::numeric_limits<qint32>::max())
        codigo.Id = QVariant(static_cast<int>(n));
    else
        codigo.Id = QVariant(QMetaType(QMetaType::Int));
    return codigo;
}

TCodigoLeido LeerCodigo(const TFormatosDeEtiqueta& formatos, const QString& codigo)
{
    std::optional<TEtiquetaLeida> etiqueta;
    if (formatos.Propio)
        etiqueta = LeerEtiqueta(*formatos.Propio, codigo);
    // The table's formats are tried only if the session's own did not match, so its reading takes
    // precedence.
    if (!etiqueta && formatos.DeLaTabla)
        etiqueta = LeerEtiquetas(formatos.DeLaTabla(), codigo);
    TCodigoLeido leido;
    leido.Producto = TCodigoDeProducto::Leer(etiqueta ? etiqueta->Codigo : codigo);
    // Peso is set only from a label; a plain code leaves it at its initial value.
    if (etiqueta)
        leido.Peso = etiqueta->Cantidad;
    return leido;
}

} // namespace zant::products
