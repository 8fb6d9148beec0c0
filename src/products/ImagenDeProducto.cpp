/*
 * Finds a product's picture files by building a name from the Id or the barcode, as the session
 * setting says, and searching the folder for it. The barcode both lookups may need can be read
 * from the database with the last function.
 */
#include "products/ImagenDeProducto.h"

#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/files/WindowsPath.h"
#include "platform/text/Delphi.h"
#include "products/EntornoProductos.h"

namespace zant::products {

QString ArchivoDeFotoDeProducto(const QString& id, const QString& codigoDeBarras)
{
    const TSesion& sesion = core::Sesion();
    // Values other than "0" and "1" split the two lookups: with "2", the photo goes by barcode and
    // the button picture by Id.
    const QString nombre = sesion.ConfImagenesCodBarras != QLatin1String("0") ? codigoDeBarras : id;
    // Without a name the search would be for a file called just ".jpg".
    if (nombre.isEmpty())
        return {};
    return files::findFileCaseInsensitive(sesion.RutaServerMultiEmpresa + QStringLiteral("Imagenes/") + nombre
                                          + QStringLiteral(".jpg"));
}

QString ArchivoDeImagenDeBoton(const QString& id, const QString& codigoDeBarras)
{
    const TSesion& sesion = core::Sesion();
    const QString nombre = sesion.ConfImagenesCodBarras == QLatin1String("1") ? codigoDeBarras : id;
    if (nombre.isEmpty())
        return {};
    return files::findFileCaseInsensitive(sesion.RutaSistema + QStringLiteral("Imagenes/") + nombre
                                          + QStringLiteral(".bmp"));
}

QString CodigoDeBarrasDeProducto(const QString& id)
{
    // An unknown Id and a blank barcode both come back as empty text.
    return text::Trim(db::scalar(ConexionPrincipal(),
                                 QStringLiteral("SELECT CodigoDeBarras FROM Tbl_App_Productos WHERE Id = :id"),
                                 {{QStringLiteral("id"), id}})
                          .toString());
}

} // namespace zant::products
