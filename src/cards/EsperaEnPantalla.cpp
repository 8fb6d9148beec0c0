/*
 * Shows the wait box as a child frame of the given screen, not as a window of its own. The frame
 * is built once, hidden, and reused: Mostrar sets both texts, centres and raises it, and Estado
 * changes only the status line. Both process events once, so the new text is painted while the
 * caller is still busy.
 */
#include "cards/EsperaEnPantalla.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zant::cards {

// The screen owns the frame, so it must outlive this object.
TEsperaEnPantalla::TEsperaEnPantalla(QWidget* pantalla)
{
    marco_ = new QFrame(pantalla);
    marco_->setObjectName(QStringLiteral("FrmEsperaCobro"));
    marco_->setFrameShape(QFrame::Box);
    marco_->setAutoFillBackground(true);
    auto* capas = new QVBoxLayout(marco_);
    titulo_ = new QLabel(marco_);
    titulo_->setObjectName(QStringLiteral("Label1"));
    QFont f = titulo_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo_->setFont(f);
    estado_ = new QLabel(marco_);
    estado_->setObjectName(QStringLiteral("LblInfo"));
    capas->addWidget(titulo_);
    capas->addWidget(estado_);
    marco_->hide();
}

void TEsperaEnPantalla::Mostrar(const QString& titulo, const QString& estado)
{
    titulo_->setText(titulo);
    estado_->setText(estado);
    marco_->adjustSize();
    // At least 420 wide: on a screen 1000 wide the left edge is (1000 - 420) / 2 = 290.
    marco_->resize(std::max(420, marco_->width()), marco_->height());
    QWidget* p = marco_->parentWidget();
    marco_->move((p->width() - marco_->width()) / 2, (p->height() - marco_->height()) / 2);
    marco_->show();
    marco_->raise();
    QApplication::processEvents();
}

void TEsperaEnPantalla::Estado(const QString& estado)
{
    estado_->setText(estado);
    QApplication::processEvents();
}

void TEsperaEnPantalla::Ocultar()
{
    marco_->hide();
}

} // namespace zant::cards
