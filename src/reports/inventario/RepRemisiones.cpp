/*
 * Supplies two lists of delivery notes, the issued and the cancelled, each from its own table.
 * Both statements come from one function and are built once, during static initialization, with
 * the dates left as parameters. PrepararConsultas gives both datasets the same period.
 */
#include "reports/inventario/RepRemisiones.h"

#include "core/Conexiones.h"

namespace {

// The text in extra follows the last column directly, so it must be empty or start with a comma.
// The table and date column are inserted as text because identifiers cannot be bound as
// parameters. A NULL in Activa gives 'No' in Cobrada.
QString SentenciaDeRemisiones(const QString& tabla, const QString& extra, const QString& fecha)
{
    return QStringLiteral("SELECT A.*, (SELECT Z.Nombre FROM tbl_app_usuarios AS Z WHERE Z.Id = A.Usuario) AS NomUsuario, "
                          "CASE WHEN A.Activa = 0 THEN 'Si' ELSE 'No' END AS Cobrada, "
                          "(SELECT Y.Nombre FROM tbl_app_clientes AS Y WHERE Y.Id = A.Cliente) AS NomCliente%1 "
                          "FROM %2 AS A WHERE A.%3 BETWEEN :fecha1 AND :fecha2 ORDER BY A.Id")
        .arg(extra, tabla, fecha);
}

// A charged delivery note is no longer active; a cancelled one is chosen by its cancellation.
const QString RemisionesEmitidas = SentenciaDeRemisiones(QStringLiteral("tbl_app_saldosremisiones"), {}, QStringLiteral("Fecha"));
// Going by FechaCancelacion, a note issued in March and cancelled in April belongs to April's
// list.
const QString RemisionesCanceladasDelPeriodo =
    SentenciaDeRemisiones(QStringLiteral("tbl_app_saldosremisionescanceladas"),
                 QStringLiteral(", (SELECT X.Nombre FROM tbl_app_usuarios AS X WHERE X.Id = A.UsuarioCancelacion) AS NomUsuarioCancelacion"),
                 QStringLiteral("FechaCancelacion"));

} // namespace

TFrmRepRemisiones::TFrmRepRemisiones(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepRemisiones")), parent),
      QRemisiones(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QRemisionesCanceladas(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Reporte().setDataset(QStringLiteral("DSREmisiones"), &QRemisiones);
    Reporte().setDataset(QStringLiteral("DSREmisionesCanceladas"), &QRemisionesCanceladas);
    QRemisiones.declareFieldsOf(RemisionesEmitidas);
    QRemisionesCanceladas.declareFieldsOf(RemisionesCanceladasDelPeriodo);
    Abrir();
}

void TFrmRepRemisiones::PrepararConsultas(const QVariantMap& periodo)
{
    QRemisiones.close();
    QRemisiones.setStatement(RemisionesEmitidas, periodo);
    QRemisionesCanceladas.close();
    QRemisionesCanceladas.setStatement(RemisionesCanceladasDelPeriodo, periodo);
}
