#pragma once

// "Configuración General": the shop's numbered settings in eight sections (company and branch,
// sales screens, weighed-article labels, users, tickets, inventories, discounts, scale). The
// screen is a view of TConfiguracionEditada; "Aceptar" hands it to GuardadoConfiguracion, the
// switches save at once, and the lists post their own rows.

#include "settings/GuardadoConfiguracion.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace zant::settings {
class TFraUsuarios;
class TListaDescuentos;
class TListaEAN13;
} // namespace zant::settings

// The flag of the one open copy.
inline constexpr char BanderaConfOpen[] = "ConfOpen";

class TFrmConfiguracion : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmConfiguracion(QWidget* parent = nullptr);
    ~TFrmConfiguracion() override;

private:
    struct TControlesDeTicket
    {
        const zant::settings::TPaginaDeTicket* Pagina = nullptr;
        QRadioButton* Ticket = nullptr;
        QRadioButton* Regular = nullptr;
        QRadioButton* Texto = nullptr; // the cash-sale page only
        QComboBox* Impresora = nullptr;
        QComboBox* Copias = nullptr;
        QCheckBox* Imprimir = nullptr;
        QCheckBox* Previsualizar = nullptr;
        QPushButton* Plantilla = nullptr;
        QCheckBox* Dual = nullptr;   // cash and credit sale pages
        QLineEdit* NombreDual = nullptr;
        QList<QWidget*> Mensajes;   // the message edits the print box enables
    };

    QWidget* CrearNavegacion();
    QWidget* CrearDatosGenerales();
    QWidget* CrearPantallas();
    QWidget* CrearEtiquetas();
    QWidget* CrearTickets();
    QWidget* CrearPaginaDeTicket(const zant::settings::TPaginaDeTicket& pagina);
    QWidget* CrearInventarios();
    QWidget* CrearDescuentos();
    QWidget* CrearBascula();
    QWidget* Interruptores(const char* seccion, const char* grupo);
    QWidget* Seccion(QWidget* contenido, const QString& nombre);

    void Cargar();
    void CargarDirecciones();
    void CargarFamilias();
    void MostrarSeccion(int indice);
    void LeerPantalla();
    void Aceptar();
    void CambiarInterruptor(QCheckBox* casilla, int id);
    void CambiarFamilia(int linea, bool visible);
    void HabilitarTicket(TControlesDeTicket& t);
    void ActivarBascula();
    void ActivarPLU();
    void ActivarVenGra();
    void ElegirModeloDeBascula(int modelo);
    void ProbarBascula();
    void EditarPlantilla(const TControlesDeTicket& t);

    QLineEdit* Caja(int id);
    QLineEdit* Numerica(QLineEdit* caja);

    zant::settings::TConfiguracionEditada editada_;
    // The box of each numbered setting the screen edits as plain text.
    QHash<int, QLineEdit*> cajas_;
    QList<TControlesDeTicket> tickets_;
    QList<int> IndiceFamilias;

    QStackedWidget* Secciones = nullptr;
    QList<QAction*> acciones_;
    QAction* AcAceptar = nullptr;
    QAction* AcCancelar = nullptr;

    QComboBox* CmbPais = nullptr;
    QComboBox* CmbEstado = nullptr;
    QComboBox* CmbMunicipio = nullptr;
    QComboBox* CmbLocalidad = nullptr;
    QComboBox* CmbColonia = nullptr;
    QComboBox* Edit34 = nullptr;
    QComboBox* CmbSuc_Estado = nullptr;
    QStringList clavesPaises_, clavesEstados_, clavesMunicipios_;

    QCheckBox* ChkVenGraAct = nullptr;
    QCheckBox* ChkNombreProd = nullptr;
    QCheckBox* ChkSubProds = nullptr;
    QRadioButton* RbIzquierda = nullptr;
    QRadioButton* RbDerecha = nullptr;
    QListWidget* ChkFamilias = nullptr;
    QLineEdit* TxtCantDefault = nullptr;
    QCheckBox* ChkPLUAct = nullptr;
    QCheckBox* ChkInventarios = nullptr;
    QHash<int, QCheckBox*> interruptores_;

    QCheckBox* ChkBasAct = nullptr;
    QComboBox* CmbBasBPS = nullptr;
    QComboBox* CmbBasModelo = nullptr;
    QLabel* LblResultadoDirecto = nullptr;
    QLabel* LblResultadoFinal = nullptr;

    zant::settings::TFraUsuarios* FraUsuarios = nullptr;
    zant::settings::TListaDescuentos* ListaDescuentos = nullptr;
    zant::settings::TListaEAN13* ListaEAN13 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    bool cargando_ = false;
};
