/*
 * Drives the shortcut bar as a user does, with drops, clicks and enter or leave events sent to its
 * widgets, and checks both the slots and the user's row in Tbl_App_ConfApariencia. A slot and its
 * column share a number, and the column holds the object name of the action. The session's
 * ConfUsuario decides whose row is read or written. Clicking ImgConfNor toggles the editing, and
 * the last tests cover what that does to the bar, the help and the menu.
 */
#include "CoreFixture.h"

#include "AtajosEventos.h"
#include "core/Ayuda.h"
#include "core/Menu.h"
#include "core/PantallaInicio.h"
#include "core/ShortCuts.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QMimeData>
#include <QToolButton>

using namespace zant;
using namespace zant::test;

namespace {

const QString PreguntaEliminar = QStringLiteral("¿Estas seguro de querer eliminar el atajo?");

class Atajos : public CoreFixture
{
protected:
    // The base goes first, since it prepares the database that the insert needs. User 2 is added
    // so that two users' slots can be told apart.
    void SetUp() override
    {
        CoreFixture::SetUp();
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario, Activo) "
                                   "VALUES (2, 'Cajero', 'cajero', 1)"));
    }

    // The bar registers itself with the main window when built, which is why the pointer from new
    // is dropped and the window is asked for the bar again.
    TFrmShortCuts* Barra()
    {
        if (!principal->BarraDeAtajos())
            new TFrmShortCuts(principal.get());
        return principal->BarraDeAtajos();
    }

    // Gives slot ranura, counted from 1, the drag enter and then the drop that Qt would send. The
    // ASSERT inside leaves this helper alone: the calling test goes on after a refused drag.
    void Soltar(int ranura, const QString& accion)
    {
        QToolButton* boton = Barra()->Ranura(ranura);
        QMimeData datos;
        datos.setData(QString::fromLatin1(MimeAccionDeMenu), accion.toUtf8());
        QDragEnterEvent entrada(QPoint(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(boton, &entrada);
        ASSERT_TRUE(entrada.isAccepted());
        QDropEvent soltar(QPointF(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(boton, &soltar);
    }

    // An empty result means that the slot has no action at all; a slot emptied by
    // LimpiarShortcuts() gives Acnone instead.
    QString AccionEn(int ranura)
    {
        QAction* accion = Barra()->AccionDe(Barra()->Ranura(ranura));
        return accion ? accion->objectName() : QString();
    }

    // The column goes in as text because a name cannot be bound, which also lets callers pass
    // expressions such as COUNT(*) or typeof(S2).
    QVariant Columna(int usuario, const QString& columna)
    {
        return ValorEnPrincipal(QStringLiteral("SELECT %1 FROM Tbl_App_ConfApariencia WHERE Usuario = :u").arg(columna),
                                {{QStringLiteral("u"), usuario}});
    }

    // COUNT(*) returns a row even when nothing matches, so a user without settings gives 0.
    int FilasDe(int usuario)
    {
        return Columna(usuario, QStringLiteral("COUNT(*)")).toInt();
    }

    // The user is set before the load so that the slots come from that user's row.
    void Recargar(int usuario)
    {
        core::Sesion().ConfUsuario = usuario;
        Barra()->LimpiarShortcuts();
        Barra()->CargarShortcuts();
    }

    QString PaginaDeAyuda()
    {
        const QWidget* pagina = PaginaDeLaAyuda();
        return pagina ? pagina->objectName() : QString();
    }
};

TEST_F(Atajos, LoSoltadoSeGuardaPorNombreDeAccionYSeRecupera)
{
    ASSERT_TRUE(IniciarSesion(2));
    for (int ranura = 1; ranura <= 24; ++ranura) {
        EXPECT_TRUE(AccionEn(ranura).isEmpty()) << ranura;
        EXPECT_TRUE(Barra()->Ranura(ranura)->toolTip().isEmpty()) << ranura;
    }
    EXPECT_EQ(FilasDe(2), 0);

    principal->EditandoShortcuts = true;
    Soltar(3, QStringLiteral("AcApariencia"));
    EXPECT_FALSE(principal->EditandoShortcuts);
    EXPECT_EQ(FilasDe(2), 1);
    Soltar(24, QStringLiteral("AcAcerca"));
    // The first drop created the row and the second updates it, so the count stays at 1.
    EXPECT_EQ(FilasDe(2), 1);
    EXPECT_EQ(Columna(2, QStringLiteral("S3")).toString(), QStringLiteral("AcApariencia"));
    EXPECT_EQ(Columna(2, QStringLiteral("S24")).toString(), QStringLiteral("AcAcerca"));
    EXPECT_EQ(Barra()->Ranura(3)->toolTip(), QStringLiteral("Apariencia"));
    EXPECT_TRUE(Barra()->Ranura(3)->text().isEmpty());
    EXPECT_EQ(FilasDe(1), 0);

    // Another user's slots replace these, and coming back restores them from the database.
    Recargar(1);
    EXPECT_TRUE(AccionEn(3).isEmpty());
    Recargar(2);
    EXPECT_EQ(AccionEn(3), QStringLiteral("AcApariencia"));
    EXPECT_EQ(AccionEn(24), QStringLiteral("AcAcerca"));
    EXPECT_EQ(Barra()->Ranura(24)->toolTip(), QStringLiteral("Acerca de..."));
}

TEST_F(Atajos, LaRanuraSigueASuAccionYUnNombreSinAccionLaDejaVacia)
{
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario, S1, S2, S3) "
                               "VALUES (1, 'AcPrueba', 'AcQueNoExiste', '')"));
    ASSERT_TRUE(IniciarSesion());
    // An action that opens nothing, so that running it is all a click does.
    auto* prueba = new QAction(QStringLiteral("Prueba"), principal.get());
    prueba->setObjectName(QStringLiteral("AcPrueba"));
    // AcPrueba did not exist at sign-in, so the row is loaded again now that an action carries
    // that name.
    Recargar(1);
    QToolButton* ranura = Barra()->Ranura(1);
    EXPECT_EQ(ranura->toolTip(), QStringLiteral("Prueba"));
    EXPECT_TRUE(ranura->isEnabled());
    prueba->setEnabled(false);
    EXPECT_FALSE(ranura->isEnabled());
    prueba->setEnabled(true);
    int ejecuciones = 0;
    QObject::connect(prueba, &QAction::triggered, [&ejecuciones] { ++ejecuciones; });
    ranura->click();
    EXPECT_EQ(ejecuciones, 1);
    EXPECT_FALSE(FrmAyuda->isVisible());

    // Slot 2 names an action that does not exist and slot 3 holds an empty text; both end up
    // without an action.
    for (int numero : {2, 3}) {
        EXPECT_TRUE(AccionEn(numero).isEmpty()) << numero;
        EXPECT_TRUE(Barra()->Ranura(numero)->toolTip().isEmpty()) << numero;
    }
    Barra()->Ranura(2)->click();
    EXPECT_EQ(PaginaDeAyuda(), QStringLiteral("TFraAyudaShortcuts1"));
    EXPECT_TRUE(FrmAyuda->isVisible());

    // Cleared slots (change of user) hold the empty action: a click shows no help.
    FrmAyuda->hide();
    Barra()->LimpiarShortcuts();
    EXPECT_EQ(AccionEn(1), QStringLiteral("Acnone"));
    EXPECT_TRUE(ranura->toolTip().isEmpty());
    Barra()->Ranura(2)->click();
    EXPECT_FALSE(FrmAyuda->isVisible());
}

