/*
 * Lists product batches by expiry date within a period, with the names of their family and
 * supplier looked up by subquery. The constructor declares the fields from the same SQL that
 * PrepararConsultas later runs with the period's bounds, so the column set is the same in both.
 */
#include "reports/inventario/RepCaducidades.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

TFrmRepCaducidades::TFrmRepCaducidades(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepCaducidades")), parent),
      QCaducidades(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Reporte().setDataset(QStringLiteral("DSCaducidades"), &QCaducidades);
    QCaducidades.declareFieldsOf(Sentencia());
    Abrir();
}

QString TFrmRepCaducidades::Sentencia() const
{
    // The sort below goes by the family's id, not its name: family 2 called "Z" comes before
    // family 3 called "A". Within a family the earliest expiry comes first, and the batch id
    // settles ties.
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("Tbl_App_Caducidades"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_productos"), QStringLiteral("B")});
    // Only the expiry date counts: not the stock, the product's state nor the batch's quantity; a
    // batch of a deleted product is still listed.
    return QStringLiteral("SELECT %1, (SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = B.Familia) AS NomFamilia, "
                          "(SELECT Y.Nombre FROM tbl_app_proveedores AS Y WHERE Y.Id = B.Proveedor) AS NomProveedor "
                          "FROM Tbl_App_Caducidades AS A LEFT JOIN tbl_app_productos AS B ON A.Producto = B.Id "
                          "WHERE A.Caducidad BETWEEN :fecha1 AND :fecha2 ORDER BY %2, A.Caducidad, A.Id")
        .arg(columnas.Lista(), OrdenAscendenteVaciosPrimero(QStringLiteral("B.Familia")));
}

void TFrmRepCaducidades::PrepararConsultas(const QVariantMap& periodo)
{
    QCaducidades.close();
    QCaducidades.setStatement(Sentencia(), periodo);
}
