/*
 * Assembles the SQL of the notes report, in a general form with seven sections and a detailed one
 * with three. Small helpers return SQL fragments, which NotasConSumas, PorFolio and
 * RenglonesConNota combine into column lists and statements for notes, invoice folios and lines.
 * PrepararConsultas picks the form by RbGeneral, and PlantillaDeLaCorrida picks the template by
 * the same button. The aliases in the fragments, the fields declared in the constructor and the
 * dataset names have to agree, so a renamed column must be changed in each place. A Factura of '0'
 * marks a note without an invoice throughout.
 */
#include "reports/caja/RepDetalleNotas.h"

#include "core/Conexiones.h"
#include "reports/ReporteConf.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString NomCliente(const QString& cliente)
{
    // The argument is pasted in as SQL, so it must be a column such as A.Cliente, not a value.
    // NULLIF turns an empty name into null, so a customer without a name and one without a record
    // both get the default.
    return QStringLiteral("COALESCE(NULLIF((SELECT Z.Nombre FROM tbl_app_clientes AS Z WHERE Z.Id = %1), ''), 'Publico En General')").arg(cliente);
}
QString TipoPago(const QString& credito)
{
    // A null credit fails the comparison and falls to 'Contado'.
    return QStringLiteral("CASE WHEN %1 <> 0 THEN 'Crédito' ELSE 'Contado' END").arg(credito);
}
QString NomUsuario(const QString& usuario)
{
    // Has no default, unlike NomCliente: a user without a record gives null.
    return QStringLiteral("(SELECT U.Nombre FROM tbl_app_usuarios AS U WHERE U.Id = %1)").arg(usuario);
}
// A sum over the note's lines.
QString DeLosRenglones(const QString& expresion, const QString& nota)
{
    // Lines of 2 at 10 and 1 at 5 give 25 for K.Cantidad * K.PrecioSIVA. A note without lines
    // gives null, not 0. The lines are read from tbl_app_kardex whichever table the note itself
    // comes from, and K is reserved here, so the outer query must use another alias.
    return QStringLiteral("(SELECT SUM(%1) FROM tbl_app_kardex AS K WHERE K.Saldo = %2)").arg(expresion, nota);
}
QString UUIDDelFolio(const QString& folio)
{
    // Several records can share a folio, so the lowest ID decides: with IDs 7 and 9, the UUID is
    // that of 7. The outer MIN keeps the subselect to a single value, null when the folio has no
    // record.
    return QStringLiteral("(SELECT MIN(C.UUID) FROM Tbl_App_CFDIs AS C WHERE C.ID = (SELECT MIN(F.ID) FROM Tbl_App_CFDIs AS F WHERE F.Folio = %1))")
        .arg(folio);
}

// The columns of the notes and their lines' sums: A.*, the customer, the payment kind and the taxes.
QString NotasConSumas(const QString& subtotal)
{
    // `subtotal` is only the name given to the net sum, because two sections declare it
    // differently. The seven arguments go in one arg() call: chained calls would search the
    // inserted SQL again. The query that uses this list must call its notes table A.
    return QStringLiteral("A.*, %1 AS \"NomCliente\", %2 AS \"TipoPago\", %3 AS \"TotIVA\", %4 AS \"%5\", %6 AS \"TotIEPS\", %7 AS \"NomUsuario\"")
        .arg(NomCliente(QStringLiteral("A.Cliente")), TipoPago(QStringLiteral("A.Credito")),
             DeLosRenglones(QStringLiteral("K.TotalIVA"), QStringLiteral("A.Id")),
             DeLosRenglones(QStringLiteral("K.Cantidad * K.PrecioSIVA"), QStringLiteral("A.Id")), subtotal,
             DeLosRenglones(QStringLiteral("K.TotalIEPS"), QStringLiteral("A.Id")), NomUsuario(QStringLiteral("A.Usuario")));
}

