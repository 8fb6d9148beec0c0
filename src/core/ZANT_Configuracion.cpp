/*
 * Reads and writes settings in three forms: numbered records of twenty texts, notice records with
 * their subscribers, and single values found by name. TSistema creates the records with fixed ids
 * and picks the connection for named values by type. TConfGeneral caches what it has read and
 * TConfigAvisos remembers the last user asked about, while named values go to the database every
 * time. The routines at the end check numeric codes and colour the focused box.
 */
#include "core/ZANT_Configuracion.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Color.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

using namespace zant;

namespace {

const QString Nil = QStringLiteral("nil");

// Rows of both record tables are found by their Id column on the main connection; the table name
// is all that differs.
core::RegistroDeValores registroPorId(const char* tabla, int id)
{
    return core::RegistroDeValores(QString::fromLatin1(core::CnnPrincipal), QString::fromLatin1(tabla),
                                   QStringLiteral("Dato"), 20, {{QStringLiteral("Id"), id}});
}

QString conexionDe(TTipoConfiguracion tipo)
{
    return QString::fromLatin1(tipo == TTipoConfiguracion::ZTGlobal ? core::CnnPrincipal : core::CnnEstacion);
}

} // namespace

TConfGeneral::TConfGeneral()
    : id_(0)
    , registro_(registroPorId("tbl_app_ConfiguracionV2", 0))
{
}

TConfGeneral::TConfGeneral(int registroId, const QList<QString>& iniciales)
    : id_(registroId)
    , registro_(registroPorId("tbl_app_ConfiguracionV2", registroId))
{
    // Every value is "nil" before the given texts go in, so DecimalesSistema starts with "2" as
    // value 1 and "nil" as values 2 to 20.
    dato_.fill(Nil);
    for (int i = 0; i < iniciales.size() && i < 20; ++i)
        dato_[i] = iniciales[i];
}

// Asks the table on the first call for each number, from 1 to 20, and answers from dato_
// afterwards. When the read yields no value the initial text stays, and it is not asked for again.
QString TConfGeneral::Dat(int n)
{
    if (n < 1 || n > 20)
        throw std::out_of_range("número de valor fuera del registro");
    if (!leido_[n - 1]) {
        if (const auto valor = registro_.Leer(n))
            dato_[n - 1] = *valor;
        // Marked only after the read, so one that throws is tried again on the next call.
        leido_[n - 1] = true;
    }
    return dato_[n - 1];
}

void TConfGeneral::SetDat(int n, const QString& valor)
{
    // Written first: if this throws, dato_ keeps its old text.
    registro_.Escribir(n, valor);
    dato_[n - 1] = valor;
}

TConfigAvisos::TConfigAvisos(int registroId)
    : id_(registroId)
    , datos_(registroPorId("tbl_app_ConfAvisos", registroId))
{
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Usuario FROM tbl_app_ConfAvisosUsuarios WHERE Aviso = :aviso"),
                      {{QStringLiteral("aviso"), id_}});
    while (q.next())
        usuarios_ << q.value(0).toInt();
}

QString TConfigAvisos::Dat(int n)
{
    return datos_.Leer(n);
}

void TConfigAvisos::SetDat(int n, const QString& valor)
{
    datos_.Escribir(n, valor);
}

// Remembers one user only: repeated questions about the same user cost one query, while switching
// between two costs one each time. A change made elsewhere is not seen until another user has been
// asked about.
bool TConfigAvisos::RecibeAviso(int usuario)
{
    if (usuario == usuarioConsultado_)
        return resultadoUsuarioConsultado_;
    const auto fila = db::scalar(
        core::Conexion(core::CnnPrincipal),
        QStringLiteral("SELECT Id FROM tbl_app_ConfAvisosUsuarios WHERE Aviso = :aviso AND Usuario = :usuario"),
        {{QStringLiteral("aviso"), id_}, {QStringLiteral("usuario"), usuario}});
    usuarioConsultado_ = usuario;
    resultadoUsuarioConsultado_ = fila.isValid();
    return resultadoUsuarioConsultado_;
}

void TConfigAvisos::GuardarConfUsuario(int usuario, bool recibeAviso)
{
    const QVariantMap params{{QStringLiteral("aviso"), id_}, {QStringLiteral("usuario"), usuario}};
    // A second row for the same pair would send every notice twice.
    db::exec(core::Conexion(core::CnnPrincipal),
             recibeAviso ? QStringLiteral("INSERT INTO Tbl_App_ConfAvisosUsuarios (Aviso, Usuario) SELECT :aviso, :usuario "
                                          "WHERE NOT EXISTS (SELECT 1 FROM Tbl_App_ConfAvisosUsuarios "
                                          "WHERE Aviso = :aviso AND Usuario = :usuario)")
                         : QStringLiteral("DELETE FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = :aviso AND Usuario = :usuario"),
             params);
    // Keeps the remembered answer equal to the row just written; otherwise RecibeAviso could go on
    // giving the old one for this user. The list from Usuarios() does not change.
    usuarioConsultado_ = usuario;
    resultadoUsuarioConsultado_ = recibeAviso;
}

