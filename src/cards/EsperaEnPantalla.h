#pragma once

// The shared wait window of the card flows: a framed box over the screen that runs them, with a
// title and a status line.

#include "cards/CobroConTarjeta.h"

class QFrame;
class QLabel;
class QWidget;

namespace zant::cards {

class TEsperaEnPantalla : public TEsperaDeCobro
{
public:
    explicit TEsperaEnPantalla(QWidget* pantalla);
    void Mostrar(const QString& titulo, const QString& estado) override;
    void Estado(const QString& estado) override;
    void Ocultar() override;

private:
    QFrame* marco_;
    QLabel* titulo_;
    QLabel* estado_;
};

} // namespace zant::cards
