/*
 * Tests the behaviour that the report screens share: turning a stored preference into a period,
 * looking a screen up in the member list, and opening, running, configuring and restoring a
 * report. TFrmRepDePrueba is a minimal screen that counts its runs and keeps the period each one
 * received, so a test can see what opening it did. The Patron fixture opens a database, installs
 * one session for user 1 and writes the current template to disk. Tests that write a preference
 * straight to the database reload the user before opening the next screen, because the session
 * holds the loaded values.
 */
#include "core/Conexiones.h"
#include "core/RestauracionDeReportes.h"
#include "core/Sesion.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportPreview.h"
#include "reports/MiembrosDeReportes.h"
#include "reports/PeriodoDeReporte.h"
#include "reports/Reporte.h"
#include "reports/ReporteConf.h"
#include "reports/ReportePers.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using zant::test::DialogScript;
using zant::ui::DialogResult;
using zant::test::Control;
using zant::test::Controles;

namespace {

// The time of day is 10:30 so that the cases also show that it plays no part in the resulting
// date.
QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 30)); }

TEST(PeriodoDeReporte, StartDateFollowsThePreference)
{
    // The clock is an argument, so awkward days can be pinned. Weeks begin on Monday: Sunday 22
    // March goes back to the 16th. Counting back by months or years lands on the last valid day:
    // one month before 31 March 2026 is 28 February, and two years before 29 February 2024 is 28
    // February 2022. Empty, "En Blanco" and unknown texts all give the first of the month.
    const struct
    {
        const char* valor1;
        const char* valor2;
        const char* valor3;
        QDateTime ahora;
        QDate inicio;
    } casos[] = {
        {"", "", "", at(2026, 3, 18), QDate(2026, 3, 1)},
        {"Hoy", "", "", at(2026, 3, 18), QDate(2026, 3, 18)},
        {"Semana Actual", "", "", at(2026, 3, 22), QDate(2026, 3, 16)}, // a Sunday
        {"Semana Actual", "", "", at(2026, 3, 16), QDate(2026, 3, 16)}, // a Monday
        {"Mes Actual", "", "", at(2026, 3, 18), QDate(2026, 3, 1)},
        {"Año Actual", "", "", at(2026, 3, 18), QDate(2026, 1, 1)},
        {"Personalizado", "1", "Meses", at(2026, 3, 31), QDate(2026, 2, 28)},
        {"Personalizado", "2", "Días", at(2026, 3, 1), QDate(2026, 2, 27)},
        {"Personalizado", "3", "Semanas", at(2026, 3, 22), QDate(2026, 3, 1)},
        {"Personalizado", "2", "Años", at(2024, 2, 29), QDate(2022, 2, 28)},
        {"En Blanco", "", "", at(2026, 3, 18), QDate(2026, 3, 1)},
        {"otra cosa", "", "", at(2026, 3, 18), QDate(2026, 3, 1)},
    };
    for (const auto& c : casos) {
        const TPreferenciaReporte p{QString::fromUtf8(c.valor1), c.valor2, QString::fromUtf8(c.valor3)};
        // The three stored values are printed on failure, since the loop gives no other hint of
        // which row broke.
        EXPECT_EQ(InicioDePeriodo(p, c.ahora), c.inicio) << c.valor1 << ' ' << c.valor2 << ' ' << c.valor3;
    }
    // The end runs to 23:59:59, so everything that happened on the last day falls inside the
    // period.
    EXPECT_EQ(ParametrosDePeriodo(QDate(2026, 3, 1), QDate(2026, 3, 18)),
              (QVariantMap{{"fecha1", "2026-03-01 00:00:00"}, {"fecha2", "2026-03-18 23:59:59"}}));
}

