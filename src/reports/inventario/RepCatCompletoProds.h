#pragma once

// "Reporte de Productos para Exportación": every product with its codes, family, supplier, cost,
// prices, stock and kind, as a report or as the scales' price look-up text file.

#include "platform/report/ReportDataset.h"
#include "reports/inventario/ReporteSinPeriodo.h"

class QProgressBar;
class QRadioButton;

class TFrmRepCatCompletoProds : public TFrmReporteSinPeriodo
{
    Q_OBJECT

public:
    explicit TFrmRepCatCompletoProds(QWidget* parent = nullptr);

private:
    QRadioButton* RbId;
    QRadioButton* RbNombre;
    QRadioButton* RadioButton1; // "Familia"
    QRadioButton* RbVisual;
    QRadioButton* RadioButton3; // "Texto para básculas"
    QProgressBar* PB;

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;
    void CorrerReporte() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QString Sentencia() const;
    void TextoParaBasculas();

    zant::report::SqlDataset QProductos;
    QStringList Memo1; // the file's lines while they are built, hidden
};
