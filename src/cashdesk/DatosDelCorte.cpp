/*
 * Collects the figures that the ticket of a cash cut prints, and a fingerprint of the open rows of
 * a shift. The TDatosDelCorte constructor turns the parameters into a list of named queries, with
 * Condicion choosing the rows by shift or by date, and reads nothing from the database. Abrir then
 * runs them on one connection and must come before Sumas, Conjunto or Entregar, since a query not
 * yet opened gives null or 0. The datasets belong to the object, and a report receives plain
 * pointers to them. The list of shift tables feeds both TablasQueCierra and HuellaDelTurno, so
 * what is closed and what is compared stay the same set.
 */
#include "cashdesk/DatosDelCorte.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <QSqlQuery>

#include <cmath>

namespace zant::cashdesk {

namespace {

// The columns of the customer that the credit rows and the credit payments print beside them.
const char ColumnasCliente[] =
    "B.Id AS IdCliente, B.Nombre, B.Correo, B.Telefono, B.RazonSocial, B.RFC, B.Direccion, B.Colonia, B.Ciudad, "
    "B.Estado, B.CP, %1, B.LimiteCredito, B.DiasCredito, B.Numeroext, B.Numeroint, B.Localidad, %2, "
    "B.TipoDePagoPlazos, B.Descuento, B.Categoria, B.Vendedor, B.Monedero, B.Precio, B.Correo2, B.CodigoContable, "
    "B.IdNomina, B.CodigoSegmentoNegocio";

// The rows a statement of the cut selects, with its parameters: the user's open rows in shift
// mode; in date mode the rows of the day (`fecha` the column dated), of the user when a single one
// is chosen (`conUsuario`).
struct TCondicion
{
    // Holds the bare condition without WHERE, so that callers can append further tests with AND.
    QString Sql;
    QVariantMap Params;
};

TCondicion Condicion(const TParametrosCorte& corte, const QString& alias = {}, const char* fecha = "Fecha",
                     bool conUsuario = true)
{
    // The prefix is needed where a join brings in a second table that may have columns of the same
    // name.
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    // A shift is defined by the mark Corte = 0 and not by time, so `fecha` and `conUsuario` have
    // no effect here and a shift that runs past midnight stays whole.
    if (corte.PorTurno)
        return {a + text::u8("Usuario = :usuario AND ") + a + text::u8("Corte = 0"), {{text::u8("usuario"), corte.Usuario}}};
    // Both ends are included. For alias "R" and user 7 the result is "R.Fecha >= :desde AND
    // R.Fecha <= :hasta AND R.Usuario = :usuario"; for user 0 the last test is left out and the
    // rows of all users count.
    TCondicion c{a + text::u8(fecha) + text::u8(" >= :desde AND ") + a + text::u8(fecha) + text::u8(" <= :hasta"),
                 {{text::u8("desde"), db::periodStart(corte.Fecha)}, {text::u8("hasta"), db::periodEnd(corte.Fecha)}}};
    if (conUsuario && corte.Usuario != 0) {
        c.Sql += text::u8(" AND ") + a + text::u8("Usuario = :usuario");
        c.Params.insert(text::u8("usuario"), corte.Usuario);
    }
    return c;
}

// The tables a closing marks, in its order, with the money of their rows that the cut adds.
struct TTablaDelTurno
{
    const char* Tabla;
    // An SQL expression evaluated per row inside a SUM. One NULL operand makes the row's whole
    // expression NULL and SUM skips it, which is why the credit payments wrap their columns in
    // COALESCE.
    const char* Dinero;
};
// The order fixes the position of each figure in the fingerprint, and a table added here is both
// closed and compared. For the apartado payments the expression also reacts to a cancellation: a
// payment of 200 in cash counts 0 + 200 = 200, and once Cancelado is 1 it counts 1 + 0 = 1.
const TTablaDelTurno TablasDelTurno[] = {
    {"tbl_app_saldos", "Total + EfectivoPagado + Tarjeta + Cheque + Monedero + Apartado"},
    {"tbl_app_cortedecaja", "SaldoInicial + Efectivo + Tarjeta + Cheques + Dolares + TipoDeCambio"},
    {"tbl_app_kardexretiros", "Cantidad"},
    {"tbl_app_credito", "Cantidad"},
    {"tbl_app_kardexcredito", "COALESCE(Efectivo, 0) + COALESCE(Tarjeta, 0) + COALESCE(Cheque, 0)"},
    {"tbl_app_saldoscanceladas", "Total"},
    {"tbl_app_saldospagosapartados",
     "Cancelado + CASE WHEN Cancelado = 0 THEN Efectivo + Tarjeta + Cheque + Transferencia ELSE 0 END"},
    {"tbl_app_kardex", "Cantidad + TotalIVA + TotalIEPS"},
    {"tbl_app_movimientoscortecerrado", "Efectivo"},
};

} // namespace

QStringList TablasQueCierra()
{
    QStringList tablas;
    for (const TTablaDelTurno& t : TablasDelTurno)
        tablas << text::u8(t.Tabla);
    return tablas;
}

// Two fingerprints without values are equal, and one with values never equals one without.
bool THuellaDelTurno::operator==(const THuellaDelTurno& otra) const
{
    if (Valores.size() != otra.Valores.size())
        return false;
    // Sums of doubles can differ in their last digits depending on the order of the rows; the
    // tolerance absorbs that, while a cent (0.01) still counts as a change.
    for (qsizetype i = 0; i < Valores.size(); ++i)
        if (std::abs(Valores[i] - otra.Valores[i]) > 1e-6)
            return false;
    return true;
}

// Takes four figures per table over the user's open rows: how many, the sum of their Ids, the
// highest Id and their money. With nine tables that makes 36 values. If row 12 is deleted and row
// 13 added, the count stays the same but the Ids give it away; an edited amount shows in the
// money.
THuellaDelTurno HuellaDelTurno(const QSqlDatabase& cnn, int usuario)
{
    QStringList partes;
    QVariantMap params;
    int n = 0;
    for (const TTablaDelTurno& t : TablasDelTurno) {
        // Every SELECT of the union gets its own parameter name, u0 to u8, all bound to the same
        // user.
        const QString u = text::u8("u") + QString::number(n++);
        // COUNT gives 0 by itself on a table without open rows, but SUM and MAX give NULL, so
        // COALESCE turns them into 0 and the values stay comparable.
        partes << text::u8("SELECT COUNT(*), COALESCE(SUM(Id), 0), COALESCE(MAX(Id), 0), COALESCE(SUM(%1), 0) FROM %2 "
                    "WHERE Usuario = :%3 AND Corte = 0")
                      .arg(text::u8(t.Dinero), text::u8(t.Tabla), u);
        params.insert(u, usuario);
    }
    // It has to be UNION ALL: a plain UNION merges equal rows, so two tables without open rows,
    // both 0, 0, 0, 0, would collapse into one and shift the positions of the others.
    QSqlQuery q = db::exec(cnn, partes.join(text::u8(" UNION ALL ")), params);
    THuellaDelTurno huella;
    while (q.next())
        for (int c = 0; c < 4; ++c)
            huella.Valores << q.value(c).toDouble();
    return huella;
}

// Finds the counted row of one user on one day, or nothing when none was stored. The user is
// compared as given, 0 included.
std::optional<TRenglonCorte> LeerRenglonCorte(const QSqlDatabase& cnn, int usuario, const QDate& fecha)
{
    // When the day has several rows for the user, the one with the lowest Id wins.
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT Id, SaldoInicial, Efectivo, Tarjeta, Cheques, Dolares, Corte FROM tbl_app_cortedecaja "
                             "WHERE Usuario = :usuario AND Fecha >= :desde AND Fecha <= :hasta ORDER BY Id LIMIT 1"),
                           {{text::u8("usuario"), usuario}, {text::u8("desde"), db::periodStart(fecha)}, {text::u8("hasta"), db::periodEnd(fecha)}});
    if (!q.next())
        return std::nullopt;
    TRenglonCorte r;
    r.Id = q.value(0).toInt();
    // Filled by position: fund, cash, card, cheques, dollars. The columns of the SELECT follow the
    // same order.
    r.Cantidades = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(),
                    q.value(5).toDouble()};
    r.Corte = db::readBool(q.value(6));
    return r;
}

