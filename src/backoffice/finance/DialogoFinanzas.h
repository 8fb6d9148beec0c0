#pragma once

// What the finance dialogs share: the caption and name, a form of captioned boxes in tab order,
// "Aceptar" and "Cancelar" (Esc in any box acts as "Cancelar"), focused boxes highlighted.

#include <QDialog>

#include <functional>

class QDateTimeEdit;
class QFormLayout;
class QPushButton;
class QRadioButton;

namespace zant::backoffice {

class TDialogoFinanzas : public QDialog
{
    Q_OBJECT

public:
    TDialogoFinanzas(const QString& nombre, const QString& titulo, QWidget* parent = nullptr);

protected:
    // A date and time box with its calendar, starting now.
    QDateTimeEdit* FechaHora(const QString& nombre);
    // Two choices side by side, the first one chosen; returns the row that holds them.
    QWidget* DosOpciones(QRadioButton*& primera, const QString& nombre1, const QString& titulo1, QRadioButton*& segunda,
                         const QString& nombre2, const QString& titulo2);
    // A captioned box below the earlier ones, highlighted while focused.
    void Agregar(const QString& titulo, QWidget* caja);
    // The buttons under the form; call after the boxes. `aceptar` runs guarded.
    void Botones(std::function<void()> aceptar);

    QFormLayout* Forma;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

} // namespace zant::backoffice
