#pragma once

// The voucher of a stored back-office document: its template in the installation's Reportes
// folder and one dataset, the document's lines with its header, read by one statement in which
// :numero is the document; a voucher may name further datasets (its header, the company's data).
// A missing or broken template throws.

#include <QString>

#include <cstddef>

class QWidget;

namespace zant::backoffice {

// A further dataset of a voucher: its name and statement (:numero, when it names it, the document).
struct TConjuntoDeComprobante
{
    const char* Nombre;
    const char* Sentencia;
};

struct TComprobanteDeDocumento
{
    const char* Plantilla; // its file in Reportes
    const char* Conjunto;  // the dataset the template reads
    const char* Lineas;    // the dataset's statement, :numero the document
    const char* Ultimo;    // the number of the last document stored, for the designer
    const TConjuntoDeComprobante* Otros = nullptr;
    std::size_t CuantosOtros = 0;

    QString Ruta() const;
    // The voucher of document `numero` in the shared preview.
    void Mostrar(int numero) const;
    // "Modificar Comprobante": the designer on the template, over the last document's data.
    void Disenar(QWidget* padre) const;
};

} // namespace zant::backoffice
