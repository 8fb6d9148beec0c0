#pragma once

// A stored purchase as its cancellation and its returns to the supplier read it: where its goods
// went, how it was paid, and its lines as they stand now (lowered by earlier returns).

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace zant::backoffice {

struct TRenglonDevolvible
{
    int Id = 0; // the line's row of tbl_app_kardexCompras
    int Codigo = 0;
    QString Nombre;
    double Cantidad = 0;
    double Precio = 0; // landed unit cost
};

struct TCompraDevolvible
{
    int Id = 0;
    int Almacen = 0;
    bool Credito = false;
    QList<TRenglonDevolvible> Renglones; // in the order they were stored

    const TRenglonDevolvible* Renglon(int id) const;
};

// The purchase N with its lines; none when no purchase of that number is stored.
std::optional<TCompraDevolvible> LeerCompraDevolvible(const QSqlDatabase& cnn, int compra);

// The stored purchases, newest first: Id, Fecha, Total, Serie, Documento, UUID.
QSqlQuery ComprasDelHistorial(const QSqlDatabase& cnn);

} // namespace zant::backoffice
