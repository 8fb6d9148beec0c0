/*
 * Creates a company by copying the main company's data, cleaning the copy and registering its
 * name. With files, CrearEmpresa sweeps up interrupted attempts, checks the name, copies three
 * databases under temporary names, cleans two of them, writes a marker, renames the copies and
 * inserts the row last. On a database server crearEnServidor restores a dump into a new database
 * instead. Either way a failure undoes what this call made and is thrown on. Both cleanups share
 * one connection name, so the first must be closed before the second opens. `carpeta` is joined
 * directly to file names and must end in a slash.
 */
#include "core/multiempresa/CreacionDeEmpresa.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/RestauracionDeReportes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/files/FileError.h"
#include "platform/text/Refusal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace zant::core {

namespace {

// The window's own connection, distinct from the main window's: it cleans up the new copies.
const QString CnnMultiEmpresa = QStringLiteral("CnnMultiEmpresa");

struct TArchivoDeEmpresa
{
    QString (*Nombre)(const QString& empresa);
    TipoBase Tipo;
};

const TArchivoDeEmpresa Archivos[] = {{&ArchivoPrincipalDeEmpresa, TipoBase::Principal},
                                      {&ArchivoComplementarioDeEmpresa, TipoBase::Complementaria},
                                      {&ArchivoAnexoDeEmpresa, TipoBase::Anexa}};

// The hidden temporary sits in the destination folder, so the later rename stays within one
// folder. "/datos/" and "X.db" give "/datos/.X.db.nueva".
QString temporal(const QString& carpeta, const QString& archivo)
{
    return carpeta + u'.' + archivo + QStringLiteral(".nueva");
}

// Stands while the copies are put in place and until their row is registered: a creation
// stopped meanwhile leaves final copies without a row, which the next one removes.
QString marca(const QString& carpeta, const QString& empresa)
{
    // LimpiarCreacionesInterrumpidas cuts the company's name out by the lengths of these two fixed
    // parts, so a change here must be made there too.
    return carpeta + QStringLiteral(".ZANT_Empresa_") + empresa + QStringLiteral(".creando");
}

// Accepts letters of any alphabet and decimal digits; Roman numeral signs such as Ⅳ and others
// such as ½ or ² are turned down. The name becomes part of file names, so dots and slashes must
// not get through.
bool esLetraODigito(QChar c)
{
    return c.isLetterOrNumber() && c.category() != QChar::Number_Letter && c.category() != QChar::Number_Other;
}

// Also removes the companions a copy may have left. A stale "-journal" matters because SQLite
// could replay it into a later file of the same name; a file that is missing is simply passed
// over.
void quitar(const QString& ruta)
{
    for (const char* resto : {"", ".parcial", "-journal"})
        QFile::remove(ruta + QLatin1String(resto));
}

bool estaRegistrada(const QSqlDatabase& cnn, const QString& empresa)
{
    return db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Tbl_app_empresas WHERE upper(Empresa) = upper(:e)"),
                      {{QStringLiteral("e"), empresa}})
               .toInt() > 0;
}

bool tieneTabla(const QSqlDatabase& copia, const QString& tabla)
{
    if (db::isServer(copia))
        return db::scalar(copia,
                          QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = :s "
                                         "AND lower(table_name) = lower(:t)"),
                          {{QStringLiteral("s"), db::serverSchema(copia)}, {QStringLiteral("t"), tabla}})
                   .toInt() > 0;
    return db::scalar(copia,
                      QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(:t)"),
                      {{QStringLiteral("t"), tabla}})
               .toInt() > 0;
}

// Empties the listed tables the copy has; a table of a part of the system not yet installed
// there is passed over.
void vaciar(const QSqlDatabase& copia, const QStringList& tablas)
{
    for (const QString& tabla : tablas) {
        // A table name cannot be a bound parameter, so it is put into the text; the names come
        // from the fixed lists in this code.
        if (tieneTabla(copia, tabla))
            db::exec(copia, QStringLiteral("DELETE FROM %1").arg(tabla));
    }
}

