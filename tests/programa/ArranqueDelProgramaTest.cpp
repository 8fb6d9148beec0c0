#include "CoreFixture.h"

#include "core/Inicio.h"
#include "programa/RegistroDeCarpetas.h"
#include "support/DialogScript.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::test;

namespace {

// The program's start-up with every folder registered, as its main() does it.
class ArranqueDelPrograma : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        programa::RegistrarCarpetas();
    }
};

TEST_F(ArranqueDelPrograma, CancelarElAccesoTerminaElPrograma)
{
    DialogScript guion;
    // The windows of the start-up table already exist, hidden, when the login is shown.
    QStringList creadas;
    guion.expectModal(QStringLiteral("FrmLogin")).rejectModal([&](QDialog*) {
        for (const auto* ventana : QApplication::topLevelWidgets())
            if (!ventana->isVisible())
                creadas << ventana->objectName();
    });
    EXPECT_EQ(EjecutarZantCaja(*qApp), 0);
    EXPECT_TRUE(creadas.contains(QStringLiteral("FrmPrevisualizacion"))) << creadas.join(u',').toStdString();
    EXPECT_TRUE(creadas.contains(QStringLiteral("FrmEnviarCorreo"))) << creadas.join(u',').toStdString();
}

} // namespace
