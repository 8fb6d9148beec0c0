#pragma once

// "Catálogo de Activos": the fixed assets, edited through TFrmModActivos.

#include <QWidget>

namespace zant::backoffice {
class TRejillaFinanzas;
}

class TFrmActivos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmActivos(QWidget* parent = nullptr);
    ~TFrmActivos() override;

    void Releer();
    qint64 IdActual() const;

private:
    zant::backoffice::TRejillaFinanzas* Grid;
};
