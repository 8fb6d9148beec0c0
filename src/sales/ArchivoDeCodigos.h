#pragma once

// The codes text file of the sales screen: one code per line, a TAB and the quantity (a number in
// the workstation's format), optionally another TAB and text that is ignored. Each line is handed
// to code entry in order; no widgets here.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zant::sales {

struct TLineaDeCodigos
{
    QString Codigo;
    QString Cantidad; // as written, trimmed
};

// The code and quantity of a line; none for a line without a TAB or with an empty code or
// quantity (such a line is skipped).
std::optional<TLineaDeCodigos> LeerLineaDeCodigos(const QString& linea);

struct TImportacionDeCodigos
{
    int Procesadas = 0;      // lines handed to code entry
    int LineaErronea = 0;    // 1-based; 0 when the import went to its end
    QString TextoErroneo;    // that line as it stands
    QString Mensaje;         // the message to show, empty without error
};

extern const QString MensajeArchivoDeCodigosErroneo;

// Hands each readable line to `procesar` (code, quantity as a number) in order and reports each
// line passed through `avance` (0-based). A quantity that is not a number or that no sale line
// holds (CantidadDeRenglonAdmisible), or an error raised by `procesar`, ends the import there; the
// lines before it stay processed.
TImportacionDeCodigos ImportarCodigos(const QStringList& lineas,
                                      const std::function<void(const QString& codigo, double cantidad)>& procesar,
                                      const std::function<void(int linea)>& avance = {});

// The file's lines (a byte-order mark selects UTF-8 or UTF-16, else cp1252). Throws
// files::FileError.
QStringList LineasDelArchivoDeCodigos(const QString& archivo);

} // namespace zant::sales
