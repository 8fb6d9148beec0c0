#pragma once

#include "platform/net/ConnectionSettings.h"

#include <QString>
#include <curl/curl.h>

namespace zant::net {

// One libcurl easy handle with the options every transfer of ours shares: no signals, no proxy
// taken from the environment, only the protocols the client allows, time-outs and verified TLS.
//
// perform() blocks the calling thread. On the GUI thread it drives the transfer with curl multi
// and processes Qt events about every 50 ms so that windows keep painting; the caller must guard
// its handler against re-entry while the call is running (a click may arrive meanwhile).
// A libcurl string list (header lines, recipients) freed with its owner. libcurl does not copy
// it: it must outlive the transfer that uses it.
class CurlStringList
{
public:
    CurlStringList() = default;
    ~CurlStringList() { curl_slist_free_all(list_); }
    CurlStringList(const CurlStringList&) = delete;
    CurlStringList& operator=(const CurlStringList&) = delete;

    // False when libcurl could not take the item.
    bool append(const QByteArray& item);
    curl_slist* list() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

class CurlTransfer
{
public:
    // allowedProtocols: libcurl's list, e.g. "http,https".
    explicit CurlTransfer(const char* allowedProtocols);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Null when libcurl could not create a handle; perform() then reports it.
    CURL* handle() const { return easy_; }

    // Back to the shared options, keeping the open connections for the next transfer.
    void reset();
    void apply(const ConnectionSettings& settings);

    // Empty on success, otherwise libcurl's error text.
    QString perform();

private:
    void applyBaseOptions();
    CURLcode performProcessingEvents();

    CURL* easy_ = nullptr;
    // Kept for the life of the transfer so that its connection cache survives between calls.
    CURLM* multi_ = nullptr;
    const char* allowedProtocols_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

// A server name that can go into a URL as it is: ASCII letters, digits, '.', '-' and '_' only.
bool isPlainHostName(const QString& host);

} // namespace zant::net
