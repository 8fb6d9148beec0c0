#include "topups/SplashRecargas.h"

#include "platform/ui/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TFrmSplashRecargas* FrmSplashRecargas = nullptr;

namespace {

QPixmap Fondo(const QSize& tam)
{
    QPixmap p(tam);
    QPainter pintor(&p);
    QLinearGradient degradado(0, 0, 0, tam.height());
    degradado.setColorAt(0, QColor(0x0b, 0x4f, 0x8a));
    degradado.setColorAt(1, QColor(0x2a, 0x9d, 0xd8));
    pintor.fillRect(p.rect(), degradado);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setBold(true);
    letra.setPixelSize(34);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    pintor.drawText(QRect(0, 40, tam.width(), 60), Qt::AlignCenter, QStringLiteral("Recargas y Servicios"));
    return p;
}

} // namespace

TFrmSplashRecargas::TFrmSplashRecargas(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmSplashRecargas"));
    setFixedSize(500, 300);
    Imagen = zant::ui::picture(this, QStringLiteral("Image1"), Fondo(size()));
    Imagen->setGeometry(rect());
    Label1 = zant::ui::label(this, QString(), QStringLiteral("Label1"));
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(16);
    Label1->setFont(letra);
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(20, 130, 460, 80);
    Label2 = zant::ui::label(this, QString(), QStringLiteral("Label2"));
    letra.setPixelSize(21);
    Label2->setFont(letra);
    Label2->setStyleSheet(QStringLiteral("color: white;"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(20, 220, 460, 40);
    if (const auto* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TFrmSplashRecargas::Mostrar(const QString& texto)
{
    Label1->setText(texto);
    show();
    raise();
    QApplication::processEvents();
}

void TFrmSplashRecargas::Cerrar()
{
    hide();
    Label2->clear();
    QApplication::processEvents();
}

QString TFrmSplashRecargas::Puntos() const
{
    return Label2->text();
}

void TFrmSplashRecargas::PonerPuntos(const QString& texto)
{
    Label2->setText(texto);
    Label2->repaint();
}
