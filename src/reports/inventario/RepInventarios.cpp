/*
 * Builds a stock list from the options on the panel, by family or by supplier. Each grouping has
 * its own dataset and template: PrepararConsultas opens the dataset and PlantillaDeLaCorrida names
 * the template, and both go by RbPorFamilia. Sentencia writes the text and fills the parameter map
 * in one pass, so the two must reach the dataset together. The filter boxes keep one another
 * consistent through their click handlers, and Sentencia simply adds one condition for each box
 * that is ticked.
 */
#include "reports/inventario/RepInventarios.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The columns of the product and its family or supplier that a warehouse's stock list reads, one
// by one, as the templates know them.
const QStringList ColumnasDelProductoEnAlmacen = {
    QStringLiteral("A.Id"), QStringLiteral("A.Nombre AS \"A.Nombre\""), QStringLiteral("A.Descripcion"), QStringLiteral("A.Costo"),
    QStringLiteral("A.Precio1"), QStringLiteral("A.Precio2"), QStringLiteral("A.Proveedor"), QStringLiteral("A.CodigoDeBarras"),
    QStringLiteral("A.Familia"), QStringLiteral("A.Minimo"), QStringLiteral("A.Maximo"), QStringLiteral("A.Fraccional"),
    QStringLiteral("A.Categoria"), QStringLiteral("A.TipoProducto"), QStringLiteral("A.Unidad"), QStringLiteral("A.TiempoResurtido"),
    QStringLiteral("A.Grabable"), QStringLiteral("A.CodigoProveedor"), QStringLiteral("A.Precio3"), QStringLiteral("A.Precio4"),
    QStringLiteral("A.Precio5"), QStringLiteral("B.Nombre AS \"B.Nombre\""), QStringLiteral("B.Porcentaje"), QStringLiteral("A.ComisionTipo"),
    QStringLiteral("A.ComisionCant"), QStringLiteral("A.Sellado"), QStringLiteral("A.Pesado"), QStringLiteral("A.Monedero"),
    QStringLiteral("A.MonederoTipo"), QStringLiteral("A.UnidadesPaquete"), QStringLiteral("A.Caducidad"), QStringLiteral("A.DatosExtras"),
    QStringLiteral("A.PorcentajeGananciaP1"), QStringLiteral("A.IEPS"), QStringLiteral("A.PrecioManual"), QStringLiteral("A.Inactivo"),
    QStringLiteral("A.ISH"), QStringLiteral("A.Marca"), QStringLiteral("B.PorcentajeMonedero"), QStringLiteral("B.MostrarVenGra"),
    QStringLiteral("B.Id AS famnom"), QStringLiteral("A.CodigoParte"), QStringLiteral("A.CodigoOriginal")};

// Needs the products table aliased as A and the almacen parameter bound. It yields NULL when the
// warehouse has no row for the product.
const QString ExistenciaEnAlmacen =
    QStringLiteral("(SELECT Z.Existencia FROM tbl_app_existencias AS Z WHERE Z.Almacen = :almacen AND Z.Producto = A.Id)");

} // namespace

