#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// How values are written to and read from the databases, so that every statement stores them the
// same way on every engine: dates as sortable text, Yes/No as 1/0, money to four decimals.
namespace zant::db {

inline constexpr char dateTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
inline constexpr char dateFormat[] = "yyyy-MM-dd";

// NULL for an invalid date.
QVariant dbDateTime(const QDateTime& value);
QVariant dbDate(const QDate& value);

// The bounds of a period given by days: `col BETWEEN :desde AND :hasta`.
QString periodStart(const QDate& day);
QString periodEnd(const QDate& day);

int dbBool(bool value);
double dbMoney(double value);

// The values the query helpers bind: dates and times as text, booleans as 1/0, the rest as given.
QVariant toDbValue(const QVariant& value);

// Placeholders for `IN (…)`, one per element: inList("id", 3) = ":id0, :id1, :id2". An empty list
// gives "NULL", which matches nothing. bindList adds the values under the same names.
QString inList(const QString& prefix, qsizetype count);
void bindList(QVariantMap& params, const QString& prefix, const QVariantList& values);

// Non-zero is true (data from Access may hold -1).
bool readBool(const QVariant& value);
// Stored date texts (with or without the time); an invalid QDateTime for NULL or unreadable text.
QDateTime readDateTime(const QVariant& value);
QDate readDate(const QVariant& value);

// The day and the clock a stored value writes, as readDateTime reads them but without placing
// them in the workstation's time zone (which asks the C library for every value): for values that
// are only shown. An invalid date for NULL or unreadable text.
struct DateAndTime
{
    QDate date;
    QTime time;
};
DateAndTime readDateAndTime(const QVariant& value);

// "Contains" pattern for `UPPER(col) LIKE UPPER(:p)` + likeEscape: the user's %, _ and \ match
// themselves.
QString likeContains(const QString& userText);
inline constexpr char likeEscape[] = " ESCAPE '\\'";

// The text as one phrase of a trigram name index (its own quotes doubled): it matches the names
// that contain the text, for `index MATCH :phrase`.
QString trigramPhrase(const QString& text);

} // namespace zant::db
