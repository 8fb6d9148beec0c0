#pragma once

// A temporary installation with the program's current folder in it, and the data module and main
// window of a start-up made on it.

#include "core/DataModule.h"
#include "core/Inicio.h"
#include "core/Principal.h"
#include "support/InstallationFixture.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace zant::test {

class CoreFixture : public InstallationFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window's creation step on the installation as it stands.
    bool Arrancar();
    // Start-up, the windows created at start-up and a login of the user as the login window
    // leaves it (user fields, notices loaded), then the main window shown and activated.
    bool IniciarSesion(int usuario = 1);
    // Closes the main window and its connections.
    void Cerrar();

    void AjusteDeInstalacion(const QString& clave, const QString& valor);
    // A statement on the installation's main (or companion) file, on a connection of the test.
    void EnPrincipal(const QString& sql, const QVariantMap& params = {});
    void EnComplementaria(const QString& sql, const QVariantMap& params = {});
    QVariant ValorEnPrincipal(const QString& sql, const QVariantMap& params = {});
    void PonerConfiguracion(int id, const QString& valor);
    // The page the help balloon holds (named after its class, "TFraAyuda..."), or null.
    static QWidget* PaginaDeLaAyuda();

    std::unique_ptr<TDataModule1> dataModule;
    std::unique_ptr<TFrmPrincipal> principal;
    std::unique_ptr<FormulariosDelSistema> formularios;

private:
    QString carpetaAnterior_;
};

} // namespace zant::test
