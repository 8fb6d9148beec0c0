// The road of an invoice up to its sealed document: the settings saved through the dialog, sale
// notes in the database, and the XML, chain and seal that SAT's checks accept.
#include "FacturacionFixture.h"
#include "support/OraculosSAT.h"

#include "invoicing/cfdi/DatosCFDI40.h"
#include "invoicing/cfdi/XmlCFDI40.h"
#include "invoicing/screen/ComplementoINE.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/ConfigFactura.h"
#include "platform/files/InstallRoot.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using zant::test::Control;
using zant::test::Elementos;
using zant::test::OraculosSAT;
using namespace zant::invoicing;

namespace {

// Seeds a database with an issuer, a customer, taxed and zero-rated products and two sale notes,
// then takes both notes to one sealed invoice. The test saves the stamping settings through the
// dialog first, because the sealing call reads them back for its keys. The request joins the
// notes, the customer and the INE data, and the result is checked as XML fields, as the file left
// on disk and against the SAT oracles.
class FacturaDeNotasTest : public zant::test::FacturacionFixture
{
protected:
    void SetUp() override
    {
        FacturacionFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // statements below would still run.
        if (IsSkipped())
            return;
        sesion.ConfTipoFactura = 5;
        // UPDATE changes nothing when an Id is absent, so these four rows must already exist in
        // the configuration table. std::pair turns each literal into const char*, which gives the
        // entries the single type a braced list needs.
        for (const auto& [id, valor] : {std::pair{15, "ESCUELA KEMPER URGATE"}, std::pair{16, "EKU9003173C9"},
                                        std::pair{146, "601 General de Ley Personas Morales"}, std::pair{144, "86000"}})
            Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id", {{"id", id}, {"valor", valor}});
        Ejecutar("INSERT INTO tbl_app_clientes (Id, Nombre, RFC, RazonSocial, CP, RegimenFiscal, UsoCFDi) VALUES "
                 "(1, 'Municipio', 'MCI7306249Y1', 'MUNICIPIO DE CUAUTITLAN IZCALLI', '54700', "
                 "'603 Personas Morales con Fines no Lucrativos', 'G03 Gastos en general.')");
        Ejecutar("INSERT INTO tbl_app_productos (Id, Nombre, ClaveSAT, UnidadSAT, TipoIEPS, TasaCero) VALUES "
                 "(7, 'Refresco', '50202306', 'H87', 0, 0), (8, 'Botana', '50192100', 'H87', 0, 0), "
                 "(9, 'Tortillas', '50221200', 'KGM', 0, 1)");
        Ejecutar("INSERT INTO tbl_app_saldos (Id, Total, MetodoPago, Cuenta, Cliente, Fecha) VALUES "
                 "(100, 35.96, '01-Efectivo', '', 1, '2025-02-18 10:00:00'), "
                 "(101, 132.28, '04-Tarjeta de Crédito', '', 1, '2025-02-18 11:00:00')");
        // Note 101 mixes a line with IEPS and a zero-rate line. IVA on the first is taken over
        // price plus IEPS: (100 + 8) x 16% = 17.28.
        Ejecutar("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Precio, PrecioSIVA, Cantidad, Iva, TotalIVA, IEPS, "
                 "TotalIEPS) VALUES "
                 "(100, 7, 'Refresco  de cola', 17.98, 15.5, 2, 16, 4.96, 0, 0), "
                 "(101, 8, 'Botana', 116, 100, 1, 16, 17.28, 8, 8), "
                 "(101, 9, 'Tortillas', 15, 15, 1, 0, 0, 0, 0)");
    }
};

} // namespace

