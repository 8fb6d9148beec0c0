#pragma once

// "Cambio Masivo de Precios": the prices of whole families raised or lowered by a percentage, a
// fixed amount or both, on the chosen levels 1 to 5, leaving out the listed products. The whole
// change is one transaction: it lands whole or no price changes.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace zant::products {

inline constexpr char MensajeSinFamilias[] =
    "No se realizó ningún cambio: por favor selecciona al menos una familia a modificar, gracias.";
inline constexpr char MensajeSinCambios[] =
    "No se realizó ningún cambio: por favor selecciona al menos un precio y captura un porcentaje o una "
    "cantidad, gracias.";

struct TCambioMasivo
{
    QList<int> Familias;    // the ticked families' Ids
    QList<int> Excepciones; // products left out
    std::array<bool, 5> Niveles{}; // Precio1 .. Precio5
    std::optional<double> Porcentaje; // none: no percentage pass
    bool AumentarPorcentaje = true;
    std::optional<double> Cantidad;   // none: no amount pass
    bool AumentarCantidad = true;
};

// Why the change would do nothing, if it would: no level or no value, or no family.
std::optional<QString> CambioMasivoVacio(const TCambioMasivo& cambio);

// Runs the percentage pass on levels 1 to 5, then the amount pass on levels 1 to 5, each level
// one statement, in one transaction through the save frame; every new price is rounded to four
// decimals as every money column. Throws text::Refusal when the change would do nothing and
// core::EDocumentoNoGuardado when it was not stored (no price changed then).
void AplicarCambioMasivo(const QSqlDatabase& cnn, const TCambioMasivo& cambio);

} // namespace zant::products
