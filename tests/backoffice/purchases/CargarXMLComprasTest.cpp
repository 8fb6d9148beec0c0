// A supplier's CFDI loaded into the purchase screen as a user does it: "Importar XML" on the
// purchase, the code's reading chosen, the file picked; the lines, the totals, the refusals and
// "Cancelar" halfway. The files are first checked against SAT's own schemas.

#include "ComprasFixture.h"

#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/CargarXMLCompras.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/ConceptosCFDI.h"
#include "backoffice/purchases/RejillaCompra.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Utf8.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/OraculosSAT.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace zant::test {
namespace cargar_xml_compras_test {

using backoffice::TRejillaCompra;

QByteArray Archivo(const char* nombre)
{
    QFile f(QStringLiteral(ZANT_SOURCE_DIR "/tests/backoffice/purchases/data/") + QLatin1String(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return f.readAll();
}

// The 4.0 file with its codes replaced, in order: "PRV-1", "PRV-2", "ZZ-9".
QByteArray ConCodigos(const QByteArray& cfdi, const QList<QByteArray>& codigos)
{
    QByteArray xml = cfdi;
    const QList<QByteArray> originales{"\"PRV-1\"", "\"PRV-2\"", "\"ZZ-9\""};
    for (int i = 0; i < codigos.size(); ++i)
        xml.replace(originales[i], '"' + codigos[i] + '"');
    return xml;
}

class CargarXMLComprasTest : public ComprasFixture
{
protected:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        if (IsSkipped())
            return;
        sesion.ConfIVA = 16;
        // Not taxable, so that the lines' totals are the file's amounts.
        Producto(201, {{"Nombre", "Uno"}, {"CodigoProveedor", "PRV-1"}, {"CodigoDeBarras", "7501"}, {"Grabable", 0},
                       {"Costo", 14}});
        Producto(202, {{"Nombre", "Dos"}, {"CodigoProveedor", "PRV-2"}, {"CodigoDeBarras", "7502"}, {"Grabable", 0},
                       {"Costo", 90}});
        FrmBarra = new TFrmBarra;
        FrmCargarXMLCompras = new TFrmCargarXMLCompras;
        pantalla = std::make_unique<TFrmCompras>();
        pantalla->resize(1366, 768);
        pantalla->show();
    }
    void TearDown() override
    {
        pantalla.reset();
        delete FrmCargarXMLCompras;
        FrmCargarXMLCompras = nullptr;
        delete FrmBarra;
        FrmBarra = nullptr;
        ComprasFixture::TearDown();
    }

    QString Escribir(const QByteArray& contenido)
    {
        const QString ruta = carpeta.filePath(QStringLiteral("factura%1.xml").arg(++archivos_));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }

    // "Importar XML" on the purchase, the reading chosen, "Importar Archivo..." with the file;
    // `mientras` runs while the file dialog is up. The dialog is closed afterwards.
    // `mensaje`: a part of the box the import ends with.
    void Importar(const QByteArray& contenido, const char* lectura = "RBCodProveedor", std::function<void()> mientras = {},
                  const QString& mensaje = {})
    {
        const QString ruta = Escribir(contenido);
        guion.expectModal(QStringLiteral("FrmCargarXMLCompras")).rejectModal([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Cargar XML de factura de compra"));
            Control<QRadioButton>(*d, lectura)->click();
            DialogExpectation& archivo = guion.expectFile().answerPath(ruta);
            if (mientras)
                archivo.whileShown(mientras);
            if (!mensaje.isEmpty())
                guion.expectMessageContaining(mensaje).answer(ui::DialogResult::Ok);
            Control<QPushButton>(*d, "BtnImportar")->click();
            // Gauge and "Cancelar" show only while the import runs.
            EXPECT_FALSE(Control<QProgressBar>(*d, "Gauge")->isVisible());
            EXPECT_FALSE(Control<QPushButton>(*d, "BtnCancelar")->isVisible());
        });
        Control<QAction>(*pantalla, "AcImportarXML")->trigger();
        EXPECT_EQ(guion.pending(), 0);
    }

    const backoffice::TCompraEnCurso& Compra() const { return pantalla->Compra(); }
    QString Celda(int linea, int columna)
    {
        return static_cast<TRejillaCompra*>(Control<QTableView>(*pantalla, "grid")->model())->Texto(linea, columna);
    }
    QString Texto(const char* etiqueta) { return Control<QLabel>(*pantalla, etiqueta)->text(); }

    std::unique_ptr<TFrmCompras> pantalla;
    DialogScript guion;
    int archivos_ = 0;
};

TEST_F(CargarXMLComprasTest, LosArchivosDePruebaSonCFDIValidosParaSAT)
{
    const OraculosSAT oraculos;
    const QByteArray v40 = Archivo("cfdi40-compra.xml");
    const QByteArray v33 = Archivo("cfdi33-compra.xml");
    QByteArray roto = v40;
    roto.replace(" Cantidad=\"2\"", "");
    const QStringList errores =
        oraculos.ErroresContraEsquemaDeSAT({v40, ConCodigos(v40, {"KIT-1", "201"}), roto}, QStringLiteral("4/cfdv40.xsd"));
    ASSERT_EQ(errores.size(), 3);
    EXPECT_EQ(errores[0], QString());
    EXPECT_EQ(errores[1], QString());
    EXPECT_FALSE(errores[2].isEmpty()) << "a concept without its quantity is refused by the schema";
    EXPECT_EQ(oraculos.ErroresContraEsquemaDeSAT({v33}, QStringLiteral("3/cfdv33.xsd")), QStringList{QString()});
}

// The same three concepts through a 4.0 and a 3.3 file: the two known ones in file order, the
// unknown one skipped without a word, and the purchase costed again.
TEST_F(CargarXMLComprasTest, ElCodigoDelProveedorAgregaLosConocidosEnSuOrden)
{
    for (const char* archivo : {"cfdi40-compra.xml", "cfdi33-compra.xml"}) {
        SCOPED_TRACE(archivo);
        pantalla->SetupGrid();
        Importar(Archivo(archivo));
        ASSERT_EQ(Compra().Lineas(), 2);
        EXPECT_EQ(Compra().Renglon(0).Producto.Id, 201);
        EXPECT_EQ(Compra().Renglon(0).Cantidad, 2);
        EXPECT_EQ(Compra().Renglon(0).CostoFactura, 15.5);
        EXPECT_EQ(Compra().Renglon(1).Producto.Id, 202);
        EXPECT_EQ(Compra().Renglon(1).Cantidad, 1.5);
        EXPECT_EQ(Celda(0, TRejillaCompra::ColTotalFactura), QStringLiteral("$31.00"));
        EXPECT_EQ(Celda(1, TRejillaCompra::ColTotalFactura), QStringLiteral("$150.00"));
        EXPECT_EQ(Celda(1, TRejillaCompra::ColCostoReal), QStringLiteral("$100.00"));
        EXPECT_EQ(Texto("LblSubtotal"), QStringLiteral("$181.00"));
        EXPECT_EQ(Texto("LblTotal"), QStringLiteral("$181.00"));
        EXPECT_EQ(Texto("LblProductos"), QStringLiteral("2"));
    }
}

TEST_F(CargarXMLComprasTest, CadaLecturaDelCodigoBuscaSoloEnSuCampoYCompara)
{
    // "%" in a supplier's code is that character: "PRV%" is not a pattern for "PRV-1".
    Producto(203, {{"Nombre", "Porcentaje"}, {"CodigoProveedor", "PRV%"}, {"Grabable", 0}});
    Producto(204, {{"Nombre", "Inactivo"}, {"CodigoProveedor", "INACT"}, {"Inactivo", 1}});
    // Products without a supplier code do not answer a concept without one.
    Producto(205, {{"Nombre", "Sin codigo"}, {"CodigoProveedor", ""}});
    const QByteArray v40 = Archivo("cfdi40-compra.xml");
    QByteArray sinCodigo = v40;
    sinCodigo.replace("NoIdentificacion=\"ZZ-9\" ", "");
    const struct
    {
        const char* lectura;
        QByteArray xml;
        QList<int> productos;
    } casos[] = {
        {"RBCodProveedor", ConCodigos(v40, {"PRV%", "PRV_1", "INACT"}), {203}},
        {"RBCodProveedor", sinCodigo, {201, 202}},
        {"RBCodInterno", ConCodigos(v40, {"202", "0201", "204"}), {202, 201}},
        {"RBCodBarras", ConCodigos(v40, {"7502", "PRV-1", "750%"}), {202}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lectura);
        pantalla->SetupGrid();
        Importar(c.xml, c.lectura);
        QList<int> productos;
        for (int i = 0; i < Compra().Lineas(); ++i)
            productos << Compra().Renglon(i).Producto.Id;
        EXPECT_EQ(productos, c.productos);
    }
}

TEST_F(CargarXMLComprasTest, UnCodigoInternoQueNoEsNumeroDetieneLaImportacionYDejaLoAgregado)
{
    Importar(ConCodigos(Archivo("cfdi40-compra.xml"), {"201"}), "RBCodInterno", {},
             QStringLiteral("'PRV-2' is not a valid integer value"));
    ASSERT_EQ(Compra().Lineas(), 1);
    EXPECT_EQ(Compra().Renglon(0).Producto.Id, 201);
    EXPECT_EQ(Texto("LblTotal"), QStringLiteral("$31.00")) << "what was added is costed";
}

TEST_F(CargarXMLComprasTest, UnKitDaSusComponentesASusCostos)
{
    Producto(300, {{"Nombre", "Kit"}, {"TipoProducto", 3}, {"CodigoProveedor", "KIT-1"}});
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) VALUES "
                               "(1, 300, 101, 2), (2, 300, 102, 3)"));
    Importar(ConCodigos(Archivo("cfdi40-compra.xml"), {"KIT-1", "NADA"}));
    ASSERT_EQ(Compra().Lineas(), 2);
    // Newest component first; 2 kits; each at its stored cost, not the file's 15.50.
    EXPECT_EQ(Compra().Renglon(0).Producto.Id, 102);
    EXPECT_EQ(Compra().Renglon(0).Cantidad, 6);
    EXPECT_EQ(Compra().Renglon(0).CostoFactura, 30);
    EXPECT_EQ(Compra().Renglon(1).Producto.Id, 101);
    EXPECT_EQ(Compra().Renglon(1).Cantidad, 4);
    EXPECT_EQ(Compra().Renglon(1).CostoFactura, 18);
}

