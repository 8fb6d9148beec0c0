/*
 * Combines two kinds of rows in one dataset: later payments on a credit entry, and the sale itself
 * with what was paid then. The radio buttons choose which date of the credit entry must fall in
 * the period, and PrepararConsultas puts that column into both halves of the query.
 */
#include "reports/caja/RepSeguimientoCreditos.h"

#include "core/Conexiones.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmRepSeguimientoCreditos::TFrmRepSeguimientoCreditos(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepSeguimientoCreditos")), parent),
      QSeguimiento(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Mostrar datos Por:"), PanelParametros));
    auto* grupo = new QButtonGroup(this);
    Rbxcreacion = new QRadioButton(QStringLiteral("Creación"), PanelParametros);
    Rbxcreacion->setObjectName(QStringLiteral("Rbxcreacion"));
    Rbxvencimiento = new QRadioButton(QStringLiteral("Liquidación"), PanelParametros);
    Rbxvencimiento->setObjectName(QStringLiteral("Rbxvencimiento"));
    grupo->addButton(Rbxcreacion);
    grupo->addButton(Rbxvencimiento);
    // Set before Abrir, so that one date is already chosen.
    Rbxcreacion->setChecked(true);
    Opciones->addWidget(Rbxcreacion);
    Opciones->addWidget(Rbxvencimiento);

    Reporte().setDataset(QStringLiteral("DSSeguimiento"), &QSeguimiento);
    QSeguimiento.declareFields({"Nota", "Total", "Pago", "Efectivo", "Tarjeta", "Cheque", "Fecha", "NomUsuario", "FechaCreacion",
                                "FechaLiquidacion", "NomCliente", "ClienteId", "InfoExtraDato"});
    Abrir();
}

void TFrmRepSeguimientoCreditos::PrepararConsultas(const QVariantMap& periodo)
{
    // A column name cannot be a bound parameter, so it goes into the text; it is one of two fixed
    // names. An entry whose FechaLiquidacion is null appears by creation but not by settlement.
    const QString fechaDelCredito = Rbxcreacion->isChecked() ? QStringLiteral("Fecha") : QStringLiteral("FechaLiquidacion");
    // A payment line names its credit entry: joined by Documento, an instalment sale's payment
    // came once per instalment, and an opening balance's once per balance of the same number.
    // Each branch filters on its own dates, so that the date indexes serve it.
    QSeguimiento.close();
    // The period applies to the credit entry, not to the payment: a credit created in March brings
    // its April payment into the March report. The second half is matched by position, so its
    // thirteen columns must keep the order of the first, which names them. UNION ALL keeps two
    // payments that are equal in every column. The final sort puts a note's rows together by date,
    // and the single arg call fills both %1 marks.
    QSeguimiento.setStatement(
        QStringLiteral(
            "SELECT * FROM ("
            "SELECT B.Documento AS \"Nota\", (SELECT S.Total FROM tbl_app_saldos AS S WHERE S.Id = B.Documento) AS \"Total\", "
            "B.Cantidad AS \"Pago\", B.Efectivo AS \"Efectivo\", B.Tarjeta AS \"Tarjeta\", B.Cheque AS \"Cheque\", B.Fecha AS \"Fecha\", "
            "(SELECT U.Nombre FROM tbl_app_usuarios AS U WHERE U.Id = B.Usuario) AS \"NomUsuario\", D.Fecha AS \"FechaCreacion\", "
            "D.FechaLiquidacion AS \"FechaLiquidacion\", (SELECT K.Nombre FROM tbl_app_clientes AS K WHERE K.Id = B.Cliente) AS \"NomCliente\", "
            "B.Cliente AS \"ClienteId\", (SELECT P.InfoExtra FROM Tbl_App_SaldosCredito AS P WHERE P.Id = B.Saldo) AS \"InfoExtraDato\" "
            "FROM tbl_app_kardexcredito AS B LEFT JOIN tbl_app_credito AS D ON B.Credito = D.Id "
            "WHERE D.%1 BETWEEN :fecha1 AND :fecha2 "
            "UNION ALL "
            "SELECT A.Id, A.Total, A.Total - A.Cambio, A.EfectivoPagado, A.Tarjeta, A.Cheque, A.Fecha, "
            "(SELECT U.Nombre FROM tbl_app_usuarios AS U WHERE U.Id = A.Usuario), C.Fecha, C.FechaLiquidacion, "
            "(SELECT K.Nombre FROM tbl_app_clientes AS K WHERE K.Id = A.Cliente), A.Cliente, A.InfoExtra "
            "FROM tbl_app_saldos AS A LEFT JOIN tbl_app_credito AS C ON A.Id = C.Documento "
            "WHERE C.%1 BETWEEN :fecha1 AND :fecha2"
            ") AS T ORDER BY T.\"Nota\", T.\"Fecha\"")
            .arg(fechaDelCredito),
        periodo);
}
