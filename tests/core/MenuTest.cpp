/*
 * Exercises the main menu from the outside: its categories and buttons, its fading in and out, the
 * focus, the stored list width, the start page that opens it and the login that titles it.
 * MenuGeneral logs in and provides a start page before the test body, while MenuAlEntrar leaves
 * the login to its test. Most fades are stepped by calling the timer methods by hand after
 * AbrirMenu or CerrarMenu, so that opacity can be checked at a given tick; the painting test lets
 * the real timer run instead. The tests share the global FrmMenu and the fixture's principal, and
 * those that depend on the menu being open or closed bring it to that state first.
 */
#include "CoreFixture.h"

#include "core/Login.h"
#include "core/Mensaje.h"
#include "core/Menu.h"
#include "core/PantallaInicio.h"
#include "core/ConfAvisos.h"
#include "platform/crypto/Passwords.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>

using namespace zant;
using namespace zant::test;

namespace {

class MenuGeneral : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // A failed login is fatal here, so no test body runs without a session.
        ASSERT_TRUE(IniciarSesion());
        // Created only if the main window has none yet. The pointer is not kept because the parent
        // owns the page.
        if (!principal->PaginaDeInicio())
            new TfrmInicio(principal.get());
    }

    // Finds the category by object name and returns null when there is none with that name.
    TCategoriaMenu* Categoria(const char* nombre)
    {
        return FrmMenu->findChild<TCategoriaMenu*>(QString::fromLatin1(nombre));
    }

    // Object names of the expanded categories, in menu order; an empty list means that all are
    // closed.
    QStringList Abiertas()
    {
        QStringList abiertas;
        for (TCategoriaMenu* c : FrmMenu->Categorias())
            if (c->Expandido())
                abiertas << c->objectName();
        return abiertas;
    }
};

TEST_F(MenuGeneral, UnaCategoriaAbiertaALaVez)
{
    ASSERT_EQ(FrmMenu->Categorias().size(), 12);
    EXPECT_EQ(Abiertas(), QStringList{QStringLiteral("CPVentas")});
    Control<QToolButton>(Categoria("CPHerramientas"), "Encabezado")->click();
    EXPECT_EQ(Abiertas(), QStringList{QStringLiteral("CPHerramientas")});
    // The empty one too closes every other.
    Control<QToolButton>(Categoria("CPReportesProduccion"), "Encabezado")->click();
    EXPECT_EQ(Abiertas(), QStringList{QStringLiteral("CPReportesProduccion")});
    // A second click on the header of the open category closes it, and no other opens in its
    // place.
    Control<QToolButton>(Categoria("CPReportesProduccion"), "Encabezado")->click();
    EXPECT_TRUE(Abiertas().isEmpty());
}

TEST_F(MenuGeneral, CadaBotonSigueASuAccion)
{
    const auto botones = FrmMenu->BotonesDeMenu();
    // The total and the two ends pin the menu's contents, so adding, removing or reordering
    // buttons there means changing these lines.
    ASSERT_EQ(botones.size(), 91);
    EXPECT_EQ(botones.first()->objectName(), QStringLiteral("AcVentas"));
    EXPECT_EQ(botones.last()->objectName(), QStringLiteral("AcAcerca"));
    auto* boton = botones.first();
    QAction* accion = principal->Accion(QStringLiteral("AcVentas"));
    EXPECT_EQ(boton->text(), accion->text());
    // Laid out once the open menu has been shown.
    QApplication::processEvents();
    EXPECT_EQ(boton->height(), 40);

    // The test changes the action and looks at the button, then clicks the button and counts on
    // the action, which covers both directions of the link.
    accion->setEnabled(false);
    EXPECT_FALSE(boton->isEnabled());
    accion->setEnabled(true);
    int disparos = 0;
    QObject::connect(accion, &QAction::triggered, [&] { ++disparos; });
    boton->click();
    EXPECT_EQ(disparos, 1);
}

