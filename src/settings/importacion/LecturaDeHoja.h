#pragma once

// Reading a sheet row by row through the import's mapping: a field's cell by the field's name,
// converted with the workstation's number format. A cell that is no number stops the reading at
// its sheet line.

#include "platform/files/Workbook.h"
#include "settings/importacion/CamposDeImportacion.h"

#include <functional>

namespace zant::settings {

class TCeldasDeRenglon
{
public:
    TCeldasDeRenglon(const files::WorkbookSheet& hoja, const TMapeo& mapeo);

    // Whether the field's list names a column of the sheet.
    bool Mapeado(const char* campo) const { return columna(campo) >= 0; }
    // The cell's text as the sheet has it; empty when not mapped.
    QString Texto(const char* campo) const;
    // Mapped and not blank.
    bool ConValor(const char* campo) const;
    // Throw text::EConvertError.
    double Numero(const char* campo) const;
    qint64 Entero(const char* campo) const;

private:
    friend void LeerHoja(const files::WorkbookSheet&, const TMapeo&, const std::function<void(int, int)>&,
                         const std::function<void(const TCeldasDeRenglon&, int)>&);
    int columna(const char* campo) const;

    const files::WorkbookSheet& hoja_;
    QHash<QString, int> columnas_;
    int renglon_ = 0;
};

// Calls `renglon(celdas, linea)` for each row in sheet order (line 2 is the first below the
// header), `avance(leidos, total)` after each. A cell that cannot be converted raises
// text::Refusal with MensajeInterrumpido and the line.
void LeerHoja(const files::WorkbookSheet& hoja, const TMapeo& mapeo, const std::function<void(int, int)>& avance,
              const std::function<void(const TCeldasDeRenglon&, int)>& renglon);

} // namespace zant::settings
