// "Complemento INE": its lists, which fields each choice shows, and "Limpiar".
#include "invoicing/screen/ComplementoINE.h"
#include "support/Control.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using zant::test::Control;

namespace {

// Drives the dialog through its controls, found by object name, and reads the outcome back through
// DatosINE(). Each test gets its own dialog, shown in SetUp because a child of a hidden window
// never reports itself visible. A test picks entries with Elegir, compares Visibles() with the
// expected four flags, then checks the data. Choices build on the earlier ones in the same test,
// so the order of the steps is part of what is tested.
class ComplementoINETest : public ::testing::Test
{
protected:
    void SetUp() override { dialogo.show(); }

    QComboBox* Lista(const char* nombre) { return Control<QComboBox>(dialogo, nombre); }
    QLineEdit* Caja(const char* nombre) { return Control<QLineEdit>(dialogo, nombre); }
    // Selects by text, so a test doesn't depend on positions. findText gives -1 for a missing
    // text, and setting that index would quietly clear the list; the assertion stops this helper
    // first, though the calling test goes on.
    void Elegir(const char* lista, const QString& texto)
    {
        const int i = Lista(lista)->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        Lista(lista)->setCurrentIndex(i);
    }
    // Which of the four optional fields are shown: national Id, entity, scope, entity's Id.
    std::vector<bool> Visibles()
    {
        return {Caja("TxtContaNacional")->isVisible(), Lista("CmbEntidad")->isVisible(), Lista("CmbAmbito")->isVisible(),
                Caja("TxtContaEstatal")->isVisible()};
    }

    TFrmComplementoINE dialogo;
};

} // namespace

TEST_F(ComplementoINETest, SusListasAceptanSoloSusValoresYEmpiezanSinEleccion)
{
    const struct
    {
        const char* lista;
        QStringList valores;
    } listas[] = {{"CmbPRoceso", {"Ordinario", "Precampaña", "Campaña"}},
                  {"CmbComite", {"Ejecutivo Nacional", "Ejecutivo Estatal", "Directivo Estatal"}},
                  {"CmbAmbito", {"Local", "Federal"}}};
    for (const auto& l : listas) {
        QStringList valores;
        for (int i = 0; i < Lista(l.lista)->count(); ++i)
            valores << Lista(l.lista)->itemText(i);
        // Comparing whole lists catches a missing, extra or reordered entry.
        EXPECT_EQ(valores, l.valores) << l.lista;
        // A combo box normally selects its first item when it is filled, so index -1 has to be set
        // up by the dialog.
        EXPECT_EQ(Lista(l.lista)->currentIndex(), -1);
        EXPECT_FALSE(Lista(l.lista)->isEditable());
    }
    EXPECT_EQ(Lista("CmbEntidad")->count(), 32);
    EXPECT_EQ(Lista("CmbEntidad")->itemText(0), "AGU");
    EXPECT_EQ(Lista("CmbEntidad")->itemText(31), "ZAC");
    EXPECT_EQ(Visibles(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(dialogo.DatosINE().Presente());
}

TEST_F(ComplementoINETest, CadaEleccionMuestraSusCampos)
{
    Elegir("CmbPRoceso", "Ordinario");
    Elegir("CmbComite", "Ejecutivo Nacional");
    EXPECT_EQ(Visibles(), (std::vector<bool>{true, false, false, false}));
    // The spaces around the number are dropped on reading: " 123 " comes back as "123".
    Caja("TxtContaNacional")->setText(" 123 ");
    EXPECT_EQ(dialogo.DatosINE().IdContabilidad, "123");

    // The committee becomes a state one: the national Id goes, emptied; the entity and its Id come.
    Elegir("CmbComite", "Ejecutivo Estatal");
    EXPECT_EQ(Visibles(), (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(Caja("TxtContaNacional")->text().isEmpty());

    // Only the process changes here: the scope appears and the two fields of the state committee
    // stay.
    Elegir("CmbPRoceso", "Campaña");
    EXPECT_EQ(Visibles(), (std::vector<bool>{false, true, true, true}));
    Elegir("CmbEntidad", "JAL");
    Elegir("CmbAmbito", "Federal");
    Caja("TxtContaEstatal")->setText("456");
    const zant::invoicing::TDatosINE datos = dialogo.DatosINE();
    EXPECT_EQ(datos.TipoProceso, "Campaña");
    EXPECT_EQ(datos.TipoComite, "Ejecutivo Estatal");
    EXPECT_EQ(datos.ClaveEntidad, "JAL");
    EXPECT_EQ(datos.Ambito, "Federal");
    EXPECT_EQ(datos.IdContabilidadEntidad, "456");

    // Back to an ordinary process of a directive committee: scope and entity's Id go, emptied.
    Elegir("CmbComite", "Directivo Estatal");
    Elegir("CmbPRoceso", "Ordinario");
    EXPECT_EQ(Visibles(), (std::vector<bool>{false, true, false, false}));
    // The scope was "Federal" while shown; hiding it must empty it, or a value the user can't see
    // would go into the data.
    EXPECT_EQ(dialogo.DatosINE().Ambito, "");
    EXPECT_EQ(dialogo.DatosINE().IdContabilidadEntidad, "");
    // The entity stayed visible through both changes, so its choice survives.
    EXPECT_EQ(dialogo.DatosINE().ClaveEntidad, "JAL");
}

TEST_F(ComplementoINETest, LimpiarVaciaLasEleccionesYDejaLoQueSeVe)
{
    Elegir("CmbPRoceso", "Precampaña");
    Elegir("CmbComite", "Ejecutivo Estatal");
    Elegir("CmbEntidad", "MEX");
    Elegir("CmbAmbito", "Local");
    Caja("TxtContaEstatal")->setText("789");
    // Taken before the click, since the choices that decided these flags are about to be cleared.
    const std::vector<bool> antes = Visibles();
    Control<QPushButton>(dialogo, "BtnLimpiar")->click();
    EXPECT_EQ(Visibles(), antes);
    for (const char* lista : {"CmbPRoceso", "CmbComite", "CmbEntidad", "CmbAmbito"})
        EXPECT_EQ(Lista(lista)->currentIndex(), -1) << lista;
    EXPECT_TRUE(Caja("TxtContaEstatal")->text().isEmpty());
    EXPECT_FALSE(dialogo.DatosINE().Presente());

    // A process with no committee: a complement whose committee is empty.
    Elegir("CmbPRoceso", "Ordinario");
    // The process alone is enough for the complement to count as present.
    EXPECT_TRUE(dialogo.DatosINE().Presente());
    EXPECT_EQ(dialogo.DatosINE().TipoComite, "");
}
