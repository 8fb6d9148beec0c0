/*
 * Charges a card through the web gateway and records each result. A payment takes a reference from
 * a per-terminal counter, EnviarPago posts it and returns the request's id, and ResultadoPago
 * polls with that id until the answer is no longer pending or the tries run out. Both requests go
 * through Enviar and carry a digest that ends with the password, which is not itself a form field.
 * A final answer is parsed by LeerPVresultado and stored as a movement, approved or not.
 */
#include "cards/PasarelaTarjetas.h"

#include "cards/AjustesTarjetas.h"
#include "cards/ConectorEVO.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Hashes.h"
#include "core/Sesion.h"
#include "core/ZANT_Usuario.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/net/HttpClient.h"
#include "platform/text/Delphi.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace zant::cards {

// These names are both the elements accepted from the answer and, with the first letter in upper
// case, the columns written to the movements table.
const QStringList ElementosMovimiento{
    QStringLiteral("referencia"),     QStringLiteral("folio"),         QStringLiteral("terminal"),
    QStringLiteral("status"),         QStringLiteral("descripcion"),   QStringLiteral("corte"),
    QStringLiteral("tarjeta"),        QStringLiteral("aprobacion"),    QStringLiteral("causaDenegada"),
    QStringLiteral("parcializacion"), QStringLiteral("tipoPlan"),      QStringLiteral("diferimiento"),
    QStringLiteral("statusComentario"), QStringLiteral("importe")};

