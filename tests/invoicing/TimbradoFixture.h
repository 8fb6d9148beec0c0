#pragma once

// An installation ready to invoice against the loopback stamping fake: the issuer (SAT's test
// taxpayer EKU9003173C9 with its certificate and key), a customer, products and sale notes, the
// provider account and the services' addresses, the shipped templates, and the shared wait window.

#include "FacturacionFixture.h"

#include "support/FakeTimbrado.h"

#include <memory>

namespace zant::test {

class TimbradoFixture : public FacturacionFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A sale note with its lines (Codigo, Nombre, Precio, PrecioSIVA, Cantidad, Iva, TotalIVA).
    struct TRenglon
    {
        int Codigo;
        const char* Nombre;
        double Precio;
        double PrecioSIVA;
        double Cantidad;
        double Iva;
        double TotalIVA;
    };
    void Nota(int id, int cliente, bool credito, const QList<TRenglon>& renglones);
    void UsarLaNube();
    int Contar(const QString& sql, const QVariantMap& params = {});

    FakeTimbrado fake;
};

} // namespace zant::test