TFrmRepInventarios::TFrmRepInventarios(QWidget* parent)
    : TFrmReporteSinPeriodo(QStringLiteral("TFrmRepInventarios"), parent),
      Qinventarios(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      Qinventariosxproveedor(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    using zant::ui::guarded;
    const TListaMarcable familias = ListaConTodos(PanelParametros, Opciones, QStringLiteral("Familias:"), QStringLiteral("LstFamilias"),
                                                  QStringLiteral("CheckBox1"), QStringLiteral("Seleccionar Todas"));
    LstFamilias = familias.Lista;
    CheckBox1 = familias.Todos;
    // Ticking or clearing the box does the same to every family. Updates are held back during the
    // loop so that the list does not repaint for each row.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcar) {
        LstFamilias->setUpdatesEnabled(false);
        for (int i = 0; i < LstFamilias->count(); ++i) LstFamilias->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
        LstFamilias->setUpdatesEnabled(true);
    });

    const auto radio = [this](QButtonGroup* grupo, const char* nombre, const QString& texto) {
        return OpcionDeGrupo(PanelParametros, grupo, QString::fromLatin1(nombre), texto);
    };
    auto* almacenes = new QButtonGroup(this);
    RbPrincipal = radio(almacenes, "RbPrincipal", QStringLiteral("Principal"));
    RbAlmacen = radio(almacenes, "RbAlmacen", QStringLiteral("Almacén"));
    RbPrincipal->setChecked(true);
    CmbAlmacenes = new QComboBox(PanelParametros);
    CmbAlmacenes->setObjectName(QStringLiteral("CmbAlmacenes"));
    CmbAlmacenes->setEnabled(false);
    auto* filaAlmacen = new QGridLayout;
    filaAlmacen->addWidget(RbPrincipal, 0, 0);
    filaAlmacen->addWidget(RbAlmacen, 0, 1);
    filaAlmacen->addWidget(CmbAlmacenes, 1, 0, 1, 2);
    Opciones->addLayout(filaAlmacen);
    // The clicked signal comes from the user's action and not from setChecked, so the combo is
    // disabled by hand above to agree with Principal being checked in code.
    connect(RbAlmacen, &QRadioButton::clicked, this, [this] { CmbAlmacenes->setEnabled(RbAlmacen->isChecked()); });
    connect(RbPrincipal, &QRadioButton::clicked, this, [this] { CmbAlmacenes->setEnabled(!RbPrincipal->isChecked()); });

    auto* agrupacion = new QButtonGroup(this);
    RbPorFamilia = radio(agrupacion, "RbPorFamilia", QStringLiteral("Por Familia"));
    RbPorProveedor = radio(agrupacion, "RbPorProveedor", QStringLiteral("Por Proveedor"));
    RbPorFamilia->setChecked(true);
    auto* filaAgrupacion = new QGridLayout;
    filaAgrupacion->addWidget(RbPorFamilia, 0, 0);
    filaAgrupacion->addWidget(RbPorProveedor, 0, 1);
    Opciones->addLayout(filaAgrupacion);

    Opciones->addWidget(new QLabel(QStringLiteral("Ordenar por:"), PanelParametros));
    auto* orden = new QButtonGroup(this);
    RbId = radio(orden, "RbId", QStringLiteral("Id"));
    RadioButton2 = radio(orden, "RadioButton2", QStringLiteral("Nombre"));
    RbCodParte = radio(orden, "RbCodParte", QStringLiteral("Código Parte"));
    RbId->setChecked(true);
    auto* filaOrden = new QGridLayout;
    filaOrden->addWidget(RbId, 0, 0);
    filaOrden->addWidget(RadioButton2, 0, 1);
    filaOrden->addWidget(RbCodParte, 0, 2);
    Opciones->addLayout(filaOrden);

    const auto filtro = [this](const char* nombre, const QString& texto) {
        auto* caja = new QCheckBox(texto, PanelParametros);
        caja->setObjectName(QString::fromLatin1(nombre));
        Opciones->addWidget(caja);
        return caja;
    };
    Chk0 = filtro("Chk0", QStringLiteral("No mostrar productos en '0'"));
    ChkNegativo = filtro("ChkNegativo", QStringLiteral("No mostrar productos en Negativo"));
    ChkSolo0 = filtro("ChkSolo0", QStringLiteral("Mostrar SOLO productos en '0'"));
    ChkSoloNeg = filtro("ChkSoloNeg", QStringLiteral("Mostrar SOLO productos en NEGATIVO"));
    // These use clicked rather than toggled because the handlers call setChecked on the other
    // boxes; with toggled, each of those changes would start a handler again.
    connect(Chk0, &QCheckBox::clicked, this, [this] { FiltroNoMostrarClick(); });
    connect(ChkNegativo, &QCheckBox::clicked, this, [this] { FiltroNoMostrarClick(); });
    connect(ChkSolo0, &QCheckBox::clicked, this, [this] { FiltroSoloClick(ChkSolo0); });
    connect(ChkSoloNeg, &QCheckBox::clicked, this, [this] { FiltroSoloClick(ChkSoloNeg); });

    Reporte().setDataset(QStringLiteral("FDInventarios"), &Qinventarios);
    Reporte().setDataset(QStringLiteral("DSXProveedor"), &Qinventariosxproveedor);
    Abrir();
    // Sentencia reads the radio buttons, the combo, the list and the filter boxes, so the fields
    // can be declared only once all of them exist. The parameters it collects here are discarded,
    // as the declaration takes just the text.
    QVariantMap sinUso;
    Qinventarios.declareFieldsOf(Sentencia(true, sinUso));
    Qinventariosxproveedor.declareFieldsOf(Sentencia(false, sinUso));
}

