#pragma once

// The run of a CFDI 4.0 invoice from the listed notes (TimbradoFel3_3): the number and the notes
// claimed, the content, the sealed document, the stamp, the stored invoice, then its files (QR
// bitmap, PDF, XML), the mail and the printout. What follows the commit may fail alone: the
// invoice stays stored, and a reprint makes the files again.

#include "invoicing/cfdi/DatosCFDI40.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "platform/net/ConnectionSettings.h"

#include <QString>

#include <functional>
#include <memory>

namespace zant::report {
class Report;
class SqlDataset;
} // namespace zant::report

namespace zant::invoicing {

// The printout CFDI33.fr3 of a stored invoice with its three datasets (DSCFDi, DSSaldosCFDI,
// DSKardexCFDI) on the invoice number, its variables "cancelada" and "Global", and the QR bitmap
// in "Picture2" unless a preview is being made.
class TReporteCFDI33
{
public:
    TReporteCFDI33();
    ~TReporteCFDI33();

    void Preparar(const QString& numero, const QString& uuid, bool previsualizar, const QString& cancelada,
                  const QString& global);
    report::Report& Reporte() { return *reporte_; }

    // The template in Reportes/: the CFDI 3.2 invoices print on CFDi.fr3.
    QString Plantilla = QStringLiteral("CFDI33.fr3");

private:
    std::unique_ptr<report::Report> reporte_;
    std::unique_ptr<report::SqlDataset> cfdi_;
    std::unique_ptr<report::SqlDataset> saldos_;
    std::unique_ptr<report::SqlDataset> kardex_;
};

struct TPeticionCFDI40
{
    TSolicitudCFDI40 Solicitud; // the notes, the customer, the options and the INE data
    QString Comentario;
    bool DesdeFacAutomatica = false;
    bool Previsualizar = false;
    bool DialogoDeImpresion = true; // batch invoicing: only for its first invoice
};

enum class TResultadoEmision {
    Guardada, // stamped and stored
    Ninguna,  // nothing stored; the messages were shown
    Pendiente // the stamp's fate is not known yet: the notes stay claimed
};

class TEmisionCFDI40
{
public:
    TEmisionCFDI40();

    // The workstation whose claims and pending stamps this is; empty: this one (EquipoActual).
    QString Equipo;
    net::ConnectionSettings ConexionCorreo;
    // The printout: shown in the shared preview, or printed in batch invoicing.
    std::function<void(report::Report&)> Mostrar;
    std::function<void(report::Report&, bool dialogo)> Imprimir;
    // Progress texts for the wait window.
    std::function<void(const QString&)> Progreso;

    TResultadoEmision Emitir(const TPeticionCFDI40& peticion);

    // At activation: stores what a failure or a kill left pending for this workstation, asks the
    // provider again about the stamps whose answer was lost, and releases claims that never went
    // out. Says what it stored. Returns the invoices stored.
    int Recuperar();

    // The QR bitmap, PDF and XML of a stored invoice, the mail when ConfCorreoAut is "1" and the
    // printout. `previsualizar` leaves the QR picture out of the printout.
    void Publicar(const TFacturaAGuardar& factura, bool previsualizar, bool desdeAutomatica, bool dialogo);

private:
    QString EquipoDeTrabajo() const;
    bool Guardar(TFacturaAGuardar& factura, const QString& timbrado);
};

} // namespace zant::invoicing
