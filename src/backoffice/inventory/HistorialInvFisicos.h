#pragma once

// "Historial Inventarios Físicos": the stored counts, newest first, the lines of the one chosen
// and the reprint of its voucher. Created once at start-up and shown modally from the count
// screen; it lists the counts again each time it is shown. Esc closes it.

#include <QDialog>

class QPushButton;
class QTableWidget;

class TFrmHistorialInvFisicos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmHistorialInvFisicos(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Listar();
    void MostrarLineas();
    int ConteoElegido() const; // 0: none

    QTableWidget* GridInventarios;
    QTableWidget* GridLineas;
    QPushButton* BtnReimprimir;
};

extern TFrmHistorialInvFisicos* FrmHistorialInvFisicos;
