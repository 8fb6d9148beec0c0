#pragma once

// The installer Setup: one borderless window with one button. "Instalar" lays the installation
// out (Instalacion.h) unless a folder is already at its root, showing each step; the program ends
// after the final message.

#include "deploy/Instalacion.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace zant::deploy {

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(TInstalacion instalacion, QWidget* parent = nullptr);
    ~TForm1() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void BtnInstalarClick();
    void Image1Click();
    // The status line, with a step's picture shown, then painted.
    void Estado(const QString& texto, QLabel* paso = nullptr);
    void Repintar();

    TInstalacion instalacion_;

    QLabel* Image3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BtnInstalar = nullptr;
    QLabel* LblStatus = nullptr;
    QLabel* ImgArchivos = nullptr;
    QLabel* ImgBase = nullptr;
    QLabel* ImgTerminado = nullptr;
    QLabel* ImgArchivos2 = nullptr;
    QLabel* ImgBase2 = nullptr;
};

// The program: the window for the user running it, and its event loop.
int EjecutarSetup();

} // namespace zant::deploy
