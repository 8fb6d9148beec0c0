#pragma once

// The floating help balloon with its four pages. A frameless child of the main window.

#include <QString>
#include <QWidget>

class TFrmAyuda : public QWidget
{
    Q_OBJECT
public:
    // The parent is the main window.
    explicit TFrmAyuda(QWidget* parent = nullptr);
    ~TFrmAyuda() override;

    // "Shortcuts1", "Shortcuts2", "Shortcuts3" or "Ayuda"; another name shows nothing.
    void MostrarAyuda(const QString& Nombre);
};

extern TFrmAyuda* FrmAyuda;