// The import does not choose units or packages: the first concept is read as the code row was
// left (in packages, after a package product was typed); "Agregar" then goes back to units.
TEST_F(CargarXMLComprasTest, LaEleccionDePaquetesQuedaComoLaDejoLaPantalla)
{
    EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET UnidadesPaquete = 10 WHERE Id IN (201, 202)"));
    QLineEdit* codigo = Control<QLineEdit>(*pantalla, "Edit3");
    codigo->setText(QStringLiteral("PRV-1"));
    QTest::keyClick(codigo, Qt::Key_Return);
    ASSERT_TRUE(Control<QRadioButton>(*pantalla, "RbPaquetes")->isChecked());
    Importar(Archivo("cfdi40-compra.xml"));
    ASSERT_EQ(Compra().Lineas(), 2);
    EXPECT_EQ(Compra().Renglon(0).Cantidad, 20);
    EXPECT_EQ(Compra().Renglon(0).CostoFactura, 1.55);
    EXPECT_EQ(Compra().Renglon(1).Cantidad, 1.5);
    EXPECT_EQ(Compra().Renglon(1).CostoFactura, 100);
}

TEST_F(CargarXMLComprasTest, CancelarALaMitadDejaLoQueYaSeAgrego)
{
    // "Cancelar" is pressed as soon as the import lets the user in: after the first concept.
    Importar(Archivo("cfdi40-compra.xml"), "RBCodProveedor", [] {
        QTimer::singleShot(0, FrmCargarXMLCompras, [] {
            auto* cancelar = Control<QPushButton>(*FrmCargarXMLCompras, "BtnCancelar");
            EXPECT_TRUE(cancelar->isVisible());
            EXPECT_EQ(Control<QProgressBar>(*FrmCargarXMLCompras, "Gauge")->maximum(), 3);
            cancelar->click();
        });
    });
    ASSERT_EQ(Compra().Lineas(), 1);
    EXPECT_EQ(Compra().Renglon(0).Producto.Id, 201);
    EXPECT_EQ(Texto("LblTotal"), QStringLiteral("$31.00"));
}

