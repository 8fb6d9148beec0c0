/*
 * Tests the notice list of the menu and the unread badge of the start page against a real
 * installation database. The fixture writes rows into tbl_app_avisos, then logs in so that the
 * menu builds its tiles, and the tests drive the menu through its buttons, tabs and tile signals.
 * Results are read back from two sides, the widgets and the table. Rows therefore have to exist
 * before Entrar(), unless a test wants them to arrive later. Counting runs on a worker thread, so
 * those tests pump the event loop until it ends.
 */
#include "CoreFixture.h"

#include "core/Mensaje.h"
#include "core/Menu.h"
#include "core/PantallaInicio.h"
#include "core/RegistroDeVentanas.h"
#include "support/Control.h"
#include "support/ShellRecorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QThread>

using namespace zant;
using namespace zant::test;

namespace {

// Id of the notice already in the table before a test writes its own. It is pinned as the first
// tile, so the notices of a test start at index 1 of BoxMensajes.
constexpr int IdBienvenida = 1; // shipped for user 1

// Holds no state of its own: the helpers work on the FrmMenu and principal that exist once the
// login is done, so those touching widgets are valid only after Entrar() returned true.
class ListaDeAvisos : public CoreFixture
{
protected:
    // The login happens in each test, after its notices are written.
    bool Entrar()
    {
        // A failed login returns before principal is used, and the caller's ASSERT_TRUE then ends
        // the test.
        if (!IniciarSesion())
            return false;
        // The badge lives on the start page, so one is created when the login left none. It gets
        // principal as parent, which owns and frees it; that is why the result of new is not kept.
        if (!principal->PaginaDeInicio())
            new TfrmInicio(principal.get());
        return true;
    }

    // Writes one notice for user 1. Rows share the same Fecha, so the newest-first order the tests
    // expect can be told from the Id alone. StatusSincronizado starts at 1, which lets a test see
    // a later change of status by its drop to 0.
    void Aviso(int tipo, const QString& titulo, const QString& tag1 = {}, const QString& mensaje = {},
               const QString& status = QStringLiteral("Sin Leer"))
    {
        EnComplementaria(QStringLiteral("INSERT INTO tbl_app_avisos (Tipo, Titulo, Remitente, Fecha, Resumen, Mensaje, "
                                        "Status, Tag1, Usuario, StatusSincronizado) VALUES (:tipo, :titulo, 'ZANT Caja', "
                                        "'2026-03-05 16:07:00', 'resumen', :mensaje, :status, :tag1, 1, 1)"),
                         {{QStringLiteral("tipo"), tipo},
                          {QStringLiteral("titulo"), titulo},
                          {QStringLiteral("mensaje"), mensaje},
                          {QStringLiteral("status"), status},
                          {QStringLiteral("tag1"), tag1}});
    }

    // Reads one column of one notice straight from the table, to prove that a change seen on a
    // tile was also stored. The column name is joined into the statement because SQL cannot bind
    // identifiers; pass literals here, as the tests do.
    QVariant EnAvisos(const QString& columna, int id)
    {
        return installation().scalar(QStringLiteral("pruebaCom"),
                                     QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM tbl_app_avisos WHERE Id = :id"),
                                     {{QStringLiteral("id"), id}});
    }

    // Ids in tile order, from top to bottom, without the pinned welcome notice, whose place does
    // not follow the Id order.
    QList<int> IdsListados()
    {
        QList<int> ids;
        for (TFraMensaje* m : Controles<TFraMensaje>(FrmMenu, "BoxMensajes"))
            if (m->Id != IdBienvenida)
                ids << m->Id;
        return ids;
    }

    // Finds a tile by Id instead of position, for tests where new tiles shift the others. Returns
    // null when the notice is not listed, so assert on it before using it.
    TFraMensaje* Mosaico(int id)
    {
        for (TFraMensaje* m : Controles<TFraMensaje>(FrmMenu, "BoxMensajes"))
            if (m->Id == id)
                return m;
        return nullptr;
    }

