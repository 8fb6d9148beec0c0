/*
 * Saves the settings edited on the configuration screen to two stores, the company's database and
 * the workstation's own, and then brings the session's fields up to date. DeLaSesion fills the
 * edited copy from the session; Guardar picks the changed values of the opened sections, checks
 * them, writes them through core::GuardarDocumento and marks them as loaded. GuardarInterruptor
 * takes a shorter path for one switch and does not use the edited copy. In both paths the session
 * changes only after the database work, so it does not get ahead of what is stored.
 */
#include "settings/GuardadoConfiguracion.h"

#include "core/Conexiones.h"
#include "core/ConfiguracionNumerada.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/text/Refusal.h"

#include <optional>

namespace zant::settings {

namespace {

const std::vector<core::ConfiguracionNumerada>& TablaDe(TAlmacen almacen)
{
    return almacen == TAlmacen::Empresa ? core::ConfiguracionesGlobales() : core::ConfiguracionesLocales();
}

// The values of one store the save writes, in Id order.
QList<core::TValorDeConfiguracion> PorEscribir(const TConfiguracionEditada& editada, TAlmacen almacen)
{
    QList<core::TValorDeConfiguracion> valores;
    for (const auto& ajuste : AjustesDeLaPantalla()) {
        if (ajuste.Almacen != almacen || !editada.Abierta(ajuste.Compuerta) || !editada.Valores.contains(ajuste.Id))
            continue;
        const QString valor = editada.Valores.value(ajuste.Id);
        // Cargados is the baseline: a text loaded as "5" and still "5" is left out, while "7" is
        // kept. An Id absent from Cargados compares as an empty text, so it is written only once
        // its text is not empty.
        if (valor != editada.Cargados.value(ajuste.Id))
            valores.append({ajuste.Id, valor});
    }
    return valores;
}

void Comprobar(TAlmacen almacen, const QList<core::TValorDeConfiguracion>& valores)
{
    try {
        core::ComprobarValores(TablaDe(almacen), valores);
    } catch (const core::EConfiguracionInvalida& e) {
        const auto* ajuste = AjusteDePantalla(e.Id());
        // Both texts go in through one arg call, so a "%2" typed by the user inside the value is
        // not taken for a placeholder.
        throw text::Refusal(QStringLiteral("El valor \"%1\" de \"%2\" no es válido, por favor corrígelo, gracias!")
                                .arg(e.Valor(), QString::fromUtf8(ajuste ? ajuste->Titulo : "")));
    }
}

void Escribir(const db::Schema& base, const QList<core::TValorDeConfiguracion>& valores, core::TDocumentoAbierto& documento)
{
    for (const auto& v : valores) {
        documento.Paso(QString::number(v.Id));
        core::GuardarConfiguracionNumerada(base, v.Id, v.Valor);
    }
}

QString Mensaje(const QString& paso, const QString& detalle)
{
    return QStringLiteral("No se guardó la configuración (número %1), nada se modificó: %2").arg(paso, detalle);
}

} // namespace

TConfiguracionEditada TConfiguracionEditada::DeLaSesion(const TCamposConfiguracion& campos)
{
    TConfiguracionEditada editada;
    for (const auto& ajuste : AjustesDeLaPantalla())
        if (const auto* conf = core::BuscarConfiguracion(TablaDe(ajuste.Almacen), ajuste.Id))
            editada.Cargados.insert(ajuste.Id, core::TextoDelCampo(campos, *conf));
    // Both maps start equal, so a save without edits finds no numbered value to write.
    editada.Valores = editada.Cargados;
    return editada;
}

bool TConfiguracionEditada::Abierta(TCompuerta compuerta) const
{
    switch (compuerta) {
    case TCompuerta::Siempre: return true;
    case TCompuerta::DatosEmpresa: return ChangeDatosEmpresa;
    case TCompuerta::Inventarios: return ChangeInventarios;
    case TCompuerta::Caja: return ChangeCaja;
    case TCompuerta::Ticket: return ChangeTicket;
    }
    return false;
}

void GuardadoConfiguracion::Guardar(TSesion& sesion, TConfiguracionEditada& editada) const
{
    // The lists are fixed and checked before the connections are fetched. The same lists later
    // feed the writes, the session and Cargados, which keeps the three in agreement.
    const auto globales = PorEscribir(editada, TAlmacen::Empresa);
    const auto locales = PorEscribir(editada, TAlmacen::Estacion);
    Comprobar(TAlmacen::Empresa, globales);
    Comprobar(TAlmacen::Estacion, locales);
    // An emptied box stands for a quantity of 1. This value has no changed-or-not test and is
    // written on each save.
    const QString cantidad = editada.CantidadDefault.isEmpty() ? QStringLiteral("1") : editada.CantidadDefault;

    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const QSqlDatabase cnn2 = core::Conexion(core::CnnEstacion);
    const bool enServidor = db::isServer(cnn);
    // Three layouts follow: a server, with the workstation's file apart; one file holding both
    // stores, which needs no second connection; and two files, where the workstation's is attached
    // as EsquemaEstacion so that one transaction covers both.
    const bool mismoArchivo = !enServidor && db::sameDatabaseFile(cnn.databaseName(), cnn2.databaseName());
    core::TGuardado guardado{cnn};
    guardado.Mensaje = &Mensaje;
    if (!enServidor && !mismoArchivo)
        guardado.Adjuntas = {{QString::fromLatin1(EsquemaEstacion), cnn2}};
    // On the server the workstation's file cannot join the server's commit: it commits right after.
    if (enServidor)
        guardado.Aparte = {cnn2};
    // Holds back the workstation's failure so that the committed company values reach the session
    // before it is reported.
    std::optional<QString> estacionNoGuardada;
    try {
        core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
            db::Schema estacion = documento.Esquema({});
            if (enServidor)
                estacion = db::Schema(cnn2);
            else if (!mismoArchivo)
                estacion = documento.Esquema(QString::fromLatin1(EsquemaEstacion));
            documento.Paso(QStringLiteral("CantidadDefaultVentas"));
            GuardarConfNombrada(estacion, QStringLiteral("CantidadDefaultVentas"), cantidad);
            Escribir(documento.Esquema({}), globales, documento);
            Escribir(estacion, locales, documento);
        });
    } catch (const core::EGuardadoIncompleto& e) {
        estacionNoGuardada = e.message();
    }
    core::AplicarValores(sesion, core::ConfiguracionesGlobales(), globales);
    for (const auto& v : globales)
        editada.Cargados.insert(v.Id, v.Valor);
    // Throwing here skips the workstation's values. Their Cargados entries keep the old text, so
    // the next save finds them changed and writes them again.
    if (estacionNoGuardada)
        throw db::DbError(
            QStringLiteral("Se guardó la configuración de la empresa, pero no la de esta estación "
                           "(impresoras, báscula, pantallas y cantidad default): ") +
            *estacionNoGuardada);
    core::AplicarValores(sesion, core::ConfiguracionesLocales(), locales);
    for (const auto& v : locales)
        editada.Cargados.insert(v.Id, v.Valor);
}

