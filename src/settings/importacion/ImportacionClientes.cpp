/*
 * Turns the rows of a customer sheet into column values and then writes them to the customer
 * table. Leer must run first: it fills renglones_ with converted rows and touches no customer
 * data, so a bad cell stops the import before anything is written. Guardar then replays those rows
 * inside one document, choosing an Id and either an insert or an update by the import mode.
 * Categories, salespeople and discounts are resolved to Ids at that stage, because missing ones
 * are created in the same document as the customers.
 */
#include "settings/importacion/ImportacionClientes.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "products/ConvencionesCatalogo.h"
#include "settings/importacion/LecturaDeHoja.h"

#include <QHash>
#include <QSqlQuery>

#include <optional>

namespace zant::settings {

using products::TConsecutivo;

// One converted sheet row. The optionals tell "list not mapped" (no value) from "mapped but
// blank", which Guardar treats differently. Categoria, Descuento and Vendedor stay out of Campos
// because they need an Id that is known only while saving.
struct TImportacionClientes::TRenglon
{
    int Linea = 0;
    bool ConNombre = false;
    QString IdTexto;                  // the trimmed Id cell
    std::optional<qint64> Id;         // as a number, when not blank
    db::RowValues Campos;             // what the customer takes, new or stored
    std::optional<QString> Categoria; // the cell as it stands, when the list is mapped
    std::optional<double> Descuento;  // the percentage, when the list is mapped
    std::optional<QString> Vendedor;  // the trimmed cell, when the list is mapped
};

namespace {

// Rows of a small catalogue (categories, salespeople) by name, compared without regard to case;
// rows made during the run are found too.
class TNombresDelCatalogo
{
public:
    // Loads the whole table once, so it must be built after any delete on that table. The query
    // uses tabla_ because the parameter has already been moved from.
    TNombresDelCatalogo(const QSqlDatabase& cnn, QString tabla, TConsecutivo consecutivo)
        : cnn_(cnn), tabla_(std::move(tabla)), consecutivo_(consecutivo)
    {
        QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Id, Nombre FROM %1 ORDER BY Id").arg(tabla_));
        // Rows come by ascending Id and a name already present is not replaced, so the lowest Id
        // wins: with "General" as 1 and "GENERAL" as 4, both spellings give 1.
        while (q.next())
            if (const QString clave = q.value(1).toString().toCaseFolded(); !ids_.contains(clave)) ids_.insert(clave, q.value(0).toInt());
    }

    // A new row keeps the spelling of the first cell that named it; later cells differing only in
    // case reuse its Id. Spaces do count, as nothing is trimmed here.
    int BuscarOCrear(const QString& nombre)
    {
        const QString clave = nombre.toCaseFolded();
        if (const auto hallado = ids_.constFind(clave); hallado != ids_.constEnd()) return *hallado;
        const int id = products::NumeroDeRegistro(cnn_, consecutivo_);
        db::InsertRow(cnn_, tabla_, {{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), nombre}});
        ids_.insert(clave, id);
        return id;
    }

private:
    QSqlDatabase cnn_;
    QString tabla_;
    TConsecutivo consecutivo_;
    QHash<QString, int> ids_;
};

} // namespace

bool ClientesObligatoriosMapeados(const TMapeo& mapeo)
{
    return !mapeo.value(QStringLiteral("TxtCNombre")).isEmpty();
}

// Neither Leer nor Guardar checks this. In the update mode without a mapped Id no row can match a
// stored customer, and each would be inserted as new.
bool IdDeClienteMapeado(const TMapeo& mapeo)
{
    return !mapeo.value(QStringLiteral("TxtCId")).isEmpty();
}

TImportacionClientes::TImportacionClientes(TModoImportacion modo, TMapeo mapeo) : modo_(modo), mapeo_(std::move(mapeo)) {}

// Defined here because destroying the list needs the complete TRenglon, which the header only
// declares.
TImportacionClientes::~TImportacionClientes() = default;

