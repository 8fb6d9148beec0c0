#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTableView;
class TFrmOrdenProduccion;

// "Buscar Orden de Producción": every production order, the newest first, with the lines of the
// one selected; "Abrir" (or a double click) opens it in the screen that opened the finder, and
// "Borrar Orden de Producción" deletes it. Created once at start-up and shown modally.
class TFrmBuscaOrdenesProd : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBuscaOrdenesProd(QWidget* parent = nullptr);

    void AbiertoDesde(TFrmOrdenProduccion* padre);

    zant::db::Dataset QOrdenes;
    zant::db::Dataset QLineas;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Listar();
    void MostrarLineas();
    void Abrir();
    void BorrarOrden();

    QPointer<TFrmOrdenProduccion> Padre;
    QTableView* GridOrdenes;
    QTableView* GridLineas;
    QPushButton* BtnAbrir;
    QPushButton* BtnBorrar;
    zant::ui::DataBinder binderOrdenes_;
    zant::ui::DataBinder binderLineas_;
};

namespace zant::backoffice {
inline constexpr char MsgEliminarOrden[] = "Estas seguro de querer eliminar la orden seleccionada?";
}

extern TFrmBuscaOrdenesProd* FrmBuscaOrdenesProd;

// The screen's "Buscar": the finder for `padre`, shown modally.
void AbrirBuscaOrdenesProd(TFrmOrdenProduccion* padre);
