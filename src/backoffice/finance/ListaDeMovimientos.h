#pragma once

// What the two movement lists share (income and expenses, bank movements): the panel "Filtrado"
// above the grid, every change of it running the filter again; the statement of the last filter
// kept in CurrentQuery and one direction flag for the column sort; "Imprimir" through the list's
// template and the right-hand tool panel with "Modificar Reporte" (module 90) and one of the main
// window's actions.

#include "backoffice/finance/FiltrosFinanzas.h"
#include "backoffice/finance/ImpresionFinanzas.h"
#include "backoffice/finance/RejillaFinanzas.h"

#include <QString>
#include <QWidget>

class QAction;
class QPushButton;

namespace zant::ui {
class SlidingPanel;
}

namespace zant::backoffice {

class TPanelFiltroFinanzas;

struct TDefinicionDeLista
{
    const char* Nombre;
    const char* Titulo;
    const char* Texto; // the caption of the filter's text box
    const char* Rejilla;
    QList<TColumnaFinanzas> Columnas;
    const char* Plantilla;
    const char* Conjunto; // the dataset the template reads
    const char* Accion; // the main window's action on the tool panel
    const char* TituloAccion;
};

class TListaDeMovimientos : public QWidget
{
    Q_OBJECT

public:
    TListaDeMovimientos(const TDefinicionDeLista& definicion, QWidget* parent = nullptr);
    ~TListaDeMovimientos() override;

    // Runs the filter of the panel; the statement kept in CurrentQuery.
    void Filtrar();
    // The list read again with its current statement and order.
    void Releer();

    QString CurrentQuery;
    int order = 0;

protected:
    // The statement of the panel's filter with the list's own conditions.
    virtual TConsulta ConsultaDe(TFiltroFinanzas filtro) const = 0;
    virtual QString OrdenDe(const QString& campo) = 0;
    // The last step of the list's constructor, once its own controls are in place.
    void Terminar();

    TPanelFiltroFinanzas* Panel;
    TRejillaFinanzas* Grid;
    ui::SlidingPanel* SVTools;

private:
    TDatosDelReporte Datos() const;

    QString plantilla_;
    QString conjunto_;
    QAction* AcModificarReporte;
    QAction* AcDelMenu;
    QPushButton* BtnImprimir;
};

} // namespace zant::backoffice
