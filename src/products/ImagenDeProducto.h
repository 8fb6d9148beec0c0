#pragma once

// Where a product's pictures are. The photo (the finder, the sales screen's selected line and its
// photo window) is <RutaServerMultiEmpresa>Imagenes/<name>.jpg, named by the barcode unless
// ConfImagenesCodBarras is "0"; the touch panel's button picture is <RutaSistema>Imagenes/<name>.bmp,
// named by the barcode only when that setting is "1". Names are looked up without regard to case.

#include <QString>

namespace zant::products {

// Empty when the file does not exist.
QString ArchivoDeFotoDeProducto(const QString& id, const QString& codigoDeBarras);
QString ArchivoDeImagenDeBoton(const QString& id, const QString& codigoDeBarras);

// The product's barcode, trimmed, from tbl_app_productos of `cnn`; empty when there is none.
QString CodigoDeBarrasDeProducto(const QString& id);

} // namespace zant::products
