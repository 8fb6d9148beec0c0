#pragma once

// The original string ("cadena original") of a CFDI, which the seal signs: "||", each value
// followed by "|", and one more "|" to close it. Values are cleaned so that the chain never holds
// a "|" inside a value, line breaks, tabs or runs of blanks; an empty value leaves no trace.

#include <QByteArray>
#include <QString>

namespace zant::invoicing {

// Each carriage return, line feed or blank becomes one blank, dropped after a blank; every other
// character is copied. Trailing blanks are cut while more than one character remains.
QString RemoverExcesoEspacios(const QString& texto);

// Removes every "|", turns carriage returns, line feeds and tabs into blanks, trims blanks and
// control characters at both ends, then removes the excess blanks.
QString LimpiaCampo(const QString& texto);

class TCadenaOriginal
{
public:
    TCadenaOriginal();

    // Cleans the value; a value that is empty once cleaned adds nothing.
    void AgregarACadenaOriginal(const QString& valor);
    // A value cleaned already by LimpiaCampo (the writers clean each value once, for the XML
    // attribute and the chain alike).
    void AgregarLimpio(const QString& valorLimpio);
    // A value that SAT's transformation reads as required: it enters even when empty, as "|".
    void AgregarRequerido(const QString& valorLimpio);
    // The closing "|".
    void Cerrar();

    const QString& Texto() const { return cadena_; }
    // The bytes that are signed.
    QByteArray Utf8() const { return cadena_.toUtf8(); }

private:
    QString cadena_;
};

} // namespace zant::invoicing
