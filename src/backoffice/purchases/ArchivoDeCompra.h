#pragma once

// A line of a purchase's text file: the code before the first TAB, the quantity up to the second
// TAB (or the end of the line) and, optionally, the unit cost after it.

#include <QString>

#include <optional>

namespace zant::backoffice {

inline constexpr const char* MensajeArchivoConError =
    "El archivo de texto tiene un error en su estructura, por favor chécalo, gracias!";

struct TRenglonDeArchivo
{
    QString Codigo;
    double Cantidad = 0;
    std::optional<double> Costo;
};

// The line read; throws text::Refusal with the structure message when it cannot be.
TRenglonDeArchivo LeerRenglonDeArchivo(const QString& linea);

} // namespace zant::backoffice
