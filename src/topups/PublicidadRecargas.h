#pragma once

// "Información Recargas y Pago de Servicios": shown instead of the top-up window while top-ups
// are off or the user may not sell them; a click opens the maker's page about them.

#include <QDialog>

class TFrmPublicidadRecargas : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPublicidadRecargas(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