namespace {

// The whole body of an answer that is not ready yet; ResultadoPago compares it after trimming.
const QString Pendiente = QStringLiteral("901");

void EscribirMovimiento(const QMap<QString, QString>& d)
{
    db::RowValues fila;
    // "causaDenegada" goes to the column "CausaDenegada". An element missing from the answer is
    // written as empty text, and longer values are cut to 255 characters.
    for (const QString& e : ElementosMovimiento)
        fila.append(db::ColumnValue{e.at(0).toUpper() + e.mid(1), d.value(e).left(255)});
    const TSesion& s = core::Sesion();
    // The date is this workstation's clock; the answer's own "fecha" is parsed but not stored
    // here.
    fila += db::RowValues{{"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                          {"Usuario", s.IdUsuario()}};
    db::InsertRow(core::Conexion(core::CnnPrincipal), QStringLiteral("Tbl_App_MovimientosTarjetas"),
                  fila);
}

} // namespace

TAjustesPasarela TAjustesPasarela::DeLaEstacion()
{
    TAjustesPasarela a;
    a.Direccion = LeerAjuste(QLatin1String(AjusteDireccionPasarela)).trimmed();
    a.Terminal = LeerAjuste(QLatin1String(AjusteTerminalPasarela));
    a.Contrasena = LeerContrasena(QLatin1String(AjusteContrasenaPasarela));
    return a;
}

// The texts are joined in the given order with nothing between them, so {"A", "B"} is hashed as
// "AB". Callers must keep the order, with the password last.
QString CadenaEncriptada(const QStringList& textos)
{
    QString digesto;
    CalcularHashTexto(textos.join(QString()), true, digesto);
    return digesto;
}

namespace {

// A result document is flat; this many levels inside one of its elements is no answer.
constexpr int ProfundidadMaximaDeRespuesta = 32;

// The text of the element just opened, with that of the elements inside it, read without
// recursion: an answer nested without end is refused, not followed down the stack.
QString TextoDelElemento(QXmlStreamReader& lector)
{
    QString texto;
    // The element's own start tag is already read, so the depth begins at 1 and reaches 0 at its
    // end tag. For x, an inner element holding y, then z, the depth goes 1, 2, 1, 0 and the text
    // is "xyz".
    for (int profundidad = 1; profundidad > 0 && !lector.atEnd();) {
        switch (lector.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++profundidad > ProfundidadMaximaDeRespuesta)
                throw EPasarelaError(QStringLiteral("La respuesta del servidor de pagos está anidada en más de %1 niveles")
                                         .arg(ProfundidadMaximaDeRespuesta)
                                         .toStdString());
            break;
        case QXmlStreamReader::EndElement:
            --profundidad;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            texto += lector.text();
            break;
        default:
            break;
        }
    }
    return texto;
}

} // namespace

// Accepts only a PVresultado root. Unknown elements are skipped, and when a name is repeated the
// first value stays.
QMap<QString, QString> LeerPVresultado(const QByteArray& xml)
{
    static const QStringList elementos = ElementosMovimiento + QStringList{QStringLiteral("fecha")};
    QMap<QString, QString> d;
    QXmlStreamReader lector(xml);
    if (!lector.readNextStartElement() || lector.name() != QLatin1String("PVresultado"))
        throw EPasarelaError("La respuesta del servidor de pagos no es un documento PVresultado");
    while (lector.readNextStartElement()) {
        const QString nombre = lector.name().toString();
        // Read even for names that will be ignored, because this moves the reader past the
        // element's end tag to the next sibling.
        const QString valor = TextoDelElemento(lector);
        if (elementos.contains(nombre) && !d.contains(nombre))
            d.insert(nombre, valor);
    }
    // The loop above stops at the root's end tag. Reading on to the end lets the check below also
    // catch malformed content after it.
    while (!lector.atEnd())
        lector.readNext();
    if (lector.hasError())
        throw EPasarelaError(lector.errorString().toStdString());
    return d;
}

// Reserves the terminal's next number. A new terminal gets a row at 0, so its first number is 1;
// the increment comes before the read, so the value returned already includes it. Company 3,
// terminal "T1" and number 8 give "3-T1-8".
TReferenciaPasarela TReferenciaPasarela::Tomar(const QString& terminal, int idEmpresa)
{
    const auto cnn = core::Conexion(core::CnnPrincipal);
    TReferenciaPasarela r;
    r.terminal_ = terminal;
    const QVariantMap p{{QStringLiteral("terminal"), terminal}};
    r.numero_ = core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn,
                 QStringLiteral(
                     "INSERT INTO Tbl_App_MovimientosTarjetasConsecutivos (Terminal, Consecutivo) "
                     "SELECT :terminal, 0 WHERE NOT EXISTS "
                     "(SELECT 1 FROM Tbl_App_MovimientosTarjetasConsecutivos WHERE Terminal = "
                     ":terminal)"),
                 p);
        db::exec(cnn,
                 QStringLiteral("UPDATE Tbl_App_MovimientosTarjetasConsecutivos SET Consecutivo = "
                                "COALESCE(Consecutivo, 0) + 1 "
                                "WHERE Terminal = :terminal"),
                 p);
        return db::scalar(
                   cnn,
                   QStringLiteral("SELECT Consecutivo FROM Tbl_App_MovimientosTarjetasConsecutivos "
                                  "WHERE Terminal = :terminal"),
                   p)
            .toInt();
    });
    r.texto_ = QStringLiteral("%1-%2-%3").arg(idEmpresa).arg(terminal).arg(r.numero_);
    return r;
}

// Steps the counter back only if nobody has taken a number since. With 8 taken, the counter
// returns to 7; if it already stands at 9, no row matches and 8 remains a gap.
void TReferenciaPasarela::Devolver()
{
    db::exec(core::Conexion(core::CnnPrincipal),
             QStringLiteral("UPDATE Tbl_App_MovimientosTarjetasConsecutivos SET Consecutivo = :anterior "
                            "WHERE Terminal = :terminal AND Consecutivo = :numero"),
             {{QStringLiteral("terminal"), terminal_},
              {QStringLiteral("numero"), numero_},
              {QStringLiteral("anterior"), numero_ - 1}});
}

// Returns the body of a 2xx answer and throws EPasarelaError for a missing address, a failed
// transfer or any other status.
QByteArray TPasarelaTarjetas::Enviar(const QString& pagina, const QList<std::pair<QString, QString>>& campos)
{
    if (ajustes_.Direccion.isEmpty())
        throw EPasarelaError("No está configurada la dirección del servidor de pagos");
    net::HttpRequest peticion;
    peticion.method = net::HttpMethod::Post;
    QString base = ajustes_.Direccion;
    // The page begins with a slash, so those at the end of the stored address are removed, however
    // many there are.
    while (base.endsWith(u'/'))
        base.chop(1);
    peticion.url = base + pagina;
    peticion.connection = ajustes_.Conexion;
    for (const auto& [nombre, valor] : campos)
        peticion.form.addField(nombre, valor);
    const net::HttpResponse respuesta = net::HttpClient().send(peticion);
    if (respuesta.failed())
        throw EPasarelaError(respuesta.error.toStdString());
    if (respuesta.status < 200 || respuesta.status >= 300)
        throw EPasarelaError(QStringLiteral("HTTP %1").arg(respuesta.status).toStdString());
    return respuesta.body;
}

