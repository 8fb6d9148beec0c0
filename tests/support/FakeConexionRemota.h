#pragma once

// The provider's remote-invoicing service (ConexionRemotaSoap) on loopback HTTPS. GenerarCFDIv32
// does what the service does: it checks the account, builds a CFDI 3.2 from the request (the
// issuer is SAT's test taxpayer), seals it with the test certificate (SHA-1 over SAT's 3.2
// chain), stamps it (TFD 1.0) and numbers it with an integer folio of its own. CancelarCFDIs and
// EnviarCFDI answer yes or no as told. Every request is kept for the tests to read.

#include "platform/net/Soap.h"
#include "support/FakeHttpServer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

namespace zant::test {

struct CorreoRemoto
{
    QString uuid;
    QString email;
};

class FakeConexionRemota
{
public:
    enum class Modo {
        Generar,
        Rechazar,        // OperacionExitosa false with the texts below
        Fallo,           // a SOAP fault
        Demorar,         // answers after the client's time-out, generating nothing
        GenerarYPerder,  // generates, then drops the connection
        FolioNoEntero,   // generates with a folio that is not a number
    };

    FakeConexionRemota();
    bool start();
    QString url() const;

    QString usuario = QStringLiteral("EKU9003173C9");
    QString cuenta = QStringLiteral("cuenta-remota");
    QString password = QStringLiteral("secreto-remoto");
    QString serviceNamespace = QStringLiteral("http://www.fel.mx/WSConexionRemota/");
    int demoraMs = 3000;

    void setModo(Modo modo);
    void rechazar(const QString& general, const QString& detallado);
    void setEnvioExitoso(bool exito);
    void setCancelacionExitosa(bool exito);

    // The last GenerarCFDIv32 request's `comprobante`.
    net::SoapElement ultimoComprobante() const;
    QList<QString> generados() const; // the stamped documents, in order
    QList<CorreoRemoto> correos() const;
    QList<QStringList> cancelaciones() const;
    std::vector<RecordedHttpRequest> requests() const { return server_.requests(); }

private:
    std::optional<FakeHttpReply> responder(const RecordedHttpRequest& request);
    QString generar(const net::SoapElement& comprobante, bool folioNumerico);

    FakeHttpServer server_;
    mutable std::mutex mutex_;
    Modo modo_ = Modo::Generar;
    QString errorGeneral_, errorDetallado_;
    bool envioExitoso_ = true;
    bool cancelacionExitosa_ = true;
    int folio_ = 100;
    net::SoapElement ultimo_;
    QList<QString> generados_;
    QList<CorreoRemoto> correos_;
    QList<QStringList> cancelaciones_;
};

} // namespace zant::test
