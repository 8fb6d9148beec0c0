/*
 * Refreshes the local carriers and products by mark and sweep: rows are set to Actualizado = 0,
 * what the service lists is written back with 1, and what is still 0 is deleted. Carriers go
 * first, because products are asked for the carriers then left in the table. Saves are made per
 * account and per carrier, not as one whole, so a failure halfway leaves rows marked stale; the
 * retrying entry point deletes those before going on. Progress goes out through the callbacks of
 * TAvanceCatalogo, which may be unset.
 */
#include "topups/CatalogoRecargas.h"

#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "topups/AjustesRecargas.h"
#include "topups/ServicioRPM.h"
#include "topups/TransmisionRecargas.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <stdexcept>

namespace zant::topups {

namespace {

// Adds one dot to the progress label, and starts again once it is longer than 50: 50 dots become
// 51, and 51 become a single one. Without both callbacks nothing is shown.
void Punto(const TAvanceCatalogo& avance)
{
    if (!avance.LeerPuntos || !avance.PonerPuntos)
        return;
    QString texto = avance.LeerPuntos();
    if (texto.size() > 50)
        texto.clear();
    avance.PonerPuntos(texto + QLatin1Char('.'));
}

void Etapa(const TAvanceCatalogo& avance, const char* alArrancar, const char* desdeAjustes)
{
    if (avance.Etapa)
        avance.Etapa(text::u8(avance.AlArrancar ? alArrancar : desdeAjustes));
    // The service calls that follow hold this thread, so pending events run now for the new text
    // to be painted.
    QCoreApplication::processEvents();
}

// Run after a failed refresh: the rows that attempt did not rewrite are still at 0 and go, in both
// tables.
void BorrarObsoletos(const QSqlDatabase& cnn)
{
    db::exec(cnn, text::u8("DELETE FROM Tbl_Rec_Carriers WHERE Actualizado = 0"));
    db::exec(cnn, text::u8("DELETE FROM Tbl_Rec_Productos WHERE Actualizado = 0"));
}


void GuardarCarrier(const QSqlDatabase& cnn, const TCarrier& c, int cuenta)
{
    // One row per (Id, Service) also while two workstations refresh at once.
    db::exec(cnn,
             text::u8("INSERT INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES (:id, :nombre, 1, :service) "
                      "ON CONFLICT (Id, Service) DO UPDATE SET Nombre = excluded.Nombre, Actualizado = 1"),
             {{text::u8("id"), c.CarrierId}, {text::u8("nombre"), c.CarrierName}, {text::u8("service"), cuenta}});
}

// The conflict target needs a unique key on (Id, CarrierId, Service). An existing row is updated
// in place and IdUnico is not among the columns written, so it keeps the number by which
// ProductoDeRecarga looks it up.
void GuardarProducto(const QSqlDatabase& cnn, const TProductoRecarga& p, int cuenta)
{
    db::exec(cnn,
             text::u8("INSERT INTO Tbl_Rec_Productos (Id, Nombre, Referencia1, Referencia2, Referencia3, TamRef1, TamRef2, "
                      "TamRef3, OrderDePrioridad, CargosExtrasClientes, Monto, Comision, Categoria, Legal, CarrierId, "
                      "CarrierNombre, Actualizado, Service, Info1, Info2, Info3) VALUES (:id, :nombre, :r1, :r2, :r3, "
                      ":t1, :t2, :t3, :orden, :cargo, :monto, :comision, :categoria, :legal, :carrier, :carriernombre, 1, "
                      ":service, :i1, :i2, :i3) ON CONFLICT (Id, CarrierId, Service) DO UPDATE SET "
                      "Nombre = excluded.Nombre, Referencia1 = excluded.Referencia1, Referencia2 = excluded.Referencia2, "
                      "Referencia3 = excluded.Referencia3, TamRef1 = excluded.TamRef1, TamRef2 = excluded.TamRef2, "
                      "TamRef3 = excluded.TamRef3, OrderDePrioridad = excluded.OrderDePrioridad, "
                      "CargosExtrasClientes = excluded.CargosExtrasClientes, Monto = excluded.Monto, "
                      "Comision = excluded.Comision, Categoria = excluded.Categoria, Legal = excluded.Legal, "
                      "CarrierNombre = excluded.CarrierNombre, Actualizado = 1, Info1 = excluded.Info1, "
                      "Info2 = excluded.Info2, Info3 = excluded.Info3"),
             {{text::u8("id"), p.Id},
              {text::u8("nombre"), p.Nombre},
              {text::u8("r1"), p.Referencia1},
              {text::u8("r2"), p.Referencia2},
              {text::u8("r3"), p.Referencia3},
              {text::u8("t1"), p.TamRef1},
              {text::u8("t2"), p.TamRef2},
              {text::u8("t3"), p.TamRef3},
              {text::u8("orden"), p.OrderDePrioridad},
              {text::u8("cargo"), p.CargosExtrasClientes},
              {text::u8("monto"), p.Monto},
              {text::u8("comision"), p.Comision},
              {text::u8("categoria"), p.Categoria},
              {text::u8("legal"), p.Legal},
              {text::u8("carrier"), p.CarrierId},
              {text::u8("carriernombre"), p.CarrierNombre},
              {text::u8("service"), cuenta},
              {text::u8("i1"), p.Info1},
              {text::u8("i2"), p.Info2},
              {text::u8("i3"), p.Info3}});
}

// Spaces around the number are accepted; a text that is no whole number, such as "12.5" or an
// empty one, gives 0.
int EnteroOCero(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}
// Reads with a decimal point whatever the system's language: "25.50" gives 25.5, while "25,50"
// gives 0.
double NumeroOCero(const QString& t)
{
    bool ok = false;
    const double n = t.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

} // namespace

QList<TProductoRecarga> ProductosDelDocumento(const QString& documento)
{
    QXmlStreamReader xml(documento);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ArrayOfProduct"))
        throw std::runtime_error("La lista de productos de recargas no es válida.");
    QList<TProductoRecarga> productos;
    // readNextStartElement returns false at the parent's end tag, so the outer loop steps over
    // products and the inner one over a product's fields.
    while (xml.readNextStartElement()) {
        TProductoRecarga p;
        bool conId = false, conNombre = false;
        while (xml.readNextStartElement()) {
            // The text is read for unknown names as well: that consumes the element up to its end
            // tag and keeps the reader in step.
            const QString nombre = xml.name().toString();
            // A value that is not plain text (an element inside) is unreadable: its start stays.
            const QString valor = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (nombre == QLatin1String("ProductId")) {
                p.Id = valor.trimmed().toInt(&conId);
            } else if (nombre == QLatin1String("ProductName")) {
                p.Nombre = valor;
                conNombre = true;
            } else if (nombre == QLatin1String("Reference1")) p.Referencia1 = valor;
            else if (nombre == QLatin1String("Reference2")) p.Referencia2 = valor;
            else if (nombre == QLatin1String("Reference3")) p.Referencia3 = valor;
            else if (nombre == QLatin1String("LenghtRef1")) p.TamRef1 = EnteroOCero(valor);
            else if (nombre == QLatin1String("LenghtRef2")) p.TamRef2 = EnteroOCero(valor);
            else if (nombre == QLatin1String("LenghtRef3")) p.TamRef3 = EnteroOCero(valor);
            else if (nombre == QLatin1String("OrderPriority")) p.OrderDePrioridad = EnteroOCero(valor);
            else if (nombre == QLatin1String("ExtraChargeEndClient")) p.CargosExtrasClientes = NumeroOCero(valor);
            else if (nombre == QLatin1String("Amount")) p.Monto = NumeroOCero(valor);
            else if (nombre == QLatin1String("FixedClientCommission")) p.Comision = NumeroOCero(valor);
            else if (nombre == QLatin1String("CategoryId")) p.Categoria = EnteroOCero(valor);
            else if (nombre == QLatin1String("LegalInformation")) p.Legal = valor;
            else if (nombre == QLatin1String("CarrierId")) p.CarrierId = EnteroOCero(valor);
            else if (nombre == QLatin1String("CarrierName")) p.CarrierNombre = valor;
            else if (nombre == QLatin1String("Info1")) p.Info1 = valor;
            else if (nombre == QLatin1String("Info2")) p.Info2 = valor;
            else if (nombre == QLatin1String("Info3")) p.Info3 = valor;
        }
        // Without its Id the product has no key to be saved under; one bad product refuses the
        // whole list.
        if (!conId || !conNombre)
            throw std::runtime_error("Un producto de recargas no trae su Id o su nombre.");
        productos.append(p);
    }
    // The loops also end on a broken or cut-off document, so only this test tells that from a real
    // end and keeps a partial list from being returned.
    if (xml.hasError())
        throw std::runtime_error("La lista de productos de recargas no es válida.");
    return productos;
}

void CargarProductosyProveedores(const QSqlDatabase& cnn, const TAvanceCatalogo& avance)
{
    if (!RecargasActivas())
        return;
    Etapa(avance, "Consultando proveedores de recargas y servicios disponibles con RPM...",
          "Consultando proveedores disponibles con RPM...");
    db::exec(cnn, text::u8("UPDATE Tbl_Rec_Carriers SET Actualizado = 0 WHERE 1=1"));
    db::exec(cnn, text::u8("UPDATE Tbl_Rec_Productos SET Actualizado = 0"));
    const TSesion& s = core::Sesion();
    for (int cuenta : {1, 2}) {
        // An account without a WSDL is not asked, so its carriers stay at 0 and are removed below.
        if ((cuenta == 1 ? s.Rec_WSDLServ1 : s.Rec_WSDLServ2).isEmpty())
            continue;
        // The service answers before the save begins, so the remote call does not run within it.
        const QList<TCarrier> carriers = ServicioDeLaCuenta(cuenta).GetAvailableCarriers();
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto& documento) {
            for (const TCarrier& c : carriers)
                GuardarCarrier(documento.Conexion(), c, cuenta);
        });
        for (qsizetype i = 0; i < carriers.size(); ++i)
            Punto(avance);
    }
    // Has to come before the SELECT below, or products would be asked for carriers no longer
    // listed.
    db::exec(cnn, text::u8("DELETE FROM Tbl_Rec_Carriers WHERE Actualizado = 0"));

