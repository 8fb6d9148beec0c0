#pragma once

// A distribution folder and a user's home for the installer's tests: SetupFiles/ laid out as the
// build lays it out (its prepared BaseDeDatos.ini, installation settings and desktop entry, the
// shipped templates and databases), with small stand-ins for the programs and pictures: each
// program is a script that writes the folder it runs in to "corrio.txt" there. The home's name
// holds blanks, quotes, '$' and '%', which the desktop entries must carry.

#include "deploy/Instalacion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zant::test {

class TDistribucion
{
public:
    // `conOrigen` false: a distribution folder without SetupFiles.
    explicit TDistribucion(bool conOrigen = true);

    // SetupFiles/, Raiz = <home>/ZANT_Caja_8, the desktop and the applications menu of the home.
    deploy::TInstalacion Instalacion() const;

    QString Origen() const { return origen_; }
    QString Casa() const { return casa_; }
    QString Raiz() const { return casa_ + QStringLiteral("/ZANT_Caja_8"); }

    // What a program stand-in writes, run in `carpeta`.
    static QByteArray Programa();

private:
    QTemporaryDir dir_;
    QString origen_;
    QString casa_;
};

// Every file under `carpeta`, relative to it, sorted.
QStringList ArchivosBajo(const QString& carpeta);

// A desktop entry's value of `clave` in its [Desktop Entry] group, with the string escapes undone;
// the program and arguments of its Exec= as the format quotes them.
QString ValorDeEntrada(const QByteArray& entrada, const QString& clave);
QStringList ArgumentosDeExec(const QString& exec);

} // namespace zant::test
