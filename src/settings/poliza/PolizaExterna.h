#pragma once

// The accounting journal of a period's sales: one policy per day, fixed-width "P" and "M" lines
// for an outside accounting package (the account codes of the summary lines are the package's).

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace zant::settings {

// One row of QSaldos: the sales of one day, customer and credit flag.
struct TGrupoDeVentas
{
    QString FechaVen; // the group's latest sale, yyyy-MM-dd HH:mm:ss
    int Cliente = 0;
    double TotalConImpuestos = 0;
    QString CodContable;
    QString IdNom;
    QString CodSegmento;
    double Costo = 0;
    double IVA = 0;
    double IEPS = 0;
    double TotalSinImpuestos = 0;
    bool Credito = false;
};

// The groups of the period's sales, in the order of their latest sale. Throws db::DbError.
QList<TGrupoDeVentas> GruposDeVentas(const QSqlDatabase& cnn, const QDate& de, const QDate& a);

// The journal's lines; `avance(hechos, total)` after each group. A customer value longer than its
// field stops it with text::Refusal naming the field and the customer; the company name is cut to
// its field.
QStringList LineasDePoliza(const QList<TGrupoDeVentas>& grupos, const QString& empresa,
                           const std::function<void(int, int)>& avance = {});

// The journal file: each line ended by CR LF, in the ANSI code page. Throws files::FileError.
void GuardarPoliza(const QString& ruta, const QStringList& lineas);

} // namespace zant::settings
