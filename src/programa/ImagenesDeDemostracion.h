#pragma once

#include <QString>

namespace zant::programa {

// The pictures of the demo installation's sample products (CatalogoDeDemostracion.h), one JPEG per
// product named by its Id ("1.jpg" …), drawn into `carpeta`: the installation's Imagenes folder,
// where the price checker and the sales screen look for them. Throws std::runtime_error naming a
// picture that could not be written.
void EscribirImagenesDeDemostracion(const QString& carpeta);

} // namespace zant::programa
