/*
 * Drives the customer picker from the mail window and checks which address box each address lands
 * in. Each case sets the two boxes and CajaDeTexto, then presses Button1, which opens the picker.
 * Inside it a search by RFC leaves one customer, and Enter on the grid hands the addresses back to
 * the window. The registrations in SetUp must come first, because that hand-off goes through them.
 */
#include "ClientesFixture.h"

#include "customers/BuscaClientes.h"
#include "customers/RegistroClientes.h"
#include "reports/EnviarCorreo.h"
#include "reports/RegistroReportes.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::customers;
using test::DialogScript;
using zant::test::Control;

namespace {

// The mail window's "Clientes": the customer picker fills the address boxes.
class CorreoAClientes : public test::ClientesFixture
{
protected:
    void SetUp() override
    {
        ClientesFixture::SetUp();
        RegistrarClientes();
        reports::RegistrarReportes(); // the picker's hand-off to the mail window
        Cliente(12, QStringLiteral("Abarrotes Lupita"), {{QStringLiteral("RFC"), QStringLiteral("LUAB800101AAA")},
                                                        {QStringLiteral("Correo"), QStringLiteral("lupita@correo.mx")},
                                                        {QStringLiteral("Correo2"), QStringLiteral("pagos@lupita.mx")}});
        // This customer has no RFC, so the search for LUAB must leave this address out of both
        // boxes.
        Cliente(13, QStringLiteral("Carlos Ramírez"), {{QStringLiteral("Correo"), QStringLiteral("carlos@tornillo.mx")}});
    }
};

TEST_F(CorreoAClientes, ClientesDelDialogoDeCorreoLlenaLaCajaQueSeDejoAlUltimo)
{
    // With "Para" the first address is appended to what the box holds and the second goes to the
    // copy; with "Copia" both go to the copy. An empty name works as "Para", and an unknown one
    // fills nothing.
    const struct
    {
        const char* caja;
        const char* para;
        const char* copia;
        // A null QString compares equal to an empty text, so QString() here means an empty box.
        QString paraEsperado;
        QString copiaEsperada;
    } casos[] = {
        {"Para", "jefe@tienda.mx", "", QStringLiteral("jefe@tienda.mx;lupita@correo.mx"), QStringLiteral("pagos@lupita.mx")},
        {"", "", "", QStringLiteral("lupita@correo.mx"), QStringLiteral("pagos@lupita.mx")},
        {"Copia", "", "a@b.mx", QString(), QStringLiteral("a@b.mx;lupita@correo.mx;pagos@lupita.mx")},
        {"Otra", "", "", QString(), QString()},
    };
    for (const auto& caso : casos) {
        TFrmEnviarCorreo correo;
        Control<QLineEdit>(correo, "TxtPara")->setText(QLatin1String(caso.para));
        Control<QLineEdit>(correo, "TxtCopia")->setText(QLatin1String(caso.copia));
        correo.CajaDeTexto = QLatin1String(caso.caja);
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmBuscaClientes")).rejectModal([](QDialog*) {
            Control<QLineEdit>(FrmBuscaClientes, "TxtRfc")->setText(QStringLiteral("LUAB"));
            FrmBuscaClientes->Buscar();
            Enter(Control<QTableView>(FrmBuscaClientes, "grid"));
        });
        Control<QPushButton>(correo, "Button1")->click();
        EXPECT_EQ(Control<QLineEdit>(correo, "TxtPara")->text(), caso.paraEsperado) << caso.caja;
        EXPECT_EQ(Control<QLineEdit>(correo, "TxtCopia")->text(), caso.copiaEsperada) << caso.caja;
    }
}

} // namespace
