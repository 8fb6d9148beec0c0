/*
 * Checks that the fields declared by the datasets of eight sales report screens agree with both
 * their users and their source. One table of screens drives two tests, each building a fresh
 * screen per entry. The first reads the template files and looks up every dataset field they
 * mention, without running anything. The second runs each screen once per radio button and
 * compares the declared names with those of the opened result.
 */
#include "support/Control.h"
#include "ReportesVentasFixture.h"

#include "reports/ventas/RepComVendedores.h"
#include "reports/ventas/RepTopVentas.h"
#include "reports/ventas/RepVentas.h"
#include "reports/ventas/RepVentasPorCliente.h"
#include "reports/ventas/RepVentasProveedor.h"
#include "reports/ventas/RepVentasXFamilia.h"
#include "reports/ventas/RepVentasXProducto.h"
#include "reports/ventas/RepVentasXVendedor.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>

using zant::test::Control;

namespace {

class CamposDeclarados : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        // One of each so the screens' check lists have an entry to run with.
        exec("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Ana')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Granos')");
        // Family 0 means no family, and supplier 1 is the row written just above.
        producto(1, "Arroz", 20, 10, 0, 1);
    }
};

// Gives every screen type the same signature and returns it as its base class, so that one table
// can hold them all.
template <typename Pantalla> std::unique_ptr<TFrmReporte> crear() { return std::make_unique<Pantalla>(); }

// Both tests walk this table, so a screen is covered only once it has an entry here; the name
// serves to tell failures apart.
const struct
{
    const char* nombre;
    // Inside the struct this member hides the template of the same name, but the initializers
    // stand outside it, so crear<...> there still means the template.
    std::function<std::unique_ptr<TFrmReporte>()> crear;
} pantallas[] = {
    {"TFrmRepComVendedores", crear<TFrmRepComVendedores>},
    {"TFrmRepTopVentas", crear<TFrmRepTopVentas>},
    {"TFrmRepVentas", crear<TFrmRepVentas>},
    {"TFrmRepVentasPorCliente", crear<TFrmRepVentasPorCliente>},
    {"TRepVentasProveedor", crear<TRepVentasProveedor>},
    {"TFrmRepVentasXFamilia", crear<TFrmRepVentasXFamilia>},
    {"TFrmRepVentasXProducto", crear<TFrmRepVentasXProducto>},
    {"TFrmRepVentasXVendedor", crear<TFrmRepVentasXVendedor>},
};

// Before any run, every dataset of each screen declares each field its shipped templates read, so
// the designer lists it.
TEST_F(CamposDeclarados, EachDatasetDeclaresTheColumnsItsTemplatesRead)
{
    // Matches a dataset name, a dot and a quoted field: Ventas."Total" gives Ventas and Total. The
    // raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain one early.
    static const QRegularExpression campo(QStringLiteral(R"re(([A-Za-z0-9_]+)\."([^"]+)")re"));
    for (const auto& p : pantallas) {
        SCOPED_TRACE(p.nombre);
        const std::unique_ptr<TFrmReporte> pantalla = p.crear();
        zant::report::Report& reporte = pantalla->Reporte();
        // With no templates the loop below would pass without having checked anything.
        ASSERT_FALSE(pantalla->Miembro().Plantillas.isEmpty());
        for (const QString& plantilla : pantalla->Miembro().Plantillas) {
            QFile archivo(QStringLiteral(ZANT_SOURCE_DIR "/templates/") + plantilla);
            ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << plantilla.toStdString();
            int leidos = 0;
            for (const auto& m : campo.globalMatch(QString::fromUtf8(archivo.readAll()))) {
                zant::report::ReportDataset* conjunto = reporte.dataset(m.captured(1));
                // Other text of a template can have the same shape; only names the report knows as
                // datasets count.
                if (!conjunto) continue;
                ++leidos;
                EXPECT_TRUE(conjunto->declaredFields().contains(m.captured(2), Qt::CaseInsensitive))
                    << plantilla.toStdString() << ": " << m.captured(0).toStdString();
            }
            // Guards against a template in which the pattern finds no known dataset, where the
            // checks above would never run.
            EXPECT_GT(leidos, 0) << plantilla.toStdString();
        }
        // Covers the datasets that no template mentions as well.
        for (const QString& nombre : reporte.datasetNames())
            EXPECT_FALSE(reporte.dataset(nombre)->declaredFields().isEmpty()) << nombre.toStdString();
    }
}

// What was declared is what each kind of run gives, column for column, on either engine: the
// declaration cannot drift from the statement.
TEST_F(CamposDeclarados, TheDeclaredColumnsAreThoseEachKindOfRunGives)
{
    for (const auto& p : pantallas) {
        SCOPED_TRACE(p.nombre);
        const std::unique_ptr<TFrmReporte> pantalla = p.crear();
        if (auto* todos = pantalla->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))) todos->setChecked(true);
        QList<QRadioButton*> tipos = pantalla->findChildren<QRadioButton*>();
        // A screen without radio buttons gets one null entry, so the loop still runs it once, as
        // it opens.
        if (tipos.isEmpty()) tipos.append(nullptr);
        for (QRadioButton* tipo : tipos) {
            if (tipo) tipo->setChecked(true);
            SCOPED_TRACE(tipo ? tipo->objectName().toStdString() : std::string());
            correr(*pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
            zant::report::Report& reporte = pantalla->Reporte();
            for (const QString& nombre : reporte.datasetNames()) {
                auto* conjunto = dynamic_cast<zant::report::SqlDataset*>(reporte.dataset(nombre));
                ASSERT_TRUE(conjunto) << nombre.toStdString();
                if (conjunto->statement().isEmpty()) continue; // this kind does not use it
                // The field names are compared from the open result, and a run may leave the
                // dataset closed.
                if (!conjunto->isOpen()) conjunto->open();
                // Joining the names compares their number, order and spelling at once, apart from
                // case: "id,total" against "total,id" fails.
                EXPECT_EQ(conjunto->fieldNames().join(u',').toLower().toStdString(),
                          conjunto->declaredFields().join(u',').toLower().toStdString())
                    << nombre.toStdString();
            }
        }
    }
}

} // namespace
