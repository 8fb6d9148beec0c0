/*
 * Streams Qt strings and byte arrays in quotes, and a string list in braces with each item printed
 * by the string overload.
 */
#pragma once

// Lets GoogleTest show Qt texts readably when an expectation fails.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The separator precedes each item but the first, so an empty list prints as {}.
        if (i)
            *out << ", ";
        PrintTo(texts[i], out);
    }
    *out << '}';
}
