/*
 * Checks when a stock change records a low-stock warning and when warnings become messages for
 * their recipients. Vender() changes the stock through TProducto, which leaves a row in
 * tbl_app_AvisosInventarios if the product is sold out or at its minimum. The frequency set with
 * AvisosInventarios() decides when rows are sent: at once, when five are waiting, or with the
 * daily summary of AvisosExistencia(). Sending adds one row per recipient to tbl_app_avisos and
 * sets Enviado on the warning, so the tests count both tables.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "products/AvisoDelDia.h"
#include "products/ZANT_Producto.h"

namespace zant::test {
namespace {

class AvisosExistenciaTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // With 1 in stock, selling one piece leaves 0, which counts as sold out. The brackets in
        // the name tell plain text from escaped HTML.
        Producto(12, {{"Nombre", "Leche <entera>"}, {"TipoProducto", 1}, {"Existencia", 1}, {"Minimo", 2},
                      {"CodigoDeBarras", "7501"}, {"CodigoProveedor", "L-12"}});
        for (int id = 20; id < 25; ++id)
            Producto(id, {{"Nombre", QStringLiteral("P%1").arg(id)}, {"TipoProducto", 1}, {"Existencia", 1}});
    }

    // The quantity is the signed change in stock: -1 takes a piece out and 5 puts five in. The 55
    // is the document number that appears in the message.
    void Vender(int producto, double cantidad)
    {
        TProducto p;
        // ASSERT_TRUE returns only from this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(p.SelProductoParaGuardarVenta(QString::number(producto)));
        p.ModExistencia(TTipoMovimiento::ZTVenta, 0, cantidad, 55);
    }

    int Contar(const QString& sql) { return ValorComplementaria(sql).toInt(); }
    int Avisos() { return Contar("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 2"); }
    int Pendientes() { return Contar("SELECT COUNT(*) FROM tbl_app_AvisosInventarios WHERE Enviado = 0"); }
};

TEST_F(AvisosExistenciaTest, PorCadaProductoUnAvisoPorDestinatario)
{
    // The second and third arguments switch the warnings for the minimum and for sold out, the
    // fourth sets the frequency and the list names the recipients.
    AvisosInventarios("1", "1", "1", "Por cada producto", {3, 7});
    Vender(12, -1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_AvisosInventarios WHERE StatusProducto = 'Agotado' AND Enviado = 1"), 1);
    auto q = db::exec(core::Conexion(core::CnnComplementaria),
                      "SELECT Usuario, Titulo, Tag1, Resumen, Mensaje, Status, Remitente, StatusSincronizado "
                      "FROM tbl_app_avisos WHERE Tipo = 2 ORDER BY Id");
    QList<int> usuarios;
    while (q.next()) {
        usuarios << q.value(0).toInt();
        EXPECT_EQ(q.value(1).toString(), "Producto Agotado!");
        EXPECT_EQ(q.value(2).toString(), "12");
        // The summary is plain text and keeps the brackets, while the HTML message below must
        // escape them.
        EXPECT_EQ(q.value(3).toString(), "El producto: Leche <entera> Se encuentra Agotado.");
        const QString html = q.value(4).toString();
        EXPECT_TRUE(html.contains("del tipo: <strong>Venta</strong> con el consecutivo: 55"));
        EXPECT_TRUE(html.contains("<strong>Nombre:</strong> Leche &lt;entera&gt;<br>"));
        EXPECT_TRUE(html.contains("almacenes de: <strong>0</strong>"));
        EXPECT_EQ(q.value(5).toString(), "Sin Leer");
        EXPECT_EQ(q.value(6).toString(), "ZANT Caja");
        EXPECT_EQ(q.value(7).toInt(), 1);
    }
    EXPECT_EQ(usuarios, (QList<int>{3, 7}));
    // What a stock notice does not set stays empty, not the table's 0.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 2 AND Sincronizado IS NULL AND Importante IS NULL "
                     "AND IdNube IS NULL AND IdGeneral IS NULL AND Tag2 IS NULL"),
              2);
}

TEST_F(AvisosExistenciaTest, SinDestinatariosElAvisoQuedaPendiente)
{
    // With nobody to send to, the warning must not be marked as sent, or it would be lost.
    AvisosInventarios("1", "1", "1", "Por cada producto", {});
    Vender(12, -1);
    EXPECT_EQ(Avisos(), 0);
    EXPECT_EQ(Pendientes(), 1);
}

TEST_F(AvisosExistenciaTest, TablaDeEstados)
{
    // Sold out wins when both warnings apply, as with stock 0 and minimum 2. With the sold-out
    // switch off, stock -1 against minimum 0 is reported as at or below the minimum, but against
    // minimum -2 it gives no warning.
    const struct
    {
        const char* minimo;
        const char* agotado;
        double existencia, minimoProducto;
        const char* estado; // empty: no warning
    } casos[] = {{"0", "1", 1, 5, ""},
                 {"1", "0", -1, 0, "En o por debajo del Mínimo"},
                 {"1", "1", 0, 2, "Agotado"},
                 {"1", "1", 2, 2, "En o por debajo del Mínimo"},
                 {"1", "1", 3, 2, ""},
                 {"1", "0", -1, -2, ""},
                 {"0", "0", 0, 2, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.minimo, c.agotado).arg(c.existencia).arg(c.minimoProducto).toStdString());
        // Rows of earlier cases would otherwise show up in the MAX below.
        EnComplementaria("DELETE FROM tbl_app_AvisosInventarios");
        // At this frequency a sale only records the warning, which is why no message may exist
        // after the loop.
        AvisosInventarios("1", c.minimo, c.agotado, "Al inicio del día", {1});
        // The stock is set one higher because the sale takes one: for a case of 2 it starts at 3.
        EnPrincipal("UPDATE tbl_app_productos SET Existencia = :e + 1, Minimo = :m WHERE Id = 12",
                    {{"e", c.existencia}, {"m", c.minimoProducto}});
        Vender(12, -1);
        // MAX over no rows yields NULL, which COALESCE turns into the empty text of the cases
        // without a warning.
        EXPECT_EQ(ValorComplementaria("SELECT COALESCE(MAX(StatusProducto), '') FROM tbl_app_AvisosInventarios").toString(),
                  QString::fromUtf8(c.estado));
    }
    EXPECT_EQ(Avisos(), 0);
}

TEST_F(AvisosExistenciaTest, EnGruposDeCinco)
{
    AvisosInventarios("1", "0", "1", "En grupos de 5 Productos", {1, 2});
    // Four warnings stay waiting; the fifth sends them all as a single message to each of the two
    // recipients, so 2 messages and not 10.
    for (int id = 20; id < 24; ++id)
        Vender(id, -1);
    EXPECT_EQ(Avisos(), 0);
    EXPECT_EQ(Pendientes(), 4);
    Vender(24, -1);
    EXPECT_EQ(Avisos(), 2);
    EXPECT_EQ(Pendientes(), 0);
    EXPECT_EQ(ValorComplementaria("SELECT Tag1 FROM tbl_app_avisos WHERE Tipo = 2 AND Usuario = 2").toString(),
              "20,21,22,23,24");
    EXPECT_EQ(ValorComplementaria("SELECT Resumen FROM tbl_app_avisos WHERE Tipo = 2 AND Usuario = 1").toString(),
              "Hay 5 que se encuentran en el mínimo o estan agotados.");
}

TEST_F(AvisosExistenciaTest, UnaCompraMarcaResurtidoYElAvisoSigueEnElGrupo)
{
    AvisosInventarios("1", "0", "1", "Al inicio del día", {1});
    Vender(12, -1);
    // The stock goes from 0 to 5. The warning is marked as restocked but stays unsent, so the
    // summary still includes product 12.
    Vender(12, 5);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_AvisosInventarios WHERE Resurtido = 1 AND Enviado = 0"), 1);
    // No product is loaded into this object: the summary works on the recorded warnings alone.
    TProducto resumen;
    resumen.AvisosExistencia();
    EXPECT_EQ(Avisos(), 1);
    EXPECT_EQ(ValorComplementaria("SELECT Tag1 FROM tbl_app_avisos WHERE Tipo = 2").toString(), "12");
    EXPECT_EQ(Pendientes(), 0);
}

TEST_F(AvisosExistenciaTest, ResumenDiarioSinPendientes)
{
    // The daily summary goes out even when nothing is pending, once to each recipient, with a
    // count of 0 and an empty product list.
    AvisosInventarios("1", "1", "1", "Al inicio del día", {4, 5});
    TProducto resumen;
    resumen.AvisosExistencia();
    EXPECT_EQ(Avisos(), 2);
    EXPECT_EQ(ValorComplementaria("SELECT COALESCE(Tag1, '') FROM tbl_app_avisos WHERE Tipo = 2 AND Usuario = 4").toString(), "");
    EXPECT_EQ(ValorComplementaria("SELECT Resumen FROM tbl_app_avisos WHERE Tipo = 2 AND Usuario = 5").toString(),
              "Hay 0 que se encuentran en el mínimo o estan agotados.");
}

TEST_F(AvisosExistenciaTest, ElArranqueCorreElResumenUnaVezAlDia)
{
    AvisosInventarios("1", "1", "1", "Al inicio del día", {1});
    // A date long past makes the notice due. The row is written directly with SQL, so the
    // configuration is reloaded before the start-up step runs.
    EnPrincipal("INSERT INTO tbl_app_ConfiguracionV2 (Id, Dato1) VALUES (1, '01-01-2000')");
    RecargarConfiguracion();
    products::AvisoExistenciasDelArranque();
    // The first call leaves the day marked as done, so this one must send nothing.
    products::AvisoExistenciasDelArranque();
    EXPECT_EQ(Avisos(), 1);
}

} // namespace
} // namespace zant::test
