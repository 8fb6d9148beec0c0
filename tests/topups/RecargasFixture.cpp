/*
 * Prepares the database, the fake platform and the session for the top-up tests, and gives them
 * helpers to seed and read rows. The products fixture is set up first; the platform is started
 * next, because its addresses then go into the session for accounts 1 and 2. Teardown goes the
 * other way and also clears the connection settings that tests share. The helpers write through
 * EnPrincipal and read through ValorPrincipal, so tests work with the returned ids and never with
 * SQL keys of their own.
 */
#include "RecargasFixture.h"

#include "platform/crypto/Secrets.h"
#include "platform/db/Query.h"
#include "support/TestCertificates.h"
#include "topups/RegistroRecargas.h"
#include "topups/ServicioRPM.h"

namespace zant::test {

void RecargasFixture::SetUp()
{
    ProductosFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be tested here before
    // anything is started.
    if (IsSkipped())
        return;
    rpm = std::make_unique<FakeRecargas>();
    ASSERT_TRUE(rpm->start());
    topups::ConexionRecargas().caBundlePath = TestCertificates::instance().caPath();
    topups::RegistrarRecargas();
    sesion.ConfIVA = 16;
    sesion.ConfRecargas = QStringLiteral("1");
    sesion.Rec_ClienteIdServ1 = QStringLiteral("11");
    sesion.Rec_TiendaIdServ1 = QStringLiteral("12");
    sesion.Rec_PDVIdServ1 = QStringLiteral("13");
    // The clerk code is stored protected with the installation key, while the platform must
    // receive it plain: the transmission tests expect 1111 for account 1 and 2222 for account 2.
    sesion.Rec_CajeroCodigoServ1 = crypto::protectSecret(QStringLiteral("1111"), crypto::installationKey());
    sesion.Rec_ClienteIdServ2 = QStringLiteral("21");
    sesion.Rec_TiendaIdServ2 = QStringLiteral("22");
    sesion.Rec_PDVIdServ2 = QStringLiteral("23");
    sesion.Rec_CajeroCodigoServ2 = crypto::protectSecret(QStringLiteral("2222"), crypto::installationKey());
    for (int cuenta : {1, 2}) {
        (cuenta == 1 ? sesion.Rec_UrlServ1 : sesion.Rec_UrlServ2) = rpm->url(cuenta);
        (cuenta == 1 ? sesion.Rec_WSDLServ1 : sesion.Rec_WSDLServ2) = rpm->wsdl(cuenta);
        (cuenta == 1 ? sesion.Rec_TimeOutServ1 : sesion.Rec_TimeOutServ2) = QStringLiteral("30");
    }
    // These client ids must stay equal to the ones put in the session above, 11 for account 1 and
    // 21 for account 2.
    rpm->clienteValido = {{1, QStringLiteral("11")}, {2, QStringLiteral("21")}};
}

void RecargasFixture::TearDown()
{
    // The settings outlive the fixture object, so they go back to their defaults or the next test
    // would inherit this CA path.
    topups::ConexionRecargas() = {};
    rpm.reset();
    ProductosFixture::TearDown();
}

int RecargasFixture::ProductoRecarga(int id, int carrier, int cuenta, const QString& nombre, double monto, double cargo,
                                     const QString& ref1, int tam1)
{
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_Rec_Productos (Id, Nombre, Referencia1, TamRef1, Monto, "
                               "CargosExtrasClientes, CarrierId, Service, Actualizado, Info1) VALUES (:id, :n, :r1, :t1, "
                               ":m, :c, :carrier, :s, 1, 'Aplica en todo el país')"),
                {{"id", id}, {"n", nombre}, {"r1", ref1}, {"t1", tam1}, {"m", monto}, {"c", cargo},
                 {"carrier", carrier}, {"s", cuenta}});
    // Looked up by Id and Service together, since the same platform Id may be seeded on both
    // accounts.
    return ValorPrincipal(QStringLiteral("SELECT IdUnico FROM Tbl_Rec_Productos WHERE Id = :id AND Service = :s"),
                          {{"id", id}, {"s", cuenta}})
        .toInt();
}

int RecargasFixture::Movimiento(int producto, int cuenta, double monto, const QString& ref1)
{
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_Rec_Movimientos (IdProducto, Servicio, Monto, Referencia1, Referencia2, "
                               "Referencia3, Nombre, Status, Usuario) VALUES (:p, :s, :m, :r, '', '', 'Telcel', "
                               "'Capturada', 1)"),
                {{"p", producto}, {"s", cuenta}, {"m", monto}, {"r", ref1}});
    // The highest Id is the new row's as long as nothing else is inserting movements at that
    // moment.
    return ValorPrincipal(QStringLiteral("SELECT MAX(Id) FROM Tbl_Rec_Movimientos")).toInt();
}

int RecargasFixture::Cuenta(const QString& sql, const QVariantMap& params)
{
    return ValorPrincipal(sql, params).toInt();
}

QString RecargasFixture::Codigo(int movimiento)
{
    return ValorPrincipal(QStringLiteral("SELECT ResponseCode FROM Tbl_Rec_Respuestas WHERE Movimiento = :m"),
                          {{"m", movimiento}})
        .toString();
}

} // namespace zant::test
