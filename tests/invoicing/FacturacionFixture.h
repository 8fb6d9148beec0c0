#pragma once

// A temporary installation (fresh databases, SAT's catalogues in the annex) on the connections the
// invoicing uses, and a session over it; no main window.

#include "core/Sesion.h"
#include "support/InstallationFixture.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace zant::test {

class FacturacionFixture : public InstallationFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The stored text of a numbered setting, of a named one, and a statement's first value.
    QString Ajuste(int id);
    QString AjusteConNombre(const QString& nombre);
    QVariant Valor(const QString& sql, const QVariantMap& params = {});
    void Ejecutar(const QString& sql, const QVariantMap& params = {});

    TSesion sesion;

private:
    std::unique_ptr<core::TSesionInstalada> instalada_;
};

} // namespace zant::test
