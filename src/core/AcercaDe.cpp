/*
 * Builds the about box and fills in its version field from the main connection each time it is
 * shown. The constructor only lays out widgets and runs no query, so the connection matters first
 * at showEvent.
 */
#include "core/AcercaDe.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace zant;

// The constructor does not set this pointer; whoever creates the dialog has to assign it.
TFrmAcercaDe* FrmAcercaDe = nullptr;

namespace {

// The row of Tbl_App_Configuracion whose Valor is shown as the version.
constexpr int IdVersionDeBase = 12;

} // namespace

TFrmAcercaDe::TFrmAcercaDe(QWidget* parent)
    : QDialog(parent)
    , TxtVersion(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FrmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de..."));

    auto* producto = new QLabel(QStringLiteral("ZANT Caja 7"), this);
    producto->setObjectName(QStringLiteral("Label1"));
    QFont grande = producto->font();
    // Relative to the font in use: 9 points become 18.
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    producto->setFont(grande);
    auto* derechos = new QLabel(
        QStringLiteral("© ZANT México. Todos los derechos reservados. Este programa está protegido "
                       "por las leyes de derechos de autor."),
        this);
    derechos->setObjectName(QStringLiteral("Label2"));
    derechos->setWordWrap(true);
    auto* version = new QLabel(QStringLiteral("Versión: "), this);
    version->setObjectName(QStringLiteral("Label3"));
    TxtVersion->setObjectName(QStringLiteral("TxtVersion"));
    TxtVersion->setReadOnly(true);

    auto* fila = new QHBoxLayout;
    fila->addWidget(version);
    fila->addWidget(TxtVersion, 1);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(producto);
    columna->addWidget(derechos);
    columna->addLayout(fila);
    columna->addStretch(1);
    resize(420, 200);
}

TFrmAcercaDe::~TFrmAcercaDe()
{
    // Another instance may be the one published here; destroying this one must not clear that
    // pointer.
    if (FrmAcercaDe == this)
        FrmAcercaDe = nullptr;
}

void TFrmAcercaDe::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        // A null or invalid value becomes an empty text, which also replaces the version left by
        // an earlier show.
        TxtVersion->setText(db::scalar(core::Conexion(core::CnnPrincipal),
                                       QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :Id"),
                                       {{QStringLiteral("Id"), IdVersionDeBase}})
                                .toString());
    });
}
