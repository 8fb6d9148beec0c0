#pragma once

#include <QString>

struct ssl_ctx_st;

namespace zant::test {

// A self-signed CA and a server certificate it signed for "localhost" and 127.0.0.1, made once
// per test run and written to temporary PEM files.
class TestCertificates
{
public:
    static const TestCertificates& instance();

    QString caPath() const { return caPath_; }
    QString certPath() const { return certPath_; }
    QString keyPath() const { return keyPath_; }

    // A TLS server context with the server certificate and key, shared by the fakes.
    ssl_ctx_st* serverContext() const { return serverContext_; }

private:
    TestCertificates();

    QString caPath_;
    QString certPath_;
    QString keyPath_;
    ssl_ctx_st* serverContext_ = nullptr;
};

} // namespace zant::test
