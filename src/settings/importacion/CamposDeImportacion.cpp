/*
 * Ties each import field to its screen controls and to a column of the remembered mapping, and
 * loads and stores that mapping. The Columna text is the link between the parts: it is the
 * database column, the key in TMapeo and the name the import classes pass when they ask for a
 * cell. MapeoRecordado loads the fields of both tabs from one row, while RecordarMapeo writes back
 * the fields it is given. Both pick the row with the lowest Id, so what one stores the other
 * finds.
 */
#include "settings/importacion/CamposDeImportacion.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace zant::settings {

namespace {

// TImportacionProductos asks for cells by the literal Columna text, so renaming one here means
// changing the table and those literals too. The key is not always the list's name: the list
// "txtprecio" has the key "Precio1". The size is fixed at 33: an extra entry does not compile, and
// a missing one would leave a last entry of null pointers.
constexpr std::array<TCampoDeImportacion, 33> Productos{{
    {"ID Interno", "TxtId", "BitBtn19", "IDInterno"},
    {"Nombre de Producto", "TxtProducto", "BitBtn4", "NombreProducto"},
    {"Código de Proveedor", "txtcodproveedor", "BitBtn5", "CodigoProveedor"},
    {"Marca", "TxtMarca", "BitBtn25", "Marca"},
    {"Precios en Dólares (Si/No)", "TxtDolares", "BitBtn26", "TxtDolares"},
    {"Ganancia Precio 1", "TxtGananciaP1", "BitBtn24", "TxtGananciaP1"},
    {"Precio 1", "txtprecio", "BitBtn8", "Precio1"},
    {"Ganancia Precio 2", "TxtGananciaP2", "BitBtn50", "TxtGananciaP2"},
    {"Precio 2", "txtprecio2", "BitBtn7", "Precio2"},
    {"Cant. Mayoreo Precio 2", "TxtMayoreoP2", "BitBtn52", "TxtMayoreoP2"},
    {"Ganancia Precio 3", "TxtGananciaP3", "BitBtn53", "TxtGananciaP3"},
    {"Precio 3", "txtprecio3", "BitBtn6", "Precio3"},
    {"Cant. Mayoreo Precio 3", "TxtMayoreoP3", "BitBtn54", "TxtMayoreoP3"},
    {"Ganancia Precio 4", "TxtGananciaP4", "BitBtn55", "TxtGananciaP4"},
    {"Precio 4", "txtprecio4", "BitBtn9", "Precio4"},
    {"Cant. Mayoreo Precio 4", "TxtMayoreoP4", "BitBtn56", "TxtMayoreoP4"},
    {"Ganancia Precio 5", "TxtGananciaP5", "BitBtn57", "TxtGananciaP5"},
    {"Precio 5", "txtprecio5", "BitBtn13", "Precio5"},
    {"Cant. Mayoreo Precio 5", "TxtMayoreoP5", "BitBtn58", "TxtMayoreoP5"},
    {"Existencia", "txtexistencia", "BitBtn15", "Existencia"},
    {"Código de Barras (Utilizado para detectar registros existentes para actualizarlos)", "txtcodigobarras", "BitBtn14", "CodigoBarras"},
    {"Gravable (Si/No)", "TxtGravable", "BitBtn18", "Gravable"},
    {"Clave Prod. y Serv. SAT", "TxtClaveSAT", "BitBtn1", "TxtClaveSAT"},
    {"Unidad de Medida (SAT)", "TxtUnidad", "BitBtn20", "UnidadMedida"},
    {"Costo", "TxtCosto", "BitBtn3", "Costo"},
    {"Familia", "txtfamilia", "BitBtn12", "Familia"},
    {"IEPS", "TxtIEPS", "BitBtn21", "IEPS"},
    {"Información Extra", "TxtInfoExtra", "BitBtn23", "InformacionExtra"},
    {"Tipo de Producto (U/F/C/I)", "TxtTipo", "BitBtn10", "TipoProducto"},
    {"Proveedor", "txtproveedor", "BitBtn11", "Proveedor"},
    {"ISH", "TxtISH", "BitBtn22", "ISH"},
    {"Minimo", "TxtMinimo", "BitBtn17", "Minimo"},
    {"Máximo", "txtmaximo", "BitBtn16", "Maximo"},
}};

// In this tab the key and the list's name are the same text in every entry. TImportacionClientes
// turns the key into the customer's column itself, for example "TxtCMunicipio" into "Ciudad".
constexpr std::array<TCampoDeImportacion, 24> Clientes{{
    {"Id (No. Identificador)", "TxtCId", "BitBtn28", "TxtCId"},
    {"Categoría", "TxtCCategoria", "BitBtn47", "TxtCCategoria"},
    {"Nombre", "TxtCNombre", "BitBtn29", "TxtCNombre"},
    {"Teléfono", "TxtCTelefono", "BitBtn38", "TxtCTelefono"},
    {"Correo", "TxtCCorreo", "BitBtn49", "TxtCCorreo"},
    {"Correo 2", "TxtCCorreo2", "BitBtn48", "TxtCCorreo2"},
    {"Razón Social", "TxtCRazonSocial", "BitBtn32", "TxtCRazonSocial"},
    {"RFC", "TxtCRFC", "BitBtn31", "TxtCRFC"},
    {"Calle", "TxtCCalle", "BitBtn30", "TxtCCalle"},
    {"Numero Exterior", "TxtCNumeroExt", "BitBtn33", "TxtCNumeroExt"},
    {"Número Interior", "TxtCNumeroInt", "BitBtn37", "TxtCNumeroInt"},
    {"Colonia", "TxtCColonia", "BitBtn27", "TxtCColonia"},
    {"Localidad", "TxtCLocalidad", "BitBtn36", "TxtCLocalidad"},
    {"Municipio", "TxtCMunicipio", "BitBtn35", "TxtCMunicipio"},
    {"Estado", "TxtCEstado", "BitBtn41", "TxtCEstado"},
    {"C.P.", "TxtCCP", "BitBtn40", "TxtCCP"},
    {"Referencia", "TxtCReferencia", "BitBtn39", "TxtCReferencia"},
    {"Crédito(Si/No)", "TxtCCredito", "BitBtn34", "TxtCCredito"},
    {"Limite de Crédito", "TxtCLimiteCredito", "BitBtn42", "TxtCLimiteCredito"},
    {"Días de Crédito", "TxtCDiasCredito", "BitBtn45", "TxtCDiasCredito"},
    {"Tipo Pago Plazos(S/Q/M)", "TxtCTipoPagoPlazos", "BitBtn46", "TxtCTipoPagoPlazos"},
    {"Precio(1/2/3/4/5)", "TxtCPrecio", "BitBtn44", "TxtCPrecio"},
    {"Descuento", "TxtCDescuento", "BitBtn43", "TxtCDescuento"},
    {"Vendedor", "TxtCVendedor", "BitBtn51", "TxtCVendedor"},
}};

} // namespace

