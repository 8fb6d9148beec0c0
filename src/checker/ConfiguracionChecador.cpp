/*
 * Holds the settings file as a list of lines and cuts the value out of a line when it is asked
 * for.
 */
#include "checker/ConfiguracionChecador.h"

#include "platform/files/NumberedLines.h"
#include "platform/text/Delphi.h"

#include <utility>

namespace zant::checker {

bool EsSi(const QString& valor)
{
    return valor == QLatin1String("Si");
}

TConfiguracionChecador::TConfiguracionChecador(QStringList lineas) : lineas_(std::move(lineas)) {}

TConfiguracionChecador TConfiguracionChecador::Leer(const QString& archivo)
{
    return TConfiguracionChecador(files::readNumberedLines(archivo));
}

QString TConfiguracionChecador::Linea(int n) const
{
    return lineas_.value(n);
}

QString TConfiguracionChecador::Valor(int n) const
{
    const QString linea = Linea(n);
    const qsizetype dosPuntos = linea.indexOf(u':');
    // "Fondo: C:\a.jpg" has its first colon at 5; the text from 6 on, trimmed, is "C:\a.jpg".
    return text::Trim(dosPuntos < 0 ? linea : linea.mid(dosPuntos + 1));
}

} // namespace zant::checker
