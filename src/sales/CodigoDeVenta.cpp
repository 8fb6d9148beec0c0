/*
 * Turns typed or scanned text into one classified code. The quantity is split off first, the rest
 * goes through the product and label reader, and the resulting text is then tested against the
 * sale's own codes, with a product as the remaining case.
 */
#include "sales/CodigoDeVenta.h"

#include "core/Sesion.h"
#include "platform/text/Delphi.h"
#include "sales/RenglonVenta.h"

namespace zant::sales {

TFormatosDeCodigo TFormatosDeCodigo::DeLaSesion()
{
    const TSesion& sesion = core::Sesion();
    // Filled by position: the order must match the fields of both format structs.
    return {products::TFormatosDeEtiqueta::DeLaSesion(),
            {sesion.MonAct == 1, sesion.MonLonCod, sesion.MonPosIde, sesion.MonLonIde, sesion.MonIde}};
}

TCodigoDeVenta LeerCodigoDeVenta(const TFormatosDeCodigo& formatos, const QString& tecleado)
{
    using TClase = TCodigoDeVenta::TClase;
    TCodigoDeVenta leido;
    QString codigo = text::Trim(tecleado);
    if (codigo.isEmpty())
        return leido;
    if (auto prefijo = SepararCantidad(codigo)) {
        leido.ConPrefijo = true;
        // "x*7501" ends here with Codigo still empty. Without a prefix Cantidad stays unset, which
        // differs from a typed 1.
        if (!prefijo->Cantidad) {
            leido.Clase = TClase::CantidadErronea;
            return leido;
        }
        leido.Cantidad = prefijo->Cantidad;
        codigo = prefijo->Codigo;
    }
    // Tested before LeerCodigo() replaces the text, so it goes by what was entered after the
    // quantity.
    leido.GenericoRetenible = EsCodigoGenerico(codigo);
    leido.Producto = products::LeerCodigo(formatos.Etiquetas, codigo);
    leido.Codigo = leido.Producto.Producto.Texto;
    codigo = leido.Codigo;
    // The first match wins. "2*RR15RR" arrives here as "RR15RR" and becomes note 15 with quantity
    // 2.
    if (EsTarjetaMonedero(formatos.Monedero, codigo)) {
        leido.Clase = TClase::Monedero;
    } else if (const auto nota = EntreMarcas(codigo, QStringLiteral("RR"))) {
        leido.Clase = TClase::Remision;
        // Text between the marks that is not a number gives note 0; the kind is still Remision.
        leido.Remision = text::StrToIntDef(*nota, 0);
    } else if (const auto cliente = EntreMarcas(codigo, QStringLiteral("CC"))) {
        leido.Clase = TClase::Cliente;
        leido.Cliente = *cliente;
    } else if (codigo == QLatin1String(CodigoAbonoMonedero) || codigo == QLatin1String(CodigoAbonoSinCosto)) {
        leido.Clase = TClase::AbonoMonedero;
        leido.SinCosto = codigo == QLatin1String(CodigoAbonoSinCosto);
    } else if (codigo == QLatin1String(CodigoGenericoSinIva) || codigo == QLatin1String(CodigoGenericoConIva) ||
               codigo == QLatin1String(CodigoGenericoSinIvaTecleado)) {
        leido.Clase = TClase::Generico;
        // "00" leaves both flags false.
        leido.SinIva = codigo == QLatin1String(CodigoGenericoSinIva);
        leido.PrecioSinIva = codigo == QLatin1String(CodigoGenericoSinIvaTecleado);
    } else {
        leido.Clase = TClase::Producto;
    }
    return leido;
}

} // namespace zant::sales
