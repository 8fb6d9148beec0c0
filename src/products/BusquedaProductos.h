#pragma once

// The product finder's searches as plain statements, and the rows of a result as the finder's
// grid shows them. Typed text always reaches a statement as a parameter; "contains" patterns
// escape the user's %, _ and \.

#include <QAbstractTableModel>
#include <QColor>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <optional>

namespace zant::products {

// "`columna` contains the text of :`parametro`" (bound as db::likeContains), case folded as the
// original engine compared text.
QString CondicionContiene(const QString& columna, const QString& parametro);

struct TSentencia
{
    QString Sql;
    QVariantMap Parametros;
};

// The general tab's name search.
struct TCriteriosPorNombre
{
    QString Nombre;     // contained in the name; empty: every product that has a name
    QString InfoExtra;  // contained in Descripcion when not blank (taken untrimmed)
    int Familia = 0;    // 0: any family
    bool SoloActivos = false;
    std::optional<int> Almacen; // the stock column of that warehouse instead of the product's own
};

// The auto-parts tab's search by vehicle.
struct TCriteriosDePartes
{
    std::optional<int> Modelo;
    std::optional<int> Motor;
    QString Ano;                 // 2 or 4 characters; other lengths add no condition
    std::optional<int> Familia;  // a selected entry of the family list ("--" is 0)
    QString Descripcion;         // contained in Nombre or descripcion
};

// "The name contains the text" over the products aliased A: from three characters on the names'
// trigram index drives the read (Desde goes right before the product table in FROM).
struct TFiltroDeNombre
{
    QString Desde;
    QString Condicion;
    QVariantMap Parametros;
};
TFiltroDeNombre NombreContiene(const QString& texto);

// The rows of QBusqueda (tbl_app_productos with its family and the five price texts).
TSentencia BusquedaPorNombre(const TCriteriosPorNombre& criterios);
// The typed text as one phrase of the name index (its own quotes doubled): it matches the names
// that contain the text.
QString FraseDeTrigramas(const QString& texto);
// Enter in the code box: the reads tried in turn until one finds rows.
QList<TSentencia> BusquedaPorCodigo(const QString& codigo, bool barrasPrioritario, bool soloActivos);
// The one product of a part chosen on the auto-parts tab.
TSentencia BusquedaPorId(int id);

// Rows of View_partes2 with the place text Ubi.
TSentencia PartesPorVehiculo(const TCriteriosDePartes& criterios);
// The general parts search: the box's text cut at each blank, the first nine words each
// contained in Datos; nullopt when the trimmed text is empty.
std::optional<TSentencia> PartesPorPalabras(const QString& texto);
// The parts whose Equivalencia matches a part's stored Equivalencia, taken as a pattern.
TSentencia PartesEquivalentes(const QVariant& equivalencia);
// A product typed into a code box: the one whose Id is the text (when it is a number) or whose
// barcode or supplier code equals it. The text is compared, never used as a pattern.
struct TProductoBreve
{
    int Id = 0;
    QString Nombre;
};
std::optional<TProductoBreve> ProductoPorCodigo(const QSqlDatabase& cnn, const QString& codigo);
// The same among the active products; a code none of them has is then looked up among the extra
// barcodes (tbl_app_CodigosDeBarras), whose product is taken by its Id alone.
std::optional<TProductoBreve> ProductoActivoPorCodigo(const QSqlDatabase& cnn, const QString& codigo);
// Any product, active or not, by ProductoPorCodigo, else the one an extra barcode names.
std::optional<TProductoBreve> ProductoPorCodigoOBarrasExtra(const QSqlDatabase& cnn, const QString& codigo);

// The year a 2- or 4-character year box stands for (10 is 2010, 31 is 1931); empty otherwise.
QString AnoDeLaCaja(const QString& caja);

// A column of a result grid: its title, the row's field and a width (0: as wide as it needs).
struct TColumna
{
    QString Titulo;
    QString Campo;
    int Ancho = 0;
    Qt::Alignment Alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};

// A read-only result, fetched in batches as the grid scrolls (a search over the whole catalogue
// reads only what is shown). For the product finder's rows the price texts Precio1CIVA ...
// Precio5CIVA are worked out by TProducto at the given VAT rate: the price the till charges.
class TResultadoBusqueda : public QAbstractTableModel
{
    Q_OBJECT

public:
    TResultadoBusqueda(QList<TColumna> columnas, QObject* parent = nullptr);

    // Runs the statement and reads its first rows; throws db::DbError.
    void Abrir(const QSqlDatabase& cnn, const TSentencia& sentencia);
    void Cerrar();
    // Price texts at this rate for the rows read from now on; off for other results.
    void CalcularPrecios(std::optional<double> iva) { iva_ = iva; }
    // Reads every row still pending.
    void LeerTodo();

    // The row with every column of its statement (and the price texts).
    QSqlRecord Renglon(int fila) const;
    QVariant Valor(int fila, const QString& campo) const;
    int Columna(const QString& campo) const; // of the grid; -1 when it shows no such column
    const QList<TColumna>& Columnas() const { return columnas_; }
    // The background of a row; an invalid colour leaves the grid's own.
    std::function<QColor(const TResultadoBusqueda& resultado, int fila)> ColorDeRenglon;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void leer(int cuantos);
    bool esPrecio(int campo) const;
    void calcularPrecios(int fila) const;
    int indiceDeCampo(const QString& campo) const;

    QList<TColumna> columnas_;
    QList<int> indices_; // field index of each grid column, -1 when the rows lack it
    QSqlQuery consulta_;
    QSqlRecord plantilla_;
    mutable QVector<QVector<QVariant>> renglones_; // price texts filled in when first read
    bool pendientes_ = false;
    std::optional<double> iva_;
};

// The grid columns of the finder's general tab and of its auto-parts tab.
QList<TColumna> ColumnasDeProductos();
QList<TColumna> ColumnasDePartes();

// The price text of a level as the finder shows it: thousands separators and two decimals.
QString TextoDePrecio(double precio);

} // namespace zant::products
