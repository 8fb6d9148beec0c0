/*
 * Checks how the installation's key=value settings file is found, read, changed and saved, and
 * which conditions must raise a FileError. Each test works in a temporary install root, writes the
 * file's raw bytes when it needs one, and then asks InstallSettings::instance() for the result.
 * The instance is shared by the process and keeps what it has read until setInstallRoot() is
 * called, so a file has to be written before the first instance() call, or the root set again
 * afterwards. The check of access rights runs in a child process, because a test run as root would
 * be refused nothing.
 */
#include "platform/files/InstallSettings.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TemporaryInstallRoot.h"

using namespace zant::files;

namespace {

class InstallSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString settingsPath() const { return dir.filePath(QLatin1String(InstallSettings::fileName)); }
    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, not
    // the test that called it. Opening with WriteOnly empties a file that already exists.
    void writeSettingsFile(const QByteArray& content) const
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void expectLoadErrorNamingFile() const
    {
        try {
            InstallSettings::instance();
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(settingsPath())) << e.what();
        }
    }

    // The tests count on installRoot() already pointing here when their body starts.
    zant::testing::TemporaryInstallRoot dir;
};

// Root reads every file, so a check of rights runs in a child process that has given root's
// rights up (user nobody); the child's exit code is the check's result.
int inUnprivilegedChild(const std::function<int()>& check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Without root there is nothing to give up, and the check runs as the current user.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            // The order matters: once setuid has succeeded the process may no longer change its
            // groups, so the groups go first and the user last. _exit ends the child without
            // running the exit handlers or flushing the stream buffers it copied from the parent.
            if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                ::_exit(3);
        }
        ::_exit(check());
    }
    int status = 0;
    // The exit code has a meaning only if the child ended by itself; a failed fork or a child
    // killed by a signal gives -1, which no check returns.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// What QFile reports for mode 0600 of a file of the current user.
constexpr QFileDevice::Permissions privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

TEST_F(InstallSettingsTest, RootHasTrailingSeparatorAndDefaultsToProgramFolder)
{
    EXPECT_EQ(installRoot(), QDir(dir.path()).absolutePath() + u'/');
    // An empty root selects the folder of the program.
    setInstallRoot(QString());
    EXPECT_EQ(installRoot(), QCoreApplication::applicationDirPath() + u'/');
}

TEST_F(InstallSettingsTest, MissingFileGivesRegisteredDefaults)
{
    InstallSettings::registerDefaults({{"PruebaServidor", "https://ejemplo.mx/api"}});
    const InstallSettings& settings = InstallSettings::instance();
    EXPECT_EQ(settings.value("PruebaServidor"), "https://ejemplo.mx/api");
    EXPECT_EQ(settings.value("ClaveQueNadieRegistro"), QString());
    // keys() lists what the file holds; a registered default gives a value but no key.
    EXPECT_TRUE(settings.keys().isEmpty());
}

TEST_F(InstallSettingsTest, ReadsKeysCommentsAndKeepsValuesAsTheyStand)
{
    InstallSettings::registerDefaults({{"PruebaVacia", "por omisión"}});
    // The byte order mark must go before the "#" is looked for, or the first line would turn into
    // a key. A line is split at its first "=": the key loses the spaces around it, while the value
    // keeps its own "=" and trailing spaces and loses only the line end. A line without "=" gives
    // no key.
    writeSettingsFile("\xEF\xBB\xBF# comentario=no es clave\r\n"
                      "  PruebaClave =valor con = y espacios  \r\n"
                      "\r\n"
                      "PruebaVacia=\r\n"
                      "PruebaRepetida=primero\n"
                      "PruebaRepetida=último\n"
                      "línea sin signo\n");
    const InstallSettings& settings = InstallSettings::instance();
    EXPECT_EQ(settings.value("PruebaClave"), "valor con = y espacios  ");
    EXPECT_EQ(settings.value("PruebaVacia"), QString()) << "a value in the file beats the default";
    EXPECT_EQ(settings.value("PruebaRepetida"), "último");
    EXPECT_EQ(settings.value("pruebaclave"), QString()) << "keys are case-sensitive";
    // Keys come in file order, and the repeated one is listed once although its last value wins.
    EXPECT_EQ(settings.keys(), QStringList({"PruebaClave", "PruebaVacia", "PruebaRepetida"}));
}

