#include "core/ShortCuts.h"

TFrmShortCuts::TFrmShortCuts(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmShortCuts"));
    hide();
}

void TFrmShortCuts::CargarShortcuts() {}
void TFrmShortCuts::LimpiarShortcuts() {}
void TFrmShortCuts::MostrarShortcuts() {}
void TFrmShortCuts::OcultarShortcuts() {}
