#pragma once

// The offers screen: promotions with a date range, the products (and quantities) they require, a
// money discount and a priority. The sale applies them; this screen writes and deletes them.

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zant::products {
class TListaDeProductos;
}

class TFrmOfertas : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmOfertas(QWidget* parent = nullptr);
    ~TFrmOfertas() override;

    // The handlers of the screen's buttons and boxes.
    void AcAgregarExecute();  // top bar: shows the capture panel
    void AcBuscarExecute();   // the finder, caller kind 13
    void AcAgregar2Execute(); // adds the product of the code box to the list
    void BtnLimpiarClick();
    void BtnGuardarClick();
    void BtnBorrarClick();
    void Edit7Enter();
    // What the finder hands over: the chosen product's code and name.
    void ProductoElegido(int id, const QString& nombre);

    zant::db::Dataset QOfertas;
    zant::db::Dataset QDetalle;

private:
    QPushButton* BtnAgregar;
    QTableView* DBGrid1;
    QTableView* DBGrid2;
    QWidget* Pno;
    QDateEdit* FechaInicio;
    QDateEdit* FechaFinal;
    QLineEdit* Edit7; // product code
    QPushButton* BtnBuscar;
    QLabel* Label24;  // product name
    QLineEdit* Edit1; // quantity
    QPushButton* BtnAgregar2;
    zant::products::TListaDeProductos* prodsgrid;
    QPushButton* BtnLimpiar;
    QLineEdit* Edit2; // general quantity
    QLineEdit* Edit3; // discount
    QLineEdit* Edit4; // priority
    QPushButton* BtnGuardar;
    QWidget* SvProdTools;
    QPushButton* BtnBorrar;

    void leerOfertas();
    void leerDetalle();
    void reiniciarCaptura();

    zant::ui::DataBinder enlaceOfertas_;
    zant::ui::DataBinder enlaceDetalle_;
};

// The most recently created offers screen.
extern TFrmOfertas* FrmOfertas;

inline constexpr char MensajeNoExisteProducto[] = "No existe el producto";