void TFrmRepInventarios::LlenarListas()
{
    // The Ids kept here belong to the rows of this list, and Sentencia passes both to
    // MarcadosComoParametros to find what was ticked. Refill or reorder one only together with the
    // other.
    IndiceFamilias = LlenarListaSinMarcar(LstFamilias, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Familias ORDER BY Id"));
    CmbAlmacenes->clear();
    QSqlQuery filas = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                                     QStringLiteral("SELECT Id, Almacen FROM tbl_app_almacenes ORDER BY Almacen"));
    while (filas.next()) CmbAlmacenes->addItem(filas.value(1).toString(), filas.value(0));
    // Qt makes the first item added to an empty combo the current one. Going back to -1 forces a
    // deliberate choice, which VerificarParametros checks for.
    CmbAlmacenes->setCurrentIndex(-1);
}

// While either "No mostrar" box is ticked, both "SOLO" boxes are cleared and disabled. The two "No
// mostrar" boxes can be ticked together, which leaves only stock above zero.
void TFrmRepInventarios::FiltroNoMostrarClick()
{
    const bool alguno = Chk0->isChecked() || ChkNegativo->isChecked();
    for (QCheckBox* solo : {ChkSolo0, ChkSoloNeg}) {
        if (alguno) solo->setChecked(false);
        solo->setEnabled(!alguno);
    }
}

// A "SOLO" filter excludes the other three. Clearing it enables them again, but the ticks they
// lost are not restored.
void TFrmRepInventarios::FiltroSoloClick(QCheckBox* solo)
{
    const bool marcado = solo->isChecked();
    for (QCheckBox* otro : {Chk0, ChkNegativo, ChkSolo0, ChkSoloNeg}) {
        if (otro == solo) continue;
        if (marcado) otro->setChecked(false);
        otro->setEnabled(!marcado);
    }
}

QString TFrmRepInventarios::VerificarParametros()
{
    // With Almacén checked and nothing selected, Sentencia would read the principal warehouse's
    // stock, so the missing choice is reported here.
    if (RbAlmacen->isChecked() && CmbAlmacenes->currentIndex() < 0) return QStringLiteral("Por favor selecciona un almacén. Gracias!");
    if (!HayMarcados(LstFamilias)) return QStringLiteral("Por favor selecciona una familia, gracias!");
    return {};
}

