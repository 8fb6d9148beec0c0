/*
 * Checks the module catalogue of a new installation straight in its main database, with no window
 * involved. The fixture opens that database as the connection "cnn", and Enteros runs a query
 * there and hands back its first column as a set. The tests compare such sets with the expected
 * numbering, expect an empty set where a query looks for bad rows, and match the permissions
 * against the modules.
 */
#include "support/InstallationFixture.h"

#include <QSqlQuery>

#include <set>

using namespace zant::test;

namespace {

class CatalogoDeModulos : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        installation().openMain();
    }

    // A set drops repeated numbers, so duplicates have to be looked for with COUNT(*) instead.
    std::set<int> Enteros(const QString& sql)
    {
        std::set<int> numeros;
        auto q = installation().exec(QStringLiteral("cnn"), sql);
        while (q.next())
            numeros.insert(q.value(0).toInt());
        return numeros;
    }
};

// Numbers no action or screen tests.
bool SinUso(int modulo)
{
    // Nineteen numbers, fourteen in the range and five loose ones, which leaves 389 rows expected
    // between 1 and 408.
    return (modulo >= 123 && modulo <= 136) || modulo == 223 || modulo == 316 || modulo == 317 ||
           modulo == 320 || modulo == 404;
}

TEST_F(CatalogoDeModulos, CadaNumeroQueSeConsultaTieneSuFilaYNingunoMas)
{
    const auto modulos = Enteros(QStringLiteral("SELECT Id FROM tbl_app_modulos"));
    for (int modulo = 1; modulo <= 408; ++modulo) {
        SCOPED_TRACE(modulo);
        EXPECT_EQ(modulos.count(modulo), SinUso(modulo) ? 0u : 1u);
    }
    // The loop stops at 408; the set is sorted, so its last element shows that no higher number
    // exists.
    EXPECT_EQ(*modulos.rbegin(), 408);
}

// The LEFT JOIN keeps an option whose parent has no row, and COALESCE gives it -1, so an orphan is
// reported just like an option hanging from another option.
TEST_F(CatalogoDeModulos, DosNivelesConNombresQueCabenEnLaLista)
{
    // Every option hangs from a top-level module, never from another option.
    EXPECT_TRUE(Enteros(QStringLiteral("SELECT o.Id FROM tbl_app_modulos o "
                                       "LEFT JOIN tbl_app_modulos p ON p.Id = o.Padre "
                                       "WHERE o.Padre <> 0 AND COALESCE(p.Padre, -1) <> 0"))
                    .empty());
    EXPECT_TRUE(Enteros(QStringLiteral("SELECT Id FROM tbl_app_modulos WHERE Nombre IS NULL "
                                       "OR LENGTH(TRIM(Nombre)) = 0 OR LENGTH(Nombre) > 50"))
                    .empty());
    // The settings screen lists a module's options by name: two alike would be one line.
    EXPECT_TRUE(Enteros(QStringLiteral("SELECT MIN(Id) FROM tbl_app_modulos "
                                       "GROUP BY Padre, Nombre HAVING COUNT(*) > 1"))
                    .empty());
    // The second module of each two-module rule of the main window is an option of the first.
    const std::pair<int, int> reglas[] = {{14, 19}, {14, 85}, {51, 52}, {51, 59}, {51, 105},
                                          {72, 73}, {72, 74}, {81, 82}, {81, 83}, {110, 111}, {110, 114}};
    for (const auto& [padre, opcion] : reglas) {
        SCOPED_TRACE(opcion);
        EXPECT_EQ(installation()
                      .scalar(QStringLiteral("cnn"), QStringLiteral("SELECT Padre FROM tbl_app_modulos WHERE Id = :id"),
                              {{QStringLiteral("id"), opcion}})
                      .toInt(),
                  padre);
    }
}

TEST_F(CatalogoDeModulos, ElAdministradorTieneCadaModuloUnaVez)
{
    EXPECT_EQ(Enteros(QStringLiteral("SELECT Modulo FROM tbl_app_permisos WHERE Usuario = 1")),
              Enteros(QStringLiteral("SELECT Id FROM tbl_app_modulos")));
    // The sets above would hide a module granted twice. This count covers the rows of all users,
    // so a permission for anyone else breaks it too.
    EXPECT_EQ(installation().scalar(QStringLiteral("cnn"), QStringLiteral("SELECT COUNT(*) FROM tbl_app_permisos")),
              installation().scalar(QStringLiteral("cnn"), QStringLiteral("SELECT COUNT(*) FROM tbl_app_modulos")));
}

} // namespace