    // Runs one count and returns what reached the menu (-1: nothing).
    int Contar()
    {
        // Stays -1 when no signal comes, which keeps "no count arrived" apart from a count of 0.
        int total = -1;
        // The lambda holds a reference to the local total, so the connection has to be cut before
        // this method returns; a later count would otherwise write into a dead stack frame.
        auto conexion = QObject::connect(FrmMenu, &TFrmMenu::AvisosSinLeerContados, [&](int t) { total = t; });
        FrmMenu->BuscaAvisosNuevos();
        // The total comes through the event loop, so without this wait the method would return -1
        // before the worker had reported.
        EsperarConteo();
        QObject::disconnect(conexion);
        return total;
    }

    // Waits in two stages, first for the busy flag and then for the thread object to be gone. On
    // timeout it returns without failing, and the expectations of the caller have to notice it.
    void EsperarConteo()
    {
        // One limit of 30 seconds shared by both loops, not 30 for each.
        const QDeadlineTimer limite(30000);
        while (FrmMenu->BusquedaEnProceso() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The total was posted before the flag went down; the worker is freed once it has ended.
        while (!FrmMenu->findChildren<QThread*>().isEmpty() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

// Walks 120 notices in pages of 50: 50 at login, 100 after one click, 120 after two. The third
// click finds nothing more, and that is what hides the button.
TEST_F(ListaDeAvisos, PaginasDeCincuentaHastaAgotarlas)
{
    for (int n = 0; n < 120; ++n)
        Aviso(1, QStringLiteral("Aviso %1").arg(n));
    ASSERT_TRUE(Entrar());
    // Index 0 is the welcome notice, so index 1 holds the newest of the 120. It is remembered to
    // check at the end that later pages were added below it.
    const int primero = Controles<TFraMensaje>(FrmMenu, "BoxMensajes").at(1)->Id;
    EXPECT_EQ(IdsListados().size(), 50);
    EXPECT_EQ(FrmMenu->IdPrimerAviso, IdsListados().first());
    for (int esperados : {100, 120}) {
        Control<QPushButton>(FrmMenu, "BtnMostrarMas")->click();
        EXPECT_EQ(IdsListados().size(), esperados);
        // Still offered even after the short page of 20: a page with fewer than 50 rows does not
        // count as the end, an empty one does.
        EXPECT_FALSE(Control<QPushButton>(FrmMenu, "BtnMostrarMas")->isHidden());
    }
    Control<QPushButton>(FrmMenu, "BtnMostrarMas")->click();
    EXPECT_TRUE(Control<QPushButton>(FrmMenu, "BtnMostrarMas")->isHidden());
    const QList<int> ids = IdsListados();
    EXPECT_EQ(ids.size(), 120);
    // A set drops repeats, so 120 here means that no page overlapped the one before.
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), 120);
    // Read backwards the Ids ascend, so from top to bottom they descend, newest first across the
    // page borders too.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
    EXPECT_EQ(ids.first(), primero);
}

// A title, sender or summary from a branch or the cloud is shown as written: markup in it is
// text, so it can neither restyle the tile nor bring in a link or a picture.
TEST_F(ListaDeAvisos, TitulosRemitentesYResumenesSeMuestranComoTextoSinMarcado)
{
    // Four kinds of markup: styling, a picture, a link and a heading with its own colour. A QLabel
    // left to detect the format by itself would lay such texts out as rich text.
    const QStringList textos{QStringLiteral("<b>Oferta</b>"), QStringLiteral("<img src=\"file:///etc/hosts\">"),
                             QStringLiteral("<a href=\"https://example.com\">Gana</a>"),
                             QStringLiteral("<h1 style=\"color:red\">Grande</h1>")};
    // The same text goes into title, sender and summary, so the three labels of a tile are checked
    // with one row.
    for (const QString& texto : textos)
        EnComplementaria(QStringLiteral("INSERT INTO tbl_app_avisos (Tipo, Titulo, Remitente, Fecha, Resumen, "
                                        "Status, Usuario) VALUES (1, :t, :t, '2026-03-05 16:07:00', :t, 'Leido', 1)"),
                         {{QStringLiteral("t"), texto}});
    ASSERT_TRUE(Entrar());
    for (TFraMensaje* mosaico : Controles<TFraMensaje>(FrmMenu, "BoxMensajes")) {
        for (QLabel* etiqueta : {Control<QLabel>(mosaico, "LblTitulo"), Control<QLabel>(mosaico, "LblRemitente"), Control<QLabel>(mosaico, "LblResumen")}) {
            // Skips labels with other contents, such as those of the welcome tile.
            if (!textos.contains(etiqueta->text()))
                continue;
            SCOPED_TRACE(etiqueta->objectName().toStdString() + " " + etiqueta->text().toStdString());
            // Laid out as plain text, the label is as large as the characters it holds.
            QLabel comoTexto(etiqueta->text());
            // The reference label needs the same font and word wrap as the real one, or the sizes
            // would differ for reasons other than the format. With tags interpreted,
            // "<b>Oferta</b>" would measure as the six letters of "Oferta" instead of its 13
            // characters.
            comoTexto.setTextFormat(Qt::PlainText);
            comoTexto.setFont(etiqueta->font());
            comoTexto.setWordWrap(etiqueta->wordWrap());
            EXPECT_EQ(etiqueta->sizeHint(), comoTexto.sizeHint());
        }
    }
}

// The welcome notice stays first although its Id is lower than that of the newer one, and it is
// selected and shown at login without a click.
TEST_F(ListaDeAvisos, BienvenidaFijadaLeidaYSinDuplicar)
{
    Aviso(1, QStringLiteral("Más nuevo"));
    ASSERT_TRUE(Entrar());
    ASSERT_EQ(Controles<TFraMensaje>(FrmMenu, "BoxMensajes").size(), 2);
    TFraMensaje* bienvenida = Controles<TFraMensaje>(FrmMenu, "BoxMensajes").first();
    EXPECT_EQ(bienvenida->Id, IdBienvenida);
    EXPECT_EQ(FrmMenu->IdMensajeBienvenida, IdBienvenida);
    EXPECT_EQ(FrmMenu->MensajeSeleccionado, 0);
    // Shown at once, so read.
    EXPECT_FALSE(bienvenida->SinLeer());
    EXPECT_EQ(EnAvisos(QStringLiteral("Status"), IdBienvenida).toString(), QStringLiteral("Leido"));
    // Showing the notice resets this mark together with the status, so the change is left as not
    // yet synchronised.
    EXPECT_EQ(EnAvisos(QStringLiteral("StatusSincronizado"), IdBienvenida).toInt(), 0);
    EXPECT_TRUE(Control<TVisorDeAvisos>(FrmMenu, "WebBrowser1")->toPlainText().contains(QStringLiteral("Gracias por elegir")));

    // Marking as unread has to reach both the tile and the table, though the notice is still the
    // one on display.
    FrmMenu->AcMarcarComoNoLeido->trigger();
    EXPECT_TRUE(bienvenida->SinLeer());
    EXPECT_EQ(EnAvisos(QStringLiteral("Status"), IdBienvenida).toString(), QStringLiteral("Sin Leer"));
    // The pinned tile was not loaded as part of a page, so asking for more is where it could be
    // listed a second time. The total stays at two.
    Control<QPushButton>(FrmMenu, "BtnMostrarMas")->click();
    EXPECT_EQ(Controles<TFraMensaje>(FrmMenu, "BoxMensajes").size(), 2);
}

// Follows one notice of type 2 from unread to read: the tile, the selected index, the row in the
// table, the bar for its type and the message text have to change together.
TEST_F(ListaDeAvisos, MostrarUnAvisoLoMarcaLeido)
{
    Aviso(2, QStringLiteral("Existencias"), QStringLiteral("4,5"), QStringLiteral("<p>Revisa el producto</p>"));
    ASSERT_TRUE(Entrar());
    TFraMensaje* mosaico = Controles<TFraMensaje>(FrmMenu, "BoxMensajes").at(1);
    EXPECT_TRUE(mosaico->SinLeer());
    // The stored 16:07 is shown on a 12-hour clock as 04:07 pm, with the month as a Spanish
    // abbreviation.
    EXPECT_EQ(Control<QLabel>(mosaico, "LblFecha")->text(), QStringLiteral("05/mar/2026 04:07 pm"));
    // Emits the tile's own signal in place of a mouse click, so the test does not depend on where
    // the tile is laid out.
    emit mosaico->Pulsado(mosaico);
    EXPECT_FALSE(mosaico->SinLeer());
    EXPECT_EQ(FrmMenu->MensajeSeleccionado, 1);
    EXPECT_EQ(EnAvisos(QStringLiteral("Status"), mosaico->Id).toString(), QStringLiteral("Leido"));
    EXPECT_EQ(EnAvisos(QStringLiteral("StatusSincronizado"), mosaico->Id).toInt(), 0);
    // A tag may hold several numbers parted by commas; the tile keeps the text whole.
    EXPECT_EQ(mosaico->Tag1, QStringLiteral("4,5"));
    EXPECT_FALSE(Control<QWidget>(FrmMenu, "PnAvisosInventarios")->isHidden());
    EXPECT_TRUE(Control<TVisorDeAvisos>(FrmMenu, "WebBrowser1")->toPlainText().contains(QStringLiteral("Revisa el producto")));
}

// One notice exists at login and another is written afterwards, so opening the menu has to add the
// second one to a list that is already built.
TEST_F(ListaDeAvisos, LosNuevosLleganArribaYNoSeRepitenAlPedirMas)
{
    Aviso(1, QStringLiteral("Viejo"));
    ASSERT_TRUE(Entrar());
    Aviso(1, QStringLiteral("Nuevo"));
    // The highest Id belongs to the row just inserted, since it was the last one written.
    const int nuevo =
        installation().scalar(QStringLiteral("pruebaCom"), QStringLiteral("SELECT MAX(Id) FROM tbl_app_avisos")).toInt();
    FrmMenu->AbrirMenu();
    ASSERT_NE(Mosaico(nuevo), nullptr);
    // Layout position 0 puts the newcomer above even the pinned welcome tile.
    EXPECT_EQ(Control<QScrollArea>(FrmMenu, "BoxMensajes")->widget()->layout()->indexOf(Mosaico(nuevo)), 0);
    EXPECT_TRUE(Mosaico(nuevo)->SinLeer());
    EXPECT_EQ(FrmMenu->MensajeSeleccionado, 0);
    // Asking for more must go on below the oldest listed notice. The three tiles stay the welcome,
    // the old and the new one.
    Control<QPushButton>(FrmMenu, "BtnMostrarMas")->click();
    EXPECT_EQ(Controles<TFraMensaje>(FrmMenu, "BoxMensajes").size(), 3);
}

TEST_F(ListaDeAvisos, LasPestanasFiltranPorTipo)
{
    // Type 4 is written twice, to show that the filter keeps more than one match.
    for (int tipo : {1, 2, 3, 4, 4})
        Aviso(tipo, QStringLiteral("Tipo %1").arg(tipo));
    ASSERT_TRUE(Entrar());
    // Uses isHidden(), which reads the tile's own flag. isVisible() would also be false whenever a
    // parent window is not on screen, whatever the filter did.
    const auto visibles = [&] {
        QList<int> tipos;
        for (TFraMensaje* m : Controles<TFraMensaje>(FrmMenu, "BoxMensajes"))
            if (!m->isHidden())
                tipos << m->Tipo;
        return tipos;
    };
    // The tab index is not the type: index 3 leaves the notices of type 4. The welcome tile is
    // filtered out as well.
    Control<QTabBar>(FrmMenu, "TabSet1")->setCurrentIndex(3); // "Compras"
    EXPECT_EQ(visibles(), (QList<int>{4, 4}));
    Control<QTabBar>(FrmMenu, "TabSet1")->setCurrentIndex(0);
    // The first tab brings back the five notices written here plus the welcome one.
    EXPECT_EQ(visibles().size(), 6);
}

// The transfer bar looks up the number kept in Tag1 and offers either the button or the
// "Autorizado!" label. Quotes in a title or tag have to pass through as plain data.
TEST_F(ListaDeAvisos, LaBarraDeTraspasoSigueAlTraspasoSinDejarseEnganarPorComillas)
{
    EnComplementaria(QStringLiteral("INSERT INTO Tbl_App_Traspasos (Id, Aviso, Aceptado) VALUES (1, 1, 1), (7, 1, 1), "
                                    "(8, 1, 0)"));
    // Transfer 1 exists and is accepted, so this tag would show as authorised if its quotes took
    // part in the statement or if it were cut down to its leading 1.
    Aviso(3, QStringLiteral("O'Brien"), QStringLiteral("1' OR '1'='1"));
    Aviso(3, QStringLiteral("Traspaso No. 7 por autorizar..."), QStringLiteral("7"));
    Aviso(3, QStringLiteral("Traspaso No. 8 por autorizar..."), QStringLiteral("8"));
    ASSERT_TRUE(Entrar());
    struct Caso
    {
        int indice;
        bool autorizado;
    };
    // The newest tile comes first, so index 3 is the quoted tag, 2 is transfer 7 and 1 is transfer
    // 8. Visiting them in this order makes the bar switch to authorised and back again, which
    // shows that no state is left over from the previous notice.
    for (const Caso caso : {Caso{3, false}, Caso{2, true}, Caso{1, false}}) {
        TFraMensaje* mosaico = Controles<TFraMensaje>(FrmMenu, "BoxMensajes").at(caso.indice);
        emit mosaico->Pulsado(mosaico);
        EXPECT_FALSE(Control<QWidget>(FrmMenu, "PnAvisosTraspasos")->isHidden());
        EXPECT_EQ(Control<QPushButton>(FrmMenu, "BtnAutorizar")->isHidden(), caso.autorizado) << mosaico->Tag1.toStdString();
        EXPECT_EQ(Control<QLabel>(FrmMenu, "LblAutorizado")->isHidden(), !caso.autorizado) << mosaico->Tag1.toStdString();
    }
    EXPECT_EQ(Control<QLabel>(Controles<TFraMensaje>(FrmMenu, "BoxMensajes").at(3), "LblTitulo")->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(Control<QLabel>(FrmMenu, "LblAutorizado")->text(), QStringLiteral("Autorizado!"));
    // Three notices from this test plus the welcome one: the quoted texts neither removed nor
    // added rows.
    EXPECT_EQ(installation().scalar(QStringLiteral("pruebaCom"), QStringLiteral("SELECT COUNT(*) FROM tbl_app_avisos"))
                  .toInt(),
              4);
}

// The menu does not authorise by itself: it calls the step registered for the type of the notice,
// passing the document number from Tag1, and the returned bool decides whether the button gives
// way to the label.
TEST_F(ListaDeAvisos, LosBotonesDeLasBarrasAutorizanConElPasoRegistradoParaSuTipo)
{
    EnComplementaria(QStringLiteral("INSERT INTO Tbl_App_Traspasos (Id, Aviso, Aceptado) VALUES (8, 1, 0)"));
    EnComplementaria(QStringLiteral("INSERT INTO Tbl_App_Compras (Id, Aviso, Aceptado) VALUES (9, 1, 0)"));
    Aviso(3, QStringLiteral("Traspaso No. 8 por autorizar..."), QStringLiteral("8"));
    Aviso(4, QStringLiteral("Compra No. 9 por autorizar..."), QStringLiteral("9"));
    QList<std::pair<int, int>> pedidas;
    // Both steps write to the same list, so its final contents show which step was called, with
    // what number and in what order.
    for (int tipo : {3, 4})
        core::RegistrarAutorizacionDeAviso(tipo, [&pedidas, tipo](int documento) {
            pedidas.append({tipo, documento});
            return tipo == 3; // the purchase was accepted elsewhere meanwhile
        });
    ASSERT_TRUE(Entrar());
    // The purchase was inserted last and so sits right below the welcome tile, with the transfer
    // under it.
    TFraMensaje* compra = Controles<TFraMensaje>(FrmMenu, "BoxMensajes").at(1);
    TFraMensaje* traspaso = Controles<TFraMensaje>(FrmMenu, "BoxMensajes").at(2);
    ASSERT_EQ(traspaso->Tipo, 3);

    emit traspaso->Pulsado(traspaso);
    Control<QPushButton>(FrmMenu, "BtnAutorizar")->click();
    EXPECT_TRUE(Control<QPushButton>(FrmMenu, "BtnAutorizar")->isHidden());
    EXPECT_FALSE(Control<QLabel>(FrmMenu, "LblAutorizado")->isHidden());

    emit compra->Pulsado(compra);
    Control<QPushButton>(FrmMenu, "BtnAutorizarCompras")->click();
    // The step returned false, so the purchase keeps its button and is not shown as authorised.
    EXPECT_FALSE(Control<QPushButton>(FrmMenu, "BtnAutorizarCompras")->isHidden());
    EXPECT_TRUE(Control<QLabel>(FrmMenu, "LblAutorizadoCompras")->isHidden());
    // One call per click, with the tags "8" and "9" turned into numbers.
    EXPECT_EQ(pedidas, (QList<std::pair<int, int>>{{3, 8}, {4, 9}}));
}

// Links and pictures take separate paths: a clicked link is handed to the system's browser, while
// a picture is looked up in the ImgSistema folder of this installation.
TEST_F(ListaDeAvisos, LosEnlacesVanAlNavegadorYLasImagenesSoloDeImgSistema)
{
    Aviso(1, QStringLiteral("Con enlace"), {}, QStringLiteral("<p>Visita <a href=\"https://zant.mx/promo\">aquí</a></p>"));
    ASSERT_TRUE(Entrar());
    ShellRecorder navegador;
    TFraMensaje* mosaico = Controles<TFraMensaje>(FrmMenu, "BoxMensajes").at(1);
    emit mosaico->Pulsado(mosaico);
    // Two links are clicked but only the web address may be handed over; the recorder's list below
    // would show the file one too.
    emit Control<TVisorDeAvisos>(FrmMenu, "WebBrowser1")->anchorClicked(QUrl(QStringLiteral("https://zant.mx/promo")));
    emit Control<TVisorDeAvisos>(FrmMenu, "WebBrowser1")->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(navegador.urls, QList<QUrl>{QUrl(QStringLiteral("https://zant.mx/promo"))});
    // The notice is still on display, so a clicked link does not make the viewer leave its text.
    EXPECT_TRUE(Control<TVisorDeAvisos>(FrmMenu, "WebBrowser1")->toPlainText().contains(QStringLiteral("Visita")));

    QDir(installation().root()).mkpath(QStringLiteral("ImgSistema"));
    QImage cabecera(4, 4, QImage::Format_RGB32);
    cabecera.fill(Qt::red);
    ASSERT_TRUE(cabecera.save(installation().root() + QStringLiteral("ImgSistema/HeaderTraspasos.png")));
    // Asks the viewer for a picture directly, as QTextBrowser does while laying out a message. A
    // null QVariant means that nothing is loaded.
    const auto carga = [&](const QString& direccion) {
        return Control<TVisorDeAvisos>(FrmMenu, "WebBrowser1")->loadResource(QTextDocument::ImageResource, QUrl(direccion));
    };
    // The stored path names another folder, yet the picture is found by what follows ImgSistema.
    // The next case does the same with backslashes and a file name in lower case.
    EXPECT_FALSE(carga(QStringLiteral("file:///C|/ZANT_Caja_8/ImgSistema/HeaderTraspasos.png")).isNull());
    EXPECT_FALSE(carga(QStringLiteral("C:\\ZANT_Caja_8\\ImgSistema\\headertraspasos.png")).isNull());
    // Refused in turn: a path that climbs out with "..", a file outside the folder, a name that
    // does not exist in it and a web address.
    for (const char* fuera : {"file:///C|/ZANT_Caja_8/ImgSistema/../BaseDeDatos.ini", "file:///etc/hostname",
                              "file:///C|/ZANT_Caja_8/ImgSistema/NoEsta.png", "https://zant.mx/x.png"})
        EXPECT_TRUE(carga(QString::fromLatin1(fuera)).isNull()) << fuera;
}

// One row of the badge table: how many unread notices to write and which picture has to appear.
struct CasoDeInsignia
{
    int sinLeer;
    int imagen; // index in ImgAvisosN, -1 for no badge
};

// Adds the parameter to the list fixture, so the badge cases run with the same login and notice
// helpers.
class InsigniaDeAvisos : public ListaDeAvisos, public ::testing::WithParamInterface<CasoDeInsignia>
{
};

TEST_P(InsigniaDeAvisos, CuentaLosNoLeidosEnSuHilo)
{
    for (int n = 0; n < GetParam().sinLeer; ++n)
        Aviso(1, QStringLiteral("Aviso %1").arg(n), {}, {}, QStringLiteral("Sin Leer"));
    // The welcome notice, shown at login, is read by then.
    ASSERT_TRUE(Entrar());
    // The count has to equal the notices written here, so the welcome one is not included.
    EXPECT_EQ(Contar(), GetParam().sinLeer);
    QLabel* insignia = Control<QLabel>(principal->PaginaDeInicio(), "ImgAvisos");
    if (GetParam().imagen < 0) {
        EXPECT_TRUE(insignia->isHidden());
    } else {
        EXPECT_FALSE(insignia->isHidden());
        // Copies of a QPixmap share their cache key, so equal keys prove that the label holds this
        // very picture, without comparing pixels.
        EXPECT_EQ(insignia->pixmap().cacheKey(), principal->PaginaDeInicio()->ImgAvisosN[GetParam().imagen].cacheKey());
    }
}

// The picture index is the count less one, held at 9: 9 unread give index 8, 10 give 9, and 25
// still give 9. Zero hides the badge.
INSTANTIATE_TEST_SUITE_P(Conteos, InsigniaDeAvisos,
                         ::testing::Values(CasoDeInsignia{0, -1}, CasoDeInsignia{9, 8}, CasoDeInsignia{10, 9},
                                           CasoDeInsignia{25, 9}));

TEST_F(ListaDeAvisos, UnConteoALaVez)
{
    ASSERT_TRUE(Entrar());
    // Lets a count that may have begun at login finish first, or its thread would be mistaken for
    // one started below.
    EsperarConteo();
    // A count is running: closing, opening or asking again starts none.
    FrmMenu->EspecificarProceso(true);
    FrmMenu->AbrirMenu();
    FrmMenu->CerrarMenu();
    FrmMenu->BuscaAvisosNuevos();
    EXPECT_TRUE(FrmMenu->findChildren<QThread*>().isEmpty());
    // The flag was raised by hand with no worker behind it, so it also has to be lowered by hand
    // before a real count can start.
    FrmMenu->EspecificarProceso(false);
    FrmMenu->BuscaAvisosNuevos();
    // Checked before events run again, while the worker is still a child of the menu.
    EXPECT_EQ(FrmMenu->findChildren<QThread*>().size(), 1);
    EsperarConteo();
    EXPECT_FALSE(FrmMenu->BusquedaEnProceso());
}

} // namespace
