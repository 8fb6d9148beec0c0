#pragma once

// A test installation with the main, companion and annex connections of the program open and a
// session of user 1 (every right), for the customer windows and their rules; no main window.

#include "core/Sesion.h"
#include "support/InstallationFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QVariantMap>

#include <memory>

namespace zant::test {

class ClientesFixture : public InstallationFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A customer row: Id, Nombre and the given columns.
    void Cliente(int id, const QString& nombre, const QVariantMap& columnas = {});
    void En(const QString& sql, const QVariantMap& params = {});
    QVariant Valor(const QString& sql, const QVariantMap& params = {});

    // Lets the event loop run until the condition holds (at most a few seconds).
    template <typename Condicion>
    static bool Esperar(Condicion condicion)
    {
        QDeadlineTimer limite(5000);
        while (!condicion() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condicion();
    }

    // Return on a control, as the user presses it.
    static void Enter(QWidget* control)
    {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &enter);
    }

    TSesion sesion;

private:
    std::unique_ptr<core::TSesionInstalada> instalada_;
};

} // namespace zant::test
