#pragma once

// Creating a company of the installation: copies of the three shop databases under the company's
// name, emptied of operation data (and, when asked, of catalogues), registered last in
// Tbl_app_empresas, from which the login offers it. The company is made whole or not at all: the
// copies are made and cleaned under temporary names, and a failure removes them and registers
// nothing.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::core {

struct TOpcionesDeEmpresa
{
    bool CopiarHistorial = false; // keep sales, purchases, … in the copy
    bool CopiarCatalogos = false; // keep products, customers, … in the copy
};

// Why the name cannot be a new company's (empty text when it can): empty, not letters and digits,
// "Principal" or a company's name (case ignored), or files of that name already in `carpeta`.
QString RechazoDeNombreDeEmpresa(const QSqlDatabase& cnn, const QString& carpeta, const QString& nombre);

// Creates the company from the main company's files in `carpeta` (the database folder, with its
// separator) and registers it through `cnn`. Throws text::Refusal for a name RechazoDeNombreDeEmpresa
// refuses, db::DbError or files::FileError when a step fails (nothing of it is then left).
void CrearEmpresa(const QSqlDatabase& cnn, const QString& carpeta, const QString& nombre,
                  const TOpcionesDeEmpresa& opciones);

// The company's program folder under `raiz` (the installation, where the login looks for it),
// with its Reportes holding the shipped templates of `plantillas` that it lacks. False when a
// folder cannot be made or a template not copied.
bool PrepararCarpetaDeEmpresa(const QString& raiz, const QString& nombre, const QString& plantillas);

// Removes what a creation stopped midway left in `carpeta` (temporary copies, and final copies
// not yet registered), so that the name can be made again.
void LimpiarCreacionesInterrumpidas(const QSqlDatabase& cnn, const QString& carpeta);

// The tables emptied in a company's copy, in their order: the operation data (unless the history
// is kept) and the catalogues (unless they are kept). A table the schema lacks is passed over.
QStringList TablasDeOperacion();
QStringList TablasDeCatalogos();

} // namespace zant::core