TEST(MiembrosDeReportes, EveryMemberOfTheFamilyIsListedOnce)
{
    const auto& miembros = MiembrosDeReportes();
    // The count is pinned on purpose: adding or removing a member means changing this number too.
    EXPECT_EQ(miembros.size(), 32u);
    // MiembroDeReporte finds a member by its screen name, so two entries with one name would make
    // the lookup ambiguous.
    QSet<QString> pantallas;
    for (const auto& m : miembros) {
        EXPECT_FALSE(pantallas.contains(m.Pantalla)) << m.Pantalla.toStdString();
        pantallas.insert(m.Pantalla);
        EXPECT_FALSE(m.Plantillas.isEmpty()) << m.Pantalla.toStdString();
        // Holds in both directions: a member without an option has no period, and one with an
        // option must have a period.
        EXPECT_EQ(m.Opcion == 0, m.Periodo == TTipoPeriodo::Ninguno) << m.Pantalla.toStdString();
    }
    const TMiembroReporte* compras = MiembroDeReporte("TFrmRepCompras");
    // An ASSERT, not an EXPECT, so the test stops here instead of reading through a null pointer.
    ASSERT_NE(compras, nullptr);
    EXPECT_EQ(compras->Opcion, 19);
    EXPECT_EQ(compras->Periodo, TTipoPeriodo::BlancoMes);
    EXPECT_EQ(compras->Plantillas, (QStringList{"Compras.fr3", "ComprasDetallado.fr3"}));
    EXPECT_EQ(MiembroDeReporte("TFrmRepBalanceGeneral")->Periodo, TTipoPeriodo::Fecha);
}

// A member as the member issues build them: one dataset, one statement on the period.
class TFrmRepDePrueba : public TFrmReporte
{
public:
    // `enBlanco`: a single-date member that opens blank for a user who never chose, as the
    // balance sheet does.
    explicit TFrmRepDePrueba(const QString& pantalla, std::function<void(TFrmRepDePrueba&)> alCorrer = {},
                             bool enBlanco = false)
        : TFrmReporte(*MiembroDeReporte(pantalla)), alCorrer_(std::move(alCorrer)), enBlanco_(enBlanco)
    {
        // Registered before Abrir, which may run the report at once. The name must match the one
        // the template uses in its expression.
        Reporte().setDataset("DSPrueba", &datos_);
        // Called from this constructor and not from the base one: only now do virtual calls reach
        // the overrides below, and the members they read are already initialised.
        Abrir();
    }

    // Runs started so far, including one made while the constructor was still working.
    int corridas = 0;
    // Parameters of the latest run; stays empty while the report has not run.
    QVariantMap periodo;

protected:
    bool PreferenciaVaciaEnBlanco() const override { return enBlanco_; }
    // Counts the run and stores its period before calling the hook, so the hook can tell the first
    // run from a later one. A hook that throws leaves the run before the dataset gets its
    // statement, which is how a database error is imitated.
    void PrepararConsultas(const QVariantMap& p) override
    {
        ++corridas;
        periodo = p;
        if (alCorrer_) alCorrer_(*this);
        // The dataset may still be open from an earlier run, so it is closed before it gets the
        // new statement.
        datos_.close();
        // Returns the two parameters as columns, so no table is needed and the printed text shows
        // the period itself.
        datos_.setStatement("SELECT :fecha1 AS Desde, :fecha2 AS Hasta", p);
    }

private:
    zant::report::SqlDataset datos_{QString::fromLatin1(zant::core::CnnPrincipal), {}};
    std::function<void(TFrmRepDePrueba&)> alCorrer_;
    bool enBlanco_;
};

