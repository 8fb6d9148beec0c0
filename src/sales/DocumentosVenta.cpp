/*
 * Picks and prints the document of a stored sale. Emitir settles a sale without a note first;
 * otherwise it builds a TDatosDeTicket for the note, hands its datasets to the report, chooses the
 * printer and then takes one branch: invoicing, credit note or plain note. The report belongs to
 * the long-lived printing object while the datasets last for one call, so they must be withdrawn
 * before they are destroyed. The note's rows must already be stored, since everything printed
 * about its lines is read back from the database.
 */
#include "sales/DocumentosVenta.h"
#include "sales/FacturacionDeVenta.h"

#include "core/NumLetra.h"
#include "core/Sesion.h"

namespace zant::sales {

namespace {

const QString Dummy = QStringLiteral("Dummy.fr3");

// The kind of paper is only a suffix: "Nota" gives "NotaMini.fr3" with mini set and
// "NotaLaser.fr3" without it.
QString Plantilla(const char* documento, bool mini)
{
    return QString::fromLatin1(documento) + (mini ? QStringLiteral("Mini.fr3") : QStringLiteral("Laser.fr3"));
}

} // namespace

// One row per kardex line, with the sale's header values repeated on each. Product, user, seller
// and family are LEFT JOINs so that a line without a match still prints. The due date comes from a
// subquery with LIMIT 1, because joining the credit rows could multiply the lines. COALESCE keeps
// a missing part from turning the whole location null: "A", null and "3" give "A--3". K.Id breaks
// ties between equal names, so the order is stable.
QString ConsultaTicket(bool ordenAlfabetico)
{
    return QStringLiteral(
               "SELECT K.Id, K.Codigo, K.Nombre, K.Precio, K.Cantidad, K.Subtotal, K.Total, K.Fecha, "
               "K.Tipo, K.Saldo, K.Costo, K.TotalIVA, K.SubtotalIVA, K.PrecioSIVA, K.PrecioEspecial, "
               "K.IEPS, K.TotalIEPS, S.Efectivo AS efectivo, S.Cambio AS cambio, S.Tarjeta AS tarjeta, "
               "S.Cheque AS cheque, S.InfoDescuento AS InfoDesc, A.CodigoProveedor AS CodProveedor, "
               "U.Nombre AS NomUsuario, S.Dolares AS Dolares, S.TipoDeCambio AS TC, "
               "'R' || CAST(K.Saldo AS TEXT) AS Barcode, S.SaldoAnterior AS SaldoAnt, S.SaldoActual, "
               "A.CodigoDeBarras AS CodBarras, S.Descuento AS Descuento, "
               "S.InfoExtra AS InformacionExtra, S.Monedero AS PagoMonedero, "
               "COALESCE(V.Nombre, '') AS Vendedor, "
               "(SELECT C.FechaVencimiento FROM Tbl_App_Credito C WHERE C.Documento = K.Saldo "
               "ORDER BY C.Id LIMIT 1) AS FechaVen, "
               "F.Nombre AS NomFamilia, K.ISH, K.TotalISH, A.Descripcion AS DescripcionProd, "
               "COALESCE(A.Bodega, '') || '-' || COALESCE(A.Pasillo, '') || '-' || "
               "COALESCE(A.Nivel, '') AS Ubicacion, "
               "K.Descuento AS DescuentoProd, K.PrecioEspecialSIVA, K.Unidad "
               "FROM tbl_app_kardex K "
               "INNER JOIN tbl_app_saldos S ON S.Id = K.Saldo "
               "LEFT JOIN tbl_app_productos A ON A.Id = K.Codigo "
               "LEFT JOIN tbl_app_usuarios U ON U.Id = S.Usuario "
               "LEFT JOIN tbl_app_vendedores V ON V.Id = S.Vendedor "
               "LEFT JOIN tbl_app_familias F ON F.Id = A.Familia "
               "WHERE K.Saldo = :nota ORDER BY ") +
           (ordenAlfabetico ? QStringLiteral("A.Nombre, K.Id") : QStringLiteral("K.Id"));
}

// The queries take their values as bound parameters, and only the ticket's ORDER BY varies. The
// open credit is a SUM under COALESCE, so a customer who owes nothing yields one row with 0
// instead of a null.
TDatosDeTicket::TDatosDeTicket(const QString& conexion, int nota, int cliente, bool ordenAlfabetico)
    : ticket_(conexion, ConsultaTicket(ordenAlfabetico), {{QStringLiteral("nota"), nota}}),
      datos_(conexion, QStringLiteral("SELECT * FROM View_App_Datos")),
      cliente_(conexion, QStringLiteral("SELECT * FROM tbl_app_clientes WHERE Id = :id"),
               {{QStringLiteral("id"), cliente}}),
      datosExtras_(conexion,
                   QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras WHERE Nota = :nota ORDER BY Id"),
                   {{QStringLiteral("nota"), nota}}),
      adeudo_(conexion,
              QStringLiteral("SELECT COALESCE(SUM(saldo), 0) AS total FROM Tbl_App_Credito "
                             "WHERE Cliente = :cliente AND saldo > 0"),
              {{QStringLiteral("cliente"), cliente}})
{
}

QString TDatosDeTicket::ImporteEnLetra()
{
    // Opens the ticket only if nobody has yet, and leaves it open for the report to read. A note
    // without lines is worded as 0.
    if (!ticket_.isOpen()) ticket_.open();
    const int total = ticket_.fieldIndex(QStringLiteral("Total"));
    const double importe = ticket_.rowCount() > 0 ? ticket_.value(0, total).toDouble() : 0.0;
    return core::ImporteConLetra(importe);
}

// Stores the datasets' addresses in the report, so this object must outlive their use or Retirar
// must run first. The amount in words is computed here, which already opens the ticket query.
void TDatosDeTicket::Entregar(report::Report& reporte)
{
    conLetra_ = std::make_unique<report::MemoryDataset>(QStringList{QStringLiteral("totalletra")},
                                                        QList<QVariantList>{{ImporteEnLetra()}});
    reporte.setDataset(QStringLiteral("Fdata"), &ticket_);
    // Both names share one dataset object, and therefore one cursor.
    reporte.setDataset(QStringLiteral("FDataReitras"), &ticket_);
    reporte.setDataset(QStringLiteral("frxDBDataset2"), &datos_);
    reporte.setDataset(QStringLiteral("FDCliente"), &cliente_);
    reporte.setDataset(QStringLiteral("DSDatosExtrasNotas"), &datosExtras_);
    reporte.setDataset(QStringLiteral("FDConLetraenprincipal"), conLetra_.get());
    // Read at print time, so that the balance includes the note just stored.
    adeudo_.close();
    reporte.setDataset(QStringLiteral("FDAdeudo"), &adeudo_);
}

void TDatosDeTicket::Retirar(report::Report& reporte)
{
    // These names must match those set in Entregar: one left out would keep pointing at a
    // destroyed dataset.
    for (const char* nombre : {"Fdata", "FDataReitras", "frxDBDataset2", "FDCliente", "DSDatosExtrasNotas",
                               "FDConLetraenprincipal", "FDAdeudo"})
        reporte.setDataset(QString::fromLatin1(nombre), nullptr);
}

// The invoicing function is copied at construction, so a later registration does not reach this
// object. The session is held by reference and must outlive it. RutaSistema has to end in a
// separator, since "Reportes/" is appended directly.
TDocumentosVenta::TDocumentosVenta(const TSesion& sesion, QString conexion)
    : Facturar(FacturacionDeVentaRegistrada()), sesion_(sesion), conexion_(std::move(conexion)),
      impresion_(sesion.RutaSistema + QStringLiteral("Reportes/"))
{
}

TDocumentoEmitido TDocumentosVenta::Emitir(const TDatosDocumentoVenta& venta)
{
    if (venta.SinNota) {
        // The drawer is opened by printing the dummy template on the sale printer, and only when
        // the setting is "1".
        if (sesion_.ConfCajonSImpresion != QLatin1String("1")) return TDocumentoEmitido::Ninguno;
        impresion_.ImprimirUnaVez(Dummy, sesion_.ConfNImpVenta);
        return TDocumentoEmitido::Cajon;
    }

    TDatosDeTicket datos(conexion_, venta.Nota, venta.Cliente, sesion_.ConfOrdenAlfabetico == 1);
    report::Report& reporte = impresion_.Reporte();
    // The datasets live in this step only; the report forgets them on every way out.
    struct Olvido
    {
        report::Report& reporte;
        ~Olvido() { TDatosDeTicket::Retirar(reporte); }
    } olvido{reporte};
    // The guard is declared after the datasets, so it is destroyed before them, also when printing
    // throws. It is already in place before the hand-over, which covers a failure halfway through
    // Entregar.
    datos.Entregar(reporte);

    // The second printer holds for this sale only: the workstation's own settings are never
    // touched, so the next sale prints with them whatever happens here.
    core::TImpresoraDeDocumento venta1 = core::ImpresoraVenta(sesion_);
    core::TImpresoraDeDocumento credito = core::ImpresoraVentaCredito(sesion_);
    // Kind 2 selects the "Laser" templates further down, so the second option changes the paper as
    // well as the printer name.
    if (venta.SegundaOpcion && sesion_.Conf2daopcion == 1) {
        venta1.Tipo = 2;
        venta1.Nombre = sesion_.Conf2daopcionnombre;
        credito.Tipo = 2;
        credito.Nombre = sesion_.Conf2daopcionnombrecredito;
    }

    TDocumentoEmitido emitido = TDocumentoEmitido::Ninguno;
    // Invoicing goes before credit: a sale with both switches on is handed over and prints no
    // credit note here.
    if (venta.Factura) {
        if (Facturar) Facturar(venta.Nota, venta.Cliente);
        emitido = TDocumentoEmitido::Factura;
    } else if (venta.Credito) {
        reporte.setVariable(QStringLiteral("MensajeRPM"), venta.MensajeRPM);
        reporte.setVariable(QStringLiteral("Monedero"), venta.MonederoVisible ? venta.SaldoMonedero : 0.0);
        // The report is reused between sales, so this variable is set even when blank; otherwise
        // the text of an earlier card sale could remain.
        reporte.setVariable(QStringLiteral("EVO"), QString());
        const QString plantilla = Plantilla("NotaCredito", credito.Tipo == 1);
        impresion_.Imprimir(credito, plantilla, plantilla);
        // The result follows the printer's mode: with mode Ninguno the sale is reported as having
        // emitted nothing.
        if (credito.modo() != core::ModoDeImpresion::Ninguno) emitido = TDocumentoEmitido::NotaCredito;
    } else {
        // The setting is read only for a card sale and only when the session has a configuration
        // object, so the order of the conditions matters.
        const bool evo = venta.PagoConTarjeta && sesion_.Configuracion &&
                         sesion_.Configuracion->LeerConf(QStringLiteral("EVO"), TTipoConfiguracion::ZTLocal) ==
                             QLatin1String("1");
        reporte.setVariable(QStringLiteral("Monedero"), venta.MonederoVisible ? venta.SaldoMonedero : 0.0);
        reporte.setVariable(QStringLiteral("MensajeRPM"), venta.MensajeRPM);
        reporte.setVariable(QStringLiteral("EVO"), evo ? venta.MensajeEVO : QString());
        // Printing knows the two kinds; the preview falls back to the page note.
        const QString copia = venta1.Tipo == 1 ? Plantilla("Nota", true)
                              : venta1.Tipo == 2 ? Plantilla("Nota", false)
                                                 : QString();
        impresion_.Imprimir(venta1, copia, Plantilla("Nota", venta1.Tipo == 1));
        if (venta1.modo() != core::ModoDeImpresion::Ninguno) emitido = TDocumentoEmitido::Nota;
    }
    return emitido;
}

} // namespace zant::sales
