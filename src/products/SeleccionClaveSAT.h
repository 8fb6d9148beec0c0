#pragma once

// The SAT product-or-service key picker: a drill-down by division, group and class over the
// annex catalogue, for the product being edited ("Productos") or to assign one key to many
// products at once ("Masivo").

#include "products/BusquedaProductos.h"
#include "products/ProductoEnEdicion.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace zant::products {
class TListaDeProductos;
}

class TFrmSeleccionClaveSAT : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSeleccionClaveSAT(QWidget* parent = nullptr);

    // Shows the picker modally for the catalogue's product ("Productos") or the mass assignment
    // ("Masivo").
    int Mostrar(zant::products::TProductoEnEdicion* padre, const QString& ventana);

    // Adds the product whose Id, barcode or supplier code is the text to the mass list.
    void AgregarProducto(const QString& Producto);

    void Buscar();
    void AcAsignarExecute();
    void AcBuscarExecute(); // the finder, caller kind 16
    void TipoElegido(const QString& tipo);

    zant::products::TProductoEnEdicion* Padre = nullptr;
    QString Ventana;
    bool PrimeraVez = false;
    QList<int> IndiceFAmilias;

private:
    QPushButton* BtnProductos;
    QPushButton* BtnServicios;
    QListWidget* LstDivisiones;
    QListWidget* LstGrupos;
    QListWidget* LstClases;
    QLineEdit* TxtNombre;
    QPushButton* BtnLimpiarBusqueda;
    QTableView* DBGrid1;

public:
    zant::products::TResultadoBusqueda* QClaves;
private:
    QPushButton* BtnAsignar;

public:
    QTimer* Timer1;

private:
    QWidget* PnMasivo;
    QRadioButton* RbFamilia;
    QRadioButton* RbSeleccion;
    QComboBox* LstFamilias;
    QLineEdit* Edit7;
    QLabel* Label24;
    QPushButton* BtnBuscar;
    QPushButton* BtnAgregar;
    zant::products::TListaDeProductos* prodsgrid;
    QPushButton* BtnLimpiar;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void primeraActivacion();
    void llenarLista(QListWidget* lista, const QStringList& nombres);
    void elegirDivision();
    void elegirGrupo();
    bool buscarCodigo();
    QString tipo() const;
    QString elegido(const QListWidget* lista) const;
    bool confirmar(const QString& pregunta);

    QButtonGroup* metodo_;
};

extern TFrmSeleccionClaveSAT* FrmSeleccionClaveSAT;
