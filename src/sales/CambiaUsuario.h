#pragma once

// The change of user: another cashier takes over the running program with a user and password.
// Created at start-up and shown modally by the action "Cambiar Usuario"; it cannot be closed
// until a change has succeeded.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrmCambiaUsuario : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCambiaUsuario(QWidget* parent = nullptr);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Clears the state of the last showing and reads the users again.
    void FormActivate();
    // "Cambiar Usuario".
    void BitBtn1Click();
    void abrirUsuarios();

    // A change has succeeded: only now may the window close.
    bool LogCor = false;

    QComboBox* LstUsuario;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
};

extern TFrmCambiaUsuario* FrmCambiaUsuario;

extern const QString MensajeCapturaPassword;
extern const QString MensajePasswordIncorrectoCambio;
