#pragma once

// The import window driven as a user would, over a temporary installation: the kinds' passwords
// in its settings, the source files in respaldos/, the questions answered, the list and the log
// read back. TVentanaDeImportacion leaves the sources to the test (the window's opener);
// TVentanaDeImportacionJet writes them with the Jet writer: the test adds rows to `fuente` (or
// `motora`) by table and column name, and the files are written when the window opens them and
// read back by the Access reader with their passwords.

#include "legacyimport/CorridaDeImportacion.h"
#include "legacyimport/ImportarBaseZANT.h"
#include "platform/files/InstallSettings.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"
#include "support/JetWriter.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace zant::test::importacion {

inline const QString PasswordDeV6 = QStringLiteral("m4Q8v2K7N5b3w6#");
inline const QString PasswordDeMotora = QStringLiteral("vdu952");

class TVentanaDeImportacion : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        if (IsSkipped())
            return;
        cnn = installation().openMain();
        auto& ajustes = files::InstallSettings::instance();
        ajustes.setValue(QString::fromLatin1(legacyimport::ClavePasswordV6), PasswordDeV6);
        ajustes.setValue(QString::fromLatin1(legacyimport::ClavePasswordMotora), PasswordDeMotora);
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
        for (const QString& log : raiz.entryList({QStringLiteral("LogImportacionBaseZANT_*.txt")}))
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
    QList<qint64> Ids(const QString& tabla)
    {
        QList<qint64> ids;
        QSqlQuery q = installation().exec("cnn", "SELECT Id FROM " + tabla + " ORDER BY Id");
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }
    int Consecutivo(int clase)
    {
        return Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"),
                     {{"k", clase}})
            .toInt();
    }
    // The whole table as text, to compare before and after.
    QString VolcadoDe(const QString& tabla)
    {
        QString texto;
        QSqlQuery q =
            installation().exec("cnn", QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(tabla));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                texto += (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString()) + u'|';
            texto += u'\n';
        }
        return texto;
    }

    void Encender(const char* interruptor)
    {
        Control<QCheckBox>(*ventana, interruptor)->setChecked(true);
    }

    // Button1 (version 6) or Button3 (auto-parts) with the file chosen and both questions
    // answered; `final` is what the run ends with.
    void Importar(const char* boton, const QString& archivo, DialogScript& script,
                  const QString& final = QStringLiteral("Importación terminada!"))
    {
        const QString primera =
            QStringLiteral("TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro de importar "
                           "todos los datos en la base de datos seleccionada?");
        script.expectFile().answerPath(archivo);
        script.expectMessage(primera).answer(ui::DialogResult::Yes);
        script.expectMessage(QStringLiteral("SEGUNDA CONFIRMACIÓN... ") + primera)
            .answer(ui::DialogResult::Yes);
        script.expectMessage(final);
        Control<QPushButton>(*ventana, boton)->click();
    }

    QTreeWidget* Lista() { return Control<QTreeWidget>(*ventana, "LstActividad"); }
    QStringList Renglon(const QString& proceso)
    {
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = Lista()->topLevelItem(i);
            if (item->text(0) == proceso)
                return {item->text(0), item->text(1), item->text(2), item->text(3)};
        }
        return {};
    }
    QString ArchivoDeLog()
    {
        const QStringList logs =
            QDir(installation().root()).entryList({QStringLiteral("LogImportacionBaseZANT_*.txt")});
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

class TVentanaDeImportacionJet : public TVentanaDeImportacion
{
protected:
    void SetUp() override
    {
        TVentanaDeImportacion::SetUp();
        if (IsSkipped())
            return;
        ventana->UsarApertura([this](const QString& ruta, const QString& password) {
            fuente.password(PasswordDeV6);
            fuente.guardar(ArchivoV6);
            motora.password(PasswordDeMotora);
            motora.guardar(ArchivoMotora);
            return legacyimport::AbrirArchivoAccess(ruta, password);
        });
        ventana->show();
    }

    // A version-6 run (Button1), or an auto-parts one (Button3), of the files of this fixture.
    void Importar(DialogScript& script, const char* boton = "Button1",
                  const QString& final = QStringLiteral("Importación terminada!"))
    {
        const bool version6 = QLatin1String(boton) == QLatin1String("Button1");
        TVentanaDeImportacion::Importar(boton, version6 ? ArchivoV6 : ArchivoMotora, script, final);
    }

    JetWriter fuente = fuenteVersion6();
    JetWriter motora = fuenteMotora();
};

} // namespace zant::test::importacion
