#pragma once

// The global search window: a word typed gets, while typing, the program's functions, customers,
// sale-note lines and products whose names contain it, under headings; opening an entry takes
// the user to its screen. A frameless child of the main window, over it; the search itself runs
// on a worker thread (TBuscar) started 500 ms after the last keystroke.

#include "core/busqueda/BusquedaGlobal.h"

#include <QList>
#include <QWidget>


class QCheckBox;
class QLineEdit;
class QThread;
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

    // Whether the search on show is still handing its results over; its word; how many searches
    // were started since the window was made.
    bool EnCurso() const { return enCurso_; }
    const QString& PalabraBuscada() const { return palabraBuscada_; }
    int BusquedasIniciadas() const { return iniciadas_; }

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
    QThread* hilo_;                    // the worker's, for the window's life
    zant::core::TBuscar* buscador_;    // lives on hilo_
    int numero_ = 0;                   // of the search whose results are on show
    bool enCurso_ = false;
    QString palabraBuscada_;
    int iniciadas_ = 0;
};

extern TFrmBuscar* FrmBuscar;
