#pragma once

// The settings dialog of a report screen: "Preferencias" stores the opening period of the user
// at each change, "Modificación" designs or restores the screen's templates. The dialog acts on
// the screen that opened it (Padre).

#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TFrmReporte;
class TUsuarioSettings;

class TFrmReporteConf : public QDialog
{
    Q_OBJECT

public:
    // opcionesDePlantilla: the captions of the template choices, one per template of the member
    // (empty: the templates' names). plantillaDeOpcion: the template of each choice, where two
    // choices share one (empty: the member's templates in order).
    explicit TFrmReporteConf(TFrmReporte* padre, QStringList opcionesDePlantilla = {}, QStringList plantillaDeOpcion = {});

private:
    TFrmReporte* Padre;
    QTabWidget* Paginas;
    QWidget* Preferencias; // null on members without a period
    std::vector<QRadioButton*> RadioButtons; // RadioButton1...: the kinds the member offers
    QSpinBox* SECantidadInicial = nullptr;
    QComboBox* CmbTipoCantidadInicial = nullptr;
    QPushButton* Button1; // "Modificar Reporte"
    QPushButton* Button2; // "Restaurar Reporte"
    std::vector<QRadioButton*> OpcionesDePlantilla; // several templates only

public:
    // The template the "Modificación" buttons act on.
    QString PlantillaElegida() const;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void leerPreferencia();
    void guardar(int valor, const QString& texto);
    void tipoElegido(QRadioButton* boton);
    void unidadCambiada();
    void cantidadCambiada();

    QStringList plantillas_;
    TUsuarioSettings* registro_ = nullptr;
    bool leyendo_ = false;
    bool leida_ = false;
};
