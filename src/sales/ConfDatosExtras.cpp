#include "sales/ConfDatosExtras.h"

#include "core/Conexiones.h"
#include "platform/ui/Guard.h"
#include "sales/DatosExtrasVenta.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmConfDatosExtras* FrmConfDatosExtras = nullptr;

using namespace zant;

TFrmConfDatosExtras::TFrmConfDatosExtras(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConfDatosExtras"));
    setWindowTitle(QStringLiteral("Configuración Datos Extras"));

    auto* arriba = new QHBoxLayout;
    auto* lblCantidad = new QLabel(QStringLiteral("Cantidad de datos a mostrar:"));
    SpCantidad = new QSpinBox;
    SpCantidad->setObjectName(QStringLiteral("SpCantidad"));
    SpCantidad->setRange(1, sales::MaximoDatosExtras);
    lblCantidad->setBuddy(SpCantidad);
    ChkMostrarSiempre = new QCheckBox(QStringLiteral("Pedir en todas las ventas"));
    ChkMostrarSiempre->setObjectName(QStringLiteral("ChkMostrarSiempre"));
    arriba->addWidget(lblCantidad);
    arriba->addWidget(SpCantidad);
    arriba->addSpacing(24);
    arriba->addWidget(ChkMostrarSiempre);
    arriba->addStretch();

    // Two columns of captions, 13 and 12, so the window fits a 768-pixel screen.
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(10);
    for (int k = 0; k < sales::MaximoDatosExtras; ++k) {
        LblCampo[k] = new QLabel(QStringLiteral("Campo %1:").arg(k + 1));
        TxtCampo[k] = new QLineEdit;
        TxtCampo[k]->setObjectName(QStringLiteral("TxtCampo%1").arg(k + 1));
        TxtCampo[k]->setMaxLength(255);
        TxtCampo[k]->setMinimumWidth(220);
        const int fila = k % 13;
        const int columna = (k / 13) * 2;
        rejilla->addWidget(LblCampo[k], fila, columna);
        rejilla->addWidget(TxtCampo[k], fila, columna + 1);
    }
    rejilla->setRowStretch(13, 1);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(BtnAceptar);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(arriba);
    principal->addLayout(rejilla);
    principal->addLayout(abajo);

    connect(SpCantidad, &QSpinBox::valueChanged, this, [this] { MostrarCampos(); });
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, &TFrmConfDatosExtras::BtnAceptarClick));
    MostrarCampos();
}

void TFrmConfDatosExtras::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        const sales::TConfDatosExtras conf = sales::LeerConfDatosExtras(core::Conexion(core::CnnPrincipal));
        SpCantidad->setValue(conf.CantidadAMostrar);
        ChkMostrarSiempre->setChecked(conf.MostrarSiempre);
        for (int k = 0; k < sales::MaximoDatosExtras; ++k) TxtCampo[k]->setText(conf.Campos.value(k));
        MostrarCampos();
    });
}

void TFrmConfDatosExtras::MostrarCampos()
{
    for (int k = 0; k < sales::MaximoDatosExtras; ++k) {
        const bool visible = SpCantidad->value() >= k + 1;
        LblCampo[k]->setVisible(visible);
        TxtCampo[k]->setVisible(visible);
    }
}

void TFrmConfDatosExtras::BtnAceptarClick()
{
    sales::TConfDatosExtras conf;
    conf.CantidadAMostrar = SpCantidad->value();
    conf.MostrarSiempre = ChkMostrarSiempre->isChecked();
    for (int k = 0; k < sales::MaximoDatosExtras; ++k) conf.Campos << TxtCampo[k]->text();
    // A failed save is shown (by the guard) and the window stays open, so nothing typed is lost.
    sales::GuardarConfDatosExtras(core::Conexion(core::CnnPrincipal), conf);
    accept();
}
