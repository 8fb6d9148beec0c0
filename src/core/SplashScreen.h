#pragma once

#include <QWidget>

class QLabel;

// The borderless start-up window with the product picture and one progress line.
class TFrmSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSplashScreen(QWidget* parent = nullptr);

    // Writes the progress line and lets the window repaint.
    void Avance(const QString& texto);
    QString TextoActual() const;

private:
    QLabel* ImgMX;
    QLabel* Label2;
};

extern TFrmSplashScreen* FrmSplashScreen;

// The splash line, when the splash window exists.
void AvanceInicio(const QString& texto);