std::span<const TCampoDeImportacion> CamposDeProductos()
{
    // The span points at a constant with static storage, so callers may keep it for as long as the
    // program runs.
    return Productos;
}

std::span<const TCampoDeImportacion> CamposDeClientes()
{
    return Clientes;
}

TMapeo MapeoRecordado(const QSqlDatabase& cnn)
{
    TMapeo mapeo;
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT * FROM Tbl_Hist_ImportacionExcel ORDER BY Id LIMIT 1"));
    // With no row the hash stays empty, and looking up a field in it gives an empty string, which
    // means "not mapped".
    if (!q.next()) return mapeo;
    for (const auto& campos : {CamposDeProductos(), CamposDeClientes()})
        for (const TCampoDeImportacion& campo : campos) {
            const QString columna = QString::fromLatin1(campo.Columna);
            // Columns are read by name, so their order in the table does not matter. A NULL column
            // becomes an empty string and so counts as not mapped.
            mapeo.insert(columna, q.value(columna).toString());
        }
    return mapeo;
}

void RecordarMapeo(const QSqlDatabase& cnn, std::span<const TCampoDeImportacion> campos, const TMapeo& mapeo)
{
    db::RowValues valores;
    for (const TCampoDeImportacion& campo : campos) {
        const QString columna = QString::fromLatin1(campo.Columna);
        // A field absent from the mapping and one holding a null QString both become an empty,
        // non-null string. Every field of the tab is written, so a choice the user cleared also
        // clears the stored one.
        valores.append({columna, mapeo.value(columna, QStringLiteral("")).isNull() ? QStringLiteral("") : mapeo.value(columna)});
    }
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto& registro) {
        // The same ordering as in MapeoRecordado, so the row updated is the one that will be read
        // next time. A null result means the table has no row yet, and the first save inserts one
        // with only this tab's columns.
        const QVariant id = db::scalar(registro.Conexion(), QStringLiteral("SELECT Id FROM Tbl_Hist_ImportacionExcel ORDER BY Id LIMIT 1"));
        if (id.isNull())
            db::InsertRow(registro.Conexion(), QStringLiteral("Tbl_Hist_ImportacionExcel"), valores);
        else
            db::UpdateRow(registro.Conexion(), QStringLiteral("Tbl_Hist_ImportacionExcel"), valores, QStringLiteral("Id = :id"),
                          {{QStringLiteral("id"), id}});
    });
}

} // namespace zant::settings
