#pragma once

// A workstation of the test's installation in a child process: its connections, a session and
// the shared wait window; and a dialog handler that answers every box, so that a run goes on.

#include "core/Sesion.h"
#include "platform/ui/Dialogs.h"

#include <QString>

namespace zant::test {

class CajaDePrueba
{
public:
    // bases: the main, companion and annex files, separated by commas.
    CajaDePrueba(const QString& raiz, const QString& compartido, const QString& bases, const QString& ca);
    ~CajaDePrueba();

    TSesion sesion;

private:
    core::TSesionInstalada instalada_;
};

// Every message is answered (a question with `respuesta` when it offers it); the run goes on.
class SinCajasDeDialogo : public ui::DialogHandler
{
public:
    explicit SinCajasDeDialogo(std::optional<ui::DialogResult> respuesta = std::nullopt);
    ~SinCajasDeDialogo() override;
    ui::DialogAnswer handle(const ui::DialogRequest& r) override;

private:
    std::optional<ui::DialogResult> respuesta_;
};

} // namespace zant::test
