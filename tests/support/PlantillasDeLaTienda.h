#pragma once

// The shipped report templates copied into an installation's Reportes folder, as the demo
// installation lays them out.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>

namespace zant::test {

inline void CopiarPlantillas(const QString& raiz)
{
    QDir().mkpath(raiz + QStringLiteral("Reportes"));
    const QDir plantillas(QStringLiteral(ZANT_SOURCE_DIR "/templates"));
    // Copied beside and renamed over: tests running at once may lay out the same folder.
    const QString propio = QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    for (const QString& nombre : plantillas.entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        const QString destino = raiz + QStringLiteral("Reportes/") + nombre;
        QFile::remove(destino + propio);
        ASSERT_TRUE(QFile::copy(plantillas.filePath(nombre), destino + propio));
        ASSERT_EQ(std::rename(QFile::encodeName(destino + propio).constData(), QFile::encodeName(destino).constData()), 0)
            << destino.toStdString();
    }
}

} // namespace zant::test
