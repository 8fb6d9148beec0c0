/*
 * Finds a print template's file and runs it over sample rows so that the designer opens on a
 * filled report. TDatosDeMuestra builds and owns the sample datasets; the report is only handed
 * raw pointers to them. The order is therefore to build the sample, prepare the report, design it,
 * and take the datasets back before the sample goes away. PrepararPlantilla does the loading and
 * the run, and EditarPlantillaDeTicket wraps it with the designer and the clean-up.
 */
#include "settings/PlantillasDeTickets.h"

#include "cashdesk/DatosDelCorte.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/files/WindowsPath.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDataset.h"
#include "sales/DocumentosVenta.h"

namespace zant::settings {

QString PlantillaDeTicket(const TPaginaDeTicket& pagina, bool impresoraDeTickets)
{
    return QString::fromLatin1(impresoraDeTickets ? pagina.PlantillaMini : pagina.PlantillaLaser);
}

QString RutaDePlantilla(const QString& nombre)
{
    // RutaSistema is joined without a separator, so it has to end in one.
    const QString ruta = core::Sesion().RutaSistema + QStringLiteral("Reportes/") + nombre;
    const QString encontrada = files::findFileCaseInsensitive(ruta);
    // With no match the path as named is returned, which gives the designer a place to write a new
    // template.
    return encontrada.isEmpty() ? ruta : encontrada;
}

namespace {

std::unique_ptr<report::ReportDataset> Consulta(const QString& sql)
{
    return std::make_unique<report::SqlDataset>(QString::fromLatin1(core::CnnPrincipal), sql);
}

std::unique_ptr<report::ReportDataset> Vacio()
{
    return std::make_unique<report::MemoryDataset>();
}

} // namespace

// Collects the samples from the main connection. One dataset may be listed under several names,
// because templates call the same rows by different names. Tables without rows are no obstacle:
// the ticket and the receipt are then built with zeros.
TDatosDeMuestra::TDatosDeMuestra()
{
    const auto n = [](std::initializer_list<const char*> nombres) {
        QStringList lista;
        for (const char* nombre : nombres)
            lista << QString::fromLatin1(nombre);
        return lista;
    };
    datos_.emplace_back(n({"frxDBDataset2", "frxDBDataset1", "FDDatosEmpresa", "FDDatosretiro"}),
                        Consulta(QStringLiteral("SELECT * FROM View_App_Datos")));
    // The LEFT JOIN keeps ticket lines whose code matches no product. The comparison is made as
    // text: code "12" finds product 12, while "012" finds none and leaves the product columns
    // null.
    datos_.emplace_back(n({"FDDatosCot"}),
                        Consulta(QStringLiteral(
                            "SELECT t.*, p.CodigoDeBarras, p.Descripcion AS InfoExtra, p.CodigoProveedor, p.Marca, "
                            "p.ClaveSAT FROM tbl_Tmp_Ticket AS t LEFT JOIN tbl_app_productos AS p ON CAST(p.Id AS TEXT) = "
                            "t.Codigo ORDER BY t.Id")));
    datos_.emplace_back(n({"FDPagos", "FDTotalesPagoCredito"}),
                        Consulta(QStringLiteral("SELECT * FROM Tbl_App_SaldosCredito ORDER BY Id LIMIT 1")));
    datos_.emplace_back(n({"FDCreditos", "FDTotalCredito"}),
                        Consulta(QStringLiteral("SELECT * FROM Tbl_App_Credito ORDER BY Id LIMIT 1")));
    datos_.emplace_back(n({"DSDatosExtrasNotas"}),
                        Consulta(QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras ORDER BY Id LIMIT 1")));
    // The cash documents' own tables come with their screens; the templates run over no rows.
    datos_.emplace_back(n({"FDRetiros"}),
                        Consulta(QStringLiteral("SELECT r.*, c.Categoria AS MotivoTexto FROM tbl_app_KardexRetiros AS r LEFT JOIN "
                                                "tbl_app_categoriasfinanzas AS c ON c.Id = r.Motivo ORDER BY r.Id LIMIT 1")));
    // These eight names share a single dataset without rows, so templates that bind them still
    // find one.
    datos_.emplace_back(n({"FDCapturados", "DSSumaPagosApar", "DSTotalApartados", "FdCancelaciones",
                           "DsDesgloceISH", "DSDesgloceIEPS", "DSDesgloceIVA", "FdatosCancelaciones"}),
                        Vacio());

    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // The oldest sale line by Id decides the sample note. A note without a row in tbl_app_saldos
    // gives customer 0 through COALESCE, and with no sale at all both note and customer are 0.
    auto venta = db::exec(cnn, QStringLiteral("SELECT k.Saldo, COALESCE(s.Cliente, 0) FROM tbl_app_kardex AS k LEFT JOIN "
                                              "tbl_app_saldos AS s ON s.Id = k.Saldo ORDER BY k.Id LIMIT 1"));
    const bool hayVenta = venta.next();
    ticket_ = std::make_unique<sales::TDatosDeTicket>(QString::fromLatin1(core::CnnPrincipal),
                                                      hayVenta ? venta.value(0).toInt() : 0,
                                                      hayVenta ? venta.value(1).toInt() : 0, false);
    auto pago = db::exec(cnn, QStringLiteral("SELECT Id, Cliente, Cantidad FROM Tbl_App_SaldosCredito ORDER BY Id LIMIT 1"));
    const bool hayPago = pago.next();
    recibo_ = credit::DatosDelRecibo(hayPago ? pago.value(0).toInt() : 0, hayPago ? pago.value(1).toInt() : 0,
                                     hayPago ? pago.value(2).toDouble() : 0.0, QString(), 0.0, 0);
    // Today's cut for the session's user. It is opened here, ahead of EntregarCorte, which only
    // hands it over.
    cashdesk::TParametrosCorte corte;
    corte.Usuario = core::Sesion().ConfUsuario;
    corte.Fecha = QDate::currentDate();
    corte.Cajero = core::Sesion().NombreUsuario;
    corte_ = std::make_unique<cashdesk::TDatosDelCorte>(corte);
    corte_->Abrir();
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full definitions.
TDatosDeMuestra::~TDatosDeMuestra() = default;

// The report receives plain pointers and this object stays the owner, so it must outlive their use
// or Retirar must be called first. Sources handed over later take the place of earlier ones that
// use the same name.
void TDatosDeMuestra::Entregar(report::Report& reporte) const
{
    for (const auto& [nombres, datos] : datos_)
        for (const QString& nombre : nombres)
            reporte.setDataset(nombre, datos.get());
    for (const auto& [nombre, datos] : recibo_)
        reporte.setDataset(nombre, datos.get());
    ticket_->Entregar(reporte);
}

void TDatosDeMuestra::EntregarCorte(report::Report& reporte) const
{
    corte_->Entregar(reporte);
}

// Undoes Entregar and EntregarCorte by setting the names back to null. It also calls the cut's
// Retirar for templates that never received the cut.
void TDatosDeMuestra::Retirar(report::Report& reporte) const
{
    for (const auto& par : datos_)
        for (const QString& nombre : par.first)
            reporte.setDataset(nombre, nullptr);
    for (const auto& par : recibo_)
        reporte.setDataset(par.first, nullptr);
    // These names are cleared by literal, apart from the lists kept in datos_ and recibo_.
    // frxDBDataset2 and DSDatosExtrasNotas are already null after the first loop, and clearing
    // them twice changes nothing.
    for (const char* nombre : {"Fdata", "FDataReitras", "frxDBDataset2", "FDCliente", "DSDatosExtrasNotas",
                               "FDConLetraenprincipal", "FDAdeudo"})
        reporte.setDataset(QString::fromLatin1(nombre), nullptr);
    corte_->Retirar(reporte);
}

int PrepararPlantilla(report::Report& reporte, const QString& nombre, const TDatosDeMuestra& muestra)
{
    const QString ruta = RutaDePlantilla(nombre);
    reporte.setVariable(QStringLiteral("Monedero"), 0);
    reporte.setVariable(QStringLiteral("Usuario"), core::Sesion().NombreUsuario);
    reporte.loadFromFile(ruta); // a missing file leaves an empty report for the designer
    reporte.setVariable(QStringLiteral("MensajeRPM"), QString());
    reporte.setVariable(QStringLiteral("EVO"), QString());
    muestra.Entregar(reporte);
    // Decided by the start of the file name in any case, so "cortedecaja.fr3" also gets the cut.
    // It has to follow Entregar, because the cut's datasets replace general ones under shared
    // names.
    if (nombre.startsWith(QLatin1String("CorteDeCaja"), Qt::CaseInsensitive))
        muestra.EntregarCorte(reporte);
    reporte.prepare();
    return reporte.prepared().pageCount();
}

void EditarPlantillaDeTicket(const QString& nombre, QWidget* padre)
{
    report::Report reporte;
    // Declared after reporte and so destroyed before it, which is why the datasets are taken back
    // at the end of this function.
    const TDatosDeMuestra muestra;
    PrepararPlantilla(reporte, nombre, muestra);
    // The designer writes the file itself; "Aceptar" of the settings has nothing to do with it.
    report::designReport(reporte, RutaDePlantilla(nombre), padre);
    muestra.Retirar(reporte);
}

} // namespace zant::settings
