// Every document's printer names, in the missing-printer message, the "Tickets" page where that
// same printer is chosen.
#include "core/ConfiguracionNumerada.h"
#include "core/ImpresionDeDocumentos.h"
#include "settings/AjustesDeConfiguracion.h"

#include <gtest/gtest.h>

using namespace zant;

TEST(PaginaDeImpresora, CadaDocumentoNombraLaPaginaQueEligeSuImpresora)
{
    TCamposConfiguracion conf;
    // Each field gets a queue named after its own setting number, so a function that reads the
    // wrong field returns a different number and fails.
    conf.ConfNImpVenta = "cola42";
    conf.ConfNImpVentaCredito = "cola66";
    conf.ConfNImpCotizacion = "cola44";
    conf.ConfNImpCredito = "cola46";
    conf.ConfNImpRetiro = "cola48";
    conf.ConfNImpCorte = "cola50";
    conf.ConfNImpApartado = "cola52";
    conf.ConfNImpRemision = "cola116";
    conf.ConfNImpTraspaso = "cola128";
    const struct
    {
        // Points to the function that picks one document's printer, so a single loop can check
        // them all.
        core::TImpresoraDeDocumento (*impresora)(const TCamposConfiguracion&);
        int idNombre; // the setting of the page's printer name
    } documentos[] = {
        {core::ImpresoraVenta, 42},      {core::ImpresoraVentaCredito, 66}, {core::ImpresoraCotizacion, 44},
        {core::ImpresoraPagoCredito, 46}, {core::ImpresoraRetiro, 48},      {core::ImpresoraCorte, 50},
        {core::ImpresoraApartado, 52},   {core::ImpresoraRemision, 116},    {core::ImpresoraTraspaso, 128},
    };
    // A ticket page added without a case in this table makes the sizes differ and stops the test.
    ASSERT_EQ(std::size(documentos), settings::PaginasDeTicket().size());
    for (const auto& documento : documentos) {
        SCOPED_TRACE(documento.idNombre);
        const core::TImpresoraDeDocumento impresora = documento.impresora(conf);
        EXPECT_EQ(impresora.Nombre, QStringLiteral("cola%1").arg(documento.idNombre));
        const auto& paginas = settings::PaginasDeTicket();
        // The page is looked up by the setting number of its printer name. For 42 the queue must
        // be "cola42", and the page must be the one whose IdNombre is 42.
        const auto pagina = std::find_if(paginas.begin(), paginas.end(),
                                         [&](const auto& p) { return p.IdNombre == documento.idNombre; });
        // Has to stop the test here, because the iterator is dereferenced just below.
        ASSERT_NE(pagina, paginas.end());
        EXPECT_EQ(impresora.Pagina, QString::fromUtf8(pagina->Pagina));
        EXPECT_TRUE(core::MensajeImpresoraFaltante(impresora.Nombre, impresora.Pagina)
                        .contains(QStringLiteral("página \"%1\"").arg(QString::fromUtf8(pagina->Pagina))));
    }
}
