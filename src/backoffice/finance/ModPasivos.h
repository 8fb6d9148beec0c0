#pragma once

// "Modificar Pasivos": a new liability (tipomov 1) or a change of the selected one (2).

#include "backoffice/finance/DialogoFinanzas.h"

#include <QPointer>

class QDateTimeEdit;
class QLineEdit;
class TFrmFinanzas;

class TFrmModPasivos : public zant::backoffice::TDialogoFinanzas
{
    Q_OBJECT

public:
    explicit TFrmModPasivos(QWidget* parent = nullptr);

    int tipomov = 1;
    int IdPasivo = 0; // the selected liability when tipomov is 2
    QPointer<TFrmFinanzas> Padre;

    void Aceptar();

    QLineEdit* TxtNombre;
    QLineEdit* TxtCantidad;
    QDateTimeEdit* Fecha;

protected:
    void showEvent(QShowEvent* evento) override;
};

extern TFrmModPasivos* FrmModPasivos;
