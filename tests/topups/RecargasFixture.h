#pragma once

// Fresh databases, a session with both top-up accounts pointed at the loopback platform, and the
// top-up folder's hooks registered.

#include "products/ProductosFixture.h"
#include "support/DialogScript.h"
#include "support/FakeRecargas.h"
#include "support/TemporaryInstallRoot.h"

#include <memory>

namespace zant::test {

class RecargasFixture : public ProductosFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A product of carrier `carrier` on `cuenta`; its IdUnico.
    int ProductoRecarga(int id, int carrier, int cuenta, const QString& nombre, double monto, double cargo,
                        const QString& ref1 = QStringLiteral("Número Telefónico"), int tam1 = 10);
    // A captured movement; its Id.
    int Movimiento(int producto, int cuenta, double monto, const QString& ref1 = QStringLiteral("5512345678"));
    int Cuenta(const QString& sql, const QVariantMap& params = {});
    QString Codigo(int movimiento);

    zant::testing::TemporaryInstallRoot raiz;
    std::unique_ptr<FakeRecargas> rpm;
};

} // namespace zant::test