// "." is the file's decimal point, whatever the workstation writes; the boxes get the
// workstation's own form.
TEST_F(CargarXMLComprasTest, LosNumerosDelArchivoSeLeenConPuntoEnCualquierEstacion)
{
    text::LocaleProfile coma = text::workstationLocale();
    const text::LocaleProfile antes = coma;
    coma.decimalSeparator = u',';
    coma.thousandSeparator = u'.';
    text::setWorkstationLocale(coma);
    Importar(Archivo("cfdi40-compra.xml"));
    text::setWorkstationLocale(antes);
    ASSERT_EQ(Compra().Lineas(), 2);
    EXPECT_EQ(Compra().Renglon(0).CostoFactura, 15.5);
    EXPECT_EQ(Compra().Renglon(1).Cantidad, 1.5);
    EXPECT_EQ(Compra().Renglon(1).CostoFactura, 100);
}

TEST_F(CargarXMLComprasTest, UnArchivoQueNoEsUnCFDILeibleNoAgregaNada)
{
    const QByteArray v40 = Archivo("cfdi40-compra.xml");
    QByteArray conDTD = v40;
    conDTD.replace("<cfdi:Comprobante ", "<!DOCTYPE cfdi:Comprobante [<!ENTITY codigo \"PRV-1\">]>\n<cfdi:Comprobante ");
    conDTD.replace("\"PRV-2\"", "\"&codigo;\"");
    QByteArray soloDTD = v40;
    soloDTD.replace("<cfdi:Comprobante ", "<!DOCTYPE cfdi:Comprobante>\n<cfdi:Comprobante ");
    QByteArray cortado = v40.left(v40.indexOf("<cfdi:Concepto ") + 200);
    QByteArray sinConceptos = v40;
    sinConceptos.replace("cfdi:Conceptos>", "cfdi:Partidas>");
    QByteArray otroEspacio = v40;
    otroEspacio.replace("http://www.sat.gob.mx/cfd/4\"", "http://example.com/cfd/4\"");
    const QByteArray casos[] = {"esto no es xml", "", conDTD, soloDTD, cortado, sinConceptos, otroEspacio};
    for (const QByteArray& xml : casos) {
        SCOPED_TRACE(xml.left(80).toStdString());
        Importar(xml, "RBCodProveedor", {}, text::u8(backoffice::MensajeXMLIncorrecto));
        EXPECT_EQ(Compra().Lineas(), 0);
    }
}

