/*
 * Tests the reset of the shop's data, mostly through its dialog and once by calling the reset
 * directly. Setup seeds at least one row for each group and notes the row counts of the tables
 * that must survive. A test then opens the dialog, sets its boxes and confirms twice, and
 * afterwards the tables, counters, progress bar and backup files are compared with what was
 * seeded. The dialog has to be opened before the reset helper is called, because the helper
 * presses a button on it.
 */
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "settings/reinicio/Reiniciacion.h"
#include "settings/reinicio/ReinicioDeDatos.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace zant::test {
namespace reinicio_test {

// Tables the groups empty, one or more per group, and tables nothing touches.
const QStringList Vaciadas{"tbl_app_kardex", "tbl_app_saldos", "tbl_app_clientes", "tbl_app_credito", "tbl_app_productos",
                           "tbl_app_existencias", "tbl_app_familias", "tbl_app_proveedores", "Tbl_App_Saldos_OrdenesDeCompra",
                           "Tbl_App_SaldosTraspasosAlmacenes"};
const QStringList Intactas{"tbl_app_permisos", "Tbl_App_Configuracion", "Tbl_Web_Acciones", "tbl_app_almacenes"};

class ReinicioTest : public AjustesFixture
{
protected:
    void SetUp() override
    {
        AjustesFixture::SetUp();
        // A skip raised in the base setup only leaves that function, so it is checked again here
        // before the database is touched.
        if (IsSkipped()) return;
        // The dialog writes its backup into this folder, which is also where Respaldos looks.
        sesion.RutaServer = installation().sharedDir();
        // The counters get values other than 1 and the administrator's login becomes 'jefe', so
        // that a reset of either can be seen.
        for (const char* sql : {
                 "INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (1, 'AZUCAR', 7)",
                 "INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 2, 3)",
                 "INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')",
                 "INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Dulces SA')",
                 "INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (5, 'ANA')",
                 "INSERT INTO tbl_app_saldos (Id, Fecha, Tipo, Total) VALUES (9, '2024-03-03 10:00:00', 'Venta', 10)",
                 "INSERT INTO tbl_app_kardex (Saldo, Cantidad) VALUES (9, 1)",
                 "INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad) VALUES (5, 9, 10)",
                 "INSERT INTO Tbl_App_Saldos_OrdenesDeCompra (Total) VALUES (3)",
                 "INSERT INTO Tbl_App_SaldosTraspasosAlmacenes (AlmacenOrigen) VALUES (0)",
                 "INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (2, 'Caja', 'caja')",
                 "UPDATE tbl_app_usuarios SET Usuario = 'jefe' WHERE Id = 1",
                 "UPDATE tbl_app_consecutivos SET Notas = 10, Productos = 2, Remisiones = 4, OrdenesProduccion = 3, FacturaConsecutivo = 8",
                 "INSERT INTO Tbl_Web_Acciones (Id, Tabla, Accion) VALUES (1, 'tbl_app_productos', 'Alta')",
                 "INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega')",
             })
            Ejecutar(QString::fromLatin1(sql));
        // Counted after the seeding, because some of those rows go into the very tables that must
        // stay as they are.
        for (const QString& tabla : Intactas) antes.insert(tabla, Cuenta(tabla));
    }
    void TearDown() override
    {
        // Destroys the dialog while the fixture is still up. Left to the member's own destructor,
        // it would outlive the base teardown.
        dialogo.reset();
        AjustesFixture::TearDown();
    }

    // A table name cannot be bound as a parameter, so it is joined to the text. It comes from the
    // lists and literals in the tests.
    int Cuenta(const QString& tabla) { return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }

    void Intacto()
    {
        for (const QString& tabla : Intactas) EXPECT_EQ(Cuenta(tabla), antes.value(tabla)) << tabla.toStdString();
    }

