#pragma once

// The global search window: a word typed gets, while typing, the program's functions, customers,
// sale-note lines and products whose names contain it, under headings; opening an entry takes
// the user to its screen. A frameless child of the main window, over it; the search itself runs
// on a worker thread (TBuscar) started 500 ms after the last keystroke.

#include "core/busqueda/BusquedaGlobal.h"

#include <QList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QVariantAnimation;

class TIndicadorBuscando;

class TFrmBuscar : public QWidget
{
    Q_OBJECT

public:
    // The parent is the main window.
    explicit TFrmBuscar(QWidget* parent = nullptr);
    ~TFrmBuscar() override;

    // AcBuscar: clears the box and the results, the indicator off, and shows the window.
    void Mostrar();
    void IndicadorPrendido(bool Valor);
    void CerrarVentanaBusqueda();

    // The worker of the search on show (null when none): for tests and the benchmark's wait.
    zant::core::TBuscar* BusquedaActual() const { return worker_.get(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void TSTodoChange(bool prendido);
    void TipoChange(QCheckBox* tipo, bool prendido);
    void Timer1Timer();
    void IniciarBusqueda();
    void AbrirSeleccionado();
    void DetenerBusqueda();
    void Centrar();
    void Desvanecer(bool mostrar);

    void AgregarEncabezado(int numero, int tipo);
    void AgregarEntradas(int numero, const QList<zant::core::TResultadoDeBusqueda>& entradas);
    void BusquedaTerminada(int numero, int entradas);

    QLineEdit* SearchBox1;
    TIndicadorBuscando* Buscando;
    QCheckBox* TSTodo;
    QCheckBox* TSFunciones;
    QCheckBox* TSClientes;
    QCheckBox* TSNotas;
    QCheckBox* TsProductos;
    QCheckBox* TSFacturas;
    QCheckBox* TSRemisiones;
    QCheckBox* TSCotizaciones;
    QCheckBox* TSCompras;
    QList<QCheckBox*> tipos_; // the eight kind toggles, hidden ones included
    QTreeWidget* Resultados;
    QTimer* Timer1;
    QVariantAnimation* desvanecido_;

    bool DesdeOtro = false;
    QTreeWidgetItem* encabezadoActual_ = nullptr;
    std::unique_ptr<zant::core::TBuscar> worker_;
    int numero_ = 0; // of the search whose results are on show
};

extern TFrmBuscar* FrmBuscar;
