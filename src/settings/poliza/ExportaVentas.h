#pragma once

// "Exportar Ventas": the sales of a period as an accounting journal (PolizaExterna): "Generar"
// shows its lines, "Guardar Como..." writes them to a text file.

#include <QStringList>
#include <QWidget>

class QCalendarWidget;
class QCloseEvent;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TFrmExportaVentas : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmExportaVentas(QWidget* parent = nullptr);
    ~TFrmExportaVentas() override;

protected:
    // Not while the lines are generated.
    void closeEvent(QCloseEvent* evento) override;

private:
    void AcGenerarExecute();
    void AcGuardarComoExecute();

    QCalendarWidget* fecha1;
    QCalendarWidget* fecha2;
    QPlainTextEdit* Memo1;
    QProgressBar* Pb;
    QPushButton* Button1;
    QPushButton* Button2;
    QStringList lineas_;
    bool generando_ = false;
};
