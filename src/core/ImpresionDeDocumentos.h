#pragma once

// The printing protocol every document of the counter follows: per document kind the workstation
// names the printer kind (1 ticket printer, 2 page printer, 3 text printer for the sale), the
// printer, the copies and the print mode. Templates are loaded from the installation's Reportes
// folder at every print, so the shop's own edits show at once.
//
//     TImpresionDeDocumentos impresion(Sesion().RutaSistema + "Reportes/");
//     impresion.Reporte().setDataset("Fdata", &ticket);
//     impresion.Reporte().setVariable("Monedero", 0);
//     impresion.Imprimir(ImpresoraVenta(Sesion()), "NotaMini.fr3", "NotaMini.fr3");

#include "core/ConfiguracionNumerada.h"
#include "platform/report/Report.h"

#include <QString>

#include <functional>

namespace zant::core {

enum class ModoDeImpresion { Ninguno = 0, Imprimir = 1, Previsualizar = 2 };

struct TImpresoraDeDocumento
{
    int Tipo = 1;     // ConfImp<Doc>
    QString Nombre;   // ConfNImp<Doc>; empty: the default printer
    int Copias = 1;   // ConfCImp<Doc>
    int Modo = 0;     // ConfHImp<Doc>: 0 no document, 1 print, 2 preview
    // The page of "Tickets" in "Configuración General" where the shop chooses this printer.
    QString Pagina;
    // "Imprimir la siguiente copia" between copies; a document whose copies run straight through
    // (the quotation) clears it.
    bool AvisoEntreCopias = true;

    ModoDeImpresion modo() const;
};

TImpresoraDeDocumento ImpresoraVenta(const TCamposConfiguracion& conf);
TImpresoraDeDocumento ImpresoraVentaCredito(const TCamposConfiguracion& conf);
TImpresoraDeDocumento ImpresoraRemision(const TCamposConfiguracion& conf);
TImpresoraDeDocumento ImpresoraApartado(const TCamposConfiguracion& conf);
TImpresoraDeDocumento ImpresoraTraspaso(const TCamposConfiguracion& conf);
TImpresoraDeDocumento ImpresoraPagoCredito(const TCamposConfiguracion& conf);
TImpresoraDeDocumento ImpresoraRetiro(const TCamposConfiguracion& conf);
TImpresoraDeDocumento ImpresoraCorte(const TCamposConfiguracion& conf);
// Its copies print one after the other, with no message between them.
TImpresoraDeDocumento ImpresoraCotizacion(const TCamposConfiguracion& conf);

// The message for a printer that is missing when the document prints: none chosen (and no
// default printer), or a queue no longer installed; it names the page that sets it.
QString MensajeImpresoraFaltante(const QString& impresora, const QString& pagina);

// The message shown between two copies; the user confirms before the next one prints.
inline constexpr const char* SiguienteCopia = "Imprimir la siguiente copia";

class TImpresionDeDocumentos
{
public:
    // carpetaReportes: the folder of the templates, with its trailing '/'.
    explicit TImpresionDeDocumentos(QString carpetaReportes);

    // The report the datasets and variables are handed to; they stay across templates.
    report::Report& Reporte() { return reporte_; }

    // By the printer's mode: print one copy after another with "Imprimir la siguiente copia"
    // between them (plantillaDeCopia chooses the template; empty prints nothing for that copy),
    // or prepare plantillaPrevisualizacion into the shared preview once, whatever the copies, or
    // nothing. A missing or broken template, or a printer that does not exist, throws
    // (report::ReportError, devices::DeviceError).
    void Imprimir(const TImpresoraDeDocumento& impresora, const QString& plantillaDeCopia,
                  const QString& plantillaPrevisualizacion);

    // One copy of the template on the named printer, no dialog: the drawer's empty page.
    void ImprimirUnaVez(const QString& plantilla, const QString& impresora,
                        const QString& pagina = QStringLiteral("Venta en Efectivo"));

    // Where the preview goes; by default the shared preview window (MostrarEnPrevisualizacion).
    using Previsualizador = std::function<void(report::Report&, const QString& impresora)>;
    void setPrevisualizador(Previsualizador previsualizar) { previsualizar_ = std::move(previsualizar); }
    // What follows each printed copy (before "Imprimir la siguiente copia") and the preview once it
    // is closed: the cash cut asks there whether to close.
    void setTrasCadaCopia(std::function<void()> trasCadaCopia) { trasCadaCopia_ = std::move(trasCadaCopia); }

private:
    void Cargar(const QString& plantilla);
    void ImprimirCopia(const QString& plantilla, const QString& impresora);
    // Throws devices::DeviceError with MensajeImpresoraFaltante when the printer is not there.
    static void ComprobarImpresora(const QString& impresora, const QString& pagina);

    QString carpeta_;
    report::Report reporte_;
    Previsualizador previsualizar_;
    std::function<void()> trasCadaCopia_;
};

} // namespace zant::core
