#pragma once

// The list of products that a window builds up before acting on them all (the offer's products,
// the SAT key picker's mass assignment): a title row, the listed products and always one empty
// last row, which is the current one after each addition.

#include <QList>
#include <QString>
#include <QTableWidget>

namespace zant::products {

class TListaDeProductos : public QTableWidget
{
    Q_OBJECT

public:
    // `conCantidad` adds the column "Cantidad".
    TListaDeProductos(bool conCantidad, QWidget* parent = nullptr);

    // Writes the product into the empty last row and adds a new empty one.
    void Agregar(int id, const QString& nombre, const QString& cantidad = {});
    // Back to the title row and one empty row.
    void Limpiar();
    // Removes a listed row (the empty last row stays).
    void Quitar(int fila);
    // The titles of the code and name columns.
    void PonerTitulos(const QString& codigo, const QString& nombre);
    // The first column shows each row's number, from 1.
    void NumerarRenglones(int ancho);

    struct TRenglon
    {
        QString Codigo;
        QString Nombre;
        QString Cantidad;
    };
    // The listed rows, the empty last row left out.
    QList<TRenglon> Renglones() const;

private:
    QString texto(int fila, int columna) const;
    void agregarVacio();

    bool conCantidad_;
    bool numerados_ = false;
};

} // namespace zant::products
