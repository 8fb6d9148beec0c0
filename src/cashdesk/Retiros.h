#pragma once

// "Retiro de Efectivo": cash taken out of the drawer, in pesos or dollars, who took it and why.
// Created once at start-up and shown modally by the sales screen and the main window's action.

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TFrmRetiros : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRetiros(QWidget* parent = nullptr);

    void BtnAceptarClick();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The reasons, sorted by name, with their category Ids by position.
    void CargarMotivos();
    void Limpiar();

    QLineEdit* txtcantidad;
    QRadioButton* RbPesos;
    QRadioButton* RbDolares;
    QLineEdit* txtresponsable;
    QListWidget* LstMotivos;
    QLabel* LblSinMotivos; // where the reasons are made, while there is none
    QPushButton* BitBtn2;
    QPushButton* BtnAceptar;
    QList<int> IndiceMotivos;
};

extern TFrmRetiros* FrmRetiros;
