#pragma once

// "Traspaso entre Productos": a quantity of one product taken off the principal warehouse and a
// quantity, which may differ, of another put on (one box off, twelve pieces on). Created once at
// start-up and shown modally; Esc hides it with what was typed, which is there when it is shown
// again.

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmTraspasoProductos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmTraspasoProductos(QWidget* parent = nullptr);

    // The product finder's choice for the origin (option 1) or the destination (2): its Id in that
    // side's code box, looked up as if typed.
    void ProductoElegido(int opcion, int id);

private:
    struct TLado
    {
        QLineEdit* Codigo;
        QLineEdit* Cantidad;
        QLabel* Nombre;
        QPushButton* Buscar;
        std::optional<int> Producto; // the product its code found
    };

    void BuscarCodigo(TLado& lado, int opcion);
    void CantidadCapturada(TLado& lado, QWidget* siguiente);
    void Guardar();
    void Limpiar();

    TLado origen_;
    TLado destino_;
    QPushButton* BtnGuardar;
    QPushButton* BtnCancelar;
};

inline constexpr char PreguntaRealizarTraspaso[] = "Estas seguro de querer realizar el traspaso?";
inline constexpr char MensajeCantidadDeTraspaso[] = "Por favor captura una cantidad válida, gracias!";

extern TFrmTraspasoProductos* FrmTraspasoProductos;
