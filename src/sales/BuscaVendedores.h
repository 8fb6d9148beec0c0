#pragma once

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QTableView;

// The finder's caller kinds.
inline constexpr int VentanaCatVendedores = 1; // the catalogue: its list goes to the chosen one
inline constexpr int VentanaVentas = 2;        // the sales screen: its list LstVendedores shows the chosen name

// "Buscar Vendedores": salespeople by name. Created once at start-up and shown modally.
class TFrmBuscaVendedores : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBuscaVendedores(QWidget* parent = nullptr);

    // Shown modally for the opener: the catalogue (kind 1) or the sales screen (kind 2).
    void Abrir(int ventana, QWidget* abridor);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    // Every change of the name box.
    void Buscar();
    // Hands the current row to the opener and closes.
    void Elegir();

    int Ventana = 0;
    QPointer<QWidget> PadreVentas;
    QLineEdit* TxtNombre;
    QTableView* GridVendedores;
    zant::db::Dataset QVendedores;
    zant::ui::DataBinder binder_;
};

extern TFrmBuscaVendedores* FrmBuscaVendedores;
TFrmBuscaVendedores* frmBuscaVendedores();

// The opener's side: kind and opener, then the modal show.
void BuscarVendedor(int ventana, QWidget* abridor);