// One row per invoice folio of `tabla`'s notes that pass `condicion`: sums, maxima and the
// folio's latest sale first to last. conFactura adds what the invoices' section shows.
QString PorFolio(const QString& tabla, const QString& condicion, bool conFactura)
{
    // The inner query works out the line sums for each single note, and the outer one then adds
    // them up per folio. The customer's name is taken from ClienteFactura, not from the sale's
    // Cliente as in NotasConSumas.
    QString interna = QStringLiteral(
        "SELECT A.Factura AS factura, A.Total AS total, A.Efectivo AS efectivo, A.Cambio AS cambio, A.Tarjeta AS tarjeta, "
        "A.Cheque AS cheque, A.EfectivoPagado AS efectivopagado, A.Dolares AS dolares, A.TipoDeCambio AS tipodecambio, A.Iva AS iva, "
        "A.Credito AS credito, A.Cliente AS cliente, A.Vendedor AS vendedor, A.Usuario AS usuario, A.FechaFactura AS fechafactura, "
        "A.ClienteFactura AS clientefactura, A.Cuenta AS cuenta, A.MetodoPago AS metodopago, A.Mercadotecnia AS mercadotecnia, "
        "A.Almacen AS almacen, A.Monedero AS monedero, A.Fecha AS fecha, A.Tipo AS tipo, %1 AS nomcliente, %2 AS tipopago, "
        "%3 AS totiva, %4 AS subtotal, %5 AS totieps")
                           .arg(NomCliente(QStringLiteral("A.ClienteFactura")), TipoPago(QStringLiteral("A.Credito")),
                                DeLosRenglones(QStringLiteral("K.TotalIVA"), QStringLiteral("A.Id")),
                                DeLosRenglones(QStringLiteral("K.Cantidad * K.PrecioSIVA"), QStringLiteral("A.Id")),
                                DeLosRenglones(QStringLiteral("K.TotalIEPS"), QStringLiteral("A.Id")));
    // Goes with the second conFactura block below: the outer columns rfccliente, nomusuario and
    // uuidfactura exist in T only when they are added here.
    if (conFactura)
        interna += QStringLiteral(", %1 AS nomusuario, (SELECT R.RFC FROM tbl_app_clientes AS R WHERE R.Id = A.ClienteFactura) AS rfccliente, "
                                  "%2 AS uuidfactura")
                       .arg(NomUsuario(QStringLiteral("A.Usuario")), UUIDDelFolio(QStringLiteral("A.Factura")));
    // Without the test on '0', all the notes lacking an invoice would merge into one row.
    // `condicion` is joined with AND, so one containing OR would need its own parentheses.
    interna += QStringLiteral(" FROM %1 AS A WHERE A.Factura <> '0' AND %2").arg(tabla, condicion);
    // Two notes of 100 and 50 on one folio give a Total1 of 150. The exchange rate is averaged,
    // and the remaining columns take their maximum independently, so one row can mix values of
    // different notes. For a folio with both payment kinds, MAX gives 'Crédito', which sorts after
    // 'Contado'.
    QString columnas = QStringLiteral(
        "T.factura AS \"Factura\", SUM(T.total) AS \"Total1\", SUM(T.efectivo) AS \"Efectivo1\", SUM(T.cambio) AS \"Cambio1\", "
        "SUM(T.tarjeta) AS \"Tarjeta1\", SUM(T.cheque) AS \"Cheque1\", SUM(T.efectivopagado) AS \"EfectivoPagado1\", "
        "SUM(T.dolares) AS \"dolares1\", SUM(T.totiva) AS \"TotIVA1\", SUM(T.subtotal) AS \"SubTotal1\", SUM(T.totieps) AS \"TotIEPS1\", "
        "AVG(T.tipodecambio) AS \"TipoDeCambio1\", MAX(T.iva) AS \"IVA1\", MAX(T.credito) AS \"Credito1\", MAX(T.cliente) AS \"Cliente1\", "
        "MAX(T.vendedor) AS \"Vendedor1\", MAX(T.usuario) AS \"Usuario1\", MAX(T.fechafactura) AS \"FEchaFactura1\", "
        "MAX(T.clientefactura) AS \"ClienteFactura1\", MAX(T.cuenta) AS \"Cuenta1\", MAX(T.metodopago) AS \"MetodoPAgo1\", "
        "MAX(T.mercadotecnia) AS \"Marcadotecnia1\", MAX(T.almacen) AS \"Almacen1\", MAX(T.monedero) AS \"Monedero1\", "
        "MAX(T.nomcliente) AS \"NomCliente1\", MAX(T.tipopago) AS \"TipoPago1\"");
    if (conFactura)
        columnas += QStringLiteral(", MAX(T.fecha) AS \"Fecha1\", MAX(T.tipo) AS \"Tipo1\", MAX(T.rfccliente) AS \"RFCCliente1\", "
                                   "MAX(T.nomusuario) AS \"NomUsuario1\", MAX(T.uuidfactura) AS \"UUIDFactura1\"");
    // Needs fecha in the inner query even when conFactura is false and the date is not among the
    // columns shown.
    return QStringLiteral("SELECT %1 FROM (%2) AS T GROUP BY T.factura ORDER BY MAX(T.fecha)").arg(columnas, interna);
}

