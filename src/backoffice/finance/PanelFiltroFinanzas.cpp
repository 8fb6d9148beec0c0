/*
 * Builds the filter box shared by the finance lists and turns its controls into a TFiltroFinanzas.
 * The Cambio signal carries no data: whoever hears it calls Filtro() to read the state of the
 * controls at that moment. The layout leaves cells free in its first row and on the right, which
 * AlLado and ALaDerecha fill with controls of the particular list.
 */
#include "backoffice/finance/PanelFiltroFinanzas.h"

#include "backoffice/finance/RejillaFinanzas.h"
#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zant::backoffice {

TPanelFiltroFinanzas::TPanelFiltroFinanzas(const QString& texto, QWidget* parent)
    : QGroupBox(QStringLiteral("Filtrado"), parent)
{
    setObjectName(QStringLiteral("GbFiltrado"));
    TxtId = ui::lineEdit(this, QStringLiteral("TxtId"), 90);
    ChkTodasFechas = ui::checkBox(this, QStringLiteral("ChkTodasFechas"), QStringLiteral("Todas"));
    Fecha1 = ui::dateEdit(this, QStringLiteral("Fecha1"));
    Fecha2 = ui::dateEdit(this, QStringLiteral("Fecha2"));
    txtcantidadde = ui::lineEdit(this, QStringLiteral("txtcantidadde"), 90);
    TxtCantidadA = ui::lineEdit(this, QStringLiteral("TxtCantidadA"), 90);
    // The number and both amounts take digits only, so an amount limit is a whole number without
    // sign or decimals. Empty boxes are accepted.
    for (QLineEdit* caja : {TxtId, txtcantidadde, TxtCantidadA})
        SoloDigitos(caja);
    TxtDescripcion = ui::lineEdit(this, QStringLiteral("TxtDescripcion"));
    RbTodos = ui::radioButton(this, QStringLiteral("RbTodos"), QStringLiteral("Todos"));
    RbEgreso = ui::radioButton(this, QStringLiteral("RbEgreso"), QStringLiteral("Egreso"));
    RbIngreso = ui::radioButton(this, QStringLiteral("RbIngreso"), QStringLiteral("Ingreso"));
    RbTodos->setChecked(true);
    BtnActualizar = ui::pushButton(this, QStringLiteral("BtnActualizar"), QStringLiteral("Actualizar"));
    // All days is the starting state, so both dates start disabled to match. This is set before
    // the connections below, so building the panel says no Cambio.
    ChkTodasFechas->setChecked(true);
    Fecha1->setEnabled(false);
    Fecha2->setEnabled(false);

    rejilla_ = new QGridLayout(this);
    rejilla_->addWidget(ui::label(this, QStringLiteral("Id:")), 0, 0);
    rejilla_->addWidget(TxtId, 0, 1);
    // Columns 2 to 4 of this row stay empty for AlLado, and columns 7 and 8 for ALaDerecha. A new
    // control placed there would overlap theirs.
    rejilla_->addWidget(ui::label(this, texto), 0, 5);
    rejilla_->addWidget(TxtDescripcion, 0, 6);
    rejilla_->addWidget(ui::label(this, QStringLiteral("Del:")), 1, 0);
    rejilla_->addWidget(Fecha1, 1, 1);
    rejilla_->addWidget(ui::label(this, QStringLiteral("Al:")), 1, 2);
    rejilla_->addWidget(Fecha2, 1, 3);
    rejilla_->addWidget(ChkTodasFechas, 1, 4);
    rejilla_->addWidget(ui::label(this, QStringLiteral("De:")), 2, 0);
    rejilla_->addWidget(txtcantidadde, 2, 1);
    rejilla_->addWidget(ui::label(this, QStringLiteral("A:")), 2, 2);
    rejilla_->addWidget(TxtCantidadA, 2, 3);
    auto* tipos = new QHBoxLayout;
    for (QRadioButton* tipo : {RbTodos, RbEgreso, RbIngreso})
        tipos->addWidget(tipo);
    // Spans columns 4 to 6 and stops before column 7, where the tall control of ALaDerecha comes
    // down to this row.
    rejilla_->addLayout(tipos, 2, 4, 1, 3);
    rejilla_->addWidget(BtnActualizar, 2, 8);
    // Spare width goes to column 3, which holds the control of AlLado, and to column 6 with the
    // text box.
    rejilla_->setColumnStretch(3, 1);
    rejilla_->setColumnStretch(6, 1);

    for (QLineEdit* caja : {TxtId, txtcantidadde, TxtCantidadA, TxtDescripcion})
        connect(caja, &QLineEdit::textChanged, this, &TPanelFiltroFinanzas::Cambio);
    for (QDateEdit* fecha : {Fecha1, Fecha2})
        connect(fecha, &QDateEdit::dateChanged, this, &TPanelFiltroFinanzas::Cambio);
    // The dates are switched before the signal goes out, so a listener finds the panel already
    // consistent.
    connect(ChkTodasFechas, &QCheckBox::toggled, this, [this](bool todas) {
        Fecha1->setEnabled(!todas);
        Fecha2->setEnabled(!todas);
        emit Cambio();
    });
    for (QRadioButton* tipo : {RbTodos, RbEgreso, RbIngreso})
        connect(tipo, &QRadioButton::toggled, this, [this](bool elegido) {
            if (elegido)
                emit Cambio();
        });
    // Says Cambio although no control has changed, which lets the user ask for a reread with the
    // same filter.
    connect(BtnActualizar, &QPushButton::clicked, this, &TPanelFiltroFinanzas::Cambio);
}

// There is one such place in the row: a second call would put its controls over the first ones.
void TPanelFiltroFinanzas::AlLado(const QString& titulo, QWidget* control, QWidget* despues)
{
    rejilla_->addWidget(ui::label(this, titulo), 0, 2);
    rejilla_->addWidget(control, 0, 3);
    if (despues)
        rejilla_->addWidget(despues, 0, 4);
}

void TPanelFiltroFinanzas::ALaDerecha(const QString& titulo, QWidget* encima, QWidget* control)
{
    rejilla_->addWidget(ui::label(this, titulo), 0, 7);
    rejilla_->addWidget(encima, 0, 8);
    // Two rows high, beside the date row and the kind row.
    rejilla_->addWidget(control, 1, 7, 2, 1);
}

TFiltroFinanzas TPanelFiltroFinanzas::Filtro() const
{
    TFiltroFinanzas filtro;
    filtro.Id = TxtId->text();
    // With all days ticked, Del and Al keep the defaults of TFiltroFinanzas, whatever the disabled
    // date boxes show.
    if (!ChkTodasFechas->isChecked()) {
        filtro.Del = Fecha1->date();
        filtro.Al = Fecha2->date();
    }
    filtro.CantidadDe = txtcantidadde->text();
    filtro.CantidadA = TxtCantidadA->text();
    filtro.Descripcion = TxtDescripcion->text();
    filtro.Tipo = RbEgreso->isChecked() ? TTipoFiltrado::Egreso : RbIngreso->isChecked() ? TTipoFiltrado::Ingreso : TTipoFiltrado::Todos;
    return filtro;
}

} // namespace zant::backoffice
