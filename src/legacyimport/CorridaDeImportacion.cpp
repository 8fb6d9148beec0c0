/*
 * Takes an import from the chosen file to its last table. Abrir has to succeed first: it leaves
 * the open source in fuente_, and Ejecutar reads through that same object. The set of switches is
 * turned into steps by PasosElegidos for both the gauge and the run, so the caller has to pass one
 * set to both for the bar to match the work.
 */
#include "legacyimport/CorridaDeImportacion.h"

#include "legacyimport/NumeracionDeProductos.h"

#include "platform/db/DbError.h"
#include "platform/files/InstallSettings.h"

namespace zant::legacyimport {

TCorridaDeImportacion::TCorridaDeImportacion(TTipoDeFuente tipo, AbrirFuente abrir)
    : tipo_(tipo)
    , abrir_(std::move(abrir))
{
}

QString TCorridaDeImportacion::Abrir(const QString& ruta)
{
    const bool version6 = tipo_ == TTipoDeFuente::Version6;
    // Dropped before the new file is tried, so a failed open leaves fuente_ null and Ejecutar
    // refuses to run.
    fuente_.reset();
    try {
        const QString password = files::InstallSettings::instance().value(
            QString::fromLatin1(version6 ? ClavePasswordV6 : ClavePasswordMotora));
        fuente_ = abrir_(ruta, password);
    } catch (const std::exception&) {
        return version6 ? QStringLiteral("No ha sido posible accesar la base de datos, posiblemente no sea de la versión 6, gracias!")
                        : QStringLiteral("No ha sido posible accesar la base de datos, posiblemente no sea del ZANT Motora 2, gracias!");
    }
    if (!version6)
        return {};
    const QVector<db::AccessRow> version =
        fuente_->Leer(QStringLiteral("tbl_app_configuracion"), {},
                      [](const db::AccessRow& fila) { return fila.value(QStringLiteral("Id")).toLongLong() == 12; });
    // A missing row gives an empty text, which is refused below like an old version.
    const QString valor = version.isEmpty() ? QString() : version.first().value(QStringLiteral("Valor")).toString();
    // The text is compared exactly: "6.4" passes, "6.3" or "6.40" does not.
    if (valor == QLatin1String("6.5") || valor == QLatin1String("6.4"))
        return {};
    // The file did open, but a refused version must not stay within reach of Ejecutar.
    fuente_.reset();
    return QStringLiteral("La base de datos que intenta importar no es de la versión más reciente del ZANT Caja 6, "
                          "por favor primero actualicelo a la versión mas reciente (V. 6.4 o V. 6.5) y luego intente "
                          "de nuevo la importación, gracias!");
}

QList<TPasoDeImportacion> TCorridaDeImportacion::PasosElegidos(const QSet<QString>& encendidos) const
{
    QList<TPasoDeImportacion> pasos;
    for (const TPasoDeImportacion& paso : PasosDe(tipo_)) {
        // A step without a switch runs whatever the set holds, even when it is empty.
        if (paso.Interruptor.isEmpty() || encendidos.contains(paso.Interruptor))
            pasos.append(paso);
    }
    return pasos;
}

int TCorridaDeImportacion::MaximoDeBarra(const QSet<QString>& encendidos) const
{
    int tablas = 0;
    for (const TPasoDeImportacion& paso : PasosElegidos(encendidos))
        tablas += paso.Tablas;
    return tablas;
}

void TCorridaDeImportacion::Ejecutar(const QSet<QString>& encendidos, const QSqlDatabase& destino,
                                     TProgresoImportacion& progreso, const QDateTime& inicio)
{
    if (!fuente_)
        throw db::DbError(QStringLiteral("No hay una base de datos abierta para importar"));
    const bool version6 = tipo_ == TTipoDeFuente::Version6;
    // An auto-parts source's products are read with their numbers (IdUnico) by every step.
    std::optional<TFuenteNumerada> numerada;
    // Declared outside this test because `fuente` below may refer to it until the last step ends.
    if (!version6)
        numerada.emplace(*fuente_);
    const TFuenteDeImportacion& fuente = numerada ? *numerada : *fuente_;
    TContextoDeCopia contexto{destino, fuente, progreso, version6,
                              version6 ? ArchivoDeLogDeImportacion(inicio) : QString()};
    if (version6)
        progreso.VaciarLog();
    for (const TPasoDeImportacion& paso : PasosElegidos(encendidos)) {
        if (version6)
            progreso.AgregarAlLog(QStringLiteral("//////--------") + paso.Rutina);
        // A cancelled step leaves the loop, not the method, so the log is still saved below.
        if (!paso.Ejecutar(contexto))
            break;
    }
    if (version6)
        GuardarLog(contexto);
}

} // namespace zant::legacyimport
