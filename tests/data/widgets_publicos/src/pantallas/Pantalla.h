#pragma once

// What the public-widget check must list, and what it must leave alone.

#include <QDialog>
#include <QLineEdit>

#include <functional>

class TRejillaPropia : public QTableView
{
};

class TRejillaDerivada final : public TRejillaPropia
{
};

class TPantalla : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Titulo READ Titulo)
public:
    explicit TPantalla(QWidget* parent = nullptr) : QDialog(parent) { setObjectName("Pantalla"); }
    QString Titulo() const { return QStringLiteral("class X : public QWidget { QLineEdit* Ahi; };"); }
    void Buscar(const QString& texto, QLineEdit* origen = nullptr);
    std::function<void(QWidget*)> AlMostrar;
    int Renglones = 0;
    // QLineEdit* Comentado;
    /* QPushButton* EnBloque;
       QComboBox* OtroMas; */

    QLineEdit* TxtPlantado;
    TRejillaDerivada* Rejilla = nullptr;
    QLabel *LblUno, *LblDos;
    QPointer<QPushButton> BtnGuiado;

signals:
    void Cambio(QLineEdit* txt);

protected:
    QLineEdit* TxtProtegido;

public slots:
    void Aceptar() {}

private:
    struct TControles
    {
        QLineEdit* TxtAnidado;
    };
    QLineEdit* TxtCodigo = nullptr;
    QComboBox* CboTipo{nullptr};
    TControles controles_;
};

struct TPanelSuelto : QWidget
{
    QCheckBox* ChkSuelto;
};

class TSinWidgets
{
public:
    QString Texto;
    QAction* AcAceptar = nullptr;
};

// What a control maker returns: a record of the controls it made, held by the screen.
struct TControlesCreados
{
    QLineEdit* TxtCreado = nullptr;
};
