/*
 * Offers a cashier, a sort order and a tick to leave out the user totals, and turns them into
 * three statements over the period: products sold, sales per user and payment sums. usuarioElegido
 * translates the combo into an Id and serves both PrepararConsultas and PonerVariables, so the
 * filter and the printed name follow one rule. The chosen cashier narrows the products and the
 * payments, while the user totals are emptied instead. The constructor must finish the widgets and
 * datasets before it calls Abrir().
 */
#include "reports/caja/RepCorteCajaSimplificado.h"

#include "core/Conexiones.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmRepCorteCajaSimplificado::TFrmRepCorteCajaSimplificado(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepCorteCajaSimplificado")), parent),
      qcortedecaja(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QTotalesUsuario(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QMetodosPago(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Usuario:"), PanelParametros));
    CmbUsuarios = new QComboBox(PanelParametros);
    CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
    Opciones->addWidget(CmbUsuarios);
    Opciones->addWidget(new QLabel(QStringLiteral("Ordenar datos por:"), PanelParametros));
    auto* orden = new QButtonGroup(this);
    RBCant = new QRadioButton(QStringLiteral("Cant. Vendida"), PanelParametros);
    RBCant->setObjectName(QStringLiteral("RBCant"));
    RBNombre = new QRadioButton(QStringLiteral("Nombre"), PanelParametros);
    RBNombre->setObjectName(QStringLiteral("RBNombre"));
    orden->addButton(RBCant);
    orden->addButton(RBNombre);
    RBCant->setChecked(true);
    Opciones->addWidget(RBCant);
    Opciones->addWidget(RBNombre);
    ChkUsuarios = new QCheckBox(QStringLiteral("Excluir Totales por Usuario"), PanelParametros);
    ChkUsuarios->setObjectName(QStringLiteral("ChkUsuarios"));
    Opciones->addWidget(ChkUsuarios);

    Reporte().setDataset(QStringLiteral("FDCorteCajaSimplificado"), &qcortedecaja);
    Reporte().setDataset(QStringLiteral("DSTotalUsuarios"), &QTotalesUsuario);
    Reporte().setDataset(QStringLiteral("DSMETODOSPAGO"), &QMetodosPago);
    qcortedecaja.declareFields({"Codigo", "CodBarras", "CodProveedor", "precio", "Especial", "Producto", "Cant", "Total",
                                "Fec", "NomFam", "Familia"});
    QTotalesUsuario.declareFields({"IdUsuario", "NUsuario", "SumaTotal"});
    QMetodosPago.declareFields({"Efectivo", "Tarjeta", "Cheque"});
    Abrir();
}

void TFrmRepCorteCajaSimplificado::LlenarListas()
{
    // The user list stays as it was at opening: users added meanwhile appear on the next one.
    IndiceUsuarios = LlenarUsuarios(CmbUsuarios);
    // Comes second because it takes the index that LlenarUsuarios has just returned.
    ElegirUsuarioActual(CmbUsuarios, IndiceUsuarios);
}

int TFrmRepCorteCajaSimplificado::usuarioElegido() const
{
    if (CmbUsuarios->currentText().isEmpty() || CmbUsuarios->currentText() == u"Todos") return 0;
    return IndiceUsuarios.value(CmbUsuarios->currentIndex());
}

void TFrmRepCorteCajaSimplificado::PrepararConsultas(const QVariantMap& periodo)
{
    const int usuario = usuarioElegido();
    QVariantMap delUsuario = periodo;
    QString soloDelUsuario;
    // The condition and its :usuario value are added together, so the parameter is bound only
    // where the SQL names it.
    if (usuario != 0) {
        soloDelUsuario = QStringLiteral(" AND A.Usuario = :usuario");
        delUsuario.insert(QStringLiteral("usuario"), usuario);
    }

    qcortedecaja.close();
    // One row per product, name, price, special price and family: 3 units sold at 10 and 2 at 12
    // make two rows, with Cant 3 and 2. PrecioEspecial can multiply the sum because it is in the
    // GROUP BY. The LEFT JOIN keeps sold lines whose product has no record, with null bar code and
    // family.
    qcortedecaja.setStatement(
        QStringLiteral(
            "SELECT A.Codigo, MAX(B.CodigoDeBarras) AS CodBarras, MAX(B.CodigoProveedor) AS CodProveedor, A.Precio AS precio, "
            "(A.PrecioEspecial * SUM(A.Cantidad)) AS Especial, LEFT(A.Nombre, 255) AS Producto, SUM(A.Cantidad) AS Cant, "
            "SUM(A.SubTotal) AS Total, MAX(A.Fecha) AS Fec, "
            "(SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = B.Familia) AS NomFam, MAX(B.Familia) AS Familia "
            "FROM tbl_app_kardex AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
            "WHERE A.Tipo = 'Venta' AND A.Fecha BETWEEN :fecha1 AND :fecha2%1 "
            "GROUP BY A.Codigo, LEFT(A.Nombre, 255), A.Precio, A.PrecioEspecial, B.Familia ORDER BY %2")
            .arg(soloDelUsuario, RBCant->isChecked() ? QStringLiteral("SUM(A.Cantidad) DESC") : QStringLiteral("LEFT(A.Nombre, 255)")),
        delUsuario);

    // Every kind of line counts here, so this total may differ from the products' one.
    QString totales = QStringLiteral(
        "SELECT A.Usuario AS IdUsuario, (SELECT U.Nombre FROM tbl_app_usuarios AS U WHERE U.Id = A.Usuario) AS NUsuario, "
        "SUM(A.SubTotal) AS SumaTotal FROM tbl_app_kardex AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2");
    // One cashier's cut, or the totals excluded: the section reaches the template without rows.
    if (usuario != 0 || ChkUsuarios->isChecked()) totales += QStringLiteral(" AND 1 = 0");
    // Must follow the condition above, which still belongs to the WHERE. The GROUP BY is also what
    // makes an impossible condition give no rows, where a bare SUM would give one row of nulls.
    totales += QStringLiteral(" GROUP BY A.Usuario ORDER BY A.Usuario, SUM(A.SubTotal) DESC");
    QTotalesUsuario.close();
    QTotalesUsuario.setStatement(totales, periodo);

    // Every header of the period, whatever its kind or credit.
    QMetodosPago.close();
    // Without a GROUP BY this gives exactly one row, and its sums are null when no header matches.
    QMetodosPago.setStatement(QStringLiteral("SELECT SUM(A.EfectivoPagado) AS Efectivo, SUM(A.Tarjeta) AS Tarjeta, SUM(A.Cheque) AS Cheque "
                                             "FROM tbl_app_saldos AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2%1")
                                  .arg(soloDelUsuario),
                              delUsuario);
}

void TFrmRepCorteCajaSimplificado::PonerVariables(zant::report::Report& reporte)
{
    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm");
    // Both dates are printed at 00:00, so a one-day period shows the same moment twice. The
    // statements take their bounds from periodo, not from this text.
    reporte.setVariable(QStringLiteral("Fecha"), QStringLiteral("Del ") + QDateTime(Fecha1->date(), QTime(0, 0)).toString(formato) +
                                                      QStringLiteral(" Al ") + QDateTime(Fecha2->date(), QTime(0, 0)).toString(formato));
    const int usuario = usuarioElegido();
    reporte.setVariable(QStringLiteral("Usuario"), usuario == 0 ? QStringLiteral("Todos") : CmbUsuarios->currentText());
}
