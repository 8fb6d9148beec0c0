// Outside XML read as data: a DTD or an entity reference stops the reading, told apart from a
// document that is simply not well formed; a plain document reads to its end.

#include "platform/files/DataXml.h"

#include <gtest/gtest.h>

namespace zant::files {
namespace data_xml_test {

struct TLectura
{
    bool error = false;
    bool refused = false;
    int elements = 0;
};

TLectura Read(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    TLectura r;
    while (!reader.atEnd())
        if (readNextAsData(reader) == QXmlStreamReader::StartElement)
            ++r.elements;
    r.error = reader.hasError();
    r.refused = isRefusedDeclaration(reader);
    return r;
}

TEST(DataXml, RefusesDeclarationsAndReadsPlainDocuments)
{
    const struct
    {
        QByteArray xml;
        bool error, refused;
        int elements;
    } cases[] = {
        {"<a x=\"&amp;&lt;\"><b/><b>&#65;</b></a>", false, false, 3},
        {"<!DOCTYPE a><a/>", true, true, 0},
        {"<!DOCTYPE a [<!ENTITY e \"uno\">]><a>&e;</a>", true, true, 0},
        {"<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", true, true, 0},
        {"<a><b></a>", true, false, 2},
        {"<a>&e;</a>", true, false, 1},
    };
    for (const auto& c : cases) {
        const TLectura r = Read(c.xml);
        EXPECT_EQ(r.error, c.error) << c.xml.constData();
        EXPECT_EQ(r.refused, c.refused) << c.xml.constData();
        EXPECT_EQ(r.elements, c.elements) << c.xml.constData();
    }
}

} // namespace data_xml_test
} // namespace zant::files
