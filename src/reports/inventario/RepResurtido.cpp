/*
 * Suggests what to buy for products at or below their minimum, chosen by supplier or by family.
 * The tab in view decides which: PorProveedor reads it, and the validation, the statement and the
 * dataset all follow its answer. The two datasets take turns behind the single report name
 * FDResurtido, so Sentencia has to give both the same column names.
 */
#include "reports/inventario/RepResurtido.h"

#include "core/Conexiones.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString FaltanProveedoresOFamilias = QStringLiteral("Por favor selecciona los proveedores o familias que deseas mostrar. Gracias!");

// What the product sold in the last `dias` days, over every sale line.
QString VentasDeLosUltimos(int dias)
{
    // The number of days fills both the interval and the column's name, so 7 gives Ventas7d. SUM
    // returns NULL, not 0, for a product with no lines in that span.
    return QStringLiteral("(SELECT SUM(Z.Cantidad) FROM tbl_app_kardex AS Z WHERE Z.Codigo = A.Id AND Z.Fecha > dateadd('d', -%1, now())) AS Ventas%1d")
        .arg(dias);
}

} // namespace

TFrmRepResurtido::TFrmRepResurtido(QWidget* parent)
    : TFrmReporteSinPeriodo(QStringLiteral("TFrmRepResurtido"), parent),
      qresurtido(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      Qresurtidoxfamilia(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    opciones = new QTabWidget(PanelParametros);
    opciones->setObjectName(QStringLiteral("opciones"));
    // Creates one page and hands its list and check box back through the reference parameters, so
    // those members are usable only after the call for their page.
    const auto pagina = [this](const char* nombre, const QString& titulo, QListWidget*& lista, const char* nombreLista,
                               QCheckBox*& todos, const char* nombreTodos, const QString& textoTodos) {
        auto* hoja = new QWidget(opciones);
        hoja->setObjectName(QString::fromLatin1(nombre));
        const TListaMarcable marcable = ListaConTodos(hoja, new QVBoxLayout(hoja), {}, QString::fromLatin1(nombreLista),
                                                      QString::fromLatin1(nombreTodos), textoTodos);
        lista = marcable.Lista;
        todos = marcable.Todos;
        EnlazarSeleccionarTodos(todos, lista);
        opciones->addTab(hoja, titulo);
    };
    // The supplier page has to be added first, because PorProveedor recognizes it by index 0.
    pagina("xprov", QStringLiteral("Por Proveedor"), LstProveedores, "LstProveedores", CheckBox2, "CheckBox2", QStringLiteral("Seleccionar Todos"));
    pagina("xfamilia", QStringLiteral("Por Familia"), LstFamilias, "LstFamilias", CheckBox1, "CheckBox1", QStringLiteral("Seleccionar Todas"));
    opciones->setCurrentIndex(1);
    Opciones->addWidget(opciones, 1);

    auto* base = new QButtonGroup(this);
    RbMinimo = new QRadioButton(QStringLiteral("Sugerir en base al mínimo"), PanelParametros);
    RbMinimo->setObjectName(QStringLiteral("RbMinimo"));
    RbMAximo = new QRadioButton(QStringLiteral("Sugerir en base al máximo"), PanelParametros);
    RbMAximo->setObjectName(QStringLiteral("RbMAximo"));
    base->addButton(RbMinimo);
    base->addButton(RbMAximo);
    RbMAximo->setChecked(true);
    Opciones->addWidget(RbMinimo);
    Opciones->addWidget(RbMAximo);
    ChkEstadisticas = new QCheckBox(QStringLiteral("Mostrar estadísticas de ventas\n(Puede tardar varios minutos)"), PanelParametros);
    ChkEstadisticas->setObjectName(QStringLiteral("ChkEstadisticas"));
    Opciones->addWidget(ChkEstadisticas);

    // Starts with the family dataset to agree with the page selected above. Both datasets declare
    // their fields, since either may be put behind this name later.
    Reporte().setDataset(QStringLiteral("FDResurtido"), &Qresurtidoxfamilia);
    QVariantMap sinUso;
    qresurtido.declareFieldsOf(Sentencia(true, sinUso));
    Qresurtidoxfamilia.declareFieldsOf(Sentencia(false, sinUso));
    Abrir();
}

void TFrmRepResurtido::LlenarListas()
{
    // Each list of Ids belongs to the rows of its own widget; Sentencia always passes them in
    // pairs.
    IndiceFamilias = LlenarListaSinMarcar(LstFamilias, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Familias ORDER BY Nombre"));
    IndiceProveedores = LlenarListaSinMarcar(LstProveedores, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Proveedores ORDER BY Nombre"));
}

bool TFrmRepResurtido::PorProveedor() const { return opciones->currentIndex() == 0; }

QString TFrmRepResurtido::VerificarParametros()
{
    // Only the list of the page in view counts.
    return HayMarcados(PorProveedor() ? LstProveedores : LstFamilias) ? QString() : FaltanProveedoresOFamilias;
}

QString TFrmRepResurtido::MensajeDeFalla() const { return FaltanProveedoresOFamilias; }

// Returns the statement and adds the ticked Ids to parametros. The column nombreprov holds the
// family's name when the grouping is by family, so the report finds the same columns in either
// case.
QString TFrmRepResurtido::Sentencia(bool porProveedor, QVariantMap& parametros) const
{
    // With a stock of 3, a minimum of 5 and a maximum of 20, the suggestion is 2 by the minimum or
    // 17 by the maximum. By the minimum, a product exactly at it is listed with 0.
    const QString sugerida = RbMinimo->isChecked() ? QStringLiteral("A.Minimo - A.Existencia") : QStringLiteral("A.Maximo - A.Existencia");
    // Without statistics the three columns are still present, as zeros, which spares three sums
    // per product.
    const QString ventas = ChkEstadisticas->isChecked()
                               ? QStringList{VentasDeLosUltimos(7), VentasDeLosUltimos(30), VentasDeLosUltimos(90)}.join(QStringLiteral(", "))
                               : QStringLiteral("CAST(0 AS REAL) AS Ventas7d, CAST(0 AS REAL) AS Ventas30d, CAST(0 AS REAL) AS Ventas90d");
    const QString marcados = porProveedor ? MarcadosComoParametros(LstProveedores, IndiceProveedores, QStringLiteral("p"), parametros)
                                          : MarcadosComoParametros(LstFamilias, IndiceFamilias, QStringLiteral("f"), parametros);
    const QString lista = marcados.isEmpty() ? QStringLiteral("NULL") : marcados;
    // A product whose maximum is not above 0 is left out even when suggesting by the minimum. The
    // same column, %4, filters and sorts, which keeps each supplier's or family's products
    // together.
    return QStringLiteral("SELECT A.*, (%1) AS CompraSug, B.Nombre AS nombreprov, %2 FROM tbl_app_productos AS A LEFT JOIN %3 "
                          "WHERE A.Existencia <= A.Minimo AND A.TipoProducto <> 3 AND A.TipoProducto <> 5 AND A.Maximo > 0 "
                          "AND A.Inactivo = 0 AND %4 IN (%5) ORDER BY %4, A.Nombre")
        .arg(sugerida, ventas,
             porProveedor ? QStringLiteral("tbl_app_proveedores AS B ON A.Proveedor = B.Id") : QStringLiteral("tbl_app_familias AS B ON A.Familia = B.Id"),
             porProveedor ? QStringLiteral("A.Proveedor") : QStringLiteral("A.Familia"), lista);
}

void TFrmRepResurtido::PrepararConsultas(const QVariantMap&)
{
    const bool porProveedor = PorProveedor();
    zant::report::SqlDataset& consulta = porProveedor ? qresurtido : Qresurtidoxfamilia;
    // The name is pointed again on every run because the user may have changed tabs since the last
    // one.
    Reporte().setDataset(QStringLiteral("FDResurtido"), &consulta);
    QVariantMap parametros;
    const QString sql = Sentencia(porProveedor, parametros);
    consulta.close();
    consulta.setStatement(sql, parametros);
    consulta.open();
}
