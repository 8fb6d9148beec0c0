/*
 * Sets up the state a workstation needs to invoice without a user: install root, three database
 * connections, session values and the global stamping window. The connections are opened before
 * the configuration object and the window are created. The destructor deletes the window and
 * clears its global pointer. A separate dialog handler answers messages for as long as it lives.
 */
#include "CajaDePrueba.h"

#include "core/Conexiones.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/db/Connection.h"
#include "platform/files/InstallRoot.h"

#include <QStringList>

namespace zant::test {

CajaDePrueba::CajaDePrueba(const QString& raiz, const QString& compartido, const QString& bases, const QString& ca)
    : instalada_(sesion)
{
    files::setInstallRoot(raiz);
    const QStringList archivos = bases.split(u',');
    const char* conexiones[] = {core::CnnPrincipal, core::CnnComplementaria, core::CnnAnexa};
    // A list with fewer than three names gives an empty file name here instead of an index out of
    // range.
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

CajaDePrueba::~CajaDePrueba()
{
    delete FrmTimbrado;
    FrmTimbrado = nullptr;
}

SinCajasDeDialogo::SinCajasDeDialogo(std::optional<ui::DialogResult> respuesta) : respuesta_(respuesta)
{
    ui::setDialogHandler(this);
}

SinCajasDeDialogo::~SinCajasDeDialogo()
{
    ui::setDialogHandler(nullptr);
}

ui::DialogAnswer SinCajasDeDialogo::handle(const ui::DialogRequest& r)
{
    ui::DialogAnswer a;
    // The preset answer applies only to Yes/No questions; other button sets get their safe answer.
    a.result = respuesta_ && r.buttons == ui::Buttons::YesNo ? *respuesta_ : ui::safeAnswer(r.buttons);
    return a;
}

} // namespace zant::test