// `lugar`: the copy's file, or on the database server the company's database that file names.
void limpiarPrincipal(const QString& archivo, const TOpcionesDeEmpresa& opciones, db::Placement lugar)
{
    {
        const QSqlDatabase copia = db::openConnection(
            CnnMultiEmpresa, db::buildConnectionRule(archivo, PasswordDeBase(TipoBase::Principal)), lugar);
        core::GuardarRegistro(copia, [&](core::TDocumentoAbierto&) {
            if (!opciones.CopiarHistorial) {
                vaciar(copia, TablasDeOperacion());
                db::exec(copia, QStringLiteral("UPDATE tbl_app_consecutivos SET Notas = 1"));
            }
            // Copied products keep their data but start with no stock, even when the history is
            // copied too; otherwise the catalogues are emptied and the product counter restarts at
            // 1.
            if (opciones.CopiarCatalogos) {
                db::exec(copia, QStringLiteral("UPDATE Tbl_app_Productos SET Existencia = 0"));
            } else {
                vaciar(copia,
                       {QStringLiteral("Tbl_App_Clientes"), QStringLiteral("Tbl_App_Componentes")});
                db::exec(copia, QStringLiteral("UPDATE Tbl_App_Consecutivos SET Productos = 1"));
                vaciar(copia, TablasDeCatalogos());
            }
        });
    }
    // Frees the connection name for the next cleanup and lets go of the file before it is renamed.
    // An exception skips this line, and the catch blocks of the callers close the connection
    // instead.
    db::closeConnection(CnnMultiEmpresa);
}

// Runs the same way whatever the options. The annex database has no cleanup of its own and stays
// as copied.
void limpiarComplementaria(const QString& archivo, db::Placement lugar)
{
    {
        const QSqlDatabase copia = db::openConnection(
            CnnMultiEmpresa, db::buildConnectionRule(archivo, PasswordDeBase(TipoBase::Complementaria)), lugar);
        core::GuardarRegistro(copia, [&](core::TDocumentoAbierto&) {
            // The welcome notices shipped in the databases stay, unread; every other notice goes.
            db::exec(copia, QStringLiteral("DELETE FROM Tbl_App_Avisos WHERE Tipo <> 800"));
            db::exec(copia, QStringLiteral(
                                "UPDATE Tbl_App_Avisos SET Status = 'Sin Leer' WHERE Tipo = 800"));
            vaciar(copia, {QStringLiteral("Tbl_App_Avisos_Eliminados"),
                           QStringLiteral("Tbl_App_AvisosInventarios")});
        });
    }
    db::closeConnection(CnnMultiEmpresa);
}

void registrar(const QSqlDatabase& cnn, const QString& nombre)
{
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(
            cnn,
            QStringLiteral(
                "INSERT INTO Tbl_app_empresas (Empresa, BaseDeDatos) VALUES (:empresa, :base)"),
            {{QStringLiteral("empresa"), nombre},
             {QStringLiteral("base"), ArchivoPrincipalDeEmpresa(nombre)}});
    });
}

// On the database server the company is a database of its own: a dump of the main company's
// three schemas restored into it, cleaned, registered last; dropped again when a step fails.
void crearEnServidor(const QSqlDatabase& cnn, const QString& carpeta, const QString& nombre,
                     const TOpcionesDeEmpresa& opciones)
{
    const QString principal = carpeta + ArchivoPrincipalDeEmpresa(nombre);
    const QString destino = db::serverLocation(principal).database;
    // Refused before the try block, so the undo in its catch cannot reach a database that was
    // already there.
    if (db::serverDatabaseExists(destino))
        throw text::Refusal(QStringLiteral("Ya hay datos de una empresa \"%1\" en el servidor de base de datos; no se "
                                           "pueden reemplazar, por favor captura otro nombre.")
                                .arg(nombre));
    // Its destructor deletes the folder with the dump, on success and on failure alike.
    QTemporaryDir respaldo;
    if (!respaldo.isValid())
        throw files::FileError(QStringLiteral("No se pudo crear una carpeta temporal para copiar la empresa."));
    const QString copia = respaldo.filePath(QStringLiteral("empresa.dump"));
    bool creada = false;
    try {
        db::backupServerSchemas(cnn, {QStringLiteral("public"), QLatin1String(db::companionSchema),
                                      QLatin1String(db::annexSchema)},
                                copia);
        db::createServerDatabase(destino);
        // Set after the creation has succeeded, so the catch block drops the database just when
        // this call made it.
        creada = true;
        db::restoreServerSchemas(destino, copia);
        limpiarPrincipal(principal, opciones, db::Placement::Installation);
        limpiarComplementaria(carpeta + ArchivoComplementarioDeEmpresa(nombre), db::Placement::Installation);
        registrar(cnn, nombre);
    } catch (...) {
        // A cleanup that threw leaves this connection open on the new database, which could stand
        // in the way of dropping it.
        db::closeConnection(CnnMultiEmpresa);
        if (creada) {
            try {
                db::dropServerDatabase(destino);
            } catch (const db::DbError&) {
                // The failure that brought us here is the one to tell.
            }
        }
        throw;
    }
}

} // namespace

