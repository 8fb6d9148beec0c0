#pragma once

// The vehicles a product fits (brand, model, optional engine, a range of years) and the rules of
// the brands, models and engines catalogue they come from.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace zant::products {

inline constexpr char MensajeFormatoAnos[] = "Por favor verifica el año que tenga el formato indicado.";
inline constexpr char MensajeMarcaConProductos[] = "No se puede borrar una marca si todavia tiene productos asignados";
inline constexpr char MensajeModeloConProductos[] = "No se puede borrar un modelo si todavia tiene productos asignados";
inline constexpr char MensajeMotorConProductos[] = "No se puede borrar un motor si todavia tiene productos asignados";

// The years of a fitting as typed ("2000-2005"; "2015-0000" is 2015 to 2065) spelt out, separated
// by commas: empty when the last is before the first. Refused (text::Refusal) with the format
// message for a text that is not 9 characters, or whose years are not numbers.
QString AnosDesplegados(const QString& anos);

// A fitting of the product; `motor` none when no engine was chosen. Brand and model are needed.
void AgregarAuto(const QSqlDatabase& cnn, int producto, int marca, int modelo, std::optional<int> motor,
                 const QString& anos);
void RemoverAuto(const QSqlDatabase& cnn, int renglon);

enum class TNivelVehiculo { Marca, Modelo, Motor };

// The refusal of deleting a brand, model or engine, if any: one still named by a fitting. A brand
// or model deleted leaves its models and engines in their tables.
std::optional<QString> RechazoDeBorrado(const QSqlDatabase& cnn, TNivelVehiculo nivel, int id);
// Deletes it, checked again inside the deletion's transaction (refused with text::Refusal).
void BorrarVehiculo(const QSqlDatabase& cnn, TNivelVehiculo nivel, int id);

} // namespace zant::products
