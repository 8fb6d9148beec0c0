#pragma once

// A purchase capture parked under a name (Tbl_App_ComprasGuardadas and its detail): the screen's
// boxes and the grid's cells 1 to 12 as they were shown, to be reopened on any workstation and
// costed again there. Parking over a name replaces that capture in one commit; nothing deletes a
// capture otherwise. No widgets.

#include "backoffice/purchases/Compra.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zant::backoffice {

class TRejillaCompra;

inline constexpr char MensajeCompraGuardadaExiste[] = "La compra ya existe, desea sobreescribirla?";
inline constexpr char MensajeCompraGuardada[] = "La compra ha sido guardada correctamente, gracias!";
inline constexpr char PreguntaAbrirCompraGuardada[] =
    "Estas seguro de querer cargar la compra seleccionada?, esto reemplazará la captura actual.";

// A parked line: the grid's cells "Codigo" to "Precio 5" (1 to 12) as text.
struct TLineaGuardada
{
    std::array<QString, 12> Celdas;
    const QString& Celda(int columna) const { return Celdas.at(size_t(columna - 1)); }
};

// A parked capture as the purchase screen shows it.
struct TCompraGuardada
{
    QString Nombre;
    QDateTime Fecha; // when it was parked
    QString Flete, OtrosGastos, Descuento; // the boxes as typed
    QString IVA; // the purchase's VAT rate when costs carry taxes, else "0"
    int Proveedor = 0; // 0: none chosen
    QString Documento;
    bool Credito = false;
    QDateTime FechaCompra;
    int Almacen = 0; // 0: the principal warehouse
    std::optional<int> CategoriaEgresos;
    bool PreciosConImpuestos = true;
    bool Utilizar4decimales = false;
    QList<TLineaGuardada> Lineas;
};

// The grid's lines as the capture parks them.
QList<TLineaGuardada> LineasDeRejilla(const TRejillaCompra& rejilla);

// The parked VAT rate, when costs carry taxes (a rate above 0); none when they do not. Text that
// is no number raises the conversion error.
std::optional<double> IVAGuardado(const TCompraGuardada& compra);

// The parked lines as purchase lines, before anything of the screen changes: the product's current
// data by its Id (a product deleted since keeps its parked name and has no taxes and no margin),
// quantity, invoiced cost and prices from the parked texts. A cell that is no number raises the
// conversion error.
std::vector<TRenglonCompra> RenglonesGuardados(const TCompraGuardada& compra);

// A parked capture in the list: newest first.
struct TCompraEnLista
{
    int Id = 0;
    QString Nombre;
    QString Proveedor; // the supplier's name, empty when none
    QDateTime Fecha;
};
QList<TCompraEnLista> ComprasGuardadas(const QSqlDatabase& cnn);

// Whether a capture is parked under exactly that name (letter case aside, as names compare).
bool ExisteCompraGuardada(const QSqlDatabase& cnn, const QString& nombre);

// The capture parked with that Id, its lines in their order; none when there is no such capture.
std::optional<TCompraGuardada> LeerCompraGuardada(const QSqlDatabase& cnn, int id);

// Parks `compra` under its name in one commit: a capture of exactly that name is replaced, header
// and lines, by the new one. The Id of the new capture. Throws core::EDocumentoNoGuardado.
int GuardarCompraGuardada(const TCompraGuardada& compra);

} // namespace zant::backoffice