class Patron : public zant::test::InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        installation().openMain(QString::fromLatin1(zant::core::CnnPrincipal));
        // Installed before any screen is built, and tied to the fixture's own `sesion`, which the
        // tests go on changing.
        instalada_ = std::make_unique<zant::core::TSesionInstalada>(sesion);
        sesion.ConfUsuario = 1;
        sesion.RutaSistema = installation().root();
        sesion.RutaServerArchivos = installation().sharedDir();
        sesion.UsuarioActual = std::make_unique<TUsuario>();
        // Reads the user from the database, so the connection has to be open by now.
        sesion.UsuarioActual->SelUsuarioPorId(1);
        QDir().mkpath(sesion.RutaSistema + "Reportes");
        // The folder of originals starts out empty, so a restore fails until a test puts a file
        // there.
        QDir().mkpath(sesion.RutaServerArchivos + "RestoreReports");
        escribir(sesion.RutaSistema + "Reportes/CambiosMercancia.fr3", plantilla("actual"));
    }
    void TearDown() override
    {
        // The session is uninstalled before the base class takes the installation down.
        instalada_.reset();
        InstallationFixture::TearDown();
    }

    // `texto` marks which copy of the template a file holds, so "actual" and "original" can be
    // told apart by their bytes. The single title band makes a report of one page.
    static QByteArray plantilla(const char* texto)
    {
        return QByteArray(R"(<ZantReport version="1"><Page><ReportTitle height="10"><Text width="80" height="5">)") + texto +
               R"( [DSPrueba."Desde"]</Text></ReportTitle></Page></ZantReport>)";
    }
    // The ASSERT leaves only this helper; a caller carries on after a failed write, although the
    // test is marked as failed.
    static void escribir(const QString& ruta, const QByteArray& contenido)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // A missing file reads as empty, so a comparison with the expected template fails instead of
    // stopping the test.
    static QByteArray leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void preferir(const QString& v1, const QString& v2 = {}, const QString& v3 = {})
    {
        // Option 12 is the one TFrmRepCambios reads. This inserts a row and does not look for an
        // earlier one, so it is meant to be called once in a test.
        installation().exec("cnn", "INSERT INTO tbl_app_personalizacion (usuario, Opcion, Valor1, Valor2, Valor3) VALUES (1, 12, :a, :b, :c)",
                            {{"a", v1}, {"b", v2}, {"c", v3}});
        // The user was loaded in SetUp; without this reload the session would still hold the
        // values from before the insert.
        sesion.UsuarioActual->SelUsuarioPorId(1);
    }
    // `valor` is 1, 2 or 3 and becomes part of the column name, which cannot be a bound parameter.
    // With no row stored the result is an empty string.
    QString guardado(int valor)
    {
        return installation().scalar("cnn", QStringLiteral("SELECT Valor%1 FROM tbl_app_personalizacion WHERE usuario = 1 AND Opcion = 12").arg(valor)).toString();
    }

    // Declared before `instalada_`, so it is destroyed after the object that refers to it.
    TSesion sesion;
    std::unique_ptr<zant::core::TSesionInstalada> instalada_;
};

TEST_F(Patron, WithoutAPreferenceTheMonthRunsAtOnce)
{
    TFrmRepDePrueba pantalla("TFrmRepCambios");
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(pantalla.corridas, 1);
    EXPECT_EQ(Control<QDateEdit>(pantalla, "Fecha1")->date(), QDate(hoy.year(), hoy.month(), 1));
    // The period ends today, not at the end of the month.
    EXPECT_EQ(pantalla.periodo.value("fecha2").toString(), hoy.toString("yyyy-MM-dd") + " 23:59:59");
    EXPECT_EQ(Control<zant::report::ReportPreview>(pantalla, "Reporte")->pageCount(), 1);
    EXPECT_EQ(Control<TFraReportePers>(pantalla, "FraReportePers1")->NombreReporte, "Reporte de Cambios de Mercancía");
    EXPECT_FALSE(pantalla.ParametrosAbiertos());
    EXPECT_TRUE(pantalla.AcAceptar->isEnabled());
    // 43 is the width of the folded panel; the blank preference below opens it to 325.
    EXPECT_EQ(Control<QWidget>(pantalla, "SVParametros")->width(), 43);
}

TEST_F(Patron, BlankOpensThePanelWithoutRunning)
{
    preferir("En Blanco");
    const QDate hoy = QDate::currentDate();
    {
        TFrmRepDePrueba pantalla("TFrmRepCambios");
        EXPECT_EQ(pantalla.corridas, 0);
        EXPECT_TRUE(pantalla.ParametrosAbiertos());
        EXPECT_EQ(Control<QWidget>(pantalla, "SVParametros")->width(), 325);
        EXPECT_EQ(Control<zant::report::ReportPreview>(pantalla, "Reporte")->pageCount(), 0);
        // A blank opening still fills the date boxes, here with today in both.
        EXPECT_EQ(Control<QDateEdit>(pantalla, "Fecha1")->date(), hoy);
        EXPECT_EQ(Control<QDateEdit>(pantalla, "Fecha2")->date(), hoy);
    }
    // Moves the stored "En Blanco" to option 19, which belongs to TFrmRepCompras. Its BlancoMes
    // period also opens without running, but its start date is the first of the month and not
    // today.
    installation().exec("cnn", "UPDATE tbl_app_personalizacion SET Opcion = 19 WHERE Opcion = 12");
    sesion.UsuarioActual->SelUsuarioPorId(1);
    TFrmRepDePrueba compras("TFrmRepCompras"); // keeps the month
    EXPECT_EQ(compras.corridas, 0);
    EXPECT_EQ(Control<QDateEdit>(compras, "Fecha1")->date(), QDate(hoy.year(), hoy.month(), 1));
}

