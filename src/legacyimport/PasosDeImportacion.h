#pragma once

// The steps of an import, one per data area, as data: the switch that chooses it, the routine's
// name (the log's "//////--------" line), the tables it copies and what it runs. The runs take
// them in this order; a switch whose step is not here yet is offered disabled.

#include "legacyimport/CopiaDeTabla.h"

#include <QList>
#include <QString>

#include <functional>

namespace zant::legacyimport {

enum class TTipoDeFuente { Version6, Motora };

struct TPasoDeImportacion
{
    // The switch that chooses the step (TSUsuarios, ...); empty: the step always runs.
    QString Interruptor;
    QString Rutina;
    int Tablas = 0;
    // False when the user cancelled during it.
    std::function<bool(const TContextoDeCopia&)> Ejecutar;
    // The tables it writes with their fields, as it copies them (the schema test reads them).
    std::function<QList<TDescripcionDeTabla>()> Descripciones = {};
};

// The eight switches of the window, in the order the window shows them.
const QStringList& InterruptoresDeImportacion();

// The steps of a source kind, in the order its run takes them.
const QList<TPasoDeImportacion>& PasosDe(TTipoDeFuente tipo);

// Whether the settings row `id` is copied from a source of that kind.
bool AjusteImportado(TTipoDeFuente tipo, qint64 id);

// A table whose fields are copied under their own names.
TDescripcionDeTabla TablaDeMismosCampos(const char* etiqueta, const char* destino, const char* caption,
                                        const QStringList& campos, const TContadorDeTabla& contador = {});

// Fields numbered from `desde` to `hasta` ("Campo1" … "Campo25").
QStringList CamposNumerados(const QString& prefijo, int desde, int hasta);

// The tables of each step, as the runs copy them.
QList<TDescripcionDeTabla> CatalogosGenerales();
QList<TDescripcionDeTabla> TablasDeUsuarios(TTipoDeFuente tipo);
QList<TDescripcionDeTabla> TablasDeClientes(TTipoDeFuente tipo);

} // namespace zant::legacyimport
