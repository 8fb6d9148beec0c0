#pragma once

// A main database and a workstation settings database, a session over them, and a temporary
// installation folder for the installation key and the card-payment log.

#include "core/Sesion.h"
#include "support/TemporaryInstallRoot.h"

#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace zant::test {

class TarjetasFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void Ajuste(const QString& nombre, const QString& valor);
    QString AjusteGuardado(const QString& nombre);
    QVariant Valor(const QString& sql, const QVariantMap& params = {});
    QString Log();

    testing::TemporaryInstallRoot raiz;
    QTemporaryDir carpeta;
    TSesion sesion;

private:
    std::unique_ptr<core::TSesionInstalada> instalada_;
};

} // namespace zant::test
