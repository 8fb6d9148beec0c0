#pragma once

// "Modificar Pasivos": a new liability (tipomov 1) or a change of the selected one (2).

#include "backoffice/finance/DialogoFinanzas.h"

#include <QDateTime>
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
    // Opened by `finanzas` over a liability: its name, amount and date in the boxes (a new one:
    // empty boxes and now).
    void Mostrar(TFrmFinanzas* finanzas, const QString& nombre, const QString& cantidad, const QDateTime& fecha);
    void Aceptar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<TFrmFinanzas> Padre;
    QLineEdit* TxtNombre;
    QLineEdit* TxtCantidad;
    QDateTimeEdit* Fecha;
};

extern TFrmModPasivos* FrmModPasivos;
