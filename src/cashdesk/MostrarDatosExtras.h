#pragma once

// "Mostrar Datos Extras": the captions of the sale's extra data and the values stored for one
// note, read-only. Created at start-up; the reprint window loads a note and shows it modally.

#include <QDialog>

class QTableWidget;

class TFrmMostrarDatosExtras : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmMostrarDatosExtras(QWidget* parent = nullptr);

    // The note whose values the next showing reads (qdatosextras' parameter `nota`).
    void CargarNota(int nota);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormActivate();

    QTableWidget* Grid;
    int nota_ = 0;
};

extern TFrmMostrarDatosExtras* FrmMostrarDatosExtras;
