#pragma once

// A work order as its windows read it: the order with its customer, its concepts (the lines the
// sales screen assigned), its comments, the captions of its user fields and the status names. No
// widgets; the window, the finder and the sales screen share these reads and texts.

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace zant::customers {

// The status that locks an order and lets the sales screen charge it.
inline constexpr char StatusTerminada[] = "Terminada";
// Dato1 .. Dato20; the order window edits the first thirteen.
inline constexpr int DatosDeOrden = 20;
inline constexpr int DatosEditables = 13;

inline constexpr char MsgOrdenCobrada[] = "La orden ya esta cobrada!, gracias!";
inline constexpr char MsgOrdenNoTerminada[] =
    "No puedes cobrar una orden que no esta marcada como \"Terminada\", gracias!";
inline constexpr char MsgOrdenCerrada[] =
    "La orden ya fue marcada como \"Terminada\" o cobrada en otra ventana y ya no se puede modificar, gracias!";
inline constexpr char MsgOrdenYaTerminada[] =
    "No puedes asignar conceptos a una orden que ya ha sido marcada como \"Terminada\", gracias!";

bool EsTerminada(const QString& status);

struct TOrdenDeTrabajo
{
    int Id = 0;
    QDateTime Fecha;
    QDateTime FechaVencimiento;
    int Cliente = 0; // 0: none
    QString NombreCliente;
    QString Status;
    QStringList Datos; // DatosDeOrden values
    int Nota = 0;      // the sale note that charged it; below 1 while unpaid
    int Usuario = 0;

    bool Terminada() const { return EsTerminada(Status); }
    bool Cobrada() const { return Nota >= 1; }
};

struct TConceptoDeOrden
{
    int Id = 0;
    QString Codigo;
    QString Nombre;
    double Cantidad = 0;
    double Precio = 0;     // unit price with taxes, after the discount
    double Subtotal = 0;   // line amount with taxes
    double PrecioSIVA = 0; // unit price without taxes, after the discount
    double Descuento = 0;  // percent
    double Total = 0;
    int Almacen = 0;
};

struct TComentarioDeOrden
{
    QString Autor;
    QDateTime Fecha;
    QString Texto;
};

struct TCamposDeOrden
{
    QStringList Campos;     // Campo1 .. Campo20
    int CamposAMostrar = DatosEditables;
};

std::optional<TOrdenDeTrabajo> LeerOrden(const QSqlDatabase& cnn, int id);
QList<TConceptoDeOrden> LeerConceptos(const QSqlDatabase& cnn, int orden);
// Newest first.
QList<TComentarioDeOrden> LeerComentarios(const QSqlDatabase& cnn, int orden);
// The caption row; captions "Campo n" and all thirteen shown when the table is empty.
TCamposDeOrden LeerCampos(const QSqlDatabase& cnn);
// In Id order: the first is a new order's.
QStringList LeerStatus(const QSqlDatabase& cnn);

double TotalDeConceptos(const QList<TConceptoDeOrden>& conceptos);
// The comment history as the window shows it.
QString HistorialDeComentarios(const QList<TComentarioDeOrden>& comentarios);
// "PAGADA... Nota: " + the note; empty while unpaid.
QString TextoCobrada(int nota);
// A comment of blanks and line breaks only is not stored.
bool ComentarioVacio(const QString& texto);

// Why the sales screen may not take the order for the caller kind, empty when it may: charging
// (kind 3) wants it finished and unpaid, assigning (kind 2) wants it open.
QString RechazoParaCobrar(const QString& status, int nota);
QString RechazoParaAsignar(const QString& status);

} // namespace zant::customers
