#pragma once

// "Recargas y Servicios": the cashier picks a carrier or biller, one of its products, types the
// references (reference 1 twice) and saves; the movement is stored as captured and its line goes
// into the open sale. The window object is created at start-up, refreshes the catalogue then, and
// holds the transmission the sale save uses.

#include "topups/CapturaRecarga.h"
#include "topups/TransmisionRecargas.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zant::sales {
class IVentaAbierta;
}

class TFrmRecargasyServicios : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRecargasyServicios(QWidget* parent = nullptr);
    ~TFrmRecargasyServicios() override;

    // The sale that receives the line; set before each showing.
    zant::sales::IVentaAbierta* Padre = nullptr;

    zant::topups::TTransmisionRecargas& Transmision();
    // Refills the carrier list from Tbl_Rec_Carriers (after a refresh).
    void LlenarCarriers();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

private:
    void Elegir();
    void MostrarCampos(bool mostrar);
    void MostrarProducto(const zant::topups::TProductoDeRecarga& producto);
    void BtnGuardarClick();
    void ReiniciarConfirmacion();

    QListWidget* LstProductos;
    QWidget* PanelCaptura;
    QLabel* ImgTelcel;
    QLabel* ImgMovistar;
    QLabel* ImgUnefon;
    QLabel* ImgNextel;
    QLabel* ImgCfe;
    QLabel* ImgTelmex;
    QLabel* LblNombre;
    QLabel* LblRef1;
    QLabel* LblRef2;
    QLabel* LblRef3;
    QLineEdit* TxtRef1;
    QLineEdit* TxtRef2;
    QLineEdit* TxtRef3;
    QLabel* LblMonto;
    QLineEdit* TxtMonto;
    QLabel* LblCargo;
    QLineEdit* TxtCargoExtra;
    QLabel* LblLegal;
    QPlainTextEdit* TxtLegal;
    QLabel* LblConfirmar;
    QPushButton* BtnGuardar;

    int Nivel = 0;
    QList<int> IndiceCarriers;
    QList<int> IndiceProductos;
    int TmpCarrier = 0;
    int TmpService = 0;
    int ContadorCapturas = 0;
    QString TmpStrRef1, TmpStrRef2;
    std::optional<zant::topups::TProductoDeRecarga> producto_;
    std::unique_ptr<zant::topups::TTransmisionRecargas> transmision_;
};

extern TFrmRecargasyServicios* FrmRecargasyServicios;

namespace zant::topups {
// Runs with the window object's transmission; a program that did not create the window binds one
// for the call.
void ConTransmision(const std::function<void(TTransmisionRecargas&)>& hacer);
}
