/*
 * Builds a small fixed-size dialog with an icon, a status text and a bar, and moves the bar as its
 * caller reports progress. A run goes through Empezar, then Medidor with the number of steps, then
 * Avanzar for each step done; Estado may change the text at any point.
 */
#include "core/EsperaSubiendoDatos.h"

#include "platform/ui/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmEsperaSubiendoDatos* FrmEsperaSubiendoDatos = nullptr;

TFrmEsperaSubiendoDatos::TFrmEsperaSubiendoDatos(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , LblStatus(new QLabel(QStringLiteral("status"), this))
    , Pb(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FrmEsperaSubiendoDatos"));
    setWindowTitle(QStringLiteral("Subiendo Datos"));
    setFixedSize(614, 191);

    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setPixmap(zant::ui::themeIcon(QStringLiteral("network-transmit-receive")).pixmap(QSize(96, 96)));
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setWordWrap(true);
    Pb->setObjectName(QStringLiteral("Pb"));
    Pb->setValue(0);
    Pb->setTextVisible(false);

    auto* fila = new QHBoxLayout;
    fila->addWidget(imagen);
    fila->addWidget(LblStatus, 1);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(12, 12, 12, 0);
    columna->addLayout(fila, 1);
    columna->addWidget(Pb);
}

TFrmEsperaSubiendoDatos::~TFrmEsperaSubiendoDatos()
{
    // Only the instance the global points at clears it; destroying another one leaves the pointer
    // as it was.
    if (FrmEsperaSubiendoDatos == this)
        FrmEsperaSubiendoDatos = nullptr;
}

void TFrmEsperaSubiendoDatos::Empezar(const QString& titulo)
{
    setWindowTitle(titulo);
    Pb->setValue(0);
}

void TFrmEsperaSubiendoDatos::Estado(const QString& texto)
{
    LblStatus->setText(texto);
}

void TFrmEsperaSubiendoDatos::Medidor(int maximo)
{
    // A maximum of 0 makes the range 0 to 0, which Qt shows as a busy bar.
    Pb->setMaximum(qMax(0, maximo));
    Pb->setValue(0);
}

void TFrmEsperaSubiendoDatos::Avanzar()
{
    // QProgressBar ignores a value past its maximum: after Medidor(3), a fourth call leaves the
    // bar at 3.
    Pb->setValue(Pb->value() + 1);
}
