#pragma once

// The main window's on-screen numeric keypad (the tool panel "Herramientas") for touch counters:
// its keys type into whichever box has the focus, and never take the focus themselves.

#include <QWidget>

class QPushButton;

namespace zant::core {

class TTecladoNumerico : public QWidget
{
    Q_OBJECT
public:
    explicit TTecladoNumerico(QWidget* parent = nullptr);

    // The key of a caption: digits, the workstation's decimal separator, "←" (Backspace) and
    // "Enter".
    QPushButton* Tecla(const QString& texto) const;

private:
    void pulsar(int tecla, const QString& texto);
    QList<QPushButton*> teclas_;
};

} // namespace zant::core
