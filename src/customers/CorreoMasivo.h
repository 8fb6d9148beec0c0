#pragma once

// "Correo Masivo a Clientes": one message, plain text or HTML, to every customer of a category
// (or all of them) with an address, through the sender accounts in turn (EnvioMasivo.h); a test
// mode mails the shop's test addresses instead.

#include "platform/net/ConnectionSettings.h"

#include <QList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;

namespace zant::ui {
class SlidingPanel;
}

class TFrmCorreoMasivo : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmCorreoMasivo(QWidget* parent = nullptr);
    ~TFrmCorreoMasivo() override;

    // Time-outs and trust of the SMTP connections (tests give their CA).
    zant::net::ConnectionSettings ConexionSmtp;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void AcEnviarCorreosExecute();
    void AcCorreosExecute();
    void cargarCategorias();
    void bitacora(const QString& linea);

    QLineEdit* TxtTitulo;
    QComboBox* CmbCategoria;
    QCheckBox* ChkTodos;
    QRadioButton* RbText;
    QRadioButton* RbHtml;
    QCheckBox* ChkPrueba;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QProgressBar* Pb;
    QAction* AcEnviarCorreos;
    QAction* AcCorreos;
    zant::ui::SlidingPanel* PanelHerramientas;
    QList<int> idsDeCategorias_;
    bool enviando_ = false;
};
