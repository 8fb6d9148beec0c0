/*
 * Builds an MDI child with a single "Buscar" button above empty space, and connects no signal to
 * that button. The constructor announces the window with MdiChildCreado as its last step, once the
 * layout is in place, and the destructor reports its end with MdiChildDestruido.
 */
#include "backoffice/inventory/ProductoTerminado.h"

#include "core/Escritorio.h"
#include "platform/ui/Controls.h"
#include "platform/ui/IconTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zant;

TFrmProductoTerminado::TFrmProductoTerminado(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmProductoTerminado"));
    setWindowTitle(QStringLiteral("Producto Terminado"));
    resize(640, 420);
    QPushButton* buscar = ui::pushButton(this, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar"));
    buscar->setIcon(ui::themeIcon(QStringLiteral("edit-find")));
    auto* barra = new QHBoxLayout;
    barra->addWidget(buscar);
    barra->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addStretch();
    core::MdiChildCreado(this);
}

TFrmProductoTerminado::~TFrmProductoTerminado()
{
    core::MdiChildDestruido(this);
}
