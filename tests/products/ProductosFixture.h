#pragma once

// Fresh main, companion and annex databases from db/*.sql on the connections the product
// services use, and a session holding the settings they read; no main window.

#include "core/Sesion.h"
#include "support/TestEngine.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace zant::test {

// A child workstation of a test (support/ChildProcess.h): the product services' connections
// opened on the test's databases, the files of `carpeta` or, in a run on the server, the server
// database `servidor` (ProductosFixture::servidorDePrueba of the parent), and a session holding
// the settings they read, installed while the workstation lives.
class EstacionDePrueba
{
public:
    EstacionDePrueba(const QString& carpeta, const QString& servidor);

    TSesion sesion;

private:
    core::TSesionInstalada instalada_;
};

class ProductosFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A product row: Id and the given columns (the schema's defaults for the rest).
    void Producto(int id, const QVariantMap& columnas = {});
    void EnPrincipal(const QString& sql, const QVariantMap& params = {});
    void EnComplementaria(const QString& sql, const QVariantMap& params = {});
    QVariant ValorPrincipal(const QString& sql, const QVariantMap& params = {});
    QVariant ValorComplementaria(const QString& sql, const QVariantMap& params = {});
    // The inventory notice record and its recipients; the settings object is made again so
    // that it reads them.
    void AvisosInventarios(const QString& activos, const QString& minimo, const QString& agotado,
                           const QString& frecuencia, const QList<int>& usuarios);
    void Suscriptores(int aviso, const QList<int>& usuarios);
    void RecargarConfiguracion();
    // Whether another workstation could write the main and the companion files now (nobody
    // holds them locked), without waiting.
    bool OtraEstacionPuedeEscribir();
    // The server database of this test in a run on the server (TestEngine.h), else empty: what a
    // child workstation needs to reach the same databases.
    QString servidorDePrueba() const { return servidor_ ? servidor_->database() : QString(); }

    QTemporaryDir carpeta;
    TSesion sesion;

private:
    std::unique_ptr<TestServerDatabase> servidor_;
    std::unique_ptr<core::TSesionInstalada> instalada_;
};

} // namespace zant::test
