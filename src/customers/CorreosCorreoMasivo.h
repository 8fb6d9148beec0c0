#pragma once

// "Correos para correo masivo": the sender accounts and test addresses of the mass e-mail, edited
// in place in one grid. The password is never shown: its column shows a mask and takes a new
// password through a masked box. Created once at start-up; the list is read again on each show.

#include "customers/CuentasCorreoMasivo.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QStandardItemModel;
class QTableView;

class TFrmCorreosCorreoMasivo : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCorreosCorreoMasivo(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;

private:
    void cargar();
    void AgregarCorreo();
    void BorrarCorreo();
    // Stores the row being edited; a failed store leaves it in edit.
    void guardarRenglon(int renglon);
    void celdaCambiada(int renglon, int columna);

    QTableView* Grid;
    QStandardItemModel* modelo_;
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
    QList<zant::customers::TCuentaCorreoMasivo> cuentas_;
    QList<bool> enEdicion_;
    bool cargando_ = false;
};

extern TFrmCorreosCorreoMasivo* FrmCorreosCorreoMasivo;
