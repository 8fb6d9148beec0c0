/*
 * Lists the sale notes dated within the period for which at least one of 25 extra fields was
 * captured. The constructor registers the dataset and declares its fields from the same statement
 * that PrepararConsultas later sets together with the period's values.
 */
#include "reports/inventario/RepDatosExtras.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"

TFrmRepDatosExtras::TFrmRepDatosExtras(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepDatosExtras")), parent),
      Qventas(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Reporte().setDataset(QStringLiteral("DSDatosExtras"), &Qventas);
    Qventas.declareFieldsOf(Sentencia());
    Abrir();
}

QString TFrmRepDatosExtras::Sentencia() const
{
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_saldos"), QStringLiteral("A")},
                                        {QStringLiteral("Tbl_App_SaldosDatosExtras"), QStringLiteral("B")});
    // A field holding an empty text counts as captured.
    QStringList capturados;
    for (int n = 1; n <= 25; ++n) capturados << QStringLiteral("B.Campo%1 IS NOT NULL").arg(n);
    // The left join gives NULL in B's columns to a note with no extra data, so the OR of the 25
    // tests drops it too.
    return QStringLiteral("SELECT %1 FROM tbl_app_saldos AS A LEFT JOIN Tbl_App_SaldosDatosExtras AS B ON A.Id = B.Nota "
                          "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND (%2) ORDER BY A.Id, B.Id")
        .arg(columnas.Lista(), capturados.join(QStringLiteral(" OR ")));
}

void TFrmRepDatosExtras::PrepararConsultas(const QVariantMap& periodo)
{
    Qventas.close();
    Qventas.setStatement(Sentencia(), periodo);
}