TEST_F(FacturaDeNotasTest, LasNotasConLosAjustesDelDialogoDanUnCFDIQueSATAcepta)
{
    TFrmConfigFactura dialogo;
    dialogo.show();
    Control<QPushButton>(dialogo, "BtnConfiguracion")->click();
    Control<QLineEdit>(dialogo, "TxtIVAtim")->setText("16");
    Control<QLineEdit>(dialogo, "TxtCer")->setText(OraculosSAT::Certificado());
    Control<QLineEdit>(dialogo, "TxtKey")->setText(OraculosSAT::Llave());
    Control<QLineEdit>(dialogo, "TxtClaveLlave")->setText(OraculosSAT::ClaveDePrueba);
    Control<QLineEdit>(dialogo, "TxtSerieSuc")->setText("A");
    Control<QLineEdit>(dialogo, "TxtFolio")->setText("41");
    {
        // The message is scripted before the click because click() runs the handler at once and
        // returns only when it ends.
        zant::test::DialogScript script;
        script.expectMessage("Datos Guardados");
        Control<QPushButton>(dialogo, "BtnAceptar")->click();
    }

    TFrmComplementoINE ine;
    Control<QComboBox>(ine, "CmbPRoceso")->setCurrentIndex(0); // "Ordinario"
    Control<QComboBox>(ine, "CmbComite")->setCurrentIndex(0);  // "Ejecutivo Nacional"
    Control<QLineEdit>(ine, "TxtContaNacional")->setText("123456");

    TSolicitudCFDI40 solicitud;
    solicitud.Notas = {100, 101};
    solicitud.Cliente = 1;
    solicitud.Opciones.UsoCFDI = QStringLiteral("G03 Gastos en general.");
    solicitud.INE = ine.DatosINE();
    solicitud.Serie = QStringLiteral("A");
    solicitud.Folio = QStringLiteral("42");
    // Must follow the dialog's save, since the keys come from the stored configuration. The folder
    // passed last is where the invoice file is looked for below.
    const TCFDISellado sellado = SellarCFDI40(ContenidoCFDI40(EntradaCFDI40(solicitud)),
                                              LlavesDelEmisor(LeerConfiguracionFacturacion()), zant::files::installRoot());

    const auto conceptos = Elementos(sellado.Xml, "cfdi:Comprobante/cfdi:Conceptos/cfdi:Concepto");
    // One concept per kardex row, 1 + 2. It is an ASSERT because the checks below index the list
    // up to 2.
    ASSERT_EQ(conceptos.size(), 3);
    // The kardex name has two spaces after the first word; the invoice must carry one.
    EXPECT_EQ(conceptos[0].value("Descripcion"), "Refresco de cola");
    EXPECT_EQ(conceptos[0].value("Unidad"), "Pieza"); // SAT's catalogue in the annex
    EXPECT_EQ(conceptos[2].value("ClaveUnidad"), "KGM");
    // value(0) gives an empty element when nothing matches, so a missing node fails the
    // comparisons instead of reading out of range.
    const auto comprobante = Elementos(sellado.Xml, "cfdi:Comprobante").value(0);
    EXPECT_EQ(comprobante.value("NoCertificado"), "30001000000500003416");
    // The notes were paid in different ways, but the invoice carries one code: that of note 100,
    // listed first, although note 101 is larger.
    EXPECT_EQ(comprobante.value("FormaPago"), "01");
    EXPECT_EQ(comprobante.value("SubTotal"), "146.00");
    EXPECT_EQ(comprobante.value("Total"), "176.24");
    EXPECT_EQ(Elementos(sellado.Xml, "cfdi:Comprobante/cfdi:Complemento/ine:INE").value(0).value("IdContabilidad"), "123456");

    QFile factura(QDir(zant::files::installRoot()).filePath(QString::fromLatin1(ArchivoFactura)));
    ASSERT_TRUE(factura.open(QIODevice::ReadOnly));
    // Compares bytes, so the stored file must be exactly the document that was sealed.
    EXPECT_EQ(factura.readAll(), sellado.Xml);

    const OraculosSAT oraculos;
    // One entry per document checked, and an empty text means no schema error.
    EXPECT_EQ(oraculos.ErroresDeEsquema({sellado.Xml}), QStringList({QString()}));
    EXPECT_EQ(oraculos.CadenaDeSAT(sellado.Xml), sellado.Cadena);
    // The chain was just matched with the one SAT's side derives from the XML, so this ties the
    // seal to the document itself.
    EXPECT_TRUE(oraculos.SelloVerifica(sellado.Cadena, sellado.Sello));
}
