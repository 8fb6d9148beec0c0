/*
 * Turns the lines of a codes file into calls of a caller's function, one per code and quantity.
 * LineasDelArchivoDeCodigos supplies the lines, LeerLineaDeCodigos splits each one, and
 * ImportarCodigos converts the quantity, checks its range and calls back. Nothing is kept between
 * runs: the outcome travels in the returned structure.
 */
#include "sales/ArchivoDeCodigos.h"

#include "platform/files/NumberedLines.h"
#include "platform/text/Delphi.h"
#include "sales/Bascula.h"

namespace zant::sales {

const QString MensajeArchivoDeCodigosErroneo = QStringLiteral(
    "Hubo en error al momento de la carga, por favor verifica la estructura de tu archivo de texto, gracias!");

std::optional<TLineaDeCodigos> LeerLineaDeCodigos(const QString& linea)
{
    const qsizetype tab = linea.indexOf(u'\t');
    if (tab < 0)
        return std::nullopt;
    const qsizetype siguiente = linea.indexOf(u'\t', tab + 1);
    // Without a second tab, siguiente is -1 and mid takes the rest of the line. With tabs at 2 and
    // 4, mid(3, 1) takes the single character between them.
    TLineaDeCodigos leida{text::Trim(linea.left(tab)),
                          text::Trim(linea.mid(tab + 1, siguiente < 0 ? -1 : siguiente - tab - 1))};
    if (leida.Codigo.isEmpty() || leida.Cantidad.isEmpty())
        return std::nullopt;
    return leida;
}

TImportacionDeCodigos ImportarCodigos(const QStringList& lineas,
                                      const std::function<void(const QString& codigo, double cantidad)>& procesar,
                                      const std::function<void(int linea)>& avance)
{
    TImportacionDeCodigos resultado;
    for (int i = 0; i < lineas.size(); ++i) {
        try {
            if (const auto leida = LeerLineaDeCodigos(lineas.at(i))) {
                const double cantidad = text::StrToFloat(leida->Cantidad);
                // Thrown into the catch below, so a quantity out of range stops the import with
                // the same report as one that is not a number.
                if (!CantidadDeRenglonAdmisible(cantidad))
                    throw text::EConvertError(QStringLiteral("'%1' no cabe en la cantidad de un renglón")
                                                  .arg(leida->Cantidad)
                                                  .toStdString());
                procesar(leida->Codigo, cantidad);
                // Counted after procesar returns, so a line that raised is not included.
                ++resultado.Procesadas;
            }
        } catch (const std::exception&) {
            resultado.LineaErronea = i + 1;
            resultado.TextoErroneo = lineas.at(i);
            // The system's message, and which line to look at.
            resultado.Mensaje = MensajeArchivoDeCodigosErroneo + QStringLiteral("\n\nLínea %1: %2")
                                                                    .arg(i + 1)
                                                                    .arg(QString(lineas.at(i)).replace(u'\t', u' '));
            return resultado;
        }
        // Skipped lines are reported too; the failing line is not, because the catch returns
        // first.
        if (avance)
            avance(i);
    }
    return resultado;
}

QStringList LineasDelArchivoDeCodigos(const QString& archivo)
{
    return files::readNumberedLines(archivo);
}

} // namespace zant::sales
