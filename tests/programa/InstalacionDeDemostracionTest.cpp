// The demo installation that scripts/run lays out: a new user finds a catalogue to sell from and
// the reasons a cash withdrawal asks for, while the shipped database files stay empty.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace zant;

// Counts through a connection opened and closed within the call, so one name serves for file after
// file. The table name is pasted into the SQL because a bound value cannot stand for a table.
int Filas(const QString& archivo, const char* tabla)
{
    const QString nombre = QStringLiteral("demostracion");
    int filas = 0;
    {
        // The inner block ends the life of cnn before closeConnection runs, since Qt wants no
        // QSqlDatabase copy alive when its connection is removed.
        const QSqlDatabase cnn = db::openConnection(nombre, db::buildConnectionRule(archivo, QString()));
        filas = db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt();
    }
    db::closeConnection(nombre);
    return filas;
}

TEST(InstalacionDeDemostracion, TraeElCatalogoDeMuestraYLosArchivosDeOrigenQuedanVacios)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString build = QStringLiteral(ZANT_BINARY_DIR);
    QProcess instalar;
    // With both channels merged, the failure text below also carries what the script wrote to its
    // error output.
    instalar.setProcessChannelMode(QProcess::MergedChannels);
    instalar.start(QStringLiteral(ZANT_SOURCE_DIR "/scripts/demo-installation"), {build, carpeta.path()});
    // False also when the script could not start; the exit code means something only after this
    // wait succeeds.
    ASSERT_TRUE(instalar.waitForFinished(120000));
    ASSERT_EQ(instalar.exitCode(), 0) << instalar.readAll().toStdString();

    const QString principal = QDir(carpeta.path()).filePath(QStringLiteral("Compartido/ZANT_Caja.mdb"));
    for (const char* tabla : {"tbl_app_productos", "tbl_app_proveedores", "tbl_app_familias",
                              "Tbl_App_CategoriasClientes", "tbl_app_clientes", "tbl_app_categoriasfinanzas"}) {
        EXPECT_GT(Filas(principal, tabla), 0) << tabla;
        // Checked after the script has run, so a script that wrote its rows into the source file
        // would show here.
        EXPECT_EQ(Filas(QStringLiteral(ZANT_SHIPPED_DATABASES_DIR "/ZANT_Caja.mdb"), tabla), 0) << "shipped " << tabla;
    }
    // New rows the user adds take free numbers: each counter is past the rows laid out.
    const struct
    {
        const char* contador;
        const char* tabla;
    } contadores[] = {
        {"SELECT Productos FROM tbl_app_consecutivos", "tbl_app_productos"},
        {"SELECT Clientes FROM tbl_app_consecutivos", "tbl_app_clientes"},
        {"SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1", "tbl_app_familias"},
        {"SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 2", "tbl_app_proveedores"},
        {"SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 5", "tbl_app_vendedores"},
        {"SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 6", "Tbl_App_CategoriasClientes"},
        {"SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 9", "tbl_app_categoriasfinanzas"},
        {"SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 31", "tbl_app_CodigosDeBarras"},
    };
    const QString nombre = QStringLiteral("contadores");
    {
        const QSqlDatabase cnn = db::openConnection(nombre, db::buildConnectionRule(principal, QString()));
        // The counter must be strictly greater: with 12 as the highest Id it has to be 13 or more.
        // An empty table gives a NULL maximum, which toInt reads as 0, so the counter must then be
        // at least 1.
        for (const auto& c : contadores)
            EXPECT_GT(db::scalar(cnn, QString::fromLatin1(c.contador)).toInt(),
                      db::scalar(cnn, QStringLiteral("SELECT MAX(Id) FROM %1").arg(QLatin1String(c.tabla))).toInt())
                << c.tabla;
    }
    db::closeConnection(nombre);
}

} // namespace
