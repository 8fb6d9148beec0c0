#pragma once

// The web card gateway: a payment request with the amount and a reference, then polls until the
// gateway reports the result as a `PVresultado` document. Every result received is a row of
// Tbl_App_MovimientosTarjetas.

#include "platform/net/ConnectionSettings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>

namespace zant::cards {

struct TResultadoPagoTarjeta
{
    QString Referencia;
    QString Status = QStringLiteral("0"); // "2" approved
    QString Descripcion;                  // "2" debit card
    QString Tarjeta;
    double Importe = 0;
    QString ImporteTexto; // as the gateway wrote it
    bool ImporteLeido = false; // the text reads as a number (Importe)
};

// The gateway's pauses; the tests shorten them.
struct TTiemposPasarela
{
    int TrasPagoMs = 2000;
    int AntesDelResultadoMs = 10000;
    int TrasConsultaMs = 2000;
    int SiPendienteMs = 3000;
    int Consultas = 40;
};

struct TAjustesPasarela
{
    QString Direccion; // base address, scheme included
    QString Terminal;
    QString Contrasena;
    net::ConnectionSettings Conexion;

    static TAjustesPasarela DeLaEstacion();
};

// An HTTP or XML failure of the exchange; the payment panel shows "No hay conexión con el servidor!".
class EPasarelaError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The SHA-1 check value of a request: the system's digest of the texts joined without separators
// (CalcularHashTexto: their bytes in the workstation's code page), lowercase hex.
QString CadenaEncriptada(const QStringList& textos);

// The fifteen elements of a `PVresultado` document; a missing one reads as empty. Throws
// EPasarelaError for text that is not such a document, or one nested far deeper than it.
QMap<QString, QString> LeerPVresultado(const QByteArray& xml);

// The counter of a gateway terminal. The number is taken in a short transaction of its own, so
// no lock is held while the gateway is called and two workstations never share a reference;
// when the request then fails, the number is given back unless a later one was taken meanwhile.
class TReferenciaPasarela
{
public:
    // "<IdEmpresa>-<terminal>-<number>".
    static TReferenciaPasarela Tomar(const QString& terminal, int idEmpresa);
    void Devolver();

    const QString& Texto() const { return texto_; }
    int Numero() const { return numero_; }

private:
    QString terminal_;
    QString texto_;
    int numero_ = 0;
};

enum class TFinConsulta { Aprobado, Rechazado, Pendiente };

class TPasarelaTarjetas
{
public:
    explicit TPasarelaTarjetas(TAjustesPasarela ajustes, TTiemposPasarela tiempos = {})
        : ajustes_(std::move(ajustes)), tiempos_(tiempos)
    {
    }

    // Posts the payment request; the request Id the gateway answers. Throws EPasarelaError.
    QString EnviarPago(const QString& tipoPlan, const QString& terminal, const QString& importe,
                       const QString& referencia);
    // Polls for the result and writes its movement row. `fin` tells approved, refused, or still
    // pending after the last poll (nothing written). Throws EPasarelaError.
    TResultadoPagoTarjeta ResultadoPago(const QString& idSolicitud, TFinConsulta* fin,
                                        QMap<QString, QString>* documento = nullptr);

    const TTiemposPasarela& Tiempos() const { return tiempos_; }
    const TAjustesPasarela& Ajustes() const { return ajustes_; }

private:
    QByteArray Enviar(const QString& pagina, const QList<std::pair<QString, QString>>& campos);

    TAjustesPasarela ajustes_;
    TTiemposPasarela tiempos_;
};

// The columns of a movement row, in the table's order, as the document names them.
extern const QStringList ElementosMovimiento;

} // namespace zant::cards
