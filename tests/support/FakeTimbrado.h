#pragma once

// The stamping provider and the maker's cloud on loopback HTTPS (the test certificate). Stamping
// does what a provider does: it checks the account, recomputes the original string with SAT's
// transformation (libxslt, not the program's builder), verifies the seal against the certificate
// the document carries, and then adds the stamp (TFD 1.1, last in cfdi:Complemento, a random
// UUID, SelloSAT signed with a key of its own). It can be told to refuse, to fail in the ways a
// service fails, or to lose its answer after stamping.

#include "support/FakeHttpServer.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

namespace zant::test {

struct FakePaqueteCreditos
{
    QString Paquete;
    int TimbresUsados = 0;
    int TimbresRestantes = 0;
    bool EnUso = false;
    QDateTime FechaVencimiento; // invalid: the element is not sent
};

struct TimbreEmitido
{
    QString uuid;
    QString referencia;
    QString xml;
};

class FakeTimbrado
{
public:
    // What the next stamping requests meet.
    enum class Modo {
        Timbrar,         // checks, then stamps
        Rechazar,        // refuses with codigoRechazo / mensajeRechazo
        Fallo,           // a SOAP fault
        Http500,         // status 500 with an HTML page
        Basura,          // status 200 with a body that is no envelope
        Demorar,         // waits longer than the client's time-out, stamping nothing
        TimbrarYPerder,  // stamps, then drops the connection without answering
        TimbrarYDemorar, // stamps, then answers too late
        TimbrarOtro,     // answers a stamped document that is not the one sent
    };

    FakeTimbrado();
    ~FakeTimbrado();
    bool start();
    // Plain HTTP on loopback, for the simulator program.
    bool startPlain();

    QString urlCFDI33() const;
    // IWSTFD: a CFDI 3.2, its seal checked with SAT's 3.2 transformation, stamped with TFD 1.0.
    QString urlCFDI32() const;
    QString urlTimbradoZANT() const;
    QString urlCreditosZANT() const;

    // The account and the cloud's token it accepts.
    QString usuario = QStringLiteral("usuario-pruebas");
    QString password = QStringLiteral("secreto-pruebas");
    QString token = QStringLiteral("token-de-la-nube");
    QString serviceNamespace = QStringLiteral("http://tempuri.org/");
    // A receiver whose documents are refused (set before start).
    QString rfcRechazado;

    void setModo(Modo modo);
    void rechazar(const QString& codigo, const QString& mensaje, const QString& detalle = {});
    int demoraMs = 3000;
    // Stamp queries by reference: false answers with a fault.
    void setConsultaDisponible(bool disponible);
    void setPaquetes(const QList<FakePaqueteCreditos>& paquetes);
    // The cloud: "000" stamps; another code answers it with errmsgNube.
    void setCodigoNube(const QString& codigo, const QString& errmsg = {});
    void setCreditosNube(int creditos);

    std::vector<RecordedHttpRequest> requests() const { return server_.requests(); }
    QList<TimbreEmitido> emitidos() const;
    int timbradosPedidos() const;

    // SAT's TFD 1.1 chain of a stamp, through libxslt with SAT's transformation over the stamp
    // element as its own document.
    static QString CadenaDelTimbreDeSAT(const QString& timbre);

private:
    std::optional<FakeHttpReply> responder(const RecordedHttpRequest& request);
    FakeHttpReply timbrarSoap(const QMap<QString, QString>& parametros);
    FakeHttpReply timbrarNube(const RecordedHttpRequest& request);
    // The stamped document, or the refusal's code and message.
    bool timbrar(const QString& xml, const QString& referencia, QString* timbrado, QString* codigo, QString* mensaje);

    FakeHttpServer server_;
    mutable std::mutex mutex_;
    Modo modo_ = Modo::Timbrar;
    QString codigoRechazo_;
    QString mensajeRechazo_;
    QString detalleRechazo_;
    bool consultaDisponible_ = true;
    QList<FakePaqueteCreditos> paquetes_;
    QString codigoNube_ = QStringLiteral("000");
    QString errmsgNube_;
    int creditosNube_ = 0;
    QList<TimbreEmitido> emitidos_;
    int pedidos_ = 0;
};

} // namespace zant::test
