/*
 * Maps numbered rows of Tbl_App_Configuracion onto the fields of a TCamposConfiguracion and writes
 * single rows back. Two static tables tie each Id to a conversion rule and a member pointer, and
 * the caller picks the table, so the same loading code serves both groups. Loading goes from rows
 * to converted values and then to fields: every row that the table knows is converted before the
 * first field is written, so a bad value throws while the fields are still untouched. Image rows
 * have no field and go to a callback, and one rule also changes the workstation locale. Saving is
 * separate from this path: it updates the database row and leaves loaded fields as they are.
 */
#include "core/ConfiguracionNumerada.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"

#include <QHash>

namespace zant::core {

using C = TCamposConfiguracion;

// The rule and the type of the member have to agree in each row: Entero yields an int, Decimal a
// double and Texto a QString. A mismatch still compiles, but guardar() then finds no matching pair
// and leaves the field alone. An Id may appear once in a table, and none here is repeated in the
// local one.
const std::vector<ConfiguracionNumerada>& ConfiguracionesGlobales()
{
    // Built on the first call and kept until the program ends, so pointers to its elements, as
    // handed out by BuscarConfiguracion() and held in Pendiente, stay valid. Image rows carry
    // std::monostate because their value goes to the image action instead of a member.
    static const std::vector<ConfiguracionNumerada> tabla{
        {2, ReglaCarga::Texto, &TCamposConfiguracion::ConfNombreEmpresa},
        {3, ReglaCarga::Texto, &TCamposConfiguracion::ConfDireccion1},
        {4, ReglaCarga::Texto, &TCamposConfiguracion::ConfDireccion2},
        {5, ReglaCarga::Texto, &TCamposConfiguracion::ConfContacto1},
        {6, ReglaCarga::Texto, &TCamposConfiguracion::ConfContacto2},
        {7, ReglaCarga::Texto, &TCamposConfiguracion::ConfContacto3},
        {8, ReglaCarga::Texto, &TCamposConfiguracion::ConfContacto4},
        {9, ReglaCarga::Texto, &TCamposConfiguracion::ConfContacto5},
        {11, ReglaCarga::Imagen, std::monostate{}},
        {13, ReglaCarga::Imagen, std::monostate{}},
        {14, ReglaCarga::Imagen, std::monostate{}},
        {15, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfRazonSocial},
        {16, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfRFC},
        {17, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfMensajeTicket},
        {18, ReglaCarga::Entero, &TCamposConfiguracion::ConfInventarios},
        {23, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpresora},
        {24, ReglaCarga::Entero, &TCamposConfiguracion::ConfCategorias},
        {34, ReglaCarga::Texto, &TCamposConfiguracion::ConfSucursal},
        {35, ReglaCarga::Texto, &TCamposConfiguracion::ConfPuertoImpresora},
        {36, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfMensajeTicket2},
        {37, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfMensajeTicket3},
        {38, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfMensajeTicket4},
        {40, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfMensajeTicket5},
        {69, ReglaCarga::Entero, &TCamposConfiguracion::ConfTipoFactura},
        {70, ReglaCarga::Decimal, &TCamposConfiguracion::ConfIVA},
        {74, ReglaCarga::Entero, &TCamposConfiguracion::ConfCantidadPagada},
        {75, ReglaCarga::Entero, &TCamposConfiguracion::PLULong},
        {76, ReglaCarga::Entero, &TCamposConfiguracion::PLUIdLong},
        {77, ReglaCarga::Entero, &TCamposConfiguracion::PLUIdId},
        {78, ReglaCarga::Entero, &TCamposConfiguracion::PLUPLUPos},
        {79, ReglaCarga::Entero, &TCamposConfiguracion::PLUPLULong},
        {80, ReglaCarga::Entero, &TCamposConfiguracion::PLUPesoPos},
        {81, ReglaCarga::Entero, &TCamposConfiguracion::PLUPesoLong},
        {82, ReglaCarga::Entero, &TCamposConfiguracion::PLUPesoEnt},
        {83, ReglaCarga::Entero, &TCamposConfiguracion::PLUAct},
        {84, ReglaCarga::Entero, &TCamposConfiguracion::MonAct},
        {85, ReglaCarga::Entero, &TCamposConfiguracion::MonLonCod},
        {86, ReglaCarga::Entero, &TCamposConfiguracion::MonLonIde},
        {87, ReglaCarga::Entero, &TCamposConfiguracion::MonPosIde},
        {88, ReglaCarga::Texto, &TCamposConfiguracion::MonIde},
        {89, ReglaCarga::Texto, &TCamposConfiguracion::MonFecha},
        {90, ReglaCarga::Texto, &TCamposConfiguracion::FtpHost},
        {91, ReglaCarga::Texto, &TCamposConfiguracion::FtpUsuario},
        {92, ReglaCarga::Texto, &TCamposConfiguracion::FtpPassword},
        {100, ReglaCarga::Entero, &TCamposConfiguracion::ConfBloVendedor},
        {101, ReglaCarga::Entero, &TCamposConfiguracion::ConfBloPrecios},
        {111, ReglaCarga::TipoCambio, &TCamposConfiguracion::ConfTipoCambio},
        {119, ReglaCarga::Entero, &TCamposConfiguracion::ConfSiempreBancos},
        {121, ReglaCarga::Entero, &TCamposConfiguracion::ConfMuestraDolares},
        {122, ReglaCarga::Entero, &TCamposConfiguracion::ConfCreditoAutomatico},
        {123, ReglaCarga::Entero, &TCamposConfiguracion::ConfOrdenAlfabetico},
        {125, ReglaCarga::Decimal, &TCamposConfiguracion::ConfLimiteEfectivo},
        {126, ReglaCarga::Decimales, &TCamposConfiguracion::ConfDecimales},
        {131, ReglaCarga::Entero, &TCamposConfiguracion::ConfExistenciaApartados},
        {132, ReglaCarga::Entero, &TCamposConfiguracion::ConfForzarMerca},
        {133, ReglaCarga::Entero, &TCamposConfiguracion::ConfAjustesAuto},
        {134, ReglaCarga::Entero, &TCamposConfiguracion::ConfUtilizaCeros},
        {135, ReglaCarga::Entero, &TCamposConfiguracion::ConfPonderacion},
        {136, ReglaCarga::Entero, &TCamposConfiguracion::ConfIdManual},
        {137, ReglaCarga::Entero, &TCamposConfiguracion::ConfIdRem},
        {138, ReglaCarga::Entero, &TCamposConfiguracion::ConfConseAuto},
        {139, ReglaCarga::Entero, &TCamposConfiguracion::ConfPermRep},
        {140, ReglaCarga::Texto, &TCamposConfiguracion::ConfNumeroInt},
        {141, ReglaCarga::Texto, &TCamposConfiguracion::ConfColonia},
        {142, ReglaCarga::Texto, &TCamposConfiguracion::ConfLocalidad},
        {143, ReglaCarga::Texto, &TCamposConfiguracion::ConfEstado},
        {144, ReglaCarga::Texto, &TCamposConfiguracion::ConfCP},
        {145, ReglaCarga::Texto, &TCamposConfiguracion::ConfMunicipio},
        {146, ReglaCarga::Texto, &TCamposConfiguracion::ConfRegimen},
        {151, ReglaCarga::Entero, &TCamposConfiguracion::ConfRemAut},
        {152, ReglaCarga::Texto, &TCamposConfiguracion::ConfCuenta},
        {153, ReglaCarga::Texto, &TCamposConfiguracion::ConfCuentacopia},
        {154, ReglaCarga::Texto, &TCamposConfiguracion::ConfSMTPServer},
        {155, ReglaCarga::Texto, &TCamposConfiguracion::ConfSMPTUser},
        {156, ReglaCarga::Texto, &TCamposConfiguracion::ConfSMTPPass},
        {157, ReglaCarga::PuertoSMTP, &TCamposConfiguracion::ConfSMTPPuerto},
        {158, ReglaCarga::Texto, &TCamposConfiguracion::ConfCorreoAut},
        {159, ReglaCarga::Texto, &TCamposConfiguracion::ConfXMLAut},
        {160, ReglaCarga::Entero, &TCamposConfiguracion::ConfBarrasPrioritario},
        {161, ReglaCarga::Entero, &TCamposConfiguracion::ConfSiempreVendedor},
        {162, ReglaCarga::Entero, &TCamposConfiguracion::ConfMotOpc},
        {165, ReglaCarga::DiasCredito, &TCamposConfiguracion::ConfDiasCreditoV},
        {166, ReglaCarga::Texto, &TCamposConfiguracion::ConfComprasOverride},
        {168, ReglaCarga::Texto, &TCamposConfiguracion::ConfNubeVentas},
        {170, ReglaCarga::Texto, &TCamposConfiguracion::ConfNubeProductos},
        {171, ReglaCarga::Texto, &TCamposConfiguracion::ConfNubeExistencias},
        {173, ReglaCarga::Texto, &TCamposConfiguracion::ConfVenApa},
        {174, ReglaCarga::Texto, &TCamposConfiguracion::ConfEAN13},
        {175, ReglaCarga::Texto, &TCamposConfiguracion::ConfMensajeCorreo},
        {176, ReglaCarga::Texto, &TCamposConfiguracion::ConfValeCambio},
        {177, ReglaCarga::Texto, &TCamposConfiguracion::ConfMensajeSiempre},
        {178, ReglaCarga::Texto, &TCamposConfiguracion::ConfActPanel},
        {179, ReglaCarga::Texto, &TCamposConfiguracion::ConfIdClientesManual},
        {180, ReglaCarga::Texto, &TCamposConfiguracion::ConfImagenesCodBarras},
        {181, ReglaCarga::Texto, &TCamposConfiguracion::ConfCnn2015},
        {182, ReglaCarga::Texto, &TCamposConfiguracion::ConfRecargas},
        {183, ReglaCarga::Texto, &TCamposConfiguracion::Rec_ClienteIdServ1},
        {184, ReglaCarga::Texto, &TCamposConfiguracion::Rec_ClienteIdServ2},
        {185, ReglaCarga::Texto, &TCamposConfiguracion::Rec_TiendaIdServ1},
        {186, ReglaCarga::Texto, &TCamposConfiguracion::Rec_TiendaIdServ2},
        {187, ReglaCarga::Texto, &TCamposConfiguracion::Rec_PDVIdServ1},
        {188, ReglaCarga::Texto, &TCamposConfiguracion::Rec_PDVIdServ2},
        {189, ReglaCarga::Texto, &TCamposConfiguracion::Rec_CajeroCodigoServ1},
        {190, ReglaCarga::Texto, &TCamposConfiguracion::Rec_CajeroCodigoServ2},
        {191, ReglaCarga::Texto, &TCamposConfiguracion::Rec_UrlServ1},
        {192, ReglaCarga::Texto, &TCamposConfiguracion::Rec_UrlServ2},
        {193, ReglaCarga::Texto, &TCamposConfiguracion::Rec_TimeOutServ1},
        {194, ReglaCarga::Texto, &TCamposConfiguracion::Rec_TimeOutServ2},
        {195, ReglaCarga::Texto, &TCamposConfiguracion::Rec_WSDLServ1},
        {196, ReglaCarga::Texto, &TCamposConfiguracion::Rec_WSDLServ2},
        {197, ReglaCarga::Texto, &TCamposConfiguracion::ConfSumarProductos},
        {198, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_Calle},
        {199, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_NoExt},
        {200, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_NoInt},
        {201, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_Colonia},
        {202, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_Localidad},
        {204, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_Municipio},
        {205, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_Estado},
        {207, ReglaCarga::Texto, &TCamposConfiguracion::ConfSuc_CP},
        {209, ReglaCarga::Texto, &TCamposConfiguracion::ConfDescontarPendiente},
        {210, ReglaCarga::Texto, &TCamposConfiguracion::ConfDescontarOrden},
        {213, ReglaCarga::Texto, &TCamposConfiguracion::ConfUsarTLS},
        {214, ReglaCarga::Texto, &TCamposConfiguracion::ConfPrecioEspecialSIVA},
        {215, ReglaCarga::Texto, &TCamposConfiguracion::ConfRetirosAEgresos},
        {217, ReglaCarga::Texto, &TCamposConfiguracion::ConfPais},
        {222, ReglaCarga::Texto, &TCamposConfiguracion::ConfGiro},
        {223, ReglaCarga::Texto, &TCamposConfiguracion::ConfActEco},
    };
    return tabla;
}

// Works like the global table with a separate set of Ids. Loading with one table skips the rows of
// the other: row 25 is converted with this table and ignored with the global one. A setting moved
// between the tables must therefore leave its old place, or both loads would write it.
const std::vector<ConfiguracionNumerada>& ConfiguracionesLocales()
{
    static const std::vector<ConfiguracionNumerada> tabla{
        {25, ReglaCarga::Entero, &TCamposConfiguracion::ConfTamCantidad},
        {26, ReglaCarga::Entero, &TCamposConfiguracion::ConfTamProducto},
        {27, ReglaCarga::Entero, &TCamposConfiguracion::ConfTamPrecio},
        {28, ReglaCarga::Entero, &TCamposConfiguracion::ConfTamTotal},
        {29, ReglaCarga::Entero, &TCamposConfiguracion::ConfTamCodigo},
        {30, ReglaCarga::Entero, &TCamposConfiguracion::ConfTamExistencias},
        {31, ReglaCarga::Entero, &TCamposConfiguracion::ConfAlturaRenglones},
        {32, ReglaCarga::Entero, &TCamposConfiguracion::ConfTamLetra},
        {41, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpVenta},
        {42, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpVenta},
        {43, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpCotizacion},
        {44, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpCotizacion},
        {45, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpCredito},
        {46, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpCredito},
        {47, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpRetiro},
        {48, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpRetiro},
        {49, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpCorte},
        {50, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpCorte},
        {51, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpApartado},
        {52, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpApartado},
        {53, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpVenta},
        {54, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpVenta},
        {55, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpCotizacion},
        {56, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpCotizacion},
        {57, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpCredito},
        {58, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpCredito},
        {59, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpRetiro},
        {60, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpRetiro},
        {61, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpCorte},
        {62, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpCorte},
        {63, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpApartado},
        {64, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpApartado},
        {65, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpVentaCredito},
        {66, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpVentaCredito},
        {67, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpVentaCredito},
        {68, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpVentaCredito},
        {93, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraAct},
        {94, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraanchofamilias},
        {95, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraAltoBotonFamilias},
        {96, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraAnchoPanel},
        {97, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraNombreProd},
        {98, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraAnchoBoton},
        {99, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraAltoBoton},
        {102, ReglaCarga::Entero, &TCamposConfiguracion::Conf2daopcion},
        {103, ReglaCarga::Texto, &TCamposConfiguracion::Conf2daopcionnombre},
        {104, ReglaCarga::Entero, &TCamposConfiguracion::Conf2daopcioncredito},
        {105, ReglaCarga::Texto, &TCamposConfiguracion::Conf2daopcionnombrecredito},
        {106, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasAct},
        {107, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasPue},
        {108, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasPar},
        {109, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasByt},
        {110, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasSto},
        {114, ReglaCarga::Entero, &TCamposConfiguracion::ConfVenGraSubProds},
        {115, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpRemision},
        {116, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpRemision},
        {117, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpRemision},
        {118, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpRemision},
        {120, ReglaCarga::Entero, &TCamposConfiguracion::ConfTeclado},
        {124, ReglaCarga::Entero, &TCamposConfiguracion::ConfPosicion},
        {127, ReglaCarga::Entero, &TCamposConfiguracion::ConfImpTraspaso},
        {128, ReglaCarga::TextoSiHay, &TCamposConfiguracion::ConfNImpTraspaso},
        {129, ReglaCarga::Entero, &TCamposConfiguracion::ConfCImpTraspaso},
        {130, ReglaCarga::Entero, &TCamposConfiguracion::ConfHImpTraspaso},
        {163, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasBPS},
        {164, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasDS},
        {167, ReglaCarga::Texto, &TCamposConfiguracion::ConfBasModelo},
        {208, ReglaCarga::Texto, &TCamposConfiguracion::ConfCajonSImpresion},
        {218, ReglaCarga::Entero, &TCamposConfiguracion::ConfImagenVentas},
        {219, ReglaCarga::Entero, &TCamposConfiguracion::ConfImagenBusqueda},
    };
    return tabla;
}

// The what() text carries just the number, as UTF-8. The rejected value is kept apart and appears
// in Mensaje(), the text meant for the user.
EConfiguracionInvalida::EConfiguracionInvalida(int id, const QString& valor)
    : std::runtime_error(QStringLiteral("configuración %1 inválida").arg(id).toStdString())
    , id_(id)
    , valor_(valor)
{
}

QString EConfiguracionInvalida::Mensaje() const
{
    // The value is put in last on purpose: arg() replaces the lowest marker left in the string, so
    // a stored value that itself contains something like "%1" is shown as it is and not taken for
    // a marker.
    return QStringLiteral("La configuración número %1 tiene el valor \"%2\", que no es válido; por "
                          "favor corrígelo en la base de datos de configuración o reporta este error a "
                          "soporte ZANT México, gracias")
        .arg(id_)
        .arg(valor_);
}

namespace {

// Strict conversion: text that does not parse raises EConfiguracionInvalida with the Id and the
// text, which lets the message name the exact row to correct. Rules that prefer a default over an
// error do not go through here.
int entero(int id, const QString& valor)
{
    int n = 0;
    if (!text::TryStrToInt(valor, n))
        throw EConfiguracionInvalida(id, valor);
    return n;
}

// The counterpart of entero() for doubles, with the same exception on unreadable text. The
// exchange rate avoids it because that rule falls back to 1 instead of failing.
double decimal(int id, const QString& valor)
{
    double d = 0;
    if (!text::TryStrToFloat(valor, d))
        throw EConfiguracionInvalida(id, valor);
    return d;
}

// A converted value waiting to be stored, so that a bad row changes nothing.
using ValorConvertido = std::variant<std::monostate, QString, int, double>;

// Turns the text of a row into the value to store, without touching any field. An empty variant
// (std::monostate) means "leave the field as it is", which differs from storing an empty text or a
// zero. Entero, Decimal, Decimales and image 13 can throw here; the other rules accept whatever
// text they get.
ValorConvertido convertir(const ConfiguracionNumerada& conf, const QString& valor)
{
    switch (conf.Regla) {
    case ReglaCarga::Texto:
        // An empty text is a value too and overwrites the field: an empty row 2 blanks
        // ConfNombreEmpresa.
        return valor;
    case ReglaCarga::TextoSiHay:
        // Here an empty row keeps what the field held before: an empty row 15 leaves
        // ConfRazonSocial unchanged, so a default set before loading survives.
        return valor.isEmpty() ? ValorConvertido{} : ValorConvertido{valor};
    case ReglaCarga::Entero:
        return entero(conf.Id, valor);
    case ReglaCarga::Decimal:
        return decimal(conf.Id, valor);
    case ReglaCarga::TipoCambio: {
        double d = 1;
        // An empty text, the text "0" and unreadable text all give a rate of 1, so this row cannot
        // stop the load. The assignment is needed after a failed parse as well, so that the result
        // does not depend on what TryStrToFloat left in d.
        if (valor.isEmpty() || valor == QLatin1String("0") || !text::TryStrToFloat(valor, d))
            d = 1;
        return d;
    }
    case ReglaCarga::Decimales:
        // The text must be a whole number or the load fails, but 4 is the one value that has an
        // effect. With "4" the field becomes 4 and AplicarValores() adjusts the locale; with "2"
        // the variant is empty and both stay as they were.
        return entero(conf.Id, valor) == 4 ? ValorConvertido{4} : ValorConvertido{};
    case ReglaCarga::PuertoSMTP:
        // The port remains text, and an empty row becomes "3535". The conversion does not check
        // that the text is a number.
        return valor.isEmpty() ? QStringLiteral("3535") : valor;
    case ReglaCarga::DiasCredito:
        // Unreadable text gives 9999 days instead of an error: "30" gives 30, "abc" gives 9999.
        return text::StrToIntDef(valor, 9999);
    case ReglaCarga::Imagen:
        // Image 13 must hold a whole number when it is not empty. The result is dropped because
        // the call is made for its exception; the image action later receives the original text.
        // The other image rows are not checked.
        if (conf.Id == 13 && !valor.isEmpty())
            entero(conf.Id, valor);
        return {};
    }
    // Reached when Regla holds a value outside the cases above; such a row stores nothing.
    return {};
}

// Writes the value when the member pointer and the converted value have the same type. An empty
// variant matches none of the branches, which is how "leave the field as it is" takes effect.
// There is no conversion between types and no error on a mismatch, so a new value type needs a
// branch here and one in TextoDelCampo().
void guardar(TCamposConfiguracion& campos, const CampoDeConfiguracion& campo, const ValorConvertido& valor)
{
    if (auto p = std::get_if<QString C::*>(&campo); p && std::holds_alternative<QString>(valor))
        campos.*(*p) = std::get<QString>(valor);
    else if (auto p = std::get_if<int C::*>(&campo); p && std::holds_alternative<int>(valor))
        campos.*(*p) = std::get<int>(valor);
    else if (auto p = std::get_if<double C::*>(&campo); p && std::holds_alternative<double>(valor))
        campos.*(*p) = std::get<double>(valor);
}

} // namespace

// Scans the table in order and returns the first match, or nullptr for an unknown Id, which
// callers must check. The pointer refers into the table passed in and is valid as long as that
// table lives and is not modified.
const ConfiguracionNumerada* BuscarConfiguracion(const std::vector<ConfiguracionNumerada>& tabla, int id)
{
    for (const auto& conf : tabla)
        if (conf.Id == id)
            return &conf;
    return nullptr;
}

// Gives the field's current content as text, chosen by the member's type and not by the rule. It
// need not equal the database row: where a rule replaced the text by a default, the default comes
// back. Rows without a field, such as images, give an empty string.
QString TextoDelCampo(const TCamposConfiguracion& campos, const ConfiguracionNumerada& conf)
{
    if (auto p = std::get_if<QString C::*>(&conf.Campo))
        return campos.*(*p);
    if (auto p = std::get_if<int C::*>(&conf.Campo))
        return QString::number(campos.*(*p));
    if (auto p = std::get_if<double C::*>(&conf.Campo))
        return text::FloatToStr(campos.*(*p));
    return {};
}

namespace {

// A row that already passed conversion, waiting to be applied.
struct Pendiente {
    // Not owned: points into the table given to convertirTodos(), which must outlive the list.
    const ConfiguracionNumerada* conf;
    // The original text is kept because image rows convert to an empty variant, while their action
    // needs the text.
    QString valor;
    ValorConvertido convertido;
};

// First half of loading: converts every known row and throws at the first bad one, before a caller
// has changed anything. The result follows the order of the values, not of the table, and repeated
// Ids are all kept, so the last one wins when they are stored.
std::vector<Pendiente> convertirTodos(const std::vector<ConfiguracionNumerada>& tabla,
                                      const QList<TValorDeConfiguracion>& valores)
{
    // Indexing once avoids scanning the table for each row. If a table repeated an Id, the last
    // entry would win here but the first in BuscarConfiguracion(), which is why Ids must be
    // unique.
    QHash<int, const ConfiguracionNumerada*> porId;
    for (const auto& conf : tabla)
        porId.insert(conf.Id, &conf);
    std::vector<Pendiente> pendientes;
    for (const auto& v : valores) {
        // QHash::value() gives a null pointer for an Id that is not in the table. That is normal,
        // since the rows of the other table arrive as well, so they are skipped without an error.
        const auto* conf = porId.value(v.Id);
        if (conf)
            pendientes.push_back({conf, v.Valor, convertir(*conf, v.Valor)});
    }
    return pendientes;
}

} // namespace

// A dry run: the converted list is thrown away and just the possible EConfiguracionInvalida
// matters. Fields, locale and images are not touched, so it can be called before saving or
// applying values.
void ComprobarValores(const std::vector<ConfiguracionNumerada>& tabla, const QList<TValorDeConfiguracion>& valores)
{
    convertirTodos(tabla, valores);
}

// Second half of loading. All conversions finish before the first pass of the loop, so an invalid
// value leaves fields, images and locale unchanged. That does not extend to the image action: if
// it throws, the rows before it have already been applied.
void AplicarValores(TCamposConfiguracion& campos, const std::vector<ConfiguracionNumerada>& tabla,
                    const QList<TValorDeConfiguracion>& valores, const AccionImagen& imagen)
{
    for (const auto& p : convertirTodos(tabla, valores)) {
        if (p.conf->Regla == ReglaCarga::Imagen) {
            // Images are optional: without an action they are ignored, and an empty text does not
            // reach the action, so an image set earlier is not cleared from here.
            if (imagen && !p.valor.isEmpty())
                imagen(p.conf->Id, p.valor);
            continue;
        }
        guardar(campos, p.conf->Campo, p.convertido);
        // The variant holds an int just when the row said 4; for other numbers it is empty and the
        // locale is left alone.
        if (p.conf->Regla == ReglaCarga::Decimales && std::holds_alternative<int>(p.convertido)) {
            // Changes a copy of the current profile and sets it again, so that its other settings
            // are preserved.
            auto perfil = text::workstationLocale();
            perfil.currencyDecimals = 4;
            text::setWorkstationLocale(perfil);
        }
    }
}

// Reads the whole configuration table and lets the given table choose its rows. Loading both
// groups takes two calls, each with its own query.
void CargarConfiguracion(TCamposConfiguracion& campos, const QSqlDatabase& db,
                         const std::vector<ConfiguracionNumerada>& tabla, const AccionImagen& imagen)
{
    QList<TValorDeConfiguracion> valores;
    // The query sets no order, so if the database held an Id twice, which row wins would not be
    // defined.
    auto q = db::exec(db, QStringLiteral("SELECT Id, Valor FROM Tbl_App_Configuracion"));
    // A NULL Valor arrives as an empty string and follows the empty-text case of its rule. A NULL
    // Id becomes 0, which neither table uses, so that row is skipped. Everything is collected
    // first because AplicarValores() needs the full list to check it before storing.
    while (q.next())
        valores.append({q.value(0).toInt(), q.value(1).toString()});
    AplicarValores(campos, tabla, valores, imagen);
}

// Shortcut for callers with a plain connection: wraps it in a Schema and uses the other overload,
// so both share one statement and one error.
void GuardarConfiguracionNumerada(const QSqlDatabase& db, int id, const QString& valor)
{
    GuardarConfiguracionNumerada(db::Schema(db), id, valor);
}

// Updates an existing row and does not insert one. The text is stored without being run through
// its rule, so a value that does not convert would surface at the next load; ComprobarValores()
// can test it beforehand. Fields already in memory keep their content until they are loaded again.
void GuardarConfiguracionNumerada(const db::Schema& base, int id, const QString& valor)
{
    // A table name cannot be a bound parameter, so it is put into the text by way of the schema.
    // The value and the Id are bound, so quotes in the value need no escaping.
    QSqlQuery actualizacion = db::exec(base.connection(),
                                       QStringLiteral("UPDATE %1 SET Valor = :valor WHERE Id = :id")
                                           .arg(base.table(QStringLiteral("Tbl_App_Configuracion"))),
                                       {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), id}});
    // An UPDATE that matches no row is not an SQL error, so without this test saving an Id absent
    // from the database would look like success.
    if (actualizacion.numRowsAffected() == 0)
        throw db::DbError(QStringLiteral("No existe la configuración %1 en la base de datos, por favor reporta este "
                                         "error a soporte ZANT México, gracias").arg(id));
}

} // namespace zant::core
