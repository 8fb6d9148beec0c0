#pragma once

#include "platform/report/ReportOutput.h"
#include "platform/ui/IconTable.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zant::report {
class Report;
class ReportPreview;
class ReportThumbnails;
} // namespace zant::report

// One item of "Guardar Como...": its number in the system's list of 21 formats, its text, its
// icon's theme name, the format that writes it and the settings it starts from.
struct TFormatoExportacion
{
    int Item;
    const char* Texto;
    const char* Icono;
    zant::report::ExportFormat Formato;
    zant::report::ExportOptions Opciones;
};

const std::vector<TFormatoExportacion>& formatosExportacion();

// The zoom as the zoom box shows it: the percentage and "%".
QString textoZoom(double zoom);

// The report preview frame: the page preview with its toolbar (print, export, e-mail, find, zoom,
// pages, page setup). Report screens hold one; the shared preview window holds another.
class TFraReportePers : public QWidget
{
    Q_OBJECT

public:
    explicit TFraReportePers(QWidget* parent = nullptr);

private:
    QPushButton* Button1;  // "Imprimir"
    QPushButton* Button6;  // "Guardar Como..."
    QComboBox* CmbExportar;
    QPushButton* Button7;  // "Enviar por correo electrónico"
    QPushButton* Button10; // "Buscar"
    QPushButton* Button8;  // "Disminuir"
    QComboBox* CmbZoom;
    QPushButton* Button9;  // "Aumentar"
    QPushButton* Button2;  // "Primer Página"
    QPushButton* Button3;  // "Página Anterior"
    QLineEdit* TxtPagina;
    QPushButton* Button4;  // "Siguiente Página"
    QPushButton* Button5;  // "Última Página"
    QPushButton* Button11; // "Configuración de Página"
    QPushButton* Button12; // "Cerrar", shown by the preview window only
    zant::report::ReportPreview* Reporte;
    zant::report::ReportThumbnails* Miniaturas; // beside the pages

public:
    QString NombreReporte; // the title the report is mailed under
    zant::ui::IconTable ImgLst24; // the export items' icons, in item order

    // The report whose prepared pages the frame shows (not owned).
    void setReport(zant::report::Report* report);
    zant::report::Report* report() const { return report_; }
    // Shows the report's prepared pages, from the first.
    void ShowPreparedReport();
    // The pages take the keyboard; a mouse wheel over the screen that holds the frame scrolls
    // them by `muescas` notches.
    void EnfocarPaginas();
    void DesplazarPaginas(int muescas);
    // The preview window's own "Cerrar", which rejects `ventana`.
    void MostrarCerrar(QDialog* ventana);

    void Imprimir();
    void Exportar(int itemDeLista);
    void EnviarPorCorreo();
    void Buscar();
    void CambiarZoom(int itemDeLista);
    void IrAPagina(const QString& texto);
    void ConfigurarPagina();

private:
    void mostrarZoom();
    void exportarConProgreso(zant::report::ExportFormat formato, const QString& ruta,
                             const zant::report::ExportOptions& opciones = {});
    void enfocarReporte();
    bool eventFilter(QObject* watched, QEvent* event) override;

    zant::report::Report* report_ = nullptr;
    QString textoBuscado_;
};

// "Previsualización": the shared preview window, created once and reused for every document.
class TFrmPrevisualizacion : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPrevisualizacion(QWidget* parent = nullptr);

    // Prepares the report, shows its pages modally and lets it go when the window closes.
    void MostrarModal(zant::report::Report& report);

private:
    TFraReportePers* FraReportePers1;

public:
    QAction* Action1; // "Imprimir", Ctrl+P
};

TFrmPrevisualizacion* frmPrevisualizacion();
void setFrmPrevisualizacion(TFrmPrevisualizacion* window);

// The protocol of every printing path whose print mode asks for a preview: the printer, the
// prepared pages in the shared window, the window shown modally.
void mostrarEnPrevisualizacion(zant::report::Report& report, const QString& impresora = {});
