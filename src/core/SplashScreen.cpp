#include "core/SplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TFrmSplashScreen* FrmSplashScreen = nullptr;

TFrmSplashScreen::TFrmSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , ImgMX(new QLabel(this))
    , Label2(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmSplashScreen"));
    setFixedSize(600, 344);
    ImgMX->setObjectName(QStringLiteral("ImgMX"));
    ImgMX->setAlignment(Qt::AlignCenter);
    ImgMX->setText(QStringLiteral("ZANT Caja 8"));
    QFont titulo(QStringLiteral("DejaVu Sans"), 28, QFont::Bold);
    ImgMX->setFont(titulo);
    ImgMX->setVisible(true);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPixelSize(13);
    Label2->setFont(letra);
    Label2->setStyleSheet(QStringLiteral("color: #800000;"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ImgMX, 1);
    layout->addWidget(Label2);
    if (const auto* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TFrmSplashScreen::Avance(const QString& texto)
{
    Label2->setText(texto);
    Label2->repaint();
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
