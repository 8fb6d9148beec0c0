/*
 * Turns a typed range of years into a comma-separated list, stores and removes the rows of
 * TblCat_Semejantes that tie a product to a vehicle, and guards deletions from the catalogue
 * tables. AgregarAuto writes only after the years have been spelt out and the brand and model
 * checked. A deletion runs inside core::GuardarRegistro, asks RechazoDeBorrado whether a row still
 * names the entry, and only then deletes. tablaDe supplies both the table and the column, so the
 * check and the deletion address the same level.
 */
#include "products/VehiculosProducto.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

#include <QStringList>

namespace zant::products {

namespace {

// An open range ("0000" as last year) runs for fifty years.
constexpr int AnosDeUnRangoAbierto = 50;

// The trimmed comparison refuses a number padded with blanks, such as " 200", whatever TryStrToInt
// makes of it.
int ano(const QString& texto)
{
    int valor = 0;
    if (!text::TryStrToInt(texto, valor) || texto.trimmed() != texto)
        throw text::Refusal(MensajeFormatoAnos);
    return valor;
}

struct TTabla
{
    const char* tabla;
    const char* columnaEnSemejantes;
};

// Names come from these literals because SQL cannot bind a table or a column as a parameter; only
// the id is bound.
TTabla tablaDe(TNivelVehiculo nivel)
{
    switch (nivel) {
    case TNivelVehiculo::Marca:
        return {"TblCat_Marcas", "Marca"};
    case TNivelVehiculo::Modelo:
        return {"TblCat_Modelos", "Modelo"};
    case TNivelVehiculo::Motor:
        break;
    }
    return {"TblCat_Motores", "Motor"};
}

bool hay(const QSqlDatabase& cnn, const QString& sql, int id)
{
    return db::scalar(cnn, sql, {{QStringLiteral("id"), id}}).isValid();
}

} // namespace

QString AnosDesplegados(const QString& anos)
{
    // Four characters, one separator and four more: both years are taken by position, and the
    // fifth character is not examined.
    if (anos.size() != 9)
        throw text::Refusal(MensajeFormatoAnos);
    const int primero = ano(anos.left(4));
    const QString ultimoTexto = anos.right(4);
    const int ultimo = ultimoTexto == QLatin1String("0000") ? primero + AnosDeUnRangoAbierto : ano(ultimoTexto);
    QStringList lista;
    for (int a = primero; a <= ultimo; ++a)
        lista << QString::number(a);
    return lista.join(u',');
}

void AgregarAuto(const QSqlDatabase& cnn, int producto, int marca, int modelo, std::optional<int> motor,
                 const QString& anos)
{
    const QString desplegado = AnosDesplegados(anos);
    if (marca <= 0 || modelo <= 0)
        throw text::Refusal("Por favor selecciona la marca y el modelo del auto, gracias!");
    // Ano keeps the text as typed and AnoDesplegado the list, so "2000-2002" is stored beside
    // "2000,2001,2002"; a missing engine goes in as NULL.
    db::InsertRow(cnn, QStringLiteral("TblCat_Semejantes"),
                  {{"Producto", producto},
                   {"Marca", marca},
                   {"Modelo", modelo},
                   {"Motor", motor ? QVariant(*motor) : QVariant()},
                   {"Ano", anos},
                   {"AnoDesplegado", desplegado}});
}

void RemoverAuto(const QSqlDatabase& cnn, int renglon)
{
    db::exec(cnn, QStringLiteral("DELETE FROM TblCat_Semejantes WHERE Id = :id"), {{QStringLiteral("id"), renglon}});
}

std::optional<QString> RechazoDeBorrado(const QSqlDatabase& cnn, TNivelVehiculo nivel, int id)
{
    const TTabla t = tablaDe(nivel);
    if (hay(cnn,
            QStringLiteral("SELECT Id FROM TblCat_Semejantes WHERE %1 = :id LIMIT 1")
                .arg(QLatin1String(t.columnaEnSemejantes)),
            id)) {
        switch (nivel) {
        case TNivelVehiculo::Marca:
            return QString::fromUtf8(MensajeMarcaConProductos);
        case TNivelVehiculo::Modelo:
            return QString::fromUtf8(MensajeModeloConProductos);
        case TNivelVehiculo::Motor:
            return QString::fromUtf8(MensajeMotorConProductos);
        }
    }
    return std::nullopt;
}

void BorrarVehiculo(const QSqlDatabase& cnn, TNivelVehiculo nivel, int id)
{
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        if (const auto rechazo = RechazoDeBorrado(cnn, nivel, id))
            throw text::Refusal(*rechazo);
        db::exec(cnn,
                 QStringLiteral("DELETE FROM %1 WHERE Id = :id")
                     .arg(QLatin1String(tablaDe(nivel).tabla)),
                 {{QStringLiteral("id"), id}});
    });
}

} // namespace zant::products
