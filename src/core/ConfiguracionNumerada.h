#pragma once

// The numbered settings (rows of Tbl_App_Configuracion, Id and text Valor) and the main window's
// fields that the two loading passes fill: the company-wide pass over `cnn` and the workstation
// pass over `cnn2`. The two sets of Ids are disjoint.

#include "platform/db/Schemas.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

// The settings fields every subsystem reads from the main window. A field whose Id has no row
// keeps its earlier value.
struct TCamposConfiguracion
{
    QString ConfNombreEmpresa;
    QString ConfDireccion1;
    QString ConfDireccion2;
    QString ConfContacto1;
    QString ConfContacto2;
    QString ConfContacto3;
    QString ConfContacto4;
    QString ConfContacto5;
    QString ConfRazonSocial;
    QString ConfRFC;
    QString ConfMensajeTicket;
    int ConfInventarios = 0;
    int ConfImpresora = 1;
    int ConfCategorias = 0;
    QString ConfSucursal;
    QString ConfPuertoImpresora;
    QString ConfMensajeTicket2;
    QString ConfMensajeTicket3;
    QString ConfMensajeTicket4;
    QString ConfMensajeTicket5;
    int ConfTipoFactura = 0;
    double ConfIVA = 0.0;
    int ConfCantidadPagada = 0;
    int PLULong = 0;
    int PLUIdLong = 0;
    int PLUIdId = 0;
    int PLUPLUPos = 0;
    int PLUPLULong = 0;
    int PLUPesoPos = 0;
    int PLUPesoLong = 0;
    int PLUPesoEnt = 0;
    int PLUAct = 0;
    int MonAct = 0;
    int MonLonCod = 0;
    int MonLonIde = 0;
    int MonPosIde = 0;
    QString MonIde;
    QString MonFecha;
    QString FtpHost;
    QString FtpUsuario;
    QString FtpPassword;
    int ConfBloVendedor = 0;
    int ConfBloPrecios = 0;
    double ConfTipoCambio = 0.0;
    int ConfSiempreBancos = 0;
    int ConfMuestraDolares = 0;
    int ConfCreditoAutomatico = 0;
    int ConfOrdenAlfabetico = 0;
    double ConfLimiteEfectivo = 0.0;
    int ConfDecimales = 0;
    int ConfExistenciaApartados = 0;
    int ConfForzarMerca = 0;
    int ConfAjustesAuto = 0;
    int ConfUtilizaCeros = 0;
    int ConfPonderacion = 0;
    int ConfIdManual = 0;
    int ConfIdRem = 0;
    int ConfConseAuto = 0;
    int ConfPermRep = 0;
    QString ConfNumeroInt;
    QString ConfColonia;
    QString ConfLocalidad;
    QString ConfEstado;
    QString ConfCP;
    QString ConfMunicipio;
    QString ConfRegimen;
    int ConfRemAut = 0;
    QString ConfCuenta;
    QString ConfCuentacopia;
    QString ConfSMTPServer;
    QString ConfSMPTUser;
    QString ConfSMTPPass;
    QString ConfSMTPPuerto;
    QString ConfCorreoAut;
    QString ConfXMLAut;
    int ConfBarrasPrioritario = 0;
    int ConfSiempreVendedor = 0;
    int ConfMotOpc = 0;
    int ConfDiasCreditoV = 0;
    QString ConfComprasOverride;
    QString ConfNubeVentas;
    QString ConfNubeProductos;
    QString ConfNubeExistencias;
    QString ConfVenApa;
    QString ConfEAN13;
    QString ConfMensajeCorreo;
    QString ConfValeCambio;
    QString ConfMensajeSiempre;
    QString ConfActPanel;
    QString ConfIdClientesManual;
    QString ConfImagenesCodBarras;
    QString ConfCnn2015;
    QString ConfRecargas;
    QString Rec_ClienteIdServ1;
    QString Rec_ClienteIdServ2;
    QString Rec_TiendaIdServ1;
    QString Rec_TiendaIdServ2;
    QString Rec_PDVIdServ1;
    QString Rec_PDVIdServ2;
    QString Rec_CajeroCodigoServ1;
    QString Rec_CajeroCodigoServ2;
    QString Rec_UrlServ1;
    QString Rec_UrlServ2;
    QString Rec_TimeOutServ1;
    QString Rec_TimeOutServ2;
    QString Rec_WSDLServ1;
    QString Rec_WSDLServ2;
    QString ConfSumarProductos;
    QString ConfSuc_Calle;
    QString ConfSuc_NoExt;
    QString ConfSuc_NoInt;
    QString ConfSuc_Colonia;
    QString ConfSuc_Localidad;
    QString ConfSuc_Municipio;
    QString ConfSuc_Estado;
    QString ConfSuc_CP;
    QString ConfDescontarPendiente;
    QString ConfDescontarOrden;
    QString ConfUsarTLS;
    QString ConfPrecioEspecialSIVA;
    QString ConfRetirosAEgresos;
    QString ConfPais;
    QString ConfGiro;
    QString ConfActEco;
    int ConfTamCantidad = 0;
    int ConfTamProducto = 0;
    int ConfTamPrecio = 0;
    int ConfTamTotal = 0;
    int ConfTamCodigo = 0;
    int ConfTamExistencias = 0;
    int ConfAlturaRenglones = 0;
    int ConfTamLetra = 0;
    int ConfImpVenta = 0;
    QString ConfNImpVenta;
    int ConfImpCotizacion = 0;
    QString ConfNImpCotizacion;
    int ConfImpCredito = 0;
    QString ConfNImpCredito;
    int ConfImpRetiro = 0;
    QString ConfNImpRetiro;
    int ConfImpCorte = 0;
    QString ConfNImpCorte;
    int ConfImpApartado = 0;
    QString ConfNImpApartado;
    int ConfCImpVenta = 0;
    int ConfHImpVenta = 0;
    int ConfCImpCotizacion = 0;
    int ConfHImpCotizacion = 0;
    int ConfCImpCredito = 0;
    int ConfHImpCredito = 0;
    int ConfCImpRetiro = 0;
    int ConfHImpRetiro = 0;
    int ConfCImpCorte = 0;
    int ConfHImpCorte = 0;
    int ConfCImpApartado = 0;
    int ConfHImpApartado = 0;
    int ConfImpVentaCredito = 0;
    QString ConfNImpVentaCredito;
    int ConfCImpVentaCredito = 0;
    int ConfHImpVentaCredito = 0;
    int ConfVenGraAct = 0;
    int ConfVenGraanchofamilias = 0;
    int ConfVenGraAltoBotonFamilias = 0;
    int ConfVenGraAnchoPanel = 0;
    int ConfVenGraNombreProd = 0;
    int ConfVenGraAnchoBoton = 0;
    int ConfVenGraAltoBoton = 0;
    int Conf2daopcion = 0;
    QString Conf2daopcionnombre;
    int Conf2daopcioncredito = 0;
    QString Conf2daopcionnombrecredito;
    QString ConfBasAct;
    QString ConfBasPue;
    QString ConfBasPar;
    QString ConfBasByt;
    QString ConfBasSto;
    int ConfVenGraSubProds = 0;
    int ConfImpRemision = 0;
    QString ConfNImpRemision;
    int ConfCImpRemision = 0;
    int ConfHImpRemision = 0;
    int ConfTeclado = 0;
    int ConfPosicion = 0;
    int ConfImpTraspaso = 0;
    QString ConfNImpTraspaso;
    int ConfCImpTraspaso = 0;
    int ConfHImpTraspaso = 0;
    QString ConfBasBPS;
    QString ConfBasDS;
    QString ConfBasModelo;
    QString ConfCajonSImpresion;
    int ConfImagenVentas = 0;
    int ConfImagenBusqueda = 0;
    // Kept by the settings screen in the company-wide row 102, which neither pass loads.
    int ConfSumaAgregados = 0;
};