TEST_F(Atajos, EnEdicionSeEliminaConConfirmacionGuardandoTextoVacio)
{
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_ConfApariencia (Usuario, S2) VALUES (1, 'AcApariencia')"));
    ASSERT_TRUE(IniciarSesion());
    DialogScript guion;
    Clic(Control<QLabel>(Barra(), "ImgConfNor"));
    ASSERT_TRUE(Barra()->Editando);
    EXPECT_EQ(PaginaDeAyuda(), QStringLiteral("TFraAyudaShortcuts2"));

    // Refused first, with the right button: slot and column must stay as they were.
    guion.expectMessage(PreguntaEliminar).answer(ui::DialogResult::No);
    EnviarRaton(Barra()->Ranura(2), QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(AccionEn(2), QStringLiteral("AcApariencia"));
    EXPECT_EQ(Columna(1, QStringLiteral("S2")).toString(), QStringLiteral("AcApariencia"));

    guion.expectMessage(PreguntaEliminar).answer(ui::DialogResult::Yes);
    principal->EditandoShortcuts = true;
    EnviarRaton(Barra()->Ranura(2), QEvent::MouseButtonPress);
    EXPECT_FALSE(principal->EditandoShortcuts);
    // NULL and '' both turn into an empty string, so typeof is what shows that a text was stored.
    EXPECT_EQ(Columna(1, QStringLiteral("typeof(S2)")).toString(), QStringLiteral("text"));
    EXPECT_EQ(Columna(1, QStringLiteral("S2")).toString(), QString());
    EXPECT_TRUE(Barra()->Ranura(2)->icon().isNull());
    EXPECT_TRUE(Barra()->Ranura(2)->toolTip().isEmpty());

    // A user without a row gets it on the first removal.
    guion.expectMessage(PreguntaEliminar).answer(ui::DialogResult::Yes);
    // The user changes with no reload of the bar. Slot 7 holds nothing and user 2 has no row, yet
    // the removal still asks and stores an empty text.
    core::Sesion().ConfUsuario = 2;
    EnviarRaton(Barra()->Ranura(7), QEvent::MouseButtonPress);
    EXPECT_EQ(Columna(2, QStringLiteral("typeof(S7)")).toString(), QStringLiteral("text"));
    EXPECT_EQ(guion.shownTexts().size(), 3);
}

// The editing hints go when the editing ends; a help page the user asked for stays.
TEST_F(Atajos, AlTerminarLaEdicionSeVanSusAyudas)
{
    ASSERT_TRUE(IniciarSesion());
    for (const char* pagina : {"Shortcuts2", "Shortcuts3", "Ayuda"}) {
        SCOPED_TRACE(pagina);
        Clic(Control<QLabel>(Barra(), "ImgConfNor"));
        ASSERT_TRUE(Barra()->Editando);
        // Replaces the page that entering the edit mode opened, so that each pass ends the editing
        // with a chosen page in view.
        FrmAyuda->MostrarAyuda(QString::fromLatin1(pagina));
        Clic(Control<QLabel>(Barra(), "ImgConfNor"));
        ASSERT_FALSE(Barra()->Editando);
        EXPECT_EQ(FrmAyuda->isVisible(), QLatin1String(pagina) == QLatin1String("Ayuda"));
        FrmAyuda->close();
    }
}

TEST_F(Atajos, EnEdicionLaBarraNoSeOcultaYFueraDeEllaSi)
{
    ASSERT_TRUE(IniciarSesion());
    auto* inicio = new TfrmInicio(principal.get()); // the newest: the window's start page
    inicio->move(10, 20);
    TFrmShortCuts* barra = Barra();
    barra->MostrarShortcuts();
    EXPECT_TRUE(barra->isVisible());
    EXPECT_EQ(barra->pos(), QPoint(10, 20 + inicio->height()));
    EXPECT_EQ(barra->size(), QSize(79, 531));

    QEnterEvent entrada(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(barra, &entrada);
    EXPECT_TRUE(principal->EnShortcuts);
    QEvent salida(QEvent::Leave);
    QApplication::sendEvent(barra, &salida);
    EXPECT_FALSE(principal->EnShortcuts);

    Clic(Control<QLabel>(barra, "ImgConfNor"));
    // Asked to hide while editing, the bar stays; the same call works after the second click has
    // ended the editing.
    barra->OcultarShortcuts();
    EXPECT_TRUE(barra->isVisible());
    Clic(Control<QLabel>(barra, "ImgConfNor"));
    EXPECT_FALSE(barra->Editando);
    barra->OcultarShortcuts();
    EXPECT_FALSE(barra->isVisible());
}

TEST_F(Atajos, LaBarraEditadaYLaAyudaQuedanSobreElMenu)
{
    ASSERT_TRUE(IniciarSesion());
    principal->resize(1024, 768);
    TFrmShortCuts* barra = Barra();
    barra->MostrarShortcuts();
    // What the user sees at the middle of a window is that window, not the menu over it.
    const auto alaVista = [this](QWidget* ventana) {
        // childAt() returns the innermost child at that point, which may be a label or button
        // inside the window, so a descendant counts as well.
        QWidget* visto = principal->childAt(ventana->geometry().center());
        return visto && (visto == ventana || ventana->isAncestorOf(visto));
    };

    Clic(Control<QLabel>(barra, "ImgConfNor"));
    ASSERT_TRUE(FrmMenu->isVisible());
    EXPECT_TRUE(alaVista(barra));
    EXPECT_TRUE(alaVista(FrmAyuda));

    FrmMenu->CerrarMenu();
    // The timer's steps are called by hand instead of waiting for them; the ASSERT that follows
    // confirms that 26 are enough to hide the menu.
    for (int tick = 0; tick < 26; ++tick)
        FrmMenu->TOcultaTimer();
    ASSERT_FALSE(FrmMenu->isVisible());
    FrmMenu->AbrirMenu();
    // Reopening the menu must not bring it over the other two.
    EXPECT_TRUE(alaVista(barra));
    EXPECT_TRUE(alaVista(FrmAyuda));
}

} // namespace
