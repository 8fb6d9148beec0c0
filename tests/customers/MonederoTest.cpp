/*
 * Checks how a wallet code is built from a format and a counter, how a backup file is named, and
 * how a reset copies the wallets before it deletes them. The code and name tests are plain
 * function calls; the reset tests run on a database seeded with three wallets and compare what is
 * left there with what the backup holds. A last test opens the wallet window and measures its
 * family grid.
 */
#include "ClientesFixture.h"

#include "core/Conexiones.h"
#include "customers/Monedero.h"
#include "customers/MonederoElectronico.h"
#include "platform/text/Refusal.h"

#include "support/TestEngine.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::customers;

namespace {

struct CasoDeCodigo
{
    // In the rows below the four values act as the total length, the identifier's length, its
    // position counted from 1, and the identifier itself.
    TFormatoMonedero formato;
    qint64 consecutivo;
    const char* codigo;
};

TEST(CodigoMonedero, LaPosicionDelIdentificadorYElConsecutivoRellenoConCeros)
{
    // Format {8, 2, 3, "99"} with counter 7 shows all the parts: two filler 1s reach position 3,
    // "99" follows, and the 8 - 2 - 2 = 4 places left hold 0007, giving 11990007.
    const CasoDeCodigo casos[] = {
        // Filler 1 before identifier 7 at position 2, counter 42 on six digits.
        {{8, 1, 2, QStringLiteral("7")}, 42, "17000042"},
        {{8, 1, 2, QStringLiteral("7")}, 43, "17000043"},
        {{8, 2, 1, QStringLiteral("99")}, 7, "99000007"},
        {{8, 2, 3, QStringLiteral("99")}, 7, "11990007"},
        // The counter filling every place left is still its own code.
        {{8, 1, 2, QStringLiteral("7")}, 123456, "17123456"},
        {{13, 3, 1, QStringLiteral("200")}, 1, "2000000000001"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(CodigoMonedero(caso.formato, caso.consecutivo), QLatin1String(caso.codigo))
            << caso.formato.Identificador.toStdString() << " " << caso.consecutivo;
}

// The room for the counter is the length less filler and identifier: 8 - 1 - 1 = 6 digits in the
// first format, 3 - 1 - 2 = 0 in the second. A counter that needs more must be refused, or two
// cards would share a code.
TEST(CodigoMonedero, UnConsecutivoQueYaNoCabeSeRechazaEnVezDeRecortarse)
{
    // Cut on the left, 1234567 and 234567 would both end as "17234567".
    const TFormatoMonedero formato{8, 1, 2, QStringLiteral("7")};
    EXPECT_THROW(CodigoMonedero(formato, 1234567), text::Refusal);
    // An identifier that leaves no place for the counter gives every card one code.
    EXPECT_THROW(CodigoMonedero({3, 2, 2, QStringLiteral("99")}, 1), text::Refusal);
}

TEST(NombreRespaldo, FechaYHoraConElMesAbreviadoEnEspanol)
{
    // The name goes down to the millisecond, so two resets in the same second still get different
    // files.
    EXPECT_EQ(NombreRespaldo(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9, 123))),
              QStringLiteral("ZANT_Caja_03_mar_2024_14_05_09_123.res"));
}

class Reseteo : public test::ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        // Two positive balances and one of zero, so that counting wallets and counting positive
        // wallets give different answers.
        En(QStringLiteral("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cliente, Cantidad) VALUES "
                          "('17000042', 5, 120.5), ('17000043', 6, 0), ('17000044', 7, 30)"));
        En(QStringLiteral("INSERT INTO tbl_app_KardexMonedero (CodigoMonedero, Nota, Tipo, CantidadAbonada, Saldo) "
                          "VALUES ('17000042', 1, 'Abono', 120.5, 120.5)"));
    }
    // A fixed moment makes the backup's file name predictable.
    const QDateTime momento{QDate(2024, 3, 3), QTime(14, 5, 9, 123)};

    // "<code> <balance>" of each wallet in a backup: a copy of the file, or on the server the
    // dump of the schema, read back through pg_restore.
    static QStringList SaldosDelRespaldo(const QString& respaldo)
    {
        QStringList saldos;
        if (test::testsOnServer()) {
            QProcess lectura;
            lectura.start(QStringLiteral("pg_restore"),
                          {QStringLiteral("--data-only"), QStringLiteral("--table=tbl_app_monedero"),
                           QStringLiteral("--file=-"), respaldo});
            // If the dump can't be read, the tool's error text becomes the list's one entry, so
            // the comparison fails and shows the reason.
            if (!lectura.waitForFinished(60000) || lectura.exitCode() != 0)
                return {QString::fromLocal8Bit(lectura.readAllStandardError())};
            // COPY's rows, tab-separated in the table's column order, up to the "\." that ends them.
            const QStringList lineas = QString::fromUtf8(lectura.readAllStandardOutput()).split(u'\n');
            // indexOf with a regular expression wants the whole line to match, hence the closing
            // ".*".
            qsizetype i = lineas.indexOf(QRegularExpression(QStringLiteral("^COPY .*tbl_app_monedero \\(.*")));
            if (i < 0)
                return {};
            // The column order comes from the COPY line itself, from the names between its
            // parentheses, so the reader does not depend on where the table keeps its columns.
            const QStringList columnas = lineas[i].section(u'(', 1).section(u')', 0, 0).split(QStringLiteral(", "));
            const qsizetype codigo = columnas.indexOf(QStringLiteral("codigomonedero"));
            const qsizetype cantidad = columnas.indexOf(QStringLiteral("cantidad"));
            for (++i; i < lineas.size() && lineas[i] != QLatin1String("\\."); ++i) {
                const QStringList campos = lineas[i].split(u'\t');
                // Going through a double gives both engines the same text: "120.50" and "120.5"
                // each print as 120.5.
                saldos << campos.value(codigo) + u' ' + QString::number(campos.value(cantidad).toDouble());
            }
        } else {
            {
                // The connection and its query live in an inner block because Qt wants no object
                // using a connection when removeDatabase drops it.
                QSqlDatabase copia = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("respaldo"));
                copia.setDatabaseName(respaldo);
                if (copia.open()) {
                    QSqlQuery filas(QStringLiteral("SELECT CodigoMonedero, Cantidad FROM Tbl_App_Monedero"), copia);
                    while (filas.next())
                        saldos << filas.value(0).toString() + u' ' + QString::number(filas.value(1).toDouble());
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("respaldo"));
        }
        // Neither way of reading asks for an order, so the rows are sorted before they are
        // compared.
        saldos.sort();
        return saldos;
    }
};

