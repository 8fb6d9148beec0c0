#pragma once

// The progress of an import measured without its window: nothing shown, the events processed
// after every row as the window processes them, never cancelled.

#include "legacyimport/CopiaDeTabla.h"

#include <QCoreApplication>

class TSinVentana final : public zant::legacyimport::TProgresoImportacion
{
public:
    int AgregarRenglon(const QStringList&) override { return 0; }
    void CambiarColumna(int, int, const QString&) override {}
    void AvanzarBarra() override {}
    void ProcesarMensajes() override { QCoreApplication::processEvents(); }
    bool CancelacionPedida() const override { return false; }
    void MostrarCancelado() override {}
    void VaciarLog() override {}
    void AgregarAlLog(const QString&) override {}
    QStringList Log() const override { return {}; }
};
