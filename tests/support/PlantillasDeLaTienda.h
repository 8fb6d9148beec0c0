#pragma once

// The shipped report templates copied into an installation's Reportes folder, as the demo
// installation lays them out.

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace zant::test {

inline void CopiarPlantillas(const QString& raiz)
{
    QDir().mkpath(raiz + QStringLiteral("Reportes"));
    const QDir plantillas(QStringLiteral(ZANT_SOURCE_DIR "/templates"));
    for (const QString& nombre : plantillas.entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        QFile::remove(raiz + QStringLiteral("Reportes/") + nombre);
        ASSERT_TRUE(QFile::copy(plantillas.filePath(nombre), raiz + QStringLiteral("Reportes/") + nombre));
    }
}

} // namespace zant::test
