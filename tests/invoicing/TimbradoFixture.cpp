/*
 * Turns the base fixture's installation into one that can stamp: it starts the loopback fake,
 * stores the issuer's settings and the fake's addresses, and adds customers and products. Then it
 * opens the stamping window with the test CA and a timeout shorter than the fake's delay. Tests
 * add their sale notes afterwards, and may switch from the provider to the cloud at any point.
 */
#include "TimbradoFixture.h"

#include "support/OraculosSAT.h"

#include "core/Sesion.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/Timbrado.h"
#include "support/PlantillasDeLaTienda.h"
#include "support/TestCertificates.h"

namespace zant::test {

using namespace zant::invoicing;

void TimbradoFixture::SetUp()
{
    FacturacionFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be asked for again
    // here before anything touches the database.
    if (IsSkipped())
        return;
    ASSERT_TRUE(fake.start());
    sesion.Configuracion->ConfFacturacion33->SetDat(1, QStringLiteral("1"));
    sesion.ConfTipoFactura = 5;
    sesion.ConfIVA = 16;
    sesion.ConfRFC = QStringLiteral("EKU9003173C9");
    // Passwords go in through SecretoProtegido, the rest as plain text. The loop below only
    // updates, so an Id without a row would be left unset without an error.
    const QList<std::pair<int, QString>> ajustes{
        {15, "ESCUELA KEMPER URGATE"},
        {16, "EKU9003173C9"},
        {146, "601 General de Ley Personas Morales"},
        {144, "86000"},
        {AjusteCuentarac, fake.usuario},
        {AjustePasswordrac, SecretoProtegido(fake.password)},
        {AjusteCerrac, OraculosSAT::Certificado()},
        {AjusteKeyrac, OraculosSAT::Llave()},
        {AjusteKeyClave, SecretoProtegido(OraculosSAT::ClaveDePrueba)}};
    for (const auto& [id, valor] : ajustes)
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id", {{"id", id}, {"valor", valor}});
    for (const auto& [nombre, valor] : {std::pair{AjusteUrlTimbradoCFDI33, fake.urlCFDI33()},
                                        std::pair{AjusteUrlTimbradoZANT, fake.urlTimbradoZANT()},
                                        std::pair{AjusteUrlCreditosZANT, fake.urlCreditosZANT()},
                                        std::pair{AjusteAutorizacionTimbradoZANT, SecretoProtegido(fake.token)}})
        sesion.Configuracion->GuardarConf(QString::fromLatin1(nombre), valor, TTipoConfiguracion::ZTGlobal);
    // With 41 as the last folio used, the next invoice is A42, the reference the stamping tests
    // pass.
    Ejecutar("UPDATE tbl_app_consecutivos SET FacturaSerie = 'A', FacturaConsecutivo = 41");
    Ejecutar("INSERT INTO tbl_app_clientes (Id, Nombre, RFC, RazonSocial, CP, RegimenFiscal, UsoCFDi, Correo) VALUES "
             "(1, 'Municipio', 'MCI7306249Y1', 'MUNICIPIO DE CUAUTITLAN IZCALLI', '54700', "
             "'603 Personas Morales con Fines no Lucrativos', 'G03 Gastos en general.', 'cliente@example.com'), "
             "(2, 'Otro', 'XEXX010101000', 'OTRO CLIENTE', '86000', '616 Sin obligaciones fiscales', '', '')");
    Ejecutar("INSERT INTO tbl_app_productos (Id, Nombre, ClaveSAT, UnidadSAT, TipoIEPS, TasaCero) VALUES "
             "(7, 'Refresco', '50202306', 'H87', 0, 0), (8, 'Botana', '50192100', 'H87', 0, 0), "
             "(9, 'Tortillas', '50221200', 'KGM', 0, 1)");
    CopiarPlantillas(sesion.RutaSistema);
    FrmTimbrado = new TFrmTimbrado;
    FrmTimbrado->Conexion.caBundlePath = TestCertificates::instance().caPath();
    // Room for a loaded machine; the fake's delays outwait it.
    FrmTimbrado->Conexion.totalTimeoutMs = 5000;
    // This is 1,500 ms beyond the timeout, so a delayed answer ends as a timeout.
    fake.demoraMs = 6500;
}

void TimbradoFixture::TearDown()
{
    delete FrmTimbrado;
    FrmTimbrado = nullptr;
    FacturacionFixture::TearDown();
}

// Writes one kardex row per line, tied to the note by Saldo, and then the header with the sums.
// Prices are per unit but TotalIVA is for the whole line, so it is added without multiplying: 2 at
// 17.98 (15.5 before tax) with 4.96 of tax give 35.96, 31 and 4.96.
void TimbradoFixture::Nota(int id, int cliente, bool credito, const QList<TRenglon>& renglones)
{
    double total = 0, subtotal = 0, iva = 0;
    for (const TRenglon& r : renglones) {
        Ejecutar("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Precio, PrecioSIVA, Cantidad, Iva, TotalIVA, IEPS, "
                 "TotalIEPS) VALUES (:saldo, :codigo, :nombre, :precio, :siva, :cantidad, :iva, :totaliva, 0, 0)",
                 {{"saldo", id},
                  {"codigo", r.Codigo},
                  {"nombre", r.Nombre},
                  {"precio", r.Precio},
                  {"siva", r.PrecioSIVA},
                  {"cantidad", r.Cantidad},
                  {"iva", r.Iva},
                  {"totaliva", r.TotalIVA}});
        total += r.Precio * r.Cantidad;
        subtotal += r.PrecioSIVA * r.Cantidad;
        iva += r.TotalIVA;
    }
    Ejecutar("INSERT INTO tbl_app_saldos (Id, Total, SubTotal, TotalIVA, Iva, MetodoPago, Cuenta, Cliente, Credito, Factura, "
             "Fecha) VALUES (:id, :total, :subtotal, :iva, 16, '01-Efectivo', '', :cliente, :credito, '0', now())",
             {{"id", id}, {"total", total}, {"subtotal", subtotal}, {"iva", iva}, {"cliente", cliente}, {"credito", credito ? 1 : 0}});
}

// Later calls on the window go to the cloud; tests use this halfway through to cover both
// services.
void TimbradoFixture::UsarLaNube()
{
    sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteTimbradoZANT), QStringLiteral("1"), TTipoConfiguracion::ZTGlobal);
}

// A null or non-numeric result counts as 0.
int TimbradoFixture::Contar(const QString& sql, const QVariantMap& params)
{
    return Valor(sql, params).toInt();
}

} // namespace zant::test
