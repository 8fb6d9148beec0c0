#pragma once

// "Control de Pasivos": the liabilities and their movements, one tab each, edited through
// TFrmModPasivos and TFrmMovPasivos; every balance moves by the liability rule.

#include <QWidget>

class QTabWidget;

namespace zant::backoffice {
class TRejillaFinanzas;
}

class TFrmFinanzas : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmFinanzas(QWidget* parent = nullptr);
    ~TFrmFinanzas() override;

    void ReleerPasivos();
    void ReleerMovimientos();

private:
    zant::backoffice::TRejillaFinanzas* GridPasivos;
    zant::backoffice::TRejillaFinanzas* GridMovimientos;
    void Activado();

    QTabWidget* Pestanas;
    QWidget* TabPasivos;
    QWidget* TabMovimientos;
};
