#pragma once

// A test installation with the program's connections open, a session of user 1 (every right)
// and a customer with credit entries; no main window.

#include "core/Sesion.h"
#include "support/InstallationFixture.h"

#include <QDateTime>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace zant::test {

class CreditoFixture : public InstallationFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void Cliente(int id, const QString& nombre);
    // A credit entry of the customer on note `documento`, owing `saldo` of `cantidad`.
    void Entrada(int id, int cliente, int documento, double cantidad, double saldo, const QDateTime& vence);
    // A sale note of one line: `cantidad` units at `precioSIVA` with `iva` percent.
    void Nota(int id, int cliente, double cantidad, double precioSIVA, double iva);
    void Cuenta(int id, const QString& banco, const QString& cuenta, double saldo);

    void En(const QString& sql, const QVariantMap& params = {});
    QVariant Valor(const QString& sql, const QVariantMap& params = {});
    int Consecutivo(int tipo);

    TSesion sesion;

private:
    std::unique_ptr<core::TSesionInstalada> instalada_;
};

} // namespace zant::test