// The lines of the detailed form with their note's columns under the names the template binds.
QString RenglonesConNota(const QString& renglones, const QString& notas)
{
    static const char* const deRenglon[] = {
        "Id", "Codigo", "Nombre", "Precio", "Cantidad", "Subtotal", "Total", "Fecha", "Tipo", "Saldo", "Costo", "PrecioEspecial",
        "Vendedor", "Proveedor", "Iva", "PrecioSIVA", "TotalIVA", "Usuario", "Corte", "Comision", "Unidad", "ExAct", "Almacen", "IEPS",
        "TotalIEPS", "Monedero", "MonederoId", "ISH", "TotalISH", "SubTotalIVA", "Movimiento", "PendientesEntrega", "Descuento",
        "PrecioEspecialSIVA"};
    // Pairs of the note's column and its name in the result. Names that a line also has, such as
    // Id, Total or Fecha, get a different one, so that no two result columns clash. This matters
    // where the whole SELECT is wrapped as a derived table and read through T.*.
    static const char* const deNota[][2] = {
        {"Id", "IdSaldos"}, {"Total", "TotalSaldos"}, {"Fecha", "FechaSaldos"}, {"Tipo", "TipoSaldos"}, {"Descuento", "DEscuentoSaldos"},
        {"Efectivo", "Efectivo"}, {"Cambio", "Cambio"}, {"Factura", "Factura"}, {"Iva", "IVaSaldos"}, {"Credito", "Credito"},
        {"TipoIva", "TipoIva"}, {"Cliente", "Cliente"}, {"Vendedor", "VendedorSaldos"}, {"Tarjeta", "Tarjeta"}, {"Cheque", "Cheque"},
        {"EfectivoPagado", "EfectivoPagado"}, {"Usuario", "UsuarioSaldos"}, {"Corte", "CorteSaldos"}, {"FechaFactura", "FechaFactura"},
        {"InfoDescuento", "InfoDescuento"}, {"InfoExtra", "InfoExtra"}, {"ClienteFactura", "ClienteFactura"}, {"Dolares", "Dolares"},
        {"TipoDeCambio", "TipoDeCambio"}, {"Cuenta", "Cuenta"}, {"MetodoPago", "MetodoPago"}, {"Apartado", "Apartado"},
        {"SaldoActual", "SaldoActual"}, {"SaldoAnterior", "SaldoAnterior"}, {"Mercadotecnia", "Mercadotecnia"},
        {"Almacen", "AlmacenSaldos"}, {"Monedero", "MonederoSaldos"}, {"SaldoMonedero", "SaldoMonedero"}, {"SubTotal", "SubTotalSaldos"},
        {"TotalIVA", "TotalIvaSaldos"}, {"TotalIEPS", "TotalIepsSaldos"}, {"TotalISH", "TotalISHSaldos"}};
    QStringList columnas;
    // arg() replaces both occurrences of %1, so "Id" becomes A.Id AS "Id". The quotes preserve the
    // exact spelling that the declared fields use.
    for (const char* c : deRenglon) columnas << QStringLiteral("A.%1 AS \"%1\"").arg(QLatin1String(c));
    for (const auto& c : deNota) columnas << QStringLiteral("B.%1 AS \"%2\"").arg(QLatin1String(c[0]), QLatin1String(c[1]));
    columnas << NomCliente(QStringLiteral("B.Cliente")) + QStringLiteral(" AS \"NomCliente\"")
             << TipoPago(QStringLiteral("B.Credito")) + QStringLiteral(" AS \"TipoPago\"");
    // Ends before any WHERE so that the callers can add their own conditions on A, the line, and
    // B, its note.
    return QStringLiteral("SELECT %1 FROM %2 AS A LEFT JOIN %3 AS B ON A.Saldo = B.Id").arg(columnas.join(QStringLiteral(", ")), renglones, notas);
}

} // namespace

