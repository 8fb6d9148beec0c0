#pragma once

// "Calculando...": the small wait window shown while a purchase is costed. While it shows, the
// screen that asked for it (Padre) takes no input; when it hides, that screen has the keys again.

#include <QDialog>
#include <QPointer>

class TFrmBarra : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBarra(QWidget* parent = nullptr);

    // The screen that takes no input while the window shows.
    void PonerPadre(QWidget* padre) { Padre = padre; }

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QPointer<QWidget> Padre;
    QPointer<QWidget> Enfocado;
    bool Activa = false;
};

extern TFrmBarra* FrmBarra;

namespace zant::backoffice {

// The wait window over `padre` while the scope lives (none when it was not created).
class TEsperaDeCalculo
{
public:
    explicit TEsperaDeCalculo(QWidget* padre);
    ~TEsperaDeCalculo();
    TEsperaDeCalculo(const TEsperaDeCalculo&) = delete;
    TEsperaDeCalculo& operator=(const TEsperaDeCalculo&) = delete;
};

} // namespace zant::backoffice
