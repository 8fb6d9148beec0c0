#pragma once

// The record of changes that the cloud synchronisation outside the system picks up: rows of
// Tbl_Web_Acciones and the Sincronizado flags. Writers call these inside the transaction of the
// change they record, so a change and its queue row land together.

#include <QSqlDatabase>
#include <QString>

namespace zant::products {

// Catalogue rows whose deletion is queued ("B"), by the kind the queue names them.
enum class TTablaNube { Productos, Componentes, SubProductos, Familias, Proveedores, CodigosDeBarras, Almacenes };

void EncolarBorrado(const QSqlDatabase& cnn, TTablaNube tabla, int registro);

// A user saved or whose permissions changed; a user deleted (Status carries the login name).
void EncolarUsuarioGuardado(const QSqlDatabase& cnn, int usuario);
void EncolarUsuarioBorrado(const QSqlDatabase& cnn, int usuario, const QString& login);

// A new sale note, only while ConfNubeVentas is "1"; true when a row was written.
bool EncolarNotaNueva(const QSqlDatabase& cnn, int nota);
// A cancelled note and a returned or cancelled sale line are always queued.
void EncolarNotaCancelada(const QSqlDatabase& cnn, int nota);
void EncolarPartidaCancelada(const QSqlDatabase& cnn, int partida);

// Changed catalogue rows: their flags are cleared instead of queueing a row.
void MarcarProductoCambiado(const QSqlDatabase& cnn, int producto); // Sincronizado and ExSincronizado
void MarcarFamiliaCambiada(const QSqlDatabase& cnn, int familia);
void MarcarProveedorCambiado(const QSqlDatabase& cnn, int proveedor);

} // namespace zant::products
