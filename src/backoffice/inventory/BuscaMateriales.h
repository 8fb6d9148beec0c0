#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QTableView;
class TFrmAsignacionMateriales;
class TFrmCatMateriales;

// The picker's caller kinds.
inline constexpr int VentanaCatMateriales = 1;        // the catalogue goes to the chosen material
inline constexpr int VentanaAsignacionMateriales = 2; // the product's bill of materials takes it

// "Buscar Materiales": materials by name and category, or by code. Each opener creates its own
// and shows it without waiting (AbrirBuscaMateriales).
class TFrmBuscaMateriales : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBuscaMateriales(QWidget* parent = nullptr);

    int Ventana = 0;
    // The screen it hands the chosen material to, by `Ventana`.
    void AbiertoDesde(TFrmCatMateriales* catalogo, TFrmAsignacionMateriales* asignacion);
    // The category Id of each entry of the category list ("--" is 0).
    QList<int> IndiceFAmilias;

    // The name box changed or another category chosen.
    void BusquedaPorNombre();
    // Enter in the code box.
    void BusquedaPorCodigo();
    // Double click or Enter on a result.
    void Elegir();

    zant::db::Dataset QMateriales;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<TFrmCatMateriales> Padre1;
    QPointer<TFrmAsignacionMateriales> Padre2;
    void buscar(const QString& sql, const QVariantMap& parametros);

    QLineEdit* TxtNombre;
    QLineEdit* TxtCodigo;
    QComboBox* CmbCategoria;
    QTableView* GridMateriales;
    zant::ui::DataBinder binder_;
};

// The start-up instance of the system's table.
extern TFrmBuscaMateriales* FrmBuscaMateriales;

// A picker of its own for the opener, shown modeless; it frees itself when closed.
TFrmBuscaMateriales* AbrirBuscaMateriales(int ventana, TFrmCatMateriales* catalogo, TFrmAsignacionMateriales* asignacion);
