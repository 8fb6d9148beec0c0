#pragma once

// The login window: company choice, user and password check, the secondary company's
// synchronisation and re-pointing, the current user and the user's style.

#include <QDialog>
#include <QPoint>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class TFrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget* parent = nullptr);

    // Re-reads the company list; shows it when there is more than one company.
    void FormActivate();
    // "Entrar": the login attempt. On success the window is accepted; when the chosen company's
    // databases cannot be opened it is rejected with TerminarPrograma set.
    void BitBtn1Click();

    // The attempt failed in a way that ends the program.
    bool TerminarPrograma = false;

private:
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* CmbEmpresas;
    QLabel* Label5;
    QLabel* Label3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QToolButton* Image2; // picture that clicks "Entrar"
    QToolButton* Image3; // picture that clicks "Cancelar"
    QLabel* Lbl1;
    QProgressBar* Pb;
    QLabel* Image1; // the background picture, which also gives the window its shape

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Pressing on the background and dragging moves the borderless window.
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    struct Empresa;
    bool intentoDeAcceso();
    void sincronizar();
    void cambiarDeEmpresa(const Empresa& empresa);
    void aplicarEstilo();

    QPoint agarre_; // where the pointer holds the window, from its top-left corner
};

extern TFrmLogin* FrmLogin;

extern const QString MensajeUsuarioIncorrecto;
extern const QString MensajePasswordIncorrecto;
extern const QString MensajeUsuarioInactivo;
