#pragma once

// What a stamped CFDI 4.0 invoice leaves in the database: its header rows (Tbl_App_SaldosCFDI,
// one per listed note, one in all for a global invoice), its lines (Tbl_App_KardexCFDI), its
// Tbl_App_CFDIs row, the marks on the notes and, for a single unpaid credit note, its credit
// entry. The rows are made before stamping, so that what was sent and what is stored come from
// one reading; the stamp's values join them when it arrives.
//
// Before stamping, one short transaction takes the invoice number and claims the listed notes
// (Tbl_App_NotasEnFacturacion), so that no other workstation invoices them meanwhile; the claim
// goes when the invoice is stored or released. A stamp received is written whole to the pending
// folder before it is stored, and the next activation stores what a failure left there.

#include "core/GuardadoDeDocumento.h"
#include "invoicing/cfdi/ContenidoCFDI40.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QSqlDatabase>
#include <QVariantMap>

namespace zant::invoicing {

// The tables that keep the stamped invoices: one balance row each, and their lines.
inline const QString TablaSaldosCFDI = QStringLiteral("Tbl_App_SaldosCFDI");
inline const QString TablaKardexCFDI = QStringLiteral("Tbl_App_KardexCFDI");

// The customer of an ordinary invoice, as the rows keep it.
struct TClienteFactura
{
    int Id = 0;
    QString RFC;
    QString RegimenFiscal;
    QString Correo;
    QString Correo2;
};

struct TFilaFactura
{
    QString Tabla;
    QVariantMap Valores;
};

// Which writer made the invoice: the CFDI 4.0 one, the CFDI 3.2 one, or the provider's remote
// service (a CFDI 3.2 whose number comes in the reply).
enum class TTipoCFDI { CFDI40 = 0, CFDI32 = 1, Remota = 2 };

struct TFacturaAGuardar
{
    TTipoCFDI Tipo = TTipoCFDI::CFDI40;
    QString Equipo;     // the workstation that claimed the notes
    int Numero = 0;     // FacturaConsecutivo taken
    QString Serie;
    QList<int> Notas;
    QString ClienteFactura; // the customer number the notes get ("0" on a global invoice)
    double Total = 0;
    QList<TFilaFactura> Filas;  // headers and lines
    QVariantMap CFDI;           // the Tbl_App_CFDIs columns known before stamping
    QByteArray Enviado;         // the sealed document sent
    QString Timbrado;           // the stamped reply; empty until it arrives
    bool Global = false;
    QString Correo;
    QString Correo2;
    QDateTime Escrito; // when its pending file was last written (not kept in the file)
    QString FechaFactura; // the notes' FechaFactura; empty: now
    QString Clave;        // the pending file's name while the number is not known

    bool EsCFDI32() const { return Tipo != TTipoCFDI::CFDI40; }

    QString Folio() const { return Serie + QString::number(Numero); }
    QString UUID() const;
    // XML/ + folio + "_" + UUID, without extension.
    QString NombreArchivos() const;

    QJsonObject ComoJson() const;
    static TFacturaAGuardar DeJson(const QJsonObject& json);
};

struct TApartado
{
    int Numero = 0;
    QString Serie;
};

// Takes the next number and claims the notes, in one transaction. Throws text::Refusal when a
// note is invoiced already or is being invoiced; core::EDocumentoNoGuardado.
TApartado ApartarFolioYNotas(const QList<int>& notas, const QString& equipo);
// Claims the notes for a remote invoice, whose number the service gives: the claim's key is the
// negative of the first note. Throws as ApartarFolioYNotas.
int ApartarNotas(const QList<int>& notas, const QString& equipo);
// Releases the claim of the number; with `devolverNumero` the counter steps back when nobody
// took a later number meanwhile.
void LiberarApartado(int numero, bool devolverNumero);

// The rows of the invoice of `factura`, computed from `entrada`; the notes' headers are read for
// the columns the content does not carry.
TFacturaAGuardar FilasDeLaFactura(const TEntradaCFDI40& entrada, const TFacturaCFDI40& factura,
                                  const TClienteFactura& cliente, const QString& comentario, double ivaGeneral);

// The values of a stamped CFDI 3.2 that its Tbl_App_CFDIs row keeps (lower-case names, TFD 1.0).
QString VersionCFDI32(const QString& xml);
QString CadenaOriginalDelTimbre10(const QString& xml);

// A sale line as the CFDI 4.0 invoice lines keep it (Tbl_App_KardexCFDI).
QVariantMap RenglonKardexCFDI40(const TRenglonNota& renglon, const TCatalogoUnidades& unidades, int folio,
                                bool noDesglosarIVA);

// The QR text of the invoice: the verification address, then id, re, rr, tt and fe.
QString TextoQR(const QString& direccion, const QString& uuid, const QString& rfcEmisor, const QString& rfcReceptor,
                double total, const QString& sello);

// The QR text of a CFDI 3.2: "?&id=", then re, rr, tt and fe from the stamped document.
QString TextoQR32(const QString& direccion, const TFacturaAGuardar& factura);

// The QR text of a remote invoice: "?re=", rr, tt and id.
QString TextoQRRemota(const TFacturaAGuardar& factura);

// Stores the stamped invoice in one transaction; an invoice whose UUID is stored already is left
// as it is. Throws core::EDocumentoNoGuardado.
void GuardarFacturaTimbrada(const TFacturaAGuardar& factura);

// The pending folder and its files: written whole (a temporary file renamed over it).
QString CarpetaPendientes();
void EscribirPendiente(const TFacturaAGuardar& factura);
void QuitarPendiente(const TFacturaAGuardar& factura);
QList<TFacturaAGuardar> PendientesDelEquipo(const QString& equipo);
// The claims of the workstation that have no pending file: nothing was sent for them.
QList<int> ApartadosSinEnviar(const QString& equipo);

// The stored CFDI text, without line breaks, as XML/<folio>_<UUID>.xml. Throws on a write error.
void ArchivarXml(const TFacturaAGuardar& factura);

// A stored CFDI text as its file holds it: no line breaks, declared version "1.0" and encoding
// "utf-8". Throws std::runtime_error when it is not well-formed XML.
QByteArray XmlParaArchivo(const QString& cfdi);
// Writes it whole at `ruta`. Throws on a write error.
void EscribirXml(const QString& ruta, const QString& cfdi);

// What every stored CFDI shares, for the receipts too: a row whose columns are checked against
// the table's known ones (a pending file lies in a shared folder), the Tbl_App_CFDIs columns a
// stamp gives, a pending file written whole, and the pending files of a folder with their times.
core::TGuardado GuardadoDeFacturacion(const QString& que); // on the main connection, "No se pudo <que>, ..."
// The preview's scratch tables take their counterparts' columns and the workstation's.
void InsertarFila(const QSqlDatabase& cnn, const QString& tabla, const QVariantMap& valores);
// With `cfdi32` the lower-case names of a CFDI 3.2 and TFD 1.0's chain.
QVariantMap ColumnasDelTimbre(const QString& timbrado, bool cfdi32 = false);
void EscribirArchivoPendiente(const QString& ruta, const QJsonObject& json);
QList<std::pair<QJsonObject, QDateTime>> ArchivosPendientes(const QString& carpeta);

// This workstation's name in the claims.
QString EquipoActual();

} // namespace zant::invoicing
