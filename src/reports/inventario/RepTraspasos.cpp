/*
 * Lists the transfers of a period in one of two forms, chosen by a pair of radio buttons: between
 * branches, or into the checked destination warehouses. The constructor builds the options, hands
 * both datasets to the report and declares their fields from the same statements a run uses. For a
 * run, VerificarParametros holds the prompt for an empty warehouse choice, PrepararConsultas opens
 * the dataset of the chosen form and PlantillaDeLaCorrida names the template that goes with it.
 * The radio buttons are the state these methods share.
 */
#include "reports/inventario/RepTraspasos.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/inventario/ReporteSinPeriodo.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString FaltanAlmacenes = QStringLiteral("Por favor selecciona el almacen o almacenes que deseas mostrar. Gracias!");

QString SentenciaSucursales()
{
    // The aliases A and B given here must be the ones the FROM clause uses, since the select list
    // is built from them. The LEFT JOIN keeps a transfer line that has no header; its NomSucursal
    // is then null.
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_kardextraspasos"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_saldostraspasos"), QStringLiteral("B")});
    // The header's customer is the target branch.
    return QStringLiteral("SELECT %1, (SELECT Z.Sucursal FROM tbl_app_sucursales AS Z WHERE Z.Id = B.Cliente) AS NomSucursal "
                          "FROM tbl_app_kardextraspasos AS A LEFT JOIN tbl_app_saldostraspasos AS B ON A.Saldo = B.Id "
                          "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Fecha, A.Saldo, A.Id")
        .arg(columnas.Lista());
}

} // namespace

