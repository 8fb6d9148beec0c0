// A whole import through the window: every switch on, a version-6 file and an auto-parts file
// holding every table the steps read, each run listing one row per table and filling the gauge.
#include "VentanaDeImportacion.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace zant::test {
namespace importacion_completa_test {

using importacion::TVentanaDeImportacionJet;

const char* const Interruptores[] = {"TSProductos", "TSClientes", "TSHistorialVentas", "TSUsuarios",
                                     "TSFinanzas",  "TSProduccion", "TSCompras",  "TSHistorialFinanzas"};

class ImportacionCompletaTest : public TVentanaDeImportacionJet
{
protected:
    // Every switch on (the users' one says why user 1 stays), the run of `boton`.
    void ImportarTodo(const char* boton)
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Por seguridad el usuario 1, es decir el administrador, no se "
                                            "modifica, por favor tenlo en cuenta para ingresar de nuevo al "
                                            "sistema, gracias!"));
        for (const char* nombre : Interruptores) {
            if (QLatin1String(nombre) == QLatin1String("TSUsuarios"))
                Control<QCheckBox>(*ventana, nombre)->click();
            else
                Encender(nombre);
        }
        Importar(script, boton);
        ASSERT_EQ(script.pending(), 0) << script.shownTexts().join(u'|').toStdString();
    }

    void EsperarFilasYBarra(int tablas)
    {
        EXPECT_EQ(Lista()->topLevelItemCount(), tablas);
        auto* barra = Control<QProgressBar>(*ventana, "PB1");
        EXPECT_EQ(barra->maximum(), tablas);
        EXPECT_EQ(barra->value(), tablas);
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
            EXPECT_EQ(Lista()->topLevelItem(i)->text(3), QStringLiteral("Terminado con 0 errores."))
                << Lista()->topLevelItem(i)->text(0).toStdString();
    }
};

TEST_F(ImportacionCompletaTest, UnaBaseV6EnteraListaSusCientoDiezTablas)
{
    if (IsSkipped())
        return;
    ImportarTodo("Button1");
    EsperarFilasYBarra(110);
    // A log line per step and per table (the settings' one included), and nothing failed.
    const QByteArray log = BytesDelLog();
    EXPECT_EQ(log.count("//////--------"), 9);
    EXPECT_FALSE(log.contains("Exception class name"));
}

TEST_F(ImportacionCompletaTest, UnaBaseMotoraEnteraListaSusCuarentaYCuatroTablas)
{
    if (IsSkipped())
        return;
    ImportarTodo("Button3");
    EsperarFilasYBarra(44);
    EXPECT_TRUE(ArchivoDeLog().isEmpty());
}

} // namespace importacion_completa_test
} // namespace zant::test