// Starts from an empty list, so calling it again replaces the earlier rows instead of adding to
// them.
void TImportacionClientes::Leer(const files::WorkbookSheet& hoja, const TAvanceDeLectura& avance)
{
    renglones_.clear();
    LeerHoja(hoja, mapeo_, avance, [&](const TCeldasDeRenglon& celda, int linea) {
        TRenglon r;
        r.Linea = linea;
        r.ConNombre = !celda.Texto("TxtCNombre").isEmpty();
        // A row without a name is dropped before its other cells are converted, so a bad number in
        // it cannot stop the import. This is also why HayRegistros only needs to test for an empty
        // list.
        if (!r.ConNombre) return;
        const auto cortado = [&](const char* campo) { return text::Trim(celda.Texto(campo)).left(250); };
        if (celda.Mapeado("TxtCId")) {
            r.IdTexto = text::Trim(celda.Texto("TxtCId"));
            // The delete-all mode takes the cell as the Id: a blank one has no number.
            if (!r.IdTexto.isEmpty() || modo_ == TModoImportacion::BorrarTodo) r.Id = celda.Entero("TxtCId");
        }
        r.Campos.append({QStringLiteral("Nombre"), cortado("TxtCNombre")});
        // Each pair is the field's key and the customer column it fills. An unmapped field adds no
        // column, so an update leaves the stored value alone, while a mapped blank cell overwrites
        // it with empty text.
        for (const auto& [campo, columna] :
             {std::pair{"TxtCTelefono", "Telefono"}, std::pair{"TxtCCorreo", "Correo"}, std::pair{"TxtCRazonSocial", "RazonSocial"},
              std::pair{"TxtCRFC", "RFC"}, std::pair{"TxtCCalle", "Direccion"}, std::pair{"TxtCNumeroExt", "Numeroext"},
              std::pair{"TxtCNumeroInt", "Numeroint"}, std::pair{"TxtCColonia", "Colonia"}, std::pair{"TxtCLocalidad", "Localidad"},
              std::pair{"TxtCMunicipio", "Ciudad"}, std::pair{"TxtCEstado", "Estado"}, std::pair{"TxtCCP", "CP"},
              std::pair{"TxtCReferencia", "Referencia"}})
            if (celda.Mapeado(campo)) r.Campos.append({QString::fromLatin1(columna), cortado(campo)});
        if (celda.Mapeado("TxtCCorreo2")) r.Campos.append({QStringLiteral("Correo2"), text::Trim(celda.Texto("TxtCCorreo2"))});
        // Only the exact text "Si", once trimmed, grants credit; "SI", "Sí" or a blank cell store
        // false.
        if (celda.Mapeado("TxtCCredito"))
            r.Campos.append({QStringLiteral("Credito"), db::dbBool(text::Trim(celda.Texto("TxtCCredito")) == QLatin1String("Si"))});
        if (celda.Mapeado("TxtCLimiteCredito")) {
            const QString limite = cortado("TxtCLimiteCredito");
            // A blank limit is stored as NULL rather than 0, so on an update it removes the
            // earlier limit.
            r.Campos.append({QStringLiteral("LimiteCredito"), limite.isEmpty() ? QVariant() : QVariant(db::dbMoney(text::StrToFloat(limite)))});
        }
        for (const auto& [campo, columna] : {std::pair{"TxtCDiasCredito", "DiasCredito"}, std::pair{"TxtCPrecio", "Precio"}})
            if (celda.Mapeado(campo))
                r.Campos.append({QString::fromLatin1(columna), celda.ConValor(campo) ? QVariant(celda.Entero(campo)) : QVariant()});
        if (celda.Mapeado("TxtCTipoPagoPlazos")) {
            static const QHash<QString, QString> plazos{{QStringLiteral("S"), QStringLiteral("Semanal")},
                                                        {QStringLiteral("Q"), QStringLiteral("Quincenal")},
                                                        {QStringLiteral("M"), QStringLiteral("Mensual")}};
            // Only the capitals S, Q and M are known, so "Q" gives "Quincenal". For other text the
            // column is left out and an update keeps the stored term.
            const QString plazo = plazos.value(text::Trim(celda.Texto("TxtCTipoPagoPlazos")));
            if (!plazo.isEmpty()) r.Campos.append({QStringLiteral("TipoDePagoPlazos"), plazo});
        }
        if (celda.Mapeado("TxtCCategoria")) r.Categoria = celda.Texto("TxtCCategoria");
        if (celda.Mapeado("TxtCDescuento")) r.Descuento = text::StrToFloat(text::Trim(celda.Texto("TxtCDescuento")));
        if (celda.Mapeado("TxtCVendedor")) r.Vendedor = text::Trim(celda.Texto("TxtCVendedor"));
        renglones_.append(std::move(r));
    });
}

bool TImportacionClientes::HayRegistros() const
{
    return !renglones_.isEmpty();
}

