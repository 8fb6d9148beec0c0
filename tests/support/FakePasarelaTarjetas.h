#pragma once

// The web card gateway over HTTPS on 127.0.0.1 (the test certificate): the request page answers
// a request Id, the result page answers "901" a given number of times and then the document.

#include "support/FakeHttpServer.h"

#include <QMap>
#include <QString>

namespace zant::test {

class FakePasarelaTarjetas
{
public:
    bool start() { return http_.startTls(); }
    // The base address of the workstation setting.
    QString url() const { return http_.url(QString()); }

    // The answers of one charge, in the order the till asks for them.
    void cobro(const QByteArray& idSolicitud, int pendientes, const QByteArray& documento);
    // The request page fails with this HTTP status.
    void falla(int status);

    // A `PVresultado` document with these elements.
    static QByteArray documento(const QMap<QString, QString>& elementos);

    std::vector<RecordedHttpRequest> requests() const { return http_.requests(); }
    std::vector<RecordedHttpRequest> polls() const;

private:
    FakeHttpServer http_;
};

} // namespace zant::test
