#pragma once

// "Cotizaciones": the sale on the sales screen kept as a named quotation, printed for the customer,
// and later reopened into the screen to be charged. Created once at start-up and shown modally by
// the sales screen's "Cotización" (F5), over that screen's sale (Padre), which it reaches through
// the screen's published interface. Its save is sales::GuardadoCotizacion, its document
// sales::TDocumentosCotizacion.

#include "sales/VentaAbierta.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFrmCotizaciones : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCotizaciones(QWidget* parent = nullptr);

    // The side menu's "Cotización": the window over that sale (its customer, when it has one,
    // becomes the quotation's), shown modally.
    void Mostrar(zant::sales::IVentaAbierta& padre);
    // The customer picker's choice (caller kind 6).
    void ClienteElegido(int id, const QString& nombre);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void FormActivate();
    void CargarLista(std::optional<int> dias);
    void CmbDiasChange();
    void BtnGuardarCotizacionClick();
    void BtnBuscarClick();
    void BtnGuardarClick();
    void BtnAbrirClick();
    void BtnBorrarClick();
    void BtnImprimirClick();
    void BtnSeguimientoClick();
    // "Imprimir Cotización Actual" of the sale, numbered `guardada` when it was just saved.
    void Imprimir(int guardada);
    int IdSeleccionado() const; // 0: no entry selected
    const zant::sales::TVentaEnCurso& Venta() const { return Padre->VentaEnCurso(); }

    zant::sales::IVentaAbierta* Padre = nullptr; // the sales screen; not owned
    int Cliente = 0;
    QList<int> IndiceCotizaciones;
    QList<int> IndiceVendedores;

    QPushButton* BtnImprimir;
    QPushButton* BtnGuardarCotizacion;
    QComboBox* CmbDias;
    QListWidget* Lstcot;
    QPushButton* BtnAbrir;
    QPushButton* BtnBorrar;
    QPushButton* BtnSeguimiento;
    QFrame* PnGuardar;
    QLineEdit* txtnombre;
    QLabel* lblcliente;
    QPushButton* BtnBuscar;
    QComboBox* CmbVendedores;
    QPushButton* BtnCancelar;
    QPushButton* BtnGuardar;
};

extern TFrmCotizaciones* FrmCotizaciones;

