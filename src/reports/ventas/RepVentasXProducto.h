#pragma once

// "Reporte de Movimientos Por Producto (KARDEX)": for a list of products the user builds (or
// every product), the sales with their gain, every stock movement, the units per salesperson or
// the history of price and cost changes.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QSqlRecord>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

class TFrmRepVentasXProducto : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepVentasXProducto(QWidget* parent = nullptr);

private:
    QLineEdit* Edit7; // "Código": Id, barcode or supplier code
    QLabel* Label24;  // the name of the product found
    QTableWidget* prodsgrid;
    QCheckBox* CheckBox1; // "Mostrar todos los productos en la base"
    QRadioButton* chktodos;
    QRadioButton* Chkmov;
    QRadioButton* ChkVentasVendedor;
    QRadioButton* ChkCambios;

public:
    QAction* AcBuscar;
    QAction* AcAgregar;
    QAction* AcLimpiar;

    // The product whose Id, barcode or supplier code is the text; the first by Id when several.
    static std::optional<QSqlRecord> BuscarProducto(const QString& codigo);
    // Enter or leaving the code box: the product found is shown and added.
    void BuscarCodigo();
    void Agregar();
    void Limpiar();
    // The Ids in the list, each once, in list order.
    QList<int> IdsDeLaLista() const;
    // The finder's choice, written into the code box.
    void PonerCodigo(int id);

protected:
    QString VerificarParametros() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    void PonerVariables(zant::report::Report& reporte) override;
    TFrmReporteConf* CrearConfiguracion() override;
    void AbrirSinPeriodo() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abrirBuscador();
    void noExiste();

    bool buscando_ = false;
    zant::report::SqlDataset QVentasProducto;
    zant::report::SqlDataset Qmovimientos;
    zant::report::SqlDataset QVenVendedor;
    zant::report::SqlDataset Qcambios;
};

namespace zant::reports {
// The finder's hand-off to the movements screen (caller kind 4, sub-case 4).
void RegistrarEntregaMovimientos();
} // namespace zant::reports
