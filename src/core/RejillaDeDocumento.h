#pragma once

// A grid's model over a document in progress (core/DocumentoEnCurso.h): a table that follows the
// document's lines through its observer and only formats them. A document's grid names its
// columns once (title and kind) and says what a cell holds; amounts go to the view as numbers and
// show through the money-cell delegate (platform/ui/MoneyDelegate.h), texts as they are. The view
// hides the columns it does not show; the model keeps them.
//
//     class TRejillaCompra : public core::TRejillaDeDocumento
//     {
//     public:
//         explicit TRejillaCompra(TCompraEnCurso& compra)
//             : TRejillaDeDocumento(compra, {{"Cant.", TClase::Numero}, {"Producto"}, {"Costo", TClase::Importe}})
//             , compra_(compra)
//         {
//         }
//         int Lineas() const override { return compra_.Lineas(); }
//         QVariant Valor(int linea, int columna) const override; // a QString, or a double for "Costo"
//     private:
//         TCompraEnCurso& compra_;
//     };
//     ...
//     rejilla->MostrarEn(vista); // the model and the delegates of its amount columns

#include "core/DocumentoEnCurso.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

class QTableView;

namespace zant::core {

class TRejillaDeDocumento : public QAbstractTableModel, private IObservadorDeLineas
{
    Q_OBJECT

public:
    // How a column's cells read: a text on the left, a number as text on the right, an amount
    // (a number the delegate shows as money) on the right.
    enum class TClase { Texto, Numero, Importe };
    struct TColumna
    {
        const char* Titulo = ""; // UTF-8
        TClase Clase = TClase::Texto;
    };

    // Follows `documento` while it lives; the document outlives it. With `filaDeEntrada` an empty
    // row stands after the lines, where the next one is typed.
    TRejillaDeDocumento(TLineasObservadas& documento, QList<TColumna> columnas, bool filaDeEntrada = false,
                        QObject* parent = nullptr);
    ~TRejillaDeDocumento() override;

    // The document's lines.
    virtual int Lineas() const = 0;
    // The text a cell of line `linea` shows (an amount as money); empty outside the lines.
    QString Texto(int linea, int columna) const;
    // `vista` shows this model, its amount columns through the money-cell delegate.
    void MostrarEn(QTableView* vista);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The document changed (once per operation): its totals are to be shown again.
    void DocumentoCambiado();

protected:
    // What a cell of a line holds: a QString, or a number for an amount column (an empty
    // QVariant: an empty cell). `linea` and `columna` are always inside the document.
    virtual QVariant Valor(int linea, int columna) const = 0;

private:
    void AntesDeAgregar(int primera, int ultima) override;
    void TrasAgregar() override;
    void AntesDeQuitar(int primera, int ultima) override;
    void TrasQuitar() override;
    void AntesDeVaciar() override;
    void TrasVaciar() override;
    void Cambiadas(int primera, int ultima) override;
    void AlTerminar() override;

    TLineasObservadas& documento_;
    QList<TColumna> columnas_;
    bool filaDeEntrada_;
};

} // namespace zant::core