QStringList TablasDeOperacion()
{
    return {QStringLiteral("Tbl_app_Activos"), QStringLiteral("Tbl_App_Bancos"),
            QStringLiteral("Tbl_App_CategoriasMateriales"), QStringLiteral("Tbl_App_CFDIs"),
            QStringLiteral("Tbl_App_CorteDeCaja"), QStringLiteral("Tbl_App_Credito"), QStringLiteral("Tbl_App_Kardex"),
            QStringLiteral("Tbl_App_Kardex_OrdenesDeCompra"), QStringLiteral("Tbl_App_KardexApartados"),
            QStringLiteral("Tbl_App_KardexCanceladas"), QStringLiteral("Tbl_App_KardexCFDI"),
            QStringLiteral("Tbl_App_KardexCompras"), QStringLiteral("Tbl_App_KardexCotizaciones"),
            QStringLiteral("Tbl_App_KardexCredito"), QStringLiteral("Tbl_App_KardexRetiros"),
            QStringLiteral("Tbl_App_KardexTraspasos"), QStringLiteral("Tbl_App_Movimientos"),
            QStringLiteral("Tbl_App_MovimientosFinanzas"), QStringLiteral("Tbl_App_MovimientosPasivos"),
            QStringLiteral("Tbl_App_Saldos"), QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra"),
            QStringLiteral("Tbl_App_SaldosApartados"), QStringLiteral("Tbl_App_SaldosCanceladas"),
            QStringLiteral("Tbl_App_SaldosCFDI"), QStringLiteral("Tbl_App_SaldosCompras"),
            QStringLiteral("Tbl_App_SaldosCotizaciones"), QStringLiteral("Tbl_App_SaldosCredito"),
            QStringLiteral("Tbl_App_SaldosTraspasos"), QStringLiteral("Tbl_Hist_Bancos"),
            QStringLiteral("Tbl_Hist_CuentasXPagarXCobrar"), QStringLiteral("Tbl_Hist_Mercancias"),
            QStringLiteral("Tbl_Hist_Pasivos"), QStringLiteral("TblCtrl_CuentasxPagar"),
            QStringLiteral("TblCtrl_KardexCuentasxPagar")};
}

// Tbl_app_Activos is in this list and in TablasDeOperacion, so assets survive when both history
// and catalogues are copied, and not otherwise.
QStringList TablasDeCatalogos()
{
    return {QStringLiteral("Tbl_App_CuentasBancos"), QStringLiteral("Tbl_App_Familias"),
            QStringLiteral("Tbl_App_Materiales"), QStringLiteral("Tbl_App_MaterialesProductos"),
            QStringLiteral("Tbl_App_Productos"), QStringLiteral("Tbl_App_Proveedores"),
            QStringLiteral("Tbl_App_Vendedores"), QStringLiteral("Tbl_app_Activos")};
}

QString RechazoDeNombreDeEmpresa(const QSqlDatabase& cnn, const QString& carpeta, const QString& nombre)
{
    // Checked on its own because all_of is true for an empty name.
    if (nombre.isEmpty())
        return QStringLiteral("Por favor captura el nombre de la empresa");
    if (!std::all_of(nombre.begin(), nombre.end(), esLetraODigito))
        return QStringLiteral("El nombre de la empresa sólo puede tener letras y números, sin espacios ni símbolos, "
                              "por favor corrígelo.");
    // The main company is compared by name as well, so its refusal does not depend on a row in the
    // table.
    if (nombre.compare(QLatin1String(EmpresaPrincipal), Qt::CaseInsensitive) == 0 || estaRegistrada(cnn, nombre))
        return QStringLiteral("Ya existe una empresa con el nombre \"%1\", por favor captura otro.").arg(nombre);
    for (const TArchivoDeEmpresa& archivo : Archivos) {
        if (QFile::exists(carpeta + archivo.Nombre(nombre)))
            return QStringLiteral("Ya hay archivos de una empresa \"%1\" en la carpeta de las bases de datos; no se "
                                  "pueden reemplazar, por favor captura otro nombre.")
                .arg(nombre);
    }
    return {};
}

// Can be run again: files already in the company's report folder are left alone and just the
// missing ones are filled in. False means that the folder could not be made or that at least one
// file failed.
bool PrepararCarpetaDeEmpresa(const QString& raiz, const QString& nombre, const QString& plantillas)
{
    const QString reportes = ArchivoEnCarpeta(raiz, nombre) + QStringLiteral("/Reportes/");
    if (!QDir().mkpath(reportes))
        return false;
    bool completa = true;
    for (const QString& plantilla : QDir(plantillas).entryList(QDir::Files)) {
        // The copy stands before && so that it runs even after an earlier failure.
        if (!QFile::exists(reportes + plantilla))
            completa = RestaurarArchivo(QDir(plantillas).filePath(plantilla), reportes + plantilla) && completa;
    }
    return completa;
}

