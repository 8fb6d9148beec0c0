/*
 * Drives the import window from start to end against generated Jet files and an installation
 * database. SetUp stores both source passwords, picks the two file paths and replaces the window's
 * way of opening a file; a test then fills `fuente` or `motora`, ticks steps and calls Importar,
 * which scripts the dialogs before it clicks. Results are read through the "cnn" connection, the
 * activity list or the log. Source rows must be added before Importar, because opening is what
 * writes the files.
 */
#pragma once

// The import window over a version-6 source written by the Jet writer (and an auto-parts one):
// the test adds rows to `fuente` by table and column name, switches steps on and imports as a
// user would; the files are written when the window opens them, and read back by the Access
// reader with their passwords.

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

namespace zant::test::importacion_v6 {

inline const QString PasswordV6 = QStringLiteral("m4Q8v2K7N5b3w6#");
inline const QString PasswordMotora = QStringLiteral("vdu952");

class TVentanaDeImportacionV6 : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the code below would go on to open the database.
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
        // Runs at each opening, not here, so rows a test adds after SetUp still reach the disk.
        // Both files are written whichever one is being opened, and both passwords are set again
        // first.
        ventana->UsarApertura([this](const QString& ruta, const QString& password) {
            fuente.password(PasswordV6);
            fuente.guardar(ArchivoV6);
            motora.password(PasswordMotora);
            motora.guardar(ArchivoMotora);
            return legacyimport::AbrirArchivoAccess(ruta, password);
        });
        ventana->show();
    }

    void TearDown() override
    {
        // The window goes first, while the fixture captured by its opener is still whole; timers
        // started by AlProcesar are its children and go with it.
        ventana.reset();
        QDir raiz(installation().root());
        // BytesDelLog needs exactly one matching log in the root, so a leftover would make it
        // return nothing.
        for (const QString& log : raiz.entryList({QStringLiteral("LogImportacionBaseZANT_*.txt")}))
            raiz.remove(log);
        InstallationFixture::TearDown();
    }

    QVariant Valor(const QString& sql, const QVariantMap& p = {}) { return installation().scalar("cnn", sql, p); }
    void Ejecutar(const QString& sql, const QVariantMap& p = {}) { installation().exec("cnn", sql, p); }
    QList<qint64> Ids(const QString& tabla)
    {
        QList<qint64> ids;
        QSqlQuery q = installation().exec("cnn", "SELECT Id FROM " + tabla + " ORDER BY Id");
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }
    // toInt turns a null or non-numeric value into 0, so 0 does not prove that the counter row
    // exists.
    int Consecutivo(int clase)
    {
        return Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"), {{"k", clase}})
            .toInt();
    }
    // The whole table as text, to compare before and after.
    QString Volcado(const QString& tabla)
    {
        QString texto;
        QSqlQuery q = installation().exec("cnn", QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(tabla));
        while (q.next()) {
            // A null and an empty text stay apart: a row holding null and '' becomes "NULL||". The
            // query sorts by Id, so the table must have that column.
            for (int i = 0; i < q.record().count(); ++i)
                texto += (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString()) + u'|';
            texto += u'\n';
        }
        return texto;
    }

    void Encender(const char* interruptor) { Control<QCheckBox>(*ventana, interruptor)->setChecked(true); }

    // Button1 (version 6) or Button3 (auto-parts) with the file chosen and both questions
    // answered; `final` is what the run ends with.
    void Importar(DialogScript& script, const char* boton = "Button1",
                  const QString& final = QStringLiteral("Importación terminada!"))
    {
        // The answers are queued before the click, because click() runs the window's handler
        // directly and the dialogs open inside it. The second question is the first with a prefix,
        // and `final` comes last.
        const QString primera = QStringLiteral("TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro de importar "
                                               "todos los datos en la base de datos seleccionada?");
        // A button name other than "Button1" gets the auto-parts file.
        script.expectFile().answerPath(QString::fromLatin1(boton) == QLatin1String("Button1") ? ArchivoV6 : ArchivoMotora);
        script.expectMessage(primera).answer(ui::DialogResult::Yes);
        script.expectMessage(QStringLiteral("SEGUNDA CONFIRMACIÓN... ") + primera).answer(ui::DialogResult::Yes);
        script.expectMessage(final);
        Control<QPushButton>(*ventana, boton)->click();
    }

    QTreeWidget* Lista() { return Control<QTreeWidget>(*ventana, "LstActividad"); }
    // Finds the first top-level row whose first column equals `proceso` and returns its four
    // columns, or an empty list if there is none.
    QStringList Renglon(const QString& proceso)
    {
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = Lista()->topLevelItem(i);
            if (item->text(0) == proceso)
                return {item->text(0), item->text(1), item->text(2), item->text(3)};
        }
        return {};
    }
    QByteArray BytesDelLog()
    {
        const QStringList logs = QDir(installation().root()).entryList({QStringLiteral("LogImportacionBaseZANT_*.txt")});
        // With no log or several, the name stays empty, the open fails and the result is an empty
        // array.
        QFile f(logs.size() == 1 ? installation().root() + logs.first() : QString());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs `cadaVez` at every pass of the event loop while the run copies.
    void AlProcesar(std::function<void()> cadaVez)
    {
        // A zero interval fires on each pass of the event loop, so it needs the import to process
        // events while it works. Call this before Importar; nothing here stops the timer until the
        // window is destroyed, so what `cadaVez` captures must remain valid while events can run.
        auto* reloj = new QTimer(ventana.get());
        reloj->setInterval(0);
        QObject::connect(reloj, &QTimer::timeout, reloj, std::move(cadaVez));
        reloj->start();
    }

    QSqlDatabase cnn;
    QString ArchivoV6;
    QString ArchivoMotora;
    // GoogleTest builds a new fixture object for each test, so rows added to either source do not
    // carry over.
    JetWriter fuente = fuenteVersion6();
    JetWriter motora = fuenteMotora();
    std::unique_ptr<legacyimport::TFrmImportarBaseZANT> ventana;
};

} // namespace zant::test::importacion_v6