TFrmRepDetalleNotas::TFrmRepDetalleNotas(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepDetalleNotas")), parent),
      QNotasTodas(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QFacturasCanceladas(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QSFactura(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QCFactura(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QCanceladas(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QKArdexDevoluciones(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QDescuentos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QSFacturaDetalle(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QCFacturaDetalle(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QCanceladasDetalle(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    auto* forma = new QButtonGroup(this);
    RbGeneral = new QRadioButton(QStringLiteral("General"), PanelParametros);
    RbGeneral->setObjectName(QStringLiteral("RbGeneral"));
    RbDetallado = new QRadioButton(QStringLiteral("Detallado"), PanelParametros);
    RbDetallado->setObjectName(QStringLiteral("RbDetallado"));
    forma->addButton(RbGeneral);
    forma->addButton(RbDetallado);
    RbGeneral->setChecked(true);
    Opciones->addWidget(RbGeneral);
    Opciones->addWidget(RbDetallado);
    Exclusiones = new QWidget(PanelParametros);
    Exclusiones->setObjectName(QStringLiteral("Exclusiones"));
    auto* cajas = new QVBoxLayout(Exclusiones);
    cajas->setContentsMargins(0, 0, 0, 0);
    cajas->addWidget(new QLabel(QStringLiteral("Excluir los siguientes datos:"), Exclusiones));
    // Builds one box inside Exclusiones, so hiding that widget hides them all. The order of the
    // calls below is the order on screen.
    const auto caja = [&](const char* nombre, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), Exclusiones);
        c->setObjectName(QLatin1String(nombre));
        cajas->addWidget(c);
        return c;
    };
    ChkNotas = caja("ChkNotas", "Notas");
    ChkCanceladas = caja("ChkCanceladas", "Facturas Canceladas");
    ChkSinFactura = caja("ChkSinFactura", "Notas sin Factura");
    ChkConFactura = caja("ChkConFactura", "Notas con Factura");
    ChkNotasCanceladas = caja("ChkNotasCanceladas", "Canceladas");
    ChkDevoluciones = caja("ChkDevoluciones", "Devoluciones");
    ChkDescuentos = caja("ChkDescuentos", "Descuentos");
    Opciones->addWidget(Exclusiones);
    // Hidden boxes keep their ticks for the next general build.
    connect(RbDetallado, &QRadioButton::clicked, Exclusiones, &QWidget::hide);
    // clicked comes from the user's action and not from setChecked, so the panel's first state
    // relies on General being checked and Exclusiones starting visible.
    connect(RbGeneral, &QRadioButton::clicked, Exclusiones, &QWidget::show);

    Reporte().setDataset(QStringLiteral("DsNotasTodas"), &QNotasTodas);
    Reporte().setDataset(QStringLiteral("DsFacturasCanceladas"), &QFacturasCanceladas);
    Reporte().setDataset(QStringLiteral("DSSFactura"), &QSFactura);
    Reporte().setDataset(QStringLiteral("DSCFactura"), &QCFactura);
    Reporte().setDataset(QStringLiteral("DSCanceladas"), &QCanceladas);
    Reporte().setDataset(QStringLiteral("DSDevoluciones"), &QKArdexDevoluciones);
    Reporte().setDataset(QStringLiteral("DSDescuentos"), &QDescuentos);
    Reporte().setDataset(QStringLiteral("DSSFacturaDetalle"), &QSFacturaDetalle);
    Reporte().setDataset(QStringLiteral("DsCFacturaDetalle"), &QCFacturaDetalle);
    Reporte().setDataset(QStringLiteral("DSCanceladasDetalle"), &QCanceladasDetalle);
    // Shared by both users of PorFolio and spelled exactly like its aliases, odd capitals
    // included. The five names added for QCFactura are those that conFactura brings.
    const QStringList porFolio{"Factura", "Total1", "Efectivo1", "Cambio1", "Tarjeta1", "Cheque1", "EfectivoPagado1", "dolares1", "TotIVA1",
                               "SubTotal1", "TotIEPS1", "TipoDeCambio1", "IVA1", "Credito1", "Cliente1", "Vendedor1", "Usuario1",
                               "FEchaFactura1", "ClienteFactura1", "Cuenta1", "MetodoPAgo1", "Marcadotecnia1", "Almacen1", "Monedero1",
                               "NomCliente1", "TipoPago1"};
    QNotasTodas.declareFields({"Id", "Fecha", "Cliente", "Total", "NomCliente", "TipoPago", "TotIVA", "Subtotal", "TotIEPS", "NomUsuario"});
    QSFactura.declareFields({"Id", "Fecha", "Cliente", "Total", "NomCliente", "TipoPago", "TotIVA", "Subtotal10", "TotIEPS", "NomUsuario"});
    QFacturasCanceladas.declareFields(porFolio);
    QCFactura.declareFields(porFolio + QStringList{"Fecha1", "Tipo1", "RFCCliente1", "NomUsuario1", "UUIDFactura1"});
    QCanceladas.declareFields({"Id", "Fecha", "Cliente", "Total", "FechaCancelacion", "NomCliente", "TipoPago", "NomUsuario"});
    QKArdexDevoluciones.declareFields({"Saldo", "Codigo", "Nombre", "Cantidad", "Subtotal", "Fecha", "FechaDevolucion"});
    QDescuentos.declareFields({"Id", "Fecha", "Descuento", "InfoDescuento", "NomUsuario", "NomCliente"});
    // A subset of what RenglonesConNota selects. UUIDFactura is added only for the invoiced lines,
    // whose statement computes it.
    const QStringList detalle{"IdSaldos", "Factura", "FechaSaldos", "TotalSaldos", "Cantidad", "Nombre", "Total", "NomCliente", "TipoPago"};
    QSFacturaDetalle.declareFields(detalle);
    QCFacturaDetalle.declareFields(detalle + QStringList{"UUIDFactura"});
    QCanceladasDetalle.declareFields(detalle);
    Abrir();
}

void TFrmRepDetalleNotas::PrepararConsultas(const QVariantMap& periodo)
{
    // Each build opens only its form's statements: the other form's datasets keep what they had.
    if (RbGeneral->isChecked())
        prepararGeneral(periodo);
    else
        prepararDetallado(periodo);
}

void TFrmRepDetalleNotas::prepararGeneral(const QVariantMap& periodo)
{
    // Wrapping keeps the original statement's columns and its date placeholders, so a section left
    // out still has its fields and binds the same parameters.
    const auto poner = [&periodo](zant::report::SqlDataset& consulta, const QCheckBox* excluir, const QString& sql) {
        consulta.close();
        // A section left out still reaches the template, without rows.
        consulta.setStatement(excluir->isChecked() ? QStringLiteral("SELECT * FROM (%1) AS X WHERE 1 = 0").arg(sql) : sql, periodo);
    };
    // Takes every note of the period, so the notes of the section without invoice appear here too.
    poner(QNotasTodas, ChkNotas,
          QStringLiteral("SELECT %1 FROM tbl_app_saldos AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Fecha")
              .arg(NotasConSumas(QStringLiteral("Subtotal"))));
    // Chosen by the day of cancellation, whatever the date of the sale or of the invoice.
    poner(QFacturasCanceladas, ChkCanceladas,
          PorFolio(QStringLiteral("Tbl_App_SaldosFacturasCanceladas"), QStringLiteral("A.FechaCancelacion BETWEEN :fecha1 AND :fecha2"), false));
    // Complements the <> '0' test in PorFolio, though a null Factura would pass neither.
    poner(QSFactura, ChkSinFactura,
          QStringLiteral("SELECT %1 FROM tbl_app_saldos AS A WHERE A.Factura = '0' AND A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Fecha")
              .arg(NotasConSumas(QStringLiteral("Subtotal10"))));
    // By the invoice's date, not the sale's.
    poner(QCFactura, ChkConFactura,
          PorFolio(QStringLiteral("tbl_app_saldos"), QStringLiteral("A.FechaFactura BETWEEN :fecha1 AND :fecha2"), true));
    // Cancelled notes go by the sale's date, unlike the cancelled invoices above.
    poner(QCanceladas, ChkNotasCanceladas,
          QStringLiteral("SELECT A.*, %1 AS \"NomCliente\", %2 AS \"TipoPago\", %3 AS \"NomUsuario\" FROM tbl_app_saldoscanceladas AS A "
                         "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Fecha")
              .arg(NomCliente(QStringLiteral("A.Cliente")), TipoPago(QStringLiteral("A.Credito")), NomUsuario(QStringLiteral("A.Usuario"))));
    // Goes by the date of the return and sets no order, so the sequence of rows is left to the
    // database.
    poner(QKArdexDevoluciones, ChkDevoluciones,
          QStringLiteral("SELECT * FROM tbl_app_kardexdevoluciones WHERE FechaDevolucion BETWEEN :fecha1 AND :fecha2"));
    // Looks the customer up directly instead of through NomCliente, so a sale without a customer
    // record shows a null name rather than the general public.
    poner(QDescuentos, ChkDescuentos,
          QStringLiteral("SELECT A.*, %1 AS \"NomUsuario\", (SELECT Z.Nombre FROM tbl_app_clientes AS Z WHERE Z.Id = A.Cliente) AS \"NomCliente\" "
                         "FROM tbl_app_saldos AS A WHERE A.Descuento > 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Fecha")
              .arg(NomUsuario(QStringLiteral("A.Usuario"))));
}

void TFrmRepDetalleNotas::prepararDetallado(const QVariantMap& periodo)
{
    // An unfinished SELECT that the next two statements complete. The exclusion boxes are not read
    // in this form, so its three sections are set on each detailed build.
    const QString notas = RenglonesConNota(QStringLiteral("tbl_app_kardex"), QStringLiteral("tbl_app_saldos"));
    QSFacturaDetalle.close();
    // The note's date selects and the line's date sorts. Testing B also drops lines without a
    // note, which the LEFT JOIN had kept.
    QSFacturaDetalle.setStatement(notas + QStringLiteral(" WHERE B.Factura = '0' AND B.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Fecha"), periodo);
    QCFacturaDetalle.close();
    // The wrapping lets the UUID lookup use the result's own "Factura" column, quoted because its
    // alias is. Lines are chosen by the sale's date here, while the general form chooses invoiced
    // notes by FechaFactura, so the two forms can cover different notes for one period.
    QCFacturaDetalle.setStatement(QStringLiteral("SELECT T.*, %1 AS \"UUIDFactura\" FROM (%2 WHERE B.Factura <> '0' AND B.Fecha BETWEEN :fecha1 AND "
                                                 ":fecha2) AS T ORDER BY T.\"Fecha\"")
                                      .arg(UUIDDelFolio(QStringLiteral("T.\"Factura\"")), notas),
                                  periodo);
    QCanceladasDetalle.close();
    // Both the lines and the notes come from the cancelled tables, since a cancelled line's Saldo
    // is matched to the Id kept there.
    QCanceladasDetalle.setStatement(RenglonesConNota(QStringLiteral("Tbl_App_KardexCanceladas"), QStringLiteral("tbl_app_saldoscanceladas")) +
                                        QStringLiteral(" WHERE B.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY B.Fecha"),
                                    periodo);
}

// Template 0 is the general form and 1 the detailed one, the order in which CrearConfiguracion
// names them.
QString TFrmRepDetalleNotas::PlantillaDeLaCorrida() const { return Miembro().Plantillas.value(RbGeneral->isChecked() ? 0 : 1); }

TFrmReporteConf* TFrmRepDetalleNotas::CrearConfiguracion()
{
    return new TFrmReporteConf(this, {QStringLiteral("General"), QStringLiteral("Detallado")});
}
