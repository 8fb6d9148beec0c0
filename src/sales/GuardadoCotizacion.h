#pragma once

// Quotations: a sale rung up on the sales screen and kept under a name, to be printed for the
// customer and charged later. The save writes its number (counter 20), header and lines in one
// commit; replacing a quotation of the same name removes the old one in that same commit, so a
// failed replacement leaves it whole and two tills never take one number. It shows no dialog.

#include "core/GuardadoDeDocumento.h"
#include "sales/Venta.h"
#include "sales/VentaEnCurso.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zant::sales {

// The status a quotation is saved with; the follow-up changes it.
inline constexpr char StatusCotizacionActiva[] = "Activa";

struct TCotizacion
{
    QString Nombre;
    int Cliente = 0;  // 0 = none
    int Vendedor = 0; // 0 = none
    double Total = 0; // the sale's total with taxes
    double Efectivo = 0; // the discount the screen shows, as a negative amount; 0 when hidden
    QList<TLineaVenta> Lineas;
};

// A stored quotation as the sales screen takes it back.
struct TCotizacionGuardada
{
    int Id = 0;
    QDateTime Fecha;
    int Cliente = 0;
    QList<TLineaNueva> Lineas; // generic lines come back as "00", their product column "00/"
};

// One entry of the quotation list: "Id - Nombre - Fecha NomCliente".
struct TEntradaDeCotizacion
{
    int Id = 0;
    QString Texto;
};

class GuardadoCotizacion
{
public:
    // The number of the quotation of that name; none when there is none.
    static std::optional<int> Existente(const QString& nombre);

    // Stores the quotation under a new number and returns it; `reemplazar`: the quotation of the
    // same name goes in the same commit. Refuses (text::Refusal), before anything is written, an
    // empty name, a phone top-up line (it would come back as goods) and a name taken when not
    // replacing. Throws core::EDocumentoNoGuardado.
    int Guardar(const TCotizacion& cotizacion, bool reemplazar) const;

    // The quotation's header and lines, in one commit.
    static void Borrar(int id);
};

// The quotations dated within the last `dias` days before `ahora` (none: all), newest first.
QList<TEntradaDeCotizacion> ListaDeCotizaciones(std::optional<int> dias, const QDateTime& ahora);

// The quotation with its lines in stored order; none when it is gone.
std::optional<TCotizacionGuardada> LeerCotizacion(int id);

// The name a quotation of that customer is proposed under: "Juan Pérez_16_12_2026_18_05".
QString NombrePropuesto(const QString& cliente, const QDateTime& ahora);

// The stored product code of a sale line: the product Id, -1 for a generic article with IVA.
int CodigoDeCotizacion(const QString& codigo);

} // namespace zant::sales
