#include "legacyimport/PasosDeImportacion.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "support/InstallationFixture.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace zant::test {
namespace campos_de_los_pasos_test {

using legacyimport::TTipoDeFuente;

class CamposDeLosPasosTest : public InstallationFixture
{
};

// Every field a step writes is a column of its target table, so that no import fails a whole
// table for a name the schema spells otherwise.
TEST_F(CamposDeLosPasosTest, CadaCampoDeCadaPasoEsUnaColumnaDelDestino)
{
    if (IsSkipped())
        return;
    const QSqlDatabase cnn = installation().openMain();
    int tablas = 0;
    for (const TTipoDeFuente tipo : {TTipoDeFuente::Version6, TTipoDeFuente::Motora}) {
        for (const legacyimport::TPasoDeImportacion& paso : legacyimport::PasosDe(tipo)) {
            ASSERT_TRUE(paso.Descripciones) << paso.Rutina.toStdString();
            for (const legacyimport::TDescripcionDeTabla& tabla : paso.Descripciones()) {
                ++tablas;
                for (const legacyimport::TCampoCopiado& campo : tabla.Campos) {
                    SCOPED_TRACE((paso.Rutina + " " + tabla.Destino + "." + campo.Destino).toStdString());
                    EXPECT_NO_THROW(db::exec(cnn, QStringLiteral("SELECT ") + db::ColumnInStatement(campo.Destino)
                                                      + QStringLiteral(" FROM ") + tabla.Destino
                                                      + QStringLiteral(" WHERE 1 = 0")));
                }
            }
        }
    }
    EXPECT_GT(tablas, 0);
}

} // namespace campos_de_los_pasos_test
} // namespace zant::test
