#pragma once

// The run's state that every service and screen reads: the settings fields, the named settings,
// the current user and company, the folders, the money formats and the flags handed between
// screens. The main window owns the program's session; a test builds and installs its own, so that
// no service needs a main window. The connections stay reachable by their names (core/Conexiones.h).

#include "core/ConfiguracionNumerada.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// The folder texts are local paths, each ending with '/'.
class TSesion : public TCamposConfiguracion
{
public:
    TSesion();
    ~TSesion();
    TSesion(const TSesion&) = delete;
    TSesion& operator=(const TSesion&) = delete;

    // Created once the connections are open, by the main window's creation step.
    std::unique_ptr<TSistema> Configuracion;
    // Set by the login and the change of user.
    std::unique_ptr<TUsuario> UsuarioActual;
    int ConfUsuario = 0;
    // Who works now, as documents store it: the logged-in user, else ConfUsuario.
    int IdUsuario() const;
    QString NombreUsuario;
    // Set by the login: 0 and false for the main company.
    int IdEmpresa = 0;
    bool Multiempresa = false;
    QString RutaServer;             // the database folder (line 0 of BaseDeDatos.ini)
    QString RutaServerArchivos;     // the shared files folder (line 0)
    QString RutaServerMultiEmpresa; // product pictures: the database folder, or its company folder
    QString RutaSistema;            // the program folder, or its company folder; report templates
    QString TipoConn;               // line 1 of BaseDeDatos.ini
    QString VersionSoft;
    QString FormatoMoneda;    // "0.00"
    QString FormatoMonedaSQL; // "#,##0.00" with its double quotes, inside statement texts
    int DesdeVentas = 0;      // 1 while invoicing was opened from the sales screen
    bool cortecaja = false;   // the cash cut was opened from the sales screen
    // The lines of BaseDeDatos.ini as read at start-up.
    QStringList Memo2;

    // The single-screen flags by the system's names (ConfOpen, ComprasOpen, FamiliasOpen,
    // ConfRecOpen, ProveedoresOpen): set by the opening action, cleared by the screen as it closes
    // (core::PantallaUnicaCerrada).
    bool PantallaUnicaAbierta(const QString& bandera) const { return pantallasUnicas_.value(bandera); }
    void PonerPantallaUnicaAbierta(const QString& bandera, bool abierta) { pantallasUnicas_.insert(bandera, abierta); }

private:
    QHash<QString, bool> pantallasUnicas_;
};

namespace zant::core {

// The installed session: the main window's, or a test's. Throws std::logic_error when none is.
TSesion& Sesion();
bool HaySesion();

// For a single screen's destructor: clears its flag in the installed session, if there is one
// (the main window's session goes before its child windows).
void PantallaUnicaCerrada(const QString& bandera);

// Installs the session for its own lifetime; the one installed before comes back after.
class TSesionInstalada
{
public:
    explicit TSesionInstalada(TSesion& sesion);
    ~TSesionInstalada();
    TSesionInstalada(const TSesionInstalada&) = delete;
    TSesionInstalada& operator=(const TSesionInstalada&) = delete;

private:
    TSesion* sesion_;
    TSesion* anterior_;
};

} // namespace zant::core
