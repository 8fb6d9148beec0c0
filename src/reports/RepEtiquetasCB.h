#pragma once

// "Reporte de Etiquetas de Código de Barras": the work list of products and label counts (by
// code, family or supplier), the layout, code and price to print, and the labels in the screen's
// own preview. The rules (price, print table, templates) are products/Etiquetas.h.

#include "core/RegistroDeVentanas.h"
#include "platform/db/Dataset.h"
#include "platform/report/Report.h"
#include "platform/ui/DataBinder.h"

#include <QList>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class TFraReportePers;

namespace zant::products {
class TDatosEtiquetas;
class TOpcionesDeEtiquetaBox;
class TTipoDeEtiquetaBox;
}

class TFrmRepEtiquetasCB : public QWidget, public zant::core::TConsultaDeCierre
{
    Q_OBJECT

public:
    explicit TFrmRepEtiquetasCB(QWidget* parent = nullptr);
    ~TFrmRepEtiquetasCB() override;

    // What the product finder hands over (caller kind 4, sub-case 1).
    void ProductoBuscado(int id);
    // The template of a kind and sheet loaded into the screen's report, the labels bound, and the
    // designer opened over it.
    void ModificarReporte(const QString& plantilla);

    // TConsultaDeCierre: no close while the labels are being built.
    bool PuedeCerrar() override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void BuscaProducto();
    void Edit1Enter();
    void AcBuscarExecute();
    void AcAgregarExecute();
    void AcEliminarExecute();
    void AcLimpiarExecute();
    void AcAceptarExecute();
    void AcConfiguracionExecute();
    void AcImportarComprasExecute();
    // Rows were added: the list read again, the code row emptied for the next product.
    void ListaAgregada();
    void AgregarPor(QListWidget* lista, const QList<int>& ids, bool porFamilia);
    void AbrirParametros(bool abierto);
    void leerLista();

    zant::db::Dataset QTmpEtiquetas;
    zant::ui::DataBinder enlace_;
    zant::report::Report reporte_;
    std::unique_ptr<zant::products::TDatosEtiquetas> etiquetas_;
    int encontrado_ = 0; // the product BuscaProducto found; 0: none
    QString buscado_;    // the code it looked up
    int contador = 0;    // the labels imported from purchases since the screen opened

    QWidget* SVParametros;
    QWidget* PanelParametros;
    QLabel* RzLabel2;
    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* LblProd;
    QTableView* DBGrid1;
    QLabel* lbltotal;
    QListWidget* LstFamilias;
    QListWidget* LstProveedores;
    QList<int> idsFamilias_;
    QList<int> idsProveedores_;
    zant::products::TTipoDeEtiquetaBox* tipo_;
    zant::products::TOpcionesDeEtiquetaBox* opciones_;
    QPushButton* BtnAceptar;
    TFraReportePers* FraReportePers1;

    QAction* AcBuscar;
    QAction* AcAgregar;
    QAction* AcEliminar;
    QAction* AcLimpiar;
    QAction* AcImportarCompras;
    QAction* AcAceptar;
    QAction* AcActualizar;
    QAction* AcConfiguracion;
};

// The most recently opened labels screen: the finder writes into it.
extern TFrmRepEtiquetasCB* FrmRepEtiquetasCB;
