/*
 * Cleans values and strings them into the text to be sealed. LimpiaCampo hands back a value that
 * is clean already and otherwise filters, trims and collapses it. TCadenaOriginal starts from "||"
 * and takes the values in call order, so Cerrar has to come once, after the last of them.
 */
#include "invoicing/cfdi/CadenaOriginal.h"

#include "platform/text/Delphi.h"

namespace zant::invoicing {

QString RemoverExcesoEspacios(const QString& texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'\r' || c == u'\n' || c == u' ') {
            if (resultado.isEmpty() || resultado.back() != u' ')
                resultado.append(u' ');
        } else {
            resultado.append(c);
        }
    }
    // A text of nothing but blanks therefore ends as one blank, not as an empty text.
    while (resultado.size() > 1 && resultado.back() == u' ')
        resultado.chop(1);
    return resultado;
}

namespace {

// Most values need nothing: no "|", no line break or tab, no blank or control character at an
// end, no two blanks in a row.
bool YaLimpio(QStringView texto)
{
    if (texto.isEmpty())
        return true;
    if (texto.front() <= u' ' || texto.back() <= u' ')
        return false;
    QChar anterior;
    for (const QChar c : texto) {
        if (c == u'|' || c == u'\r' || c == u'\n' || c == u'\t' || (c == u' ' && anterior == u' '))
            return false;
        anterior = c;
    }
    return true;
}

} // namespace

QString LimpiaCampo(const QString& texto)
{
    if (YaLimpio(texto))
        return texto;
    QString limpio;
    limpio.reserve(texto.size());
    for (const QChar c : texto) {
        // The "|" leaves no blank in its place: "A|B" becomes "AB", while "A", a tab and "B"
        // become "A B".
        if (c == u'|')
            continue;
        limpio.append(c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c);
    }
    return RemoverExcesoEspacios(text::Trim(limpio));
}

TCadenaOriginal::TCadenaOriginal()
    : cadena_(QStringLiteral("||"))
{
}

void TCadenaOriginal::AgregarACadenaOriginal(const QString& valor)
{
    AgregarLimpio(LimpiaCampo(valor));
}

void TCadenaOriginal::AgregarLimpio(const QString& valorLimpio)
{
    if (text::Trim(valorLimpio).isEmpty())
        return;
    cadena_.append(valorLimpio);
    cadena_.append(u'|');
}

void TCadenaOriginal::AgregarRequerido(const QString& valorLimpio)
{
    // No test for empty here: the lone "|" keeps the positions of the values after it.
    cadena_.append(valorLimpio);
    cadena_.append(u'|');
}

void TCadenaOriginal::Cerrar()
{
    cadena_.append(u'|');
}

} // namespace zant::invoicing
