#pragma once

#include "customers/ClienteAbierto.h"
#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

// "Historial Clientes": a customer's sale notes between two dates with their lines and the total
// bought, and the report of them. An MDI screen opened by the catalogue for its current customer.
class TFrmHistorialClientes : public QWidget, public zant::customers::INotaDelHistorial
{
    Q_OBJECT

public:
    explicit TFrmHistorialClientes(QWidget* parent = nullptr);
    ~TFrmHistorialClientes() override;

    int Cliente = 0;

    // Both pickers on today and the customer's whole history (from the zero date).
    void MostrarCliente(int cliente, const QString& nombre);
    // The refresh button: the notes of the pickers' range.
    void Actualizar();
    // "&Imprimir Reporte": HistorialClientes.fr3 over the same notes in the shared preview.
    void ImprimirReporte();
    // "&Modificar Reporte" (right 90): the designer on HistorialClientes.fr3 with the same data.
    void ModificarReporte();
    int NotaDelHistorial() const override;

private:
    QDateEdit* DtpDel;
    QDateEdit* DtpAl;
    QLabel* LblCliente;
    QLabel* LblTotal;
    QPushButton* BtnActualizar;
    QTableView* GridNotas;
    QTableView* GridDetalle;
    QPushButton* BtnImprimir;
    QPushButton* BtnModificar;
    QPushButton* BtnReimprimir;

public:
    zant::db::Dataset QNotas;
    zant::db::Dataset QDetalle;

    // The texts of the range the lists were read for ("yyyy-mm-dd hh:nn:ss").
    QString Desde() const { return desde_; }
    QString Hasta() const { return hasta_; }

private:
    void abrir(const QString& desde, const QString& hasta);
    void mostrarDetalle();
    template <typename Uso>
    void conDatosDelReporte(Uso uso);

    zant::ui::DataBinder notas_;
    zant::ui::DataBinder detalle_;
    QString desde_;
    QString hasta_;
};