// The reading alone: a Concepto counts only under Comprobante/Conceptos of SAT's namespace,
// whatever prefix the file gives it.
TEST(ConceptosCFDITest, SoloLosConceptosDelComprobanteEnElEspacioDeSAT)
{
    const QByteArray xml = "<Comprobante xmlns=\"http://www.sat.gob.mx/cfd/4\" xmlns:o=\"urn:otro\">"
                           "<Conceptos><Concepto NoIdentificacion=\"A\" Cantidad=\"1\" ValorUnitario=\"2\">"
                           "<Concepto NoIdentificacion=\"anidado\"/></Concepto>"
                           "<o:Concepto NoIdentificacion=\"ajeno\"/><Concepto NoIdentificacion=\"B\"/></Conceptos>"
                           "<Complemento><Conceptos><Concepto NoIdentificacion=\"fuera\"/></Conceptos></Complemento>"
                           "</Comprobante>";
    QStringList codigos;
    for (const backoffice::TConceptoCFDI& c : backoffice::LeerConceptosCFDI(xml))
        codigos << c.NoIdentificacion;
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(backoffice::NumeroDelCFDI(QStringLiteral("1.5")), 1.5);
    EXPECT_THROW(backoffice::NumeroDelCFDI(QStringLiteral("1,5")), text::EConvertError);
    EXPECT_THROW(backoffice::NumeroDelCFDI(QString()), text::EConvertError);
}

} // namespace cargar_xml_compras_test
} // namespace zant::test
