#pragma once

#include "platform/net/ConnectionSettings.h"

#include <QString>
#include <memory>

namespace zant::net {

class CurlTransfer;

struct FtpAccount
{
    QString host;
    int port = 21;
    QString user;
    QString password;
    // Active data connections: the server connects back to us; it must do so within this time.
    int acceptTimeoutMs = 60000;
    // A transfer that moves nothing for this long is given up (a stalled peer, not a slow one).
    int readTimeoutMs = 60000;
    ConnectionSettings connection;
};

struct FtpResult
{
    QString error; // empty on success

    bool ok() const { return error.isEmpty(); }
};

// A blocking FTP client in ASCII mode with active data connections, as the catalogue exchange
// between branches speaks it. It logs in as part of connecting and keeps the control connection
// for the calls that follow. Paths are relative to the folder entered with changeDir(). See
// CurlTransfer for the GUI-thread behaviour: the caller guards against re-entry while a call runs.
class FtpClient
{
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects and logs in. A host that is not a plain name or address is refused unsent.
    FtpResult connectTo(const FtpAccount& account);
    bool connected() const { return connected_; }
    void disconnect();

    // Enters a folder below the current one; a missing folder is refused.
    FtpResult changeDir(const QString& folder);
    FtpResult remove(const QString& remoteName);
    FtpResult rename(const QString& from, const QString& to);
    FtpResult store(const QString& localPath, const QString& remoteName);
    // Writes the file beside localPath and puts it in place only when complete.
    FtpResult retrieve(const QString& remoteName, const QString& localPath);

private:
    QByteArray urlOf(const QString& remoteName) const;
    void prepare(const QByteArray& url);
    FtpResult run(const QString& what);

    std::unique_ptr<CurlTransfer> transfer_;
    FtpAccount account_;
    QString folder_; // the folder entered, relative to the login's, "/" separated, no ends
    bool connected_ = false;
};

} // namespace zant::net
