#pragma once

// The cash cut's statements: for one user (0 = "Todos") either the shift (the user's open rows,
// whatever their date) or a calendar day (a range on the date text, so the indexes serve it).
// Each statement feeds the dataset its templates read by name. They are read together, in one
// short transaction, with the mark of the shift's open rows they saw (THuellaDelTurno), so that
// the closing can tell whether anything of the user landed since.

#include "cashdesk/ReglasCorte.h"
#include "platform/report/ReportDataset.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zant::report {
class Report;
}

namespace zant::cashdesk {

struct TParametrosCorte
{
    int Usuario = 0; // 0: "Todos"
    QDate Fecha;
    bool PorTurno = false;
    bool ExcluirNotas = false;
    bool ExcluirIva = false;
    bool ExcluirIeps = false;
    // The counted row this cut just processed: in shift mode its amounts are the ones that count.
    int RenglonContado = 0;
    // The report variable "Cajero": the user's name as the list shows it, or "Todos".
    QString Cajero;
};

// What the open rows of a user's shift were, table by table (how many, their Ids, their money):
// equal marks mean the same rows with the same amounts.
struct THuellaDelTurno
{
    QList<double> Valores;
    bool operator==(const THuellaDelTurno& otra) const;
    bool operator!=(const THuellaDelTurno& otra) const { return !(*this == otra); }
};

THuellaDelTurno HuellaDelTurno(const QSqlDatabase& cnn, int usuario);
// The tables whose open rows make a shift, in the order a closing marks them.
QStringList TablasQueCierra();

// The counted-amounts row of a calendar day and user, as the window shows it.
struct TRenglonCorte
{
    int Id = 0;
    TCantidadesCorte Cantidades;
    bool Corte = false;
    // Efectivo is not the fund-only mark: the cut was processed.
    bool Procesado() const { return Cantidades.Efectivo != MarcaSoloFondo; }
};
std::optional<TRenglonCorte> LeerRenglonCorte(const QSqlDatabase& cnn, int usuario, const QDate& fecha);

class TDatosDelCorte
{
public:
    explicit TDatosDelCorte(TParametrosCorte parametros);
    ~TDatosDelCorte();

    // Reads every statement, and in shift mode the shift's mark, in one transaction (tried again
    // while the database is busy). Throws core::EDocumentoNoGuardado.
    void Abrir();

    const TParametrosCorte& Parametros() const { return parametros_; }
    // The first rows of the sums and the counted row (step 6).
    TSumasDelCorte Sumas() const;
    TTotalesCorte Totales() const { return CalcularTotales(Sumas()); }
    const THuellaDelTurno& Huella() const { return huella_; }

    // The datasets under their names, the company's data and the seven variables.
    void Entregar(report::Report& reporte) const;
    // Takes the datasets back from the report, before this goes.
    void Retirar(report::Report& reporte) const;
    // A dataset by its report name (frxDBDataset2, FDCapturados, ...), for the tests; null when
    // there is none of that name.
    const report::ReportDataset* Conjunto(const QString& nombre) const;

private:
    struct TConjunto
    {
        QString Nombre; // the report's name; empty for a statement no template reads
        QString Consulta;
        QString Sql; // empty: the constant rows of an exclusion
        QVariantMap Params;
        std::unique_ptr<report::ReportDataset> Datos;
    };
    void Agregar(const char* nombre, const char* consulta, const QString& sql, const QVariantMap& params);
    void AgregarConstante(const char* nombre, const char* consulta, const QStringList& campos,
                          const QVariantList& renglon);
    const report::ReportDataset* PorConsulta(const char* consulta) const;
    double Primero(const char* consulta, const char* campo) const;

    TParametrosCorte parametros_;
    std::vector<TConjunto> conjuntos_;
    THuellaDelTurno huella_;
};

} // namespace zant::cashdesk
