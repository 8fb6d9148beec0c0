#pragma once

// Rules shared by the editing screens of every catalogue: the numeric key filter of money and
// quantity boxes, Enter saving the row of an editable grid, new row numbers from
// Tbl_app_Consecutivos2, and long text columns shown as 255 characters. Date ranges are passed
// to statements with db::periodStart / db::periodEnd.

#include "core/EnterEnRejilla.h"

#include <QSqlDatabase>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
namespace zant::db {
class Dataset;
}
class QLineEdit;

namespace zant::products {

// Accepts Backspace, digits, one decimal separator of the workstation and, with `conMenos`, the
// minus sign anywhere; every other typed character is dropped (Ctrl+V typed in the box too).
// Entered, the box selects its whole text, so that typing replaces it; Ctrl+A selects all.
void FiltroNumerico(QLineEdit* caja, bool conMenos = false);

using core::EnterGuardaRenglon;

// Counter kinds of Tbl_app_Consecutivos2 that number catalogue rows and documents.
enum class TConsecutivo {
    ConsecutivoFamilias = 1,
    ConsecutivoProveedores = 2,
    ConsecutivoDescuentos = 4,
    ConsecutivoVendedores = 5,
    ConsecutivoCategoriasClientes = 6,
    ConsecutivoUsuarios = 7,
    ConsecutivoAlmacenes = 8,
    ConsecutivoCategoriasFinanzas = 9,
    ConsecutivoCategoriasMateriales = 10,
    ConsecutivoCredito = 11,
    ConsecutivoCuentasBancos = 12,
    ConsecutivoMateriales = 13,
    ConsecutivoOrdenesDeTrabajo = 14,
    ConsecutivoPasivos = 15,
    ConsecutivoOrdenesDeCompra = 16,
    ConsecutivoApartados = 17,
    ConsecutivoCambios = 18,
    ConsecutivoCompras = 19,
    ConsecutivoCotizaciones = 20,
    ConsecutivoPagosCredito = 21,
    ConsecutivoEntregasMercancia = 22,
    ConsecutivoInventariosFisicos = 23,
    ConsecutivoOfertas = 24,
    ConsecutivoPagosApartados = 25,
    ConsecutivoTraspasosSucursales = 26,
    ConsecutivoTraspasosAlmacenes = 27,
    ConsecutivoCuentasPorPagar = 28,
    ConsecutivoFolioPagosCFDI = 29,
    ConsecutivoPagosCFDI = 30,
    ConsecutivoCodigosDeBarras = 31,
    ConsecutivoSubProductos = 32,
    ConsecutivoComponentes = 33,
    ConsecutivoPerfilesUsuarios = 34,
    ConsecutivoMarcas = 35,
    ConsecutivoModelos = 36,
    ConsecutivoMotores = 37
};

// The number of a row being saved: `idActual` when it is not 0, otherwise the counter's next
// number, the counter moving on. Call it inside the transaction that writes the row (the
// document's, core::GuardarRegistro's), so that two workstations never take one number and a failed
// write gives it back; alone it takes the number in a transaction of its own. Throws db::DbError
// when the counter row is missing.
int NumeroDeRegistro(const QSqlDatabase& cnn, TConsecutivo tipo, int idActual = 0);

// The before-save rule of a catalogue dataset: a new row (Id 0 or empty) takes the counter's next
// number, then `antesDeGuardar` (when given) completes the row. The row, its number and what
// `despuesDeEscribir` writes land in one transaction.
void NumerarAlGuardar(db::Dataset& datos, TConsecutivo tipo, std::function<void(db::Dataset&)> antesDeGuardar = {},
                      std::function<void(db::Dataset&)> despuesDeEscribir = {});

// Columns of the one-row counter table tbl_app_consecutivos.
enum class TColumnaConsecutivo { Notas, Clientes, Monederos, Remisiones, Vales, OrdenesProduccion };

// The column's next number, the column moving on by one. Call it inside the transaction that uses
// the number, as NumeroDeRegistro. Throws db::DbError when the counter row is missing.
qint64 TomarConsecutivo(const QSqlDatabase& cnn, TColumnaConsecutivo columna);

// The text a grid shows for a long text column.
QString TextoDeMemo(const QString& valor);

// Shows a memo column of a grid as TextoDeMemo: view->setItemDelegateForColumn(n, new ...).
class TDelegadoMemo : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// A number typed in a grid cell: the editor takes the numeric key filter, and the cell receives a
// number (an empty cell is 0), never a text that a number column would keep as text. With
// `conMenos` the editor takes a minus sign too.
class TDelegadoNumerico : public QStyledItemDelegate
{
public:
    explicit TDelegadoNumerico(bool entero, QObject* parent = nullptr, bool conMenos = false);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    bool entero_;
    bool conMenos_;
};

// Shows a stored date (or date and time) column as dd/mm/yyyy.
class TDelegadoFecha : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace zant::products
