#include "core/Menu.h"

#include <QAbstractButton>
#include <QLabel>

TFrmMenu* FrmMenu = nullptr;

TFrmMenu::TFrmMenu(QWidget* parent)
    : QWidget(parent)
    , Label1(new QLabel(QStringLiteral("ZANT Caja 8"), this))
{
    setObjectName(QStringLiteral("FrmMenu"));
    Label1->setObjectName(QStringLiteral("Label1"));
    hide();
}

TFrmMenu::~TFrmMenu()
{
    if (FrmMenu == this)
        FrmMenu = nullptr;
}

void TFrmMenu::AbrirMenu() {}
void TFrmMenu::CerrarMenu() {}
void TFrmMenu::CargarAvisos(int) {}
void TFrmMenu::CargarAvisosNuevos() {}
void TFrmMenu::MostrarAviso() {}
void TFrmMenu::VaciarAvisos() {}
void TFrmMenu::BuscaAvisosNuevos() {}
void TFrmMenu::EstablecerIntervalos(int, int) {}
QList<QAbstractButton*> TFrmMenu::BotonesDeMenu() const { return {}; }
void TFrmMenu::ArrastrarBotones(bool) {}
