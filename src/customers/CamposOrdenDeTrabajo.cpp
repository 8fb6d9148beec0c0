/*
 * Lets the user edit the captions of the work orders' fields and how many are shown. The
 * constructor builds one box per editable field, showEvent loads the stored values each time the
 * dialog appears, and Guardar writes the whole set back. The position in the list Campos is what
 * ties a box to its field.
 */
#include "customers/CamposOrdenDeTrabajo.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "customers/DatosOrdenDeTrabajo.h"
#include "customers/GuardadoOrdenDeTrabajo.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

TFrmCamposOrdenDeTrabajo* FrmCamposOrdenDeTrabajo = nullptr;

TFrmCamposOrdenDeTrabajo::TFrmCamposOrdenDeTrabajo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCamposOrdenDeTrabajo"));
    setWindowTitle(QStringLiteral("Configuración Campos Órdenes de Trabajo"));
    NoCampos = ui::named<QSpinBox>(this, QStringLiteral("NoCampos"));
    // The same limit drives the loop below, so the number chosen cannot exceed the boxes that
    // exist.
    NoCampos->setRange(1, DatosEditables);
    NoCampos->setMaximumWidth(80);
    auto* forma = new QGridLayout;
    forma->addWidget(ui::label(this, QStringLiteral("Número de Campos a Mostrar:")), 0, 0);
    forma->addWidget(NoCampos, 0, 1, Qt::AlignLeft);
    // Row 0 of the grid holds the counter, so field n sits in row n, while its box is Campos[n -
    // 1]: "Campo 1" is index 0.
    for (int n = 1; n <= DatosEditables; ++n) {
        QLineEdit* caja = ui::lineEdit(this, QStringLiteral("Campo") + QString::number(n));
        caja->setMaxLength(255);
        caja->setMinimumWidth(320);
        forma->addWidget(ui::label(this, QStringLiteral("Campo ") + QString::number(n)), n, 0);
        forma->addWidget(caja, n, 1);
        Campos << caja;
    }
    QPushButton* guardar = ui::pushButton(this, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    guardar->setIcon(ui::themeIcon(QStringLiteral("document-save")));
    // In a QDialog an auto-default button is pressed by Enter; switched off, Enter in a caption
    // box does not save.
    guardar->setAutoDefault(false);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(forma);
    columna->addWidget(guardar, 0, Qt::AlignRight);
    connect(guardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCamposOrdenDeTrabajo::Guardar));
}

void TFrmCamposOrdenDeTrabajo::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Reading again on every show drops edits that were left unsaved last time. With fewer stored
    // captions than boxes, value(n) gives an empty text and the remaining boxes are cleared. The
    // spin box pulls a stored count outside its range to the nearest limit.
    ui::guard(this, [this] {
        const TCamposDeOrden campos = LeerCampos(core::Conexion(core::CnnPrincipal));
        for (int n = 0; n < DatosEditables; ++n)
            Campos[n]->setText(campos.Campos.value(n));
        NoCampos->setValue(campos.CamposAMostrar);
    });
}

void TFrmCamposOrdenDeTrabajo::Guardar()
{
    TCamposDeOrden campos;
    campos.CamposAMostrar = NoCampos->value();
    // Every caption is stored in box order, also those beyond the number to show, so lowering the
    // count does not lose them. If the save throws, the message below is not reached.
    for (QLineEdit* caja : Campos)
        campos.Campos << caja->text();
    GuardadoOrdenDeTrabajo(core::Sesion().ConfUsuario).GuardarCampos(campos);
    ui::ShowMessage(QStringLiteral("Campos guardados!"));
}
