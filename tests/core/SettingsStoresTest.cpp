/*
 * Checks the objects that hold system, notice and per-user settings against the tables behind
 * them. A test writes through the object and reads the table directly with SQL, or the other way
 * round, which separates what was stored from what the object keeps in memory. The rules shown are
 * that a value read once is answered from memory, that the text "nil" counts as not yet read, and
 * that a failed write leaves the memory as it was.
 */
#include "core/Conexiones.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"
#include "platform/db/DbError.h"
#include "support/InstallationFixture.h"

using namespace zant;
using namespace zant::test;

namespace {

class Almacenes : public InstallationFixture
{
protected:
    void SetUp() override
    {
        // The base class has to prepare the installation before connections can be opened on it.
        InstallationFixture::SetUp();
        installation().openMain(core::CnnPrincipal);
        installation().openMain(core::CnnEstacion);
    }
    // This and exec go straight to the table, past the memory of the objects under test.
    QVariant valor(const QString& sql) { return installation().scalar(core::CnnPrincipal, sql); }
    void exec(const QString& sql) { installation().exec(core::CnnPrincipal, sql); }
};

TEST_F(Almacenes, ConfiguracionConNombreSeLeeYSeGuardaUnaVez)
{
    TSistema sistema;
    for (auto tipo : {TTipoConfiguracion::ZTGlobal, TTipoConfiguracion::ZTLocal})
        EXPECT_TRUE(sistema.LeerConf(QStringLiteral("NoExiste"), tipo).isEmpty());
    sistema.GuardarConf(QStringLiteral("EVOHost"), QStringLiteral("10.0.0.5"), TTipoConfiguracion::ZTLocal);
    // The second save must update the first row; the count of 1 below would be 2 if it inserted
    // again.
    sistema.GuardarConf(QStringLiteral("EVOHost"), QStringLiteral("10.0.0.6"), TTipoConfiguracion::ZTLocal);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfiguracionV3 WHERE Nombre = 'EVOHost'")).toInt(), 1);
    EXPECT_EQ(sistema.LeerConf(QStringLiteral("EVOHost"), TTipoConfiguracion::ZTLocal), QStringLiteral("10.0.0.6"));
    // A name with an apostrophe is a value like any other.
    sistema.GuardarConf(QStringLiteral("O'Hara"), QStringLiteral("1"), TTipoConfiguracion::ZTGlobal);
    EXPECT_EQ(sistema.LeerConf(QStringLiteral("O'Hara"), TTipoConfiguracion::ZTGlobal), QStringLiteral("1"));
}

TEST_F(Almacenes, RegistroGeneralSinFila)
{
    TConfGeneral registro(7);
    TConfGeneral cero;
    // The two records answer differently: number 7 gives the text "nil", while cero gives empty
    // text once row 0 is deleted.
    EXPECT_EQ(registro.Dat(5), QStringLiteral("nil"));
    exec(QStringLiteral("DELETE FROM tbl_app_ConfiguracionV2 WHERE Id = 0"));
    EXPECT_TRUE(cero.Dat(1).isEmpty());
    registro.SetDat(1, QStringLiteral("x"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Dato1 FROM tbl_app_ConfiguracionV2 WHERE Id = 7")).toString(), QStringLiteral("x"));
    // Saving one value leaves the other columns of the row NULL.
    EXPECT_TRUE(valor(QStringLiteral("SELECT Dato2 FROM tbl_app_ConfiguracionV2 WHERE Id = 7")).isNull());
    EXPECT_EQ(registro.Dat(1), QStringLiteral("x"));
    TSistema sistema;
    exec(QStringLiteral("DELETE FROM tbl_app_ConfiguracionV2 WHERE Id = 2"));
    EXPECT_EQ(sistema.DecimalesSistema->Dat(1), QStringLiteral("2"));
}

TEST_F(Almacenes, RegistroGeneralLeeCadaValorUnaSolaVez)
{
    TConfGeneral registro(2);
    EXPECT_EQ(registro.Dat(1), QStringLiteral("2"));
    // The change bypasses the object, so its next read still gives the remembered 2 and not 3.
    exec(QStringLiteral("UPDATE tbl_app_ConfiguracionV2 SET Dato1 = '3' WHERE Id = 2"));
    EXPECT_EQ(registro.Dat(1), QStringLiteral("2"));
}

TEST_F(Almacenes, EscrituraFallidaNoCambiaLaMemoria)
{
    // This object is not read before its table is dropped, so nothing is in memory and the last
    // Dat call has to throw. The other two are read first and can still answer afterwards.
    TConfGeneral general(1);
    TConfigAvisos aviso(1);
    EXPECT_EQ(aviso.Dat(2), QStringLiteral("Minutos"));
    TUsuarioSettings opciones(1, 30);
    EXPECT_TRUE(opciones.ObtenerValor(1).isEmpty());
    // Dropping the tables makes the writes below fail in the database itself.
    exec(QStringLiteral("DROP TABLE tbl_app_ConfiguracionV2"));
    exec(QStringLiteral("DROP TABLE tbl_app_ConfAvisos"));
    exec(QStringLiteral("DROP TABLE tbl_app_personalizacion"));
    EXPECT_THROW(general.SetDat(1, QStringLiteral("01-01-2026")), db::DbError);
    EXPECT_THROW(aviso.SetDat(2, QStringLiteral("Segundos")), db::DbError);
    EXPECT_THROW(opciones.GuardarValor(1, QStringLiteral("5")), db::DbError);
    // If the memory were changed before the write succeeded, this would give "Segundos".
    EXPECT_EQ(aviso.Dat(2), QStringLiteral("Minutos"));
    EXPECT_TRUE(opciones.ObtenerValor(1).isEmpty());
    EXPECT_THROW(general.Dat(1), db::DbError);
}

TEST_F(Almacenes, RegistroDeAvisosSinFilaQuedaVacio)
{
    TConfigAvisos aviso(9);
    EXPECT_TRUE(aviso.Dat(1).isEmpty());
    // The empty answer was remembered too, so a row inserted later is not noticed for value 1.
    exec(QStringLiteral("INSERT INTO tbl_app_ConfAvisos (Id, Dato1) VALUES (9, 'tarde')"));
    EXPECT_TRUE(aviso.Dat(1).isEmpty());
    // "nil" stored is read again on every access.
    exec(QStringLiteral("UPDATE tbl_app_ConfAvisos SET Dato3 = 'nil' WHERE Id = 9"));
    // Memory is kept per value: number 3 had not been asked for, so it is fetched from the new
    // row.
    EXPECT_EQ(aviso.Dat(3), QStringLiteral("nil"));
    exec(QStringLiteral("UPDATE tbl_app_ConfAvisos SET Dato3 = 'ya' WHERE Id = 9"));
    EXPECT_EQ(aviso.Dat(3), QStringLiteral("ya"));
}

TEST_F(Almacenes, Suscripciones)
{
    TConfigAvisos traspasos(3);
    EXPECT_EQ(traspasos.Usuarios(), QList<int>{1});
    EXPECT_FALSE(traspasos.RecibeAviso(0));
    EXPECT_TRUE(traspasos.RecibeAviso(1));
    traspasos.GuardarConfUsuario(4, true);
    // Subscribing twice must still leave a single row for the pair.
    traspasos.GuardarConfUsuario(4, true);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfAvisosUsuarios WHERE Aviso = 3 AND Usuario = 4")).toInt(), 1);
    // A pair written twice by an earlier version goes away whole.
    exec(QStringLiteral("INSERT INTO tbl_app_ConfAvisosUsuarios (Aviso, Usuario) VALUES (3, 4)"));
    traspasos.GuardarConfUsuario(4, false);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_ConfAvisosUsuarios WHERE Aviso = 3 AND Usuario = 4")).toInt(), 0);
    EXPECT_FALSE(traspasos.RecibeAviso(4));
    EXPECT_EQ(traspasos.Usuarios(), QList<int>{1});
}

TEST_F(Almacenes, OpcionesPorUsuario)
{
    TUsuario usuario;
    EXPECT_TRUE(usuario.SelUsuarioPorId(1));
    EXPECT_EQ(usuario.TU_UsuarioNombre, QStringLiteral("Administrador"));
    auto* ventas = usuario.ConfPantallaVentasPreferencias.get();
    // The named member and Opcion(30) are the same object, so both share one memory.
    ASSERT_EQ(ventas, usuario.Opcion(30));
    EXPECT_EQ(ventas->Id(), 30);
    ventas->GuardarValor(3, QStringLiteral("250"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor3 FROM tbl_app_personalizacion WHERE usuario = 1 AND Opcion = 30")).toString(),
              QStringLiteral("250"));
    EXPECT_TRUE(ventas->ObtenerValor(1).isEmpty());
    // Reading a value that was not set does not create a row, so the only one is that of the save
    // above.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_personalizacion")).toInt(), 1);
    // Saving "nil" leaves the value marked as unread, so the next read goes to the table and finds
    // the text written there.
    ventas->GuardarValor(2, QStringLiteral("nil"));
    exec(QStringLiteral("UPDATE tbl_app_personalizacion SET Valor2 = 'otro'"));
    EXPECT_EQ(ventas->ObtenerValor(2), QStringLiteral("otro"));

    TUsuario nadie;
    // Even when the user is not found, the option objects exist, are tied to the requested number
    // 99 and answer with empty text.
    EXPECT_FALSE(nadie.SelUsuarioPorId(99));
    EXPECT_TRUE(nadie.TU_UsuarioNombre.isEmpty());
    ASSERT_NE(nadie.ConfRepVentas, nullptr);
    EXPECT_EQ(nadie.ConfRepVentas->Usuario(), 99);
    EXPECT_TRUE(nadie.ConfRepVentas->ObtenerValor(10).isEmpty());
}

} // namespace
