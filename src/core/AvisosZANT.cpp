/*
 * Fetches notices from a web service for each company in the main database and stores a copy per
 * user in that company's own files. A turn points two temporary connections at the company, takes
 * the highest notice number stored as its mark, asks the service with that mark and saves the
 * answer as one unit. Errors travel as exceptions up to the loop over the companies, which drops
 * that company's turn and goes on. The two connection names are shared by all turns, so they are
 * closed after each one.
 */
#include "core/Conexiones.h"
#include "core/DataModule.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>

using namespace zant;

namespace {

// Marks these notices in tbl_app_avisos. The mark, the duplicate check and the insert must use the
// same value, or stored notices would not be found again.
constexpr int TipoAvisoNube = 1;
// Limits both the connection and the whole request, once per company: ten companies facing a
// silent service can take about 150 seconds.
constexpr int TiempoLimiteAvisosMs = 15000;

struct AvisoNube
{
    QString Titulo;
    QString Resumen;
    QString Mensaje;
    QVariant IdAviso; // NULL when the notice carries no number
};

// Carries no text because the loop in AvisosZANT discards it; it only ends the company's turn.
class FallaTurno : public std::exception
{
};

// Written by hand: the service expects the members in this order and without blanks.
QByteArray cuerpoSolicitud(qint64 idUltimoAviso)
{
    // The number travels as quoted text: a mark of 0 ends the body with "IdUltimoAviso":"0"}.
    // Being an integer, it needs no escaping.
    return QByteArray("{\"Funcion\":\"ObtenerAvisos\",\"Sistema\":\"CJZ7\",\"IdUltimoAviso\":\"")
           + QByteArray::number(idUltimoAviso) + "\"}";
}

// Accepts any JSON type, so a member may arrive as 57 or "57" and read the same.
QString textoDe(const QJsonValue& valor)
{
    if (valor.isString())
        return valor.toString();
    // Fifteen significant digits keep whole numbers of up to fifteen digits free of a point or
    // exponent: 12345 gives "12345", which toLongLong can read in leerAviso.
    if (valor.isDouble())
        return QString::number(valor.toDouble(), 'g', 15);
    if (valor.isBool())
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (valor.isNull() || valor.isUndefined())
        return {};
    // Objects and arrays are kept as compact JSON text rather than dropped.
    return QString::fromUtf8(QJsonDocument(valor.isObject() ? QJsonDocument(valor.toObject())
                                                            : QJsonDocument(valor.toArray()))
                                 .toJson(QJsonDocument::Compact));
}

// Members are matched by their exact names; the texts keep their double quotes (HTML attributes).
AvisoNube leerAviso(const QJsonObject& objeto)
{
    AvisoNube aviso;
    aviso.Titulo = textoDe(objeto.value(QStringLiteral("TituloAviso")));
    aviso.Resumen = textoDe(objeto.value(QStringLiteral("ResumenAviso")));
    aviso.Mensaje = textoDe(objeto.value(QStringLiteral("MensajeAviso")));
    bool esNumero = false;
    // A missing or non-numeric value leaves IdAviso null: the notice is still stored, but without
    // the duplicate check.
    const qint64 id = textoDe(objeto.value(QStringLiteral("IdAviso"))).toLongLong(&esNumero);
    if (esNumero)
        aviso.IdAviso = id;
    return aviso;
}

// An empty list means the service has nothing to deliver; a failed request, a status outside 200
// to 299 or an answer without an "avisos" array throws instead.
QList<AvisoNube> pedirAvisos(qint64 idUltimoAviso)
{
    net::HttpRequest solicitud;
    solicitud.method = net::HttpMethod::Post;
    solicitud.url = DataModule1->URLAWS;
    solicitud.headers.addLine(DataModule1->AUTHAWS.toUtf8());
    solicitud.body = cuerpoSolicitud(idUltimoAviso);
    solicitud.connection.connectTimeoutMs = TiempoLimiteAvisosMs;
    solicitud.connection.totalTimeoutMs = TiempoLimiteAvisosMs;
    const auto respuesta = net::HttpClient().send(solicitud);
    if (respuesta.failed() || respuesta.status < 200 || respuesta.status >= 300)
        throw FallaTurno();
    const auto documento = QJsonDocument::fromJson(respuesta.body);
    if (!documento.isObject() || !documento.object().value(QStringLiteral("avisos")).isArray())
        throw FallaTurno();
    QList<AvisoNube> avisos;
    // An element that is not an object is skipped without failing the rest of the answer.
    for (const auto& valor : documento.object().value(QStringLiteral("avisos")).toArray())
        if (valor.isObject())
            avisos << leerAviso(valor.toObject());
    return avisos;
}

void guardarAviso(const QSqlDatabase& com, const AvisoNube& aviso, int usuario)
{
    // The service may send a notice again (its mark only rises when one was stored); each user
    // gets it once.
    if (!aviso.IdAviso.isNull()
        && db::scalar(com,
                      QStringLiteral("SELECT Id FROM tbl_app_avisos WHERE Tipo = :tipo AND IdGeneral = :id "
                                     "AND Usuario = :usuario"),
                      {{QStringLiteral("tipo"), TipoAvisoNube},
                       {QStringLiteral("id"), aviso.IdAviso},
                       {QStringLiteral("usuario"), usuario}})
               .isValid())
        return;
    // Fecha is this computer's time of storing, not a date from the service. IdGeneral is what the
    // next turn's mark is read from.
    db::InsertRow(com, QStringLiteral("tbl_app_avisos"),
                  {{"Tipo", TipoAvisoNube},
                   {"Titulo", aviso.Titulo},
                   {"Remitente", QStringLiteral("ZANT México")},
                   {"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                   {"Resumen", aviso.Resumen},
                   {"Mensaje", aviso.Mensaje},
                   {"Status", QStringLiteral("Sin Leer")},
                   {"Usuario", usuario},
                   {"IdGeneral", aviso.IdAviso},
                   {"Importante", 1},
                   {"Sincronizado", 0},
                   {"StatusSincronizado", 1}});
}

// Leaves both temporary connections open, also when it throws; the caller closes them.
void turnoDeEmpresa(const QString& carpeta, const QString& empresa)
{
    core::ApuntarConexion(core::CnnTemporal,
                          core::ArchivoEnCarpeta(carpeta, core::ArchivoPrincipalDeEmpresa(empresa)),
                          core::TipoBase::Principal);
    core::ApuntarConexion(core::CnnComTemporal,
                          core::ArchivoEnCarpeta(carpeta, core::ArchivoComplementarioDeEmpresa(empresa)),
                          core::TipoBase::Complementaria);
    const auto principal = core::Conexion(core::CnnTemporal);
    const auto com = core::Conexion(core::CnnComTemporal);
    // With 40, 41 and 57 stored the mark is 57. With no notice stored the value converts to 0.
    const qint64 marca =
        db::scalar(com, QStringLiteral("SELECT IdGeneral FROM tbl_app_avisos WHERE Tipo = :tipo "
                                       "ORDER BY IdGeneral DESC LIMIT 1"),
                   {{QStringLiteral("tipo"), TipoAvisoNube}})
            .toLongLong();
    // Without users nothing is stored, so the mark stays and the same notices are asked for next
    // time.
    QList<int> usuarios;
    auto q = db::exec(principal, QStringLiteral("SELECT Id FROM tbl_app_usuarios ORDER BY Id"));
    while (q.next())
        usuarios << q.value(0).toInt();
    // Asked before the save begins, so a slow service does not hold the save open.
    const auto avisos = pedirAvisos(marca);
    // All or nothing: the next turn asks only after the newest number stored, so a notice stored
    // for some users and not the others would never reach the rest.
    core::GuardarRegistro(com, [&](core::TDocumentoAbierto&) {
        // Three notices for four users make up to twelve rows, less those a user already has.
        for (const auto& aviso : avisos)
            for (const int usuario : usuarios)
                guardarAviso(com, aviso, usuario);
    });
}

} // namespace

void TFrmPrincipal::AvisosZANT()
{
    // The request carries the API key: it travels only over HTTPS. Without an address (the demo
    // installation) each company's request fails as any unreachable service does.
    const QString direccion = DataModule1->URLAWS;
    if (!direccion.isEmpty() && !net::mayCarryCredentials(direccion)) {
        ui::ShowMessage(QStringLiteral("La dirección del servicio de avisos \"%1\" no es segura (debe empezar "
                                       "con https://), así que no se consultaron los avisos; por favor corrige "
                                       "\"%2\" en la configuración de la instalación, gracias.")
                            .arg(direccion, QLatin1String(ClaveUrlAvisos)));
        return;
    }
    // The names are gathered in full before the first turn starts to move connections.
    QStringList empresas;
    auto q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT Empresa FROM tbl_app_Empresas"));
    while (q.next())
        empresas << q.value(0).toString();
    const QString carpeta = DataModule1->RutaBaseDeDatos;
    for (const auto& empresa : empresas) {
        try {
            turnoDeEmpresa(carpeta, empresa);
        } catch (const std::exception&) {
            // A company whose files or answer fail gets nothing this time; the others go on.
        }
        // Reached after success and failure alike, since the catch above does not leave the loop.
        // By now the turn's own handles and query are destroyed, and the next company can reuse
        // both names for its files.
        db::closeConnection(QString::fromLatin1(core::CnnTemporal));
        db::closeConnection(QString::fromLatin1(core::CnnComTemporal));
    }
}
