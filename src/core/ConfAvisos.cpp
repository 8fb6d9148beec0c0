#include "core/ConfAvisos.h"

#include "core/ZANT_Configuracion.h"

TFrmConfAvisos* FrmConfAvisos = nullptr;

TFrmConfAvisos::TFrmConfAvisos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConfAvisos"));
    setWindowTitle(QStringLiteral("Configuración Avisos"));
}

TFrmConfAvisos::~TFrmConfAvisos()
{
    if (FrmConfAvisos == this)
        FrmConfAvisos = nullptr;
}

int IntervaloDeAvisos(const QString& numero, const QString& unidad, int numeroPorOmision)
{
    bool entero = false;
    const int valor = numero.trimmed().toInt(&entero);
    if (!entero)
        return numeroPorOmision * 60 * 1000;
    return valor * 1000 * (unidad == QLatin1String("Minutos") ? 60 : 1);
}

IntervalosAvisos IntervalosDeAvisos(TSistema& sistema)
{
    auto& general = *sistema.ConfAvisosGeneral;
    return {IntervaloDeAvisos(general.Dat(1), general.Dat(2), 3),
            IntervaloDeAvisos(general.Dat(3), general.Dat(4), 10)};
}
