#pragma once

// MD5 or SHA-1 digests as lowercase hexadecimal (the web card gateway's check values).

#include <QString>

class QIODevice;

// The digest of the text's bytes in the ANSI code page (cp1252). `Resultado` is empty when the
// digest cannot be computed.
void CalcularHashTexto(const QString& Texto, bool SHA1, QString& Resultado);

// The digest of the stream's bytes from its current position to its end, read in fixed blocks.
void CalcularHash(QIODevice& Stream, bool SHA1, QString& Resultado);
