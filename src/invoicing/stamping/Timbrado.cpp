/*
 * Runs the exchanges with the stamping services behind one frameless wait window: a stamping reads
 * the working invoice file and the settings, sends them and turns the answer into a state with its
 * XML, while a credit query turns it into a message. PrepararEnvio opens the window and loads what
 * is sent. CFDI 4.0 goes to the provider's SOAP proxy or, by a named setting, to the cloud over
 * plain HTTP calls, and either way a success counts only after EsCopiaTimbrada has compared it
 * with the bytes sent. Conexion is shared by the SOAP and the cloud calls.
 */
#include "invoicing/stamping/Timbrado.h"

#include "core/Sesion.h"
#include "invoicing/cfdi/XmlCFDI40.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "invoicing/stamping/WSCFDI33.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Soap.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Has to point to a window before TimbrarConfirmando or PuedePreguntarse run, since they use it
// directly; TEsperaDeTimbrado accepts null and then does nothing.
TFrmTimbrado* FrmTimbrado = nullptr;

using namespace zant;
using namespace zant::invoicing;

namespace {

constexpr char TituloTimbrando[] = "Timbrando CFDi";
constexpr char EstadoExitoso[] = "Timbrado exitoso, guardando factura...";

// The picture behind the labels: a deep blue fading to black.
class TFondoTimbrado : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x12, 0x3a, 0x6b));
        g.setColorAt(1, QColor(0x05, 0x0d, 0x1c));
        p.fillRect(rect(), g);
    }
};

// White italic Times over the window's picture.
QLabel* SobreElFondo(QLabel* l, int pixeles, bool negrita)
{
    QFont f(QStringLiteral("Times New Roman"));
    // Sized in pixels, not points, so the text keeps its proportion to the fixed window size
    // whatever the screen's resolution.
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    f.setItalic(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The transparent background lets the gradient painted by the parent show through the label.
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

QString LineaDelError(const net::SoapError& e)
{
    return e.kindName() + QStringLiteral(" Error generado en el proceso de timbrado. Mensaje: ") + e.message();
}

// Closes the wait window on every way out of an operation.
struct TOcultarAlSalir
{
    TFrmTimbrado& ventana;
    // Runs on returns and exceptions alike. The operations declare it as their first local, so it
    // is destroyed last, and their message boxes appear while the wait window is still up.
    ~TOcultarAlSalir() { ventana.Ocultar(); }
};

} // namespace

// Qt::Dialog keeps it a top-level window even when it has a parent, so it can be centred over the
// parent rather than drawn inside it.
TFrmTimbrado::TFrmTimbrado(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmTimbrado"));
    setFixedSize(806, 237);
    // A wait takes no input: while it is shown every other window is blocked.
    setWindowModality(Qt::ApplicationModal);
    auto* fondo = new TFondoTimbrado(this);
    // Set once and never resized: the window's size is fixed just above, so no layout is needed
    // between the window and its background.
    fondo->setGeometry(rect());
    auto* capas = new QVBoxLayout(fondo);
    capas->setContentsMargins(24, 18, 28, 18);
    auto* fijo = SobreElFondo(ui::label(fondo, QStringLiteral("Un momento por favor..."), QStringLiteral("Label2")), 35, true);
    LblInfo = SobreElFondo(ui::label(fondo, QString(), QStringLiteral("LblInfo")), 24, false);
    Label1 = SobreElFondo(ui::label(fondo, QString::fromUtf8(TituloTimbrando), QStringLiteral("Label1")), 35, true);
    capas->addWidget(fijo);
    capas->addWidget(LblInfo);
    // The stretch takes the spare height, which keeps the status near the top and pushes the title
    // to the bottom edge.
    capas->addStretch();
    capas->addWidget(Label1);
}

void TFrmTimbrado::ProcesarMensajes()
{
    // Paints and other events are delivered, but clicks and keys stay queued, so the user cannot
    // start a second operation in the middle of the one being waited for.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmTimbrado::Mostrar(const QString& titulo, const QString& estado)
{
    // Centred on the main window (the active one), else on the screen.
    QWidget* principal = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // The window is not centred on itself when it is already the active one. move() takes the
    // top-left corner, so half the size is subtracted: rect().center() of 806 x 237 is (402, 118),
    // and a main window centred at (960, 540) puts the corner at (558, 422).
    if (principal && principal != this)
        move(principal->geometry().center() - rect().center());
    else if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    Label1->setText(titulo);
    LblInfo->setText(estado);
    show();
    raise();
    // Without this the new texts might be painted only after the work they announce, when control
    // returns to the event loop.
    ProcesarMensajes();
}

void TFrmTimbrado::Estado(const QString& estado)
{
    LblInfo->setText(estado);
    ProcesarMensajes();
}

void TFrmTimbrado::Ocultar()
{
    // Calls to Mostrar are not counted: the first Ocultar hides the window for every holder,
    // including an outer TEsperaDeTimbrado.
    hide();
    ProcesarMensajes();
}

// Throws a runtime_error when the file cannot be opened. The operations catch only net::SoapError,
// so it goes on to their caller after the window is hidden. An empty file is no error here and
// gives an empty array.
QByteArray TFrmTimbrado::LeerFactura()
{
    // The two parts are joined as they are, so the separator between folder and file name has to
    // be part of one of them.
    QFile archivo(core::Sesion().RutaSistema + QString::fromLatin1(ArchivoFactura));
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se puede abrir el archivo \"%1\": %2")
                                     .arg(archivo.fileName(), archivo.errorString())
                                     .toStdString());
    return archivo.readAll();
}

