#pragma once

#include <QString>

// Installation settings of the maker's cloud notices service.
inline constexpr char ClaveUrlAvisos[] = "URLAvisosZANT";
inline constexpr char ClaveApiKeyAvisos[] = "APIKeyAvisosZANT";

class TDataModule1
{
public:
    // DataModuleCreate: the notices service address and its API-key header from the installation
    // settings.
    TDataModule1();

    QString RutaBaseDeDatos; // the database folder (line 0 of BaseDeDatos.ini), with its separator
    QString URLAWS;          // the notices request is posted here unchanged
    QString AUTHAWS;         // "X-API-KEY:" immediately followed by the key
};

extern TDataModule1* DataModule1;
