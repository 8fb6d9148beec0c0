#pragma once

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QTableView;

// "Configuración Mercadotecnia": the media through which customers came to know the shop, and the
// switch that makes choosing one compulsory on every sale (setting 132).
class TFrmMercadotecnia : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmMercadotecnia(QWidget* parent = nullptr);
    ~TFrmMercadotecnia() override;

    void AcAgregarExecute();
    void AcBorrarExecute();
    void TSForzarVentasClick();

private:
    QTableView* GridMedios;
    QPushButton* BtnAgregar;
    QPushButton* BtnBorrar;
    QCheckBox* TSForzarVentas;

public:
    zant::db::Dataset QMedios;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    zant::ui::DataBinder binder_;
    bool maximizada_ = false;
};

inline constexpr char PreguntaBorrarMedio[] = "Estas seguro de querer borrar el medio?";