// The file is read before the settings, so a file that cannot be opened throws with
// `configuracion` still untouched. For CFDI 4.0 the returned bytes serve twice: as the document
// sent and as the one its answer is compared with.
QByteArray TFrmTimbrado::PrepararEnvio(TConfiguracionFacturacion& configuracion)
{
    Mostrar(QString::fromUtf8(TituloTimbrando), QStringLiteral("Creando Xml..."));
    const QByteArray documento = LeerFactura();
    Estado(QStringLiteral("Cargando Configuración..."));
    configuracion = LeerConfiguracionFacturacion();
    Estado(QStringLiteral("Enviando XML para timbrado..."));
    return documento;
}

// Gives up the state and returns just the XML. TimbrarCFDI40 leaves the message of an Incierto
// unshown for a caller that will ask again; this one does not ask, so it shows the message itself.
QString TFrmTimbrado::Timbrar3_3(const QString& Dato)
{
    const TResultadoTimbrado r = TimbrarCFDI40(Dato);
    if (r.Estado == TEstadoTimbre::Incierto)
        ui::ShowMessage(r.Mensaje);
    return r.Xml;
}

// On the SOAP path a refusal is shown here and returned as Rechazado, the default state, while an
// uncertain outcome comes back with its message unshown, so that the caller can try
// ConsultarTimbre first.
TResultadoTimbrado TFrmTimbrado::TimbrarCFDI40(const QString& Dato)
{
    TOcultarAlSalir ocultar{*this};
    TConfiguracionFacturacion c;
    const QByteArray documento = PrepararEnvio(c);
    // Compared as text: just "1" selects the cloud, and an empty or different value goes on to the
    // provider. The cloud call uses its own authorization instead of the account in `c`.
    if (AjusteConNombre(AjusteTimbradoZANT) == QLatin1String("1"))
        return TimbrarEnLaNube(documento);

    TResultadoTimbrado resultado;
    TRespuestaTFD respuesta;
    try {
        // Dato travels as the reference, the key by which ConsultarTimbre can find this stamp
        // later. The proxy is a temporary that lives until the call has returned.
        respuesta = GetIWSCFDI33(Conexion)->TimbrarCFDI(c.Cuentarac, c.Passwordrac, QString::fromUtf8(documento), Dato);
    } catch (const net::SoapError& e) {
        // The request may have been carried out although its answer was lost. Calling it Rechazado
        // would give the number back while a stamp may exist under it.
        if (e.outcomeUnknown()) {
            resultado.Estado = TEstadoTimbre::Incierto;
            resultado.Mensaje = LineaDelError(e);
            return resultado;
        }
        ui::ShowMessage(LineaDelError(e));
        return resultado;
    }
    if (!respuesta.OperacionExitosa) {
        // This code gets an explanation of its own first; the general line with the service's
        // words follows in either case.
        if (respuesta.CodigoRespuesta == QLatin1String("CFDI40225"))
            ui::ShowMessage(QString::fromUtf8(MensajeCFDI40225));
        ui::ShowMessage(QStringLiteral("Error!!!") + respuesta.MensajeError + QStringLiteral(" - ")
                        + respuesta.MensajeErrorDetallado + QStringLiteral(" - ") + respuesta.CodigoRespuesta);
        return resultado;
    }
    // A success that is no stamped copy of what was sent is no stamp the system may store; the
    // provider may still have stamped the document, so the outcome stays open.
    if (!EsCopiaTimbrada(documento, respuesta.XMLResultado)) {
        resultado.Estado = TEstadoTimbre::Incierto;
        resultado.Mensaje = QStringLiteral("Error!!! La respuesta del servicio de timbrado no es el CFDI enviado, timbrado.");
        return resultado;
    }
    Estado(QString::fromUtf8(EstadoExitoso));
    resultado.Estado = TEstadoTimbre::Timbrado;
    resultado.Xml = respuesta.XMLResultado;
    return resultado;
}

