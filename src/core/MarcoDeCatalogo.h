#pragma once

// The frame of the list-and-card catalogues (products, customers, salespeople, ...): the actions
// AcAgregar, AcModificar, AcBorrar, AcAceptar, AcCancelar, AcBuscar and the moves AcInicio ..
// AcFinal over the catalogue's dataset, the edit state, and the pages: while a record is added or
// modified the card is shown, the moves, "Borrar" and "Buscar" wait, and "Aceptar" and
// "Cancelar" are the way out. A record that fails to post stays in edit as the user typed it.
//
// The screen lays the actions out where the system has them and implements what is its own:
//
//     class TFrmVendedores : public QWidget, private core::IPantallaDeCatalogo {
//         core::TMarcoDeCatalogo marco_{*this, *this, QVendedores};
//         void EmpezarEdicion(core::TEstadoDeCatalogo estado) override { ...append() or edit()... }
//         bool GuardarRegistro() override { QVendedores.post(); return true; }
//         ...
//     };

#include <QKeySequence>
#include <QString>

class QAction;
class QLabel;
class QTabWidget;
class QWidget;

namespace zant::db {
class Dataset;
}

namespace zant::core {

enum class TEstadoDeCatalogo { Navegando, Agregando, Modificando };

// The actions that wait for a right of the user.
enum class TDerechoDeCatalogo { Agregar, Modificar, Borrar };

// What a catalogue screen does within its frame.
class IPantallaDeCatalogo
{
public:
    // The list has a current record (to modify or delete).
    virtual bool HayRegistro() const = 0;
    // The card already shows the state: the dataset takes a new record or the current one into
    // edit, and the card is filled and focused.
    virtual void EmpezarEdicion(TEstadoDeCatalogo estado) = 0;
    // "Aceptar": checks and posts the record. False (after its message) or an exception keeps the
    // record in edit with what the user typed.
    virtual bool GuardarRegistro() = 0;
    // Back to browsing, after the card shows it: `guardado` after "Aceptar"; otherwise
    // "Cancelar", and the screen discards the edit.
    virtual void EdicionTerminada(bool guardado) = 0;
    virtual void BorrarRegistro() = 0;
    virtual void BuscarRegistro() = 0;
    // After every change of state and every reading of the rights: the screen enables what is
    // its own (the card's controls, its other actions).
    virtual void MostrarEstado(TEstadoDeCatalogo estado) = 0;
    virtual bool Permitido(TDerechoDeCatalogo) const { return true; }
    // Before any of the frame's actions runs (a screen closes its side panels).
    virtual void AntesDeUnaAccion() {}

protected:
    ~IPantallaDeCatalogo() = default;
};

class TMarcoDeCatalogo
{
public:
    // The actions belong to `pantalla` and run inside its guard.
    TMarcoDeCatalogo(QWidget& pantalla, IPantallaDeCatalogo& catalogo, db::Dataset& datos);
    TMarcoDeCatalogo(const TMarcoDeCatalogo&) = delete;
    TMarcoDeCatalogo& operator=(const TMarcoDeCatalogo&) = delete;

    TEstadoDeCatalogo Estado() const { return estado_; }
    bool Editando() const { return estado_ != TEstadoDeCatalogo::Navegando; }

    // The list and card pages: the card is shown while a record is edited, then the page the
    // user was on.
    void Paginas(QTabWidget* paginas, int ficha);
    // A picture of the state ("ImgEstado"), beside the screen's bars: the "Agregar" or
    // "Modificar" icon while editing, nothing while browsing.
    QLabel* ImagenDeEstado(QWidget* padre);
    // A key of the screen that runs `accion` while it is enabled and visible (and lets the key
    // through otherwise); the action's tip names it.
    void Tecla(const QKeySequence& tecla, QAction* accion, const QString& nombreDeTecla);

    // The actions enabled for the state and the rights, and the screen's own after them (rights
    // read again: on activation, after a change of user).
    void MostrarEstado();

    // The actions, as the user runs them.
    void Agregar();
    void Modificar();
    void Aceptar();
    void Cancelar();
    void Borrar();
    void Buscar();

    QAction* AcAgregar;
    QAction* AcModificar;
    QAction* AcBorrar;
    QAction* AcAceptar;
    QAction* AcCancelar;
    QAction* AcBuscar;
    QAction* AcInicio;
    QAction* AcAnterior;
    QAction* AcSiguiente;
    QAction* AcFinal;

private:
    void empezar(TEstadoDeCatalogo estado);
    void terminar(bool guardado);
    void volverALaPagina();

    QWidget& pantalla_;
    IPantallaDeCatalogo& catalogo_;
    db::Dataset& datos_;
    TEstadoDeCatalogo estado_ = TEstadoDeCatalogo::Navegando;
    QTabWidget* paginas_ = nullptr;
    int ficha_ = 1;
    int paginaAnterior_ = 0;
    QLabel* imagenDeEstado_ = nullptr;
};

} // namespace zant::core
