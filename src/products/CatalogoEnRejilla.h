#pragma once

// A small catalogue kept by typing into a grid (families, suppliers): its rows as a dataset bound
// to an editable grid, new rows numbered from a counter, Enter saving the row, the sync flag
// cleared with every save, and the guarded deletion that queues the deleted row for the cloud.

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"
#include "products/BorradoCatalogo.h"
#include "products/ConvencionesCatalogo.h"

#include <QWidget>

class QMenu;
class QTableView;

namespace zant::products {

class TCatalogoEnRejilla : public QWidget
{
    Q_OBJECT

public:
    // Appends an empty row and puts the focus in the grid.
    void Agregar();
    // The guarded deletion of the current row: refused while a product names it, else asked
    // with `pregunta` and, on Yes, deleted and queued.
    void Borrar();

    zant::db::Dataset Datos;

protected:
    QTableView* DBGrid1;
    QMenu* PopupMenu1;

    struct TDefinicion
    {
        TCatalogoDeProductos Catalogo;
        TConsecutivo Consecutivo;
        QString Pregunta;                 // the deletion's question
        std::function<void(const QSqlDatabase&, int)> MarcarCambiado;
    };

    TCatalogoEnRejilla(TDefinicion definicion, QWidget* parent);
    // Binds the grid once the dataset is open.
    void Enlazar(const QStringList& campos, const QStringList& titulos, const QStringList& soloLectura = {});
    void closeEvent(QCloseEvent* evento) override;

private:
    TDefinicion definicion_;
    zant::ui::DataBinder enlace_;
};

} // namespace zant::products