QString TPasarelaTarjetas::EnviarPago(const QString& tipoPlan, const QString& terminal, const QString& importe,
                                      const QString& referencia)
{
    // Hashes the very strings posted below, in the same order, so the amount must not be
    // reformatted between the two.
    const QString cadena = CadenaEncriptada({tipoPlan, terminal, importe, referencia, ajustes_.Contrasena});
    QByteArray id;
    try {
        id = Enviar(QStringLiteral("/v2/nuevaventa.ashx"), {{QStringLiteral("tipoPlan"), tipoPlan},
                                                            {QStringLiteral("terminal"), terminal},
                                                            {QStringLiteral("importe"), importe},
                                                            {QStringLiteral("referencia"), referencia},
                                                            {QStringLiteral("cadenaEncriptada"), cadena}});
    } catch (...) {
        // The pause applies to a failed post too; the caller receives the original exception only
        // after it.
        EsperarSinEntradas(tiempos_.TrasPagoMs);
        throw;
    }
    EsperarSinEntradas(tiempos_.TrasPagoMs);
    return QString::fromUtf8(id).trimmed();
}

// The outcome goes to fin, which must not be null; documento may be. The returned result is filled
// only when approved.
TResultadoPagoTarjeta TPasarelaTarjetas::ResultadoPago(const QString& idSolicitud, TFinConsulta* fin,
                                                       QMap<QString, QString>* documento)
{
    const QString cadena = CadenaEncriptada({idSolicitud, ajustes_.Contrasena});
    QByteArray respuesta = Pendiente.toUtf8();
    // Starting from the pending text lets the loop run the first time. With three tries, two
    // pending answers and then a result make three requests; if all three are pending, or no tries
    // are allowed, the outcome is Pendiente.
    for (int consultas = 0; respuesta.trimmed() == Pendiente.toUtf8() && consultas < tiempos_.Consultas; ++consultas) {
        respuesta = Enviar(QStringLiteral("/v2/resultado.ashx"),
                           {{QStringLiteral("idsolicitud"), idSolicitud}, {QStringLiteral("cadenaEncriptada"), cadena}});
        EsperarSinEntradas(tiempos_.TrasConsultaMs);
        if (respuesta.trimmed() == Pendiente.toUtf8())
            EsperarSinEntradas(tiempos_.SiPendienteMs);
    }
    TResultadoPagoTarjeta r;
    if (respuesta.trimmed() == Pendiente.toUtf8()) {
        *fin = TFinConsulta::Pendiente;
        return r;
    }
    const QMap<QString, QString> d = LeerPVresultado(respuesta);
    // Handed over before the movement is written, so the caller has the answer even if that insert
    // throws.
    if (documento)
        *documento = d;
    // Comes before the status check, so refused payments are recorded as well; a request still
    // pending leaves no row.
    EscribirMovimiento(d);
    if (d.value(QStringLiteral("status")) != QLatin1String("2")) {
        *fin = TFinConsulta::Rechazado;
        return r;
    }
    *fin = TFinConsulta::Aprobado;
    r.Referencia = d.value(QStringLiteral("referencia"));
    r.Status = QStringLiteral("2");
    r.Descripcion = d.value(QStringLiteral("descripcion"));
    r.Tarjeta = d.value(QStringLiteral("tarjeta"));
    r.ImporteTexto = d.value(QStringLiteral("importe"));
    // The original text is kept beside the number, so an amount that cannot be converted is
    // flagged by ImporteLeido and not lost.
    r.ImporteLeido = text::TryStrToFloat(r.ImporteTexto, r.Importe);
    return r;
}

} // namespace zant::cards
