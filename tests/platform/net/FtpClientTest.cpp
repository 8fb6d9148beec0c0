/*
 * Drives FtpClient against a local FTP server that each test starts for itself. SetUp fills the
 * account from the running server; the tests then connect, enter the catalogue folder and move
 * files, checking both the client's results and the files on the server's disk. One test follows a
 * normal upload, rename, download and delete, the other checks that failures are reported and
 * leave existing files alone.
 */
#include "platform/net/FtpClient.h"
#include "support/ServidorFtp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zant::net;
using zant::test::ServidorFtp;

namespace {

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    // A missing file yields a marker text, so a comparison can tell it from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

void escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    // A failed ASSERT returns only from this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

class FtpClientTest : public ::testing::Test
{
protected:
    // The server has to be running before its port is copied into the account.
    void SetUp() override
    {
        QString porque;
        ASSERT_TRUE(servidor.Iniciar(porque)) << porque.toStdString();
        cuenta.host = QStringLiteral("127.0.0.1");
        cuenta.port = servidor.Puerto();
        cuenta.user = servidor.Usuario();
        cuenta.password = servidor.Password();
        cuenta.acceptTimeoutMs = 5000;
        cuenta.readTimeoutMs = 5000;
        cuenta.connection.connectTimeoutMs = 5000;
    }

    ServidorFtp servidor;
    FtpAccount cuenta;
    FtpClient cliente;
    QTemporaryDir local;
};

TEST_F(FtpClientTest, SubeRenombraBajaYBorraEnLaCarpetaDelCatalogo)
{
    ASSERT_TRUE(cliente.connectTo(cuenta).ok());
    EXPECT_TRUE(cliente.connected());
    ASSERT_TRUE(cliente.changeDir("catalogo").ok());
    // The byte E9 alone is not valid UTF-8, so the comparison below also shows that the content is
    // not re-encoded on the way.
    const QByteArray texto("\t<registro>\r\n\t<Nombre>Caf\xe9 > 1</Nombre>\r\n\r\n\t</registro>\r\n");
    escribir(local.filePath("sube.txt"), texto);

    ASSERT_TRUE(cliente.store(local.filePath("sube.txt"), "nuevo.tmp").ok());
    // Uploading under a temporary name and then renaming means the final name appears only once
    // the content is whole.
    ASSERT_TRUE(cliente.rename("nuevo.tmp", "productos.zantxml").ok());
    EXPECT_FALSE(QFile::exists(servidor.Catalogo() + "/nuevo.tmp"));
    // ASCII mode: the server keeps the lines with its own ends, and they may come back with LF
    // alone; the readers take both.
    const QByteArray lineas = QByteArray(texto).replace("\r\n", "\n");
    EXPECT_EQ(QByteArray(leer(servidor.Catalogo() + "/productos.zantxml")).replace("\r\n", "\n"), lineas);

    ASSERT_TRUE(cliente.retrieve("productos.zantxml", local.filePath("baja.txt")).ok());
    EXPECT_EQ(QByteArray(leer(local.filePath("baja.txt"))).replace("\r\n", "\n"), lineas);

    ASSERT_TRUE(cliente.remove("productos.zantxml").ok());
    EXPECT_FALSE(QFile::exists(servidor.Catalogo() + "/productos.zantxml"));
    // Deleting a file that is already gone is an error, not a silent success.
    EXPECT_FALSE(cliente.remove("productos.zantxml").ok());
    cliente.disconnect();
    EXPECT_FALSE(cliente.connected());
}

TEST_F(FtpClientTest, LosFallosSeDicenYNoDejanNadaAMedias)
{
    ASSERT_TRUE(cliente.connectTo(cuenta).ok());
    EXPECT_FALSE(cliente.changeDir("no_existe").ok());
    ASSERT_TRUE(cliente.changeDir("catalogo").ok()); // the failed one left the folder as it was

    // The destination already exists, so a failed download must neither truncate nor replace it.
    escribir(local.filePath("previo.txt"), "lo de antes");
    const FtpResult falta = cliente.retrieve("falta.zantxml", local.filePath("previo.txt"));
    EXPECT_FALSE(falta.ok());
    EXPECT_EQ(leer(local.filePath("previo.txt")), "lo de antes");

    // A name that would smuggle a command into the control connection is refused unsent.
    escribir(servidor.Catalogo() + "/queda.txt", "x");
    EXPECT_FALSE(cliente.remove("a\r\nDELE queda.txt").ok());
    EXPECT_FALSE(cliente.store(local.filePath("previo.txt"), "../fuera.txt").ok());
    // Had the second line of that name run as a command, this file would be gone.
    EXPECT_TRUE(QFile::exists(servidor.Catalogo() + "/queda.txt"));

    // A second client is used so the failed logins do not touch the connected one.
    FtpClient otro;
    FtpAccount mala = cuenta;
    mala.password = "otra";
    EXPECT_FALSE(otro.connectTo(mala).ok());
    EXPECT_FALSE(otro.connected());
    mala.host = "127.0.0.1;rm";
    EXPECT_FALSE(otro.connectTo(mala).ok());
}

} // namespace
