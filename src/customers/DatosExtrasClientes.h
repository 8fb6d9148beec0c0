#pragma once

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QDialog>

class QPushButton;
class QTableView;

// "Datos Extras - <customer>": described values of one customer, edited in a grid. Created once
// at start-up and shown modally by the catalogue and the picker.
class TFrmDatosExtrasClientes : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmDatosExtrasClientes(QWidget* parent = nullptr);

    int Cliente = 0;
    zant::db::Dataset QDatos;

    // The opener's steps: caption, customer, its rows, the modal show.
    void Mostrar(int cliente, const QString& nombre);

    // Enter and the save button: a failed post leaves the row as edited, without a message.
    void GuardarRenglon();
    void BorrarDato();

private:
    QTableView* GridDatos;
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
    QPushButton* BtnGuardar;

    zant::ui::DataBinder binder_;
};

inline constexpr char PreguntaBorrarDatoCliente[] = "¿Estas seguro de querer borrar el dato seleccionado?";

extern TFrmDatosExtrasClientes* FrmDatosExtrasClientes;
// The one created at start-up, or one made on first use.
TFrmDatosExtrasClientes* frmDatosExtrasClientes();

