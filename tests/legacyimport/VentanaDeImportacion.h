#pragma once

// The import window over a fresh installation, as the window's tests drive it: both kinds'
// database passwords in the installation's settings, the sources' files in its "respaldos"
// folder, the questions every run asks, and what a test reads afterwards (the main database,
// the progress list, the log file).

#include "legacyimport/CorridaDeImportacion.h"
#include "legacyimport/ImportarBaseZANT.h"
#include "platform/files/InstallSettings.h"
#include "support/Control.h"
#include "support/InstallationFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace zant::test::importacion {

inline const QString PasswordV6 = QStringLiteral("m4Q8v2K7N5b3w6#");
inline const QString PasswordMotora = QStringLiteral("vdu952");
inline const QString Primera =
    QStringLiteral("TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro de importar todos los "
                   "datos en la base de datos "
                   "seleccionada?");
inline const QString Segunda = QStringLiteral("SEGUNDA CONFIRMACIÓN... ") + Primera;
inline const QString Terminada = QStringLiteral("Importación terminada!");

class VentanaDeImportacionFixture : public InstallationFixture
{
protected:
    // The window is made, not shown: a test's own set-up comes first.
    void SetUp() override
    {
        InstallationFixture::SetUp();
        if (IsSkipped())
            return;
        cnn = installation().openMain();
        auto& ajustes = files::InstallSettings::instance();
        ajustes.setValue(QString::fromLatin1(legacyimport::ClavePasswordV6), PasswordV6);
        ajustes.setValue(QString::fromLatin1(legacyimport::ClavePasswordMotora), PasswordMotora);
        ajustes.save();
        QDir(installation().root()).mkpath(QStringLiteral("respaldos"));
        ArchivoV6 = installation().root() + QStringLiteral("respaldos/ZANT_Caja.mdb");
        ArchivoMotora = installation().root() + QStringLiteral("respaldos/ZANT_Motora.mdb");
        ventana = std::make_unique<legacyimport::TFrmImportarBaseZANT>();
    }

    void TearDown() override
    {
        ventana.reset();
        QDir raiz(installation().root());
        for (const QString& log : raiz.entryList({"LogImportacionBaseZANT_*.txt"}))
            raiz.remove(log);
        InstallationFixture::TearDown();
    }

    QVariant Valor(const QString& sql, const QVariantMap& p = {})
    {
        return installation().scalar("cnn", sql, p);
    }
    void Ejecutar(const QString& sql, const QVariantMap& p = {})
    {
        installation().exec("cnn", sql, p);
    }
    // The column's values in the order of the table's Ids.
    QList<qint64> Columna(const QString& columna, const QString& tabla)
    {
        QList<qint64> valores;
        QSqlQuery q =
            installation().exec("cnn", "SELECT " + columna + " FROM " + tabla + " ORDER BY Id");
        while (q.next())
            valores << q.value(0).toLongLong();
        return valores;
    }
    QList<qint64> Ids(const QString& tabla) { return Columna(QStringLiteral("Id"), tabla); }

    void Encender(const char* interruptor)
    {
        auto* casilla = Control<QCheckBox>(*ventana, interruptor);
        casilla->setChecked(true);
    }

    QTreeWidget* Lista() { return Control<QTreeWidget>(*ventana, "LstActividad"); }
    // "Proceso", "Fecha y Hora", "Status", "Comentarios" of the table's row; empty when none.
    QStringList Renglon(const QString& proceso)
    {
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = Lista()->topLevelItem(i);
            if (item->text(0) == proceso)
                return {item->text(0), item->text(1), item->text(2), item->text(3)};
        }
        return {};
    }
    // The run's log file; empty when there is none (or more than one).
    QString ArchivoDeLog()
    {
        const QStringList logs =
            QDir(installation().root()).entryList({"LogImportacionBaseZANT_*.txt"});
        return logs.size() == 1 ? installation().root() + logs.first() : QString();
    }
    QByteArray BytesDelLog()
    {
        QFile f(ArchivoDeLog());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs `alPasar` once, at the first pass of the event loop that `cuando` answers true for.
    void AlProcesar(std::function<bool()> cuando, std::function<void()> alPasar)
    {
        auto* reloj = new QTimer(ventana.get());
        reloj->setInterval(0);
        QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, cuando, alPasar] {
            if (cuando()) {
                reloj->stop();
                alPasar();
            }
        });
        reloj->start();
    }

    QSqlDatabase cnn;
    QString ArchivoV6;
    QString ArchivoMotora;
    std::unique_ptr<legacyimport::TFrmImportarBaseZANT> ventana;
};

} // namespace zant::test::importacion
