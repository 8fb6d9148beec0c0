#pragma once

// "Complemento INE": the data of the SAT's INE complement for the next invoice. There is no
// accept button: what is chosen when it closes stays until "Limpiar", until the invoicing
// screen's main invoice action has run, or until the program ends. Nothing is stored.

#include "invoicing/cfdi/ContenidoCFDI40.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class TFrmComplementoINE : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmComplementoINE(QWidget* parent = nullptr);

    // What the invoice writers read; no process chosen: no complement.
    zant::invoicing::TDatosINE DatosINE() const;
    // "Limpiar": the four choices and both accounting Ids are emptied; what is shown stays.
    void Limpiar();

private:
    void ProcesoCambiado();
    void ComiteCambiado();
    void MostrarContabilidadNacional();
    void MostrarContabilidadEstatal(bool visible);
    void MostrarAmbito(bool visible);
    void MostrarEntidad(bool visible);
    bool ProcesoDeCampana() const;

    QComboBox* CmbPRoceso;
    QComboBox* CmbComite;
    QLabel* LblContaNacional;
    QLineEdit* TxtContaNacional;
    QLabel* LblEntidad;
    QComboBox* CmbEntidad;
    QLabel* LblAmbito;
    QComboBox* CmbAmbito;
    QLabel* LblContaEstatal;
    QLineEdit* TxtContaEstatal;
};

extern TFrmComplementoINE* FrmComplementoINE;
