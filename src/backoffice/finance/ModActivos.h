#pragma once

// "Movimientos Activos": a new asset (TipoMod 1) or a change of the selected one (2).

#include "backoffice/finance/DialogoFinanzas.h"
#include "backoffice/finance/GuardadoFinanzas.h"

#include <QPointer>

class QDateTimeEdit;
class QLineEdit;
class TFrmActivos;

class TFrmModActivos : public zant::backoffice::TDialogoFinanzas
{
    Q_OBJECT

public:
    explicit TFrmModActivos(QWidget* parent = nullptr);

    int TipoMod = 1;
    // The screen that opened it, told again when it is stored.
    void AbiertoDesde(TFrmActivos* pantalla);

    void Nuevo();
    void Cargar(const zant::backoffice::TActivo& activo);
    void Aceptar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<TFrmActivos> Padre;
    qint64 id_ = 0;
    QLineEdit* TxtNombre;
    QLineEdit* TxtCosto;
    QLineEdit* TxtVida;
    QLineEdit* TxtReventa;
    QDateTimeEdit* Fecha;
};

extern TFrmModActivos* FrmModActivos;