    Etapa(avance, "Consultando productos de recargas y servicios disponibles con RPM...",
          "Consultando productos disponibles con RPM...");
    QList<QPair<int, int>> carriers; // Id, Service
    {
        // The list is read out in full and the query ends with this block, before the product rows
        // are written.
        QSqlQuery q = db::exec(cnn, text::u8("SELECT Id, Service FROM Tbl_Rec_Carriers ORDER BY Id"));
        while (q.next())
            carriers.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    for (const auto& [carrier, cuenta] : carriers) {
        // Service holds the account number. Products need the account's client Id; without it none
        // are written and its old ones are deleted at the end.
        if ((cuenta != 1 && cuenta != 2) || (cuenta == 1 ? s.Rec_ClienteIdServ1 : s.Rec_ClienteIdServ2).isEmpty())
            continue;
        const QList<TProductoRecarga> productos =
            ProductosDelDocumento(ServicioDeLaCuenta(cuenta).GetProductsByCarrier(CredencialesDeLaCuenta(cuenta), carrier));
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto& documento) {
            for (const TProductoRecarga& p : productos)
                GuardarProducto(documento.Conexion(), p, cuenta);
        });
        for (qsizetype i = 0; i < productos.size(); ++i)
            Punto(avance);
    }
    db::exec(cnn, text::u8("DELETE FROM Tbl_Rec_Productos WHERE Actualizado = 0"));
    // On success the window is closed here; a throw skips this line, and the retrying caller
    // closes it instead.
    if (!avance.AlArrancar && avance.Terminar)
        avance.Terminar();
}

// Also returns true while top-ups are off, since the refresh then returns without doing anything.
bool CargarProductosyProveedoresConReintento(const QSqlDatabase& cnn, const TAvanceCatalogo& avance)
{
    // The progress window closes on every path.
    const auto terminar = [&] {
        if (!avance.AlArrancar && avance.Terminar)
            avance.Terminar();
    };
    // Two attempts at most. The second marks both tables stale again and starts from the first
    // account, whatever the first one had saved.
    for (int intento = 0; intento < 2; ++intento) {
        try {
            CargarProductosyProveedores(cnn, avance);
            return true;
        } catch (const std::exception&) {
            // Closed first, so the window goes even if the deletes throw.
            terminar();
            BorrarObsoletos(cnn);
        }
    }
    ui::ShowMessage(text::u8(MensajeProblemasAlCargar));
    return false;
}

} // namespace zant::topups
