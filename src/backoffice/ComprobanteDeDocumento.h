#pragma once

// The voucher of a stored back-office document: its template in the installation's Reportes
// folder and one dataset, the document's lines with its header, read by one statement in which
// :numero is the document; and, for the vouchers that print them, the company's data
// ("FDDatosPrincipal"). A missing or broken template throws.

#include <QString>

class QWidget;

namespace zant::backoffice {

struct TComprobanteDeDocumento
{
    const char* Plantilla; // its file in Reportes
    const char* Conjunto;  // the dataset the template reads
    const char* Lineas;    // the dataset's statement, :numero the document
    const char* Ultimo;    // the number of the last document stored, for the designer
    bool DatosDeLaEmpresa = false;

    QString Ruta() const;
    // The voucher of document `numero` in the shared preview.
    void Mostrar(int numero) const;
    // "Modificar Comprobante": the designer on the template, over the last document's data.
    void Disenar(QWidget* padre) const;
};

} // namespace zant::backoffice