// The document comes from the caller and not from the working file, so the stamp is checked
// against what was sent even if the file has been rewritten since. It asks the SOAP provider
// alone, which is enough because TimbrarEnLaNube never returns Incierto.
TResultadoTimbrado TFrmTimbrado::ConsultarTimbre(const QString& Dato, const QByteArray& documento)
{
    TOcultarAlSalir ocultar{*this};
    Mostrar(QString::fromUtf8(TituloTimbrando), QStringLiteral("Consultando timbre de la factura ") + Dato + QStringLiteral("..."));
    const TConfiguracionFacturacion c = LeerConfiguracionFacturacion();
    TResultadoTimbrado resultado;
    try {
        const TRespuestaTFD r = GetIWSCFDI33(Conexion)->ConsultarTimbrePorReferencia(c.Cuentarac, c.Passwordrac, Dato);
        // Both tests must hold for Timbrado. A successful answer holding some other document falls
        // to the last branch, Incierto, because it neither proves nor rules out a stamp for this
        // one.
        if (r.OperacionExitosa && EsCopiaTimbrada(documento, r.XMLResultado)) {
            resultado.Estado = TEstadoTimbre::Timbrado;
            resultado.Xml = r.XMLResultado;
        } else if (!r.OperacionExitosa) {
            resultado.Estado = TEstadoTimbre::Rechazado;
        } else {
            resultado.Estado = TEstadoTimbre::Incierto;
        }
    } catch (const net::SoapError& e) {
        // A query that fails says nothing of the stamp: only the provider's answer that there is
        // none gives the number back.
        resultado.Estado = TEstadoTimbre::Incierto;
        resultado.Mensaje = LineaDelError(e);
    }
    return resultado;
}

