#pragma once

// The import window over a fresh installation, as the window's tests drive it: both kinds'
// database passwords in the installation's settings, the sources' files in its "respaldos"
// folder, the questions every run asks, and what a test reads afterwards (the main database,
// the progress list, the log file).

#include "FuenteEnMemoria.h"

#include "legacyimport/CorridaDeImportacion.h"
#include "legacyimport/ImportarBaseZANT.h"
#include "platform/files/InstallSettings.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"
#include "support/JetWriter.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace zant::test::importacion {

inline const QString PasswordV6 = QStringLiteral("m4Q8v2K7N5b3w6#");
inline const QString PasswordMotora = QStringLiteral("vdu952");
inline const QString Primera = QStringLiteral(
    "TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro de importar todos los datos en la base de datos "
    "seleccionada?");
inline const QString Segunda = QStringLiteral("SEGUNDA CONFIRMACIÓN... ") + Primera;
inline const QString Terminada = QStringLiteral("Importación terminada!");

// Writes the tables of `fuente` that `forma` declares, with the columns it gives them, into a Jet
// file: each value under the column of the same name (without regard to case), the columns the
// file lacks left out, and a table the source lacks left out of the file.
inline void GuardarComoAccess(const TFuenteEnMemoria& fuente, const JetWriter& forma, const QString& password,
                              const QString& ruta)
{
    JetWriter archivo;
    for (const QString& tabla : forma.tablas()) {
        if (!fuente.Tiene(tabla))
            continue;
        archivo.tabla(tabla, forma.columnas(tabla));
        for (const db::AccessRow& fila : fuente.Leer(tabla, {}, {})) {
            QVariantMap valores;
            for (const JetColumna& c : forma.columnas(tabla)) {
                for (int i = 0; i < fila.count(); ++i) {
                    if (fila.columns().at(i).name.compare(c.nombre, Qt::CaseInsensitive) == 0)
                        valores.insert(c.nombre, fila.at(i));
                }
            }
            archivo.fila(tabla, valores);
        }
    }
    archivo.password(password);
    archivo.guardar(ruta);
}

// Every table of `forma` that `fuente` lacks, empty, so that a run's other steps find their
// tables.
inline void CompletarConTablasVacias(TFuenteEnMemoria& fuente, const JetWriter& forma)
{
    for (const QString& tabla : forma.tablas()) {
        if (fuente.Tiene(tabla))
            continue;
        QStringList columnas;
        for (const JetColumna& c : forma.columnas(tabla))
            columnas << c.nombre;
        fuente.Tabla(tabla, columnas, {});
    }
}

// A table of `fuente` with these columns, each row's value under its column (a column the row
// does not name is null).
inline void TablaConColumnas(TFuenteEnMemoria& fuente, const QString& tabla, const QStringList& columnas,
                             const QList<QVariantMap>& filas)
{
    QList<QVariantList> valores;
    for (const QVariantMap& fila : filas) {
        QVariantList v;
        for (const QString& c : columnas)
            v << fila.value(c);
        valores << v;
    }
    fuente.Tabla(tabla, columnas, valores);
}

// A run's progress as a child reports it: a line to the parent after every row.
class TProgresoAlPadre final : public legacyimport::TProgresoImportacion
{
public:
    int AgregarRenglon(const QStringList&) override { return renglones_++; }
    void CambiarColumna(int, int, const QString&) override {}
    void AvanzarBarra() override {}
    void ProcesarMensajes() override { tellParent("fila"); }
    bool CancelacionPedida() const override { return false; }
    void MostrarCancelado() override {}
    void VaciarLog() override { log_.clear(); }
    void AgregarAlLog(const QString& linea) override { log_ << linea; }
    QStringList Log() const override { return log_; }

private:
    int renglones_ = 0;
    QStringList log_;
};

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
    int Consecutivo(int clase)
    {
        return Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"), {{"k", clase}})
            .toInt();
    }
    // The whole table as text, to compare before and after.
    QString VolcadoDe(const QString& tabla)
    {
        QString texto;
        QSqlQuery q = installation().exec("cnn", QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(tabla));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                texto += (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString()) + u'|';
            texto += u'\n';
        }
        return texto;
    }

    // Button1 (version 6) or Button3 (auto-parts) with the file chosen and both questions
    // answered; `final` is what the run ends with.
    void Importar(const char* boton, const QString& archivo, DialogScript& script, const QString& final = Terminada)
    {
        script.expectFile().answerPath(archivo);
        script.expectMessage(Primera).answer(ui::DialogResult::Yes);
        script.expectMessage(Segunda).answer(ui::DialogResult::Yes);
        script.expectMessage(final);
        Control<QPushButton>(*ventana, boton)->click();
    }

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

// The window shown over the in-memory sources `v6` and `motora`, written as Access files when the
// window opens one, so that the rows a test set just before are in them and the Access reader
// reads them back.
class TVentanaDeImportacionTest : public VentanaDeImportacionFixture
{
protected:
    void SetUp() override
    {
        VentanaDeImportacionFixture::SetUp();
        if (IsSkipped())
            return;
        v6 = std::make_shared<TFuenteEnMemoria>();
        motora = std::make_shared<TFuenteEnMemoria>();
        ventana->UsarApertura([this](const QString& ruta, const QString& password) {
            GuardarFuentes();
            return legacyimport::AbrirArchivoAccess(ruta, password);
        });
        ventana->show();
    }

    // Both sources as the Access files the window opens.
    void GuardarFuentes()
    {
        GuardarComoAccess(*v6, fuenteVersion6(QString()), PasswordV6, ArchivoV6);
        GuardarComoAccess(*motora, fuenteMotora(), PasswordMotora, ArchivoMotora);
    }

    std::shared_ptr<TFuenteEnMemoria> v6;
    std::shared_ptr<TFuenteEnMemoria> motora;
};

// The window shown over the sources `fuente` (version 6) and `motora`, declared by the Jet
// writer's builders: a test adds rows by table and column name, and the files are written when
// the window opens them and read back by the Access reader with their passwords.
class TVentanaDeImportacionJet : public VentanaDeImportacionFixture
{
protected:
    void SetUp() override
    {
        VentanaDeImportacionFixture::SetUp();
        if (IsSkipped())
            return;
        ventana->UsarApertura([this](const QString& ruta, const QString& password) {
            fuente.password(PasswordV6);
            fuente.guardar(ArchivoV6);
            motora.password(PasswordMotora);
            motora.guardar(ArchivoMotora);
            return legacyimport::AbrirArchivoAccess(ruta, password);
        });
        ventana->show();
    }

    // A version-6 run (Button1), or an auto-parts one (Button3), of the files of this fixture.
    void Importar(DialogScript& script, const char* boton = "Button1", const QString& final = Terminada)
    {
        const bool version6 = QLatin1String(boton) == QLatin1String("Button1");
        VentanaDeImportacionFixture::Importar(boton, version6 ? ArchivoV6 : ArchivoMotora, script, final);
    }

    JetWriter fuente = fuenteVersion6();
    JetWriter motora = fuenteMotora();
};

} // namespace zant::test::importacion
