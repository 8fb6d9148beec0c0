/*
 * Drives the small windows around the main one through their real controls: the style picker, the
 * help balloon, the about box and the manuals window. The fixture opens a session before each
 * test, and the windows are reached through shared pointers, so a test that shows one sets its
 * state before reading it. Results are read from the database, from the widgets, or from a
 * recorder that lists the addresses sent to the desktop. Expected message boxes are scripted
 * before the click that raises them.
 */
#include "CoreFixture.h"

#include "AtajosEventos.h"
#include "core/AcercaDe.h"
#include "core/Ayuda.h"
#include "core/Estilo.h"
#include "core/ManualesMultimedia.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/ShellRecorder.h"
#include "platform/ui/Styles.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrlQuery>

using namespace zant;
using namespace zant::test;

namespace {

class Ventanas : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no window is exercised
        // without a session.
        ASSERT_TRUE(IniciarSesion());
    }

    QVariant Apariencia(const QString& columna)
    {
        // The column goes into the SQL text because a bound parameter cannot stand for a name,
        // which also lets callers pass an expression such as COUNT(*).
        return ValorEnPrincipal(QStringLiteral("SELECT %1 FROM Tbl_App_ConfApariencia WHERE Usuario = 1").arg(columna));
    }

    // Near the bottom right corner of the main window.
    QPoint LugarDeAyuda() const
    {
        // Uses the balloon's current size, so call it after the page has changed. With a main
        // window of 1000 by 700 and a balloon of 434 by 300 it gives (516, 350).
        return {principal->width() - FrmAyuda->width() - 50, principal->height() - FrmAyuda->height() - 50};
    }
};

TEST_F(Ventanas, ElEstiloElegidoSeGuardaCreandoLaFilaDelUsuario)
{
    DialogScript guion;
    guion.expectMessage(QStringLiteral("El estilo se aplicará la próxima vez que reinicies el sistema, gracias!"));
    FrmEstilo->Boton(13)->click();
    EXPECT_EQ(Apariencia(QStringLiteral("COUNT(*)")).toInt(), 1);
    EXPECT_EQ(Apariencia(QStringLiteral("Tema")).toString(), QStringLiteral("Jet"));
    // S1 stays NULL: choosing a style creates the row without giving this column a value.
    EXPECT_TRUE(Apariencia(QStringLiteral("S1")).isNull());

    guion.expectMessage(MensajeEstiloGuardado);
    // The second choice must update the row made by the first, so the count stays at 1 while the
    // name changes.
    FrmEstilo->Boton(6)->click();
    EXPECT_EQ(Apariencia(QStringLiteral("COUNT(*)")).toInt(), 1);
    EXPECT_EQ(Apariencia(QStringLiteral("Tema")).toString(), QStringLiteral("Coral"));
}

TEST_F(Ventanas, LaAyudaCambiaDePaginaTamanoYLugar)
{
    FrmAyuda->MostrarAyuda(QStringLiteral("Shortcuts1"));
    EXPECT_TRUE(FrmAyuda->isVisible());
    EXPECT_EQ(FrmAyuda->size(), QSize(434, 300));
    EXPECT_EQ(FrmAyuda->pos(), LugarDeAyuda());

    // Moved away on purpose, so the position check below proves that showing a page puts the
    // balloon back in its corner.
    FrmAyuda->move(5, 5);
    FrmAyuda->MostrarAyuda(QStringLiteral("Shortcuts2"));
    EXPECT_EQ(FrmAyuda->size(), QSize(336, 236));
    EXPECT_EQ(FrmAyuda->pos(), LugarDeAyuda());
    EXPECT_EQ(Control<QLabel>(FrmAyuda, "Image1")->pos(), QPoint(207, 105));
    EXPECT_EQ(Control<QLabel>(FrmAyuda, "Image3")->pos(), QPoint(303, 105));
    ASSERT_NE(PaginaDeLaAyuda(), nullptr);
    EXPECT_EQ(PaginaDeLaAyuda()->objectName(), QStringLiteral("TFraAyudaShortcuts2"));
    // The former page must be gone from the balloon's children; a page that was just hidden would
    // still be found here.
    EXPECT_EQ(FrmAyuda->findChild<QWidget*>(QStringLiteral("TFraAyudaShortcuts1")), nullptr);

    // A name that matches no page leaves the balloon without one, and does not keep the last page
    // shown.
    FrmAyuda->MostrarAyuda(QStringLiteral("Otra"));
    EXPECT_EQ(PaginaDeLaAyuda(), nullptr);

    FrmAyuda->MostrarAyuda(QStringLiteral("Shortcuts3"));
    Clic(Control<QLabel>(FrmAyuda, "Image3"));
    EXPECT_FALSE(FrmAyuda->isVisible());
}

