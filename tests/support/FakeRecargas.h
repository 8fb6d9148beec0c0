#pragma once

// The top-up platform on loopback HTTPS (the test certificate): one service per account, each
// with its WSDL at "/cuentaN/Service.asmx?WSDL" naming its own address. Transactions answer as
// scripted, in order (then the default); a transaction that charges is booked in a ledger per
// PosTransactionId, and a repeat charges again, as the platform would. A check answers what the
// ledger holds ("000" and the charge's data, else "050") unless scripted to fail.

#include "support/FakeHttpServer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

namespace zant::test {

class FakeRecargas
{
public:
    enum class Modo {
        Responder,      // answers Codigo / Mensaje (charging with "000")
        Falla,          // a SOAP fault
        Http500,        // status 500 with an HTML page
        Basura,         // status 200 with a body that is no envelope
        Tarde,          // charges with "000", answers after DemoraMs
        CobrarYPerder,  // charges, then drops the connection without answering
    };
    struct Guion
    {
        Modo modo = Modo::Responder;
        QString Codigo = QStringLiteral("000");
        QString Mensaje = QStringLiteral("Transaccion exitosa");
        int DemoraMs = 3000;
    };
    struct Cobro
    {
        int Cuenta = 0;
        int PosTransactionId = 0;
        int ProductId = 0;
        double Amount = 0;
        qint64 TransactionId = 0;
    };
    struct Llamada
    {
        int Cuenta = 0;
        QString Operacion;
        QMap<QString, QString> Parametros; // elements under the operation, by local name
        QStringList Orden;                 // the same, in the order written
        QByteArray SoapAction;
        QByteArray ContentType;
    };

    FakeRecargas();
    bool start();

    QString wsdl(int cuenta) const;
    QString url(int cuenta) const;

    // The next transactions / checks, one script each; then the defaults below.
    void guionTransaccion(const Guion& g);
    void guionConsulta(const Guion& g);
    Guion transaccionPorOmision;
    // Checks without a script answer the ledger; with Falla always failing: set this.
    bool consultasFallan = false;

    // What a "000" answer carries.
    qint64 siguienteTransaccion = 987654;
    QString autorizacion = QStringLiteral("A1B2C3");
    QString legal = QString::fromUtf8("Válido 30 días");
    QString fecha = QStringLiteral("2026-03-01T10:15:00");

    // Catalogue: carriers and product documents per account (carrier id -> ArrayOfProduct text).
    QMap<int, QList<QPair<int, QString>>> carriers;
    QMap<int, QMap<int, QString>> productos;
    // ValidateCredentials: the accepted client id per account.
    QMap<int, QString> clienteValido;
    // ChangeClerkCode answers this code.
    QString codigoCambio = QStringLiteral("000");
    // GetAllBalances document per account.
    QMap<int, QString> saldos;
    QStringList bancos{QStringLiteral("BANAMEX"), QStringLiteral("BBVA")};
    QStringList metodos{QStringLiteral("Deposito"), QStringLiteral("Transferencia")};
    QString codigoPago = QStringLiteral("000");

    QList<Cobro> cobros() const;
    QList<Llamada> llamadas() const;
    int cuantas(const QString& operacion) const;

private:
    std::optional<FakeHttpReply> responder(const RecordedHttpRequest& request);
    FakeHttpReply transaccion(int cuenta, const QMap<QString, QString>& p);
    FakeHttpReply consulta(int cuenta, const QMap<QString, QString>& p);
    FakeHttpReply respuestaTransaccion(const QString& operacion, const QString& codigo, const QString& mensaje,
                                       const Cobro* cobro) const;

    FakeHttpServer server_;
    mutable std::mutex mutex_;
    std::deque<Guion> transacciones_;
    std::deque<Guion> consultas_;
    QList<Cobro> cobros_;
    QList<Llamada> llamadas_;
};

} // namespace zant::test
