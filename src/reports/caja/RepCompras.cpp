/*
 * Builds the purchases report's option panel and turns its choices into SQL over the headers in
 * tbl_app_saldoscompras and the lines in tbl_app_kardexcompras. The constructor creates the
 * widgets, hands the datasets to the report and calls Abrir() last. VerificarParametros answers
 * with a message when no family is ticked, and PrepararConsultas sets either the one detailed
 * statement or the three general ones. PlantillaDeLaCorrida reads the same radio button, so a
 * run's template and statements go together.
 */
#include "reports/caja/RepCompras.h"

#include "core/Conexiones.h"
#include "reports/ReporteConf.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

TColumnasCalificadas LineasYCompras()
{
    // The aliases must stay A and B, as in the FROM of the general form's line statement. The
    // constructor's field names and that statement's column list both come from here, which keeps
    // them in step.
    return TColumnasCalificadas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_kardexcompras"), QStringLiteral("A")},
                                {QStringLiteral("tbl_app_saldoscompras"), QStringLiteral("B")});
}

} // namespace

TFrmRepCompras::TFrmRepCompras(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepCompras")), parent),
      QComprasDia(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QComprasPorProveedortot(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QComprasPorProveedor(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QDetallado(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Familias"), PanelParametros));
    LstFamilias = new QListWidget(PanelParametros);
    LstFamilias->setObjectName(QStringLiteral("LstFamilias"));
    Opciones->addWidget(LstFamilias, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("Seleccionar Todas"), PanelParametros);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Opciones->addWidget(CheckBox1);
    EnlazarSeleccionarTodos(CheckBox1, LstFamilias);
    auto* tipo = new QButtonGroup(this);
    RbGeneral = new QRadioButton(QStringLiteral("General"), PanelParametros);
    RbGeneral->setObjectName(QStringLiteral("RbGeneral"));
    RbDetallado = new QRadioButton(QStringLiteral("Detallado"), PanelParametros);
    RbDetallado->setObjectName(QStringLiteral("RbDetallado"));
    tipo->addButton(RbGeneral);
    tipo->addButton(RbDetallado);
    RbGeneral->setChecked(true);
    Opciones->addWidget(RbGeneral);
    Opciones->addWidget(RbDetallado);

    Reporte().setDataset(QStringLiteral("FDComprasDia"), &QComprasDia);
    Reporte().setDataset(QStringLiteral("FDComprasProveedortot"), &QComprasPorProveedortot);
    Reporte().setDataset(QStringLiteral("FDComrasProveedor"), &QComprasPorProveedor);
    Reporte().setDataset(QStringLiteral("DSDetallado"), &QDetallado);
    QComprasDia.declareFields({"dia", "mes", "ano", "venta"});
    QComprasPorProveedortot.declareFields({"nombre", "total"});
    QComprasPorProveedor.declareFields(LineasYCompras().Nombres() + QStringList{QStringLiteral("NomProveedor"), QStringLiteral("usuarionom")});
    QDetallado.declareFields({"IdProd", "NProducto", "NomFamilia", "CantComprada", "PromCosto", "SumTotal"});
    // Last, once the widgets, datasets and fields are in place, and not in the base constructor,
    // from which a virtual call would not reach this class's overrides.
    Abrir();
}

void TFrmRepCompras::LlenarListas()
{
    IndiceFamilias = LlenarListaMarcada(LstFamilias, QStringLiteral("SELECT Id, Nombre FROM tbl_app_familias ORDER BY Id"));
}

QString TFrmRepCompras::VerificarParametros()
{
    // An empty family list also ends in the message, since the loop finds nothing ticked. One tick
    // is enough.
    for (int i = 0; i < LstFamilias->count(); ++i)
        if (LstFamilias->item(i)->checkState() == Qt::Checked) return {};
    return QStringLiteral("Por favor selecciona una familia, gracias!");
}

void TFrmRepCompras::PrepararConsultas(const QVariantMap& periodo)
{
    QVariantMap parametros = periodo;
    // Works on a copy of the period, so the statements without a family filter can still be given
    // periodo alone.
    const QString familias = MarcadosComoParametros(LstFamilias, IndiceFamilias, QStringLiteral("f"), parametros);
    if (RbDetallado->isChecked()) {
        // Every line of the period counts, whatever its purchase's kind.
        QDetallado.close();
        // AVG counts each line once whatever its quantity: 10 units at 5 and 1 unit at 8 give a
        // PromCosto of 6.5. The family test is on the joined product, so a line whose Codigo has
        // no product is left out.
        QDetallado.setStatement(
            QStringLiteral("SELECT Y.IdProd AS \"IdProd\", MAX(Y.Producto) AS \"NProducto\", MAX(Y.NFamilia) AS \"NomFamilia\", "
                           "SUM(Y.CantProds) AS \"CantComprada\", AVG(Y.Costo) AS \"PromCosto\", SUM(Y.TotProducto) AS \"SumTotal\" FROM ("
                           "SELECT A.Codigo AS IdProd, A.Nombre AS Producto, (SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = B.Familia) AS NFamilia, "
                           "A.Cantidad AS CantProds, A.Precio AS Costo, A.Subtotal AS TotProducto "
                           "FROM tbl_app_kardexcompras AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
                           "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND B.Familia IN (%1)) AS Y "
                           "GROUP BY Y.IdProd ORDER BY MAX(Y.NFamilia), Y.IdProd")
                .arg(familias),
            parametros);
        return;
    }
    QComprasDia.close();
    // Reads headers only, so the chosen families do not narrow it: with some unticked, the days
    // can add up to more than the lines listed.
    QComprasDia.setStatement(
        QStringLiteral("SELECT datepart('d', Fecha) AS \"dia\", datepart('m', Fecha) AS \"mes\", datepart('yyyy', Fecha) AS \"ano\", SUM(total) AS \"venta\" "
                       "FROM tbl_app_saldoscompras WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Compra' "
                       "GROUP BY datepart('d', Fecha), datepart('m', Fecha), datepart('yyyy', Fecha) "
                       "ORDER BY datepart('yyyy', Fecha), datepart('m', Fecha), datepart('d', Fecha)"),
        periodo);
    QComprasPorProveedortot.close();
    // No family filter here either. The LEFT JOIN keeps purchases whose supplier has no record,
    // grouped under a null name.
    QComprasPorProveedortot.setStatement(
        QStringLiteral("SELECT B.Nombre AS \"nombre\", SUM(A.total) AS \"total\" FROM tbl_app_saldoscompras AS A "
                       "LEFT JOIN tbl_app_proveedores AS B ON A.Proveedor = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Compra' "
                       "GROUP BY B.Nombre ORDER BY SUM(A.total) DESC"),
        periodo);
    QComprasPorProveedor.close();
    // The test on B.Tipo drops lines without a header in spite of the LEFT JOIN. The two-argument
    // arg() fills both markers in one pass, so the inserted column list is not searched for
    // markers.
    QComprasPorProveedor.setStatement(
        QStringLiteral("SELECT %1, (SELECT Z.Nombre FROM tbl_app_proveedores AS Z WHERE Z.Id = B.Proveedor) AS \"NomProveedor\", "
                       "(SELECT X.Nombre FROM tbl_app_usuarios AS X WHERE X.Id = A.Usuario) AS \"usuarionom\" "
                       "FROM tbl_app_kardexcompras AS A LEFT JOIN tbl_app_saldoscompras AS B ON A.Saldo = B.Id "
                       "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND B.Tipo = 'Compra' "
                       "AND (SELECT Y.Familia FROM tbl_app_productos AS Y WHERE Y.Id = A.Codigo) IN (%2) ORDER BY A.Fecha, A.Saldo, A.Id")
            .arg(LineasYCompras().Lista(), familias),
        parametros);
}

// Index 0 is the general template and 1 the detailed one, the same order as the names in
// CrearConfiguracion.
QString TFrmRepCompras::PlantillaDeLaCorrida() const { return Miembro().Plantillas.value(RbGeneral->isChecked() ? 0 : 1); }

TFrmReporteConf* TFrmRepCompras::CrearConfiguracion()
{
    return new TFrmReporteConf(this, {QStringLiteral("General"), QStringLiteral("Detallado")});
}
