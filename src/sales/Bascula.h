#pragma once

// The weight of a weighed article read from the serial scale of the workstation: the port set up
// for the configured model, the model's request, and the parsing of its answer. No widgets: the
// screen disables its boxes and shows the message (sales/LecturaBascula.h).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zant::sales {

// The scale settings of the workstation (ConfBas... of the session).
struct TConfBascula
{
    QString Activa;     // ConfBasAct: "1" = read the scale
    QString Puerto;     // ConfBasPue: "Com1", or a device path
    QString Baudios;    // ConfBasBPS
    QString Paridad;    // ConfBasPar
    QString BitsDatos;  // ConfBasByt
    QString BitsParada; // ConfBasSto
    QString Solicitud;  // ConfBasDS: the request text
    QString Modelo;     // ConfBasModelo: "0" to "4"

    static TConfBascula DeLaSesion();
    bool Leer() const { return Activa == QLatin1String("1"); }
};

// The models, by the item number the settings store.
enum class ModeloBascula { BPP40 = 0, Magellan8100 = 1, Generica = 2, Porcionadora = 3, BPP150 = 4 };

// What the settings screen proposes for a model.
struct TPropuestaBascula
{
    QString Nombre;
    int BitsDatos;
    int Baudios;
    QString Solicitud;
};
// The five models in the settings screen's order.
const QList<TPropuestaBascula>& ModelosDeBascula();

// A record of the BPP-150's answer.
struct TScaleRead
{
    QString Weight; // with its sign and decimal point
    QString UnitWt; // "lb" or "kg"
    int NumOfDec = 0;
    int Stable = 0;
    int OvrLoad = 0;
    int Negative = 0;
    int OpMode = 0;
};

enum class ResultadoBascula {
    Peso,       // a positive weight
    Falla,      // Mensaje says why; the cashier types the weight
    SinLectura, // a model outside 0 to 4: the quantity box stands, without a message
};

struct TLecturaBascula
{
    ResultadoBascula Resultado = ResultadoBascula::SinLectura;
    double Peso = 0;
    QString Mensaje;
    // The last BPP-150 record whose digits were not decimal, for the code box.
    QString RegistroErroneo;
    // Whether the scale answered, its answer (the BPP-150's as hexadecimal) and the weight's text
    // taken from it, as the settings screen's test shows them.
    bool Respondio = false;
    QString Respuesta;
    QString TextoPeso;
};

// Whether a sale line's quantity columns hold `cantidad` with its three decimals: twelve whole
// digits at most (a double keeps fifteen significant ones). A weight or a codes file's quantity
// beyond it is no reading.
bool CantidadDeRenglonAdmisible(double cantidad);

extern const QString MensajeBasculaInaccesible;
extern const QString MensajeBasculaSinPeso;
extern const QString MensajeBasculaMalConfigurada;

// Timing of one reading: 256-byte buffers, 1000 ms to write, 1000 ms to read up to 80 bytes.
struct TTiemposBascula
{
    int EscrituraMs = 1000;
    int LecturaMs = 1000;
};

// One reading: opens the port, asks, reads, parses, and closes the port in every case.
TLecturaBascula LeerPesoBascula(const TConfBascula& conf, const TTiemposBascula& tiempos = {});

// The rules of the reading, on their own.
int BaudiosDeBascula(const QString& confBaudios);
QString TextoDeParametrosBascula(int baudios, const QString& paridad, int bitsDatos, int bitsParada);
// One character per byte, of that code value, trimmed.
QString TextoDeLectura(const QByteArray& bytes);
// Two uppercase hexadecimal digits per byte, trimmed.
QString HexDeLectura(const QByteArray& bytes);
// Rule B: without "+" and "WTST", the text before the first blank.
QString PesoReglaB(const QString& respuesta);
// The text between the first CR LF and the next one; empty without two.
QString SegundaLinea(const QString& respuesta);
// The hexadecimal answer cut into records: each 0xFF byte ends one.
QStringList LineasDeRegistros(const QString& hexadecimal);
// Rule H over the record lines: the first stable record, else the last valid one. Records whose
// digits are not decimal are skipped; the last of them goes to `erroneo`.
TScaleRead InterpretarLecturaBascula(const QStringList& lineas, QString* erroneo = nullptr);

} // namespace zant::sales
