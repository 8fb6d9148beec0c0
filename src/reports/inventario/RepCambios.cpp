/*
 * Lists the lines of goods exchanges in a period together with their header and the user's name.
 * One SQL text serves both the field declaration in the constructor and each run prepared by
 * PrepararConsultas.
 */
#include "reports/inventario/RepCambios.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"

TFrmRepCambios::TFrmRepCambios(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepCambios")), parent),
      QCambios(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Reporte().setDataset(QStringLiteral("DSCambios"), &QCambios);
    QCambios.declareFieldsOf(Sentencia());
    Abrir();
}

// The period is tested against the line's own date, not the header's. A line without a header is
// kept, with the B columns and NomUsuario null.
QString TFrmRepCambios::Sentencia() const
{
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("Tbl_App_KardexCambios"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_saldoscambios"), QStringLiteral("B")});
    // By exchange, then line: the template groups by exchange, and without an order the server
    // may interleave the lines of two exchanges.
    return QStringLiteral("SELECT %1, (SELECT Z.Nombre FROM tbl_app_usuarios AS Z WHERE Z.Id = B.Usuario) AS NomUsuario "
                          "FROM Tbl_App_KardexCambios AS A LEFT JOIN tbl_app_saldoscambios AS B ON A.Saldo = B.Id "
                          "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Saldo, A.Id")
        .arg(columnas.Lista());
}

void TFrmRepCambios::PrepararConsultas(const QVariantMap& periodo)
{
    // Closing comes before the change of statement, so rows read for the earlier period are
    // dropped.
    QCambios.close();
    QCambios.setStatement(Sentencia(), periodo);
}
