#pragma once

// What an invoice keeps of its stamped XML: the values the stored row takes (the text between the
// first `Nombre="` and the next double quote, as the stored rows always read them), whether an
// answer is a stamped copy of the document that was sent, and the stamp's own original string.

#include <QByteArray>
#include <QString>

namespace zant::invoicing {

// The text after the first attribute `nombre="` up to the next double quote; empty when absent.
QString ValorDelTimbre(const QString& xml, const QString& nombre);

// The receiver's Rfc as the document carries it.
QString RfcDelReceptor(const QString& xml);

// Whether `respuesta` is the sent document with a stamp: a well-formed Comprobante whose Sello is
// the one sent, carrying a TimbreFiscalDigital with a UUID and that same SelloCFD.
bool EsCopiaTimbrada(const QByteArray& enviado, const QString& respuesta);

// The TFD 1.1 original string SAT publishes: "||1.1|UUID|FechaTimbrado|RfcProvCertif|[Leyenda|]
// SelloCFD|NoCertificadoSAT||", from the stamp of the document.
QString CadenaOriginalDelTimbre(const QString& xml);

} // namespace zant::invoicing
