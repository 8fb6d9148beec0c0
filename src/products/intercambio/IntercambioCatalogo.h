#pragma once

// The two runs of the catalogue exchange between branches, through the FTP server of settings
// 90-92 and its folder "catalogo", with the progress window in front: the upload of this branch's
// products and kit components, and the download that applies another branch's.

#include "platform/net/FtpClient.h"

namespace zant::products {

// Server ("host" or "host:port"), user and password (kept protected) of the session's settings 90,
// 91 and 92.
net::FtpAccount CuentaFtpDelCatalogo();

// AcExportarProds.
void ExportarCatalogo();
// AcActualizarProds.
void ActualizarCatalogo();

// The local files, in the installation folder, without their ".zantxml".
QString ArchivoLocalDeProductos();
QString ArchivoLocalDeComponentes();

} // namespace zant::products
