#pragma once

// A fresh main database on `cnn` and an installed session with the program's folders in a
// temporary directory; no main window. For the counter's small windows and services.

#include "core/Sesion.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace zant::test {

class MostradorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void EnPrincipal(const QString& sql, const QVariantMap& params = {});
    QVariant ValorPrincipal(const QString& sql, const QVariantMap& params = {});
    // A product row: Id and the given columns (the schema's defaults for the rest).
    void Producto(int id, const QVariantMap& columnas = {});
    // A small picture file at `ruta`, its folders made.
    static void Imagen(const QString& ruta, const char* formato);

    QTemporaryDir carpeta;
    TSesion sesion;

private:
    std::unique_ptr<core::TSesionInstalada> instalada_;
};

} // namespace zant::test
