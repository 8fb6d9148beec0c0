/*
 * Checks the encoders behind outgoing mail and forms by decoding their output with a separate
 * reader and comparing it with the input. Besides the round trip, each line is held to the limits
 * of the format: length, printable ASCII and no trailing blanks. The multipart framing is compared
 * byte by byte.
 */
#include "platform/net/MimeWriter.h"
#include "support/MimeReader.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace zant::net;

namespace {

QList<QByteArray> lines(const QByteArray& text)
{
    return text.split('\n');
}

TEST(QuotedPrintable, DecodesBackToTheTextInShortLines)
{
    const QByteArray inputs[] = {
        "",
        "simple",
        "uno\ndos\r\ntres\rcuatro",
        "termina en blanco \ny en tab\t",
        "igual = y 100% ñandú",
        QByteArray(200, 'a'),
        QByteArray(73, 'a') + "=ñ" + QByteArray(10, 'b'), // an escape at the break
        QByteArray(75, ' ') + "x",
    };
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const QByteArray encoded = encodeQuotedPrintable(input);
        QByteArray expected = input;
        // The order matters: all line ends are first reduced to LF and only then widened,
        // otherwise an existing CRLF would be doubled.
        expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        EXPECT_EQ(zant::test::decodeQuotedPrintable(encoded), expected);
        for (QByteArray line : lines(encoded)) {
            if (line.endsWith('\r'))
                line.chop(1);
            EXPECT_LE(line.size(), 76);
            // Blanks at the end of a line may be stripped in transit, so they have to be escaped.
            EXPECT_FALSE(line.endsWith(' ') || line.endsWith('\t'));
            for (const char c : line)
                EXPECT_TRUE(uchar(c) >= 32 && uchar(c) < 127) << int(uchar(c));
        }
    }
}

TEST(HeaderText, NonAsciiBecomesEncodedWordsOfWholeCharacters)
{
    const QString inputs[] = {
        "Factura: A-12",
        "Factura Ñandú",
        QString(60, QChar(0x00F1)) + " y € al final 😀😀",
        "línea uno\r\nSubject: inyectado",
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const QByteArray encoded = encodeHeaderText(input);
        // Folded lines continue with a blank; a break directly followed by S would start a second
        // Subject header.
        EXPECT_FALSE(encoded.contains("\r\nS"));
        // The split is at LF only, so the limit of 79 is 78 characters plus the CR.
        for (const QByteArray& line : lines(encoded))
            EXPECT_LE(line.size() + 9, 79); // "Subject: " in front
        QString expected = input;
        expected.replace("\r\n", " ");
        EXPECT_EQ(zant::test::decodeEncodedWords(encoded), expected);
    }
    EXPECT_EQ(encodeHeaderText("Corte de caja"), "Corte de caja");
}

TEST(MultipartWriter, GivenBoundaryFramesEveryPart)
{
    MultipartWriter writer("limite");
    writer.addPart({"Content-Type: text/plain"}, "uno");
    writer.addPart({}, "dos");
    EXPECT_EQ(writer.finish(), "--limite\r\nContent-Type: text/plain\r\n\r\nuno\r\n"
                               "--limite\r\n\r\ndos\r\n--limite--\r\n");
    // Without a given boundary each writer makes up its own.
    EXPECT_NE(MultipartWriter().boundary(), MultipartWriter().boundary());
}

} // namespace