TEST_F(Reseteo, LasCifrasCuentanSoloLosSaldosPositivos)
{
    const TEstadisticasMonedero cifras = EstadisticasMonedero(core::Conexion(core::CnnPrincipal));
    // 120.5 + 30 = 150.5 from two wallets; the one at zero adds to neither figure.
    EXPECT_EQ(cifras.Monederos, 2);
    EXPECT_DOUBLE_EQ(cifras.Pesos, 150.5);
}

TEST_F(Reseteo, RespaldaPrimeroYLuegoBorraSoloLosSaldos)
{
    const QString respaldo = ResetearMonederos(core::Conexion(core::CnnPrincipal), installation().sharedDir(), momento);
    // Folder and name are joined as they are, so the folder passed in has to end in a slash.
    EXPECT_EQ(respaldo, installation().sharedDir() + QStringLiteral("ZANT_Caja_03_mar_2024_14_05_09_123.res"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Monedero")).toInt(), 0);
    // The movement history outlives the reset; just the wallets' rows go.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_KardexMonedero")).toInt(), 1);
    // The copy holds the balances that were deleted.
    EXPECT_EQ(SaldosDelRespaldo(respaldo), (QStringList{"17000042 120.5", "17000043 0", "17000044 30"}));
}

TEST_F(Reseteo, SinRespaldoNoSeBorraNada)
{
    const QString carpetaQueNoExiste = installation().root() + QStringLiteral("NoExiste/");
    // A try block instead of EXPECT_THROW, because the refusal's message is checked as well as its
    // type.
    try {
        ResetearMonederos(core::Conexion(core::CnnPrincipal), carpetaQueNoExiste, momento);
        FAIL() << "the reset went on without its backup";
    } catch (const text::Refusal& rechazo) {
        EXPECT_EQ(rechazo.message(), QStringLiteral("Imposible crear archivo de respaldo, proceso detenido"));
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Monedero")).toInt(), 3);
}

using PantallaMonedero = test::ClientesFixture;

// The window opens at the size its layout asks for: the percentage is in sight beside each
// family's name, not behind a sideways scroll.
TEST_F(PantallaMonedero, ElPorcentajeSeVeJuntoALaFamilia)
{
    En(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Bebidas')"));
    TFrmMonederoElectronico pantalla;
    pantalla.show();
    // Lets the pending layout events run, so the sizes measured below are the final ones.
    QCoreApplication::processEvents();
    auto* rejilla = pantalla.findChild<QTableView*>(QStringLiteral("GridFamilias"));
    ASSERT_NE(rejilla, nullptr);
    // A scroll range of 0 means all the columns fit. A hidden column would also leave nothing to
    // scroll, which is why the width of column 1 is checked next.
    EXPECT_EQ(rejilla->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(rejilla->horizontalHeader()->sectionSize(1), 0);
}

} // namespace
