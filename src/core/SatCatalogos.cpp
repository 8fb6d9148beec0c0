/*
 * Refills the SAT catalogue tables from CSV files, driven by one list that says which file feeds
 * which table and which source column feeds which destination. For a selected catalogue the loader
 * finds the file, resolves the source columns against its header, deletes the table's rows and
 * inserts the records through one prepared statement. The order of the catalogue's column list
 * ties this together: the INSERT's names, its marks and the bound values follow it. Problems leave
 * as exceptions, which end the run at that catalogue.
 */
#include "core/SatCatalogos.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/files/CsvReader.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

using zant::files::CsvError;
using zant::files::CsvReader;

namespace {

// How a field's text becomes the bound value. An empty field becomes NULL whatever the conversion,
// and text that a numeric conversion can't parse stops the load.
enum class Conversion {
    Texto,
    Bandera, // SAT's flags; any non-zero number is true
    Entero,
    Numero,         // decimal point, as SAT writes it
    TipoDeDivision, // the division number gives "Producto" or "Servicio"
};

// One destination column and its source. Sources are found by name in the file's header, so the
// file may order its columns differently or carry extra ones. With origenAnexo set, conversion
// plays no part.
struct Columna
{
    const char* destino;
    const char* origen;
    Conversion conversion = Conversion::Texto;
    // When set, the value is origen's text followed by this column's: a key that is unique only
    // together with its parent's (a municipality's code within its state).
    const char* origenAnexo = nullptr;
};

// The file name goes without its extension, which archivoDe adds.
struct Catalogo
{
    const char* tabla;
    const char* archivo;
    std::vector<Columna> columnas;
};

constexpr auto B = Conversion::Bandera;

// SAT's validity dates of an entry; an empty end date means it is still valid.
std::vector<Columna> conVigencia(std::vector<Columna> columnas)
{
    columnas.push_back({"VigenciaDesde", "vigencia_desde"});
    columnas.push_back({"VigenciaHasta", "vigencia_hasta"});
    return columnas;
}

// A small CFDI catalogue: a key, its text, what else it carries and its validity.
std::vector<Columna> catalogoCFDI(std::vector<Columna> propias = {})
{
    std::vector<Columna> columnas = {{"Clave", "id"}, {"Descripcion", "texto"}};
    columnas.insert(columnas.end(), propias.begin(), propias.end());
    return conVigencia(std::move(columnas));
}

// Puts the two person flags before the given columns. Inside catalogoCFDI, the CFDI uses end up as
// key, text, two flags, tax regimes and two validity dates: seven columns.
std::vector<Columna> aplicaAPersonas(std::vector<Columna> columnas = {})
{
    columnas.insert(columnas.begin(), {{"AplicaPersonaFisica", "aplica_fisica", B},
                                       {"AplicaPersonaMoral", "aplica_moral", B}});
    return columnas;
}

// Built on the first call and kept until the program ends, so the pointers ColumnaLeida holds into
// the column lists stay valid during a load.
const std::vector<Catalogo>& catalogos()
{
    // A source column may feed several destinations: division fills Tipo as a word, and
    // cve_division and Division as it stands.
    static const std::vector<Catalogo> lista = {
        {"Tbl_SAT_ClavesProductosYServicios",
         "c_ClaveProdServ",
         {{"ClaveProdServ", "id"}, {"Descripcion", "texto"}, {"Estimulo", "estimulo_frontera", B}}},
        {"Tbl_SAT_Clasif_ClavesProductosYServicios",
         "c_ClaveProdServ_clases",
         {{"Tipo", "division", Conversion::TipoDeDivision},
          {"cve_division", "division"},
          {"Division", "division"},
          {"cve_grupo", "grupo"},
          {"Grupo", "grupo"},
          {"cve_clase", "clase"},
          {"Clase", "texto"}}},
        {"Tbl_SAT_Unidades",
         "c_ClaveUnidad",
         {{"ClaveUnidad", "id"},
          {"Nombre", "texto"},
          {"Simbolo", "simbolo"},
          {"Descripcion", "descripcion"}}},
        {"tbl_App_Paises", "c_Pais", {{"Codigo", "id"}, {"Pais", "texto"}}},
        {"tbl_Sat_Estados",
         "c_Estado",
         {{"c_Estado", "estado"}, {"c_Pais", "pais"}, {"NombreEstado", "texto"}}},
        {"tbl_sat_municipios",
         "c_Municipio",
         {{"c_Municipio", "municipio"},
          {"c_Estado", "estado"},
          {"Descripcion", "texto"},
          {"ClaveUnica", "estado", Conversion::Texto, "municipio"}}},
        {"tbl_sat_localidades",
         "c_Localidad",
         {{"c_Localidad", "localidad"},
          {"c_Estado", "estado"},
          {"c_Descripcion", "texto"},
          {"claveunica", "estado", Conversion::Texto, "localidad"}}},
        {"Tbl_Sat_Colonias",
         "c_Colonia",
         {{"c_Colonia", "colonia"},
          {"c_CodigoPostal", "codigo_postal"},
          {"Nombre", "texto"},
          {"claveunica", "codigo_postal", Conversion::Texto, "colonia"}}},
        {"Tbl_SAT_CodigosPostales", "c_CodigoPostal",
         conVigencia({{"c_CodigoPostal", "id"},
                      {"c_Estado", "estado"},
                      {"c_Municipio", "municipio"},
                      {"c_Localidad", "localidad"},
                      {"EstimuloFranjaFronteriza", "estimulo_frontera", Conversion::Entero},
                      {"HusoHorario", "huso_descripcion"}})},
        {"Tbl_SAT_FormasDePago", "c_FormaPago",
         catalogoCFDI({
             {"Bancarizado", "es_bancarizado", B},
             {"RequiereNumeroOperacion", "requiere_numero_operacion", B},
             {"PermiteRFCBancoOrdenante", "permite_banco_ordenante_rfc", B},
             {"PermiteCuentaOrdenante", "permite_cuenta_ordenante", B},
             {"PatronCuentaOrdenante", "patron_cuenta_ordenante"},
             {"PermiteRFCBancoBeneficiario", "permite_banco_beneficiario_rfc", B},
             {"PermiteCuentaBeneficiario", "permite_cuenta_beneficiario", B},
             {"PatronCuentaBeneficiario", "patron_cuenta_beneficiario"},
             {"PermiteTipoCadenaPago", "permite_tipo_cadena_pago", B},
             {"RequiereNombreBancoOrdenanteExtranjero", "requiere_banco_ordenante_nombre_ext", B},
         })},
        {"Tbl_SAT_MetodosDePago", "c_MetodoPago", catalogoCFDI()},
        {"Tbl_SAT_UsosCFDI", "c_UsoCFDI",
         catalogoCFDI(
             aplicaAPersonas({{"RegimenesFiscalesReceptor", "regimenes_fiscales_receptores"}}))},
        {"Tbl_SAT_RegimenesFiscales", "c_RegimenFiscal", catalogoCFDI(aplicaAPersonas())},
        {"Tbl_SAT_Impuestos", "c_Impuesto",
         catalogoCFDI(
             {{"Retencion", "retencion", B}, {"Traslado", "traslado", B}, {"Ambito", "ambito"}})},
        {"Tbl_SAT_TiposFactor", "c_TipoFactor", conVigencia({{"Clave", "id"}})},
        {"Tbl_SAT_TasasOCuotas", "c_TasaOCuota",
         conVigencia({{"Tipo", "tipo"},
                      {"Minimo", "minimo", Conversion::Numero},
                      {"Valor", "valor", Conversion::Numero},
                      {"Impuesto", "impuesto"},
                      {"Factor", "factor"},
                      {"Traslado", "traslado", B},
                      {"Retencion", "retencion", B}})},
        {"Tbl_SAT_ObjetosDeImpuesto", "c_ObjetoImp", catalogoCFDI()},
        {"Tbl_SAT_Exportaciones", "c_Exportacion", catalogoCFDI()},
        {"Tbl_SAT_Periodicidades", "c_Periodicidad", catalogoCFDI()},
        {"Tbl_SAT_Meses", "c_Meses", catalogoCFDI()},
        {"Tbl_SAT_TiposDeComprobante", "c_TipoDeComprobante",
         catalogoCFDI({{"ValorMaximo", "valor_maximo", Conversion::Numero}})},
        {"Tbl_SAT_TiposDeRelacion", "c_TipoRelacion", catalogoCFDI()},
        {"Tbl_SAT_Monedas", "c_Moneda",
         catalogoCFDI({{"Decimales", "decimales", Conversion::Entero},
                       {"PorcentajeVariacion", "porcentaje_variacion", Conversion::Numero}})},
    };
    return lista;
}

// The product-key numbering puts goods in the divisions up to 60 and services from 70 on; the one
// division between them (64, insurance contracts) is a service.
QString tipoDeDivision(int division)
{
    // The cut is at 60: division 60 gives "Producto", 61 and 64 give "Servicio".
    return division <= 60 ? QStringLiteral("Producto") : QStringLiteral("Servicio");
}

// A column with its positions in the file's records, found once from the header. campoAnexo is -1
// when there is no second source column.
struct ColumnaLeida
{
    const Columna* columna;
    qsizetype campo;
    qsizetype campoAnexo;
};

QVariant convertir(const ColumnaLeida& leida, const QStringList& campos, const CsvReader& lector)
{
    const QString& texto = campos[leida.campo];
    // Parent first, no separator: state "JAL" with municipality "039" gives "JAL039". If either
    // part is empty the key is NULL, since half a key would no longer be unique.
    if (leida.campoAnexo >= 0) {
        const QString& anexo = campos[leida.campoAnexo];
        return texto.isEmpty() || anexo.isEmpty() ? QVariant() : QVariant(texto + anexo);
    }
    // Must come before the parsing, where an empty text would count as a bad number.
    if (texto.isEmpty())
        return {};

    bool ok = false;
    QVariant valor;
    switch (leida.columna->conversion) {
    case Conversion::Bandera:
        // "0" gives 0, "1" and "2" give 1. A text such as "1.5" is not a whole number and is
        // refused below.
        valor = texto.toLongLong(&ok) != 0 ? 1 : 0;
        break;
    case Conversion::Entero:
        valor = texto.toLongLong(&ok);
        break;
    case Conversion::Numero:
        valor = texto.toDouble(&ok);
        break;
    case Conversion::TipoDeDivision:
        // A text that fails to parse reaches the function as 0 and yields "Producto", but the
        // check of ok below throws before that value is used.
        valor = tipoDeDivision(texto.toInt(&ok));
        break;
    case Conversion::Texto:
        return texto;
    }
    if (!ok)
        throw lector.errorAtRecord(
            QStringLiteral("el valor «%1» de la columna «%2» no es un número")
                .arg(texto, QLatin1String(leida.columna->origen)));
    return valor;
}

QString archivoDe(const Catalogo& catalogo, const QString& catalogDir)
{
    const QDir dir(catalogDir);
    const QString comprimido = dir.filePath(QLatin1String(catalogo.archivo) + ".csv.gz");
    const QString plano = dir.filePath(QLatin1String(catalogo.archivo) + ".csv");
    // The compressed file wins when both exist. When neither does, its path is returned, so that
    // is the name a failed opening has to report.
    return !QFileInfo::exists(comprimido) && QFileInfo::exists(plano) ? plano : comprimido;
}

struct Encabezado
{
    qsizetype campos;
    std::vector<ColumnaLeida> columnas;
};

// Consumes the header record, leaving the reader at the first data record. It also keeps the
// number of header fields, against which each record is measured later.
Encabezado leerEncabezado(CsvReader& lector, const std::vector<Columna>& columnas)
{
    QStringList encabezado;
    if (!lector.readRecord(encabezado))
        throw CsvError(lector.path(), 1, QStringLiteral("el archivo está vacío"));
    // The match is exact, capitals included, and a repeated header name resolves to its first
    // position. A missing column stops the load before the table is touched.
    const auto posicion = [&](const char* nombre) {
        const qsizetype i = encabezado.indexOf(QLatin1String(nombre));
        if (i < 0)
            throw lector.errorAtRecord(QStringLiteral("falta la columna «%1» en el encabezado")
                                           .arg(QLatin1String(nombre)));
        return i;
    };
    Encabezado leido{encabezado.size(), {}};
    for (const Columna& columna : columnas)
        leido.columnas.push_back({&columna, posicion(columna.origen),
                                  columna.origenAnexo ? posicion(columna.origenAnexo) : -1});
    return leido;
}

// For the countries it gives INSERT INTO tbl_App_Paises (Codigo, Pais) VALUES (?, ?). Table and
// column names can't be bound as values, so they are written in from the constant list.
QString sentenciaInsert(const Catalogo& catalogo, const std::vector<Columna>& columnas)
{
    QStringList nombres;
    QStringList marcas;
    for (const Columna& columna : columnas) {
        nombres << QLatin1String(columna.destino);
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(catalogo.tabla), nombres.join(", "), marcas.join(", "));
}

CsvError errorDeTabla(const CsvReader& lector, const Catalogo& catalogo, int linea,
                      const QSqlError& error)
{
    return CsvError(lector.path(), linea,
                    QStringLiteral("la tabla %1 no aceptó los datos: %2")
                        .arg(QLatin1String(catalogo.tabla), error.text()));
}

// Replaces one table's content. The work may run more than once, so the reader, the queries and
// the row count are created inside the lambda and a new try inherits nothing from the last.
void cargarCatalogo(const QSqlDatabase& db, const Catalogo& catalogo, const QString& catalogDir,
                    int maxRows)
{
    const std::vector<Columna>& columnas = catalogo.columnas;
    // Read from its first line in every try of the transaction.
    zant::core::GuardarRegistro(db, [&](zant::core::TDocumentoAbierto&) {
        // File and header are checked before the DELETE, so a missing file or column is reported
        // without having removed a row.
        CsvReader lector(archivoDe(catalogo, catalogDir));
        const Encabezado encabezado = leerEncabezado(lector, columnas);
        QSqlQuery borrar(db);
        if (!borrar.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(catalogo.tabla))))
            throw errorDeTabla(lector, catalogo, 0, borrar.lastError());
        QSqlQuery insertar(db);
        if (!insertar.prepare(sentenciaInsert(catalogo, columnas)))
            throw errorDeTabla(lector, catalogo, 0, insertar.lastError());

        QStringList campos;
        // The limit is tested before reading: with maxRows 2, the third record is not even parsed.
        // Zero or a negative limit loads everything, and a file with only a header leaves the
        // table empty.
        for (int renglones = 0; (maxRows <= 0 || renglones < maxRows) && lector.readRecord(campos);
             ++renglones) {
            // The positions came from the header, so a shorter record would make convertir index
            // past its end, and a longer one hints at a misplaced comma.
            if (campos.size() != encabezado.campos)
                throw lector.errorAtRecord(
                    QStringLiteral("el renglón tiene %1 campos y el encabezado %2")
                        .arg(campos.size())
                        .arg(encabezado.campos));
            // Bind positions count from 0 in the same order as the marks. Every mark is bound
            // again for each record, so no value stays from the previous one.
            for (std::size_t i = 0; i < encabezado.columnas.size(); ++i)
                insertar.bindValue(static_cast<int>(i),
                                   convertir(encabezado.columnas[i], campos, lector));
            if (!insertar.exec())
                throw errorDeTabla(lector, catalogo, lector.recordLine(), insertar.lastError());
        }
    });
}

} // namespace

// Each catalogue is loaded in a transaction of its own: when one fails, those loaded before it
// keep their new rows and those after it are not reached.
void CargarCatalogosSAT(QSqlDatabase db, const QString& catalogDir, const QStringList& only,
                        int maxRowsPerTable)
{
    // All names are checked before the first load, so a misspelt one changes no table.
    for (const QString& nombre : only) {
        const auto conocido =
            std::any_of(catalogos().begin(), catalogos().end(), [&](const auto& c) {
                return nombre.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0;
            });
        if (!conocido)
            throw std::runtime_error(
                QStringLiteral("No existe el catálogo «%1».").arg(nombre).toStdString());
    }
    for (const Catalogo& catalogo : catalogos()) {
        // Compares without regard to case, as the check above does, so an accepted name is sure to
        // match here. Going through the catalogues and not through the names loads a table once
        // even if it is named twice.
        if (only.isEmpty() || only.contains(QLatin1String(catalogo.tabla), Qt::CaseInsensitive))
            cargarCatalogo(db, catalogo, catalogDir, maxRowsPerTable);
    }
}