void LimpiarCreacionesInterrumpidas(const QSqlDatabase& cnn, const QString& carpeta)
{
    const QDir dir(carpeta);
    for (const QString& archivo : dir.entryList({QStringLiteral(".ZANT_Empresa_*.creando")}, QDir::Files | QDir::Hidden)) {
        // 14 is the length of ".ZANT_Empresa_" and 8 that of ".creando":
        // ".ZANT_Empresa_Norte.creando" has 27 characters, so mid(14, 5) gives "Norte".
        const QString empresa = archivo.mid(14, archivo.size() - 14 - 8);
        // With a row the creation had got as far as registering and just the marker was left
        // behind, so the files stay. Without one the final copies are removed, and the marker
        // after them, so that a sweep cut short finds it again.
        if (!estaRegistrada(cnn, empresa)) {
            for (const TArchivoDeEmpresa& a : Archivos)
                quitar(carpeta + a.Nombre(empresa));
        }
        QFile::remove(carpeta + archivo);
    }
    // Temporary copies go whether or not a marker exists, and the trailing * also catches their
    // companions. Hidden has to be asked for, as names with a leading dot are otherwise not
    // listed.
    for (const QString& archivo : dir.entryList({QStringLiteral(".ZANT_*.nueva*")}, QDir::Files | QDir::Hidden))
        QFile::remove(carpeta + archivo);
}

void CrearEmpresa(const QSqlDatabase& cnn, const QString& carpeta, const QString& nombre,
                  const TOpcionesDeEmpresa& opciones)
{
    // Has to come before the name check, which would refuse a name whose files were left by an
    // interrupted creation.
    if (!db::server())
        LimpiarCreacionesInterrumpidas(cnn, carpeta);
    if (const QString rechazo = RechazoDeNombreDeEmpresa(cnn, carpeta, nombre); !rechazo.isEmpty())
        throw text::Refusal(rechazo);
    if (db::server())
        return crearEnServidor(cnn, carpeta, nombre, opciones);

    QStringList colocados; // the final copies this creation put in place
    try {
        for (const TArchivoDeEmpresa& a : Archivos)
            db::backupDatabase(carpeta + a.Nombre(QLatin1String(EmpresaPrincipal)), temporal(carpeta, a.Nombre(nombre)));
        // Cleaned while still under temporary names, so these two copies reach their final names
        // ready for use.
        limpiarPrincipal(temporal(carpeta, ArchivoPrincipalDeEmpresa(nombre)), opciones, db::Placement::Workstation);
        limpiarComplementaria(temporal(carpeta, ArchivoComplementarioDeEmpresa(nombre)), db::Placement::Workstation);

        // Only its name counts: made in one step, and on disk before the first copy is renamed.
        QFile marcaDeCreacion(marca(carpeta, nombre));
        if (!marcaDeCreacion.open(QIODevice::WriteOnly) || ::fsync(marcaDeCreacion.handle()) != 0)
            throw files::FileError(QStringLiteral("No se pudo escribir en la carpeta %1").arg(carpeta));
        marcaDeCreacion.close();
        for (const TArchivoDeEmpresa& a : Archivos) {
            const QString destino = carpeta + a.Nombre(nombre);
            // The name was checked earlier, but a file may have appeared since. Nothing is
            // overwritten, as QFile::rename also refuses an existing target.
            if (QFile::exists(destino) || !QFile::rename(temporal(carpeta, a.Nombre(nombre)), destino))
                throw files::FileError(QStringLiteral("No se pudo colocar la copia %1").arg(destino));
            // Noted after the rename has succeeded, so the undo below cannot delete a file that
            // this call did not place.
            colocados << destino;
        }
        registrar(cnn, nombre);
    } catch (...) {
        db::closeConnection(CnnMultiEmpresa);
        for (const TArchivoDeEmpresa& a : Archivos)
            quitar(temporal(carpeta, a.Nombre(nombre)));
        for (const QString& colocado : colocados)
            quitar(colocado);
        // Removed after the final copies, so an undo cut short leaves the marker for the next
        // sweep.
        QFile::remove(marca(carpeta, nombre));
        throw;
    }
    // A stop between the registration and this line leaves marker and row together, which the next
    // sweep takes for a finished creation.
    QFile::remove(marca(carpeta, nombre));
}

} // namespace zant::core
