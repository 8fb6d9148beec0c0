#pragma once

// The product finder: the one modal window through which every screen that sells, buys, counts,
// moves, labels, reports on or edits products lets the user pick one. It is created once at
// start-up and keeps its boxes and its last result from one opening to the next. What it does
// with the chosen product depends on the caller kind and is registered by the caller's folder
// (products/EntregasBuscador.h).

#include "products/BusquedaProductos.h"
#include "products/EntregasBuscador.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTimer;

class TFrmBuscaProductos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBuscaProductos(QWidget* parent = nullptr);

    // Sets the caller kind, its sub-case and the opener, and shows the finder modally; the
    // chosen product has been handed to the opener when it returns.
    int Buscar(int tipoDeLlamador, QWidget* abridor = nullptr, int opcion = 0);

    // Caller kind 1 to 16 and the sub-case of kinds 4, 7 and 15; they keep their last values.
    int ventana = 0;
    int Opcion = 0;
private:
    QPointer<QWidget> Abridor;

public:
    // The VAT rate of the price columns, set at every activation.
    double IVAConf = 0;
    bool PrimeraVez = false;
    QList<int> IndiceFAmilias;
    QList<int> IndiceMarcas;
    QList<int> IndiceModelos;
    QList<int> IndiceMotores;
    bool Desplegado = false;

    // The handlers of the controls, also for tests.
    void BusquedaPorNombre();   // Timer1
    void BusquedaPorCodigo();   // Enter in Edit2
    void BusquedaDePartes();
    void BusquedaGeneralDePartes(); // Enter in TxtBusquedaGeneral
    void Equivalencias();           // Button1
    void Elegir();                  // double-click, Enter in DBGrid1

private:
    QTabWidget* PageControl1;
    QWidget* TabGeneral;
    QWidget* TabAutopartes;
    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // code
    QComboBox* LstFamilias;
    QLineEdit* Edit3; // extra information
    QTableView* DBGrid1;

public:
    zant::products::TResultadoBusqueda* QBusqueda;

private:
    QComboBox* CmbMarcas;
    QComboBox* CmbModelos;
    QComboBox* CmbMotores;
    QComboBox* TxtAno;
    QComboBox* CmbFamilias;
    QComboBox* TxtDescripcion;
    QLineEdit* TxtBusquedaGeneral;
    QPushButton* Button1;
    QTableView* prodsgrid;

public:
    zant::products::TResultadoBusqueda* QPartes;

private:
    QSplitter* Splitter1;
    QWidget* Panel4;
    QLabel* ImgProducto;
    QLabel* Label7;

public:
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void activar();
    void primeraActivacion();
    void llenarFamilias();
    void columnasPorPermisos();
    void mostrarImagen();
    void elegirMarca(int indice);
    void elegirModelo(int indice);
    void cargarModelos(int marca);
    void llenarDescripciones();
    zant::products::TCriteriosDePartes criteriosDePartes() const;
    std::optional<int> seleccionado(const QComboBox* lista, const QList<int>& indices) const;
    bool teclaEn(QObject* objeto, int tecla);
    const zant::products::TEntregaDelBuscador* entrega() const;
    bool soloActivos() const;

    int ultimaMarca_ = -1;
    int anchoDelPanel_ = 0;
    QPixmap imagen_;
};

extern TFrmBuscaProductos* FrmBuscaProductos;
