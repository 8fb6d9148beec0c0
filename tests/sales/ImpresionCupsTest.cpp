// Printing by printer name through a real CUPS server: a private cupsd on a loopback port with its
// own folders and a queue whose device is a file. The jobs stay in its spool folder
// (PreserveJobFiles), where the test reads what the printer would have received.

#include "core/Sesion.h"
#include "sales/DocumentosVenta.h"
#include "support/ChildProcess.h"
#include "support/InstallationFixture.h"
#include "support/ServidorCups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace zant;

namespace {

const QString Cola = QStringLiteral("ZantTickets");

} // namespace

using zant::test::Ejecutar;
using zant::test::IniciarHijo;
using zant::test::ServidorCups;

// The child prints with its libcups pointed at the private server from the start (CUPS_SERVER):
// the ticket of note 7, then a sale without ticket, which opens the drawer.
ZANT_CHILD_MODE(ImprimirPorCups)
{
    const QString raiz = arguments.value(0);
    QSqlDatabase cnn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cnn"));
    cnn.setDatabaseName(arguments.value(1));
    if (!cnn.open()) return 2;
    TSesion sesion;
    sesion.RutaSistema = raiz;
    sesion.ConfImpVenta = 1;
    sesion.ConfNImpVenta = Cola;
    sesion.ConfCImpVenta = 1;
    sesion.ConfHImpVenta = 1;
    sesion.ConfCajonSImpresion = QStringLiteral("1");
    try {
        sales::TDocumentosVenta documentos(sesion);
        sales::TDatosDocumentoVenta venta;
        venta.Nota = 7;
        if (documentos.Emitir(venta) != sales::TDocumentoEmitido::Nota) return 3;
        venta.SinNota = true;
        if (documentos.Emitir(venta) != sales::TDocumentoEmitido::Cajon) return 4;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 5;
    }
    return 0;
}

class ImpresionCupsTest : public test::InstallationFixture
{
};

TEST_F(ImpresionCupsTest, TheTicketAndTheDrawerReachTheTicketPrinterByName)
{
    ServidorCups cups;
    QString porque;
    if (!cups.Iniciar(porque)) GTEST_SKIP() << porque.toStdString();

    installation().openMain();
    const QString raiz = installation().root();
    QDir().mkpath(raiz + "Reportes");
    for (const char* n : {"NotaMini.fr3", "Dummy.fr3"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZANT_SOURCE_DIR "/templates/") + n, raiz + "Reportes/" + n));
    installation().exec("cnn", "INSERT INTO tbl_app_saldos (Id, Total, Efectivo, Cambio, Fecha) VALUES (7, 45, 50, 5, '2026-12-16 09:00:00')");
    installation().exec("cnn", "INSERT INTO tbl_app_kardex (Saldo, Nombre, Cantidad, Precio, Subtotal, Total) "
                               "VALUES (7, 'Pan dulce', 3, 15, 45, 45)");

    QProcess hijo;
    IniciarHijo(hijo, cups, "ImprimirPorCups", {raiz, installation().mainDatabase()});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    ASSERT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString() << cups.Log().toStdString();

    // Both jobs arrived on the queue named by the settings, the ticket first.
    QStringList documentos;
    for (int i = 0; i < 100 && (documentos = cups.Documentos()).size() < 2; ++i) QThread::msleep(100);
    ASSERT_EQ(documentos.size(), 2) << cups.Log().toStdString();
    const QString completados = Ejecutar("lpstat", {"-h", cups.Servidor(), "-W", "all", "-o", Cola});
    EXPECT_EQ(completados.count(Cola + "-"), 2) << completados.toStdString();

    QFile ticket(documentos[0]);
    ASSERT_TRUE(ticket.open(QIODevice::ReadOnly));
    const QByteArray pdf = ticket.readAll();
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    const QString texto = Ejecutar("pdftotext", {"-layout", documentos[0], "-"});
    EXPECT_TRUE(texto.contains("Pan dulce")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("CUARENTA Y CINCO PESOS 00/100 M.N.")) << texto.toStdString();
    // The drawer's page is empty: nothing to read on it.
    EXPECT_TRUE(Ejecutar("pdftotext", {documentos[1], "-"}).trimmed().isEmpty());
}

// The child prints note 7 to the queue the settings name, which the test removed, and then to no
// printer at all (the private server has no default one): each time the message names what is
// missing and the page of "Tickets" that sets it.
ZANT_CHILD_MODE(ImprimirSinImpresora)
{
    QSqlDatabase cnn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cnn"));
    cnn.setDatabaseName(arguments.value(1));
    if (!cnn.open()) return 2;
    TSesion sesion;
    sesion.RutaSistema = arguments.value(0);
    sesion.ConfImpVenta = 1;
    sesion.ConfNImpVenta = Cola;
    sesion.ConfCImpVenta = 1;
    sesion.ConfHImpVenta = 1;
    sales::TDocumentosVenta documentos(sesion);
    sales::TDatosDocumentoVenta venta;
    venta.Nota = 7;
    for (const QString& impresora : {Cola, QString()}) {
        sesion.ConfNImpVenta = impresora;
        try {
            documentos.Emitir(venta);
            return 3;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    return 0;
}

TEST_F(ImpresionCupsTest, UnaColaQueYaNoExisteSeNombraConSuPagina)
{
    ServidorCups cups;
    QString porque;
    if (!cups.Iniciar(porque)) GTEST_SKIP() << porque.toStdString();
    installation().openMain();
    const QString raiz = installation().root();
    QDir().mkpath(raiz + "Reportes");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZANT_SOURCE_DIR "/templates/NotaMini.fr3"), raiz + "Reportes/NotaMini.fr3"));
    installation().exec("cnn", "INSERT INTO tbl_app_saldos (Id, Total, Efectivo, Cambio, Fecha) VALUES (7, 45, 50, 5, '2026-12-16 09:00:00')");
    int codigo = 0;
    Ejecutar("lpadmin", {"-h", cups.Servidor(), "-x", Cola}, &codigo);
    ASSERT_EQ(codigo, 0);

    QProcess hijo;
    IniciarHijo(hijo, cups, "ImprimirSinImpresora", {raiz, installation().mainDatabase()});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardError());
    ASSERT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QString::fromUtf8("La impresora \"ZantTickets\" no existe en este equipo"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QString::fromUtf8("No hay una impresora elegida"))) << salida.toStdString();
    EXPECT_EQ(salida.count(QString::fromUtf8("página \"Venta en Efectivo\"")), 2) << salida.toStdString();
    // The note stays stored.
    EXPECT_EQ(installation().scalar("cnn", "SELECT COUNT(*) FROM tbl_app_saldos WHERE Id = 7").toInt(), 1);
}
