/*
 * Shows start-up progress in a frameless window, on two text lines over a picture. Start-up code
 * calls the free functions, which pass the text to the window in FrmSplashScreen and cope with its
 * absence.
 */
#include "core/SplashScreen.h"

#include "core/ImagenesDeAcceso.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

// The constructor does not set this; whoever creates the window must store it here and reset it
// before the window is destroyed.
TFrmSplashScreen* FrmSplashScreen = nullptr;

TFrmSplashScreen::TFrmSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , ImgMX(new QLabel(this))
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmSplashScreen"));
    setFixedSize(600, 344);
    ImgMX->setObjectName(QStringLiteral("ImgMX"));
    // Needs the fixed size set above, since the picture is requested for size().
    ImgMX->setPixmap(ImagenDelProducto(size()));
    ImgMX->setGeometry(rect());
    ImgMX->setVisible(true);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPixelSize(13);
    Label2->setFont(letra);
    Label2->setStyleSheet(QStringLiteral("color: #800000;"));
    Label2->setGeometry(16, height() - 40, width() - 32, 24);
    Label2->raise();
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(letra);
    Label1->setStyleSheet(QStringLiteral("color: #800000;"));
    Label1->setGeometry(16, height() - 64, width() - 32, 24);
    Label1->raise();
    // Centres the window: with 1920x1080 available, 959,539 less 299,171 gives 660,368.
    if (const auto* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TFrmSplashScreen::Avance(const QString& texto)
{
    Label2->setText(texto);
    Label2->repaint();
    // Handles pending events while start-up keeps the event loop waiting, so slots may run inside
    // this call. Puntos only repaints.
    QApplication::processEvents();
}

QString TFrmSplashScreen::TextoActual() const
{
    return Label2->text();
}

void AvanceInicio(const QString& texto)
{
    if (FrmSplashScreen)
        FrmSplashScreen->Avance(texto);
    else
        QApplication::processEvents();
}

void TFrmSplashScreen::Puntos(const QString& texto)
{
    Label1->setText(texto);
    Label1->repaint();
}

QString TFrmSplashScreen::PuntosActuales() const
{
    return Label1->text();
}

void PuntosInicio(const QString& texto)
{
    if (FrmSplashScreen)
        FrmSplashScreen->Puntos(texto);
}

QString PuntosDelInicio()
{
    return FrmSplashScreen ? FrmSplashScreen->PuntosActuales() : QString();
}
