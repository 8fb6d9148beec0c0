#pragma once

// The names every CFDI writer of the folder shares: the XML namespaces of the CFDI and its
// complements with the schema locations each document names in xsi:schemaLocation, and SAT's keys
// of the taxes (c_Impuesto) and of their factor types (c_TipoFactor).

#include <QString>

namespace zant::invoicing {

inline const QString NamespaceXSI = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

inline const QString NamespaceCFDI3 = QStringLiteral("http://www.sat.gob.mx/cfd/3");
inline const QString EsquemaCFDI32 = QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv32.xsd");

inline const QString NamespaceCFDI = QStringLiteral("http://www.sat.gob.mx/cfd/4");
inline const QString EsquemaCFDI = QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd");

inline const QString NamespaceImpLocal = QStringLiteral("http://www.sat.gob.mx/implocal");
inline const QString EsquemaImpLocal =
    QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/implocal/implocal.xsd");

inline const QString NamespaceINE = QStringLiteral("http://www.sat.gob.mx/ine");
inline const QString EsquemaINE = QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/ine/ine11.xsd");

inline const QString NamespacePagos = QStringLiteral("http://www.sat.gob.mx/Pagos20");
inline const QString EsquemaPagos = QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos20.xsd");

inline const QString ImpuestoISR = QStringLiteral("001");
inline const QString ImpuestoIVA = QStringLiteral("002");
inline const QString ImpuestoIEPS = QStringLiteral("003");

inline const QString FactorTasa = QStringLiteral("Tasa");
inline const QString FactorCuota = QStringLiteral("Cuota");
inline const QString FactorExento = QStringLiteral("Exento");

} // namespace zant::invoicing
