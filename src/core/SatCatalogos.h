#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Loads SAT's catalogues into the annex database, whose tables db/annex.sql creates. catalogDir
// holds SAT's files as the project keeps them (c_ClaveProdServ.csv.gz, …; a plain .csv is read
// when there is no .gz). Each table is emptied and refilled in one transaction, so a table holds
// either its whole catalogue or what it held before.
//
// only: the tables to load, by name (all when empty). maxRowsPerTable: at most that many rows of
// each file (0: all of them); both let tests build a small annex database quickly.
//
// Throws std::runtime_error, naming the file and the line, when a file is missing or malformed or
// a row is refused by the table; also for a name in only that is not a catalogue table.
void CargarCatalogosSAT(QSqlDatabase db, const QString& catalogDir, const QStringList& only = {},
                        int maxRowsPerTable = 0);
