/*
 * Fills a report with SQL datasets for one document and shows it or opens it in the designer.
 * Mostrar loads the template first and then attaches the data; Disenar attaches the data of the
 * last document and leaves the template's path to the designer. In both, the object holding the
 * datasets is declared after the report, so it is destroyed first and can still detach them.
 */
#include "backoffice/ComprobanteDeDocumento.h"

#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Utf8.h"

#include <memory>
#include <utility>
#include <vector>

namespace zant::backoffice {

namespace {

// The voucher's datasets over a report while it lives.
class TDatosDelComprobante
{
public:
    TDatosDelComprobante(report::Report& reporte, const TComprobanteDeDocumento& comprobante, int numero)
        : reporte_(reporte)
    {
        Agregar(comprobante.Conjunto, comprobante.Lineas, numero);
        for (std::size_t i = 0; i < comprobante.CuantosOtros; ++i)
            Agregar(comprobante.Otros[i].Nombre, comprobante.Otros[i].Sentencia, numero);
    }
    ~TDatosDelComprobante()
    {
        // The report was given plain pointers, so they are cleared before conjuntos_ frees the
        // datasets.
        for (const auto& conjunto : conjuntos_)
            reporte_.setDataset(conjunto.first, nullptr);
    }
    TDatosDelComprobante(const TDatosDelComprobante&) = delete;
    TDatosDelComprobante& operator=(const TDatosDelComprobante&) = delete;

private:
    void Agregar(const char* nombre, const char* sentencia, int numero)
    {
        const QString texto = text::u8(sentencia);
        QVariantMap parametros;
        // The parameter is bound just when the statement names it; one without :numero, such as
        // the company's data, runs with an empty map.
        if (texto.contains(QLatin1String(":numero")))
            parametros.insert(QStringLiteral("numero"), numero);
        auto datos = std::make_unique<report::SqlDataset>(QString::fromLatin1(core::CnnPrincipal), texto, parametros);
        reporte_.setDataset(text::u8(nombre), datos.get());
        // Moving the unique_ptr leaves the dataset at the same address, so the pointer given to
        // the report stays good.
        conjuntos_.emplace_back(text::u8(nombre), std::move(datos));
    }

    report::Report& reporte_;
    std::vector<std::pair<QString, std::unique_ptr<report::SqlDataset>>> conjuntos_;
};

} // namespace

QString TComprobanteDeDocumento::Ruta() const
{
    return core::Sesion().RutaSistema + text::u8("Reportes/") + text::u8(Plantilla);
}

void TComprobanteDeDocumento::Mostrar(int numero) const
{
    report::Report reporte;
    if (!reporte.loadFromFile(Ruta()))
        throw report::ReportError(text::u8("No se encontró el reporte ") + Ruta());
    TDatosDelComprobante datos(reporte, *this, numero);
    core::MostrarEnPrevisualizacion(reporte);
}

void TComprobanteDeDocumento::Disenar(QWidget* padre) const
{
    report::Report reporte;
    // A null value becomes document 0 through toInt.
    const int ultimo = db::scalar(core::Conexion(core::CnnPrincipal), text::u8(Ultimo)).toInt();
    TDatosDelComprobante datos(reporte, *this, ultimo);
    report::designReport(reporte, Ruta(), padre);
}

} // namespace zant::backoffice