TEST_F(Patron, ARunRefusesToCloseAndADatabaseErrorShowsItsOwnMessage)
{
    // Starts as true, so a false afterwards proves that the hook ran and that the close was
    // refused.
    bool cerro = true;
    TFrmRepDePrueba pantalla("TFrmRepCambios", [&](TFrmRepDePrueba& p) {
        QCloseEvent cierre;
        // sendEvent delivers the event before it returns, so the answer is given while the run is
        // still going on.
        QCoreApplication::sendEvent(&p, &cierre);
        cerro = cierre.isAccepted();
    });
    EXPECT_FALSE(cerro);

    TFrmRepDePrueba falla("TFrmRepCambios", [](TFrmRepDePrueba& p) {
        // The first run, made by the constructor, passes; the second one, started by AcActualizar,
        // fails.
        if (p.corridas > 1) throw zant::db::DbError(QStringLiteral("no such table: Tbl_Inexistente"));
    });
    DialogScript script;
    script.expectMessageContaining("no such table: Tbl_Inexistente");
    falla.AcActualizar->trigger();
    // A failed run must also end the busy state: the button works again and the window accepts a
    // close.
    EXPECT_TRUE(falla.AcAceptar->isEnabled());
    QCloseEvent cierre;
    QCoreApplication::sendEvent(&falla, &cierre);
    EXPECT_TRUE(cierre.isAccepted());
}

TEST_F(Patron, SettingsDialogStoresEachChoiceAndTwoScreensKeepTheirOwn)
{
    TFrmRepDePrueba primera("TFrmRepCambios");
    // Both screens belong to the same member; the dialog must attach to the one it was given and
    // not to the first one opened.
    TFrmRepDePrueba segunda("TFrmRepCambios");
    {
        TFrmReporteConf conf(&segunda);
        EXPECT_EQ(conf.parentWidget(), &segunda);
        conf.show();
        EXPECT_EQ(conf.windowTitle(), "Configuración Reporte de Cambios de Mercancía");
        ASSERT_EQ(Controles<QRadioButton>(conf, "Preferencias").size(), 6);
        EXPECT_TRUE(Controles<QRadioButton>(conf, "Preferencias")[2]->isChecked()); // "Mes Actual", not stored
        // Showing the default choice does not write it.
        EXPECT_TRUE(guardado(1).isEmpty());

        // 500 is over the limit for "Años", so after the change of unit the box holds 100, and
        // that reduced number is what gets stored. The limit follows the unit: "Días" allows
        // 36500.
        Control<QSpinBox>(conf, "SECantidadInicial")->setValue(500);
        Control<QComboBox>(conf, "CmbTipoCantidadInicial")->setCurrentText("Años");
        EXPECT_EQ(Control<QSpinBox>(conf, "SECantidadInicial")->value(), 100);
        EXPECT_EQ(guardado(2), "100");
        EXPECT_EQ(guardado(3), "Años");
        Control<QComboBox>(conf, "CmbTipoCantidadInicial")->setCurrentText("Días");
        EXPECT_EQ(Control<QSpinBox>(conf, "SECantidadInicial")->maximum(), 36500);
        // Button 2 is already checked, and checking it again would signal no change. Moving to
        // another button first makes the second click a real change that gets stored.
        Controles<QRadioButton>(conf, "Preferencias")[0]->setChecked(true);
        Controles<QRadioButton>(conf, "Preferencias")[2]->setChecked(true);
        EXPECT_EQ(guardado(1), "Mes Actual");
    }
    sesion.UsuarioActual->SelUsuarioPorId(1);
    TFrmRepDePrueba otra("TFrmRepCambios");
    EXPECT_EQ(otra.corridas, 1);
    TFrmReporteConf conf(&otra);
    conf.show();
    EXPECT_TRUE(Controles<QRadioButton>(conf, "Preferencias")[2]->isChecked());
    EXPECT_EQ(Control<QComboBox>(conf, "CmbTipoCantidadInicial")->currentText(), "Días");
    // The number and unit of the custom period are kept although "Mes Actual" is the choice in
    // force.
    EXPECT_EQ(Control<QSpinBox>(conf, "SECantidadInicial")->value(), 100);
}