// Every page sits on the balloon above its two pictures, whole, and readable in every style.
TEST_F(Ventanas, CadaPaginaDeAyudaCabeEnSuGloboYSeLeeEnCadaEstilo)
{
    // Lightness runs from 0 to 255, so the 100 asked for below rejects, for example, text at 120
    // on a background at 200, a difference of 80.
    const auto contraste = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()); };
    for (const QString& estilo : ui::styleNames()) {
        ui::applyStyle(estilo);
        for (const char* nombre : {"Shortcuts1", "Shortcuts2", "Shortcuts3", "Ayuda"}) {
            SCOPED_TRACE((estilo + QLatin1Char(' ') + QLatin1String(nombre)).toStdString());
            FrmAyuda->MostrarAyuda(QString::fromLatin1(nombre));
            QWidget* pagina = PaginaDeLaAyuda();
            ASSERT_NE(pagina, nullptr);
            EXPECT_FALSE(pagina->geometry().intersects(Control<QLabel>(FrmAyuda, "Image1")->geometry()));
            EXPECT_FALSE(pagina->geometry().intersects(Control<QLabel>(FrmAyuda, "Image3")->geometry()));
            EXPECT_TRUE(FrmAyuda->rect().contains(pagina->geometry()));
            // Wrapped text gets taller as the page gets narrower, so such a layout is measured at
            // the page's real width; others have one minimum height.
            const int alto = pagina->layout()->hasHeightForWidth() ? pagina->layout()->totalHeightForWidth(pagina->width())
                                                                   : pagina->layout()->totalMinimumSize().height();
            EXPECT_LE(alto, pagina->height());
            const QColor fondo = FrmAyuda->palette().color(QPalette::ToolTipBase);
            for (const QLabel* texto : pagina->findChildren<QLabel*>()) {
                if (texto->text().isEmpty())
                    continue;
                EXPECT_GE(contraste(texto->palette().color(QPalette::WindowText), fondo), 100) << texto->text().toStdString();
            }
        }
    }
    // The loop leaves its last style applied, so the test ends by going back to Light for whatever
    // runs next.
    ui::applyStyle(QStringLiteral("Light"));
}

TEST_F(Ventanas, LosEnlacesDeAyudaVanAlNavegadorYAlCorreo)
{
    AjusteDeInstalacion(QString::fromLatin1(ClaveCorreoSoporte), QStringLiteral("ayuda@tienda.example"));
    ShellRecorder escritorio;
    FrmAyuda->MostrarAyuda(QStringLiteral("Ayuda"));
    auto* pagina = qobject_cast<TFraAyuda*>(PaginaDeLaAyuda());
    ASSERT_NE(pagina, nullptr);
    Clic(Control<QLabel>(pagina, "LblSoporte"));
    Clic(Control<QLabel>(pagina, "LblCanal"));
    Clic(Control<QLabel>(pagina, "LblCorreo"));

    // The recorder keeps the addresses in click order: support page, channel, then mail.
    ASSERT_EQ(escritorio.urls.size(), 3);
    EXPECT_EQ(escritorio.urls.at(0), QUrl(QStringLiteral("https://www.zant.com.mx/soporte")));
    EXPECT_EQ(escritorio.urls.at(1).scheme(), QStringLiteral("https"));
    const QUrl correo = escritorio.urls.at(2);
    EXPECT_EQ(correo.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(correo.path(), QStringLiteral("ayuda@tienda.example"));
    const QUrlQuery campos(correo);
    // FullyDecoded is needed because the default decoding can leave some characters
    // percent-encoded, and the comparison is with plain text.
    EXPECT_EQ(campos.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("<<Escribe tu problema en menos de 10 palabras>>"));
    EXPECT_EQ(campos.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("<<DESCRIBE TU PROBLEMA LO MEJOR QUE PUEDAS SIN LIMITE DE PALABRAS>>"));
    EXPECT_TRUE(escritorio.programs.isEmpty());
}

TEST_F(Ventanas, AcercaDeLeeLaVersionEnCadaActivacion)
{
    PonerConfiguracion(12, QStringLiteral("8.1.4"));
    FrmAcercaDe->show();
    EXPECT_EQ(Control<QLineEdit>(FrmAcercaDe, "TxtVersion")->text(), QStringLiteral("8.1.4"));
    EXPECT_TRUE(Control<QLineEdit>(FrmAcercaDe, "TxtVersion")->isReadOnly());
    // Hidden first so that the next show activates the window again, which is when the version is
    // read.
    FrmAcercaDe->hide();

    // With the row gone the box must turn empty; a version kept from the first activation would
    // still read 8.1.4.
    EnPrincipal(QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 12"));
    FrmAcercaDe->show();
    EXPECT_EQ(Control<QLineEdit>(FrmAcercaDe, "TxtVersion")->text(), QString());
    FrmAcercaDe->hide();
}

TEST_F(Ventanas, ElManualVaAlNavegadorYCerrarLoDeja)
{
    ShellRecorder escritorio;
    // The ampersand matters: the address has to reach the desktop unchanged and also appear
    // literally in the text browser.
    const QUrl tutorial(QStringLiteral("https://videos.example/tutorial?p=1&q=2"));
    FrmManualesMultimedia->MostrarManual(tutorial);
    EXPECT_TRUE(FrmManualesMultimedia->isVisible());
    // The window sits 20 pixels in from the right and bottom edges, taken as 674 by 412. A main
    // window of 1024 by 768 gives (330, 336).
    EXPECT_EQ(FrmManualesMultimedia->pos(),
              QPoint(principal->width() - 674 - 20, principal->height() - 412 - 20));
    EXPECT_EQ(escritorio.urls, QList<QUrl>{tutorial});
    EXPECT_TRUE(Control<QTextBrowser>(FrmManualesMultimedia, "web")->toPlainText().contains(tutorial.toString()));

    FrmManualesMultimedia->close();
    // Closing clears the text but keeps the window object, which is why its browser can still be
    // asked for its content.
    EXPECT_TRUE(Control<QTextBrowser>(FrmManualesMultimedia, "web")->toPlainText().isEmpty());
}

} // namespace
