#pragma once

// A CUPS server of a test's own: a private cupsd on a loopback port with its own folders and a
// queue whose device is a file. The jobs stay in its spool folder (PreserveJobFiles), where the
// test reads what the printer would have received. A child process started with IniciarHijo
// prints there.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zant::test {

// Runs a program to its end; its output, stdout and stderr together.
QString Ejecutar(const QString& programa, const QStringList& argumentos, int* codigo = nullptr);

class ServidorCups
{
public:
    // Starts cupsd with the queue `cola`; false (and why) when it cannot.
    bool Iniciar(QString& porque, const QString& cola = QStringLiteral("ZantTickets"));
    ~ServidorCups();

    QString Servidor() const { return QStringLiteral("127.0.0.1:%1").arg(puerto_); }
    QString Log() const;
    // The documents the queue received, oldest first.
    QStringList Documentos() const;

private:
    QTemporaryDir carpeta_;
    QProcess cupsd_;
    int puerto_ = 0;
};

// Starts this test executable as a child in `modo` with its libcups pointed at the server from
// the start (it takes this process's environment).
void IniciarHijo(QProcess& hijo, const ServidorCups& cups, const char* modo, const QStringList& argumentos);

} // namespace zant::test
