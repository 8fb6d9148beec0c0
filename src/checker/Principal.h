#pragma once

// The kiosk's one window: the whole screen, above every other window, laid out by
// configuracion.ini. A customer scans a code into TxtCodigo and sees the product; only a user of
// the shop closes it, through the exit login behind "Salir".

#include "checker/ConfiguracionChecador.h"
#include "checker/ElementosChecador.h"

#include <QWidget>

#include <array>
#include <utility>
#include <memory>

class QCloseEvent;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QTimer;

namespace zant::checker {

class TConsultaChecador;
class TProductoChecador;

class TFrmPrincipal : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // Start-up: reads the settings file from the working folder, opens the shop's main database,
    // then takes the background and lays the screen out. False, after its message, when the file
    // or the database cannot be had: the window is then not to be shown. A background or layout
    // that fails leaves its message and the kiosk runs on its database.
    bool FormCreate();

    // The whole screen, above everything, active, focus in the code box.
    void Mostrar();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CargarFondo();
    void PonerDisposicion(const TDisposicion& disposicion);
    void TxtCodigoEnter();
    void MostrarProducto(const TProductoChecador& producto);
    void VaciarCodigo();
    void BitBtn1Click();
    void TxtPassEnter();
    void Timer1Timer();
    void CerrarAcceso();
    void Acomodar();

    TConfiguracionChecador configuracion_;
    std::unique_ptr<TConsultaChecador> consulta_;
    bool accesoConcedido_ = false;
    bool fondoDeArchivo_ = false; // the background is the file's picture, not the built-in one

    QLabel* ImgFondo;
    QLabel* Image23;
    std::array<QWidget*, NumeroDeElementos> elementos_{};
    QLineEdit* TxtCodigo = nullptr;
    QLabel* ImgProducto = nullptr;
    std::array<QLabel*, 5> precios_{};
    std::array<std::pair<QLabel*, QString>, 13> datos_{}; // each data label and its column
    QPushButton* BitBtn1;
    QFrame* PnPass;
    QLineEdit* TxtUsuario;
    QLineEdit* TxtPass;
    QTimer* Timer1;
};

} // namespace zant::checker
