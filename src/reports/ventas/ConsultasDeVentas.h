#pragma once

// Pieces the sales reports' statements share.

#include <QString>

// "col DESC" with the rows whose value is empty last: SQLite sorts them last already, the server
// first unless told.
QString OrdenDescendenteVaciosAlFinal(const QString& columna);
// "col" ascending with the empty ones first, as SQLite sorts them; the server puts them last
// unless told.
QString OrdenAscendenteVaciosPrimero(const QString& columna);

#include <QList>
#include <QVariantMap>

class QComboBox;

// The user selector of the report screens: "Todos" (0), then every user by name; the list's
// Ids parallel to the entries.
QList<int> LlenarUsuarios(QComboBox* lista);
// Selects the entry of the logged-in user (ConfUsuario); "Todos" stays when the user is not listed.
void ElegirUsuarioActual(QComboBox* lista, const QList<int>& ids);

class QCheckBox;
class QListWidget;

// A check list of the rows of `sql` (Id, Nombre), every entry checked; the Ids parallel to the
// entries.
QList<int> LlenarListaMarcada(QListWidget* lista, const QString& sql);
// "Seleccionar Todos": checking or clearing it checks or clears every entry.
void EnlazarSeleccionarTodos(QCheckBox* todos, QListWidget* lista);
// The checked entries' Ids as bound parameters `prefijo`0, `prefijo`1, ... added to parametros;
// gives ":v0, :v2" for an IN list, empty when nothing is checked.
QString MarcadosComoParametros(const QListWidget* lista, const QList<int>& ids, const QString& prefijo, QVariantMap& parametros);