TSistema::TSistema()
    : ConfAvisosGeneral(std::make_unique<TConfigAvisos>(1))
    , ConfAvisosInventarios(std::make_unique<TConfigAvisos>(2))
    , ConfAvisosTraspasos(std::make_unique<TConfigAvisos>(3))
    , ConfAvisosCompras(std::make_unique<TConfigAvisos>(4))
    , UltimaFechaDeInicio(std::make_unique<TConfGeneral>(1))
    , DecimalesSistema(std::make_unique<TConfGeneral>(2, QList<QString>{QStringLiteral("2")}))
    , ConfPagoTarjetas(std::make_unique<TConfGeneral>(3))
    , ConfFacturacion33(std::make_unique<TConfGeneral>())
{
}

// If a name has several rows, the one with the lowest Id counts, the same row GuardarConfNombrada
// updates. A missing row and a stored empty text both come back empty.
QString TSistema::LeerConf(const QString& variable, TTipoConfiguracion tipo) const
{
    return db::scalar(core::Conexion(conexionDe(tipo)),
                      QStringLiteral("SELECT Valor FROM tbl_app_ConfiguracionV3 WHERE Nombre = :nombre ORDER BY Id LIMIT 1"),
                      {{QStringLiteral("nombre"), variable}})
        .toString();
}

void TSistema::GuardarConf(const QString& variable, const QString& valor, TTipoConfiguracion tipo) const
{
    GuardarConfNombrada(zant::db::Schema(core::Conexion(conexionDe(tipo))), variable, valor);
}

void GuardarConfNombrada(const zant::db::Schema& base, const QString& variable, const QString& valor)
{
    const QString tabla = base.table(QStringLiteral("tbl_app_ConfiguracionV3"));
    const QVariantMap params{{QStringLiteral("nombre"), variable}, {QStringLiteral("valor"), valor}};
    // The table name goes in through arg() because SQL parameters can stand only for values. With
    // no row of that name the inner SELECT is null, the UPDATE matches nothing and the INSERT
    // below adds the row.
    auto q = db::exec(base.connection(),
                      QStringLiteral("UPDATE %1 SET Valor = :valor WHERE Id = "
                                     "(SELECT Id FROM %1 WHERE Nombre = :nombre ORDER BY Id LIMIT 1)").arg(tabla),
                      params);
    // Relies on a matched row being counted even when its value stays the same; otherwise a second
    // row would be added.
    if (q.numRowsAffected() == 0)
        db::exec(base.connection(), QStringLiteral("INSERT INTO %1 (Nombre, Valor) VALUES (:nombre, :valor)").arg(tabla),
                 params);
}

bool IsStrANumber(const QString& s)
{
    for (const QChar c : s)
        if (c != u'-' && (c < u'0' || c > u'9'))
            return false;
    // Only the first minus is located: "12" gives -1 and "-5" gives 0, which pass, while "1-2"
    // gives 1 and fails. "-1-2" passes as well, so a true result does not promise that the text
    // converts to a number.
    return s.indexOf(u'-') <= 0 && !s.isEmpty() && s != QLatin1String("-");
}

void ResaltaCampo(QWidget* control)
{
    // The text goes dark on the yellow: a dark style's light text is unreadable there.
    const QColor amarillo(255, 255, 0);
    QPalette p = control->palette();
    p.setColor(QPalette::Base, amarillo);
    p.setColor(QPalette::Text, text::textColorOn(amarillo));
    control->setPalette(p);
}

// Takes both colours from the application's palette, not from the box before its highlight, so a
// Base or Text colour set on the box itself is not brought back.
void RestauraCampo(QWidget* control)
{
    QPalette p = control->palette();
    for (const auto rol : {QPalette::Base, QPalette::Text})
        p.setColor(rol, QApplication::palette().color(rol));
    control->setPalette(p);
}

namespace {

class TResaltado : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            ResaltaCampo(static_cast<QWidget*>(objeto));
        else if (evento->type() == QEvent::FocusOut)
            RestauraCampo(static_cast<QWidget*>(objeto));
        // The event is only watched; returning true would keep the box from handling its own focus
        // change.
        return false;
    }
};

} // namespace

void ResaltarAlEnfocar(QWidget* control)
{
    // The box is the filter's parent and deletes it. A box that already has the focus turns yellow
    // only at its next FocusIn.
    control->installEventFilter(new TResaltado(control));
}
