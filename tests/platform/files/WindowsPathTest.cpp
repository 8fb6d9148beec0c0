/*
 * Checks the translation of Windows path texts into paths of this system, and the search for a
 * file whose name is written in another case. The mapping tests depend on the install root and on
 * the UNC settings that SetUp puts in place, since mapWindowsPath takes only the text and finds
 * the rest in that shared state. The file search needs neither and works on a folder of its own.
 */
#include "platform/files/WindowsPath.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TemporaryInstallRoot.h"

using namespace zant::files;

namespace {

class WindowsPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = installRoot();
        InstallSettings& settings = InstallSettings::instance();
        // The values are set in memory and not saved. One ends in a slash and the other does not,
        // and both must join to the rest of the path with exactly one. The second server name has
        // a dot in it, so the key cannot simply be cut at its dots.
        settings.setValue("UNC.Servidor.Compartido", "/mnt/servidor/compartido/");
        settings.setValue("UNC.srv.local.datos", "/srv/datos");
    }
    zant::testing::TemporaryInstallRoot dir;
    // Ends in a slash, so the expected paths append to it directly.
    QString root;
};

} // namespace

TEST_F(WindowsPathTest, MapsTheSystemsPathTexts)
{
    // The program folder is matched by whole name, in any case and on any of the drives tried:
    // ZANT_Caja_80 is another folder and only loses its drive. A trailing separator is kept if the
    // text has one and not added otherwise, hence root.chopped(1). A text that starts with "/" is
    // already a path here and stays as it is, backslash included, because Linux allows that
    // character in a name.
    const struct
    {
        const char* text;
        QString expected;
    } cases[] = {
        {R"(C:\ZANT_Caja_8\Reportes\NotaMini.fr3)", root + "Reportes/NotaMini.fr3"},
        {R"(d:\zant_caja_8\Compartido\ZANT_Caja.mdb)", root + "Compartido/ZANT_Caja.mdb"},
        {R"(C:\ZANT_Caja_8\)", root},
        {R"(C:\ZANT_Caja_8)", root.chopped(1)},
        {R"(C:\ZANT_Caja_8\Respaldos\)", root + "Respaldos/"},
        {R"(C:\ZANT_Caja_8\\Reportes\\x.fr3)", root + "Reportes/x.fr3"},
        {R"(C:\ZANT_Caja_80\x.txt)", "/ZANT_Caja_80/x.txt"},
        {R"(E:\Respaldos\Caja\)", "/Respaldos/Caja/"},
        {R"(E:\datos.txt)", "/datos.txt"},
        {R"(\\SERVIDOR\compartido\Datos\ZANT_Caja.mdb)",
         "/mnt/servidor/compartido/Datos/ZANT_Caja.mdb"},
        {R"(\\servidor\COMPARTIDO\)", "/mnt/servidor/compartido/"},
        {R"(\\servidor\compartido)", "/mnt/servidor/compartido"},
        {R"(\\SRV.LOCAL\Datos\a.mdb)", "/srv/datos/a.mdb"},
        {R"(.\BaseDeDatos.ini)", "./BaseDeDatos.ini"},
        {R"(Reportes\NotaMini.fr3)", "Reportes/NotaMini.fr3"},
        {"/var/lib/zant/a.mdb", "/var/lib/zant/a.mdb"},
        {R"(/opt/zant\raro)", R"(/opt/zant\raro)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapWindowsPath(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(WindowsPathTest, UnmappedNetworkPrefixIsAnErrorNamingIt)
{
    // The message must quote the prefix as the user wrote it, not in the lower case of the
    // settings keys. With a server and no share there is nothing to look up, and the server alone
    // is named, without its final backslash.
    const struct
    {
        const char* text;
        const char* named;
    } cases[] = {
        {R"(\\OTRO\compartido\a.mdb)", R"(\\OTRO\compartido)"},
        {R"(\\Servidor\Otra\a.mdb)", R"(\\Servidor\Otra)"},
        {R"(\\Servidor)", R"(\\Servidor)"},
        {R"(\\Servidor\)", R"(\\Servidor)"},
    };
    for (const auto& c : cases) {
        try {
            mapWindowsPath(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text << " was mapped";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.named))) << e.what();
        }
    }
}

TEST(FindFileCaseInsensitive, FindsTheFileWhateverTheCaseOfTheText)
{
    QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    ASSERT_TRUE(QDir(base).mkpath("Reportes/Diseños"));
    // Opening creates the files empty, which is enough because only names are searched.
    for (const char* name : {"Reportes/NotaMini.fr3", "Reportes/Diseños/Año.fr3"}) {
        QFile file(base + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    EXPECT_EQ(findFileCaseInsensitive(base + "Reportes/NotaMini.fr3"),
              base + "Reportes/NotaMini.fr3");
    EXPECT_EQ(findFileCaseInsensitive(base + "reportes/notamini.FR3"),
              base + "Reportes/NotaMini.fr3");
    // Folders and file are each matched without regard to case, and Ñ must equal ñ, which a
    // comparison of ASCII letters alone would miss.
    EXPECT_EQ(findFileCaseInsensitive(base + "REPORTES/DISEÑOS/año.fr3"),
              base + "Reportes/Diseños/Año.fr3");
    EXPECT_EQ(findFileCaseInsensitive(base + "reportes/diseños/"), base + "Reportes/Diseños/");
    EXPECT_EQ(findFileCaseInsensitive(base + "reportes/NoExiste.fr3"), QString());
    // A file in the place of a folder gives the same empty result as a missing name.
    EXPECT_EQ(findFileCaseInsensitive(base + "reportes/notamini.fr3/x"), QString());
    EXPECT_EQ(findFileCaseInsensitive(QString()), QString());

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base));
    // A relative text gives a relative result, and a leading "./" is kept.
    EXPECT_EQ(findFileCaseInsensitive("reportes/notamini.fr3"), "Reportes/NotaMini.fr3");
    EXPECT_EQ(findFileCaseInsensitive("./REPORTES/NotaMini.fr3"), "./Reportes/NotaMini.fr3");
    // The current folder belongs to the whole process, so it is put back before the temporary one
    // is removed and other tests run.
    QDir::setCurrent(previous);
}
