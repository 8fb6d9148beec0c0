/*
 * Moves, deletes and renames files on an FTP server through libcurl, with one request per call.
 * Each operation checks its names, calls prepare() with a URL that urlOf() builds from the account
 * and the entered folder, adds its own options and ends in run(). prepare() resets the handle each
 * time, so options do not carry over while the open connection does. connectTo() has to come
 * first, because it stores the account behind both the URL and the login. The current folder is
 * kept in folder_ on this side and travels in each URL.
 */
#include "platform/net/FtpClient.h"

#include "platform/net/CurlTransfer.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace zant::net {

namespace {

struct FileUpload
{
    QFile* file;
};

// Returning 0 at the end of the file ends the upload. A read error aborts the transfer instead, so
// that it does not pass for a shorter file.
size_t readFileUpload(char* buffer, size_t size, size_t count, void* user)
{
    const qint64 read = static_cast<FileUpload*>(user)->file->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// Any count other than the one offered makes libcurl fail the transfer, so a full disk shows up as
// an error from run().
size_t writeDownload(char* data, size_t size, size_t count, void* user)
{
    const qint64 length = qint64(size * count);
    return static_cast<QSaveFile*>(user)->write(data, length) == length ? size_t(length) : 0;
}

// A name goes into the commands of the control connection: no line breaks, no folder parts.
bool isPlainRemoteName(const QString& name)
{
    // "a b.txt" passes; "a/b.txt", ".." and an empty name do not. DELE, RNFR and RNTO carry the
    // name as it is, and a line break there would end the command early.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\r') && !name.contains(u'\n') &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

FtpResult refused(const QString& name)
{
    return {QStringLiteral("El nombre \"%1\" no es válido en el servidor FTP.").arg(name)};
}

} // namespace

FtpClient::FtpClient() : transfer_(std::make_unique<CurlTransfer>("ftp")) {}

FtpClient::~FtpClient() = default;

// Each folder part is encoded separately so that the slashes between them stay separators: folder
// "datos/sur" and name "a b.txt" give the path datos/sur/a%20b.txt. An empty name leaves the path
// ending in "/", which addresses the folder itself. The empty folder is skipped because splitting
// it would still yield one empty part and a stray slash.
QByteArray FtpClient::urlOf(const QString& remoteName) const
{
    QByteArray path;
    if (!folder_.isEmpty()) {
        for (const QString& part : folder_.split(u'/'))
            path += QUrl::toPercentEncoding(part) + '/';
    }
    path += QUrl::toPercentEncoding(remoteName);
    return "ftp://" + account_.host.toLatin1() + ':' + QByteArray::number(account_.port) + '/' + path;
}

// The order matters: the reset clears the previous call's options, apply() sets the shared
// time-outs, and the lines below then override the total one.
void FtpClient::prepare(const QByteArray& url)
{
    transfer_->reset();
    transfer_->apply(account_.connection);
    CURL* curl = transfer_->handle();
    if (!curl)
        return;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData()); // libcurl copies the texts
    const QByteArray user = account_.user.toUtf8();
    const QByteArray password = account_.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-"); // active mode, on the control connection's address
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(account_.acceptTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
    // Only a stall ends a transfer: a large catalogue on a slow line may take long as a whole.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 0L);
    // Together these two options end a transfer that stays below 1 byte per second for the given
    // time. The division drops fractions, so 60000 ms gives 60 s and 500 ms would give 0, which
    // switches the check off; qMax raises that to 1 s.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(qMax(1, account_.readTimeoutMs / 1000)));
}

FtpResult FtpClient::run(const QString& what)
{
    const QString error = transfer_->perform();
    if (error.isEmpty())
        return {};
    return {QStringLiteral("%1: %2").arg(what, error)};
}

FtpResult FtpClient::connectTo(const FtpAccount& account)
{
    // Any earlier session ends first, so a refused host or port leaves the client disconnected.
    disconnect();
    if (!isPlainHostName(account.host.trimmed()))
        return {QStringLiteral("El servidor FTP \"%1\" no es válido.").arg(account.host)};
    if (account.port <= 0 || account.port > 65535)
        return {QStringLiteral("El puerto del servidor FTP \"%1\" no es válido.").arg(account.port)};
    // Stored before prepare(), since both urlOf() and prepare() read account_. The empty name
    // below makes the URL point at the login folder.
    account_ = account;
    account_.host = account.host.trimmed();
    folder_.clear();
    prepare(urlOf({}));
    if (CURL* curl = transfer_->handle())
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); // log in and stay, nothing listed
    const FtpResult result = run(QStringLiteral("No se pudo conectar al servidor FTP"));
    connected_ = result.ok();
    return result;
}

// Without a successful connectTo() there is no session to drop and the handle is kept; the folder
// is cleared in both cases.
void FtpClient::disconnect()
{
    // A fresh handle drops the connection the old one kept.
    if (connected_)
        transfer_ = std::make_unique<CurlTransfer>("ftp");
    connected_ = false;
    folder_.clear();
}

// Goes down one level per call: "datos" and then "sur" lead to "datos/sur", while "datos/sur" in
// one call is refused for its slash.
FtpResult FtpClient::changeDir(const QString& folder)
{
    if (!isPlainRemoteName(folder))
        return refused(folder);
    const QString previous = folder_;
    // The folder changes before the request because urlOf() reads it; if the server refuses, the
    // previous one is restored below.
    folder_ = folder_.isEmpty() ? folder : folder_ + u'/' + folder;
    prepare(urlOf({}));
    if (CURL* curl = transfer_->handle())
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const FtpResult result = run(QStringLiteral("No se pudo entrar a la carpeta \"%1\"").arg(folder));
    if (!result.ok())
        folder_ = previous;
    return result;
}

FtpResult FtpClient::remove(const QString& remoteName)
{
    if (!isPlainRemoteName(remoteName))
        return refused(remoteName);
    CurlStringList commands;
    commands.append("DELE " + remoteName.toUtf8());
    prepare(urlOf({}));
    if (CURL* curl = transfer_->handle()) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        // These commands run after libcurl has entered the URL's folder, so the bare name is
        // looked up there. The list is a local that outlives run(), and the next prepare() clears
        // the handle's pointer to it before any other transfer.
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, commands.list());
    }
    return run(QStringLiteral("No se pudo borrar \"%1\"").arg(remoteName));
}