// The state follows the exchange: Rechazado while nothing has been sent, SinTimbre once the
// request has gone out, then Timbrado or Rechazado according to the Codigo header. Each early
// return hands back the state reached so far, so the order of these assignments matters.
TResultadoTimbrado TFrmTimbrado::TimbrarEnLaNube(const QByteArray& documento)
{
    net::HttpRequest request;
    request.method = net::HttpMethod::Post;
    request.url = AjusteConNombre(AjusteUrlTimbradoZANT);
    TResultadoTimbrado resultado;
    resultado.Estado = TEstadoTimbre::Rechazado;
    // The token goes in a header: only over HTTPS, or to this computer.
    if (!net::mayCarryCredentials(request.url)) {
        ui::ShowMessage(QStringLiteral("Error: La dirección del timbrado en la nube no es segura (debe ser https)."));
        return resultado;
    }
    request.headers.add("authorization", AutorizacionTimbradoZANT().toUtf8());
    request.headers.add("Content-Type", "text/xml");
    // The file's bytes go out unchanged, whereas the SOAP path first decodes them into a string.
    request.body = documento;
    request.connection = Conexion;
    const net::HttpResponse r = net::HttpClient().send(request);
    resultado.Estado = TEstadoTimbre::SinTimbre;
    // The cloud has no query for a lost answer: its failures show the error line, and the number
    // stays used rather than risk a second invoice under it.
    if (r.failed()) {
        ui::ShowMessage(QStringLiteral("Error: ") + r.error);
        return resultado;
    }
    if (r.status != 200) {
        ui::ShowMessage(QStringLiteral("Error: ") + QStringLiteral("El servicio respondió con el estado HTTP %1.").arg(r.status));
        return resultado;
    }
    // The cloud reports its verdict in response headers; the body is read only for "000", as the
    // stamped XML.
    const QString codigo = QString::fromUtf8(r.headers.value("Codigo"));
    const QString errmsg = QString::fromUtf8(r.headers.value("Errmsg"));
    if (codigo == QLatin1String("000")) {
        const QString xml = QString::fromUtf8(r.body);
        // A mismatch returns with SinTimbre still set, so the number is not given back.
        if (!EsCopiaTimbrada(documento, xml)) {
            ui::ShowMessage(QStringLiteral("Error: ") + QStringLiteral("La respuesta no es el CFDI enviado, timbrado."));
            return resultado;
        }
        Estado(QString::fromUtf8(EstadoExitoso));
        resultado.Estado = TEstadoTimbre::Timbrado;
        resultado.Xml = xml;
        return resultado;
    }
    // The service answered with a code other than "000", which counts as a refusal, so the number
    // goes back.
    resultado.Estado = TEstadoTimbre::Rechazado;
    if (codigo == QLatin1String("9999")) {
        ui::ShowMessage(QString::fromUtf8(MensajeSinCreditos));
        ui::ShowMessage(errmsg);
    } else {
        ui::ShowMessage(QStringLiteral("Error: ") + errmsg);
    }
    return resultado;
}

// The CFDI 3.2 stamping has no outcome state: a refusal and a SoapError both give an empty string,
// each after its message has been shown.
QString TFrmTimbrado::Timbrar(const QString& Dato)
{
    TOcultarAlSalir ocultar{*this};
    TConfiguracionFacturacion c;
    const QByteArray documento = PrepararEnvio(c);
    try {
        const TRespuestaTFD r = GetIWSTFD(Conexion)->TimbrarCFDI(c.Cuentarac, c.Passwordrac, QString::fromUtf8(documento), Dato);
        if (!r.OperacionExitosa) {
            ui::ShowMessage(QStringLiteral("Error!!!") + r.MensajeError + QStringLiteral(" - ") + r.MensajeErrorDetallado);
            return {};
        }
        Estado(QString::fromUtf8(EstadoExitoso));
        return r.XMLResultado;
    } catch (const net::SoapError& e) {
        ui::ShowMessage(LineaDelError(e));
        return {};
    }
}

// The argument is ignored; false selects the CFDI 3.2 service, which the cloud setting does not
// affect.
QString TFrmTimbrado::Consultar(const QString&)
{
    return ConsultarCreditos(false);
}

// The argument is ignored here too; true selects the CFDI 4.0 service, or the cloud when the
// setting says so.
QString TFrmTimbrado::Consultar33(const QString&)
{
    return ConsultarCreditos(true);
}

