/*
 * Lists the physical count lines dated within the period, each with its product's columns and
 * family name. One statement serves twice: the constructor declares the fields from it, and
 * PrepararConsultas sets it with the period's values.
 */
#include "reports/inventario/RepMermas.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

TFrmRepMermas::TFrmRepMermas(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepMermas")), parent),
      QMermas(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Reporte().setDataset(QStringLiteral("FDMermas"), &QMermas);
    QMermas.declareFieldsOf(Sentencia());
    Abrir();
}

QString TFrmRepMermas::Sentencia() const
{
    // The left join keeps a count line whose product has no row; its product columns and
    // NomFamilia are NULL. Ordering last by A.Id gives repeated counts of one product a fixed
    // order.
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal),
                                        {QStringLiteral("tbl_app_kardexinventariofisico"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_productos"), QStringLiteral("B")});
    // Lines with no difference are listed too: the count looked at them.
    return QStringLiteral("SELECT %1, (SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = B.Familia) AS NomFamilia "
                          "FROM tbl_app_kardexinventariofisico AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
                          "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY %2, B.Nombre, A.Id")
        .arg(columnas.Lista(), OrdenAscendenteVaciosPrimero(QStringLiteral("B.Familia")));
}

void TFrmRepMermas::PrepararConsultas(const QVariantMap& periodo)
{
    QMermas.close();
    QMermas.setStatement(Sentencia(), periodo);
}
