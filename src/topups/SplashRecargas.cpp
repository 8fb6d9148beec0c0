/*
 * Draws a small frameless window that stays on top while a top-up call holds the interface thread.
 * Mostrar and Cerrar bracket the call and may be repeated, since closing only hides the window.
 */
#include "topups/SplashRecargas.h"

#include "platform/ui/Controls.h"
#include "topups/ImagenesRecargas.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

TFrmSplashRecargas* FrmSplashRecargas = nullptr;

TFrmSplashRecargas::TFrmSplashRecargas(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmSplashRecargas"));
    setFixedSize(500, 300);
    // Needs the fixed size set above, because the background is drawn to size(). The labels are
    // created later and so lie over it.
    Imagen = zant::ui::picture(this, QStringLiteral("Image1"), zant::topups::FondoRecargas(size(), QStringLiteral("Recargas y Servicios"), 34, QRect(0, 40, width(), 60)));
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
    // Centred on the area free of task bars: with 1920x1080 free at the origin, (959, 539) minus
    // (249, 149) puts the corner at (710, 390).
    if (const auto* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TFrmSplashRecargas::Mostrar(const QString& texto)
{
    Label1->setText(texto);
    show();
    raise();
    // Without this the window would stay unpainted during a blocking call. It also delivers
    // waiting clicks, so callers must guard against re-entry.
    QApplication::processEvents();
}

void TFrmSplashRecargas::Cerrar()
{
    hide();
    // The next Mostrar sets only Label1, so old dots would otherwise reappear.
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
    // Paints at once without running other events.
    Label2->repaint();
}
