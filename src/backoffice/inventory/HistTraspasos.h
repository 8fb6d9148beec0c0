#pragma once

// "Historial Traspasos": the transfers to and from other branches, newest first, with the lines
// of the one chosen; "Cancelar Traspaso" brings a transfer's stock back into the principal
// warehouse and deletes it, except one that came from the cloud.

#include <QWidget>

class QAction;
class QTableWidget;

class TFrmHistTraspasos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmHistTraspasos(QWidget* parent = nullptr);
    ~TFrmHistTraspasos() override;

private:
    void Listar();
    void MostrarLineas();
    void Cancelar();

    QAction* AcActualizar;
    QAction* AcCancelar;
    QTableWidget* GridTraspasos;
    QTableWidget* GridLineas;
};
