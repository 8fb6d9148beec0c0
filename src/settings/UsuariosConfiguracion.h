#pragma once

// The "Usuarios" section of "Configuración General": the user grid (its password cell never shows
// the stored form; a typed password is masked and stored hashed), the rights of the user at the
// grid's current row, and the permission profiles. The rules are PermisosDeUsuarios.h.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;

namespace zant::settings {

class TFraUsuarios : public QWidget
{
    Q_OBJECT

public:
    explicit TFraUsuarios(QWidget* parent = nullptr);

    // When the settings screen is created: the user grid.
    void Abrir();
    // When the section is opened: the profile list.
    void AbrirSeccion();
    // "Aceptar" of the settings screen: the row being edited is posted; a failure throws to the
    // caller, which tells the user, and the row stays in edit.
    void GuardarPendiente();

private:
    void Agregar();
    void Guardar();
    void Borrar();
    void CargarModulos();
    void CargarOpciones();
    void CambiarLinea(QListWidgetItem* linea, const QList<int>& indice, QListWidget* lista);
    void CargarPerfiles();
    void GuardarPerfilActual();
    void AplicarPerfilElegido();
    void BorrarPerfilElegido();
    int UsuarioActual() const;
    void MostrarDerechos(bool visibles);

    zant::db::Dataset QUsuarios;
    zant::ui::DataBinder binder_;
    QString passwordTecleado_;
    QTableView* GridUsuarios;
    QPushButton* BtnAgregarUsuario;
    QPushButton* BtnBorrarUsuario;
    QLabel* LblPresionaEnter;
    QWidget* PnDerechos;
    QListWidget* ChkModulos;
    QListWidget* ChkOpciones;
    QListWidget* LstPerfiles;
    QList<int> IndiceModulos;
    QList<int> IndiceOpciones;
    QList<int> IndicePerfiles;
    bool llenando_ = false;
};

} // namespace zant::settings