TDatosDelCorte::TDatosDelCorte(TParametrosCorte parametros)
    : parametros_(std::move(parametros))
{
    // The argument was moved into the member, so from here on the parameters must be read through
    // parametros_.
    const TParametrosCorte& c = parametros_;
    const auto desde = [](const TCondicion& cond) { return text::u8(" WHERE ") + cond.Sql; };

    // The condition without alias, shared by the queries below that read a single table.
    TCondicion todo = Condicion(c);
    // Every open sale header, whatever its kind.
    Agregar("frxDBDataset2", "QVentas",
            text::u8("SELECT COALESCE(SUM(Total), 0) AS total1, COALESCE(SUM(EfectivoPagado), 0) AS efectivo1, "
              "COALESCE(SUM(Tarjeta), 0) AS tarjeta1, COALESCE(SUM(Cheque), 0) AS cheque1, "
              "COALESCE(SUM(Monedero), 0) AS monedero1 FROM tbl_app_saldos")
                + desde(todo),
            todo.Params);

    // In shift mode the row this cut processed comes first: its amounts are the counted ones.
    if (c.PorTurno) {
        TCondicion cond = Condicion(c, text::u8("C"));
        // Sumas reads row 0 of QCapturados, so the order decides which count is used. With open
        // rows 40 and 41 and RenglonContado 41, the CASE gives 1 and 0, and row 41 comes first.
        cond.Params.insert(text::u8("renglon"), c.RenglonContado);
        Agregar("FDCapturados", "QCapturados",
                text::u8("SELECT C.*, C.Efectivo + C.SaldoInicial AS totalefe FROM tbl_app_cortedecaja AS C") + desde(cond)
                    + text::u8(" ORDER BY CASE WHEN C.Id = :renglon THEN 0 ELSE 1 END, C.Id"),
                cond.Params);
    } else {
        TCondicion cond = Condicion(c, text::u8("C"), "Fecha", false);
        cond.Sql += text::u8(" AND C.Usuario = :usuario");
        cond.Params.insert(text::u8("usuario"), c.Usuario);
        Agregar("FDCapturados", "QCapturados",
                text::u8("SELECT C.*, C.Efectivo + C.SaldoInicial AS totalefe FROM tbl_app_cortedecaja AS C") + desde(cond)
                    + text::u8(" ORDER BY C.Id"),
                cond.Params);
    }

    TCondicion retiros = Condicion(c, text::u8("R"));
    // The LEFT JOIN keeps a withdrawal whose category was deleted; its Categoria is then NULL, but
    // the amount still appears in the list.
    Agregar("FDRetiros", "QRetiros",
            text::u8("SELECT R.Id, R.Fecha, R.Cantidad, R.Responsable, R.Motivo, R.Usuario, R.Corte, C.Id AS IdCategorias, "
              "C.Categoria FROM tbl_app_KardexRetiros AS R LEFT JOIN tbl_app_categoriasfinanzas AS C ON C.Id = R.Motivo")
                + desde(retiros) + text::u8(" ORDER BY R.Id"),
            retiros.Params);
    // An empty first name marks a query that is not handed to the report; Sumas reads it by its
    // second name.
    Agregar("", "QSumaRetiros",
            text::u8("SELECT COALESCE(SUM(Cantidad), 0) AS cantidadretirada FROM tbl_app_KardexRetiros") + desde(todo),
            todo.Params);

    // Also used for the credit payments further down, which is possible because both queries call
    // their main table A.
    TCondicion creditos = Condicion(c, text::u8("A"));
    Agregar("FDCreditos", "QCreditos",
            text::u8("SELECT A.Id, A.Cliente, A.Cantidad, A.Documento, A.Fecha, A.Pagado, A.FechaVencimiento, A.Saldo, A.Status, "
              "A.Usuario, A.Corte, A.FechaLiquidacion, ")
                + text::u8(ColumnasCliente).arg(text::u8("B.Credito"), text::u8("B.Referencia"))
                + text::u8(" FROM Tbl_App_Credito AS A LEFT JOIN tbl_app_clientes AS B ON A.Cliente = B.Id") + desde(creditos)
                + text::u8(" ORDER BY A.Id"),
            creditos.Params);
    Agregar("FDTotalCredito", "QTotalCredito",
            text::u8("SELECT COALESCE(SUM(Cantidad), 0) AS totalcreditos FROM Tbl_App_Credito") + desde(todo), todo.Params);

    // A.Credito and A.Referencia already take those names here, so the customer's columns fill the
    // two placeholders under aliases of their own. The credit query above selects no such columns
    // from A and needs no aliases.
    Agregar("FDPagos", "QPagos",
            text::u8("SELECT A.Id, A.Credito, A.Cantidad, A.Fecha, A.Saldo, A.Documento, A.Status, A.Cliente, A.Efectivo, "
              "A.Tarjeta, A.Cheque, A.Usuario, A.Corte, A.TipoPago, A.Referencia, ")
                + text::u8(ColumnasCliente).arg(text::u8("B.Credito AS CreditoCliente"), text::u8("B.Referencia AS ReferenciaCliente"))
                + text::u8(" FROM tbl_app_kardexcredito AS A LEFT JOIN tbl_app_clientes AS B ON A.Cliente = B.Id")
                + desde(creditos) + text::u8(" ORDER BY A.Id"),
            creditos.Params);
    Agregar("FDTotalesPagoCredito", "QSumasPagos",
            text::u8("SELECT COALESCE(SUM(Efectivo), 0) AS totefectivo, COALESCE(SUM(Tarjeta), 0) AS tottarjeta, "
              "COALESCE(SUM(Cheque), 0) AS totcheque FROM tbl_app_kardexcredito")
                + desde(todo),
            todo.Params);

    // In date mode a cancelled sale belongs to the day it was cancelled, which may be later than
    // the day it was sold.
    TCondicion canceladas = Condicion(c, {}, "FechaCancelacion");
    Agregar("FdCancelaciones", "QCancelaciones",
            text::u8("SELECT * FROM tbl_app_saldoscanceladas") + desde(canceladas) + text::u8(" ORDER BY Id"), canceladas.Params);

    // Cash of rows whose cut was closed, handed back or put back in this shift or day.
    Agregar("FDCortesCerrados", "QCortesCerrados",
            text::u8("SELECT Id, Fecha, Tipo, Documento, Efectivo, Usuario, Corte FROM tbl_app_movimientoscortecerrado")
                + desde(todo) + text::u8(" ORDER BY Id"),
            todo.Params);
    Agregar("", "QSumaCortesCerrados",
            text::u8("SELECT COALESCE(SUM(Efectivo), 0) AS efectivocortescerrados FROM tbl_app_movimientoscortecerrado")
                + desde(todo),
            todo.Params);

    // These rows are also part of total1, since QVentas sums the sale headers of the same
    // condition whatever their kind.
    Agregar("DSTotalApartados", "QTotalApartados",
            text::u8("SELECT COALESCE(SUM(Total), 0) AS totalapartados FROM tbl_app_saldos") + desde(todo)
                + text::u8(" AND Apartado = 1"),
            todo.Params);
    // Cancelled payments are left out of these sums, as they are from the list in QPagosApartados,
    // so list and totals agree.
    Agregar("DSSumaPagosApar", "QSumasPagosApar",
            text::u8("SELECT COALESCE(SUM(Efectivo), 0) AS totefectivo, COALESCE(SUM(Tarjeta), 0) AS tottarjeta, "
              "COALESCE(SUM(Cheque), 0) AS totcheque, COALESCE(SUM(Transferencia), 0) AS tottransferencia "
              "FROM tbl_app_saldospagosapartados")
                + desde(todo) + text::u8(" AND Cancelado = 0"),
            todo.Params);

    const QStringList notas{text::u8("PrimerNota"), text::u8("UltimaNota")};
    if (c.ExcluirNotas) {
        // The excluded figures still form a dataset with the same fields and one row of zeros, so
        // whatever reads PrimerNota and UltimaNota finds them in both cases.
        AgregarConstante("DSNotas", "QNotas", notas, {0, 0});
    } else {
        // A day's notes are those of every user.
        TCondicion cond = Condicion(c, {}, "Fecha", false);
        // With no sale in the range both values are 0. In shift mode the last argument of
        // Condicion is ignored, and the range covers the open notes of the user alone.
        Agregar("DSNotas", "QNotas",
                text::u8("SELECT COALESCE(MIN(Id), 0) AS PrimerNota, COALESCE(MAX(Id), 0) AS UltimaNota FROM tbl_app_saldos")
                    + desde(cond),
                cond.Params);
    }

    // A breakdown of the lines by one tax's rate, or its excluded constant row.
    const auto desglose = [&](bool excluir, const char* nombre, const char* consulta, const char* tasa,
                              const char* total, const char* tabla) {
        if (excluir) {
            AgregarConstante(nombre, consulta, {text::u8(tasa), text::u8("venta"), text::u8(total)}, {0.0, 0.0, 0.0});
            return;
        }
        // For IVA this gives "SELECT IVA, ... COALESCE(SUM(TotalIVA), 0) AS totaldesiva FROM
        // tbl_app_kardex", so the rate column and its Total column must share the name. Lines with
        // rates 0 and 16 produce two rows, in that order. The last arg applies to the GROUP BY
        // text alone.
        Agregar(nombre, consulta,
                text::u8("SELECT %1, COALESCE(SUM(PrecioSIVA * Cantidad), 0) AS venta, COALESCE(SUM(Total%1), 0) AS %2 FROM %3")
                        .arg(text::u8(tasa), text::u8(total), text::u8(tabla))
                    + desde(todo) + text::u8(" GROUP BY %1 ORDER BY %1").arg(text::u8(tasa)),
                todo.Params);
    };
    desglose(c.ExcluirIva, "DSDesgloceIVA", "QDesgloceIVA", "IVA", "totaldesiva", "tbl_app_kardex");
    desglose(c.ExcluirIeps, "DSDesgloceIEPS", "QDesgloceIEPS", "IEPS", "totaldesieps", "tbl_app_kardex");
    // This tax has no option to exclude it. The view has to offer the same Usuario, Corte and
    // Fecha columns as the tables, because the shared condition is applied to it.
    desglose(false, "DsDesgloceISH", "QDesgloceISH", "ISH", "totaldesish", "View_App_KardexPCorte");

    TCondicion pagos = Condicion(c, text::u8("P"));
    // The LEFT JOIN keeps payments whose customer no longer exists, with NomCliente NULL.
    Agregar("DSPagosApartados", "QPagosApartados",
            text::u8("SELECT P.*, B.Nombre AS NomCliente FROM tbl_app_saldospagosapartados AS P LEFT JOIN tbl_app_clientes AS B "
              "ON B.Id = P.Cliente")
                + desde(pagos) + text::u8(" AND P.Cancelado = 0 ORDER BY P.Id"),
            pagos.Params);

    Agregar("frxDBDataset1", "QDatos", text::u8("SELECT * FROM View_App_Datos"), {});
}

