// An invoice of 50 concepts with IVA, IEPS and ISH: our XML, original string and seal,
// against SAT's way of getting the chain from the same XML (libxslt applying SAT's
// cadenaoriginal_4_0.xslt, parsed once) plus OpenSSL's own RSA-SHA256 signature of it. Target:
// ours in at most half the time. The key is read once on both sides, as it is the same work.
#include "Medianas.h"
#include "Proporcion.h"

#include "invoicing/cfdi/ContenidoCFDI40.h"
#include "invoicing/cfdi/XmlCFDI40.h"
#include "invoicing/seal/FacturacionOpenSSL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace zant::invoicing;

namespace {

// Has the signature libxml2 and libxslt expect of an error handler, and drops the message.
void Callar(void*, const char*, ...) {}

const QString Oraculos = QDir::cleanPath(QStringLiteral(ZANT_SOURCE_DIR "/tests/data/cfdi"));

// Builds the same invoice in each run, its date fixed too, so both ways work on constant input.
TEntradaCFDI40 Factura()
{
    TEntradaCFDI40 e;
    e.Emisor = {"EKU9003173C9", "ESCUELA KEMPER URGATE", "601 General de Ley Personas Morales", "86000", ""};
    e.Receptor = {"MCI7306249Y1", "MUNICIPIO DE CUAUTITLAN IZCALLI", "54700", "603 Personas Morales con Fines no Lucrativos"};
    e.Unidades.insert("H87", {"H87", "", "Pieza"});
    e.Opciones.UsoCFDI = "G03 Gastos en general.";
    e.Serie = "A";
    e.Folio = "42";
    e.Ahora = QDateTime(QDate(2025, 2, 19), QTime(8, 33, 29));
    TNotaAFacturar nota;
    nota.Id = 1;
    nota.MetodoPago = "01-Efectivo";
    // The rows vary so that the concepts differ: quantities go 1, 2, 3 and around again, and only
    // odd rows carry IEPS. Row 1 has price 11.25 and quantity 2, so a base of 22.50, IEPS 1.80 and
    // ISH 0.675; IVA is 16 % of their sum, 24.975, which gives 3.996.
    for (int i = 0; i < 50; ++i) {
        TRenglonNota r;
        r.Codigo = QString::number(100 + i);
        r.Nombre = QStringLiteral("Producto de prueba número %1").arg(i);
        r.PrecioSIVA = 10 + i * 1.25;
        r.Cantidad = 1 + i % 3;
        r.Iva = 16;
        r.IEPS = i % 2 ? 8 : 0;
        r.TotalIEPS = r.PrecioSIVA * r.Cantidad * r.IEPS / 100;
        r.ISH = 3;
        r.TotalISH = r.PrecioSIVA * r.Cantidad * 0.03;
        r.TotalIVA = (r.PrecioSIVA * r.Cantidad + r.TotalIEPS + r.TotalISH) * 0.16;
        r.Precio = r.PrecioSIVA * 1.16;
        r.ClaveSAT = "50202306";
        r.UnidadSAT = "H87";
        nota.Renglones.append(r);
    }
    e.Notas = {nota};
    return e;
}

// Everything either way needs before its timed part: the invoice, the certificate and keys, the
// parsed stylesheet, and one sealed document whose XML and chain serve as the reference.
struct TPreparado
{
    TEntradaCFDI40 entrada = Factura();
    TCertificadoCFDI certificado;
    TOpenSSL sello;
    QByteArray xml;
    QByteArray cadena;
    xsltStylesheetPtr transformacion = nullptr;
    EVP_PKEY* llave = nullptr;

    TPreparado()
    {
        certificado = CertificadoDelEmisor(Oraculos + "/test-csd/EKU9003173C9.cer");
        sello.AsignarLlavePrivada(Oraculos + "/test-csd/EKU9003173C9.key", "12345678a");
        // Sealed once here: this XML is what the libxslt side transforms, and this chain is what
        // its result is checked against.
        const TCFDISellado sellado = SellarDocumentoCFDI40(ContenidoCFDI40(entrada), certificado, sello);
        xml = sellado.Xml;
        cadena = sellado.Cadena;
        // xsltproc's warnings on SAT's stylesheets (version 2.0 run as 1.0) are left unsaid.
        xsltSetGenericErrorFunc(nullptr, Callar);
        // libxml2 keeps its own handler apart from libxslt's, so both have to be silenced.
        xmlSetGenericErrorFunc(nullptr, Callar);
        const QByteArray ruta = QFile::encodeName(
            Oraculos + "/sat-xml/resources/www.sat.gob.mx/sitio_internet/cfd/4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt");
        transformacion = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(ruta.constData()));
        BIO* pem = BIO_new_file(QFile::encodeName(Oraculos + "/test-csd/EKU9003173C9.key.pem").constData(), "r");
        llave = PEM_read_bio_PrivateKey(pem, nullptr, nullptr, nullptr);
        BIO_free(pem);
        // The times compare only if both ways yield the same chain byte for byte, so a difference
        // ends the program before anything is measured. The order of the tests matters: the chain
        // is asked for only once the stylesheet is known to have loaded.
        if (!transformacion || !llave || CadenaDeSAT() != cadena) {
            std::fprintf(stderr, "cfdi_bench: SAT's chain of our document is not ours, or the oracles are missing\n");
            std::exit(1);
        }
    }

