#pragma once

// A product's barcodes besides its main one, typed into a grid.

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QDialog>

class QPushButton;
class QTableView;

class TFrmCodigosDeBarraExtras : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCodigosDeBarraExtras(QWidget* parent = nullptr);

    // Shows the codes of the product modally.
    int Mostrar(int producto);

    void AcAgregarExecute();
    // Asks, then queues the deletion for the cloud and deletes the code (the button and the
    // Delete and Backspace keys alike).
    void AcBorrarExecute();

    int Prod = 0;
    zant::db::Dataset QCodigosDeBarras;
private:
    QTableView* DBGrid1;
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

private:
    void guardarYAgregar();

    zant::ui::DataBinder enlace_;
};

extern TFrmCodigosDeBarraExtras* FrmCodigosDeBarraExtras;