// Both names are checked before anything is sent, and they belong to the same folder, since
// neither may contain a slash.
FtpResult FtpClient::rename(const QString& from, const QString& to)
{
    if (!isPlainRemoteName(from))
        return refused(from);
    if (!isPlainRemoteName(to))
        return refused(to);
    CurlStringList commands;
    // RNFR names the file and RNTO completes the rename, so they must be sent in this order.
    commands.append("RNFR " + from.toUtf8());
    commands.append("RNTO " + to.toUtf8());
    prepare(urlOf({}));
    if (CURL* curl = transfer_->handle()) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, commands.list());
    }
    return run(QStringLiteral("No se pudo renombrar \"%1\"").arg(from));
}

FtpResult FtpClient::store(const QString& localPath, const QString& remoteName)
{
    if (!isPlainRemoteName(remoteName))
        return refused(remoteName);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("No se pudo leer el archivo \"%1\".").arg(localPath)};
    // The handle keeps a pointer to this local, which must stay alive until run() returns.
    FileUpload upload{&file};
    prepare(urlOf(remoteName));
    if (CURL* curl = transfer_->handle()) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFileUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    }
    return run(QStringLiteral("No se pudo subir \"%1\"").arg(remoteName));
}

FtpResult FtpClient::retrieve(const QString& remoteName, const QString& localPath)
{
    if (!isPlainRemoteName(remoteName))
        return refused(remoteName);
    // QSaveFile writes to a temporary file, so a file already at localPath stays untouched until
    // commit().
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(localPath)};
    prepare(urlOf(remoteName));
    if (CURL* curl = transfer_->handle()) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeDownload);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    }
    const FtpResult result = run(QStringLiteral("No se pudo bajar \"%1\"").arg(remoteName));
    if (!result.ok()) {
        // A broken download is discarded here, so a partial file never replaces the old one.
        file.cancelWriting();
        return result;
    }
    // The commit can fail even after a complete download, for example when the final rename is not
    // possible.
    if (!file.commit())
        return {QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(localPath)};
    return {};
}

} // namespace zant::net
