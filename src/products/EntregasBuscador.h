#pragma once

// How the product finder (TFrmBuscaProductos) serves the screens that open it without knowing
// them. An opener calls FrmBuscaProductos->Buscar(kind, this[, option]) with its kind of
// products/LlamadoresDelBuscador.h; when the user chooses a product, the finder looks up the
// hand-off registered for that caller kind (`ventana`, and for the kinds that have one the
// sub-case `Opcion`) and lets it write the product into the opener.
// Each caller's folder registers its kinds from its own registration unit:
//
//     products::RegistrarEntregaDelBuscador(products::LlamadorVentas, {true, [](QWidget* abridor, const auto& eleccion) {
//         auto* ventas = qobject_cast<TFrmVentas*>(abridor);
//         if (!ventas)
//             return products::TTrasLaEntrega::SeguirAbierto;
//         ...
//         return products::TTrasLaEntrega::Cerrar;
//     }});
//
// A kind without a hand-off makes a choice do nothing: nothing is written and the finder stays
// open.

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zant::products {

// What the finder reads of the window that opened it; an opener that does not derive from it
// gets the company's rate and the products' own stock.
class TAbridorDelBuscador
{
public:
    virtual ~TAbridorDelBuscador() = default;
    // The VAT rate in percent of the price columns (the sale's own rate); none: ConfIVA.
    virtual std::optional<double> IVAConf() const { return std::nullopt; }
    // The warehouse whose stock the name search shows (the sale takes stock from another
    // warehouse); none: the product's own stock, the principal warehouse's.
    virtual std::optional<int> AlmacenDeExistencias() const { return std::nullopt; }
};

// The product chosen: the finder's result rows, with every column of its search (Id, Nombre,
// Pesado, Precio1 ... and the price texts Precio1CIVA ... Precio5CIVA).
struct TEleccionDelBuscador
{
    QSqlRecord Actual;
    // The rows selected in the general grid, in the order they were selected; the current row
    // alone when no more are selected. Only kinds that take several products read it.
    QList<QSqlRecord> Seleccionados;
    // The choice was made on the auto-parts tab.
    bool DesdeAutopartes = false;

    int Id() const;
    QString Nombre() const;
};

enum class TTrasLaEntrega { Cerrar, SeguirAbierto };

struct TEntregaDelBuscador
{
    // Inactive products are left out of every search for this kind (the sale, purchases).
    bool SoloActivos = false;
    // `abridor` is the window given to Buscar; null for the kinds that reach their window through
    // its global instance. A hand-off that finds its window gone writes nothing and closes.
    std::function<TTrasLaEntrega(QWidget* abridor, const TEleccionDelBuscador& eleccion)> Entregar;
};

// Any sub-case: the hand-off of a kind without sub-cases, or of the sub-case "any other value".
inline constexpr int CualquierOpcion = -1;

// Replaces the hand-off of the same kind and sub-case; an empty Entregar removes it.
void RegistrarEntregaDelBuscador(int ventana, TEntregaDelBuscador entrega, int opcion = CualquierOpcion);
// The hand-off of that exact sub-case, else the kind's "any" one; null when there is none.
const TEntregaDelBuscador* EntregaDelBuscador(int ventana, int opcion);

} // namespace zant::products
