#pragma once

// What "Configuración General" edits: every numbered setting of its sections with its store and
// the section whose opening lets "Aceptar" write it, the switches that save at once, and the
// fixed item lists of its boxes.

#include <QString>
#include <QStringList>

#include <vector>

namespace zant::settings {

enum class TAlmacen { Empresa, Estacion }; // cnn / cnn2

// The section flag that lets "Aceptar" write a setting; Siempre: written on every save.
enum class TCompuerta { Siempre, DatosEmpresa, Inventarios, Caja, Ticket };

struct TAjusteDePantalla
{
    int Id;
    TAlmacen Almacen;
    TCompuerta Compuerta;
    const char* Titulo; // the caption the user knows it by
};

// The settings "Aceptar" writes, in Id order.
const std::vector<TAjusteDePantalla>& AjustesDeLaPantalla();
const TAjusteDePantalla* AjusteDePantalla(int id);

// The counter that unticking a manual-numbering switch moves past the highest number in use.
enum class TContadorManual { Ninguno, Productos, Remisiones, Clientes };

struct TInterruptor
{
    int Id;
    TAlmacen Almacen;
    const char* Nombre; // the check box's object name
    const char* Titulo;
    const char* Seccion; // "Pantallas", "Inventarios", "Etiquetas EAN13", "Tickets"
    const char* Grupo;   // the heading it stands under
    TContadorManual Contador = TContadorManual::Ninguno;
};

// The 33 switches, in the order the screen shows them.
const std::vector<TInterruptor>& Interruptores();
const TInterruptor* Interruptor(int id);

// The branch's 32 states as "Estado" of "Datos Sucursal" lists them. (The tax regimes are the
// customers' list, customers::RegimenesFiscales.)
const QStringList& EstadosDeSucursal();

// One page of "Tickets": a document kind and its four workstation settings.
struct TPaginaDeTicket
{
    const char* Pagina;      // "Venta en Efectivo"
    const char* Sufijo;      // control names: RbTicket<Sufijo>, CmbImpresora<Sufijo>, ...
    const char* CasillaImprimir;
    const char* CasillaPrevisualizar;
    const char* Boton;       // the template button
    const char* PlantillaMini;
    const char* PlantillaLaser;
    int IdTipo, IdNombre, IdCopias, IdModo;
    bool SoloTexto;   // the cash-sale page's third printer kind
    bool RegularCero; // the credit-sale page stores "0" for the regular printer
};

const std::vector<TPaginaDeTicket>& PaginasDeTicket();

// The text a page stores for its print and preview boxes: "0" unprinted, "2" previewed, else "1".
QString ModoDeImpresion(bool imprimir, bool previsualizar);

// The setting that a numbered edit of the screen holds accepts digits only; empty leaves "0".
QString Llena0(const QString& texto);

} // namespace zant::settings
