/*
 * Builds the frame the finance dialogs have in common: a form of captioned boxes above a row with
 * the accept and cancel buttons. A derived dialog creates its boxes, hands each one to Agregar in
 * the order wanted, and then calls Botones once with the work to do on accepting.
 */
#include "backoffice/finance/DialogoFinanzas.h"

#include "core/ZANT_Configuracion.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zant::backoffice {

TDialogoFinanzas::TDialogoFinanzas(const QString& nombre, const QString& titulo, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    // Created without a parent; adding it to the column hands its ownership to the dialog's
    // layout.
    Forma = new QFormLayout;
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(Forma);
}

// The box belongs to the dialog but has no place in the form until it is passed to Agregar.
QDateTimeEdit* TDialogoFinanzas::FechaHora(const QString& nombre)
{
    auto* fecha = ui::named<QDateTimeEdit>(this, nombre);
    fecha->setCalendarPopup(true);
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    fecha->setDateTime(QDateTime::currentDateTime());
    return fecha;
}

// Both buttons get the same container as parent, which is what makes Qt treat them as exclusive. A
// second pair in the same dialog has its own container and so stays independent.
QWidget* TDialogoFinanzas::DosOpciones(QRadioButton*& primera, const QString& nombre1, const QString& titulo1,
                                       QRadioButton*& segunda, const QString& nombre2, const QString& titulo2)
{
    auto* opciones = new QWidget(this);
    primera = ui::radioButton(opciones, nombre1, titulo1);
    segunda = ui::radioButton(opciones, nombre2, titulo2);
    primera->setChecked(true);
    auto* fila = new QHBoxLayout(opciones);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(primera);
    fila->addWidget(segunda);
    fila->addStretch();
    return opciones;
}

void TDialogoFinanzas::Agregar(const QString& titulo, QWidget* caja)
{
    Forma->addRow(titulo, caja);
    ResaltarAlEnfocar(caja);
}

void TDialogoFinanzas::Botones(std::function<void()> aceptar)
{
    BtnAceptar = ui::nonDefaultButton(this, QStringLiteral("BtnAceptar"), QStringLiteral("Aceptar"));
    BtnCancelar = ui::nonDefaultButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(BtnAceptar);
    fila->addWidget(BtnCancelar);
    // The cast relies on the vertical layout set in the constructor, so a derived dialog must not
    // replace it.
    static_cast<QVBoxLayout*>(layout())->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(fila);
    // Accepting only runs the callback; closing the dialog is left to it, so it can keep the
    // dialog open when the input is not acceptable.
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, std::move(aceptar)));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace zant::backoffice
