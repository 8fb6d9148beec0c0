/*
 * Checks the customer search and its picker dialog against a test database: which box decides the
 * query, how the boxes clear each other, when the button for a new customer shows, and how a
 * chosen customer reaches the window that asked. The dialog tests either build their own
 * TFrmBuscaClientes or go through BuscarCliente, which runs the shared FrmBuscaClientes modally,
 * so the script of what to do inside it must be queued before that call. Receivers registered by a
 * test outlive it and are cleared at its end.
 */
#include "ClientesFixture.h"
#include "VentanaDePrueba.h"

#include "core/Conexiones.h"
#include "customers/BuscaClientes.h"
#include "customers/BusquedaDeClientes.h"
#include "customers/CatalogosDeDireccion.h"
#include "customers/Clientes.h"
#include "customers/EntregaDeClientes.h"
#include "customers/RegistroClientes.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::customers;
using test::DialogScript;
using zant::test::Control;

namespace {

// The seeded values overlap, so a search on the wrong column or with the wrong kind of match
// returns a different list of Ids.
class Buscador : public test::ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        RegistrarClientes();
        // Number 120 contains 12, which is the whole number of customer 13, and the street is
        // shared with customer 14. Only street and number together single out this row.
        Cliente(12, QStringLiteral("Abarrotes Lupita"), {{QStringLiteral("Direccion"), QStringLiteral("Juárez")},
                                                        {QStringLiteral("Numeroext"), QStringLiteral("120")},
                                                        {QStringLiteral("RFC"), QStringLiteral("LUAB800101AAA")},
                                                        {QStringLiteral("Correo"), QStringLiteral("lupita@correo.mx")},
                                                        {QStringLiteral("Correo2"), QStringLiteral("pagos@lupita.mx")}});
        // The word tornillo is in the legal name and the e-mail but not in Nombre, so finding this
        // customer by name proves that RazonSocial is searched too.
        Cliente(13, QStringLiteral("Carlos Ramírez"), {{QStringLiteral("RazonSocial"), QStringLiteral("Ferretería El Tornillo SA")},
                                                      {QStringLiteral("Direccion"), QStringLiteral("Hidalgo")},
                                                      {QStringLiteral("Numeroext"), QStringLiteral("12")},
                                                      {QStringLiteral("Correo"), QStringLiteral("carlos@tornillo.mx")}});
        Cliente(14, QStringLiteral("Descuento 50% Tienda"), {{QStringLiteral("Direccion"), QStringLiteral("Juárez")},
                                                            {QStringLiteral("Numeroext"), QStringLiteral("7")}});
        Cliente(15, QStringLiteral("Beatriz Sin Calle"));
        // Two plates of customer 13 share the prefix JAL-, which makes one customer match twice.
        En(QStringLiteral("INSERT INTO Tbl_App_ClientesDatosExtras (Cliente, Campo, Dato) VALUES "
                          "(13, 'Placa', 'JAL-123'), (13, 'Placa 2', 'JAL-124'), (12, 'Placa', 'CDMX-9')"));
    }

    // Keeps the order and the repetitions of the result, so comparing lists checks the sorting and
    // the duplicates as well as the matches.
    QList<int> Ids(const TCriteriosDeBusqueda& criterios)
    {
        QList<int> ids;
        for (const auto& encontrado : BuscarClientes(core::Conexion(core::CnnPrincipal), criterios))
            ids << encontrado.Id;
        return ids;
    }
};

