/*
 * Shows the available styles in a two-column list, each with a painted preview, its label and a
 * button that stores the choice for the session's user. The position in the table ties it
 * together: entry i fills cell i, its widgets are named with i + 1, and its button hands i back to
 * Button1Click, which reads the style name from the same entry. Choosing a style only stores it
 * and tells the user so; the running application keeps its look.
 */
#include "core/Estilo.h"

#include "core/ConfApariencia.h"
#include "core/Principal.h"
#include "core/Sesion.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace zant;

TFrmEstilo* FrmEstilo = nullptr;

const QString MensajeEstiloGuardado =
    QStringLiteral("El estilo se aplicará la próxima vez que reinicies el sistema, gracias!");

// The size 18 is also that of botones_, which the constructor fills by the same index, so the two
// must change together. An entry inserted in the middle renumbers the widgets after it.
const std::array<EstiloDisponible, 18>& EstilosDisponibles()
{
    static const std::array<EstiloDisponible, 18> estilos{{
        {"Metrópolis Oscuro", "Metropolis UI Dark"},
        {"Metrópolis Verde", "Metropolis UI Green"},
        {"Metrópolis Negro", "Metropolis UI Black"},
        {"Metrópolis Azul", "Metropolis UI Blue"},
        {"Esmeralda Claro", "Emerald Light Slate"},
        {"Coral", "Coral"},
        {"Windows 10 Azul", "Windows10 Blue"},
        {"Windows 10 Oscuro", "Windows10 Dark"},
        {"Radiante", "Radiant"},
        {"Windows 10", "Windows10"},
        {"Vapor", "Vapor"},
        {"Cobre", "Copper"},
        {"Carbón", "Jet"},
        {"Esmeralda", "Emerald"},
        {"Diamante", "Diamond"},
        {"Plata", "Sterling"},
        {"Light", "Light"},
        {"Aureo", "Auric"},
    }};
    return estilos;
}

namespace {

// A small window of the style: title bar, a box with text lines and a button.
QPixmap vistaPrevia(const QString& estilo)
{
    // The colours come from the style's own palette, so the preview is painted without applying
    // the style.
    const QPalette paleta = ui::stylePalette(estilo);
    QPixmap imagen(160, 100);
    imagen.fill(paleta.color(QPalette::Window));
    QPainter pintor(&imagen);
    pintor.fillRect(0, 0, 160, 18, paleta.color(QPalette::Highlight));
    pintor.fillRect(10, 28, 140, 40, paleta.color(QPalette::Base));
    pintor.setPen(paleta.color(QPalette::Text));
    // Three lines, at y = 38, 48 and 58, which stay inside the box that spans 28 to 68.
    for (int y = 38; y < 64; y += 10)
        pintor.drawLine(18, y, 120, y);
    pintor.fillRect(96, 76, 54, 16, paleta.color(QPalette::Button));
    pintor.setPen(paleta.color(QPalette::ButtonText));
    // A one-pixel outline covers one pixel more than the size given, so 53 by 15 frames the 54 by
    // 16 button exactly.
    pintor.drawRect(96, 76, 53, 15);
    return imagen;
}

} // namespace

TFrmEstilo::TFrmEstilo(QWidget* parent)
    : QDialog(parent)
    , ScrollBox1(new QScrollArea(this))
{
    setObjectName(QStringLiteral("FrmEstilo"));
    setWindowTitle(QStringLiteral("Estilo"));
    resize(440, 520);

    auto* lista = new QWidget;
    auto* rejilla = new QGridLayout(lista);
    const auto& estilos = EstilosDisponibles();
    for (int i = 0; i < static_cast<int>(estilos.size()); ++i) {
        const QString nombre = QString::fromUtf8(estilos[i].Nombre);
        auto* celda = new QWidget(lista);
        auto* columna = new QVBoxLayout(celda);
        auto* imagen = new QLabel(celda);
        imagen->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        imagen->setPixmap(vistaPrevia(nombre));
        auto* etiqueta = new QLabel(QString::fromUtf8(estilos[i].Etiqueta), celda);
        etiqueta->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        botones_[i] = new QPushButton(QStringLiteral("Utilizar"), celda);
        botones_[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then store
        // a style nobody clicked.
        botones_[i]->setAutoDefault(false);
        connect(botones_[i], &QPushButton::clicked, this, ui::guarded(this, [this, i] { Button1Click(i); }));
        columna->addWidget(imagen, 0, Qt::AlignHCenter);
        columna->addWidget(etiqueta, 0, Qt::AlignHCenter);
        columna->addWidget(botones_[i], 0, Qt::AlignHCenter);
        // Two cells per row: i = 5 goes to row 2, column 1.
        rejilla->addWidget(celda, i / 2, i % 2);
    }
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    // The scroll area takes ownership of the list, which was created without a parent.
    ScrollBox1->setWidget(lista);
    ScrollBox1->viewport()->installEventFilter(this);
    auto* marco = new QVBoxLayout(this);
    marco->addWidget(ScrollBox1);
}

TFrmEstilo::~TFrmEstilo()
{
    if (FrmEstilo == this)
        FrmEstilo = nullptr;
}

QPushButton* TFrmEstilo::Boton(int numero) const
{
    return numero >= 1 && numero <= static_cast<int>(botones_.size()) ? botones_[numero - 1] : nullptr;
}

void TFrmEstilo::Button1Click(int indice)
{
    // Without a session there is no user to store the style for, so the click does nothing and
    // shows no message.
    if (!core::HaySesion())
        return;
    core::GuardarTema(core::Sesion().ConfUsuario, QString::fromUtf8(EstilosDisponibles()[indice].Nombre));
    ui::ShowMessage(MensajeEstiloGuardado);
}

bool TFrmEstilo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ScrollBox1->viewport() && evento->type() == QEvent::Wheel) {
        // One line per notch, down or up.
        QScrollBar* barra = ScrollBox1->verticalScrollBar();
        const int giro = static_cast<QWheelEvent*>(evento)->angleDelta().y();
        // Only the sign of the turn counts, not its size: a negative one moves down by a single
        // step. The scroll bar keeps the value within its range.
        if (giro != 0)
            barra->setValue(barra->value() + (giro < 0 ? barra->singleStep() : -barra->singleStep()));
        // The event stops here, even with no vertical turn; otherwise the scroll area would scroll
        // by its own amount as well.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
