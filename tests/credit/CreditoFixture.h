#pragma once

// The customer windows' installation and session, with helpers for credit customers, their
// entries, sale notes and bank accounts; no main window.

#include "ClientesFixture.h"

#include <QDateTime>

namespace zant::test {

class CreditoFixture : public ClientesFixture
{
protected:
    // A customer with "Crédito" ticked.
    void ClienteConCredito(int id, const QString& nombre);
    // A credit entry of the customer on note `documento`, owing `saldo` of `cantidad`.
    void Entrada(int id, int cliente, int documento, double cantidad, double saldo, const QDateTime& vence);
    // A sale note of one line: `cantidad` units at `precioSIVA` with `iva` percent.
    void Nota(int id, int cliente, double cantidad, double precioSIVA, double iva);
    void Cuenta(int id, const QString& banco, const QString& cuenta, double saldo);
    int Consecutivo(int tipo);
};

} // namespace zant::test
