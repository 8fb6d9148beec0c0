#include "reports/inventario/RepCatCompletoProds.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/ui/Dialogs.h"
#include "reports/inventario/ArchivoBasculas.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr int AltoDeLaBarra = 20;

} // namespace

TFrmRepCatCompletoProds::TFrmRepCatCompletoProds(QWidget* parent)
    : TFrmReporteSinPeriodo(QStringLiteral("TFrmRepCatCompletoProds"), parent),
      QProductos(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    const auto radio = [this](QButtonGroup* grupo, const char* nombre, const QString& texto) {
        return OpcionDeGrupo(PanelParametros, grupo, QString::fromLatin1(nombre), texto);
    };
    Opciones->addWidget(new QLabel(QStringLiteral("Ordenar por:"), PanelParametros));
    auto* orden = new QButtonGroup(this);
    RbId = radio(orden, "RbId", QStringLiteral("Id"));
    RbNombre = radio(orden, "RbNombre", QStringLiteral("Nombre"));
    RadioButton1 = radio(orden, "RadioButton1", QStringLiteral("Familia"));
    RbId->setChecked(true);
    auto* filaOrden = new QGridLayout;
    filaOrden->addWidget(RbId, 0, 0);
    filaOrden->addWidget(RbNombre, 0, 1);
    filaOrden->addWidget(RadioButton1, 0, 2);
    Opciones->addLayout(filaOrden);
    Opciones->addWidget(new QLabel(QStringLiteral("Salida:"), PanelParametros));
    auto* salida = new QButtonGroup(this);
    RbVisual = radio(salida, "RbVisual", QStringLiteral("Reporte Visual"));
    RadioButton3 = radio(salida, "RadioButton3", QStringLiteral("Texto para básculas"));
    RbVisual->setChecked(true);
    Opciones->addWidget(RbVisual);
    Opciones->addWidget(RadioButton3);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->hide();

    Reporte().setDataset(QStringLiteral("DSProductos"), &QProductos);
    QProductos.declareFieldsOf(Sentencia());
    Abrir();
}

QString TFrmRepCatCompletoProds::Sentencia() const
{
    QString orden = QStringLiteral("A.Id");
    if (RbNombre->isChecked()) orden = QStringLiteral("A.Nombre");
    else if (RadioButton1->isChecked()) orden = QStringLiteral("A.Familia");
    // No filter: inactive products and every kind go out.
    return QStringLiteral("SELECT A.*, (SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = A.Familia) AS NomFam, "
                          "(SELECT Y.Nombre FROM tbl_app_proveedores AS Y WHERE Y.Id = A.Proveedor) AS NomProv, "
                          "CASE WHEN A.Grabable = 1 THEN 'Si' ELSE 'No' END AS GravSINO, "
                          "CASE WHEN A.TipoProducto = 1 THEN 'U' WHEN A.TipoProducto = 2 THEN 'F' WHEN A.TipoProducto = 3 THEN 'C' ELSE 'I' END AS TipoprodSI "
                          "FROM tbl_app_productos AS A ORDER BY %1")
        .arg(orden);
}

void TFrmRepCatCompletoProds::PrepararConsultas(const QVariantMap&)
{
    QProductos.close();
    QProductos.setStatement(Sentencia());
}

void TFrmRepCatCompletoProds::CorrerReporte()
{
    if (RbVisual->isChecked()) TFrmReporteSinPeriodo::CorrerReporte();
    else TextoParaBasculas();
}

void TFrmRepCatCompletoProds::TextoParaBasculas()
{
    Memo1->clear();
    PrepararConsultas({});
    QProductos.open();
    const int id = QProductos.fieldIndex(QStringLiteral("Id"));
    const int codigo = QProductos.fieldIndex(QStringLiteral("CodigoDeBarras"));
    const int nombre = QProductos.fieldIndex(QStringLiteral("Nombre"));
    const int precio = QProductos.fieldIndex(QStringLiteral("Precio1"));
    const double iva = zant::core::HaySesion() ? zant::core::Sesion().ConfIVA : 0.0;
    PB->setMaximum(QProductos.rowCount());
    PB->setValue(0);
    PB->show();
    PB->raise();
    QStringList lineas;
    lineas.reserve(QProductos.rowCount());
    for (int r = 0; r < QProductos.rowCount(); ++r) {
        TProductoBascula producto;
        producto.Id = QProductos.value(r, id).toInt();
        producto.CodigoDeBarras = QProductos.value(r, codigo).toString();
        producto.Nombre = QProductos.value(r, nombre).toString();
        producto.Precio1 = QProductos.value(r, precio).toDouble(); // an empty price is 0
        lineas << LineaDeBascula(producto, iva);
        PB->setValue(r + 1);
        // The screen keeps painting while a large catalogue is written out; "Aceptar" stays
        // disabled meanwhile, so the run cannot start twice.
        if (r % 200 == 0) QCoreApplication::processEvents();
    }
    Memo1->setPlainText(lineas.join(QLatin1Char('\n')));
    PB->hide();
    const std::optional<QString> ruta = zant::ui::saveFileDialog(QStringLiteral("Guardar"), QStringLiteral("TXT|*.txt"),
                                                                 QStringLiteral("exportacion.txt"));
    if (!ruta) return;
    EscribirArchivoDeBasculas(*ruta, ContenidoDeBasculas(lineas));
}

void TFrmRepCatCompletoProds::resizeEvent(QResizeEvent* evento)
{
    TFrmReporteSinPeriodo::resizeEvent(evento);
    // Along the bottom of the screen while the file is built.
    PB->setGeometry(0, height() - AltoDeLaBarra, width(), AltoDeLaBarra);
}
