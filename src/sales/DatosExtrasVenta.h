#pragma once

// Extra sale data: up to 25 free values asked with a sale (a plate, an order reference), with the
// captions the shop chooses. The captions live in one settings row; the values of a sale are one
// row per line whose product asks for them (or one row when every sale asks), written by the
// sale's own transaction.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::sales {

inline constexpr int MaximoDatosExtras = 25;

struct TConfDatosExtras
{
    bool MostrarSiempre = false; // ask on every sale
    int CantidadAMostrar = 1;    // 1 to 25
    QStringList Campos;          // the 25 captions
};

// The settings row (Tbl_App_SaldosDatosExtras_Descripciones); defaults when there is none.
TConfDatosExtras LeerConfDatosExtras(const QSqlDatabase& cnn);
// The quantity is kept within 1 to 25. Throws db::DbError.
void GuardarConfDatosExtras(const QSqlDatabase& cnn, const TConfDatosExtras& conf);

// A sale line whose product asks for the capture.
struct TLineaDatosExtras
{
    QString Producto;
    double Cantidad = 0;
};

// Whether a sale must ask: every sale asks, or a line's product does.
bool SePidenDatosExtras(bool mostrarSiempre, int lineasQuePiden);

// The first value stored for caption k (1 to 25) that begins with the typed text; empty when
// none or when the text is empty. The text is matched literally (% and _ are no wildcards).
QString SugerenciaDatosExtras(const QSqlDatabase& cnn, int campo, const QString& tecleado);

// Writes the captured values for the note: one row per line, each with its product and quantity,
// or one row without product when no line asks (every sale asks). valores holds up to 25 values;
// the missing ones are stored empty. Runs inside the caller's transaction; throws db::DbError.
void GuardarDatosExtras(const QSqlDatabase& cnn, int nota, const QStringList& valores,
                        const QList<TLineaDatosExtras>& lineas);

} // namespace zant::sales
