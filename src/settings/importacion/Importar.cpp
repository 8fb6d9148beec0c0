/*
 * Builds the import window from two tabs of one widget class, which differ in the definition
 * passed to each: the fields, the object names, the mode captions and a flag that tells products
 * from clients. Opening, mapping and importing all happen inside the tabs. The window announces
 * itself to the desktop when built and again when destroyed, and refuses to close while either tab
 * is busy.
 */
#include "settings/importacion/Importar.h"

#include "core/Escritorio.h"
#include "settings/importacion/PestanaImportar.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::settings;

TFrmImportar::TFrmImportar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmImportar"));
    setWindowTitle(QStringLiteral("Importar Datos desde Excel"));
    setMinimumSize(1000, 700);
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Captions and names of the modes go by position: TPestanaImportar::Modo reads button 1 as
    // BorrarTodo, button 2 as AgregarTodos and otherwise answers Actualizar.
    TabProductos = new TPestanaImportar(
        {CamposDeProductos(), QStringLiteral("AcBuscar"), QStringLiteral("LstHojas"), QStringLiteral("DBGrid1"), QStringLiteral("AcAceptar"),
         QStringLiteral("pb"),
         {QStringLiteral("Actualizar los datos existentes y agregar los registros nuevos"),
          QStringLiteral("Borrar todos los datos anteriores y agregar los registros nuevos"), QStringLiteral("Agregar todos como productos nuevos")},
         {QStringLiteral("RbActualizar"), QStringLiteral("RbBorrar"), QStringLiteral("RbAgregar")},
         true},
        PageControl1);
    TabProductos->setObjectName(QStringLiteral("TabProductos"));
    TabClientes = new TPestanaImportar(
        {CamposDeClientes(), QStringLiteral("AcBuscarClientes"), QStringLiteral("LstHojas2"), QStringLiteral("DBGrid2"),
         QStringLiteral("AcAceptarClientes"), QStringLiteral("PbC"),
         {QStringLiteral("Actualizar los datos existentes y agregar los registros nuevos (Búsqueda por Id)"),
          QStringLiteral("Borrar todos los datos anteriores y agregar los registros nuevos"), QStringLiteral("Agregar todos como clientes nuevos")},
         {QStringLiteral("RbCActualizar"), QStringLiteral("RbCBorrar"), QStringLiteral("RbCAgregar")},
         false},
        PageControl1);
    TabClientes->setObjectName(QStringLiteral("TabClientes"));
    PageControl1->addTab(TabProductos, QStringLiteral("Productos"));
    PageControl1->addTab(TabClientes, QStringLiteral("Clientes"));
    PageControl1->setCurrentIndex(0);
    raiz->addWidget(PageControl1);
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmImportar::~TFrmImportar()
{
    core::MdiChildDestruido(this);
}

void TFrmImportar::closeEvent(QCloseEvent* evento)
{
    // A run processes pending events while it reads, so a close request can arrive halfway
    // through; ignoring it keeps the tab alive under the running import.
    if (TabProductos->Ocupada() || TabClientes->Ocupada()) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}
