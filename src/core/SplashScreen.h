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
    // The second line, where long start-up steps add their progress dots.
    void Puntos(const QString& texto);
    QString PuntosActuales() const;

private:
    QLabel* ImgMX;
    QLabel* Label1;
    QLabel* Label2;
};

extern TFrmSplashScreen* FrmSplashScreen;

// The splash line, when the splash window exists.
void AvanceInicio(const QString& texto);
// The dots' line, when the splash window exists (empty otherwise).
void PuntosInicio(const QString& texto);
QString PuntosDelInicio();