// Returns the same text it shows. The failures handled here show a message and return an empty
// string, and so does every cloud query.
QString TFrmTimbrado::ConsultarCreditos(bool cfdi40)
{
    TOcultarAlSalir ocultar{*this};
    Mostrar(QStringLiteral("Consultando Timbres"), QStringLiteral("Solicitando Información..."));
    const TConfiguracionFacturacion c = LeerConfiguracionFacturacion();
    if (cfdi40 && AjusteConNombre(AjusteTimbradoZANT) == QLatin1String("1"))
        return ConsultarCreditosEnLaNube();
    TRespuestaCreditos r;
    try {
        r = cfdi40 ? GetIWSCFDI33(Conexion)->ConsultarCreditos(c.Cuentarac, c.Passwordrac)
                   : GetIWSTFD(Conexion)->ConsultarCreditos(c.Cuentarac, c.Passwordrac);
    } catch (const net::SoapError&) {
        ui::ShowMessage(QStringLiteral("Error de conexión con FEL, favor de checar conexión a la red"));
        return {};
    }
    if (!r.OperacionExitosa) {
        ui::ShowMessage(QStringLiteral("Error en solicitud de timbres: ") + r.MensajeError);
        return {};
    }
    const QString fin = QStringLiteral("\r\n");
    QString texto = QStringLiteral("-- ÚLTIMOS 5 PAQUETES ADQUIRIDOS --") + fin;
    // Takes the last five entries in the service's order: with 8 packages i runs from 3 to 7, and
    // with 2 the difference is -3 and max makes it 0. The signed type lets the subtraction go
    // below zero instead of wrapping.
    for (qsizetype i = std::max<qsizetype>(0, r.Paquetes.size() - 5); i < r.Paquetes.size(); ++i) {
        const TDetallesPaqueteCreditos& p = r.Paquetes[i];
        // A package without a readable expiry date is left out but still counts among the five, so
        // fewer lines may appear.
        if (!p.FechaVencimiento.isValid())
            continue;
        texto += QStringLiteral("*") + p.Paquete + QStringLiteral(". Usados: ") + QString::number(p.TimbresUsados)
            + QStringLiteral(", Restantes: ") + QString::number(p.TimbresRestantes) + QStringLiteral(", En Uso: ")
            + (p.EnUso ? QStringLiteral("Si") : QStringLiteral("No")) + QStringLiteral(", Expiración: ")
            + text::FormatDateTime(QStringLiteral("dd/mmm/yyyy"), p.FechaVencimiento) + fin;
    }
    ui::ShowMessage(texto);
    return texto;
}

// Returns an empty string even on success: the credits are shown to the user and not handed to the
// caller.
QString TFrmTimbrado::ConsultarCreditosEnLaNube()
{
    net::HttpRequest request;
    request.method = net::HttpMethod::Post;
    request.url = AjusteConNombre(AjusteUrlCreditosZANT);
    // Checked before the token is added, so nothing is sent to an address that may not carry it.
    if (!net::mayCarryCredentials(request.url)) {
        ui::ShowMessage(QStringLiteral("Error en la solicitud: La dirección de créditos no es segura (debe ser https)."));
        return {};
    }
    request.headers.add("authorization", AutorizacionTimbradoZANT().toUtf8());
    request.headers.add("Content-Type", "text/xml");
    request.headers.add("RFC", core::Sesion().ConfRFC.toUtf8());
    request.connection = Conexion;
    const net::HttpResponse r = net::HttpClient().send(request);
    if (r.failed() || r.status != 200) {
        ui::ShowMessage(QStringLiteral("Error en la solicitud: ")
                        + (r.failed() ? r.error : QStringLiteral("El servicio respondió con el estado HTTP %1.").arg(r.status)));
        return {};
    }
    const QJsonDocument json = QJsonDocument::fromJson(r.body);
    // fromJson gives a null document for malformed text, so this one test covers broken JSON as
    // well as a top-level array.
    if (!json.isObject()) {
        ui::ShowMessage(QStringLiteral("Error: No se pudo analizar la respuesta JSON."));
        return {};
    }
    const QJsonObject o = json.object();
    if (!o.contains(QStringLiteral("RFC")) || !o.contains(QStringLiteral("Creditos"))) {
        ui::ShowMessage(QStringLiteral("Error en la solicitud: La respuesta no trae el RFC y los créditos."));
        return {};
    }
    // QJsonValue::toString gives an empty string for a number, so a credit count sent as 150 would
    // show as blank; going through QVariant turns it into "150".
    const auto comoTexto = [](const QJsonValue& v) { return v.isString() ? v.toString() : v.toVariant().toString(); };
    ui::ShowMessage(QStringLiteral("El RFC: ") + comoTexto(o.value(QStringLiteral("RFC"))) + QStringLiteral(" tiene: ")
                    + comoTexto(o.value(QStringLiteral("Creditos"))) + QStringLiteral(" créditos de facturación disponibles"));
    return {};
}

// Changes the texts only. The caller has to show the window before and hide it afterwards.
void TFrmTimbrado::EnviarCorreo()
{
    // Set before Estado, whose event pumping then paints both labels together.
    Label1->setText(QStringLiteral("Correo Electrónico"));
    Estado(QStringLiteral("Enviando Correo..."));
}