TFrmRepTraspasos::TFrmRepTraspasos(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepTraspasos")), parent),
      QTraspasos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QKardexAlmacenes(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    auto* tipo = new QButtonGroup(this);
    RbSucursales = new QRadioButton(QStringLiteral("Entre Sucursales"), PanelParametros);
    RbSucursales->setObjectName(QStringLiteral("RbSucursales"));
    RbAlmacenes = new QRadioButton(QStringLiteral("Entre Almacenes"), PanelParametros);
    RbAlmacenes->setObjectName(QStringLiteral("RbAlmacenes"));
    tipo->addButton(RbSucursales);
    tipo->addButton(RbAlmacenes);
    RbSucursales->setChecked(true);
    auto* fila = new QHBoxLayout;
    fila->addWidget(RbSucursales);
    fila->addWidget(RbAlmacenes);
    Opciones->addLayout(fila);

    opciones = new QTabWidget(PanelParametros);
    opciones->setObjectName(QStringLiteral("opciones"));
    xdestino = new QWidget(opciones);
    xdestino->setObjectName(QStringLiteral("xdestino"));
    const TListaMarcable almacenes = ListaConTodos(xdestino, new QVBoxLayout(xdestino), {}, QStringLiteral("LstAlmacenes"),
                                                   QStringLiteral("CheckBox2"), QStringLiteral("Seleccionar Todos"));
    LstAlmacenes = almacenes.Lista;
    CheckBox2 = almacenes.Todos;
    opciones->addTab(xdestino, QStringLiteral("Por Almacén Destino"));
    // The page is disabled by hand because RbSucursales is already checked at this point, and
    // toggled fires only on a later change.
    xdestino->setEnabled(false);
    Opciones->addWidget(opciones, 1);
    connect(RbAlmacenes, &QRadioButton::toggled, xdestino, &QWidget::setEnabled);

    Reporte().setDataset(QStringLiteral("DSTraspasos"), &QTraspasos);
    Reporte().setDataset(QStringLiteral("DSTraspasosAlmacenes"), &QKardexAlmacenes);
    QTraspasos.declareFieldsOf(SentenciaSucursales());
    Abrir();
    QVariantMap sinUso;
    QKardexAlmacenes.declareFieldsOf(SentenciaAlmacenes(sinUso));
}

void TFrmRepTraspasos::LlenarListas()
{
    LstAlmacenes->clear();
    // Principal does not come from the table: it is put ahead of the names sorted by the query,
    // and is matched by its text like the rest.
    QStringList nombres{QStringLiteral("Principal")};
    QSqlQuery filas = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                                     QStringLiteral("SELECT Almacen FROM tbl_app_almacenes ORDER BY Almacen"));
    while (filas.next()) nombres << filas.value(0).toString();
    for (const QString& nombre : nombres) {
        auto* item = new QListWidgetItem(nombre, LstAlmacenes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The entries are already checked, so the box is set before it is linked; the link would
    // otherwise run over the whole list again.
    CheckBox2->setChecked(true);
    EnlazarSeleccionarTodos(CheckBox2, LstAlmacenes);
}

QString TFrmRepTraspasos::VerificarParametros()
{
    // An empty choice reaches the prompt on both engines: SQLite would take an empty IN list.
    return RbAlmacenes->isChecked() && !HayMarcados(LstAlmacenes) ? FaltanAlmacenes : QString();
}

QString TFrmRepTraspasos::MensajeDeFalla() const { return RbAlmacenes->isChecked() ? FaltanAlmacenes : QString(); }

QString TFrmRepTraspasos::SentenciaAlmacenes(QVariantMap& parametros) const
{
    // The lines name the warehouses; each checked name is one bound parameter.
    QStringList destinos;
    // The parameter takes its number from the row, not from a running count. With Principal, Norte
    // and Sur listed and Norte cleared, the IN list is ":w0, :w2", and parametros gains w0 =
    // Principal and w2 = Sur.
    for (int i = 0; i < LstAlmacenes->count(); ++i) {
        if (LstAlmacenes->item(i)->checkState() != Qt::Checked) continue;
        const QString nombre = QStringLiteral("w%1").arg(i);
        destinos << QLatin1Char(':') + nombre;
        parametros.insert(nombre, LstAlmacenes->item(i)->text());
    }
    // With nothing checked the condition becomes IN (NULL), which is valid SQL and matches no row,
    // so the text can still serve to declare the fields.
    return QStringLiteral("SELECT A.*, (SELECT U.Nombre FROM tbl_app_usuarios AS U WHERE U.Id = B.Usuario) AS NomUsuario "
                          "FROM tbl_app_kardextraspasosalmacenes AS A LEFT JOIN Tbl_App_SaldosTraspasosAlmacenes AS B ON B.Id = A.Saldo "
                          "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.AlmacenDestino IN (%1) "
                          "ORDER BY A.AlmacenDestino, A.Fecha, A.Codigo, A.id")
        .arg(destinos.isEmpty() ? QStringLiteral("NULL") : destinos.join(QStringLiteral(", ")));
}

void TFrmRepTraspasos::PrepararConsultas(const QVariantMap& periodo)
{
    if (RbSucursales->isChecked()) {
        QTraspasos.close();
        QTraspasos.setStatement(SentenciaSucursales(), periodo);
        QTraspasos.open();
        return;
    }
    // The copy lets the warehouse names join the dates in one map, as the statement binds both.
    QVariantMap parametros = periodo;
    const QString sql = SentenciaAlmacenes(parametros);
    QKardexAlmacenes.close();
    QKardexAlmacenes.setStatement(sql, parametros);
    QKardexAlmacenes.open();
}

// Index 0 is the branch template and 1 the warehouse one; the captions and names in
// CrearConfiguracion follow the same order.
QString TFrmRepTraspasos::PlantillaDeLaCorrida() const { return Miembro().Plantillas.value(RbSucursales->isChecked() ? 0 : 1); }

TFrmReporteConf* TFrmRepTraspasos::CrearConfiguracion()
{
    return ConfiguracionDeDosPlantillas(this, {QStringLiteral("Entre Sucursales"), QStringLiteral("Entre Almacenes")}, {QStringLiteral("RbSucursales"), QStringLiteral("RbAlmacenes")});
}
