// Through the screens: the cash-sale printer is picked from the workstation's CUPS queues in
// "Configuración General", saved, and the next sale's ticket prints on that queue.
#include "AjustesFixture.h"

#include "core/ConfiguracionNumerada.h"
#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "sales/DocumentosVenta.h"
#include "support/ChildProcess.h"
#include "support/DialogScript.h"
#include "support/ServidorCups.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

using namespace zant;

// The child: the screen over the installation, the queue chosen as a user chooses it, "Aceptar",
// then note 7 printed with the settings just saved.
ZANT_CHILD_MODE(ElegirColaYVender)
{
    // The arguments arrive in the order the test lists them: root folder, main database,
    // workstation file, annex database.
    const QString raiz = arguments.value(0);
    db::openConnection(QString::fromLatin1(core::CnnPrincipal), db::buildConnectionRule(arguments.value(1), QString()));
    db::openConnection(QString::fromLatin1(core::CnnEstacion), db::buildConnectionRule(arguments.value(2), QString()),
                       db::Placement::Workstation);
    db::openConnection(QString::fromLatin1(core::CnnAnexa), db::buildConnectionRule(arguments.value(3), QString()));
    TSesion sesion;
    // The session is installed before any setting is loaded, and it is the same one the screen
    // saves into and the sale is printed with.
    core::TSesionInstalada instalada(sesion);
    sesion.RutaSistema = raiz;
    sesion.Configuracion = std::make_unique<TSistema>();
    // Global settings are read from the main connection and local ones from the workstation. Both
    // loads need the settings object created just above.
    core::CargarConfiguracion(sesion, core::Conexion(core::CnnPrincipal), core::ConfiguracionesGlobales(), {});
    core::CargarConfiguracion(sesion, core::Conexion(core::CnnEstacion), core::ConfiguracionesLocales(), {});
    {
        test::DialogScript script;
        // The message has to be expected before "Aceptar" is triggered. The pending count read
        // afterwards tells whether it really appeared.
        script.expectMessage(QStringLiteral("Datos guardados correctamente, gracias!"));
        TFrmConfiguracion pantalla;
        pantalla.show();
        pantalla.findChild<QAction*>(QStringLiteral("AcTickets"))->trigger();
        auto* lista = pantalla.findChild<QComboBox*>(QStringLiteral("CmbImpresoraVenta"));
        const int cola = lista->findText(QStringLiteral("ZantTickets"));
        // findText gives -1 when the queue is not listed. Each failing step returns its own exit
        // code, 3 to 7, so the parent's assertion shows how far the child got.
        if (cola < 0)
            return 3;
        pantalla.findChild<QCheckBox*>(QStringLiteral("ChkImprimirVenta"))->setChecked(true);
        pantalla.findChild<QCheckBox*>(QStringLiteral("ChkPrevisualizarVenta"))->setChecked(false);
        pantalla.findChild<QRadioButton*>(QStringLiteral("RbTicketVenta"))->setChecked(true);
        lista->setCurrentIndex(cola);
        pantalla.findChild<QAction*>(QStringLiteral("AcAceptar"))->trigger();
        if (script.pending() != 0)
            return 4;
    }
    // Checks the session in memory, because the sale below prints from it and not from a fresh
    // load.
    if (sesion.ConfNImpVenta != QLatin1String("ZantTickets"))
        return 5;
    try {
        sales::TDocumentosVenta documentos(sesion);
        sales::TDatosDocumentoVenta venta;
        // Note 7 is the sale the parent inserted before starting this process.
        venta.Nota = 7;
        if (documentos.Emitir(venta) != sales::TDocumentoEmitido::Nota)
            return 6;
    } catch (const std::exception& e) {
        // The parent prints the child's standard error when the exit code is not 0, so the
        // exception text ends up in the test's failure.
        std::fprintf(stderr, "%s\n", e.what());
        return 7;
    }
    return 0;
}

// Adds nothing to the fixture and exists so that the test gets its own suite name.
class ImpresoraDeVentaTest : public test::AjustesFixture
{
};

TEST_F(ImpresoraDeVentaTest, LaColaElegidaEnTicketsRecibeLaVenta)
{
    // The child is given database paths to open, so the test is skipped when the main connection
    // is a server.
    if (db::isServer(core::Conexion(core::CnnPrincipal)))
        GTEST_SKIP() << "the child opens the files";
    test::ServidorCups cups;
    QString porque;
    // If the print server cannot start, the test is skipped with the reason it gave instead of
    // failing.
    if (!cups.Iniciar(porque))
        GTEST_SKIP() << porque.toStdString();
    const QString raiz = installation().root();
    // The file name is appended with no separator, so the root has to end in a slash. The copy
    // also fails if the template is already there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZANT_SOURCE_DIR "/templates/NotaMini.fr3"), raiz + "Reportes/NotaMini.fr3"));
    // The figures agree with each other: 2 x 15 = 30 in total, and 50 paid leaves 20 in change.
    Ejecutar("INSERT INTO tbl_app_saldos (Id, Total, Efectivo, Cambio, Fecha) VALUES (7, 30, 50, 20, '2026-12-16 09:00:00')");
    Ejecutar("INSERT INTO tbl_app_kardex (Saldo, Nombre, Cantidad, Precio, Subtotal, Total) VALUES (7, 'Leche', 2, 15, 30, 30)");
    // The child opens the files itself.
    db::closeConnection(QString::fromLatin1(core::CnnEstacion));

    QProcess hijo;
    test::IniciarHijo(hijo, cups, "ElegirColaYVender",
                      {raiz, installation().mainDatabase(), ArchivoEstacion(), installation().annexDatabase()});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    ASSERT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString() << cups.Log().toStdString();

    QStringList documentos;
    // A job can reach the print server after the child has ended, so this polls up to 100 times at
    // 100 ms, about 10 seconds, and stops at the first document.
    for (int i = 0; i < 100 && (documentos = cups.Documentos()).isEmpty(); ++i)
        QThread::msleep(100);
    // Exactly one document is accepted, so a ticket printed twice fails here as well.
    ASSERT_EQ(documentos.size(), 1) << cups.Log().toStdString();
    const QString texto = test::Ejecutar("pdftotext", {"-layout", documentos[0], "-"});
    EXPECT_TRUE(texto.contains("Leche")) << texto.toStdString();
    // The workstation connection was closed for the child and is opened again so that the saved
    // setting can be read back.
    db::openConnection(QString::fromLatin1(core::CnnEstacion), db::buildConnectionRule(ArchivoEstacion(), QString()),
                       db::Placement::Workstation);
    // Setting 42 is the cash-sale printer's name. Reading it here proves that the choice was
    // stored and not only held in the child's session.
    EXPECT_EQ(AjusteLocal(42), "ZantTickets");
}