namespace zant::core {

enum class ReglaCarga {
    Texto,       // copied unchanged, empty included
    TextoSiHay,  // copied only when not empty
    Entero,      // 32-bit whole number; anything else is an error
    Decimal,     // decimal number with the workstation's separator; anything else is an error
    TipoCambio,  // empty or "0" gives 1; a decimal otherwise, 1 when it does not convert
    Decimales,   // a whole number; only 4 is taken, and gives money four decimals
    PuertoSMTP,  // "3535" when empty
    DiasCredito, // a whole number, 9999 when empty or not a whole number
    Imagen,      // the main window's background picture (its file, position, transparency)
};

using CampoDeConfiguracion = std::variant<std::monostate, QString TCamposConfiguracion::*,
                                          int TCamposConfiguracion::*, double TCamposConfiguracion::*>;

struct ConfiguracionNumerada
{
    int Id;
    ReglaCarga Regla;
    CampoDeConfiguracion Campo;
};

const std::vector<ConfiguracionNumerada>& ConfiguracionesGlobales();
const std::vector<ConfiguracionNumerada>& ConfiguracionesLocales();

// A stored value that does not convert to its field's type. The message names the setting and the
// value for the user.
class EConfiguracionInvalida : public std::runtime_error
{
public:
    EConfiguracionInvalida(int id, const QString& valor);
    int Id() const { return id_; }
    QString Valor() const { return valor_; }
    QString Mensaje() const;

private:
    int id_;
    QString valor_;
};

using AccionImagen = std::function<void(int id, const QString& valor)>;

// One pass: every row of Tbl_App_Configuracion on `db` whose Id is in `tabla`, in the order the
// database returns them. Throws EConfiguracionInvalida before any field is changed, so that a bad
// row leaves every field as it was (the caller ends start-up); db::DbError when the table cannot
// be read.
void CargarConfiguracion(TCamposConfiguracion& campos, const QSqlDatabase& db,
                         const std::vector<ConfiguracionNumerada>& tabla, const AccionImagen& imagen);

// One numbered setting as text, as its row stores it.
struct TValorDeConfiguracion
{
    int Id;
    QString Valor;
};

// The field of an Id of `tabla`; null when the table has no such Id.
const ConfiguracionNumerada* BuscarConfiguracion(const std::vector<ConfiguracionNumerada>& tabla, int id);

// The field's value as its row would store it (a whole number as digits, a decimal as
// FloatToStr writes it); empty for an Id without a field.
QString TextoDelCampo(const TCamposConfiguracion& campos, const ConfiguracionNumerada& conf);

// The values given to their fields by the loading rules, as a load of those rows would. Every
// value is converted first: EConfiguracionInvalida leaves every field as it was. Ids not in
// `tabla` are ignored.
void AplicarValores(TCamposConfiguracion& campos, const std::vector<ConfiguracionNumerada>& tabla,
                    const QList<TValorDeConfiguracion>& valores, const AccionImagen& imagen = {});
// Only the conversion: throws EConfiguracionInvalida for the first value that does not convert.
void ComprobarValores(const std::vector<ConfiguracionNumerada>& tabla, const QList<TValorDeConfiguracion>& valores);

// Writes the text of one numbered setting on `db` (the main database for a company-wide Id, the
// workstation's for a local one). Throws db::DbError, also when the row is missing: every Id
// ships in the schema and the program never inserts one.
void GuardarConfiguracionNumerada(const QSqlDatabase& db, int id, const QString& valor);
// The same on the table of `base` (a database attached to a document's connection).
void GuardarConfiguracionNumerada(const db::Schema& base, int id, const QString& valor);

} // namespace zant::core
