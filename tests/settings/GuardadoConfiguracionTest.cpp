// "Configuración General": what "Aceptar" writes by the sections opened and the values on screen,
// the switches that save at once with their counters, and saves that fail whole.
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "settings/GuardadoConfiguracion.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>

using zant::test::Control;
using zant::test::DialogScript;
using namespace zant;

namespace {

// Short names for the screen's controls. Each helper goes through Pantalla(), so the first one
// called creates the screen; rows or session values the screen should start from have to be set
// before that.
class GuardadoConfiguracionTest : public test::AjustesFixture
{
protected:
    void Abrir(const char* accion) { Control<QAction>(Pantalla(), accion)->trigger(); }
    void Aceptar()
    {
        // The message box opens inside trigger(), so the script must already expect it. Tests of a
        // failing save trigger AcAceptar themselves with another message.
        DialogScript script;
        script.expectMessage(QStringLiteral("Datos guardados correctamente, gracias!"));
        Control<QAction>(Pantalla(), "AcAceptar")->trigger();
    }
    QLineEdit* Caja(const char* nombre) { return Control<QLineEdit>(Pantalla(), nombre); }
    QCheckBox* Casilla(const char* nombre) { return Control<QCheckBox>(Pantalla(), nombre); }
};

// One row to check after a save. Local picks the store, because both stores have a
// Tbl_App_Configuracion and an Id alone does not say which one is meant.
struct Esperado
{
    bool Local;
    int Id;
    const char* Valor;
};

// One run of the screen: Hacer works the controls before "Aceptar", then Valores and Cantidad are
// compared with the stores. A case that leaves the quantity alone expects "1", the value saved
// when the stored one is blank.
struct CasoAceptar
{
    const char* Nombre;
    std::function<void(TFrmConfiguracion&)> Hacer;
    std::vector<Esperado> Valores;
    const char* Cantidad = "1";
};

// Rows that another till changed meanwhile, so that a write of this screen shows.
void CambiadosPorOtraCaja(const std::function<void(const QString&)>& ejecutar,
                          const std::function<void(const QString&)>& ejecutarLocal)
{
    // Has to run after the screen is created. The session then holds the older values, so a row
    // still reading Otra, 9 or 7 after "Aceptar" was left alone, and one that was written shows
    // the screen's value.
    ejecutar(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = 'Otra' WHERE Id IN (2, 141, 17)"));
    ejecutar(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = '9' WHERE Id = 75"));
    ejecutarLocal(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = '7' WHERE Id IN (94, 54, 65)"));
}

} // namespace

TEST_F(GuardadoConfiguracionTest, AceptarEscribeLoQueSeCambioEnLasSeccionesAbiertas)
{
    // The cases that capture this by reference run in the loop below, while it is still in scope.
    const auto caja = [](TFrmConfiguracion& p, const char* n, const char* v) { Control<QLineEdit>(p, n)->setText(QString::fromUtf8(v)); };
    const std::vector<CasoAceptar> casos{
        {"pressed at once: only the quantity; rows another till changed are kept", [](TFrmConfiguracion&) {},
         {{false, 2, "Otra"}, {false, 141, "Otra"}, {false, 75, "9"}, {false, 17, "Otra"}, {true, 94, "7"}, {true, 54, "7"}}},
        {"only Etiquetas EAN13: PLU and touch-sales rows, not tickets",
         [&](TFrmConfiguracion& p) {
             // Opening this section brings in rows 75, 83, 93 and 94. Row 54 belongs to the
             // tickets section, so unticking the print box here must leave the planted 7 in place.
             Control<QAction>(p, "AcEtiquetas")->trigger();
             Control<QCheckBox>(p, "ChkPLUAct")->setChecked(true);
             caja(p, "TxtPLULong", "13");
             Control<QCheckBox>(p, "ChkVenGraAct")->setChecked(true);
             caja(p, "TxtAnchoFamilias", "150");
             Control<QCheckBox>(p, "ChkImprimirVenta")->setChecked(false);
         },
         {{false, 75, "13"}, {false, 83, "1"}, {true, 94, "150"}, {true, 93, "1"}, {true, 54, "7"}, {false, 2, "Otra"}}},
        {"only Pantallas: the PLU rows too",
         [&](TFrmConfiguracion& p) {
             // The same PLU and touch-sales controls are saved from this section as well. The
             // values differ from the case before (12 and 90 against 13 and 150), so leftovers of
             // that case cannot satisfy the check.
             Control<QAction>(p, "AcPantallas")->trigger();
             Control<QCheckBox>(p, "ChkPLUAct")->setChecked(true);
             caja(p, "TxtPLULong", "12");
             Control<QCheckBox>(p, "ChkVenGraAct")->setChecked(true);
             caja(p, "TxtAnchoFamilias", "90");
         },
         {{false, 75, "12"}, {true, 94, "90"}}},
        {"Tickets unopened: its rows stay, the ticket texts are written",
         [&](TFrmConfiguracion& p) {
             // These three texts are saved without their section being opened, while the print box
             // beside them is not: row 54 keeps its 7.
             caja(p, "Edit15", "Gracias por su compra");
             caja(p, "Edit26", "Vigencia 15 días");
             caja(p, "Edit28", "LPT1");
             Control<QCheckBox>(p, "ChkImprimirVenta")->setChecked(false);
         },
         {{false, 17, "Gracias por su compra"}, {false, 38, "Vigencia 15 días"}, {false, 35, "LPT1"}, {true, 54, "7"}}},
        {"print unticked: mode 0 whatever the preview",
         [](TFrmConfiguracion& p) {
             // Row 54 joins two boxes in one number. Preview counts only while print is ticked, so
             // preview alone gives 0, and both ticked give 2 in the next case.
             Control<QAction>(p, "AcTickets")->trigger();
             Control<QCheckBox>(p, "ChkPrevisualizarVenta")->setChecked(true);
             Control<QCheckBox>(p, "ChkImprimirVenta")->setChecked(false);
         },
         {{true, 54, "0"}}},
        {"print and preview: mode 2",
         [](TFrmConfiguracion& p) {
             Control<QAction>(p, "AcTickets")->trigger();
             Control<QCheckBox>(p, "ChkImprimirVenta")->setChecked(true);
             Control<QCheckBox>(p, "ChkPrevisualizarVenta")->setChecked(true);
         },
         {{true, 54, "2"}}},
        {"credit page with the regular printer: kind 0",
         [](TFrmConfiguracion& p) {
             // Row 65 was planted with 7, so the expected 0 proves a write and not an untouched
             // default.
             Control<QAction>(p, "AcTickets")->trigger();
             Control<QCheckBox>(p, "ChkImprimirVentaCredito")->setChecked(true);
             Control<QRadioButton>(p, "RbRegularVentaCredito")->setChecked(true);
         },
         {{true, 65, "0"}}},
        {"dual printing ticked on the cash page: the ticket printer kind",
         [](TFrmConfiguracion& p) {
             Control<QAction>(p, "AcTickets")->trigger();
             Control<QCheckBox>(p, "ChkImprimirVenta")->setChecked(true);
             // The regular printer is chosen first and dual printing ticked after it, yet row 41
             // must end as 1, the ticket printer, with the second printer's name in row 103.
             Control<QRadioButton>(p, "RbRegularVenta")->setChecked(true);
             Control<QCheckBox>(p, "ChkDualVenta")->setChecked(true);
             Control<QLineEdit>(p, "Txt2daopcion")->setText("Laser Oficina");
         },
         {{true, 41, "1"}, {true, 102, "1"}, {true, 103, "Laser Oficina"}}},
        {"an empty quantity saves 1", [](TFrmConfiguracion& p) { Control<QLineEdit>(p, "TxtCantDefault")->clear(); }, {}, "1"},
        {"a quantity 0.5 is saved as typed", [](TFrmConfiguracion& p) { Control<QLineEdit>(p, "TxtCantDefault")->setText("0.5"); },
         {}, "0.5"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        // A new screen per case, so that no section counts as opened from the case before.
        CerrarPantalla();
        // Blanked so that a quantity saved by one case cannot pass for the result of the next.
        EjecutarLocal(QStringLiteral("UPDATE tbl_app_ConfiguracionV3 SET Valor = '' WHERE Nombre = 'CantidadDefaultVentas'"));
        CargarSesion();
        // Called only to create the screen now, from the reloaded session and before the other
        // till's changes; later calls return this same screen.
        Pantalla();
        CambiadosPorOtraCaja([this](const QString& s) { Ejecutar(s); }, [this](const QString& s) { EjecutarLocal(s); });
        caso.Hacer(Pantalla());
        Aceptar();
        for (const auto& e : caso.Valores)
            EXPECT_EQ(e.Local ? AjusteLocal(e.Id) : Ajuste(e.Id), QString::fromUtf8(e.Valor)) << "Id " << e.Id;
        EXPECT_EQ(CantidadDefault(), QString::fromUtf8(caso.Cantidad));
    }
    // What was written is in the session at once.
    EXPECT_EQ(sesion.ConfImpVenta, 1);
    // The two cases after dual printing reload the session and touch only the quantity, so rows 41
    // and 103 still hold what the dual case saved.
    EXPECT_EQ(sesion.Conf2daopcionnombre, QStringLiteral("Laser Oficina"));
}

TEST_F(GuardadoConfiguracionTest, UnValorQueNoConvierteSeRechazaSinEscribirNada)
{
    // Read before the screen exists, to compare with after the rejected save.
    const QString pesoPos = Ajuste(80);
    Pantalla();
    Abrir("AcEtiquetas");
    Casilla("ChkPLUAct")->setChecked(true);
    // A valid value next to the bad one: if fields were written as they were converted, row 80
    // would already hold 17 when the length fails.
    Caja("TxtPLUPesoPos")->setText("17");
    Caja("TxtPLULong")->setText(""); // the focus never left it, so it is not "0"
    Control<QLineEdit>(Pantalla(), "TxtCantDefault")->setText("3");
    DialogScript script;
    // The message names the rejected field by its label on the screen.
    script.expectMessageContaining(QStringLiteral("\"Logitud del Código:\""));
    Control<QAction>(Pantalla(), "AcAceptar")->trigger();
    EXPECT_EQ(Ajuste(80), pesoPos);
    EXPECT_EQ(Ajuste(83), QStringLiteral("0"));
    // The quantity lives in another table and was valid too, so its staying at 1 shows that the
    // check comes before the writes of both kinds.
    EXPECT_EQ(CantidadDefault(), QStringLiteral("1"));
    EXPECT_EQ(sesion.PLUAct, 0);
}

TEST_F(GuardadoConfiguracionTest, UnUsuarioQueNoSeGuardaNoSeAnunciaComoGuardado)
{
    Pantalla();
    Abrir("AcUsuarios");
    Control<QPushButton>(Pantalla(), "BtnAgregarUsuario")->click();
    auto* rejilla = Control<QTableView>(Pantalla(), "GridUsuarios");
    // The button appends the new user as the last row; column 0 is the name.
    const QModelIndex nombre = rejilla->model()->index(rejilla->model()->rowCount() - 1, 0);
    rejilla->setCurrentIndex(nombre);
    rejilla->model()->setData(nombre, QStringLiteral("Rosa Vega"));
    // The new user's number cannot be taken.
    Ejecutar(QStringLiteral("DELETE FROM Tbl_app_Consecutivos2 WHERE Id = 7"));
    DialogScript script;
    script.expectMessageContaining(QStringLiteral("No existe el consecutivo 7"));
    Control<QAction>(Pantalla(), "AcAceptar")->trigger();
    // No message left pending means the failure was announced. The count below then shows that no
    // row was left behind for the user.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_usuarios WHERE Nombre = 'Rosa Vega'")).toInt(), 0);
}

TEST_F(GuardadoConfiguracionTest, UnaEscrituraFallidaAlFinalDejaTodoComoEstaba)
{
    // The walk's last row is the workstation's highest Id written: the scale model.
    EjecutarLocal(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON Tbl_App_Configuracion WHEN NEW.Id = 167 "
                                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    Pantalla();
    Abrir("AcDatosGenerales");
    Caja("Edit1")->setText("Abarrotes Lupita");
    Abrir("AcBascula");
    // Changing the model is what puts row 167 among the rows to write and so sets off the trigger.
    Control<QComboBox>(Pantalla(), "CmbBasModelo")->setCurrentIndex(4);
    Caja("TxtBasPue")->setText("Com3");
    Control<QLineEdit>(Pantalla(), "TxtCantDefault")->setText("2");
    // Still the old name, because typing in Edit1 does not touch the session until a save
    // succeeds.
    const QString nombre = sesion.ConfNombreEmpresa;
    DialogScript script;
    script.expectMessageContaining(QStringLiteral("No se guardó la configuración (número 167)"));
    Control<QAction>(Pantalla(), "AcAceptar")->trigger();
    EXPECT_EQ(Ajuste(2), nombre);
    EXPECT_EQ(AjusteLocal(107), sesion.ConfBasPue);
    // The check above would also pass if row and session had both become Com3, so this one rules
    // that out.
    EXPECT_NE(sesion.ConfBasPue, QStringLiteral("Com3"));
    EXPECT_EQ(sesion.ConfNombreEmpresa, nombre);
    EXPECT_EQ(CantidadDefault(), QStringLiteral("1"));
}

TEST_F(GuardadoConfiguracionTest, UnRenglonQueFaltaDetieneElGuardado)
{
    // An UPDATE that matches no row is not an error in SQL, so the save has to notice the missing
    // row itself. It is deleted after SetUp loaded the session, which therefore still has a value
    // for it.
    EjecutarLocal(QStringLiteral("DELETE FROM Tbl_App_Configuracion WHERE Id = 107"));
    Pantalla();
    Caja("TxtBasPue")->setText("Com2");
    Caja("Edit29")->setText("4B");
    DialogScript script;
    script.expectMessageContaining(QStringLiteral("No existe la configuración 107"));
    Control<QAction>(Pantalla(), "AcAceptar")->trigger();
    // Edit29 goes to row 140 of the company store, and must stay empty although the missing row is
    // in the other store. A null QString equals an empty one, so either passes.
    EXPECT_EQ(Ajuste(140), QString());
    EXPECT_EQ(sesion.ConfNumeroInt, QString());
}

TEST_F(GuardadoConfiguracionTest, UnInterruptorGuardaAlMomentoYCancelarNoLoDeshace)
{
    Pantalla();
    Abrir("AcPantallas");
    // One switch from each store: this one is row 100 of the company's, the next is row 219 of the
    // workstation's. Neither waits for "Aceptar", so cancelling has nothing of theirs to drop.
    Casilla("ChkBloVendedor")->setChecked(true);
    Casilla("ChkImagenBusqueda")->setChecked(true);
    Control<QAction>(Pantalla(), "AcCancelar")->trigger();
    EXPECT_EQ(Ajuste(100), QStringLiteral("1"));
    EXPECT_EQ(AjusteLocal(219), QStringLiteral("1"));
    EXPECT_EQ(sesion.ConfBloVendedor, 1);
    EXPECT_EQ(sesion.ConfImagenBusqueda, 1);
}

TEST_F(GuardadoConfiguracionTest, QuitarElIdManualPoneElContadorDespuesDelMayor)
{
    // Values far from the highest Id, so that a recalculated counter cannot be mistaken for an
    // untouched one.
    Ejecutar(QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = 50, Clientes = 40"));
    Pantalla();
    Abrir("AcInventarios");
    Casilla("ChkIdManual")->setChecked(true);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 50); // ticking moves nothing
    Casilla("ChkIdManual")->setChecked(false);
    // With no products the highest Id counts as 0, so the counter falls from 50 to 1.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 1);
    // Inserted out of order, so the last Id (5) is not the highest (7); the counter must become 7
    // + 1 = 8.
    for (int id : {3, 7, 5})
        Ejecutar(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (:id, 'P')"), {{QStringLiteral("id"), id}});
    Casilla("ChkIdManual")->setChecked(true);
    Casilla("ChkIdManual")->setChecked(false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 8);
    Casilla("ChkIdRem")->setChecked(true);
    Casilla("ChkIdRem")->setChecked(false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Remisiones FROM tbl_app_consecutivos")).toInt(), 1);
    Abrir("AcPantallas");
    Casilla("ChkIdClientesManual")->setChecked(true);
    Casilla("ChkIdClientesManual")->setChecked(false);
    // Customers may already exist in the installation, so the expected number is computed from the
    // table; COALESCE covers an empty one.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Clientes FROM tbl_app_consecutivos")).toInt(),
              Valor(QStringLiteral("SELECT COALESCE(MAX(Id), 0) + 1 FROM tbl_app_clientes")).toInt());
    EXPECT_EQ(sesion.ConfIdManual, 0);
}

TEST_F(GuardadoConfiguracionTest, UnContadorQueNoSeEscribeDejaElInterruptorComoEstaba)
{
    // Row 136 is set and the session reloaded before the screen exists, so the box starts ticked
    // and unticking it is a real change.
    Ejecutar(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = '1' WHERE Id = 136"));
    CargarSesion();
    // Must come before the trigger is created, which would abort this update too. With no products
    // a successful switch-off would write 1, so 50 at the end shows that nothing was written.
    Ejecutar(QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = 50"));
    Ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON tbl_app_consecutivos "
                            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    Pantalla();
    Abrir("AcInventarios");
    ASSERT_TRUE(Casilla("ChkIdManual")->isChecked());
    DialogScript script;
    script.expectMessageContaining(QStringLiteral("No se guardó la configuración (número 136)"));
    Casilla("ChkIdManual")->setChecked(false);
    // By now the failed save has put the box back, inside the setChecked call above. Box, row,
    // session and counter must agree again, or the screen would show numbering as automatic while
    // the store says manual.
    EXPECT_TRUE(Casilla("ChkIdManual")->isChecked());
    EXPECT_EQ(Ajuste(136), QStringLiteral("1"));
    EXPECT_EQ(sesion.ConfIdManual, 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 50);
}

// Two tills: one switches manual numbering off and on again and again while the other adds
// products by the counter. No number is taken twice and the counter ends above the highest Id.
TEST_F(GuardadoConfiguracionTest, DosCajasNoTomanUnIdDosVeces)
{
    std::atomic<bool> termino{false};
    // Filled by the other thread without a lock, and read here only after wait() has returned.
    std::set<int> tomados;
    std::atomic<bool> repetido{false};
    QThread* otra = QThread::create([&] {
        {
            // A Qt SQL connection may be used only by the thread that created it, so this thread
            // works on a clone. The inner block makes the handle go before the clones are
            // released.
            const QSqlDatabase cnn = db::cloneForThread(QString::fromLatin1(core::CnnPrincipal));
            for (int i = 0; i < 300; ++i) {
                for (int intento = 0;; ++intento) {
                    try {
                        // Reading the number, inserting the product and raising the counter form
                        // one transaction. A throw leaves before commit(), and the next attempt
                        // reads the counter afresh.
                        db::TransactionGuard t(cnn);
                        const int id = db::scalar(cnn, QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt();
                        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (:id, 'P')"),
                                 {{QStringLiteral("id"), id}});
                        db::exec(cnn, QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = Productos + 1"));
                        t.commit();
                        // Recorded after the commit, so an attempt that failed and was repeated
                        // does not count its number as taken.
                        if (!tomados.insert(id).second)
                            repetido = true;
                        break;
                    } catch (const db::DbError& e) {
                        // A transient error, such as a busy database, is retried up to 50 times
                        // for the same product. Other errors, or running out of retries, end up in
                        // repetido as well.
                        if (e.transient() && intento < 50)
                            continue;
                        repetido = true; // a number already taken
                        break;
                    }
                }
            }
        }
        db::releaseThreadClones();
        // Set as the last step, so the loop below keeps switching for as long as products are
        // being added.
        termino = true;
    });
    otra->start();
    settings::GuardadoConfiguracion guardado;
    while (!termino) {
        // Switching off recalculates the counter from the highest Id. If it read 7 just before
        // product 8 was committed and wrote 8 after the counter had become 9, the next product
        // would take 8 again.
        guardado.GuardarInterruptor(sesion, 136, false);
        guardado.GuardarInterruptor(sesion, 136, true);
    }
    // Destroying a running QThread aborts the program, and tomados may be read only once the
    // thread has ended.
    otra->wait();
    delete otra;
    EXPECT_FALSE(repetido);
    // Each of the 300 products got its own number; fewer would mean a repeat or an insert that was
    // given up.
    EXPECT_EQ(tomados.size(), 300u);
    EXPECT_GT(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(),
              Valor(QStringLiteral("SELECT MAX(Id) FROM tbl_app_productos")).toInt());
}
