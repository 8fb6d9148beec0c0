#pragma once

// The card payments of a sale as the payment panel runs them: the card buttons by the
// workstation's settings (plain entry, card terminal, web gateway), the vouchers and transaction
// Ids the sale's save stores, the pending charges, and the reversal of the cancellation.
//
// The panel calls Cobrar() for "T. Débito" / "T. Crédito" and appends the entry it returns when
// it is approved; the save calls GuardarTransacciones() inside its transaction; the
// cancellation asks TransaccionesDeLaNota() and reverses each with CancelarEnTerminal().

#include "cards/ConectorEVO.h"
#include "cards/PasarelaTarjetas.h"
#include "cards/TramasEVO.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zant::cards {

// The shared wait window as the card flows use it: a title, a status line, hidden at the end.
class TEsperaDeCobro
{
public:
    virtual ~TEsperaDeCobro() = default;
    virtual void Mostrar(const QString& titulo, const QString& estado) = 0;
    virtual void Estado(const QString& estado) = 0;
    virtual void Ocultar() = 0;
};

enum class TBotonTarjeta { Debito, Credito };
// How the card buttons charge, by `PagoTarjetasActivo` and `EVO`.
enum class TViaDeCobro { EntradaSimple, Terminal, Pasarela };
TViaDeCobro ViaDeCobro();

// The payment-list entry of an approved card charge.
struct TPagoConTarjeta
{
    bool Debito = false;  // caption "Tarjeta Débito", else "Tarjeta Crédito"
    double Importe = 0;   // sub-item 0, in the money format
    QString ImporteTexto; // sub-item 1, as the terminal answered it (the gateway: FloatToStr)
    QString Referencia;   // sub-item 2: the terminal's trn_id or the gateway's referencia
    QString Cuenta;       // for TxtCuenta: last four (terminal) or five (gateway) characters

    QString Titulo() const;
};

// A charge that may have reached the card without an outcome the till could record: the
// terminal approved the sale but its confirmation never came back, or the gateway still said
// "901" after its last poll. Stored in Tbl_App_CobrosTarjetaPendientes and shown to the cashier.
struct TCobroPendiente
{
    QString Medio;      // "Terminal" or "Pasarela"
    QString Referencia; // trn_id, or the gateway's reference
    QString Solicitud;  // the gateway's request Id; the terminal's authorisation
    double Importe = 0;
};
void RegistrarCobroPendiente(const TCobroPendiente& cobro);
QString AvisoDeCobroPendiente(const TCobroPendiente& cobro);

class TCobroConTarjeta
{
public:
    // `espera` may be null (no window); it must outlive this object.
    explicit TCobroConTarjeta(TEsperaDeCobro* espera = nullptr) : espera_(espera) {}

    // A card button with the amount box's text and the owed amount (the absolute value of
    // `cambio`). Nothing when no entry is to be added: refused, not approved, or a plain entry
    // (check ViaDeCobro() first: plain entries are the panel's own). Shows the messages of the
    // flow. Throws text::EConvertError for an amount that is not a number (nothing charged).
    std::optional<TPagoConTarjeta> Cobrar(TBotonTarjeta boton, const QString& cantidadTecleada, double adeudo);

    // True while a charge runs: a second press must do nothing.
    bool EnCurso() const { return enCurso_; }

    // What the sale's save and documents read: the voucher and trn_id of the last terminal
    // payment, and the trn_id of every terminal payment in the order charged.
    const QString& MensajeEVO() const { return mensajeEVO_; }
    const QString& DatosEVO() const { return datosEVO_; }
    const QStringList& TransaccionesEVO() const { return transacciones_; }
    QStringList LineasVoucher() const;
    const QString& TmpTramasEVO() const { return tmpTramasEVO_; }
    // The screen's reset (TmpTramasEVO stays, as it shows the last exchange).
    void Reiniciar();

    // Inside the sale's transaction: the trn_id of every terminal payment but the one kept in
    // the header's DatosEVO, so that the cancellation can reverse each.
    static void GuardarTransacciones(const QSqlDatabase& cnn, int saldo, const QString& datosEVO,
                                     const QStringList& transacciones);
    // Every trn_id of a note: its DatosEVO, then the others of the side table.
    static QStringList TransaccionesDeLaNota(const QSqlDatabase& cnn, int saldo, const QString& datosEVO);

    // One reversal on the terminal (wait window "Cancelación Pago Tarjeta de Crédito/Débito").
    // Approved when its trn_internal_respcode is "-1". Throws text::EConvertError for a port
    // setting that is not a number.
    TResultadoEVO CancelarEnTerminal(const QString& trnId, const std::function<void(const QString&)>& traza = {});

    // The tests shorten the gateway's pauses and trust their own certificates.
    void setTiemposPasarela(const TTiemposPasarela& t) { tiempos_ = t; }
    void setConexionPasarela(const net::ConnectionSettings& c) { conexion_ = c; }
    void setPasoConector(int pasoMs, int pasoComandoMs)
    {
        pasoConector_ = pasoMs;
        pasoComando_ = pasoComandoMs;
    }

private:
    std::optional<TPagoConTarjeta> CobrarEnTerminal(TBotonTarjeta boton, double cantidad);
    std::optional<TPagoConTarjeta> CobrarEnPasarela(const QString& importeTexto);
    TAjustesConector AjustesConector() const;

    TEsperaDeCobro* espera_;
    bool enCurso_ = false;
    QString mensajeEVO_;
    QString datosEVO_;
    QStringList transacciones_;
    QString tmpTramasEVO_;
    TTiemposPasarela tiempos_;
    net::ConnectionSettings conexion_;
    int pasoConector_ = 1000;
    int pasoComando_ = 2000;
};

} // namespace zant::cards
