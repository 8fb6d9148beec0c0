#pragma once

// An FTP server of a test's own: Debian's pyftpdlib on a free loopback port, serving a temporary
// folder that holds "catalogo/", with one user that may read and write. Stopped by its pid when
// the object goes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zant::test {

class ServidorFtp
{
public:
    ~ServidorFtp();

    // False (and why) when it cannot start.
    bool Iniciar(QString& porque);

    quint16 Puerto() const { return puerto_; }
    QString Usuario() const { return QStringLiteral("sucursal"); }
    QString Password() const { return QStringLiteral("cl4ve;ñ"); }
    // The server's root; "catalogo" is inside it.
    QString Raiz() const { return carpeta_.path(); }
    QString Catalogo() const { return carpeta_.filePath(QStringLiteral("catalogo")); }

private:
    QTemporaryDir carpeta_;
    QProcess servidor_;
    quint16 puerto_ = 0;
};

} // namespace zant::test
