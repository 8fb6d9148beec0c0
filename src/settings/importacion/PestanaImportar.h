#pragma once

// One tab of the import screen: the workbook, its sheet list and preview grid, the mapping lists
// with their "X" buttons, the modes, the bar and "Aceptar". The two tabs differ in their fields,
// names, modes and run (TDefinicionPestana).

#include "platform/files/Workbook.h"
#include "settings/importacion/CamposDeImportacion.h"
#include "settings/importacion/ImportacionProductos.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zant::settings {

class TModeloHojaImportar;

struct TDefinicionPestana
{
    std::span<const TCampoDeImportacion> Campos;
    QString Buscar, Hojas, Rejilla, Aceptar, Barra; // object names
    QStringList Modos;                               // captions: update, delete-all, add-all
    QStringList NombresDeModos;                      // their object names
    bool Productos = true;
};

class TPestanaImportar : public QWidget
{
    Q_OBJECT

public:
    TPestanaImportar(TDefinicionPestana definicion, QWidget* parent = nullptr);
    ~TPestanaImportar() override;

    bool Ocupada() const { return ocupada_; }

private:
    void AcBuscarExecute();
    void LstHojasChange();
    void AcAceptarExecute();
    void ModoCambiado();
    TModoImportacion Modo() const;
    TMapeo MapeoDeLasListas() const;
    void Importar(TModoImportacion modo, const TMapeo& mapeo);
    void Ocupar(bool ocupada);
    // The field's place among the tab's lists.
    int Indice(const char* columna) const;

    TDefinicionPestana definicion_;
    std::unique_ptr<files::Workbook> libro_;
    std::shared_ptr<const files::WorkbookSheet> hoja_;
    int indiceHoja_ = -1; // the sheet hoja_ holds
    QPushButton* BtnBuscar;
    QComboBox* LstHojas;
    QTableView* DBGrid;
    TModeloHojaImportar* modelo_;
    QList<QLabel*> Titulos;
    QList<QComboBox*> Listas;
    QList<QPushButton*> BotonesX;
    QList<QRadioButton*> RbModos;
    QProgressBar* Barra;
    QPushButton* BtnAceptar;
    bool ocupada_ = false;
};

} // namespace zant::settings
