#pragma once

// "Configuración de Facturación": how invoices are produced (remote invoicing or stamping by the
// system) and what the invoicing needs: the provider account, the tax rate, the issuer's
// certificate and key, the mail account for the invoices, the series and folio, and the switches.
// Collapsed it shows the mode choice only; "Configuración..." opens the selected mode's panel.

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TFrmConfigFactura : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmConfigFactura(QWidget* parent = nullptr);

private:
    QWidget* CrearPanelConexionRemota();
    QWidget* CrearPanelTimbrado();
    void ElegirModo(int tipoFactura);
    void AcConfiguracionExecute();
    void AcAceptarExecute();
    void Colapsar();
    void MostrarPanel(QWidget* panel);
    void CargarConexionRemota();
    void CargarTimbrado();
    void MostrarCuentaDelProveedor(bool timbradoZANT);
    void ElegirArchivo(QLineEdit* destino, const QString& filtro);

    QRadioButton* RBI;
    QRadioButton* RBT;
    QAction* AcConfiguracion;
    QAction* AcAceptar;
    QAction* AcCancelar;
    QStackedWidget* Paneles;
    QWidget* PnColapsado;
    QWidget* PnFEL;
    QWidget* PnTimbrado;
    QWidget* Botones;

    QLineEdit* txtrfc;
    QLineEdit* txtcuenta;
    QLineEdit* txtpass;
    QLineEdit* txtiva;

    QLabel* LblUsuarioTim;
    QLineEdit* TxtUsuarioTim;
    QLabel* LblPassTim;
    QLineEdit* TxtPassTim;
    QLineEdit* TxtIVAtim;
    QLineEdit* TxtCer;
    QLineEdit* TxtKey;
    QLineEdit* TxtClaveLlave;
    QLineEdit* TxtCorreo;
    QLineEdit* TxtSMTPCopia;
    QLineEdit* TxtSMTPServer;
    QLineEdit* TxtSMTPUser;
    QLineEdit* TxtSMTPPAss;
    QLineEdit* TxtSMTPPuerto;
    QPlainTextEdit* TxtMensaje;
    QCheckBox* ChkCorreoaut;
    QCheckBox* ChkMensajeSiempre;
    QCheckBox* ChkTLS;
    QCheckBox* Chk33;
    QCheckBox* ChkBloquearCliente;
    QCheckBox* ChkTimbradoZANT;
    QLineEdit* TxtSerieSuc;
    QLineEdit* TxtFolio;
};

extern TFrmConfigFactura* FrmConfigFactura;
