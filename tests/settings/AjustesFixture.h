#pragma once

// A temporary installation with the workstation's settings in a file of its own (as on a till
// that shares the company's database), a session loaded from both stores, and the settings
// screen when a test asks for it.

#include "core/Sesion.h"
#include "settings/Configuracion.h"
#include "support/InstallationFixture.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace zant::test {

class AjustesFixture : public InstallationFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings loaded again from both stores, as at start.
    void CargarSesion();
    TFrmConfiguracion& Pantalla();
    void CerrarPantalla();

    QString Ajuste(int id);        // company-wide store
    QString AjusteLocal(int id);   // workstation store
    QString CantidadDefault();
    QVariant Valor(const QString& sql, const QVariantMap& params = {});
    void Ejecutar(const QString& sql, const QVariantMap& params = {});
    void EjecutarLocal(const QString& sql, const QVariantMap& params = {});
    QString ArchivoEstacion();

    TSesion sesion;

private:
    std::unique_ptr<core::TSesionInstalada> instalada_;
    std::unique_ptr<TFrmConfiguracion> pantalla_;
};

} // namespace zant::test
