/*
 * Builds the ground every kiosk test stands on and drives the kiosk window for them. SetUp makes
 * the kiosk's folder the working one, points the settings at the test server if there is one,
 * opens the connection "datos" and writes the default configuration. A test then changes lines
 * with Configurar and adds rows with Producto or EnDatos, calls Arrancar, and only after that uses
 * Escanear or Precios, which need the window. TearDown undoes this in reverse.
 */
#include "ChecadorFixture.h"

#include "checker/Checador.h"

#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/files/InstallSettings.h"
#include "platform/files/NumberedLines.h"

#include <QDir>
#include <QTest>

namespace zant::test {

void ChecadorFixture::SetUp()
{
    InstallationFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked here
    // before anything uses the installation.
    if (IsSkipped())
        return;
    QDir().mkpath(CarpetaDelChecador());
    carpetaAnterior_ = QDir::currentPath();
    QDir::setCurrent(CarpetaDelChecador());
    if (const db::ServerSettings* servidor = db::server()) {
        files::InstallSettings& ajustes = files::InstallSettings::instance();
        ajustes.setValue(QStringLiteral("MotorBaseDatos"), QStringLiteral("PostgreSQL"));
        ajustes.setValue(QStringLiteral("ServidorBaseDatos"), servidor->host);
        ajustes.setValue(QStringLiteral("PuertoBaseDatos"), QString::number(servidor->port));
        ajustes.setValue(QStringLiteral("NombreBaseDatos"), servidor->database);
        ajustes.setValue(QStringLiteral("UsuarioBaseDatos"), servidor->user);
        ajustes.save();
    }
    installation().openMain(QStringLiteral("datos"));
    Configurar();
}

void ChecadorFixture::TearDown()
{
    // The window goes first, while its folder and installation are still in place. The saved
    // folder is empty when SetUp stopped at a skip, and then there is nothing to restore.
    ventana.reset();
    if (!carpetaAnterior_.isEmpty())
        QDir::setCurrent(carpetaAnterior_);
    InstallationFixture::TearDown();
}

QString ChecadorFixture::CarpetaDelChecador()
{
    return installation().root() + QStringLiteral("VerificadorDePrecios/");
}

QStringList ChecadorFixture::LineasDeFabrica()
{
    return files::readNumberedLines(
        QStringLiteral(ZANT_SOURCE_DIR "/apps/ZANT_Checador/configuracion.ini"));
}

void ChecadorFixture::Configurar(const QMap<int, QString>& cambios)
{
    QStringList lineas = LineasDeFabrica();
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) {
        // The key is used directly as the list index. With 5 entries and key 6, two blank lines
        // are added to make 7, and then entry 6 is set.
        while (lineas.size() <= it.key())
            lineas << QString();
        lineas[it.key()] = it.value();
    }
    EscribirConfiguracion(lineas);
}

void ChecadorFixture::EscribirConfiguracion(const QStringList& lineas)
{
    files::writeNumberedLines(CarpetaDelChecador() + QStringLiteral("configuracion.ini"), lineas);
}

void ChecadorFixture::EnDatos(const QString& sql, const QVariantMap& params)
{
    installation().exec(QStringLiteral("datos"), sql, params);
}

QVariant ChecadorFixture::ValorDeDatos(const QString& sql, const QVariantMap& params)
{
    return installation().scalar(QStringLiteral("datos"), sql, params);
}

void ChecadorFixture::Producto(int id, const QVariantMap& columnas)
{
    // Each column name serves as both column and placeholder, so Producto(7, {{"Nombre",
    // "Cloro"}}) runs INSERT INTO tbl_app_productos (Id, Nombre) VALUES (:Id, :Nombre). Id must
    // not be among the columns, or it would be listed twice.
    QStringList nombres{QStringLiteral("Id")};
    QStringList valores{QStringLiteral(":Id")};
    QVariantMap params{{QStringLiteral("Id"), id}};
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it) {
        nombres << it.key();
        valores << u':' + it.key();
        params.insert(it.key(), it.value());
    }
    EnDatos(QStringLiteral("INSERT INTO tbl_app_productos (%1) VALUES (%2)")
                .arg(nombres.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
            params);
}

checker::TFrmPrincipal& ChecadorFixture::Arrancar()
{
    checker::PrepararChecador(installation().root());
    ventana = std::make_unique<checker::TFrmPrincipal>();
    // ADD_FAILURE marks the test as failed but does not stop it, so the window is still shown and
    // returned.
    if (!ventana->FormCreate())
        ADD_FAILURE() << "el checador no arrancó";
    ventana->Mostrar();
    if (!QTest::qWaitForWindowActive(ventana.get()))
        ADD_FAILURE() << "la ventana del checador no quedó activa";
    return *ventana;
}

void ChecadorFixture::Escanear(const QString& codigo)
{
    auto* caja = En<QLineEdit>("TxtCodigo");
    QTest::keyClicks(caja, codigo);
    QTest::keyClick(caja, Qt::Key_Return);
}

QStringList ChecadorFixture::Precios()
{
    QStringList precios;
    for (const char* nombre :
         {"LblPrecio1", "LblPrecio2", "LblPrecio3", "LblPrecio4", "LblPrecio5"})
        precios << Texto(nombre);
    return precios;
}

} // namespace zant::test
