#pragma once

// What a purchase takes of a supplier's CFDI (3.3 or 4.0): the concepts of its Comprobante, each
// with its code, quantity and unit value as the file writes them, and the product a concept's
// code names as the buyer chose to read it. The header of the invoice is not read.

#include "backoffice/purchases/Compra.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zant::backoffice {

inline constexpr const char* MensajeXMLIncorrecto = "El archivo no esta correcto, favor de verificarlo";

struct TConceptoCFDI
{
    QString NoIdentificacion;
    QString Cantidad;
    QString ValorUnitario;
};

// The concepts of Comprobante/Conceptos in SAT's namespace of CFDI 3.3 or 4.0 (any prefix), in
// document order. Throws text::Refusal with MensajeXMLIncorrecto for a text that is not well-formed
// XML, that declares a DTD or refers to an entity, or that holds no such Comprobante with Conceptos.
QList<TConceptoCFDI> LeerConceptosCFDI(const QByteArray& xml);

// A quantity or value of the file: CFDI writes "." as its decimal point whatever the workstation's
// separator. Throws text::EConvertError for a text that is not a number.
double NumeroDelCFDI(const QString& texto);

// How the concept's code is read: the product's supplier code, its Id, or its barcode.
enum class TCodigoDelConcepto { Proveedor, Interno, Barras };

// The active product whose supplier code, Id or barcode is the concept's code: compared, never
// taken as a pattern; an empty code names none. Under Interno a code that is not a whole number
// throws text::EConvertError.
std::optional<TProductoDeCompra> ProductoDelConcepto(TCodigoDelConcepto como, const QString& codigo);

} // namespace zant::backoffice