TEST_F(Patron, SingleDateAndNoPeriodVariants)
{
    TFrmRepDePrueba saldos("TFrmRepSaldosClientes"); // no preference: "Hoy", runs
    EXPECT_EQ(saldos.corridas, 1);
    // isVisibleTo asks about the box's own state, so the answer does not depend on the window
    // being on the screen.
    EXPECT_FALSE(Control<QDateEdit>(saldos, "Fecha2")->isVisibleTo(&saldos));
    EXPECT_EQ(saldos.periodo.value("fecha1").toString().left(10), QDate::currentDate().toString("yyyy-MM-dd"));
    TFrmRepDePrueba balance("TFrmRepBalanceGeneral", {}, true); // no preference: blank
    // The third argument turns an absent preference into a blank opening; the screen above,
    // without it, ran at once.
    EXPECT_EQ(balance.corridas, 0);
    {
        TFrmReporteConf conf(&balance);
        conf.show();
        ASSERT_EQ(Controles<QRadioButton>(conf, "Preferencias").size(), 2);
        EXPECT_TRUE(Controles<QRadioButton>(conf, "Preferencias")[1]->isChecked());
        EXPECT_EQ(Controles<QRadioButton>(conf, "Preferencias")[1]->text(), "En Blanco");
    }
    TFrmRepDePrueba catalogo("TFrmRepCatClientes");
    // A member without a period has no date to start from, so it waits with its panel open.
    EXPECT_EQ(catalogo.corridas, 0);
    EXPECT_TRUE(catalogo.ParametrosAbiertos());
    TFrmReporteConf conf(&catalogo);
    // With no period there is nothing to prefer: the group of choices is not built and a single
    // tab remains.
    EXPECT_FALSE(zant::test::HayControl<QWidget>(conf, "Preferencias"));
    EXPECT_EQ(Control<QTabWidget>(conf, "PageControl1")->count(), 1);
}

TEST_F(Patron, RestoreReplacesTheTemplateOrLeavesItWhole)
{
    TFrmRepDePrueba pantalla("TFrmRepCambios");
    TFrmReporteConf conf(&pantalla);
    // This local name hides the fixture's function, which is why the calls below spell out
    // Patron::plantilla.
    const QString plantilla = sesion.RutaSistema + "Reportes/CambiosMercancia.fr3";
    const QByteArray antes = leer(plantilla);
    {
        DialogScript script;
        script.expectMessage("¿Estas seguro de querer restaurar el reporte a su archivo original?").answer(DialogResult::Yes);
        // RestoreReports is still empty, so a confirmed restore fails, and the template must keep
        // every byte it had.
        script.expectMessage("Ocurrió un error en la restauración del archivo original, favor de contactar a soporte.");
        Control<QPushButton>(conf, "Button2")->click();
    }
    EXPECT_EQ(leer(plantilla), antes);
    escribir(sesion.RutaServerArchivos + "RestoreReports/CambiosMercancia.fr3", Patron::plantilla("original"));
    {
        DialogScript script;
        // Answering No ends the matter: no second message is scripted, and the file stays as it
        // was.
        script.expectMessage("¿Estas seguro de querer restaurar el reporte a su archivo original?").answer(DialogResult::No);
        Control<QPushButton>(conf, "Button2")->click();
    }
    EXPECT_EQ(leer(plantilla), antes);
    {
        DialogScript script;
        script.expectMessage("¿Estas seguro de querer restaurar el reporte a su archivo original?").answer(DialogResult::Yes);
        script.expectMessage("El reporte ha sido restaurado a su archivo original.");
        Control<QPushButton>(conf, "Button2")->click();
    }
    EXPECT_EQ(leer(plantilla), Patron::plantilla("original"));
    // The template is the only file left in the folder, so the restore leaves no temporary or
    // backup copy beside it.
    EXPECT_EQ(QDir(sesion.RutaSistema + "Reportes").entryList(QDir::Files), QStringList{"CambiosMercancia.fr3"});
}

} // namespace