TEST_F(InstallSettingsTest, SaveRoundTripsWithPrivateModeAndKeepsComments)
{
    writeSettingsFile("# Servidor de timbrado\nPruebaUrl=https://viejo.mx\n");
    // Starts from a file that others may read, so that save() has to tighten the mode and not just
    // keep it.
    QFile::setPermissions(settingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    InstallSettings& settings = InstallSettings::instance();
    settings.setValue("PruebaUrl", "https://nuevo.mx");
    settings.setValue("PruebaContraseña", "año=ñ ");
    settings.save();

    EXPECT_EQ(QFile::permissions(settingsPath()), privateMode);
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The changed key stays on its line, the new key goes to the end, and the comment is
    // untouched.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "# Servidor de timbrado\nPruebaUrl=https://nuevo.mx\nPruebaContraseña=año=ñ \n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({InstallSettings::fileName}))
        << "no temporary file is left behind";

    // Another root, then back: the file is read again.
    QTemporaryDir other;
    setInstallRoot(other.path());
    // The other folder has no settings file, so nothing of the first root may show through.
    EXPECT_EQ(InstallSettings::instance().value("PruebaUrl"), QString());
    setInstallRoot(dir.path());
    EXPECT_EQ(InstallSettings::instance().value("PruebaContraseña"), "año=ñ ");

    // Setting the same root again reads a file changed meanwhile.
    writeSettingsFile("PruebaUrl=https://otro.mx\n");
    // The file already says otro.mx, but instance() still answers from what it read before.
    EXPECT_EQ(InstallSettings::instance().value("PruebaUrl"), "https://nuevo.mx");
    setInstallRoot(dir.path());
    EXPECT_EQ(InstallSettings::instance().value("PruebaUrl"), "https://otro.mx");
}

TEST_F(InstallSettingsTest, NewFileIsCreatedPrivate)
{
    InstallSettings& settings = InstallSettings::instance();
    settings.setValue("PruebaClave", "x");
    settings.save();
    EXPECT_EQ(QFile::permissions(settingsPath()), privateMode);
}

TEST_F(InstallSettingsTest, KeysAndValuesThatWouldBreakTheFileAreRefused)
{
    InstallSettings& settings = InstallSettings::instance();
    // Written out, each of these would read back as something else: the leading space would be
    // trimmed, "Cla=ve" would become the key "Cla", "#Clave" a comment, and the line break would
    // split the entry in two.
    for (const QString key : {"", " Clave", "Cla=ve", "#Clave", "Cla\nve"})
        EXPECT_THROW(settings.setValue(key, "x"), FileError) << key.toStdString();
    // Accepted, this value would add a line of its own to the file and so set a second key.
    EXPECT_THROW(settings.setValue("PruebaClave", "uno\nOtraClave=dos"), FileError);
    EXPECT_EQ(settings.value("OtraClave"), QString());
}

TEST_F(InstallSettingsTest, FolderOrDanglingLinkInPlaceOfTheFileIsAnErrorNamingIt)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(InstallSettings::fileName));
    expectLoadErrorNamingFile();
    // Frees the name for the link. The next check also requires instance() to throw again: a load
    // that failed must not count as done.
    ASSERT_TRUE(QDir(dir.path()).rmdir(InstallSettings::fileName));

    // A link to a share that is not mounted must not pass for "no settings".
    ASSERT_TRUE(QFile::link(dir.filePath("no-montado/x.conf"), settingsPath()));
    // QFile::exists() follows links and answers false here, so existence alone cannot tell this
    // from a missing file.
    expectLoadErrorNamingFile();
}

TEST_F(InstallSettingsTest, FileOrFolderWithoutPermissionIsAnErrorNamingIt)
{
    writeSettingsFile("PruebaClave=x\n");
    // The unprivileged user is neither owner nor in the group, so it needs the rights for others
    // to get through the folder to the file.
    const QFileDevice::Permissions enterable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther;
    const struct
    {
        const char* what;
        QFileDevice::Permissions file;
        QFileDevice::Permissions folder;
    } cases[] = {
        {"file that may not be read", QFileDevice::WriteOwner, enterable},
        // Not even looked at: it must not pass for a missing file and its defaults.
        {"folder that may not be entered", QFileDevice::ReadOwner | QFileDevice::WriteOwner,
         QFileDevice::ReadOwner | QFileDevice::WriteOwner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file's mode goes first: once the folder is closed, a user other than root cannot
        // reach the file by its path.
        ASSERT_TRUE(QFile::setPermissions(settingsPath(), c.file));
        ASSERT_TRUE(QFile::setPermissions(dir.path(), c.folder));
        // Whatever instance() loads stays in the child, so the next case starts with nothing read.
        const int result = inUnprivilegedChild([this] {
            try {
                InstallSettings::instance();
                return 1;
            } catch (const FileError& e) {
                return e.message().contains(settingsPath()) ? 0 : 2;
            }
        });
        // Restored before the result is judged, so that the next case and the removal of the
        // folder can get in again.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), enterable));
        EXPECT_EQ(result, 0) << "1: no error, 2: the message does not name the file, "
                                "3: the rights could not be dropped";
    }
}
