#pragma once

// A small catalogue edited in one grid (customer categories, finance categories): its rows with
// one editable column; "Agregar" starts a row, Enter saves the row being edited (a failed save
// leaves it as edited, without a message), a new row takes its number from its counter inside
// the save (or the table's own AutoNumber), and "Borrar" asks before it deletes the current row.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"
#include "products/ConvencionesCatalogo.h"

#include <QDialog>
#include <QSqlDatabase>

#include <optional>

class QPushButton;
class QTableView;

namespace zant::products {

struct TDefinicionCatalogo
{
    const char* Nombre;     // the window's object name
    const char* Titulo;
    const char* Tabla;
    const char* Columna;    // the editable column, besides Id
    const char* Encabezado; // its caption in the grid
    // None: the table numbers its rows itself (AutoNumber).
    std::optional<TConsecutivo> Consecutivo;
    const char* PreguntaBorrar;
};

class TCatalogoSencillo : public QDialog
{
    Q_OBJECT

public:
    explicit TCatalogoSencillo(const TDefinicionCatalogo& definicion, QWidget* parent = nullptr);

    db::Dataset QCategorias;

    void GuardarRenglon();
    void BorrarCategoria();

private:
    QTableView* GridCategorias;
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;

protected:
    // The current row deleted in one transaction; a catalogue with a check of its own replaces it.
    virtual void Borrar(const QSqlDatabase& cnn);

private:
    ui::DataBinder binder_;
    const char* preguntaBorrar_;
};

} // namespace zant::products
