// The SOAP reader over answers from outside: nesting is bounded, and mangled answers end as a
// refusal or an answer, never a crash. Also run under the sanitizers (scripts/test --sanitize).

#include "platform/net/Soap.h"

#include <gtest/gtest.h>

#include <random>

using namespace zant::net;

namespace {

QByteArray envelope(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + body
           + "</s:Body></s:Envelope>";
}

// A depth of 2 gives <a><a>x</a></a>; the text sits in the innermost element.
QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
}

int depthOf(const SoapElement& element)
{
    // The element itself counts as 1, and the walk follows first children alone, which is enough
    // for the single chain that nested() builds.
    int depth = 1;
    for (const SoapElement* e = &element; !e->children.isEmpty(); e = &e->children.first())
        ++depth;
    return depth;
}

TEST(SoapAnswers, NestingIsBounded)
{
    // 64 is the last depth read and 65 the first refused; 100000 is deep enough to exhaust the
    // stack of a reader that recursed without a bound.
    const struct {
        int depth;
        bool read;
    } cases[] = {{1, true}, {64, true}, {65, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        try {
            const SoapElement body = soapBody(envelope(nested(c.depth)));
            EXPECT_TRUE(c.read);
            EXPECT_EQ(depthOf(body), c.depth);
        } catch (const SoapError& e) {
            EXPECT_FALSE(c.read);
            EXPECT_EQ(e.kind(), SoapError::Kind::Malformed);
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("La respuesta del servicio está anidada en más de 64 niveles."));
        }
    }
}

// Bytes changed, dropped and repeated at random (a fixed seed) in a real answer.
TEST(SoapAnswers, MangledAnswersAreReadOrRefused)
{
    const QByteArray answer = envelope("<TimbrarResponse xmlns=\"urn:t\"><TimbrarResult><Codigo>200</Codigo>"
                                       "<Mensaje>Timbrado &amp; listo</Mensaje><Lista><a><b>1</b></a></Lista>"
                                       "</TimbrarResult></TimbrarResponse>");
    // The standard fixes the output of mt19937 for a seed, and the draws are reduced with %
    // instead of a distribution, whose results may differ between libraries.
    std::mt19937 random(54);
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        QByteArray mangled = answer;
        const int changes = 1 + int(random() % 8);
        // Removals can empty the answer, and the position below would then be taken modulo zero.
        for (int k = 0; k < changes && !mangled.isEmpty(); ++k) {
            const qsizetype at = qsizetype(random() % quint32(mangled.size()));
            switch (random() % 3) {
            case 0:
                // The literal holds ten characters counting its explicit zero byte, so the index
                // covers them all.
                mangled[at] = char("<>/&;\"' a\0"[random() % 10]);
                break;
            case 1:
                mangled.remove(at, 1 + qsizetype(random() % 8));
                break;
            default:
                // Up to 40 bytes repeated up to 3000 times: a run that is just "<a>" becomes
                // thousands of open elements.
                mangled.insert(at, mangled.mid(at, 1 + qsizetype(random() % 40)).repeated(1 + int(random() % 3000)));
                break;
            }
        }
        try {
            soapBody(mangled);
        } catch (const SoapError&) {
            // Another exception type is not caught here and fails the test.
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
