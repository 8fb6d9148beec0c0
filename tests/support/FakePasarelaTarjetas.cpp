/*
 * Scripts the card gateway through the HTTP server's queue. Replies go out in queue order whatever
 * path is asked for, so cobro() and falla() must be called in the order in which the client will
 * make its requests.
 */
#include "support/FakePasarelaTarjetas.h"

#include <QXmlStreamWriter>

namespace zant::test {

// With pendientes at 2 this queues the Id, "901", "901" and the document. An empty documento
// queues nothing after the last "901", so a further poll gets the next charge's reply or a 404.
void FakePasarelaTarjetas::cobro(const QByteArray& idSolicitud, int pendientes, const QByteArray& documento)
{
    http_.enqueue({200, {"Content-Type: text/plain"}, idSolicitud, 0});
    for (int i = 0; i < pendientes; ++i)
        http_.enqueue({200, {"Content-Type: text/plain"}, "901", 0});
    if (!documento.isEmpty())
        http_.enqueue({200, {"Content-Type: text/xml"}, documento, 0});
}

void FakePasarelaTarjetas::falla(int status)
{
    http_.enqueue({status, {}, "error", 0});
}

QByteArray FakePasarelaTarjetas::documento(const QMap<QString, QString>& elementos)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("PVresultado"));
    // A QMap iterates by key, so the elements come out sorted by name.
    for (auto it = elementos.cbegin(); it != elementos.cend(); ++it)
        w.writeTextElement(it.key(), it.value());
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

std::vector<RecordedHttpRequest> FakePasarelaTarjetas::polls() const
{
    std::vector<RecordedHttpRequest> out;
    for (const auto& r : http_.requests())
        if (r.path == "/v2/resultado.ashx")
            out.push_back(r);
    return out;
}

} // namespace zant::test
