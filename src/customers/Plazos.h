#pragma once

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QWidget>

class QPushButton;
class QTableView;

// "Catálogo de Plazos": the instalment plans a credit sale can take, edited in a grid.
class TFrmPlazos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmPlazos(QWidget* parent = nullptr);
    ~TFrmPlazos() override;

    void AcAgregarPlazoExecute();
    void AcBorrarPlazoExecute();

private:
    QTableView* GridPlazos;
    QPushButton* BtnAgregarPlazo;
    QPushButton* BtnBorrarPlazo;

public:
    zant::db::Dataset QPlazos;

private:
    zant::ui::DataBinder binder_;
};

inline constexpr char PreguntaBorrarPlazo[] = "Estas seguro de querer borrar este plazo?";
