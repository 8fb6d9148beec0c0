#pragma once

// "Buscar Cliente": the one window with which every screen chooses a customer (see
// EntregaDeClientes.h for how the chosen customer reaches the opener).

#include "customers/BusquedaDeClientes.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace zant::customers {
class TModeloDeClientesEncontrados;
}

class TFrmBuscaClientes : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBuscaClientes(QWidget* parent = nullptr);

    // Set by the opener before each show (BuscarCliente).
    int Ventana = 0;
    int Opcion = 0;
    // The window that gets the choice, set before each show.
    void AbiertoDesde(QWidget* abridor) { Padre = abridor; }

private:
    QPointer<QWidget> Padre;

public:
    // The search of the boxes as they stand; the wait's end runs it.
    void Buscar();
    // Hands the current row to the opener by the caller kind.
    void GuardarCredito();
    void BtnAltaClick();
    void BitBtn1Click();

    // The chosen row's customer number; 0 when the list is empty.
    int IdActual() const;

private:
    QLineEdit* TxtNombre;
    QLineEdit* TxtDomicilio;
    QLineEdit* TxtNo;
    QLineEdit* TxtRfc;
    QLineEdit* txtcorreo;
    QLineEdit* txtid;
    QLineEdit* TxtExtras;
    QTableView* grid;
    QPushButton* BtnAlta;
    QPushButton* BitBtn1;

public:
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void cajaCambiada(QLineEdit* caja);
    QList<QLineEdit*> anillo() const;

    zant::customers::TModeloDeClientesEncontrados* modelo_;
    bool vaciando_ = false;
};

extern TFrmBuscaClientes* FrmBuscaClientes;
// The one created at start-up, or one made on first use.
TFrmBuscaClientes* frmBuscaClientes();

