#include "products/HistCostos.h"

#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/Controles.h"
#include "products/EntornoProductos.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmHistCostos* FrmHistCostos = nullptr;

namespace {

class TDelegadoCosto : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        bool ok = false;
        const double costo = value.toString().toDouble(&ok);
        return ok ? text::FormatFloat(QStringLiteral("$,0.00"), costo) : value.toString();
    }
};

} // namespace

TFrmHistCostos::TFrmHistCostos(QWidget* parent)
    : QDialog(parent)
    , QHistorial(ConexionPrincipal())
    , enlace_(QHistorial)
{
    setObjectName(QStringLiteral("FrmHistCostos"));
    setWindowTitle(QStringLiteral("Historial de Costos"));
    resize(600, 400);
    auto* raiz = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    raiz->addWidget(DBGrid1);
    QHistorial.setSql(QStringLiteral(
        "SELECT H.Compra, H.Costo, H.Fecha, P.Nombre AS NomProveedor FROM Tbl_App_HistorialCostos AS H "
        "LEFT JOIN tbl_app_proveedores AS P ON P.Id = H.Proveedor WHERE H.Producto = :prod ORDER BY H.Fecha DESC"));
    QHistorial.setParam(QStringLiteral("prod"), 0);
    QHistorial.open();
    enlace_.bindGrid(DBGrid1);
    DBGrid1->setItemDelegateForColumn(1, new TDelegadoCosto(DBGrid1));
    AnchosDeColumnas(DBGrid1, {{2, 135}, {3, 230}});
}

int TFrmHistCostos::Mostrar(TProductoEnEdicion* padre)
{
    Padre = padre;
    return ui::showModal(this);
}

void TFrmHistCostos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        QHistorial.close();
        QHistorial.setParam(QStringLiteral("prod"), Padre ? Padre->ProductoActual() : 0);
        QHistorial.open();
    });
}
