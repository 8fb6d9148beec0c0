/*
 * Checks how products get stable numbers when the source's product table has no IdUnico column of
 * its own. The fixture points the install root at a temporary folder and fills an in-memory
 * source; a test wraps that source in TFuenteNumerada and calls Numerar, which keeps the numbering
 * in a file under the root. Leer then serves the numbers as IdUnico, and TBuscadorDeProductos
 * finds products by code through the same wrapper. Without that column, Numerar has to succeed
 * first: until it does, reading by IdUnico and searching both throw DbError.
 */
#include "FuenteEnMemoria.h"

#include "legacyimport/NumeracionDeProductos.h"
#include "platform/db/DbError.h"
#include "platform/files/InstallRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace numeracion_productos_test {

using legacyimport::TBuscadorDeProductos;
using legacyimport::TFuenteNumerada;
using importacion::TFuenteEnMemoria;

class NumeracionDeProductosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        files::setInstallRoot(carpeta.path());
        // No file is created at this path; it serves to derive the name of the numbering file.
        fuente.Ruta(carpeta.path() + QStringLiteral("/respaldos/ZANT_Motora.mdb"));
        Productos({"A-10", "B-7", "C-3"});
    }
    // The install root outlives the fixture, so it is cleared before the temporary folder goes
    // away.
    void TearDown() override { files::setInstallRoot(QString()); }

    // Calling this again replaces the table's rows. There is no IdUnico column here, so the
    // numbers have to come from Numerar.
    void Productos(const QStringList& codigos)
    {
        QList<QVariantList> filas;
        for (const QString& c : codigos)
            filas.append({c, QStringLiteral("Parte ") + c});
        fuente.Tabla("TblCat_Productos", {"Id", "Parte"}, filas);
    }

    // Code and number of each product, in the order of their numbers.
    QStringList Numerados(const TFuenteNumerada& numerada)
    {
        QStringList vistos;
        // The lower-case table name also checks that the wrapper recognises the table whatever its
        // case.
        for (const db::AccessRow& f : numerada.Leer("tblcat_productos", "IdUnico", {}))
            vistos << f.value("Id").toString() + "=" + f.value("IdUnico").toString();
        return vistos;
    }

    QTemporaryDir carpeta;
    TFuenteEnMemoria fuente;
};

TEST_F(NumeracionDeProductosTest, LaPrimeraVezNumeraEnElOrdenDeLaFuenteYDespuesAgregaLosNuevos)
{
    const QString archivo = legacyimport::ArchivoDeNumeracion(fuente.Ruta());
    EXPECT_TRUE(archivo.startsWith(carpeta.path() + "/NumeracionProductos_"));
    {
        TFuenteNumerada numerada(fuente);
        EXPECT_THROW(numerada.Leer("TblCat_Productos", "IdUnico", {}), db::DbError);
        numerada.Numerar();
        EXPECT_EQ(Numerados(numerada), QStringList({"A-10=1", "B-7=2", "C-3=3"}));
    }
    ASSERT_TRUE(QFile::exists(archivo));
    // Again, another scan order and a new code in a case of its own: the same numbers, the new
    // code the next one.
    Productos({"c-3", "D-1", "A-10", "B-7"});
    // A new wrapper over the same path can know the earlier numbers only from the file. "c-3" is
    // scanned first but matches the stored "C-3" and keeps 3, while D-1 takes 4, one past the
    // highest.
    TFuenteNumerada otra(fuente);
    otra.Numerar();
    EXPECT_EQ(Numerados(otra), QStringList({"A-10=1", "B-7=2", "c-3=3", "D-1=4"}));

    const TBuscadorDeProductos buscador(otra);
    ASSERT_TRUE(buscador.Buscar("a-10").has_value());
    EXPECT_EQ(buscador.Buscar("a-10")->IdUnico.toLongLong(), 1);
    // The number is the stored one, but the rest of the row is the source's current text, hence
    // the lower-case "c-3".
    EXPECT_EQ(buscador.Buscar("C-3")->Parte, "Parte c-3");
    EXPECT_FALSE(buscador.Buscar("Z-9").has_value());
    // The other tables are the source's own.
    fuente.Tabla("TblCat_Marcas", {"Id", "Marca"}, {{2, "Nissan"}, {1, "Ford"}});
    // The table was added after the wrapper was made and is still found. Ordering by Id puts Ford
    // (1) ahead of Nissan (2).
    EXPECT_EQ(otra.Leer("TblCat_Marcas", "Id", {}).first().value("Marca"), "Ford");
}

