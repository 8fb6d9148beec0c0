/*
 * Keeps the settings file as its list of lines plus an index from key to line, so a change touches
 * one line and a save writes the others back. instance() loads the file again when the root
 * generation has moved, which drops changes not yet saved. Lookups try the file first and then the
 * registered defaults, which are shared by the process under their own mutex. setValue() changes
 * only memory until save() is called.
 */
#include "platform/files/InstallSettings.h"

#include "platform/files/FileContent.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/TextLines.h"

#include <QFile>
#include <QMutexLocker>

#include <cerrno>
#include <sys/stat.h>

namespace zant::files {

namespace {

QHash<QString, QString>& registeredDefaults()
{
    static QHash<QString, QString> defaults;
    return defaults;
}

QMutex& defaultsMutex()
{
    static QMutex mutex;
    return mutex;
}

// The key of a `key=value` line, or an empty text for comments, blanks and lines without '='.
QString keyOfLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return {};
    // The first '=' ends the key, so `a=b=c` has the key `a` and the value `b=c`.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

// Only a file that is not there means "no settings". One that cannot even be looked at (a folder
// the user may not enter) or a link to nothing is an error, or the program would run on the
// shipped defaults.
bool isMissing(const QString& path)
{
    struct stat entry;
    // lstat looks at the link itself, so a link to nothing counts as present and fails later, when
    // it is read.
    return ::lstat(QFile::encodeName(path).constData(), &entry) != 0 && errno == ENOENT;
}

} // namespace

InstallSettings& InstallSettings::instance()
{
    static InstallSettings settings;
    // Taken before the root is read: if the root changes in between, the older number is stored
    // and the next call loads again.
    const quint64 generation = installRootGeneration();
    QMutexLocker lock(&settings.mutex_);
    if (!settings.loaded_ || settings.generation_ != generation) {
        settings.loadFrom(installRoot());
        settings.generation_ = generation;
    }
    return settings;
}

void InstallSettings::registerDefaults(const QList<QPair<QString, QString>>& defaults)
{
    QMutexLocker lock(&defaultsMutex());
    for (const auto& [key, value] : defaults)
        registeredDefaults().insert(key, value);
}

void InstallSettings::loadFrom(const QString& root)
{
    root_ = root;
    // Stays false until the load is complete, so after a read that throws the next instance()
    // tries again.
    loaded_ = false;
    lines_.clear();
    keyLine_.clear();

    const QString path = pathIn(root);
    if (isMissing(path)) {
        loaded_ = true;
        return;
    }
    QString text = QString::fromUtf8(readFileContent(path));
    // The mark would otherwise become part of the first key. It is not written back by save().
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    lines_ = splitLines(text);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString key = keyOfLine(lines_[i]);
        // insert() overwrites, so the last duplicate wins: with `a=1` at index 0 and `a=2` at
        // index 3, the index holds 3.
        if (!key.isEmpty())
            keyLine_.insert(key, i);
    }
    loaded_ = true;
}

QString InstallSettings::value(const QString& key) const
{
    {
        QMutexLocker lock(&mutex_);
        const auto found = keyLine_.constFind(key);
        if (found != keyLine_.cend()) {
            const QString& line = lines_[*found];
            // The value is not trimmed: `key= x` gives " x". A key present with nothing after '='
            // gives an empty text, not the default.
            return line.mid(line.indexOf(u'=') + 1);
        }
    }
    // The first lock is already released here, so the two mutexes are not held together.
    QMutexLocker lock(&defaultsMutex());
    return registeredDefaults().value(key);
}

QStringList InstallSettings::keys() const
{
    QMutexLocker lock(&mutex_);
    QStringList result;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString key = keyOfLine(lines_[i]);
        // Lists a duplicated key once, at the line whose value is in force.
        if (!key.isEmpty() && keyLine_.value(key) == i)
            result.append(key);
    }
    return result;
}

void InstallSettings::setValue(const QString& key, const QString& value)
{
    const auto breaksLine = [](const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); };
    // Each refused form would be read back differently: outer blanks are trimmed, a leading '#'
    // makes a comment, and an '=' cuts the key short.
    if (key.trimmed() != key || key.isEmpty() || key.startsWith(u'#') || key.contains(u'=') ||
        breaksLine(key))
        throw FileError(QStringLiteral("La clave «%1» no es válida para la configuración de la "
                                       "instalación")
                            .arg(key));
    if (breaksLine(value))
        throw FileError(
            QStringLiteral("El valor de «%1» no puede contener saltos de línea").arg(key));

    QMutexLocker lock(&mutex_);
    const QString line = key + u'=' + value;
    const auto found = keyLine_.constFind(key);
    if (found != keyLine_.cend()) {
        // Earlier duplicates of the key stay as they are, since only the indexed line counts.
        lines_[*found] = line;
    } else {
        // The size before the append is the index the new line will get.
        keyLine_.insert(key, lines_.size());
        lines_.append(line);
    }
}

void InstallSettings::save()
{
    QMutexLocker lock(&mutex_);
    QByteArray content;
    for (const QString& line : std::as_const(lines_))
        content += line.toUtf8() + '\n';
    writeFileAtomically(pathIn(root_), content, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString InstallSettings::filePath() const
{
    QMutexLocker lock(&mutex_);
    return pathIn(root_);
}

QString InstallSettings::pathIn(const QString& root)
{
    return root + QLatin1String(fileName);
}

} // namespace zant::files
