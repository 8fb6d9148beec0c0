/*
 * Runs libcurl transfers one at a time on a reusable easy handle and turns each outcome into an
 * error text. The constructor and reset() both put the shared options in place through
 * applyBaseOptions(); a client then sets its own options on handle() and calls perform(). On the
 * GUI thread perform() steps the transfer through a multi handle and lets Qt work in between;
 * elsewhere it blocks inside libcurl. When the easy handle is null the set-up methods do nothing
 * and perform() reports the failure.
 */
#include "platform/net/CurlTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>

namespace zant::net {

namespace {

constexpr int EventIntervalMs = 50;

void initialiseCurlOnce()
{
    // Transfers run without curl's signal handling (they may run on worker threads), so a peer
    // that drops a TLS connection would otherwise end the whole program with SIGPIPE.
    static const bool sinSigpipe = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    // A function static is initialised once even if several threads construct transfers together,
    // and the constructor calls this before it asks for an easy handle.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)sinSigpipe;
    (void)initialised;
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Gives 30000 for 0 or -5 and keeps 1500 as it is. It returns long because curl_easy_setopt is
// variadic and reads a long for these options.
long effectiveTimeout(int ms)
{
    return ms > 0 ? ms : DefaultTimeoutMs;
}

} // namespace

bool CurlStringList::append(const QByteArray& item)
{
    // A failed append returns null and leaves the old list intact, so list_ is replaced only on
    // success and the destructor still frees what was there.
    curl_slist* grown = curl_slist_append(list_, item.constData());
    if (grown)
        list_ = grown;
    return grown != nullptr;
}

CurlTransfer::CurlTransfer(const char* allowedProtocols) : allowedProtocols_(allowedProtocols)
{
    initialiseCurlOnce();
    easy_ = curl_easy_init();
    applyBaseOptions();
}

CurlTransfer::~CurlTransfer()
{
    if (easy_)
        curl_easy_cleanup(easy_);
    if (multi_)
        curl_multi_cleanup(multi_);
}

void CurlTransfer::reset()
{
    if (!easy_)
        return;
    // The reset also wipes the error buffer and protocol options, so the base options must follow
    // at once.
    curl_easy_reset(easy_);
    applyBaseOptions();
}

void CurlTransfer::applyBaseOptions()
{
    if (!easy_)
        return;
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, allowedProtocols_);
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols_);
    // The programs talk to the addresses in their settings, never through a proxy that happens
    // to be set in the environment.
    curl_easy_setopt(easy_, CURLOPT_PROXY, "");
    apply(ConnectionSettings{});
}

void CurlTransfer::apply(const ConnectionSettings& settings)
{
    if (!easy_)
        return;
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, effectiveTimeout(settings.connectTimeoutMs));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, effectiveTimeout(settings.totalTimeoutMs));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundlePath.isEmpty()) {
        const QByteArray path = settings.caBundlePath.toLocal8Bit();
        curl_easy_setopt(easy_, CURLOPT_CAINFO, path.constData()); // libcurl copies the text
    }
}

QString CurlTransfer::perform()
{
    if (!easy_)
        return QStringLiteral("No se pudo iniciar la conexión.");
    // The buffer may still hold the text of an earlier failure, and libcurl does not fill it for
    // every error.
    errorBuffer_[0] = '\0';
    const CURLcode code = onGuiThread() ? performProcessingEvents() : curl_easy_perform(easy_);
    if (code == CURLE_OK)
        return {};
    const QString detail = QString::fromUtf8(errorBuffer_).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
}

CURLcode CurlTransfer::performProcessingEvents()
{
    if (!multi_)
        multi_ = curl_multi_init();
    CURLM* multi = multi_;
    if (!multi || curl_multi_add_handle(multi, easy_) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;

    CURLcode result = CURLE_OK;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    int running = 1;
    while (running) {
        CURLMcode step = curl_multi_perform(multi, &running);
        // The wait ends early when a socket is ready, so it bounds a step at about 50 ms without
        // slowing a busy transfer.
        if (step == CURLM_OK && running)
            step = curl_multi_poll(multi, nullptr, 0, EventIntervalMs, nullptr);
        if (step != CURLM_OK) {
            // A multi error has no easy code of its own; this one marks the failure, and the text
            // copied below is what perform() shows.
            result = CURLE_RECV_ERROR;
            qstrncpy(errorBuffer_, curl_multi_strerror(step), CURL_ERROR_SIZE);
            break;
        }
        // The clock decides, not the number of steps: a fast transfer loops many times within 50
        // ms.
        if (sinceEvents.elapsed() >= EventIntervalMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, EventIntervalMs);
            sinceEvents.restart();
        }
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_ && result == CURLE_OK)
            result = message->data.result;
    }
    // The easy handle must leave the multi handle after success and failure alike, or the next
    // call could not add it again.
    curl_multi_remove_handle(multi, easy_);
    return result;
}

bool isPlainHostName(const QString& host)
{
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'_')
            return false;
    }
    return !host.isEmpty();
}

} // namespace zant::net
