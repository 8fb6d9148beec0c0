#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zant::files {

// The installation settings: the file ZANT_Instalacion.conf in the installation root, lines
// `key=value` in UTF-8, '#' starts a comment. Database passwords, service addresses, API keys and
// the installation key live here, never in the code. A missing file means every value is its
// shipped default. Comments and the order of the lines survive a save.
class InstallSettings
{
public:
    static constexpr const char* fileName = "ZANT_Instalacion.conf";

    // The settings of the current installation root, loaded on first use and again after each
    // setInstallRoot(). Throws FileError when the file exists but cannot be read.
    static InstallSettings& instance();

    // The shipped defaults of the running program, returned for keys the file does not hold.
    static void registerDefaults(const QList<QPair<QString, QString>>& defaults);

    // The value in the file, else the registered default, else empty. Keys are case-sensitive.
    QString value(const QString& key) const;
    // Keys present in the file, in file order.
    QStringList keys() const;

    // Changes the value in memory; save() writes it. Throws FileError for a key or value that
    // could not be written back as one line.
    void setValue(const QString& key, const QString& value);
    // Writes the file (mode 0600) through a temporary file and a rename. Throws FileError.
    void save();

    QString filePath() const;

private:
    InstallSettings() = default;
    void loadFrom(const QString& root);
    static QString pathIn(const QString& root);

    mutable QMutex mutex_;
    QString root_;
    quint64 generation_ = 0;
    bool loaded_ = false;
    QStringList lines_;                 // the file as read, comments included
    QHash<QString, qsizetype> keyLine_; // key -> index in lines_ of its last occurrence
};

} // namespace zant::files
