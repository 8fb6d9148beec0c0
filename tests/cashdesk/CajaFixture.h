#pragma once

// The product service's fixture with sale notes laid down as the sale's save leaves them, the
// program's folders with the shipped templates, and tickets caught instead of previewed.

#include "ProductosFixture.h"

#include <QStringList>
#include <QVariantMap>

namespace zant::test {

struct TLineaDePrueba
{
    int Codigo = 0;
    double Cantidad = 1;
    double Precio = 10;    // with taxes
    double Monedero = 0;   // points earned
    int MonederoId = 0;
    int Movimiento = 0;
};

class CajaFixture : public ProductosFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A cash sale note of these lines: Total, Efectivo and EfectivoPagado their sum; more header
    // columns in `columnas`. Line Ids are given in order from 100 * nota.
    void Nota(int id, const QList<TLineaDePrueba>& lineas, const QVariantMap& columnas = {});
    // A product with its stock in the principal warehouse.
    void Articulo(int id, double existencia);
    void Monedero(int id, const QString& codigo, double cantidad);
    // A layaway of customer 5 ("Rosa Pérez"): one "Mueble" of $500 (product 1), $100 paid in
    // cash, its receipts previewed. Its number.
    int Apartado();
    double Existencia(int producto);
    int Cuantos(const QString& tabla, const QString& condicion = QStringLiteral("1 = 1"), const QVariantMap& params = {});

    // The tickets that were previewed, in order: the template's file name and its pages'
    // texts, prepared as a printer would get them.
    QStringList previsualizados;
    QStringList textosPrevisualizados;
};

} // namespace zant::test
