#pragma once

// "Cambios de Mercancía": the products a customer brings back and those taken in their place,
// the difference in money, and "Aceptar", which stores the exchange with its sale note and
// prints its ticket and, when the shop owes the customer, the voucher. An MDI screen over a
// TCambioDeMercancia; its history reprints past tickets.

#include "cashdesk/CambioDeMercancia.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmCambios : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmCambios(QWidget* parent = nullptr);

    // The finder's hand-offs (kind 7): look up the code box of the returned / taken panel.
    void BuscaProducto();
    void BuscaProducto2();
    // The finder writes the chosen product's number into the panel's code box.
    void PonerCodigo(zant::cashdesk::TLadoDelCambio lado, int producto);

    const zant::cashdesk::TCambioDeMercancia& Cambio() const { return cambio_; }

private:
    struct TPanel
    {
        QLineEdit* Codigo;
        QLabel* Nombre;
        QLineEdit* Precio;
        QLineEdit* Cantidad;
        QTableWidget* Lista;
        QLabel* Total;
        std::optional<zant::cashdesk::TRenglonCambio> Encontrado;
    };

    QWidget* panel(zant::cashdesk::TLadoDelCambio lado, const char* titulo);
    TPanel& Panel(zant::cashdesk::TLadoDelCambio lado);
    void Buscar(zant::cashdesk::TLadoDelCambio lado);
    void AbrirBuscador(zant::cashdesk::TLadoDelCambio lado);
    void Agregar(zant::cashdesk::TLadoDelCambio lado);
    void MostrarCambio();
    void AcAceptarExecute();
    void AcCancelarExecute();
    void AcHistorialExecute();
    void AcModificarReporteExecute(); // "Modificar Comprobante"

    TPanel devuelto_{};
    TPanel llevado_{};
    QLabel* LblDif;
    zant::cashdesk::TCambioDeMercancia cambio_;
};

// "Historial Cambios de Mercancía": past exchanges, newest first, with their lines; "Reimprimir"
// prints the ticket again (no voucher). Created at start-up.
class TFrmHistorialCambios : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmHistorialCambios(QWidget* parent = nullptr);
    // The exchange screen that shows it, set before each show.
    void AbiertoDesde(QWidget* cambios) { Padre = cambios; }

private:
    QWidget* Padre = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CargarRenglones();

    QTableWidget* GridCambios;
    QTableWidget* GridRenglones;
};

extern TFrmHistorialCambios* FrmHistorialCambios;
