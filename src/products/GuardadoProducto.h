#pragma once

// The save of the product catalogue: the checks of "Aceptar", the automatic Id, the row and its
// history written in one transaction; and the steps around every post of the catalogue's
// product rows (whoever posts them: "Aceptar", list editing, a kit's cost): empty numbers become
// 0, a stock adjustment line when the user typed another stock than the row showed, price and
// cost history rows, the cloud flags cleared. No dialog: refusals and failures travel as
// exceptions.

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

namespace zant::db {
class Dataset;
}

namespace zant::products {

inline constexpr char MensajeCapturaId[] = "Por favor captura el Id del producto, Gracias!";
inline constexpr char MensajeFaltanDatos[] =
    "Te faltan datos importantes (Nombre, Familia, Precio 1, Mínimo, Máximo, Proveedor o Costo)";
inline constexpr char MensajeBarrasRepetido[] =
    "Ya existe un código de barras, o un Id, o un código de proveedor igual al código de barras "
    "seleccionado, por favor selecciona uno diferente, Gracias!";
inline constexpr char MensajeProveedorRepetido[] =
    "Ya existe un código de barras, o un Id, o un código de proveedor igual al código de proveedor "
    "seleccionado, por favor selecciona uno diferente, Gracias!";
inline constexpr char MensajeIdRepetido[] =
    "Ya existe un id igual al capturado, por favor selecciona uno diferente, Gracias!";
inline constexpr char MensajeIEPSTasa[] =
    "El IEPS capturado no es correcto, los únicos valores válidos para Tasa de IEPS son los "
    "siguientes: 26.5% 30% 53% 50% 160% 30.4% 25% 9% 8% 7% 6% 3% 0%";
inline constexpr char MensajeIEPSCuota[] =
    "El IEPS capturado no es correcto, el rango permitido para cuota de IEPS es de 0 a 66.5062";
inline constexpr char MensajeErrorAlGuardar[] =
    "Error al guardar el producto, si el problema persiste, envía a soporte técnico ZANT una "
    "impresión de pantalla sobre este error, Gracias!";

// The five prices and the cost of a product.
struct TPreciosYCosto
{
    std::array<double, 5> Precio{};
    double Costo = 0;
};

// The IEPS box's refusal, if any: a rate must be one of the legal rates, an amount lie between 0
// and 66.5062. An empty box is 0. A text that is not a number is refused like a wrong value.
std::optional<QString> RevisarIEPS(const QString& texto, bool cuota);

// What "Aceptar" checks, as the screen holds it.
struct TAceptarProducto
{
    bool Agregando = false;
    bool IdManual = false;         // ConfIdManual = 1
    bool PermiteRepetidos = false; // ConfPermRep not 0
    QString Id;                    // the Id box
    QString Nombre, Precio1, Costo, Minimo, Maximo;
    bool ConFamilia = false, ConProveedor = false;
    QString CodigoDeBarras, CodigoProveedor;
    QString IEPS;
    bool Cuota = false;
    // When modifying: the prices and cost when "Modificar" was pressed.
    TPreciosYCosto AlModificar;
};

// The steps around every post of the dataset of product rows. Install once; the dataset posts
// in a transaction of its own, or of the save's.
class TPosteoProducto
{
public:
    explicit TPosteoProducto(db::Dataset& productos);

    // For the next post only: the prices and cost a "Modificar" started from; each one changed
    // gets a "Catálogo de Productos" row after its "Ajustes" one.
    void HistorialDelFormulario(std::optional<TPreciosYCosto> alModificar) { formulario_ = alModificar; }

private:
    void antes(db::Dataset& d);
    void despues(db::Dataset& d);

    db::Dataset& productos_;
    TPreciosYCosto anterior_;
    double existenciaMostrada_ = 0;
    double existenciaGuardada_ = 0;
    std::optional<TPreciosYCosto> formulario_;
};

// "Aceptar": checks, takes the Id, writes `valores` (the columns no box is bound to) into the
// row being edited and posts it, all in one transaction. Returns the product's Id. Throws
// text::Refusal for a refusal and core::EDocumentoNoGuardado for a failed write; the row then
// stays in edit with what the user typed and no counter is used up.
// A product row edited in a list (the quick editor): posted through the save frame, its
// adjustment and history rows in the same commit. Throws core::EDocumentoNoGuardado; the row then
// stays in edit with what the user typed.
void GuardarRenglonDeProducto(db::Dataset& productos);

int GuardarProducto(db::Dataset& productos, TPosteoProducto& posteo, const TAceptarProducto& datos,
                    const QVariantMap& valores);

// Whether another product (not `propio`) has the Id `comoId` or the code as barcode or supplier
// code. An empty code matches no code.
bool CodigoEnUso(const QSqlDatabase& cnn, qint64 comoId, const QString& codigo, int propio);

} // namespace zant::products
