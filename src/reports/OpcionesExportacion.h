#pragma once

// The options an export item shows before its save dialog: the pages, and the switches of its
// format, starting from the settings the item ships with.

#include "platform/report/ReportOutput.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// Which switches of ExportOptions a format reads.
struct TInterruptoresDeFormato
{
    bool Imagenes = false, Fondo = false, LineasVacias = false, SaltosDePagina = false, HojaPorPagina = false,
         AjustarPagina = false;
};
TInterruptoresDeFormato interruptoresDe(zant::report::ExportFormat formato);

class TFrmOpcionesExportacion : public QDialog
{
    Q_OBJECT

public:
    TFrmOpcionesExportacion(const QString& titulo, zant::report::ExportFormat formato,
                            const zant::report::ExportOptions& inicial, int paginaActual, int paginas,
                            QWidget* parent = nullptr);

private:
    QRadioButton* RbTodas;
    QRadioButton* RbActual;
    QRadioButton* RbRango;
    QLineEdit* TxtRango;
    QCheckBox* ChkImagenes;
    QCheckBox* ChkFondo;
    QCheckBox* ChkLineasVacias;
    QCheckBox* ChkSaltos;
    QCheckBox* ChkHojaPorPagina;
    QCheckBox* ChkAjustar;

public:
    // The options chosen; throws ReportError when the range does not read.
    zant::report::ExportOptions Opciones() const;

private:
    int paginaActual_;
    int paginas_;
};