TEST_F(Buscador, LaPrimeraCajaConTextoDecideLaBusqueda)
{
    const struct
    {
        const char* caso;
        TCriteriosDeBusqueda criterios;
        // Expected Ids in name order: Abarrotes, Beatriz, Carlos, Descuento gives 12, 15, 13, 14.
        QList<int> ids;
    } casos[] = {
        {"all, by name", {}, {12, 15, 13, 14}},
        {"the legal name counts as the name", {.Nombre = QStringLiteral("tornillo")}, {13}},
        {"name before RFC", {.Nombre = QStringLiteral("lupita"), .Rfc = QStringLiteral("zzz")}, {12}},
        {"RFC", {.Rfc = QStringLiteral("luab")}, {12}},
        {"street and number", {.Domicilio = QStringLiteral("juár"), .Numero = QStringLiteral("12")}, {12}},
        {"a number alone matches every customer with a street", {.Numero = QStringLiteral("12")}, {12, 13}},
        {"street alone", {.Domicilio = QStringLiteral("juárez")}, {12, 14}},
        {"e-mail", {.Correo = QStringLiteral("TORNILLO.MX")}, {13}},
        {"number", {.Id = QStringLiteral("14")}, {14}},
        {"a number beyond any Id", {.Id = QStringLiteral("99999999999999999999999")}, {}},
        {"once per matching extra value", {.Extras = QStringLiteral("jal-")}, {13, 13}},
        // Typed wildcards match themselves.
        {"a percent sign", {.Nombre = QStringLiteral("50%")}, {14}},
        {"an underscore", {.Nombre = QStringLiteral("a_")}, {}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Ids(caso.criterios), caso.ids) << caso.caso;
}

// Clearing happens as soon as the text changes, but the query waits for Timer1, so the boxes are
// checked before the wait and the grid after it.
TEST_F(Buscador, EscribirEnOtraCajaVaciaLasDemasYBuscaTrasLaEspera)
{
    TFrmBuscaClientes buscador;
    Control<QLineEdit>(buscador, "TxtNombre")->setText(QStringLiteral("ab"));
    Control<QLineEdit>(buscador, "txtid")->setText(QStringLiteral("12"));
    EXPECT_EQ(Control<QLineEdit>(buscador, "TxtNombre")->text(), QString());
    EXPECT_TRUE(buscador.Timer1->isActive());
    EXPECT_EQ(buscador.Timer1->interval(), 300);
    // Waits on the timer itself rather than for a fixed time; once it has stopped, the search has
    // filled the grid.
    ASSERT_TRUE(Esperar([&] { return !buscador.Timer1->isActive(); }));
    ASSERT_EQ(Control<QTableView>(buscador, "grid")->model()->rowCount(), 1);
    EXPECT_EQ(buscador.IdActual(), 12);

    // A number with the street empty leaves the name alone, and the name search wins.
    Control<QLineEdit>(buscador, "TxtNombre")->setText(QStringLiteral("carlos"));
    Control<QLineEdit>(buscador, "TxtNo")->setText(QStringLiteral("7"));
    EXPECT_EQ(Control<QLineEdit>(buscador, "TxtNombre")->text(), QStringLiteral("carlos"));
    buscador.Buscar();
    EXPECT_EQ(buscador.IdActual(), 13);
    // A street empties every box but the number.
    Control<QLineEdit>(buscador, "TxtDomicilio")->setText(QStringLiteral("Juárez"));
    EXPECT_EQ(Control<QLineEdit>(buscador, "TxtNombre")->text(), QString());
    EXPECT_EQ(Control<QLineEdit>(buscador, "TxtNo")->text(), QStringLiteral("7"));
    // Juárez with 7 leaves customer 14 alone; the other Juárez customer has number 120, which does
    // not contain a 7.
    buscador.Buscar();
    EXPECT_EQ(buscador.IdActual(), 14);
}

// The button needs both an empty result and the right stored in tbl_app_permisos. The three
// searches cover nothing found with the right, something found, and nothing found without it.
TEST_F(Buscador, AltaClienteSoloConElDerechoYCuandoNoSeEncuentraNada)
{
    TFrmBuscaClientes buscador;
    Control<QLineEdit>(buscador, "TxtNombre")->setText(QStringLiteral("nadie se llama así"));
    buscador.Buscar();
    // Uses isHidden instead of isVisible because the form is not shown here, and its children
    // would count as not visible in any case.
    EXPECT_FALSE(Control<QPushButton>(buscador, "BtnAlta")->isHidden());
    Control<QLineEdit>(buscador, "TxtNombre")->setText(QStringLiteral("lupita"));
    buscador.Buscar();
    EXPECT_TRUE(Control<QPushButton>(buscador, "BtnAlta")->isHidden());

    En(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 21"));
    Control<QLineEdit>(buscador, "TxtNombre")->setText(QStringLiteral("nadie se llama así"));
    buscador.Buscar();
    EXPECT_TRUE(Control<QPushButton>(buscador, "BtnAlta")->isHidden());
}

// Follows a new customer all the way: nothing is found, the button opens the catalogue already
// adding, the save hands the customer to the registered receiver, and the catalogue closes itself.
TEST_F(Buscador, AltaClienteAbreElCatalogoYEntregaElClienteGuardado)
{
    En(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (1, 'Mostrador')"));
    En(QStringLiteral("UPDATE tbl_app_consecutivos SET Clientes = 30"));
    QList<int> recibidos;
    RegistrarReceptorDeClienteNuevo([&](const TClienteElegido& cliente) { recibidos << cliente.Id; });
    DialogScript guion;
    // Queued before BuscarCliente, because that call does not return until the modal dialog has
    // ended.
    guion.expectModal(QStringLiteral("FrmBuscaClientes")).acceptModal([](QDialog*) {
        Control<QLineEdit>(FrmBuscaClientes, "TxtNombre")->setText(QStringLiteral("Quique"));
        FrmBuscaClientes->Buscar();
        Control<QPushButton>(FrmBuscaClientes, "BtnAlta")->click();
    });
    BuscarCliente(VentanaVentas, nullptr);
    QPointer<TFrmClientes> catalogo = TFrmClientes::Abierto();
    ASSERT_TRUE(catalogo);
    EXPECT_TRUE(catalogo->Editando());
    test::Control<QLineEdit>(*catalogo, "TxtNombre")->setText(QStringLiteral("Quique"));
    // setText does not count as typing, so a key press follows to mark the box as changed by the
    // user. That is why the saved name is Quique! with the exclamation mark.
    QKeyEvent q(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("!"));
    QCoreApplication::sendEvent(test::Control<QLineEdit>(*catalogo, "TxtNombre"), &q);
    test::Control<QComboBox>(*catalogo, "CmbCategoria")->setCurrentIndex(0);
    test::Control<QComboBox>(*catalogo, "CmbEstado")->setCurrentIndex(test::Control<QComboBox>(*catalogo, "CmbEstado")->findData(QStringLiteral("JAL")));
    test::Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_EQ(recibidos, QList<int>{30});
    // Waiting runs the event loop, which a deferred deletion of the form needs; the QPointer turns
    // null once the form is gone.
    EXPECT_TRUE(Esperar([&] { return catalogo.isNull(); }));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Nombre FROM tbl_app_clientes WHERE Id = 30")).toString(), QStringLiteral("Quique!"));
    // The receiver captures the local list by reference, so it must be removed before that list
    // goes out of scope.
    RegistrarReceptorDeClienteNuevo({});
}

// A delivery is registered for a kind of window together with a class, and the same kind is then
// opened from a window of that class and from one of another.
TEST_F(Buscador, CadaClaseDeVentanaEntregaAlAbridorQueLaRegistro)
{
    RegistrarEntregaDeCliente<TVentanaDePrueba>(VentanaCotizaciones,
                                                [](TVentanaDePrueba& cotizacion, int, const TClienteElegido& cliente) {
                                                    cotizacion.Cliente = cliente.Id;
                                                    cotizacion.NombreDelCliente = cliente.Nombre;
                                                    return true;
                                                });
    TVentanaDePrueba cotizacion;
    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmBuscaClientes")).rejectModal([](QDialog*) {
        Control<QLineEdit>(FrmBuscaClientes, "txtid")->setText(QStringLiteral("13"));
        FrmBuscaClientes->Buscar();
        Enter(Control<QTableView>(FrmBuscaClientes, "grid"));
    });
    BuscarCliente(VentanaCotizaciones, &cotizacion);
    EXPECT_EQ(cotizacion.Cliente, 13);
    EXPECT_EQ(cotizacion.NombreDelCliente, QStringLiteral("Carlos Ramírez"));
    // The script would end the dialog with a rejection, so Accepted shows that Enter on the grid
    // had already closed it.
    EXPECT_EQ(FrmBuscaClientes->result(), QDialog::Accepted);

    // Another opener (a reference left from an earlier show) gets nothing, and the picker closes.
    QWidget otra;
    cotizacion.Cliente = 0;
    guion.expectModal(QStringLiteral("FrmBuscaClientes")).rejectModal([](QDialog*) { Enter(Control<QTableView>(FrmBuscaClientes, "grid")); });
    BuscarCliente(VentanaCotizaciones, &otra);
    EXPECT_EQ(cotizacion.Cliente, 0);
    EXPECT_EQ(FrmBuscaClientes->result(), QDialog::Accepted);
    // An empty function takes the registration out again, so later tests do not deliver to the
    // test window.
    RegistrarEntregaDeCliente(VentanaCotizaciones, {});
}

// With no opener there is nowhere to deliver, yet choosing must still close the picker as
// accepted.
TEST_F(Buscador, ElegirSinOpcionDeOrdenDeTrabajoSoloCierra)
{
    // The chat's "Enviar Cliente": kind 9 with no work-order window.
    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmBuscaClientes")).rejectModal([](QDialog*) {
        Control<QLineEdit>(FrmBuscaClientes, "TxtNombre")->setText(QStringLiteral("lupita"));
        FrmBuscaClientes->Buscar();
        Enter(Control<QTableView>(FrmBuscaClientes, "grid"));
    });
    BuscarCliente(VentanaOrdenesDeTrabajo, nullptr);
    EXPECT_EQ(FrmBuscaClientes->result(), QDialog::Accepted);
}

TEST_F(Buscador, CodigoPostal01000)
{
    // The postcode is handled as text; read as a number, 01000 would become 1000.
    EXPECT_EQ(Colonias(QStringLiteral("01000")), QStringList{QStringLiteral("San Ángel")});
    // The lists chain by key: the country key MEX gives the states, and the state key CMX gives
    // its 16 municipalities.
    const auto municipios = Municipios(QStringLiteral("CMX"));
    EXPECT_EQ(municipios.size(), 16);
    EXPECT_TRUE(municipios.contains(TOpcionDeCatalogo{QStringLiteral("CMX010"), QStringLiteral("Álvaro Obregón")}));
    EXPECT_TRUE(Estados(QStringLiteral("MEX")).contains(TOpcionDeCatalogo{QStringLiteral("CMX"), QStringLiteral("Ciudad de México")}));
    // Keys reach the statements as values.
    EXPECT_TRUE(Colonias(QStringLiteral("01000' OR '1'='1")).isEmpty());
}

} // namespace

