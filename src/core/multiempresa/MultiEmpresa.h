#pragma once

// The company window "Configuración Multiempresa": creates a company from the typed name, sets a
// company's two login switches (saved the moment they are ticked) and deletes a company's
// registration. Meant for the computer that holds the databases.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableView;

class TFrmMultiEmpresa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmMultiEmpresa(QWidget* parent = nullptr);
    ~TFrmMultiEmpresa() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void AcCrearEmpresaExecute();
    void AcBorrarEmpresaExecute();
    void DsEmpresasDataChange();
    void ChkSincMouseUp();
    void LeerEmpresas();

    zant::db::Dataset QEmpresas;
    zant::ui::DataBinder binder_;
    QLineEdit* TxtEmpresa;
    QCheckBox* ChkHistorial;
    QCheckBox* ChkCatalogos;
    QTableView* DBGrid1;
    QCheckBox* ChkSinc;
    QCheckBox* ChkSeparado;
};

extern TFrmMultiEmpresa* FrmMultiEmpresa;
