#pragma once

// The progress window of the top-up calls: a picture, the progress text Label1 and the dots of a
// catalogue refresh in Label2. Shown without blocking; its callers close it.

#include <QWidget>

class QLabel;

class TFrmSplashRecargas : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmSplashRecargas(QWidget* parent = nullptr);

    // Sets Label1, shows the window and lets it paint.
    void Mostrar(const QString& texto);
    void Cerrar();
    QString Puntos() const;
    void PonerPuntos(const QString& texto);

private:
    QLabel* Imagen;
    QLabel* Label1;
    QLabel* Label2;
};

extern TFrmSplashRecargas* FrmSplashRecargas;