void TImportacionClientes::Guardar(const QSqlDatabase& cnn) const
{
    core::TGuardado guardado{cnn};
    guardado.Mensaje = [](const QString& paso, const QString&) { return QString::fromUtf8(MensajeInterrumpido) + paso; };
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& c = documento.Conexion();
        const QString tabla = QStringLiteral("tbl_app_clientes");
        documento.Paso(QStringLiteral("2"));
        // The deletes have to come before the catalogues and Ids are loaded, or the maps would
        // still offer categories that no longer exist. Salespeople and discounts are kept in this
        // mode too.
        if (modo_ == TModoImportacion::BorrarTodo) {
            db::exec(c, QStringLiteral("DELETE FROM tbl_app_clientes"));
            db::exec(c, QStringLiteral("DELETE FROM tbl_app_CategoriasClientes"));
        }
        TNombresDelCatalogo categorias(c, QStringLiteral("Tbl_App_CategoriasClientes"), TConsecutivo::ConsecutivoCategoriasClientes);
        TNombresDelCatalogo vendedores(c, QStringLiteral("tbl_app_vendedores"), TConsecutivo::ConsecutivoVendedores);
        const bool conCategoria = !mapeo_.value(QStringLiteral("TxtCCategoria")).isEmpty();
        // With the category list mapped every row brings its own category, so the 0 is not used.
        // Otherwise "General" is found or created up front, whatever the mode.
        const int categoriaGeneral = conCategoria ? 0 : categorias.BuscarOCrear(QStringLiteral("General"));
        // Discounts are matched by their exact percentage, not by name; of several with the same
        // percentage the lowest Id is taken.
        QHash<double, int> descuentos;
        {
            QSqlQuery q = db::exec(c, QStringLiteral("SELECT Id, Descuento FROM tbl_app_descuentos ORDER BY Id"));
            while (q.next())
                if (!descuentos.contains(q.value(1).toDouble())) descuentos.insert(q.value(1).toDouble(), q.value(0).toInt());
        }
        // Serves as a set of the Ids in use, and mayor is the highest of them. Both are kept up to
        // date during the loop; with an empty table the first number given from mayor is 1.
        QHash<qint64, bool> ids;
        qint64 mayor = 0;
        {
            QSqlQuery q = db::exec(c, QStringLiteral("SELECT Id FROM tbl_app_clientes"));
            while (q.next()) {
                ids.insert(q.value(0).toLongLong(), true);
                mayor = std::max(mayor, q.value(0).toLongLong());
            }
        }

        qint64 consecutivo = 1;
        for (const TRenglon& r : renglones_) {
            documento.Paso(QString::number(r.Linea));
            bool existente = false;
            qint64 id = 0;
            switch (modo_) {
            // In this mode Leer gives either every row an Id or, with the list unmapped, none, so
            // the numbers counted from 1 do not mix with Ids from the sheet.
            case TModoImportacion::BorrarTodo: id = r.Id ? *r.Id : consecutivo++; break;
            case TModoImportacion::Actualizar:
                // A row updates only when its Id is stored and its text is not "0". Otherwise it
                // becomes a new customer with the next number, not the sheet's: with 40 as the
                // highest Id, an unknown 75 is inserted as 41.
                existente = r.Id && ids.contains(*r.Id) && r.IdTexto != QLatin1String("0");
                id = existente ? *r.Id : mayor + 1;
                break;
            // The sheet's Id is kept when it is free, else the next number is used. With 40 as the
            // highest, a free 75 stays 75 and a following blank one gets 76; a second 75 is
            // renumbered as well.
            case TModoImportacion::AgregarTodos: id = r.Id && !ids.contains(*r.Id) ? *r.Id : mayor + 1; break;
            }
            db::RowValues fila = r.Campos;
            if (r.Categoria)
                fila.append({QStringLiteral("Categoria"), categorias.BuscarOCrear(*r.Categoria)});
            else if (!existente)
                fila.append({QStringLiteral("Categoria"), categoriaGeneral});
            if (r.Descuento) {
                // Zero and negative percentages mean no discount and store 0. A positive one not
                // yet known creates a discount row, which later rows with the same percentage
                // share.
                int descuento = 0;
                if (*r.Descuento > 0) {
                    if (const auto hallado = descuentos.constFind(*r.Descuento); hallado != descuentos.constEnd()) {
                        descuento = *hallado;
                    } else {
                        descuento = products::NumeroDeRegistro(c, TConsecutivo::ConsecutivoDescuentos);
                        db::InsertRow(c, QStringLiteral("tbl_app_descuentos"),
                                      {{QStringLiteral("Id"), descuento},
                                       {QStringLiteral("Nombre"), QString::fromUtf8(NombreDescuentoImportado)},
                                       {QStringLiteral("Descuento"), *r.Descuento}});
                        descuentos.insert(*r.Descuento, descuento);
                    }
                }
                fila.append({QStringLiteral("Descuento"), descuento});
            } else if (!existente) {
                fila.append({QStringLiteral("Descuento"), 0});
            }
            // A mapped blank cell stores 0 and so removes the salesperson on an update. With the
            // list unmapped the column is left out, for new customers too.
            if (r.Vendedor) fila.append({QStringLiteral("Vendedor"), r.Vendedor->isEmpty() ? 0 : vendedores.BuscarOCrear(*r.Vendedor)});
            if (existente) {
                db::UpdateRow(c, tabla, fila, QStringLiteral("Id = :llave"), {{QStringLiteral("llave"), id}});
                continue;
            }
            fila.prepend({QStringLiteral("Id"), id});
            db::InsertRow(c, tabla, fila);
            // Later rows must see this Id as taken, or two new customers could receive the same
            // number.
            ids.insert(id, true);
            mayor = std::max(mayor, id);
        }
        // Realigns the customer counter with what the table now holds, since the loop picks Ids
        // without using it. An empty table gives NULL, read as 0, so 1 is stored.
        const qint64 ultimo = db::scalar(c, QStringLiteral("SELECT MAX(Id) FROM tbl_app_clientes")).toLongLong();
        db::exec(c, QStringLiteral("UPDATE tbl_app_consecutivos SET Clientes = :siguiente"), {{QStringLiteral("siguiente"), ultimo + 1}});
    });
}

} // namespace zant::settings