// Returns the statement and adds to parametros the values its placeholders need: the divisor, the
// ticked families and, for a warehouse, its Id. It serves both the declaration of fields and the
// real run, so the text has to stay valid with nothing selected.
QString TFrmRepInventarios::Sentencia(bool porFamilia, QVariantMap& parametros) const
{
    const bool enAlmacen = RbAlmacen->isChecked() && CmbAlmacenes->currentIndex() >= 0;
    // With a tax of 16 the divisor is 1.16, so a taxed product with a cost of 116 gives 100; one
    // whose Grabable is 0 keeps its cost.
    const QString sinIVA = QStringLiteral("CASE WHEN A.Grabable <> 0 THEN A.Costo / CAST(:divisor AS REAL) ELSE A.Costo END AS SinIVA");
    const QString union_ = porFamilia ? QStringLiteral("tbl_app_familias AS B ON A.Familia = B.Id")
                                      : QStringLiteral("tbl_app_proveedores AS B ON A.Proveedor = B.Id");
    QString columnas;
    QString existencia = QStringLiteral("A.Existencia");
    if (enAlmacen) {
        QStringList lista = ColumnasDelProductoEnAlmacen;
        if (!porFamilia) {
            // B stands for the suppliers in this case, so the family's columns must go, including
            // the one named famnom. The replacement that follows finds the product's name by its
            // exact text in ColumnasDelProductoEnAlmacen; change both places together, since
            // replace needs a valid index.
            lista.removeIf([](const QString& c) { return c.startsWith(u"B."); });
            // The product's name is the only Nombre of the statement then.
            lista.replace(lista.indexOf(QStringLiteral("A.Nombre AS \"A.Nombre\"")), QStringLiteral("A.Nombre"));
            lista << QStringLiteral("B.Nombre AS provnom");
        }
        // The filters further down repeat this whole expression, because a WHERE clause cannot
        // refer to an alias defined in the SELECT list.
        existencia = ExistenciaEnAlmacen;
        columnas = lista.join(QStringLiteral(", ")) + QStringLiteral(", ") + existencia + QStringLiteral(" AS Existencia");
        parametros.insert(QStringLiteral("almacen"), CmbAlmacenes->currentData());
    } else if (porFamilia) {
        // Every column of both tables; the product's Id also plain, as the warehouse's list gives it.
        const TColumnasCalificadas todas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_productos"), QStringLiteral("A")},
                                         {QStringLiteral("tbl_app_familias"), QStringLiteral("B")});
        columnas = todas.Lista() + QStringLiteral(", A.Id AS \"Id\", B.Id AS famnom");
    } else {
        columnas = QStringLiteral("A.*, B.Nombre AS provnom");
    }
    // The left join keeps a product whose supplier or family has no row of its own; its B columns
    // are then NULL.
    QString sql = QStringLiteral("SELECT %1, %2 FROM tbl_app_productos AS A LEFT JOIN %3 WHERE A.Inactivo = 0 AND A.TipoProducto <> 3")
                      .arg(columnas, sinIVA, union_);
    // Leaves out products that have no row in the chosen warehouse; without this they would be
    // listed with NULL stock.
    if (enAlmacen)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM tbl_app_existencias AS Y WHERE Y.Almacen = :almacen AND Y.Producto = A.Id)");
    // Of the stocks -2, 0 and 5, Chk0 keeps -2 and 5, ChkNegativo keeps 0 and 5, and both together
    // keep 5. A NULL stock meets none of these four comparisons, so any ticked filter drops it.
    if (Chk0->isChecked()) sql += QStringLiteral(" AND %1 <> 0").arg(existencia);
    if (ChkNegativo->isChecked()) sql += QStringLiteral(" AND %1 >= 0").arg(existencia);
    if (ChkSolo0->isChecked()) sql += QStringLiteral(" AND %1 = 0").arg(existencia);
    if (ChkSoloNeg->isChecked()) sql += QStringLiteral(" AND %1 < 0").arg(existencia);
    const QString familias = MarcadosComoParametros(LstFamilias, IndiceFamilias, QStringLiteral("f"), parametros);
    // An empty IN list is not valid SQL; IN (NULL) is, and it matches no product.
    sql += QStringLiteral(" AND A.Familia IN (%1)").arg(familias.isEmpty() ? QStringLiteral("NULL") : familias);
    QString orden = QStringLiteral("A.Nombre");
    if (RbId->isChecked()) orden = QStringLiteral("A.Id");
    else if (RbCodParte->isChecked()) orden = QStringLiteral("A.CodigoParte");
    // The family's or supplier's name goes first so that each group's products come together; the
    // order chosen by the user applies inside the group.
    sql += QStringLiteral(" ORDER BY %1, %2").arg(OrdenAscendenteVaciosPrimero(QStringLiteral("B.Nombre")), orden);
    // Without a session the rate counts as 0 and the divisor becomes 1, which leaves SinIVA equal
    // to the cost.
    const double iva = zant::core::HaySesion() ? zant::core::Sesion().ConfIVA : 0.0;
    parametros.insert(QStringLiteral("divisor"), 1 + iva / 100.0);
    return sql;
}

// The period is ignored. Only the dataset of the chosen grouping is closed, given its new
// statement and opened; the other is left as it was.
void TFrmRepInventarios::PrepararConsultas(const QVariantMap&)
{
    QVariantMap parametros;
    const bool porFamilia = RbPorFamilia->isChecked();
    zant::report::SqlDataset& consulta = porFamilia ? Qinventarios : Qinventariosxproveedor;
    const QString sql = Sentencia(porFamilia, parametros);
    consulta.close();
    consulta.setStatement(sql, parametros);
    consulta.open();
}

// Template 0 goes with Qinventarios and template 1 with Qinventariosxproveedor, so this test has
// to stay the same as the one in PrepararConsultas.
QString TFrmRepInventarios::PlantillaDeLaCorrida() const { return Miembro().Plantillas.value(RbPorFamilia->isChecked() ? 0 : 1); }

void TFrmRepInventarios::PonerVariables(zant::report::Report& reporte)
{
    // This variable carries the warehouse's name, while the SQL parameter also called almacen
    // carries its Id.
    reporte.setVariable(QStringLiteral("almacen"), RbPrincipal->isChecked() ? QStringLiteral("Principal") : CmbAlmacenes->currentText());
}

TFrmReporteConf* TFrmRepInventarios::CrearConfiguracion()
{
    // Family comes first in both lists, in the same order as the template indexes used by
    // PlantillaDeLaCorrida. The second list repeats the names given to the radio buttons in the
    // constructor, so rename them in both places.
    return ConfiguracionDeDosPlantillas(this, {QStringLiteral("Por Familia"), QStringLiteral("Por Proveedor")}, {QStringLiteral("RbPorFamilia"), QStringLiteral("RbPorProveedor")});
}