TEST_F(MenuGeneral, SeFundeAlAbrirYEscapeLoCierraFundiendo)
{
    principal->resize(900, 600);
    FrmMenu->AbrirMenu();
    EXPECT_TRUE(principal->PaginaDeInicio()->Abierto);
    EXPECT_EQ(FrmMenu->geometry(), QRect(0, 0, 900, 600));
    EXPECT_EQ(FrmMenu->AlphaBlendValue, 0);
    // Each tick adds 10, so 25 ticks go from 0 to 250 and the timer must still be active.
    for (int tick = 0; tick < 25; ++tick)
        FrmMenu->TMuestraTimer();
    EXPECT_EQ(FrmMenu->AlphaBlendValue, 250);
    EXPECT_TRUE(FrmMenu->TMuestra->isActive());
    // A full step would give 260; the value stops at 255 instead, and reaching it stops the timer.
    FrmMenu->TMuestraTimer();
    EXPECT_EQ(FrmMenu->AlphaBlendValue, 255);
    EXPECT_FALSE(FrmMenu->TMuestra->isActive());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape is sent to a button, not to the menu itself, because the focus is usually on a child.
    // The first step down is taken at once, from 255 to 250.
    QApplication::sendEvent(FrmMenu->BotonesDeMenu().first(), &escape);
    EXPECT_EQ(FrmMenu->AlphaBlendValue, 250);
    // Reopens the menu in the middle of its fade out; 26 ticks are enough to reach full opacity
    // even from 0.
    FrmMenu->AbrirMenu();
    for (int tick = 0; tick < 26; ++tick)
        FrmMenu->TMuestraTimer();
    QApplication::sendEvent(Control<TVisorDeAvisos>(FrmMenu, "WebBrowser1"), &escape);
    EXPECT_TRUE(FrmMenu->Cerrando);
    EXPECT_FALSE(principal->PaginaDeInicio()->Abierto);
    EXPECT_EQ(FrmMenu->AlphaBlendValue, 250);
    EXPECT_TRUE(FrmMenu->TOculta->isActive());
    // 25 steps of 10 bring 250 down to 0 with the menu still visible; it takes one more tick to
    // hide it and clear Cerrando.
    for (int tick = 0; tick < 25; ++tick)
        FrmMenu->TOcultaTimer();
    EXPECT_TRUE(FrmMenu->isVisible());
    FrmMenu->TOcultaTimer();
    EXPECT_FALSE(FrmMenu->isVisible());
    EXPECT_FALSE(FrmMenu->Cerrando);
    EXPECT_FALSE(FrmMenu->TOculta->isActive());
}

TEST_F(MenuGeneral, AlOcultarseDevuelveAlPrincipalSoloElFocoQueTenia)
{
    // Runs a started fade out to its end: 25 ticks to reach 0 and one to hide.
    const auto ocultar = [] {
        for (int tick = 0; tick < 26; ++tick)
            FrmMenu->TOcultaTimer();
        EXPECT_FALSE(FrmMenu->isVisible());
    };
    FrmMenu->AbrirMenu();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(FrmMenu, &escape);
    ocultar();
    // Nothing else had taken the focus, so it goes back to the main window itself.
    EXPECT_EQ(principal->focusWidget(), principal.get());

    // An action closes the menu as its screen takes the focus: the screen keeps it.
    FrmMenu->AbrirMenu();
    auto* pantalla = new QLineEdit(principal.get());
    pantalla->show();
    // The focus is moved before CerrarMenu, so by the time the menu hides it no longer holds the
    // focus and must not pull it back.
    pantalla->setFocus();
    FrmMenu->CerrarMenu();
    ocultar();
    EXPECT_EQ(principal->focusWidget(), pantalla);
}

TEST_F(MenuGeneral, LaListaGuardaSuAnchoConAlMenosCincuenta)
{
    FrmMenu->AbrirMenu();
    // Asks for 10 pixels, below the minimum, so that the width of 50 can only come from the
    // correction.
    Control<QSplitter>(FrmMenu, "Splitter1")->setSizes({10, 700});
    // Called by hand because QSplitter::setSizes does not emit splitterMoved; that signal belongs
    // to a moved handle.
    FrmMenu->Splitter1Moved();
    EXPECT_EQ(Control<QWidget>(FrmMenu, "Panel5")->width(), 50);
    // The corrected width is what gets stored, as text in Valor1 for user 1 under the option's own
    // Id.
    EXPECT_EQ(ValorEnPrincipal(QStringLiteral("SELECT Valor1 FROM tbl_app_personalizacion "
                                              "WHERE usuario = 1 AND Opcion = :opcion"),
                               {{QStringLiteral("opcion"), core::Sesion().UsuarioActual->ConfMenuPreferencias->Id()}})
                  .toString(),
              QStringLiteral("50"));

    // The stored width is taken up again at the next opening.
    core::Sesion().UsuarioActual->ConfMenuPreferencias->GuardarValor(1, QStringLiteral("180"));
    // Hidden directly, without the fade, so that the next AbrirMenu starts from a closed menu.
    FrmMenu->hide();
    FrmMenu->AbrirMenu();
    EXPECT_EQ(Control<QWidget>(FrmMenu, "Panel5")->width(), 180);
}

