/*
 * Feeds a stream to OpenSSL's digest block by block; a text is first encoded to bytes and read
 * through the same routine. The result is emptied at the start and set only after the last step,
 * so a failure on the way leaves it empty.
 */
#include "core/Hashes.h"

#include "platform/text/Cp1252.h"

#include <QBuffer>
#include <QIODevice>

#include <openssl/evp.h>

#include <memory>

void CalcularHash(QIODevice& Stream, bool SHA1, QString& Resultado)
{
    Resultado.clear();
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), SHA1 ? EVP_sha1() : EVP_md5(), nullptr) != 1)
        return;
    constexpr qint64 Bloque = 10240;
    QByteArray buffer(Bloque, Qt::Uninitialized);
    for (;;) {
        const qint64 leidos = Stream.read(buffer.data(), Bloque);
        // A read error gives up, so that the part read so far never passes for the whole.
        if (leidos < 0)
            return;
        if (leidos == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), buffer.constData(), static_cast<size_t>(leidos)) != 1)
            return;
    }
    unsigned char valor[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (EVP_DigestFinal_ex(ctx.get(), valor, &largo) != 1)
        return;
    // MD5's 16 bytes become 32 characters, SHA-1's 20 become 40.
    Resultado = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(valor), static_cast<int>(largo)).toHex());
}

void CalcularHashTexto(const QString& Texto, bool SHA1, QString& Resultado)
{
    Resultado.clear();
    QByteArray bytes = zant::text::encodeCp1252(Texto);
    QBuffer stream(&bytes);
    if (!stream.open(QIODevice::ReadOnly))
        return;
    CalcularHash(stream, SHA1, Resultado);
}