TDatosDelCorte::~TDatosDelCorte() = default;

void TDatosDelCorte::Agregar(const char* nombre, const char* consulta, const QString& sql, const QVariantMap& params)
{
    // The dataset stays null until Abrir runs the query.
    conjuntos_.push_back({text::u8(nombre), text::u8(consulta), sql, params, nullptr});
}

void TDatosDelCorte::AgregarConstante(const char* nombre, const char* consulta, const QStringList& campos,
                                      const QVariantList& renglon)
{
    // The list wraps a single row, whose values match `campos` by position.
    auto datos = std::make_unique<report::MemoryDataset>(campos, QList<QVariantList>{renglon});
    // Opened at once, because Abrir passes over the entries without SQL.
    datos->open();
    conjuntos_.push_back({text::u8(nombre), text::u8(consulta), {}, {}, std::move(datos)});
}

// Runs the queries in the order they were added, all on the connection of the document. The
// fingerprint is taken in the same block as the figures, so a later HuellaDelTurno can be compared
// with it to tell whether the open rows have changed since.
void TDatosDelCorte::Abrir()
{
    core::TGuardado lectura{products::ConexionPrincipal()};
    core::GuardarDocumento(lectura, [&](core::TDocumentoAbierto& documento) {
        const QString conexion = documento.Conexion().connectionName();
        for (TConjunto& conjunto : conjuntos_) {
            if (conjunto.Sql.isEmpty())
                continue;
            documento.Paso(conjunto.Consulta);
            auto datos = std::make_unique<report::SqlDataset>(conexion, conjunto.Sql, conjunto.Params);
            datos->open();
            // Stored after open() has returned, so a query that fails does not leave a half-opened
            // dataset in the list.
            conjunto.Datos = std::move(datos);
        }
        // In date mode no fingerprint is taken and huella_ keeps its initial value.
        if (parametros_.PorTurno) {
            documento.Paso(text::u8("Huella"));
            huella_ = HuellaDelTurno(documento.Conexion(), parametros_.Usuario);
        }
    });
}

