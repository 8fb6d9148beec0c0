#pragma once

// What every document being edited shares with the one view that follows it: a sale at the
// counter, a purchase, a count, a transfer. The document in progress (`T<Documento>EnCurso`)
// holds its lines as numbers and tells its observer of every change; a grid model over it
// (core/RejillaDeDocumento.h) only formats what it holds; its save (`Guardado<Documento>`) stores
// what it builds. docs/ARCHITECTURE.md ("Documents in progress") shows the whole shape.
//
//     class TCompraEnCurso : public core::TLineasObservadas
//     {
//     public:
//         void Agregar(const TRenglonCompra& linea)
//         {
//             const int nueva = static_cast<int>(lineas_.size());
//             Agregando(nueva, nueva, [&] { lineas_.push_back(linea); });
//             Terminado();
//         }
//     private:
//         std::vector<TRenglonCompra> lineas_;
//     };

namespace zant::core {

// Told of every change of a document's lines, so that a view follows it. Insertions, removals and
// a reset come in pairs around the change itself (the second one also when the change throws).
class IObservadorDeLineas
{
public:
    virtual ~IObservadorDeLineas() = default;
    virtual void AntesDeAgregar(int primera, int ultima) = 0;
    virtual void TrasAgregar() = 0;
    virtual void AntesDeQuitar(int primera, int ultima) = 0;
    virtual void TrasQuitar() = 0;
    virtual void AntesDeVaciar() = 0;
    virtual void TrasVaciar() = 0;
    // Lines whose values changed in place.
    virtual void Cambiadas(int primera, int ultima) = 0;
    // Once at the end of every operation that changed the document: its totals are shown again.
    virtual void AlTerminar() = 0;
};

// The observer side of a document in progress: one view at a time, and the calls around each
// change, so that no document writes the pairs by hand.
class TLineasObservadas
{
public:
    TLineasObservadas() = default;
    // A copy is a document of its own, followed by nobody.
    TLineasObservadas(const TLineasObservadas&) {}
    TLineasObservadas& operator=(const TLineasObservadas&) { return *this; }

    // The view that follows the document, none to stop.
    void PonerObservador(IObservadorDeLineas* observador) { observador_ = observador; }

protected:
    ~TLineasObservadas() = default;

    // `cambio` inserts lines primera .. ultima.
    template <typename Cambio> void Agregando(int primera, int ultima, Cambio&& cambio)
    {
        entre(&IObservadorDeLineas::TrasAgregar, cambio, [&](IObservadorDeLineas& o) { o.AntesDeAgregar(primera, ultima); });
    }
    // `cambio` removes lines primera .. ultima.
    template <typename Cambio> void Quitando(int primera, int ultima, Cambio&& cambio)
    {
        entre(&IObservadorDeLineas::TrasQuitar, cambio, [&](IObservadorDeLineas& o) { o.AntesDeQuitar(primera, ultima); });
    }
    // `cambio` replaces every line.
    template <typename Cambio> void Vaciando(Cambio&& cambio)
    {
        entre(&IObservadorDeLineas::TrasVaciar, cambio, [](IObservadorDeLineas& o) { o.AntesDeVaciar(); });
    }
    void Cambiadas(int primera, int ultima)
    {
        if (observador_ && primera <= ultima)
            observador_->Cambiadas(primera, ultima);
    }
    void Terminado()
    {
        if (observador_)
            observador_->AlTerminar();
    }

private:
    template <typename Cambio, typename Antes> void entre(void (IObservadorDeLineas::*tras)(), Cambio& cambio, Antes antes)
    {
        IObservadorDeLineas* observador = observador_;
        if (!observador) {
            cambio();
            return;
        }
        antes(*observador);
        struct TTras
        {
            IObservadorDeLineas& o;
            void (IObservadorDeLineas::*tras)();
            ~TTras() { (o.*tras)(); }
        } fin{*observador, tras};
        cambio();
    }

    IObservadorDeLineas* observador_ = nullptr;
};

} // namespace zant::core