TEST_F(NumeracionDeProductosTest, UnaFuenteConSuPropiaColumnaSeLeePorEllaSinArchivo)
{
    fuente.Tabla("TblCat_Productos", {"Id", "Parte", "IdUnico"}, {{"X", "Equis", 7}, {"Y", "Ye", 3}});
    TFuenteNumerada numerada(fuente);
    numerada.Numerar();
    // The rows were given as 7, then 3; the source's own numbers are kept and only the order
    // changes.
    EXPECT_EQ(Numerados(numerada), QStringList({"Y=3", "X=7"}));
    EXPECT_FALSE(QFile::exists(legacyimport::ArchivoDeNumeracion(fuente.Ruta())));
    EXPECT_EQ(TBuscadorDeProductos(numerada).Buscar("x")->IdUnico.toLongLong(), 7);
}

TEST_F(NumeracionDeProductosTest, SinNumeracionCadaBusquedaFallaComoSinLaColumna)
{
    TFuenteNumerada numerada(fuente);
    const TBuscadorDeProductos buscador(numerada);
    EXPECT_THROW(buscador.Buscar("A-10"), db::DbError);

    // A damaged file reads as no numbering that can be made.
    const QString archivo = legacyimport::ArchivoDeNumeracion(fuente.Ruta());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line is well formed and the second has no number or tab; one bad line rejects the
    // whole file, so A-10 is not found either.
    f.write("1\tA-10\nbasura\n");
    f.close();
    EXPECT_THROW(numerada.Numerar(), db::DbError);
    EXPECT_THROW(numerada.Leer("TblCat_Productos", "IdUnico", {}), db::DbError);
    EXPECT_THROW(TBuscadorDeProductos(numerada).Buscar("A-10"), db::DbError);
}

TEST_F(NumeracionDeProductosTest, UnaCarpetaQueNoSePuedeEscribirNoDejaNumerarNiUnArchivoAMedias)
{
    // A folder that is a file: not even root writes there.
    const QString noCarpeta = carpeta.path() + QStringLiteral("/no-es-carpeta");
    QFile f(noCarpeta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    files::setInstallRoot(noCarpeta);
    TFuenteNumerada numerada(fuente);
    EXPECT_THROW(numerada.Numerar(), db::DbError);
    EXPECT_FALSE(QFile::exists(legacyimport::ArchivoDeNumeracion(fuente.Ruta())));
    EXPECT_THROW(numerada.Leer("TblCat_Productos", "IdUnico", {}), db::DbError);
}

TEST_F(NumeracionDeProductosTest, UnaNumeracionQueNoSePuedeLeerFallaCadaBusquedaSinSalirDeLaTabla)
{
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(legacyimport::ArchivoDeNumeracion(fuente.Ruta())));
    TFuenteNumerada numerada(fuente);
    EXPECT_THROW(numerada.Numerar(), db::DbError);
    EXPECT_THROW(numerada.Leer("TblCat_Productos", "IdUnico", {}), db::DbError);
    // The optional keeps the searcher alive outside the assertion, so that building it and
    // searching with it are checked apart: only the search may throw.
    std::optional<TBuscadorDeProductos> buscador;
    ASSERT_NO_THROW(buscador.emplace(numerada));
    EXPECT_THROW(buscador->Buscar("A-10"), db::DbError);
}

} // namespace numeracion_productos_test
} // namespace zant::test