// Searches by the internal query name, case-sensitive, and so also reaches the entries without a
// report name. The pointer stays owned by this object.
const report::ReportDataset* TDatosDelCorte::PorConsulta(const char* consulta) const
{
    for (const TConjunto& c : conjuntos_)
        if (c.Consulta == QLatin1String(consulta))
            return c.Datos.get();
    return nullptr;
}

const report::ReportDataset* TDatosDelCorte::Conjunto(const QString& nombre) const
{
    // Nameless entries are skipped; otherwise a search for an empty name would return the first of
    // them.
    for (const TConjunto& c : conjuntos_)
        if (!c.Nombre.isEmpty() && c.Nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return c.Datos.get();
    return nullptr;
}

// Gives 0 for an unknown query, one not opened, one without rows, and an unknown field. A misspelt
// name therefore shows up as an amount of 0 and not as an error, so check both names when changing
// a SELECT.
double TDatosDelCorte::Primero(const char* consulta, const char* campo) const
{
    const report::ReportDataset* datos = PorConsulta(consulta);
    if (!datos || !datos->isOpen() || datos->rowCount() == 0)
        return 0;
    const int i = datos->fieldIndex(text::u8(campo));
    return i < 0 ? 0 : datos->value(0, i).toDouble();
}

TSumasDelCorte TDatosDelCorte::Sumas() const
{
    // The field names here are the aliases given in the constructor's SELECT lists; rename both
    // together.
    TSumasDelCorte s;
    s.total1 = Primero("QVentas", "total1");
    s.efectivo1 = Primero("QVentas", "efectivo1");
    s.tarjeta1 = Primero("QVentas", "tarjeta1");
    s.cheque1 = Primero("QVentas", "cheque1");
    s.monedero1 = Primero("QVentas", "monedero1");
    s.cantidadretirada = Primero("QSumaRetiros", "cantidadretirada");
    s.totalcreditos = Primero("QTotalCredito", "totalcreditos");
    s.PagosEfectivo = Primero("QSumasPagos", "totefectivo");
    s.PagosTarjeta = Primero("QSumasPagos", "tottarjeta");
    s.PagosCheque = Primero("QSumasPagos", "totcheque");
    s.totalapartados = Primero("QTotalApartados", "totalapartados");
    s.ApartadosEfectivo = Primero("QSumasPagosApar", "totefectivo");
    s.ApartadosTarjeta = Primero("QSumasPagosApar", "tottarjeta");
    s.ApartadosCheque = Primero("QSumasPagosApar", "totcheque");
    s.ApartadosTransferencia = Primero("QSumasPagosApar", "tottransferencia");
    s.CortesCerrados = Primero("QSumaCortesCerrados", "efectivocortescerrados");
    // Filled by position in the same order as in LeerRenglonCorte. Without a counted row, all five
    // are 0.
    s.Contado = {Primero("QCapturados", "SaldoInicial"), Primero("QCapturados", "Efectivo"),
                 Primero("QCapturados", "Tarjeta"), Primero("QCapturados", "Cheques"), Primero("QCapturados", "Dolares")};
    s.TipoDeCambio = Primero("QCapturados", "TipoDeCambio");
    return s;
}

// Undoes the dataset part of Entregar by setting the same names to null. A report that lives
// longer than this object needs it, since the datasets are destroyed with the object; the
// variables keep their values.
void TDatosDelCorte::Retirar(report::Report& reporte) const
{
    for (const TConjunto& c : conjuntos_)
        if (!c.Nombre.isEmpty())
            reporte.setDataset(c.Nombre, nullptr);
}

void TDatosDelCorte::Entregar(report::Report& reporte) const
{
    // Entries whose query has not run yet have no dataset and are passed over, so Abrir comes
    // first.
    for (const TConjunto& c : conjuntos_)
        if (!c.Nombre.isEmpty() && c.Datos)
            reporte.setDataset(c.Nombre, c.Datos.get());
    // The differences and totals go in as variables because they are calculated from several
    // queries and are not a field of any dataset.
    const TTotalesCorte t = Totales();
    reporte.setVariable(text::u8("difefectivo"), t.difefectivo);
    reporte.setVariable(text::u8("diftarjetas"), t.diftarjetas);
    reporte.setVariable(text::u8("difcheques"), t.difcheques);
    reporte.setVariable(text::u8("totalefectivo"), t.totalefectivo);
    reporte.setVariable(text::u8("totaltarjetas"), t.totaltarjetas);
    reporte.setVariable(text::u8("totalcheques"), t.totalcheques);
    reporte.setVariable(text::u8("Cajero"), parametros_.Cajero);
}

} // namespace zant::cashdesk
