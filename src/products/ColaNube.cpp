/*
 * Records changes for the cloud synchronisation in two ways: by inserting a row into
 * Tbl_Web_Acciones or by setting flags on the changed row to 0. The public functions choose the
 * table name, action and status and pass them to encolar, or pass an UPDATE to limpiarBandera.
 * They work on the connection they receive and open no transaction of their own, so the caller's
 * transaction decides whether the record stays.
 */
#include "products/ColaNube.h"

#include "platform/db/Query.h"
#include "products/EntornoProductos.h"

namespace zant::products {

namespace {

// These words are stored in the queue as they stand and differ from physical names such as
// tbl_app_productos, so renaming one changes what the queue's reader finds. An enumerator without
// a case would be queued with an empty table name.
QString nombreDeTabla(TTablaNube tabla)
{
    switch (tabla) {
    case TTablaNube::Productos:
        return QStringLiteral("Productos");
    case TTablaNube::Componentes:
        return QStringLiteral("Componentes");
    case TTablaNube::SubProductos:
        return QStringLiteral("SubProductos");
    case TTablaNube::Familias:
        return QStringLiteral("Familias");
    case TTablaNube::Proveedores:
        return QStringLiteral("Proveedores");
    case TTablaNube::CodigosDeBarras:
        return QStringLiteral("CodigosDeBarras");
    case TTablaNube::Almacenes:
        return QStringLiteral("Almacenes");
    }
    return {};
}

void encolar(const QSqlDatabase& cnn, const QString& tabla, const QString& accion, const QString& status,
             int registro)
{
    db::exec(cnn,
             QStringLiteral("INSERT INTO Tbl_Web_Acciones (Tabla, Accion, Status, Registro) "
                            "VALUES (:tabla, :accion, :status, :registro)"),
             {{QStringLiteral("tabla"), tabla},
              {QStringLiteral("accion"), accion},
              {QStringLiteral("status"), status},
              {QStringLiteral("registro"), registro}});
}

void limpiarBandera(const QSqlDatabase& cnn, const QString& sql, int id)
{
    db::exec(cnn, sql, {{QStringLiteral("id"), id}});
}

} // namespace

void EncolarBorrado(const QSqlDatabase& cnn, TTablaNube tabla, int registro)
{
    encolar(cnn, nombreDeTabla(tabla), QStringLiteral("B"), QStringLiteral("N"), registro);
}

void EncolarUsuarioGuardado(const QSqlDatabase& cnn, int usuario)
{
    encolar(cnn, QStringLiteral("Tbl_Usuarios"), QStringLiteral("N"), QStringLiteral("0"), usuario);
}

// Status holds the login here, not a state letter, so Tabla and Accion have to be looked at before
// Status is interpreted.
void EncolarUsuarioBorrado(const QSqlDatabase& cnn, int usuario, const QString& login)
{
    encolar(cnn, QStringLiteral("Tbl_Usuarios"), QStringLiteral("B"), login, usuario);
}

bool EncolarNotaNueva(const QSqlDatabase& cnn, int nota)
{
    if (!NubeVentas())
        return false;
    // The note's number goes into the queue row's own Id and Registro is not filled, the reverse
    // of what encolar does.
    db::exec(cnn,
             QStringLiteral("INSERT INTO Tbl_Web_Acciones (Id, Tabla, Accion, Status) "
                            "VALUES (:nota, 'Tbl_App_Saldos', 'N', 'N')"),
             {{QStringLiteral("nota"), nota}});
    return true;
}

// NubeVentas is not consulted, so a note left unqueued while it was off still gets a cancellation
// row.
void EncolarNotaCancelada(const QSqlDatabase& cnn, int nota)
{
    encolar(cnn, QStringLiteral("Tbl_App_Saldos"), QStringLiteral("C"), QStringLiteral("N"), nota);
}

void EncolarPartidaCancelada(const QSqlDatabase& cnn, int partida)
{
    encolar(cnn, QStringLiteral("Tbl_App_Kardex"), QStringLiteral("C"), QStringLiteral("N"), partida);
}

// Marking is repeatable: a product changed five times still has the same two zeros, where queueing
// would leave five rows.
void MarcarProductoCambiado(const QSqlDatabase& cnn, int producto)
{
    limpiarBandera(cnn,
                   QStringLiteral("UPDATE tbl_app_productos SET Sincronizado = 0, ExSincronizado = 0 WHERE Id = :id"),
                   producto);
}

void MarcarFamiliaCambiada(const QSqlDatabase& cnn, int familia)
{
    limpiarBandera(cnn, QStringLiteral("UPDATE tbl_app_familias SET Sincronizado = 0 WHERE Id = :id"), familia);
}

void MarcarProveedorCambiado(const QSqlDatabase& cnn, int proveedor)
{
    limpiarBandera(cnn, QStringLiteral("UPDATE tbl_app_proveedores SET Sincronizado = 0 WHERE Id = :id"),
                   proveedor);
}

} // namespace zant::products
