#pragma once

// A workstation of a test's installation in a child process: its connections on the test's
// files, a session, the wait window, and every message answered so that the run goes on.

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/db/Connection.h"
#include "platform/files/InstallRoot.h"
#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace zant::test {

class CajaDePrueba
{
public:
    // bases: the main, companion and annex files, separated by commas.
    CajaDePrueba(const QString& raiz, const QString& compartido, const QString& bases, const QString& ca)
        : instalada_(sesion)
    {
        files::setInstallRoot(raiz);
        const QStringList archivos = bases.split(u',');
        const char* conexiones[] = {core::CnnPrincipal, core::CnnComplementaria, core::CnnAnexa};
        for (int i = 0; i < 3; ++i)
            db::openConnection(QString::fromLatin1(conexiones[i]), db::buildConnectionRule(archivos.value(i), {}));
        sesion.ConfUsuario = 1;
        sesion.ConfIVA = 16;
        sesion.FormatoMoneda = QStringLiteral("0.00");
        sesion.RutaSistema = raiz;
        sesion.RutaServerArchivos = compartido;
        sesion.Configuracion = std::make_unique<TSistema>();
        FrmTimbrado = new TFrmTimbrado;
        FrmTimbrado->Conexion.caBundlePath = ca;
        FrmTimbrado->Conexion.totalTimeoutMs = 5000;
    }
    ~CajaDePrueba()
    {
        delete FrmTimbrado;
        FrmTimbrado = nullptr;
    }

    TSesion sesion;

private:
    core::TSesionInstalada instalada_;
};

// Every message is answered; the run goes on.
class SinCajasDeDialogo : public ui::DialogHandler
{
public:
    SinCajasDeDialogo() { ui::setDialogHandler(this); }
    ~SinCajasDeDialogo() override { ui::setDialogHandler(nullptr); }
    ui::DialogAnswer handle(const ui::DialogRequest& r) override
    {
        ui::DialogAnswer a;
        a.result = ui::safeAnswer(r.buttons);
        return a;
    }
};

} // namespace zant::test
