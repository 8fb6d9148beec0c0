#pragma once

// A run of the import: the source opened with its kind's password (and, for a version-6 database,
// its version tested), the gauge's size, and the steps of the chosen switches in the kind's order,
// each table through the table copy. The window asks the questions and shows the progress; the
// run shows nothing of its own.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/PasosDeImportacion.h"

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace zant::legacyimport {

// The installation settings that hold each kind's database password.
inline constexpr char ClavePasswordV6[] = "PasswordBaseDatosV6";
inline constexpr char ClavePasswordMotora[] = "PasswordBaseDatosMotora";

class TCorridaDeImportacion
{
public:
    TCorridaDeImportacion(TTipoDeFuente tipo, AbrirFuente abrir);

    TTipoDeFuente Tipo() const { return tipo_; }

    // Opens the source and tests its version. Empty when it can be imported, else the message for
    // the user (nothing has changed). Throws db::DbError when the version row cannot be read.
    QString Abrir(const QString& ruta);

    // The steps that run with these switches on: the general one always.
    QList<TPasoDeImportacion> PasosElegidos(const QSet<QString>& encendidos) const;
    // One unit per table of those steps.
    int MaximoDeBarra(const QSet<QString>& encendidos) const;

    // Runs the chosen steps on `destino` (the source open), stopping at a cancel. A version-6 run
    // writes its log (emptied first) to the file named by `inicio` and saves it at the end. Throws
    // db::DbError for an error outside a row: the run ends there.
    void Ejecutar(const QSet<QString>& encendidos, const QSqlDatabase& destino,
                  TProgresoImportacion& progreso, const QDateTime& inicio);

private:
    TTipoDeFuente tipo_;
    AbrirFuente abrir_;
    // Stays open on the chosen file after the run; the next run opens its own.
    std::unique_ptr<TFuenteDeImportacion> fuente_;
};

} // namespace zant::legacyimport
