/*
 * Reads the notices address and key once, at construction; an existing TDataModule1 does not
 * follow later setting changes.
 */
#include "core/DataModule.h"

#include "platform/files/InstallSettings.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1()
{
    const auto& ajustes = zant::files::InstallSettings::instance();
    URLAWS = ajustes.value(QString::fromLatin1(ClaveUrlAvisos));
    AUTHAWS = QStringLiteral("X-API-KEY:") + ajustes.value(QString::fromLatin1(ClaveApiKeyAvisos));
}