TEST_F(MenuGeneral, LaPaginaDeInicioAbreYCierraElMenu)
{
    TfrmInicio* inicio = principal->PaginaDeInicio();
    // The first activation opened the menu; start from a closed one.
    FrmMenu->CerrarMenu();
    ASSERT_FALSE(inicio->Abierto);
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(Control<QLabel>(inicio, "ImgInicio"), &entra);
    EXPECT_TRUE(principal->EnInicio);
    // Equal cache keys mean that the label shows that very pixmap or a shared copy of it, so no
    // pixels need comparing.
    EXPECT_EQ(Control<QLabel>(inicio, "ImgInicio")->pixmap().cacheKey(), inicio->Image2.cacheKey());
    // The click is just the release of the left button, sent straight to the image; no press comes
    // before it.
    const auto clic = [&](QWidget* imagen) {
        QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(5, 5), imagen->mapToGlobal(QPointF(5, 5)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(imagen, &suelta);
    };
    clic(Control<QLabel>(inicio, "ImgInicio"));
    EXPECT_TRUE(inicio->Abierto);
    EXPECT_TRUE(FrmMenu->isVisible());
    clic(Control<QLabel>(inicio, "ImgAvisos"));
    // Abierto turns false at once, while the menu itself is still fading out with Cerrando set.
    EXPECT_FALSE(inicio->Abierto);
    EXPECT_TRUE(FrmMenu->Cerrando);
    QEvent sale(QEvent::Leave);
    QApplication::sendEvent(Control<QLabel>(inicio, "ImgInicio"), &sale);
    EXPECT_FALSE(principal->EnInicio);
}

TEST_F(MenuGeneral, ElEngraneAbreLaConfiguracionDeAvisosRecienCreada)
{
    DialogScript guion;
    // Scripted before the click, since a modal dialog runs its own loop inside the sendEvent that
    // opens it.
    guion.expectModal(QStringLiteral("FrmConfAvisos"));
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(2, 2), Control<QLabel>(FrmMenu, "ImgConf")->mapToGlobal(QPointF(2, 2)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Control<QLabel>(FrmMenu, "ImgConf"), &suelta);
    EXPECT_EQ(guion.pending(), 0);
    ASSERT_EQ(guion.shown().size(), 1u);
    // Compares addresses without touching the dialog, which may be gone by now: the one shown is
    // not the one that FrmConfAvisos points to.
    EXPECT_NE(guion.shown().front().dialog, FrmConfAvisos);
}

TEST_F(MenuGeneral, ArrastrarUnBotonEditaLosAtajos)
{
    FrmMenu->ArrastrarBotones(true);
    // The cast gives null if the button at that index is of another class, and the assertion then
    // stops the test before it is used.
    auto* boton = qobject_cast<TBotonDeMenu*>(FrmMenu->BotonesDeMenu().at(3));
    ASSERT_NE(boton, nullptr);
    EXPECT_TRUE(boton->Arrastrable);
    EXPECT_TRUE(boton->acceptDrops());
    // The signal is emitted directly, so the start of the shortcut editing is tested without
    // running a real drag.
    emit boton->ArrastreIniciado();
    EXPECT_TRUE(principal->EnShortcuts);
    EXPECT_TRUE(principal->EditandoShortcuts);
    FrmMenu->ArrastrarBotones(false);
    EXPECT_FALSE(boton->Arrastrable);
}

// The shop's screens: the menu covers the main window's client area.
const QSize TamanosDeLaTienda[] = {{1366, 768}, {1920, 1080}};

// Several rounds, because handling one event can post others, such as a layout that then asks for
// a repaint.
void DejarQueSePinte()
{
    for (int vuelta = 0; vuelta < 5; ++vuelta)
        QApplication::processEvents();
}

// What the window system was given to show, against what the window paints afresh.
TEST_F(MenuGeneral, AlTerminarDeFundirseSeVeEnteroYSinLoDeDebajo)
{
    principal->resize(1366, 768);
    FrmMenu->CerrarMenu();
    // Finishes a fade out that CerrarMenu may have started, so that the opening below begins from
    // a hidden menu.
    while (FrmMenu->TOculta->isActive())
        FrmMenu->TOcultaTimer();
    DejarQueSePinte();
    FrmMenu->AbrirMenu();
    // The fade runs on its real timer here. The limit of 10 seconds turns a fade that does not end
    // into a failed assertion instead of a hang.
    const QDeadlineTimer limite(10000);
    while (FrmMenu->TMuestra->isActive() && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(FrmMenu->AlphaBlendValue, 255);
    DejarQueSePinte();
    // grabWindow reads what the window system holds, while grab() makes the widgets paint again;
    // areas left unpainted after the fade show up as a difference. Both images get the same format
    // so that they can be compared directly.
    const QImage enPantalla =
        principal->screen()->grabWindow(principal->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage pintado = principal->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(enPantalla.size(), pintado.size());
    EXPECT_TRUE(enPantalla == pintado);
}

TEST_F(MenuGeneral, CadaCaptionCabeEnSuBotonALosTamanosDeLaTienda)
{
    for (const QSize& tamano : TamanosDeLaTienda) {
        principal->resize(tamano);
        FrmMenu->AbrirMenu();
        for (TCategoriaMenu* categoria : FrmMenu->Categorias()) {
            // A click on a category that is already open would close it, so the header is clicked
            // only when needed.
            if (!categoria->Expandido())
                Control<QToolButton>(categoria, "Encabezado")->click();
            DejarQueSePinte();
            const QWidget* columna = Control<QScrollArea>(FrmMenu, "MenuPrincipal")->viewport();
            for (TBotonDeMenu* boton : categoria->Botones()) {
                SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(tamano.width()).arg(tamano.height()).arg(boton->text())
                                 .toStdString());
                const QRect area = boton->AreaDeTexto();
                // boundingRect wraps the caption to the area's width but may return a larger
                // rectangle when the text does not fit, and contains then fails.
                const QRect escrito = boton->fontMetrics().boundingRect(
                    area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, boton->text());
                EXPECT_TRUE(area.contains(escrito));
                EXPECT_GE(boton->height(), TBotonDeMenu::AltoMinimo);
                // The whole button lies inside the column, none of it under its right edge.
                EXPECT_LE(boton->mapTo(columna, QPoint(boton->width(), 0)).x(), columna->width());
            }
        }
    }
}

// Adds nothing to the base fixture: its test has to prepare the user and the company before
// starting up, and to log in through the form.
class MenuAlEntrar : public CoreFixture
{
};

TEST_F(MenuAlEntrar, ElAccesoTitulaElMenuYCargaLosAvisos)
{
    // The password is stored as a hash, and the form is later given the plain text that it was
    // made from.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_usuarios SET Password = :p WHERE Id = 1"),
                {{QStringLiteral("p"), crypto::hashPassword(QStringLiteral("Secreta1"))}});
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_app_empresas (Empresa, BaseDeDatos) VALUES ('Norte', 'ZANT_Caja_Norte.mdb')"));
    ASSERT_TRUE(Arrancar());
    // The menu has to exist before the login, which fills in its title and its notices.
    FrmMenu = new TFrmMenu(principal.get());
    TFrmLogin login;
    login.FormActivate();
    // No company is chosen in the list, although a second one exists, and the title checked below
    // is still that of Principal.
    Control<QComboBox>(login, "CmbEmpresas")->setCurrentIndex(-1);
    Control<QLineEdit>(login, "Edit1")->setText(QStringLiteral("admin"));
    Control<QLineEdit>(login, "Edit2")->setText(QStringLiteral("Secreta1"));
    Control<QPushButton>(login, "BitBtn1")->click();
    ASSERT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(Control<QLabel>(FrmMenu, "Label1")->text(), QStringLiteral("ZANT Caja 8 - Principal"));
    // Fatal when empty, because first() on the next line needs at least one message.
    ASSERT_FALSE(Controles<TFraMensaje>(FrmMenu, "BoxMensajes").isEmpty());
    EXPECT_EQ(Controles<TFraMensaje>(FrmMenu, "BoxMensajes").first()->Id, FrmMenu->IdMensajeBienvenida);
}

} // namespace
