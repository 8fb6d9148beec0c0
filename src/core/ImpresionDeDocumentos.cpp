/*
 * Prints or previews a document from a template, as the workstation's settings for that kind of
 * document say. An Impresora... function gathers the settings, and Imprimir then acts on their
 * mode. Every path shares one report object, into which the caller has put datasets and variables
 * beforehand; the template is loaded into it again for each copy. Failures leave as exceptions, so
 * the copies still to come are not printed.
 */
#include "core/ImpresionDeDocumentos.h"

#include "core/RegistroDeVentanas.h"
#include "platform/devices/Printing.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace zant::core {

// Any stored number other than 1 or 2 counts as no document, so an unexpected setting prints
// nothing.
ModoDeImpresion TImpresoraDeDocumento::modo() const
{
    if (Modo == 1) return ModoDeImpresion::Imprimir;
    if (Modo == 2) return ModoDeImpresion::Previsualizar;
    return ModoDeImpresion::Ninguno;
}

// The values follow the field order of TImpresoraDeDocumento: kind, printer, copies, mode, page.
// AvisoEntreCopias is left out and keeps its default, true. The functions below work the same way.
TImpresoraDeDocumento ImpresoraVenta(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpVenta, conf.ConfNImpVenta, conf.ConfCImpVenta, conf.ConfHImpVenta,
            QStringLiteral("Venta en Efectivo")};
}

TImpresoraDeDocumento ImpresoraVentaCredito(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpVentaCredito, conf.ConfNImpVentaCredito, conf.ConfCImpVentaCredito,
            conf.ConfHImpVentaCredito, QStringLiteral("Ventas a Crédito")};
}

TImpresoraDeDocumento ImpresoraApartado(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpApartado, conf.ConfNImpApartado, conf.ConfCImpApartado, conf.ConfHImpApartado,
            QStringLiteral("Apartado")};
}

TImpresoraDeDocumento ImpresoraPagoCredito(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpCredito, conf.ConfNImpCredito, conf.ConfCImpCredito, conf.ConfHImpCredito,
            QStringLiteral("Pagos de Créditos")};
}

TImpresoraDeDocumento ImpresoraRetiro(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpRetiro, conf.ConfNImpRetiro, conf.ConfCImpRetiro, conf.ConfHImpRetiro,
            QStringLiteral("Retiro")};
}

TImpresoraDeDocumento ImpresoraCorte(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpCorte, conf.ConfNImpCorte, conf.ConfCImpCorte, conf.ConfHImpCorte, QStringLiteral("Corte")};
}

TImpresoraDeDocumento ImpresoraRemision(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpRemision, conf.ConfNImpRemision, conf.ConfCImpRemision, conf.ConfHImpRemision,
            QStringLiteral("Remisiones")};
}

TImpresoraDeDocumento ImpresoraTraspaso(const TCamposConfiguracion& conf)
{
    return {conf.ConfImpTraspaso, conf.ConfNImpTraspaso, conf.ConfCImpTraspaso, conf.ConfHImpTraspaso,
            QStringLiteral("Traspasos")};
}

TImpresoraDeDocumento ImpresoraCotizacion(const TCamposConfiguracion& conf)
{
    TImpresoraDeDocumento impresora{conf.ConfImpCotizacion, conf.ConfNImpCotizacion, conf.ConfCImpCotizacion,
                                    conf.ConfHImpCotizacion, QStringLiteral("Cotización")};
    impresora.AvisoEntreCopias = false;
    return impresora;
}

// The text tells the user that the document was saved, so callers should store it before they
// print.
QString MensajeImpresoraFaltante(const QString& impresora, const QString& pagina)
{
    // The page is filled in before the two texts are joined, so a "%1" inside a printer's name
    // cannot be replaced by it.
    const QString donde = QStringLiteral("por favor elígela en \"Configuración General\", sección \"Tickets\", "
                                         "página \"%1\", gracias. El documento quedó guardado.")
                              .arg(pagina);
    if (impresora.isEmpty())
        return QStringLiteral("No hay una impresora elegida para este documento ni una impresora predeterminada; ") + donde;
    return QStringLiteral("La impresora \"%1\" no existe en este equipo; ").arg(impresora) + donde;
}

void TImpresionDeDocumentos::ComprobarImpresora(const QString& impresora, const QString& pagina)
{
    // While printing is captured no real printer is needed, so the check is skipped.
    if (!devices::printingCaptured() && !devices::printerExists(impresora))
        throw devices::DeviceError(MensajeImpresoraFaltante(impresora, pagina));
}

TImpresionDeDocumentos::TImpresionDeDocumentos(QString carpetaReportes)
    : carpeta_(std::move(carpetaReportes)),
      previsualizar_([](report::Report& reporte, const QString& impresora) {
          MostrarEnPrevisualizacion(reporte, impresora);
      })
{
}

void TImpresionDeDocumentos::Cargar(const QString& plantilla)
{
    // A template deleted from Reportes is an error the user must hear of, not a silent blank.
    if (!reporte_.loadFromFile(carpeta_ + plantilla))
        throw report::ReportError(
            QStringLiteral("No se encontró la plantilla %1 en %2").arg(plantilla, carpeta_));
}

// Sends one job for one copy. The template's file name up to its first dot goes along with the
// job: "NotaMini.fr3" gives "NotaMini".
void TImpresionDeDocumentos::ImprimirCopia(const QString& plantilla, const QString& impresora)
{
    Cargar(plantilla);
    reporte_.setPrinterName(impresora);
    reporte_.setCopies(1);
    reporte_.prepare();
    report::printReport(reporte_.prepared(), {impresora, 1, QFileInfo(plantilla).baseName()});
}

void TImpresionDeDocumentos::Imprimir(const TImpresoraDeDocumento& impresora,
                                      const QString& plantillaDeCopia,
                                      const QString& plantillaPrevisualizacion)
{
    switch (impresora.modo()) {
    case ModoDeImpresion::Ninguno:
        return;
    case ModoDeImpresion::Imprimir:
        // Checked once before the loop, so a missing printer is reported before any copy comes
        // out. Without a copy template nothing is printed and no printer is required.
        if (!plantillaDeCopia.isEmpty()) ComprobarImpresora(impresora.Nombre, impresora.Pagina);
        // With 3 copies the message appears twice, after the first and the second. With 0 copies
        // the body does not run, though the check above has.
        for (int copia = 1; copia <= impresora.Copias; ++copia) {
            if (!plantillaDeCopia.isEmpty()) ImprimirCopia(plantillaDeCopia, impresora.Nombre);
            // Runs even when the template is empty and nothing was printed.
            if (trasCadaCopia_) trasCadaCopia_();
            if (copia < impresora.Copias && impresora.AvisoEntreCopias) ui::ShowMessage(QString::fromUtf8(SiguienteCopia));
        }
        return;
    case ModoDeImpresion::Previsualizar:
        Cargar(plantillaPrevisualizacion);
        reporte_.setPrinterName(impresora.Nombre);
        reporte_.setCopies(1);
        // The call after this one runs as soon as the previewer returns, so a replacement set with
        // setPrevisualizador must block until its window is closed.
        previsualizar_(reporte_, impresora.Nombre);
        if (trasCadaCopia_) trasCadaCopia_();
        return;
    }
}

void TImpresionDeDocumentos::ImprimirUnaVez(const QString& plantilla, const QString& impresora,
                                            const QString& pagina)
{
    ComprobarImpresora(impresora, pagina);
    ImprimirCopia(plantilla, impresora);
}

} // namespace zant::core
