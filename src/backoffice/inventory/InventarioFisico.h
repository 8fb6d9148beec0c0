#pragma once

#include "backoffice/inventory/InventarioFisicoEnCurso.h"

#include <QList>
#include <optional>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

// "Inventario Físico": a count of one warehouse captured by code and quantity against the stock
// of when each line was added, stored as one document (correcting the stock when the shop says
// so) and printed as a voucher. The warehouse is chosen while nothing is counted.
class TFrmInventarioFisico : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmInventarioFisico(QWidget* parent = nullptr);
    ~TFrmInventarioFisico() override;

    // The product finder's choice: its Id goes through the code box as if typed.
    void ProductoElegido(int id);
    const zant::backoffice::TInventarioFisicoEnCurso& Conteo() const { return conteo_; }

private:
    void Activado();
    void BuscarCodigo();
    void Agregar();
    void Aceptar();
    void Cancelar();
    void RemoverLinea();
    void Historial();
    void ImportarArchivoTexto();
    void GuardarCaptura();
    void AbrirCaptura();
    void MostrarFaltantes(bool visibles);
    void AgregarFaltantes();
    void TrasLlenar();
    void MostrarLineas();
    void CalcTot();
    void FilaElegida(int fila);
    void MotivoElegido(int indice);
    void LeerMotivos();
    int AlmacenElegido() const;

    zant::backoffice::TInventarioFisicoEnCurso conteo_;
    // The product found last by the code box, as a line to add.
    std::optional<zant::backoffice::TLineaInventario> encontrado_;
    QList<int> almacenes_;

    QAction* AcBuscar;
    QAction* AcAgregar;
    QAction* AcAceptar;
    QAction* AcCancelar;
    QAction* AcHistorial;
    QAction* AcModificarComprobante;
    QAction* AcRemoverLinea;
    QAction* AcCatMermas;
    QAction* AcImportarArchivoTexto;
    QAction* AcGuardar;
    QAction* AcAbrir;
    QAction* AcProductosFaltantes;
    QGroupBox* GbFaltantes;
    QListWidget* LstFamilias;
    QList<int> IndiceFamilias;
    QWidget* panelCaptura_;
    QGroupBox* GbAlmacen;
    QRadioButton* RbPrincipal;
    QRadioButton* RbAlmacen;
    QComboBox* CmbAlmacenes;
    QCheckBox* TSPermitirRepetidos;
    QCheckBox* TSMarcarAut1;
    QLineEdit* Edit3;
    QLabel* Label8;
    QLineEdit* Edit6;
    QTableWidget* grid;
    QComboBox* CmbMotivo;
    QLabel* LblTotalDiferencia;
    QLabel* Label14;
};

inline constexpr char MensajeCantidadInvalida[] = "La cantidad debe de ser cero o mayor, gracias.";
inline constexpr char MensajeProductoCompuesto[] = "El producto es compuesto, por favor da de alta los insumos";
inline constexpr char PreguntaGuardarInventario[] = "Estas seguro de querer guardar el movimiento?";
inline constexpr char PreguntaRemoverLinea[] = "Estas seguro de querer eliminar la linea seleccionada?";
inline constexpr char PreguntaCancelarInventario[] = "Estas seguro de eliminar todo lo capturado?";
inline constexpr char MensajeSinFamilia[] = "Por favor selecciona una familia, gracias!";
inline constexpr char PreguntaNombreDeCaptura[] = "Por favor captura el nombre con el cual deseas guardar la captura";
inline constexpr char MensajeCapturaSinNombre[] = "Por favor captura un nombre, gracias!";
inline constexpr char PreguntaAgregarACaptura[] =
    "Ya existe otro archivo con el mismo nombre, deseas agregarle esta información?";
inline constexpr char MensajeCapturaGuardada[] = "El archivo ha sido guardado correctamente, gracias!";
inline constexpr char PreguntaBorrarCapturados[] = "Existen productos capturados, estas seguro de querer borrarlos?";
inline constexpr char PreguntaCapturaAAbrir[] = "Que registro deseas abrir?";
inline constexpr char MensajeCapturaInexistente[] = "No existe el archivo, por favor inténtalo de nuevo, gracias!";
