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

namespace zant::backoffice {

namespace {

constexpr char ConjuntoDeLaEmpresa[] = "FDDatosPrincipal";

// The voucher's datasets over a report while it lives.
class TDatosDelComprobante
{
public:
    TDatosDelComprobante(report::Report& reporte, const TComprobanteDeDocumento& comprobante, int numero)
        : reporte_(reporte)
        , conjunto_(text::u8(comprobante.Conjunto))
        , lineas_(QString::fromLatin1(core::CnnPrincipal), text::u8(comprobante.Lineas), {{text::u8("numero"), numero}})
        , empresa_(QString::fromLatin1(core::CnnPrincipal), text::u8("SELECT * FROM View_App_Datos"))
        , conEmpresa_(comprobante.DatosDeLaEmpresa)
    {
        reporte_.setDataset(conjunto_, &lineas_);
        if (conEmpresa_)
            reporte_.setDataset(text::u8(ConjuntoDeLaEmpresa), &empresa_);
    }
    ~TDatosDelComprobante()
    {
        reporte_.setDataset(conjunto_, nullptr);
        if (conEmpresa_)
            reporte_.setDataset(text::u8(ConjuntoDeLaEmpresa), nullptr);
    }
    TDatosDelComprobante(const TDatosDelComprobante&) = delete;
    TDatosDelComprobante& operator=(const TDatosDelComprobante&) = delete;

private:
    report::Report& reporte_;
    QString conjunto_;
    report::SqlDataset lineas_;
    report::SqlDataset empresa_;
    bool conEmpresa_;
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
    const int ultimo = db::scalar(core::Conexion(core::CnnPrincipal), text::u8(Ultimo)).toInt();
    TDatosDelComprobante datos(reporte, *this, ultimo);
    report::designReport(reporte, Ruta(), padre);
}

} // namespace zant::backoffice
