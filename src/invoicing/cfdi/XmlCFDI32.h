#pragma once

// The CFDI 3.2 document of an invoice and its original string, sealed with SHA-1, and the working
// file Factura.xml that the CFDI 3.2 stamping sends. Each value is cleaned once and goes so into
// its attribute and the chain; an attribute optional in cfdv32.xsd that comes out empty is left
// out. The local taxes and the INE data share the one cfdi:Complemento the schema allows.

#include "invoicing/cfdi/ContenidoCFDI32.h"
#include "invoicing/cfdi/XmlCFDI40.h"

#include <QByteArray>

namespace zant::invoicing {

// On the invoice as computed: its chain (closed) and the document with `sello`.
TCadenaOriginal CadenaOriginalCFDI32(const TFacturaCFDI32& factura);
QByteArray DocumentoCFDI32(const TFacturaCFDI32& factura, const TCertificadoCFDI& certificado, const QString& sello);

// Certificate, chain, SHA-1 seal and document, written whole to Factura.xml in `carpeta`.
// Throws ECertificadoDelEmisor, the certificate's marker errors and the seal's exceptions.
TCFDISellado SellarCFDI32(const TFacturaCFDI32& factura, const TLlavesDelEmisor& llaves, const QString& carpeta);

} // namespace zant::invoicing
