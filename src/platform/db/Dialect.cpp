/*
 * Rewrites SQL text for the server and reads names out of it, working on a flat list of tokens
 * instead of a parse tree. tokenize cuts a statement so that the tokens joined in order give the
 * same text back; serverSql walks that list and copies what it does not recognise. SelectReader
 * drops the blanks first and calls itself again for subqueries. Nothing is kept between calls and
 * no syntax error is reported: text that fits no pattern passes through or gives an empty result.
 */
#include "platform/db/Dialect.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace zant::db {

namespace {

// Blanks and comments share one kind, so nextSolid and previousSolid step over both. Numbers come
// out as Word because digits are word characters: "1.5" is the Word 1, the Other "." and the Word
// 5.
enum class Kind { Word, Name, Text, Blank, Other };

struct Token
{
    Kind kind;
    QString text;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Words, quoted names, string literals, blanks and comments, and single other characters.
// A parameter (:name) is an Other ':' followed by a Word, which the steps below leave alone.
QList<Token> tokenize(const QString& sql)
{
    // Each pass sets end just past the token that starts at i and then jumps there. end is at
    // least i + 1, so the loop finishes on any input; an unclosed literal, name or comment runs to
    // the end of the text.
    QList<Token> tokens;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        qsizetype end = i + 1;
        Kind kind = Kind::Other;
        if (c == u'\'') {
            // '' inside a literal stands for one quote.
            end = i + 1;
            while (end < sql.size()) {
                if (sql.at(end) == u'\'') {
                    if (end + 1 < sql.size() && sql.at(end + 1) == u'\'') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            kind = Kind::Text;
        } else if (c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            end = sql.indexOf(close, i + 1);
            end = end < 0 ? sql.size() : end + 1;
            kind = Kind::Name;
        } else if (c == u'-' && next == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
            kind = Kind::Blank;
        } else if (c == u'/' && next == u'*') {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
            kind = Kind::Blank;
        } else if (c.isSpace()) {
            while (end < sql.size() && sql.at(end).isSpace())
                ++end;
            kind = Kind::Blank;
        } else if (isWordChar(c)) {
            while (end < sql.size() && isWordChar(sql.at(end)))
                ++end;
            kind = Kind::Word;
        }
        tokens.append({kind, sql.mid(i, end - i)});
        i = end;
    }
    return tokens;
}

// A quoted name has the kind Name and fails here: "like" in quotes is a column, while like and
// LIKE without them are the keyword.
bool is(const Token& t, const char* word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Index of the next token that is not blank, from i on (tokens.size() when none).
qsizetype nextSolid(const QList<Token>& tokens, qsizetype i)
{
    while (i < tokens.size() && tokens[i].kind == Kind::Blank)
        ++i;
    return i;
}

qsizetype previousSolid(const QList<Token>& tokens, qsizetype i)
{
    while (i >= 0 && tokens[i].kind == Kind::Blank)
        --i;
    return i;
}

// Takes whatever nextSolid returns: an index past the last token gives false, so lookups such as
// TEXT, COLLATE, NOCASE can be chained without a check at each step.
bool wordAt(const QList<Token>& tokens, qsizetype i, const char* word)
{
    return i < tokens.size() && is(tokens[i], word);
}

// A quoted name as PostgreSQL reads a plain one.
QString foldedName(const QString& quoted)
{
    // Expects double quotes around the name; serverSql puts [x] and `x` into them first. Doubled
    // quotes are made single before the case changes and doubled again after it. The result stays
    // quoted, which a name with a blank, such as "fecha alta", needs.
    QString inner = quoted.mid(1, quoted.size() - 2);
    if (quoted.front() == u'"')
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    inner = inner.toLower();
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString nameText(const Token& t)
{
    return t.kind == Kind::Name ? t.text.mid(1, t.text.size() - 2) : t.text;
}

QString literal(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

// The table a CREATE TABLE statement makes (its name as written, schema included), else empty.
QString createdTable(const QList<Token>& tokens)
{
    qsizetype i = nextSolid(tokens, 0);
    if (!wordAt(tokens, i, "CREATE"))
        return {};
    i = nextSolid(tokens, i + 1);
    if (wordAt(tokens, i, "TEMP") || wordAt(tokens, i, "TEMPORARY"))
        i = nextSolid(tokens, i + 1);
    if (!wordAt(tokens, i, "TABLE"))
        return {};
    i = nextSolid(tokens, i + 1);
    // The two words after IF are stepped over unread; the third step lands on the name.
    if (wordAt(tokens, i, "IF")) {
        i = nextSolid(tokens, i + 1); // NOT
        i = nextSolid(tokens, i + 1); // EXISTS
        i = nextSolid(tokens, i + 1);
    }
    QString name;
    while (i < tokens.size() && (tokens[i].kind == Kind::Word || tokens[i].kind == Kind::Name
                                 || tokens[i].text == QLatin1String("."))) {
        name += nameText(tokens[i]);
        ++i;
    }
    return name.toLower();
}

// The full-text table of the server: a view that gives the content table's key as rowid, the
// indexed columns, and the view's own name as the column a MATCH names.
QString fullTextView(const QList<Token>& tokens, const QString& name)
{
    // For a table named indice, fts5(Nombre, content='Clientes', content_rowid='Id') gives CREATE
    // VIEW indice AS SELECT Id AS rowid, Nombre, Nombre AS indice FROM Clientes. Without
    // content_rowid the key is rowid.
    QStringList columns;
    QString content;
    QString key = QStringLiteral("rowid");
    qsizetype i = 0;
    while (i < tokens.size() && tokens[i].text != QLatin1String("("))
        ++i;
    QStringList current;
    // Runs at each comma and at the closing bracket, on the tokens gathered since the last one. A
    // single token is a column; three with "=" in the middle are an option, of which content and
    // content_rowid are used. Anything else adds nothing to the view.
    auto flush = [&] {
        if (current.size() == 1) {
            columns << current.front();
        } else if (current.size() == 3 && current[1] == QLatin1String("=")) {
            QString value = current[2];
            if (value.startsWith(u'\'') || value.startsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            if (current[0].compare(QLatin1String("content"), Qt::CaseInsensitive) == 0)
                content = value;
            else if (current[0].compare(QLatin1String("content_rowid"), Qt::CaseInsensitive) == 0)
                key = value;
        }
        current.clear();
    };
    for (++i; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Kind::Blank)
            continue;
        if (t.text == QLatin1String(",") || t.text == QLatin1String(")")) {
            flush();
            if (t.text == QLatin1String(")"))
                break;
            continue;
        }
        current << t.text;
    }
    QStringList selected{key + QStringLiteral(" AS rowid")};
    for (const QString& column : columns)
        selected << column;
    // serverSql turns "indice MATCH :p" into a call with indice as an argument, so the view needs
    // a column of its own name; it repeats the first indexed column.
    if (!columns.isEmpty())
        selected << columns.front() + QStringLiteral(" AS ") + name;
    return QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3").arg(name, selected.join(QStringLiteral(", ")), content);
}

// A SELECT's tokens without blanks, read one query at a time; [begin, end) is one query.
class SelectReader
{
public:
    // Without blanks, tokens that follow each other in the query are neighbours by index, which
    // the tests on i + 1 and end - 2 below rely on.
    SelectReader(const QString& sql, const std::function<QStringList(const QString&)>& tableColumns)
        : tableColumns_(tableColumns)
    {
        for (const Token& t : tokenize(sql))
            if (t.kind != Kind::Blank)
                tokens_.append(t);
    }

    QStringList columns() { return columns(0, tokens_.size()); }

private:
    // What a FROM names: a table (its name) or a subquery (its tokens).
    struct Source
    {
        // Empty for a subquery, which is how expand tells the two apart; begin and end then bound
        // the tokens inside its brackets.
        QString table;
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    bool opens(qsizetype i) const { return tokens_[i].text == QLatin1String("("); }
    bool closes(qsizetype i) const { return tokens_[i].text == QLatin1String(")"); }

    // The ")" that closes the "(" at i (end when unbalanced).
    qsizetype closing(qsizetype i, qsizetype end) const
    {
        int depth = 0;
        for (; i < end; ++i) {
            if (opens(i))
                ++depth;
            else if (closes(i) && --depth == 0)
                return i;
        }
        return end;
    }

    // The first token at depth 0 of [i, end) that is one of `words`, else end.
    qsizetype findWord(qsizetype i, qsizetype end, std::initializer_list<const char*> words) const
    {
        // A bracketed part is jumped over whole, so a FROM or ORDER inside a subquery or call is
        // not mistaken for one of this query.
        for (; i < end; ++i) {
            if (opens(i)) {
                i = closing(i, end);
                continue;
            }
            for (const char* w : words)
                if (is(tokens_[i], w))
                    return i;
        }
        return end;
    }

    // Tells a clause or join word from an alias: in "Clientes C" the C is an alias, in "Clientes
    // LEFT JOIN" the LEFT is not. A comma, bracket or other sign also ends the source.
    static bool endsASource(const Token& t)
    {
        for (const char* w : {"ON", "USING", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "NATURAL", "JOIN", "WHERE",
                              "GROUP", "ORDER", "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT"})
            if (is(t, w))
                return true;
        return t.kind != Kind::Word && t.kind != Kind::Name;
    }

    // Names the columns of the first query in [begin, end): its items stop at FROM, or without one
    // at UNION, EXCEPT, INTERSECT, ORDER or LIMIT, so the second half of a UNION adds no names.
    // The sources are read before the items because a star needs them.
    QStringList columns(qsizetype begin, qsizetype end)
    {
        qsizetype select = begin;
        while (select < end && opens(select)) // "(SELECT ...)" read as the query inside
            ++select;
        if (select >= end || !is(tokens_[select], "SELECT"))
            return {};
        qsizetype i = select + 1;
        if (i < end && (is(tokens_[i], "DISTINCT") || is(tokens_[i], "ALL")))
            ++i;
        const qsizetype from = findWord(i, end, {"FROM", "UNION", "EXCEPT", "INTERSECT", "ORDER", "LIMIT"});
        const QList<QPair<QString, Source>> sources =
            from < end && is(tokens_[from], "FROM") ? sourcesOf(from + 1, end) : QList<QPair<QString, Source>>{};
        QStringList names;
        while (i < from) {
            // Commas inside a call do not split items: "IFNULL(a, 0), b" is two. An unbalanced
            // bracket can leave next at from + 1, hence the qMin.
            qsizetype next = i;
            while (next < from && tokens_[next].text != QLatin1String(",")) {
                if (opens(next))
                    next = closing(next, from);
                ++next;
            }
            names << itemNames(i, qMin(next, from), sources);
            i = next + 1;
        }
        return names;
    }

    // Gives a list, not a map, because a bare star expands the sources in their order. expected is
    // true where a table or subquery may begin: at the start, and after JOIN or a comma. In
    // between, the tokens of ON conditions are skipped, with brackets passed over whole so that
    // the comma in USING (a, b) announces no source.
    QList<QPair<QString, Source>> sourcesOf(qsizetype i, qsizetype end) const
    {
        const qsizetype last = findWord(i, end, {"WHERE", "GROUP", "ORDER", "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT"});
        QList<QPair<QString, Source>> sources;
        bool expected = true;
        while (i < last) {
            if (!expected) {
                if (is(tokens_[i], "JOIN") || tokens_[i].text == QLatin1String(","))
                    expected = true;
                if (opens(i))
                    i = closing(i, last);
                ++i;
                continue;
            }
            Source source;
            QString name;
            if (opens(i)) {
                const qsizetype close = closing(i, last);
                source.begin = i + 1;
                source.end = close;
                i = close + 1;
            } else {
                if (tokens_[i].kind != Kind::Word && tokens_[i].kind != Kind::Name) {
                    ++i;
                    continue;
                }
                source.table = nameText(tokens_[i++]);
                while (i + 1 < last && tokens_[i].text == QLatin1String(".")) { // schema.table
                    source.table += u'.' + nameText(tokens_[i + 1]);
                    i += 2;
                }
                name = source.table.section(u'.', -1);
            }
            if (i < last && is(tokens_[i], "AS"))
                ++i;
            if (i < last && !endsASource(tokens_[i]))
                name = nameText(tokens_[i++]);
            sources.append({name.toLower(), source});
            expected = false;
        }
        return sources;
    }

    // A subquery goes back into columns, so a star over a star is resolved level by level. Without
    // a callback a table gives no names.
    QStringList expand(const Source& source)
    {
        if (!source.table.isEmpty())
            return tableColumns_ ? tableColumns_(source.table) : QStringList{};
        return columns(source.begin, source.end);
    }

    QStringList itemNames(qsizetype begin, qsizetype end, const QList<QPair<QString, Source>>& sources)
    {
        if (begin >= end)
            return {};
        // The star has to end the item: COUNT(*) ends in a bracket and "a * b" in a name, so
        // neither comes here. For "A.*" the sources called a are expanded, for a bare star all of
        // them.
        if (tokens_[end - 1].text == QLatin1String("*")) {
            QStringList names;
            const bool qualified = end - begin >= 3 && tokens_[end - 2].text == QLatin1String(".");
            const QString of = qualified ? nameText(tokens_[end - 3]).toLower() : QString();
            for (const auto& [name, source] : sources)
                if (of.isEmpty() || name == of)
                    names << expand(source);
            return names;
        }
        const auto isName = [&](qsizetype i) { return tokens_[i].kind == Kind::Word || tokens_[i].kind == Kind::Name; };
        if (isName(end - 1)) {
            // "x AS name", "x name" after a call or a name, or a column: "A.Nombre", "Nombre".
            bool column = true;
            // In a plain column names and dots alternate: "A.Nombre" passes, "a + b" fails at its
            // second token. Otherwise the last name counts as an alias when AS, another name or a
            // closing bracket stands before it, as in "COUNT(*) n"; in "a + b" a sign stands
            // there, so b is not taken.
            for (qsizetype i = begin; i < end && column; ++i)
                column = (i - begin) % 2 == 0 ? isName(i) : tokens_[i].text == QLatin1String(".");
            if (column || end - begin == 1 || is(tokens_[end - 2], "AS") || isName(end - 2) || closes(end - 2))
                return {nameText(tokens_[end - 1])};
        }
        QString written;
        for (qsizetype i = begin; i < end; ++i)
            written += tokens_[i].text;
        return {written};
    }

    QList<Token> tokens_;
    // Kept by reference: selectedColumnNames builds the reader as a temporary, so the caller's
    // function outlives it. A reader that is stored could lose it.
    const std::function<QStringList(const QString&)>& tableColumns_;
};

} // namespace

QStringList selectedColumnNames(const QString& sql, const std::function<QStringList(const QString& table)>& tableColumns)
{
    return SelectReader(sql, tableColumns).columns();
}

QStringList statementParameters(const QString& sql)
{
    // The colon must touch the word: "= :id" gives ":id", while in "x::text" two colons stand
    // before text and it is passed over. A literal or comment is a single token, so colons inside
    // it go unseen.
    QStringList names;
    const QList<Token> tokens = tokenize(sql);
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        // "::" is a cast on the server, not a parameter.
        if (tokens[i].kind != Kind::Word || tokens[i - 1].text != QLatin1String(":")
            || (i >= 2 && tokens[i - 2].text == QLatin1String(":")))
            continue;
        const QString name = u':' + tokens[i].text;
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QStringList writtenColumnNames(const QString& sql, const QStringList& reported)
{
    const QList<Token> tokens = tokenize(sql);
    // Both maps lead from the lower-case name to its first spelling in the statement. For "SELECT
    // A.Nombre AS Cliente" the server's cliente is found in aliases and becomes Cliente; a
    // reported nombre would be found in names.
    QHash<QString, QString> aliases;
    QHash<QString, QString> names;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // A parameter's spelling must not stand for a column's: otherwise :NOMBRE ahead of Nombre
        // would name the column NOMBRE.
        if ((t.kind != Kind::Word && t.kind != Kind::Name) || (i > 0 && tokens[i - 1].text == QLatin1String(":")))
            continue;
        const QString name = nameText(t);
        const QString key = name.toLower();
        const qsizetype before = previousSolid(tokens, i - 1);
        if (before >= 0 && is(tokens[before], "AS") && !aliases.contains(key))
            aliases.insert(key, name);
        if (!names.contains(key))
            names.insert(key, name);
    }
    QStringList written;
    written.reserve(reported.size());
    for (const QString& name : reported) {
        const QString key = name.toLower();
        written << aliases.value(key, names.value(key, name));
    }
    return written;
}

QString fullTextTableDeclared(const QString& sql)
{
    const QList<Token> tokens = tokenize(sql);
    qsizetype i = nextSolid(tokens, 0);
    if (!wordAt(tokens, i, "CREATE"))
        return {};
    i = nextSolid(tokens, i + 1);
    if (!wordAt(tokens, i, "VIRTUAL"))
        return {};
    i = nextSolid(tokens, nextSolid(tokens, i + 1) + 1);
    return i < tokens.size() ? nameText(tokens[i]).toLower() : QString();
}

QString serverSql(const QString& sql, const QString& schema)
{
    QList<Token> tokens = tokenize(sql);
    if (const QString virtualTable = fullTextTableDeclared(sql); !virtualTable.isEmpty())
        return fullTextView(tokens, virtualTable);

    // Empty unless the statement is a CREATE TABLE, so it is also the flag for tracking columns
    // below. The schema goes in front because next_key receives the name as text, and
    // resetAutoNumber in Maintenance.cpp files its counter under the same lower-case schema.table
    // form.
    QString table = createdTable(tokens);
    if (!table.isEmpty() && !table.contains(u'.') && !schema.isEmpty())
        table = schema + u'.' + table;

    QString out;
    out.reserve(sql.size() + 32);
    int depth = 0;
    bool insertOrIgnore = false;
    QString column; // the column a CREATE TABLE is defining
    bool columnStart = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Kind::Name) {
            out += t.text.front() == u'`' || t.text.front() == u'[' || t.text.front() == u'"'
                       ? foldedName(t.text.front() == u'"' ? t.text : u'"' + t.text.mid(1, t.text.size() - 2) + u'"')
                       : t.text;
            if (columnStart) {
                column = nameText(t).toLower();
                columnStart = false;
            }
            continue;
        }
        if (t.kind != Kind::Word) {
            if (t.text == QLatin1String("(")) {
                ++depth;
                // In a CREATE TABLE a definition begins after the outer bracket and after each
                // comma at depth 1; the comma in NUMERIC(10, 2) is at depth 2 and begins none.
                columnStart = !table.isEmpty() && depth == 1;
            } else if (t.text == QLatin1String(")")) {
                --depth;
            } else if (t.text == QLatin1String(",") && depth == 1 && !table.isEmpty()) {
                columnStart = true;
            }
            out += t.text;
            continue;
        }
        // Values are bound under the parameter's name, so it is copied unchanged: :like must not
        // become :ILIKE.
        const bool parameter = i > 0 && tokens[i - 1].text == QLatin1String(":");
        if (parameter) {
            out += t.text;
            continue;
        }
        // The first word of a definition is a name even when it reads like a type: a column called
        // real stays real. It is remembered for next_key.
        if (columnStart) {
            columnStart = false;
            column = t.text.toLower();
            out += t.text;
            continue;
        }
        if (is(t, "LIKE")) {
            out += QStringLiteral("ILIKE");
        } else if (is(t, "REAL")) {
            out += QStringLiteral("double precision");
        } else if (is(t, "BLOB")) {
            out += QStringLiteral("bytea");
        } else if (is(t, "TEXT") && wordAt(tokens, nextSolid(tokens, i + 1), "COLLATE")
                   && wordAt(tokens, nextSolid(tokens, nextSolid(tokens, i + 1) + 1), "NOCASE")) {
            // citext is itself blind to case, so COLLATE NOCASE is swallowed with the type: i
            // moves to NOCASE and the loop goes on after it.
            out += QStringLiteral("citext");
            i = nextSolid(tokens, nextSolid(tokens, i + 1) + 1);
        } else if (is(t, "COLLATE") && wordAt(tokens, nextSolid(tokens, i + 1), "NOCASE")) {
            out += QStringLiteral("COLLATE zant.nocase");
            i = nextSolid(tokens, i + 1);
        } else if (is(t, "INTEGER") && !table.isEmpty() && wordAt(tokens, nextSolid(tokens, i + 1), "PRIMARY")
                   && wordAt(tokens, nextSolid(tokens, nextSolid(tokens, i + 1) + 1), "KEY")) {
            // "Id INTEGER PRIMARY KEY" in Clientes with the schema datos gives "Id integer PRIMARY
            // KEY DEFAULT zant.next_key('datos.clientes', 'id')". An AUTOINCREMENT after it is
            // dropped, as the default does the numbering.
            i = nextSolid(tokens, nextSolid(tokens, i + 1) + 1);
            out += QStringLiteral("integer PRIMARY KEY DEFAULT zant.next_key(%1, %2)")
                       .arg(literal(table), literal(column));
            if (const qsizetype after = nextSolid(tokens, i + 1); wordAt(tokens, after, "AUTOINCREMENT"))
                i = after;
        } else if (is(t, "OR") && i >= 2 && is(tokens[previousSolid(tokens, i - 1)], "INSERT")
                   && (wordAt(tokens, nextSolid(tokens, i + 1), "IGNORE"))) {
            insertOrIgnore = true;
            i = nextSolid(tokens, i + 1);
            // "INSERT " stays; drop the blank before the next word.
            i = nextSolid(tokens, i + 1) - 1;
        } else if (is(t, "MATCH")) {
            // column MATCH operand: the operand is one literal or parameter.
            qsizetype start = out.size();
            // The column is already in out, folded if it was quoted, so it is cut back from there:
            // blanks first, then word characters, dots and quotes. "WHERE i.idx MATCH :p" becomes
            // "WHERE zant.fts_match(i.idx, :p)".
            while (start > 0 && out.at(start - 1).isSpace())
                --start;
            qsizetype operandStart = start;
            while (operandStart > 0
                   && (isWordChar(out.at(operandStart - 1)) || out.at(operandStart - 1) == u'.'
                       || out.at(operandStart - 1) == u'"'))
                --operandStart;
            const QString matched = out.mid(operandStart, start - operandStart);
            out.truncate(operandStart);
            qsizetype j = nextSolid(tokens, i + 1);
            QString operand;
            if (j < tokens.size() && tokens[j].text == QLatin1String(":") && j + 1 < tokens.size()) {
                operand = u':' + tokens[j + 1].text;
                // Colon and name are two tokens; j ends on the name so that the loop does not
                // write it a second time.
                j += 1;
            } else if (j < tokens.size()) {
                operand = tokens[j].text;
            }
            out += QStringLiteral("zant.fts_match(%1, %2)").arg(matched, operand);
            i = j;
        } else {
            out += t.text;
        }
    }
    if (insertOrIgnore) {
        // The clause comes last, and a semicolon before it would end the statement too early:
        // "INSERT OR IGNORE INTO t VALUES (1);" becomes "INSERT INTO t VALUES (1) ON CONFLICT DO
        // NOTHING".
        while (!out.isEmpty() && (out.back().isSpace() || out.back() == u';'))
            out.chop(1);
        out += QStringLiteral(" ON CONFLICT DO NOTHING");
    }
    return out;
}

} // namespace zant::db
