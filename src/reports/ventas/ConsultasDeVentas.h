#pragma once

// Pieces the sales reports' statements share.

#include <QString>

// "col DESC" with the rows whose value is empty last: SQLite sorts them last already, the server
// first unless told.
QString OrdenDescendenteVaciosAlFinal(const QString& columna);

#include <QList>

class QComboBox;

// The user selector of the report screens: "Todos" (0), then every user by name; the list's
// Ids parallel to the entries.
QList<int> LlenarUsuarios(QComboBox* lista);
