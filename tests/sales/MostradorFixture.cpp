/*
 * Readies the session for the counter's tests: the base set-up runs first, then come a user name,
 * folder paths under the temporary directory and the sales registration. Tear-down drops the
 * current user before the base one runs.
 */
#include "MostradorFixture.h"

#include "sales/RegistroVentas.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace zant::test {

void MostradorFixture::SetUp()
{
    ProductosFixture::SetUp();
    sesion.NombreUsuario = QStringLiteral("Administrador");
    sesion.RutaSistema = carpeta.path() + QStringLiteral("/Sistema/");
    sesion.RutaServerMultiEmpresa = carpeta.path() + QStringLiteral("/Servidor/");
    sales::RegistrarVentas();
}

void MostradorFixture::TearDown()
{
    sesion.UsuarioActual.reset();
    ProductosFixture::TearDown();
}

void MostradorFixture::Imagen(const QString& ruta, const char* formato)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    ASSERT_TRUE(imagen.save(ruta, formato));
}

} // namespace zant::test