    // The dialog as the action shows it; its warning answered.
    TFrmReiniciacion& Dialogo()
    {
        if (!dialogo) dialogo = std::make_unique<TFrmReiniciacion>();
        // The warning appears while the dialog is being shown, so it is expected beforehand. The
        // tests go on using the dialog after this Cancel, so the answer does not stop the reset
        // from being run.
        script.expectMessage(QStringLiteral("ATENCION!! ES ALTAMENTE RECOMENDABLE QUE ANTES DE REALIZAR ESTA ACCION RESPALDE SU BASE DE DATOS!!"))
            .answer(ui::DialogResult::Cancel);
        dialogo->show();
        // Lets anything queued by showing the dialog run before checking that the warning came.
        QCoreApplication::processEvents();
        EXPECT_EQ(script.pending(), 0);
        return *dialogo;
    }

    // Answers both confirmations with yes and then expects the closing message, which is the
    // success text or the backup error depending on the test. Dialogo must have been called first,
    // as the pointer is used unchecked.
    void Reinicializar(const QString& mensaje)
    {
        script.expectMessage(QStringLiteral("Estas seguro de querer reiniciar los datos????")).answer(ui::DialogResult::Yes);
        script.expectMessage(QStringLiteral("SEGUNDA CONFIRMACION!!! ESTAS SEGURO????")).answer(ui::DialogResult::Yes);
        script.expectMessage(mensaje);
        Control<QPushButton>(*dialogo, "BtnReinicializar")->click();
        EXPECT_EQ(script.pending(), 0);
    }

    QStringList Respaldos() { return QDir(installation().sharedDir()).entryList({QStringLiteral("*.res")}); }