int SiguienteLibre(const QSqlDatabase& cnn, TContadorManual contador)
{
    const QString tabla = contador == TContadorManual::Productos    ? QStringLiteral("tbl_app_productos")
                          : contador == TContadorManual::Remisiones ? QStringLiteral("tbl_app_saldosremisiones")
                                                                    : QStringLiteral("tbl_app_clientes");
    // A highest Id of 41 gives 42; on an empty table MAX is NULL, COALESCE makes it 0 and the
    // result is 1. The table name is joined into the text because a name cannot be a bound
    // parameter, and it comes only from the literals above.
    return db::scalar(cnn, QStringLiteral("SELECT COALESCE(MAX(Id), 0) + 1 FROM %1").arg(tabla)).toInt();
}

void GuardadoConfiguracion::GuardarInterruptor(TSesion& sesion, int id, bool activo) const
{
    const TInterruptor* interruptor = Interruptor(id);
    if (!interruptor)
        return;
    const QString valor = activo ? QStringLiteral("1") : QStringLiteral("0");
    const bool empresa = interruptor->Almacen == TAlmacen::Empresa;
    core::TGuardado guardado{core::Conexion(empresa ? core::CnnPrincipal : core::CnnEstacion)};
    guardado.Mensaje = &Mensaje;
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(QString::number(id));
        core::GuardarConfiguracionNumerada(cnn, id, valor);
        // This return leaves only the lambda: the switch's row is still saved, with no counter
        // touched.
        if (activo || interruptor->Contador == TContadorManual::Ninguno)
            return;
        // Fixed column names of our own.
        const QString columna = interruptor->Contador == TContadorManual::Productos    ? QStringLiteral("Productos")
                                : interruptor->Contador == TContadorManual::Remisiones ? QStringLiteral("Remisiones")
                                                                                       : QStringLiteral("Clientes");
        // Reading the highest Id and updating the counter use the transaction's own connection, so
        // switch and counter are saved or dropped together. If products end at Id 41, unticking
        // stores 42 in Productos.
        db::exec(cnn, QStringLiteral("UPDATE tbl_app_consecutivos SET %1 = :siguiente").arg(columna),
                 {{QStringLiteral("siguiente"), SiguienteLibre(cnn, interruptor->Contador)}});
    });
    core::AplicarValores(sesion, empresa ? core::ConfiguracionesGlobales() : core::ConfiguracionesLocales(),
                         {{id, valor}});
}

} // namespace zant::settings
