#pragma once

// The product service's fixture with the program's folders in its temporary directory and the
// sales folder registered: for the counter's small windows and services.

#include "ProductosFixture.h"

namespace zant::test {

class MostradorFixture : public ProductosFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A small picture file at `ruta`, its folders made.
    static void Imagen(const QString& ruta, const char* formato);
};

} // namespace zant::test