    DialogScript script;
    std::unique_ptr<TFrmReiniciacion> dialogo;
    QHash<QString, int> antes;
};

// With no box checked nothing is kept, so each group is emptied.
TEST_F(ReinicioTest, SinCajasSeVacianTodosLosGruposYQuedaSoloElAdministrador)
{
    Dialogo();
    Reinicializar(QStringLiteral("Proceso Terminado!!!"));
    for (const QString& tabla : Vaciadas) EXPECT_EQ(Cuenta(tabla), 0) << tabla.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_usuarios")).toInt(), 1);
    // Setup had renamed this login to 'jefe', so the reset does more than delete the other users:
    // it also restores the administrator's login.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario FROM tbl_app_usuarios WHERE Id = 1")).toString(), "admin");
    for (const char* contador : {"Notas", "Productos", "Remisiones", "OrdenesProduccion", "FacturaConsecutivo"})
        EXPECT_EQ(Valor(QStringLiteral("SELECT %1 FROM tbl_app_consecutivos").arg(QLatin1String(contador))).toInt(), 1) << contador;
    Intacto();
    // The bar ends at the same 38 when every box is checked, so its final value does not depend on
    // how many groups are emptied.
    EXPECT_EQ(Control<QProgressBar>(*dialogo, "Pb")->value(), 38);
    EXPECT_EQ(Respaldos().size(), 1);
    // Numbering of the kept AutoNumber tables starts again.
    Ejecutar(QStringLiteral("INSERT INTO Tbl_App_Saldos_OrdenesDeCompra (Total) VALUES (4)"));
    // The seeded order had already used a number, so without the restart this row would not get 1.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Id FROM Tbl_App_Saldos_OrdenesDeCompra")).toInt(), 1);
}

TEST_F(ReinicioTest, LosLideresLlevanASusCajasYConservarProductosSinExistencias)
{
    TFrmReiniciacion& d = Dialogo();
    QCheckBox* productos = Control<QCheckBox>(d, "ChkProductos");
    QCheckBox* existencias = Control<QCheckBox>(d, "ChkExistencias");
    // Stock can be chosen only while products are kept. Checking products enables its dependent
    // boxes and checks them too.
    EXPECT_FALSE(existencias->isEnabled());
    productos->setChecked(true);
    EXPECT_TRUE(existencias->isEnabled());
    EXPECT_TRUE(existencias->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(d, "ChkComponentes")->isChecked());
    // Keeps the products but lets their stock be cleared, the combination checked after the reset.
    existencias->setChecked(false);
    Control<QCheckBox>(d, "ChkClientes")->setChecked(true);
    EXPECT_TRUE(Control<QCheckBox>(d, "ChkCreditos")->isChecked());
    // Clearing the leader both disables and unchecks its dependent, so no hidden choice is carried
    // into the reset.
    Control<QCheckBox>(d, "ChkClientes")->setChecked(false);
    EXPECT_FALSE(Control<QCheckBox>(d, "ChkCreditos")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(d, "ChkCreditos")->isChecked());

    Reinicializar(QStringLiteral("Proceso Terminado!!!"));
    // The product was seeded with a stock of 7. Finding its name under Existencia = 0 shows that
    // the row was kept and only its stock cleared.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Nombre FROM tbl_app_productos WHERE Existencia = 0")).toString(), "AZUCAR");
    EXPECT_EQ(Cuenta(QStringLiteral("tbl_app_existencias")), 0);
    // Products were kept, so their counter stays at the seeded 2. Going back to 1 would hand out
    // numbers that are already taken.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 2);
}

TEST_F(ReinicioTest, SeleccionarTodosSoloRespalda)
{
    TFrmReiniciacion& d = Dialogo();
    Control<QCheckBox>(d, "ChkTodos")->setChecked(true);
    // Each box is named "Chk" plus its key. The temporary byte array lasts until the end of the
    // full expression, so the pointer is valid during the call.
    for (const settings::TCajaDeReinicio& caja : settings::CajasDeReinicio())
        EXPECT_TRUE(Control<QCheckBox>(d, (QByteArray("Chk") + caja.Clave).constData())->isChecked()) << caja.Clave;
    Reinicializar(QStringLiteral("Proceso Terminado!!!"));
    // A checked box means that its group is kept, so with all of them checked no table is emptied
    // and only the backup is made.
    for (const QString& tabla : Vaciadas) EXPECT_GT(Cuenta(tabla), 0) << tabla.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT Notas FROM tbl_app_consecutivos")).toInt(), 10);
    EXPECT_EQ(Control<QProgressBar>(d, "Pb")->value(), 38);
    EXPECT_EQ(Respaldos().size(), 1);
}

TEST_F(ReinicioTest, ElRespaldoLlevaElMomentoYSinElNadaSeBorra)
{
    // The moment is passed in, so the file name can be checked exactly: 14:05:09.123 on 3 March
    // 2024 becomes 03_mar_2024_14_05_09_123.
    const QDateTime momento(QDate(2024, 3, 3), QTime(14, 5, 9, 123));
    const QString respaldo = settings::ReiniciarDatos(core::Conexion(core::CnnPrincipal), installation().sharedDir(), momento, {});
    EXPECT_EQ(QFileInfo(respaldo).fileName(), "ZANT_Caja_03_mar_2024_14_05_09_123.res");
    EXPECT_EQ(Cuenta(QStringLiteral("tbl_app_productos")), 0);
    if (!testsOnServer()) {
        // The copy opens and holds the rows as they were.
        QSqlDatabase copia = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("respaldo_reinicio"));
        copia.setDatabaseName(respaldo);
        ASSERT_TRUE(copia.open());
        QSqlQuery q(copia);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Nombre FROM tbl_app_productos")) && q.next());
        EXPECT_EQ(q.value(0).toString(), "AZUCAR");
        // The query and the database handle are both let go before the connection is removed,
        // since Qt warns about a connection still in use and invalidates its queries.
        q = QSqlQuery();
        copia.close();
        copia = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("respaldo_reinicio"));
    }

    // A folder where no copy can be written: nothing is deleted.
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (3, 'CAFE')"));
    // Nobody creates this folder, so the copy cannot be written and the reset has to stop before
    // its first deletion.
    sesion.RutaServer = installation().root() + QStringLiteral("no/existe/");
    Dialogo();
    Reinicializar(QStringLiteral("Imposible crear archivo de respaldo, proceso detenido"));
    // The first reset had emptied the table, so the one row left is the product inserted just
    // before the failed attempt.
    EXPECT_EQ(Cuenta(QStringLiteral("tbl_app_productos")), 1);
}

} // namespace reinicio_test
} // namespace zant::test
