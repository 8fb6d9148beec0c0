/*
 * Declares a form built around a QTabWidget, with five page pointers and five matching Crear
 * methods that each return a QWidget. The handlers are ordinary private methods outside a slots
 * section, so they must be connected by member pointer or lambda; a string-based SLOT() would not
 * find them.
 */
#pragma once

// "Configuración Recargas y Servicios": the switch of the feature, the platform account, the
// catalogue refresh, balances and deposit notices, the history of movements with its retry, the
// platform's record of a period and the service addresses. One copy at a time (ConfRecOpen).

#include <QList>
#include <QWidget>

// Forward declarations are enough because the class only keeps pointers to these; code that calls
// their members needs the full Qt headers.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

inline constexpr char BanderaConfRecOpen[] = "ConfRecOpen";

class TFrmConfRecargasyServicios : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmConfRecargasyServicios(QWidget* parent = nullptr);
    ~TFrmConfRecargasyServicios() override;

protected:
    // Qt sends every event of the form through here before the specialised handlers, so whatever
    // is not consumed must go on to QWidget::event or painting and input stop.
    bool event(QEvent* evento) override;
    // Runs only for objects on which this form was installed as event filter; returning true keeps
    // the event from its target.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* CrearGeneral();
    QWidget* CrearSaldos();
    QWidget* CrearHistorial();
    QWidget* CrearConsultas();
    QWidget* CrearExtras();
    void FormActivate();
    void LlenarProveedores();
    void LlenarCajas();
    void ChkActivarClick();
    void BtnGuardarValidarClick();
    void BtnCambiarCodigoClick();
    void BtnCargarClick();
    void BtnObtenerSaldosClick();
    void BtnObtenerBancosClick();
    void BtnEnviarClick();
    void AbrirPagos();
    void AbrirHistorial();
    void BtnReintentarClick();
    void BtnObtenerClick();
    void BtnGuardarExtrasClick();
    void BtnCancelarExtrasClick();

    // The widget pointers have no initialiser, unlike cargando_, so none may be read before
    // construction has assigned it.
    QTabWidget* PageControl1;
    QWidget* TabGeneral;
    QWidget* TabSaldos;
    QWidget* TabHistorial;
    QWidget* TabConsultas;
    QWidget* TabExtras;
    QCheckBox* ChkActivar;
    QLineEdit* TRMIdCliente;
    QLineEdit* TRMIdTienda;
    QLineEdit* TRMIdPuntoDeVenta;
    QLineEdit* TRMCodigoCajero;
    QGroupBox* GrpCuenta1;
    QLineEdit* CVIdCliente;
    QLineEdit* CVIdTienda;
    QLineEdit* CVIdPuntoDeVenta;
    QLineEdit* CVCodigoCajero;
    QPushButton* BtnGuardarValidar;
    QPushButton* BtnCambiarCodigo;
    QPushButton* BtnCargar;
    QTableWidget* GridSaldos;
    QPushButton* BtnObtenerSaldos;
    QLineEdit* TxtMonto;
    QComboBox* CmbBancos;
    QLineEdit* TxtReferencia;
    QDateEdit* CmbFecha;
    QLineEdit* TxtCuenta;
    QComboBox* CmbMetodos;
    QComboBox* TxtProveedor;
    QPushButton* BtnObtenerBancos;
    QPushButton* BtnEnviar;
    QTableWidget* GridPagos;
    QTableWidget* GridHistorial;
    QPushButton* BtnActualizar;
    QPushButton* BtnReintentar;
    QDateEdit* FechaInicio;
    QDateEdit* FechaFin;
    QComboBox* CmbProveedores;
    QPushButton* BtnObtener;
    QTableWidget* GridConsultas;
    QPushButton* BtnMostrar;
    QWidget* PanelExtras;
    QLineEdit* TxtUrl1;
    QLineEdit* TxtTimeOut1;
    QLineEdit* TxtWSDL1;
    QLineEdit* TxtUrl2;
    QLineEdit* TxtTimeOut2;
    QLineEdit* TxtWSDL2;
    QList<int> IndiceProveedores;
    QList<int> MovimientosDelHistorial;
    bool cargando_ = false;
};