    // Parses the sealed XML, applies the stylesheet and writes the result out as text, anew at
    // each call; only the stylesheet is reused.
    QByteArray CadenaDeSAT() const
    {
        // The file name only labels the document in messages, as nothing is read from disk under
        // it. XML_PARSE_NONET keeps the parser off the network.
        xmlDocPtr documento = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "Factura.xml", nullptr, XML_PARSE_NONET);
        xmlDocPtr resultado = xsltApplyStylesheet(transformacion, documento, nullptr);
        xmlChar* texto = nullptr;
        int largo = 0;
        xsltSaveResultToString(&texto, &largo, resultado, transformacion);
        // Copies the text by its length, so the library's buffer can be freed right after. That
        // buffer comes from libxml2 and must go back through xmlFree.
        const QByteArray cadenaSAT(reinterpret_cast<const char*>(texto), largo);
        xmlFree(texto);
        xmlFreeDoc(resultado);
        xmlFreeDoc(documento);
        return cadenaSAT;
    }
};

// Built at the first call and shared by the benchmarks and their repetitions. Each benchmark calls
// it ahead of its loop, so the setup is not timed.
TPreparado& Preparado()
{
    static TPreparado preparado;
    return preparado;
}

// Our XML, chain and seal of the invoice's content.
void BM_NuestroCFDI(benchmark::State& state)
{
    TPreparado& p = Preparado();
    // Worked out before the loop, so only the XML, the chain and the seal are timed;
    // BM_ContenidoCFDI measures this step by itself.
    const TFacturaCFDI40 factura = ContenidoCFDI40(p.entrada);
    for (auto _ : state) {
        const TCFDISellado sellado = SellarDocumentoCFDI40(factura, p.certificado, p.sello);
        benchmark::DoNotOptimize(sellado.Xml.data());
    }
}
// Five repetitions give the reporter a median to keep, under the function's name, which Cociente
// looks up.
BENCHMARK(BM_NuestroCFDI)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The content itself (amounts, taxes, texts), which comes before either way.
void BM_ContenidoCFDI(benchmark::State& state)
{
    TPreparado& p = Preparado();
    for (auto _ : state)
        benchmark::DoNotOptimize(ContenidoCFDI40(p.entrada).Total.data());
}
BENCHMARK(BM_ContenidoCFDI)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The reference takes the XML ready-made and does not time its writing, while our side writes its
// own in each iteration.
void BM_CadenaDeSATYFirma(benchmark::State& state)
{
    TPreparado& p = Preparado();
    // Room for the signature of an RSA key of up to 4,096 bits, which is as long as the key
    // itself.
    unsigned char firma[512];
    for (auto _ : state) {
        const QByteArray cadena = p.CadenaDeSAT();
        EVP_MD_CTX* contexto = EVP_MD_CTX_new();
        // Set again in each iteration because EVP_DigestSign reads it as the buffer's capacity and
        // overwrites it with the signature's length.
        size_t largo = sizeof firma;
        EVP_DigestSignInit(contexto, nullptr, EVP_sha256(), nullptr, p.llave);
        EVP_DigestSign(contexto, firma, &largo, reinterpret_cast<const unsigned char*>(cadena.constData()),
                       static_cast<size_t>(cadena.size()));
        EVP_MD_CTX_free(contexto);
        benchmark::DoNotOptimize(firma);
    }
}
BENCHMARK(BM_CadenaDeSATYFirma)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Prints our median over the reference's: 4 ms against 10 ms gives 0.40, within the target of 0.5.
// If a filter left out either side, it prints nothing.
void Cociente(const Medianas& medianas)
{
    if (!medianas.count("BM_NuestroCFDI") || !medianas.count("BM_CadenaDeSATYFirma"))
        return;
    const double nuestro = medianas.at("BM_NuestroCFDI");
    const double sat = medianas.at("BM_CadenaDeSATYFirma");
    std::printf("CFDI de 50 conceptos: el nuestro %.2f ms, libxslt + OpenSSL %.2f ms\n", nuestro, sat);
    ImprimirProporcion("CFDI nuestro / libxslt + OpenSSL", nuestro / sat, 0.5);
    // Given for information only: the content's time is not part of the ratio.
    if (medianas.count("BM_ContenidoCFDI"))
        std::printf("its content beforehand: %.2f ms\n", medianas.at("BM_ContenidoCFDI"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TReporteDeMedianas reporte(Cociente);
    // The reporter calls Cociente when this run ends, so the ratio appears below the table.
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}
