// The import window driven as a user would: a version-6 or auto-parts source chosen with its
// button, both questions answered, and the main database read afterwards; the table copy's
// transaction per table, its failed rows, its cancel and its counters.
#include "VentanaDeImportacion.h"

#include "core/ZANT_Usuario.h"
#include "customers/GuardadoCliente.h"
#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/ImportarBaseZANT.h"
#include "legacyimport/NumeracionDeProductos.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/files/InstallSettings.h"
#include "platform/text/Delphi.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/TestEngine.h"
#include "platform/db/Connection.h"
#include "platform/files/InstallRoot.h"
#include "legacyimport/CorridaDeImportacion.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"
#include "support/JetWriter.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace zant::test {
namespace importacion_test {

using importacion::GuardarComoAccess;
using importacion::PasswordMotora;
using importacion::PasswordV6;
using importacion::Primera;
using importacion::Segunda;
using importacion::Terminada;
using importacion::TFuenteEnMemoria;
using importacion::TProgresoAlPadre;
using legacyimport::TFrmImportarBaseZANT;

// Shown when the file opens as a version-6 database but its setting 12 is not an accepted version,
// which includes having no row 12.
const QString MensajeVersion = QStringLiteral(
    "La base de datos que intenta importar no es de la versión más reciente del ZANT Caja 6, por favor primero "
    "actualicelo a la versión mas reciente (V. 6.4 o V. 6.5) y luego intente de nuevo la importación, gracias!");
// Shown for a file that cannot be read as a version-6 database with Button1; the cases below reach
// it through a wrong password, a cut file and a SQLite database.
const QString MensajeV6 =
    QStringLiteral("No ha sido posible accesar la base de datos, posiblemente no sea de la versión 6, gracias!");
const QString MensajeMotora =
    QStringLiteral("No ha sido posible accesar la base de datos, posiblemente no sea del ZANT Motora 2, gracias!");

// Builds rows from `desde` to `hasta`, both included: Filas(1, 30, ...) gives 30 rows, and a start
// above the end gives none.
QList<QVariantList> Filas(int desde, int hasta, const std::function<QVariantList(int)>& fila)
{
    QList<QVariantList> filas;
    for (int i = desde; i <= hasta; ++i)
        filas.append(fila(i));
    return filas;
}

// Cliente builds its values by walking this list, so a column added here gets a value in the right
// place, null unless Cliente names it.
const QStringList ColumnasClientes = {
    "Id", "Nombre", "Correo", "Telefono", "RazonSocial", "RFC", "Direccion", "Colonia", "Ciudad", "Estado",
    "CP", "Credito", "LimiteCredito", "DiasCredito", "Numeroext", "Numeroint", "Localidad", "Referencia",
    "TipoDePagoPlazos", "Descuento", "Categoria", "Vendedor", "Monedero", "Precio", "Correo2",
    "CodigoContable", "IdNomina", "CodigoSegmentoNegocio"};

// A customer as a row in the order of ColumnasClientes. The name carries the Id and an accented
// letter, which shows both a row under the wrong Id and a text in the wrong encoding. Position 1
// is the name, and a later test reads it by that index.
QVariantList Cliente(int id)
{
    QVariantList f;
    for (const QString& c : ColumnasClientes) {
        if (c == QLatin1String("Id"))
            f << id;
        else if (c == QLatin1String("Nombre"))
            f << QStringLiteral("Cliente %1 Muñoz").arg(id);
        else if (c == QLatin1String("LimiteCredito"))
            f << 1500.25;
        else if (c == QLatin1String("Credito"))
            f << true;
        else if (c == QLatin1String("Precio") || c == QLatin1String("DiasCredito") || c == QLatin1String("Descuento")
                 || c == QLatin1String("Categoria") || c == QLatin1String("Vendedor"))
            f << 2;
        else
            f << QVariant();
    }
    return f;
}

// A version-6 database: settings 1 to 30 (12 the version), empty catalogues, users 1, 2, 5, 9
// with user 1's modules 3 and 70, and customers 5, 9 and 12.
std::shared_ptr<TFuenteEnMemoria> FuenteV6()
{
    // A new source on each call, so a test can replace or remove tables without affecting another.
    auto f = std::make_shared<TFuenteEnMemoria>();
    // The values start with "fuente" so that the tests can count the copied settings with LIKE
    // 'fuente%'. Row 12 is the exception: it holds the version that lets the import start.
    f->Tabla("Tbl_App_Configuracion", {"Id", "Nombre", "Valor"}, Filas(1, 30, [](int i) {
                 return QVariantList{i, QStringLiteral("Ajuste%1").arg(i),
                                     i == 12 ? QStringLiteral("6.5") : QStringLiteral("fuente %1").arg(i)};
             }));
    f->Tabla("Tbl_App_CorreosCorreoMasivo", {"Id", "Correo", "Relays", "Prueba", "Host", "Usuario", "Pass", "Puerto"}, {});
    // The 48 columns after Id are filled with "Columna 1" to "Columna 48" by position.
    // TxtCVendedor is the last, so finding "Columna 48" in it shows that the whole row arrived in
    // line.
    QStringList excel = {"Id"};
    for (const char* c : {"NombreProducto", "Costo", "CodigoProveedor", "CodigoBarras", "Precio1", "Precio2", "Precio3",
                          "Precio4", "Precio5", "Familia", "Proveedor", "Minimo", "Maximo", "Existencia", "Gravable",
                          "TipoProducto", "UnidadMedida", "IDInterno", "InformacionExtra", "IEPS", "ISH", "Ganancia",
                          "Marca", "UnidadesPaquete", "TxtCReferencia", "TxtCId", "TxtCColonia", "TxtCCP", "TxtCEstado",
                          "TxtCRazonSocial", "TxtCTelefono", "TxtCNombre", "TxtCRFC", "TxtCCalle", "TxtCNumeroExt",
                          "TxtCNumeroInt", "TxtCMunicipio", "TxtCLocalidad", "TxtCLimiteCredito", "TxtCCredito",
                          "TxtCDescuento", "TxtCPrecio", "TxtCDiasCredito", "TxtCTipoPagoPlazos", "TxtCCategoria",
                          "TxtCCorreo2", "TxtCCorreo", "TxtCVendedor"})
        excel << QString::fromLatin1(c);
    QVariantList filaExcel = {1};
    for (int i = 1; i < excel.size(); ++i)
        filaExcel << QStringLiteral("Columna %1").arg(i);
    f->Tabla("Tbl_Hist_ImportacionExcel", excel, {filaExcel});
    f->Tabla("Tbl_App_Sucursales", {"Id", "Sucursal", "NomCarpeta"}, {{1, "Centro", "centro"}});
    QStringList descripciones = {"Id", "MostrarSiempre", "CantidadAMostrar"};
    for (int i = 1; i <= 25; ++i)
        descripciones << QStringLiteral("Campo%1").arg(i);
    f->Tabla("Tbl_App_SaldosDatosExtras_Descripciones", descripciones, {});
    f->Tabla("Tbl_App_Plazos", {"Id", "Nombre", "Meses", "Intereses", "Enganche"}, {{1, "Seis meses", 6, 10.5, 20}});
    // The rows are given with Id 9 before Id 5. The run takes them by Id, so Volantes (5) gets the
    // first new number in the target and Radio (9) the second.
    f->Tabla("Tbl_App_Mercadotecnia", {"Id", "Nombre"}, {{9, "Radio"}, {5, "Volantes"}});
    f->Tabla("Tbl_App_EAN13", {"Id", "Nombre", "Longitud", "IdentificadorLong", "Identificador", "PLUPosicion",
                               "PLULongitud", "PesoPosicion", "PesoEnteros", "PesoLongitud", "IncluirCeros"}, {});
    const QDateTime alta(QDate(2024, 3, 1), QTime(9, 15, 0));
    // User 1 differs from the target's administrator in login and password, which reveals an
    // overwritten administrator. Luis is inactive and has a date and a plain password, and Eva has
    // no date.
    f->Tabla("tbl_app_usuarios",
             {"Id", "Nombre", "Usuario", "Password", "Activo", "Fecha", "Estilo", "FondoPantalla", "AnchoPAvisos", "AutoEAvisos"},
             {{1, "Dueño", "dueno", "otra", true, alta, 0, QVariant(), 0, 0},
              {2, "Ana", "ana", "a1", true, alta, 1, QVariant(), 0, 0},
              {5, "Luis", "luis", "secreta5", false, alta, 2, "fondo.jpg", 300, 1},
              {9, "Eva", "eva", "e9", true, QVariant(), 0, QVariant(), 0, 0}});
    // Modules 3 and 70 belong to user 1: that user's row is not imported, but these permissions
    // are.
    f->Tabla("Tbl_App_Permisos", {"Id", "Usuario", "Modulo"}, {{1, 1, 3}, {2, 1, 70}, {3, 5, 12}});
    f->Tabla("Tbl_App_ClientesDatosExtras", {"Id", "Dato", "Cliente", "Campo"}, {{1, "rojo", 5, 1}});
    f->Tabla("tbl_app_Descuentos", {"Id", "Nombre", "Descuento"}, {{3, "Mayoreo", 10}});
    QStringList vendedores = {"Id", "Nombre", "Direccion", "TelCasa", "TelCelular", "Correo", "TelAlterno1",
                              "TelAlterno2", "CampoExtra1", "CampoExtra2", "CampoExtra3", "Sobrecomision"};
    f->Tabla("tbl_app_Vendedores", vendedores,
             {{4, "Pedro", "Calle 1", "", "", "", "", "", "", "", "", 0.5}});
    f->Tabla("Tbl_App_CategoriasClientes", {"Id", "Nombre"}, {{6, "Frecuentes"}});
    // Ids with gaps, so that the next customer has to come from the highest Id, 12, and not from
    // the number of rows.
    f->Tabla("tbl_app_clientes", ColumnasClientes, {Cliente(5), Cliente(9), Cliente(12)});
    return f;
}

// A database of the auto-parts edition: settings 1 to 30, an inactive user and a customer.
std::shared_ptr<TFuenteEnMemoria> FuenteMotora()
{
    // The auto-parts edition names its tables and columns differently, and its settings have no
    // Nombre column; the run has to map them to the target's.
    auto f = std::make_shared<TFuenteEnMemoria>();
    f->Tabla("Tbl_App_Configuracion", {"Id", "Valor"},
             Filas(1, 30, [](int i) { return QVariantList{i, QStringLiteral("motora %1").arg(i)}; }));
    // Rita is inactive in the source, while the target is expected to hold her as active; the test
    // of this edition checks exactly that difference.
    f->Tabla("TblCat_Usuarios", {"Id", "Nombre", "Usuario", "Password", "Activo", "Fecha"},
             {{1, "Jefe", "jefe", "j", true, QVariant()}, {3, "Rita", "rita", "r3", false, QVariant()}});
    f->Tabla("tbl_app_Vendedores",
             {"Id", "Nombre", "Direccion", "TelCasa", "TelCelular", "Correo", "TelAlterno1", "TelAlterno2",
              "CampoExtra1", "CampoExtra2", "CampoExtra3", "Sobrecomision"},
             {});
    // Email, Numero, Calle and NombreFiscal arrive as Correo, Numeroext, Direccion and
    // RazonSocial. The price level 4 is not carried over: the test expects 1.
    f->Tabla("TblCat_Clientes",
             {"Id", "Nombre", "Email", "Telefono1", "NombreFiscal", "RFC", "Calle", "ColoniaFac", "CiudadFac",
              "EstadoFac", "CPFac", "Credito", "Numero", "Numeroint", "Precio"},
             {{3, "Taller Ruiz", "ruiz@correo.mx", "555", "Ruiz SA", "RUI010101AAA", "Av. Juárez", "Centro",
               "Puebla", "Puebla", "72000", false, "15", "B", 4}});
    return f;
}

// Fixture for the general, users and customers steps. It gives the target rows of its own under
// Ids that partly collide with the sources', so replaced, kept and renumbered rows can be told
// apart.
class ImportacionTest : public importacion::TVentanaDeImportacionTest
{
protected:
    // Prepares the target and puts this file's own sources in `v6` and `motora` at the end, in
    // place of whatever the base class set.
    void SetUp() override
    {
        TVentanaDeImportacionTest::SetUp();
        // A skip in the base SetUp does not stop this function, which would go on to write without
        // the check.
        if (IsSkipped())
            return;
        // Settings 1 to 30 in the target, each with a value of its own.
        for (int id = 1; id <= 30; ++id) {
            // A setting that the new installation does not have is inserted first, as the UPDATE
            // below would change nothing without a row. Afterwards setting 7, for instance, reads
            // "destino 7", which matches neither "fuente%" nor "motora%".
            if (Valor("SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE Id = :id", {{"id", id}}).toInt() == 0)
                Ejecutar("INSERT INTO Tbl_App_Configuracion (Id, Nombre, Valor) VALUES (:id, 'x', '')", {{"id", id}});
            Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id",
                     {{"v", QStringLiteral("destino %1").arg(id)}, {"id", id}});
        }
        // Users 3 and 4 are not in the version-6 source, so that run has to delete them. The
        // auto-parts source has a user 3 of its own, which has to replace this one.
        Ejecutar("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario, Password, Activo) VALUES "
                 "(3, 'Tres', 'tres', 't', 1), (4, 'Cuatro', 'cuatro', 'c', 1)");
        // A known password for the administrator, to prove later that it still logs in after the
        // users were imported.
        Ejecutar("UPDATE tbl_app_usuarios SET Password = 'clave1' WHERE Id = 1");
        Ejecutar("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (1, 'Viejo'), (2, 'Otro viejo')");
        // The next customer after 1 and 2. The tests read a 3 here as the sign that the customers'
        // table was not completed.
        Ejecutar("UPDATE tbl_app_consecutivos SET Clientes = 3");
        // Marketing media numbered up to 3 by the table itself.
        Ejecutar("INSERT INTO Tbl_App_Mercadotecnia (Nombre) VALUES ('a'), ('b'), ('c')");
        Ejecutar("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (1, 'Antigua')");
        Ejecutar("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (1, 'Viejo', 5)");
        v6 = FuenteV6();
        motora = FuenteMotora();
    }

    // The tables a run may write, as text, to compare whole.
    QString Volcado()
    {
        // The counters are part of the text along with the tables, so a refused import that moved
        // nothing but a counter would still show.
        QString texto;
        for (const char* tabla : {"Tbl_App_Configuracion", "tbl_app_usuarios", "tbl_app_permisos", "tbl_app_clientes",
                                  "tbl_app_consecutivos", "Tbl_app_Consecutivos2", "Tbl_App_Mercadotecnia",
                                  "Tbl_App_CategoriasClientes", "tbl_app_descuentos", "tbl_app_vendedores"})
            texto += VolcadoDe(QString::fromLatin1(tabla));
        return texto;
    }
};

// The full path of a version-6 run with users and customers: counts shown in the window, rows,
// counters, logins, settings and log.
TEST_F(ImportacionTest, UnaBaseV6CompletaPorLaVentana)
{
    DialogScript script;
    // The notice appears on a real click of the switch, so it has to be in the script before the
    // click. setChecked, used in other tests, changes the switch without showing it.
    script.expectMessage(QStringLiteral("Por seguridad el usuario 1, es decir el administrador, no se modifica, por "
                                        "favor tenlo en cuenta para ingresar de nuevo al sistema, gracias!"));
    Control<QCheckBox>(*ventana, "TSUsuarios")->click();
    Encender("TSClientes");
    Importar("Button1", ArchivoV6, script);
    ASSERT_EQ(script.pending(), 0);

    auto* barra = Control<QProgressBar>(*ventana, "PB1");
    // The 8 general tables, 2 for users and permissions, and 5 for customers: extra data,
    // discounts, sellers, categories and the customers themselves.
    EXPECT_EQ(barra->maximum(), 15);
    EXPECT_EQ(barra->value(), 15);
    EXPECT_EQ(Lista()->topLevelItemCount(), 15);
    // At the end the progress panel is hidden and the panel with the buttons works again.
    EXPECT_FALSE(Control<QWidget>(*ventana, "Panel3")->isVisible());
    EXPECT_TRUE(Control<QWidget>(*ventana, "Panel1")->isEnabled());

    // Customers with their Ids, the counter after the last.
    EXPECT_EQ(Ids("tbl_app_clientes"), (QList<qint64>{5, 9, 12}));
    // The highest imported Id is 12, so the next customer is 13.
    EXPECT_EQ(Valor("SELECT Clientes FROM tbl_app_consecutivos").toInt(), 13);
    // The row of a table in the activity list: position 2 holds the rows done of the total and
    // position 3 the result.
    const QStringList clientes = Renglon(QStringLiteral("Importación de catálogo de clientes"));
    ASSERT_EQ(clientes.size(), 4);
    EXPECT_EQ(clientes.at(2), "3 de 3");
    EXPECT_EQ(clientes.at(3), "Terminado con 0 errores.");
    EXPECT_EQ(Valor("SELECT Nombre FROM tbl_app_clientes WHERE Id = 9").toString(), "Cliente 9 Muñoz");
    EXPECT_EQ(Valor("SELECT Credito FROM tbl_app_clientes WHERE Id = 9").toInt(), 1);
    EXPECT_DOUBLE_EQ(Valor("SELECT LimiteCredito FROM tbl_app_clientes WHERE Id = 9").toDouble(), 1500.25);
    // A null in the source has to stay null and not become an empty text.
    EXPECT_TRUE(Valor("SELECT Correo FROM tbl_app_clientes WHERE Id = 9").isNull());
    // Classes 4, 5 and 6 count discounts, sellers and categories. The source Ids 3, 4 and 6 give
    // the next numbers 4, 5 and 7.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 4").toInt(), 4);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 5").toInt(), 5);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 6").toInt(), 7);

    // Users: 1 unchanged, the others the source's; user 1 holds the source user 1's modules.
    EXPECT_EQ(Ids("tbl_app_usuarios"), (QList<qint64>{1, 2, 5, 9}));
    // The source calls user 1 "dueno"; finding "admin" shows that the row was not overwritten.
    EXPECT_EQ(Valor("SELECT Usuario FROM tbl_app_usuarios WHERE Id = 1").toString(), "admin");
    // The highest imported user is 9, and class 7 counts the users.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 7").toInt(), 10);
    EXPECT_EQ(Valor("SELECT Fecha FROM tbl_app_usuarios WHERE Id = 5").toString(), "2024-03-01 09:15:00");
    EXPECT_EQ(Valor("SELECT Activo FROM tbl_app_usuarios WHERE Id = 5").toInt(), 0);
    // The permissions of user 1 do come from the source, unlike the user's own row.
    QList<int> modulos;
    QSqlQuery q = installation().exec("cnn", "SELECT Modulo FROM tbl_app_permisos WHERE Usuario = 1 ORDER BY Modulo");
    while (q.next())
        modulos << q.value(0).toInt();
    EXPECT_EQ(modulos, (QList<int>{3, 70}));
    // The old plain password logs in once and is then stored as its hash.
    const QString plano = Valor("SELECT Password FROM tbl_app_usuarios WHERE Id = 5").toString();
    EXPECT_EQ(plano, "secreta5");
    // The fourth argument is the stored value read before the call. The login succeeds against the
    // plain text, and the next line reads the table again to see that it was replaced.
    EXPECT_TRUE(::VerificarPasswordUsuario(cnn, 5, "secreta5", plano));
    EXPECT_NE(Valor("SELECT Password FROM tbl_app_usuarios WHERE Id = 5").toString(), "secreta5");

    // Settings: 2-9, 15-18 and 24-30 changed; 12 (the version) and 23 kept.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE Id BETWEEN 1 AND 30 AND Valor LIKE 'fuente%'").toInt(), 19);
    // Copying setting 12 would overwrite the target's own version with that of the source.
    EXPECT_EQ(Valor("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 12").toString(), "destino 12");
    EXPECT_EQ(Valor("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 23").toString(), "destino 23");
    EXPECT_EQ(Valor("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 18").toString(), "fuente 18");

    // Catalogue rows take the target's next Ids, in the source's order.
    EXPECT_EQ(Ids("Tbl_App_Mercadotecnia"), (QList<qint64>{4, 5}));
    // The target had handed out 1 to 3, so the new rows are 4 and 5, and source Id 5 comes before
    // 9.
    EXPECT_EQ(Valor("SELECT Nombre FROM Tbl_App_Mercadotecnia WHERE Id = 4").toString(), "Volantes");
    EXPECT_EQ(Valor("SELECT Meses FROM Tbl_App_Plazos").toInt(), 6);
    EXPECT_EQ(Valor("SELECT TxtCVendedor FROM Tbl_Hist_ImportacionExcel").toString(), "Columna 48");

    // The log: a line per step and per table, in cp1252 with CR LF.
    const QByteArray log = BytesDelLog();
    const QList<QByteArray> lineas = log.split('\n');
    // Splitting at the line feed gives an empty piece after the last line, hence 19 for 18 lines:
    // 15 tables and 3 step headings.
    EXPECT_EQ(lineas.size(), 19); // 18 lines, each ended
    EXPECT_TRUE(log.startsWith("//////--------ImportarGeneral\r\n--------Configuraci\xF3n\r\n--------correos correos masivos\r\n"));
    EXPECT_TRUE(log.contains("\r\n//////--------ImportarUsuarios\r\n--------usuarios\r\n--------permisos\r\n"
                             "//////--------ImportarClientes\r\n--------datos extras\r\n"));
    EXPECT_TRUE(log.endsWith("--------clientes\r\n"));
}

// A row that fails must not take the rest of its table with it, and its error has to reach the log
// while the run is still going.
TEST_F(ImportacionTest, UnClienteRepetidoFallaSoloYQuedaEnElLogAlMomento)
{
    // The third of the four rows repeats Id 9, so one good row still follows the failed one.
    v6->Tabla("tbl_app_clientes", ColumnasClientes, {Cliente(5), Cliente(9), Cliente(9), Cliente(12)});
    Encender("TSClientes");
    QByteArray logTrasElRepetido;
    const QString clientes = QStringLiteral("Importación de catálogo de clientes");
    // Reads the log when the third row has been counted, with the fourth still to come. A log
    // written at the end of the run would hold no error at this point. The count of 3 also shows
    // that failed rows are counted as done.
    AlProcesar([&] { return Renglon(clientes).value(2) == "3 de 4"; }, [&] { logTrasElRepetido = BytesDelLog(); });
    DialogScript script;
    Importar("Button1", ArchivoV6, script);

    EXPECT_EQ(Ids("tbl_app_clientes"), (QList<qint64>{5, 9, 12}));
    // The table still ends normally with its error counted, and the counter is set from the rows
    // that did go in.
    EXPECT_EQ(Renglon(clientes).value(3), "Terminado con 1 errores.");
    EXPECT_EQ(Valor("SELECT Clientes FROM tbl_app_consecutivos").toInt(), 13);
    EXPECT_TRUE(logTrasElRepetido.contains("\r\nException class name = DbError -- "));
    EXPECT_TRUE(logTrasElRepetido.contains("ya existe un registro"));
}

// With nobody but user 1 in the source there is nothing to copy, yet the target's other users are
// still removed.
TEST_F(ImportacionTest, SoloElUsuarioUnoBorraLosDemasYDejaSuConsecutivo)
{
    v6->Tabla("tbl_app_usuarios",
              {"Id", "Nombre", "Usuario", "Password", "Activo", "Fecha", "Estilo", "FondoPantalla", "AnchoPAvisos", "AutoEAvisos"},
              {{1, "Dueño", "dueno", "otra", true, QVariant(), 0, QVariant(), 0, 0}});
    // Read before the run because the test does not depend on its value, just on its staying the
    // same: with no copied row there is no highest Id to set it from.
    const int antes = Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 7").toInt();
    Encender("TSUsuarios");
    DialogScript script;
    Importar("Button1", ArchivoV6, script);
    EXPECT_EQ(Ids("tbl_app_usuarios"), (QList<qint64>{1}));
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 7").toInt(), antes);
    // The source has one user, but the administrator's row is left out of the total as well as of
    // the copy, so the list shows 0 of 0.
    EXPECT_EQ(Renglon(QStringLiteral("Importación de usuarios")).value(2), "0 de 0");
    // The administrator still logs in with the target's own password.
    EXPECT_TRUE(::VerificarPasswordUsuario(cnn, 1, "clave1", "clave1"));
}

// The auto-parts run with users and customers: renamed columns, fixed values where the source's
// are not taken, and no log.
TEST_F(ImportacionTest, UnaBaseMotoraTraduceSusColumnasYNoEscribeLog)
{
    // setChecked instead of a click, so the notice about user 1 does not appear and the script
    // needs no entry for it.
    Control<QCheckBox>(*ventana, "TSUsuarios")->setChecked(true);
    Encender("TSClientes");
    Encender("TSProduccion"); // disabled: counts for nothing
    const QString categorias = Volcado().section(u'\n', 0, -1);
    DialogScript script;
    Importar("Button3", ArchivoMotora, script);

    auto* barra = Control<QProgressBar>(*ventana, "PB1");
    // Settings, users, sellers and customers, the four tables FuenteMotora has.
    EXPECT_EQ(barra->maximum(), 4);
    EXPECT_EQ(barra->value(), 4);
    // The auto-parts run takes 11 settings where the version-6 run takes 19; setting 18, checked
    // next, is among those it leaves.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE Id BETWEEN 1 AND 30 AND Valor LIKE 'motora%'").toInt(), 11);
    EXPECT_EQ(Valor("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 18").toString(), "destino 18");
    EXPECT_EQ(Ids("tbl_app_usuarios"), (QList<qint64>{1, 3}));
    // The source says inactive, and the user arrives active all the same.
    EXPECT_EQ(Valor("SELECT Activo FROM tbl_app_usuarios WHERE Id = 3").toInt(), 1);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 7").toInt(), 4);
    EXPECT_EQ(Ids("tbl_app_clientes"), (QList<qint64>{3}));
    QSqlQuery c = installation().exec("cnn", "SELECT Direccion, Numeroext, Correo, RazonSocial, Precio, Credito "
                                              "FROM tbl_app_clientes WHERE Id = 3");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), "Av. Juárez");
    EXPECT_EQ(c.value(1).toString(), "15");
    EXPECT_EQ(c.value(2).toString(), "ruiz@correo.mx");
    EXPECT_EQ(c.value(3).toString(), "Ruiz SA");
    // The price level is 1 although the source has 4.
    EXPECT_EQ(c.value(4).toInt(), 1);
    EXPECT_EQ(c.value(5).toInt(), 0);
    // The one customer has Id 3, so the next is 4.
    EXPECT_EQ(Valor("SELECT Clientes FROM tbl_app_consecutivos").toInt(), 4);
    // Categories, discounts and extra data are not the auto-parts run's.
    EXPECT_EQ(Ids("Tbl_App_CategoriasClientes"), (QList<qint64>{1}));
    EXPECT_EQ(Ids("tbl_app_descuentos"), (QList<qint64>{1}));
    EXPECT_TRUE(ArchivoDeLog().isEmpty());
}

// The log belongs to version-6 runs. An auto-parts run after one neither adds to the file nor
// replaces it.
TEST_F(ImportacionTest, UnaCorridaMotoraDejaElLogDeLaUltimaV6)
{
    DialogScript script;
    Importar("Button1", ArchivoV6, script);
    const QByteArray log = BytesDelLog();
    // Without this check two empty logs would compare equal and the test would prove nothing.
    ASSERT_FALSE(log.isEmpty());
    Importar("Button3", ArchivoMotora, script);
    EXPECT_EQ(BytesDelLog(), log);
    // All switches off: the general step alone, 8 tables from version 6 and 1 from auto-parts.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 1);
    // One row and not nine: a new run clears the list of the one before.
    EXPECT_EQ(Lista()->topLevelItemCount(), 1);
}

// Every refusal and every answer that gives up has to leave the tables and counters as they were,
// with the window ready for another try.
TEST_F(ImportacionTest, UnaBaseQueNoSePuedeImportarNoCambiaNada)
{
    // `preparar` runs just before its case and either changes the source in memory or writes the
    // file that is going to be chosen.
    struct Caso
    {
        const char* nombre;
        std::function<void()> preparar;
        const char* boton;
        QString archivo;
        QString mensaje;
    };
    // Returns the preparation for one value of setting 12. An invalid QVariant leaves the table
    // without rows, which is the case without a version. The value is captured by copy because the
    // preparation runs long after this call has returned.
    const auto version = [this](QVariant valor) {
        return [this, valor] {
            QList<QVariantList> filas;
            if (valor.isValid())
                filas.append({12, "Version", valor});
            v6->Tabla("Tbl_App_Configuracion", {"Id", "Nombre", "Valor"}, filas);
        };
    };
    // The version is compared as text: "6.50" and " 6.5" are refused although they would be equal
    // to 6.5 as numbers. The cases after them pair a button with a file of another kind.
    std::vector<Caso> casos = {
        {"6.3", version("6.3"), "Button1", ArchivoV6, MensajeVersion},
        {"6.50", version("6.50"), "Button1", ArchivoV6, MensajeVersion},
        {"blanco", version(" 6.5"), "Button1", ArchivoV6, MensajeVersion},
        {"sin renglon 12", version(QVariant()), "Button1", ArchivoV6, MensajeVersion},
        {"otra base con Button1", [] {}, "Button1", ArchivoMotora, MensajeV6},
        {"otra base con Button3", [] {}, "Button3", ArchivoV6, MensajeMotora},
        {"otro archivo", [] {}, "Button1", QStringLiteral("/respaldos/dañado.mdb"), MensajeV6},
    };
    // Files that are no version-6 or auto-parts database, beside the good ones.
    const QString carpeta = installation().root() + QStringLiteral("respaldos/");
    // Writes the bytes when the case runs, not when the list is built. Path and bytes are copied
    // into the preparation for that reason.
    const auto archivo = [](const QString& ruta, const QByteArray& bytes) {
        return [ruta, bytes] {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
    };
    // A good database, with its password set before the bytes are taken; the damaged files are
    // made from it, so the damage is their one difference.
    JetWriter bueno = fuenteVersion6();
    bueno.password(PasswordV6);
    const QByteArray completo = bueno.bytes();
    QByteArray sinEncabezado = completo;
    // Zeroes the first 4,096 bytes and puts back as many, so the length of the file stays right
    // and the header alone is wrong.
    sinEncabezado.replace(0, 4096, QByteArray(4096, '\0'));
    JetWriter otraPassword = fuenteVersion6();
    otraPassword.password(QStringLiteral("otra"));
    // A well-formed auto-parts database without a password, which Button3 has to refuse.
    JetWriter motoraSinPassword = fuenteMotora();
    // The main database of this system (SQLite) under the name the previous version used.
    const QString propia = carpeta + QStringLiteral("propia/ZANT_Caja.mdb");
    QDir().mkpath(carpeta + QStringLiteral("propia"));
    // Puts a SQLite file under an .mdb name. If the main database is a file, it is copied; on a
    // server there is none to copy, so a small one is created with a settings table.
    const auto copiarPropia = [this, propia] {
        // QFile::copy does not overwrite, and two cases use the same path.
        QFile::remove(propia);
        if (QFile::exists(installation().mainDatabase())) {
            ASSERT_TRUE(QFile::copy(installation().mainDatabase(), propia));
            return;
        }
        {
            // The inner block ends the life of this handle before removeDatabase is called; Qt
            // warns about a connection that is still in use when it is removed.
            QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("propia"));
            sqlite.setDatabaseName(propia);
            ASSERT_TRUE(sqlite.open());
            QSqlQuery(sqlite).exec(QStringLiteral("CREATE TABLE Tbl_App_Configuracion (Id INTEGER, Valor TEXT)"));
            sqlite.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("propia"));
    };
    const std::vector<Caso> archivos = {
        {"otra password", archivo(carpeta + "otra.mdb", otraPassword.bytes()), "Button1", carpeta + "otra.mdb", MensajeV6},
        {"motora sin password con Button3", archivo(carpeta + "m.mdb", motoraSinPassword.bytes()), "Button3",
         carpeta + "m.mdb", MensajeMotora},
        {"incompleto", archivo(carpeta + "corto.mdb", completo.left(completo.size() - 1000)), "Button1",
         carpeta + "corto.mdb", MensajeV6},
        {"encabezado en ceros", archivo(carpeta + "ceros.mdb", sinEncabezado), "Button1", carpeta + "ceros.mdb",
         MensajeV6},
        {"SQLite con Button1", copiarPropia, "Button1", propia, MensajeV6},
        {"SQLite con Button3", copiarPropia, "Button3", propia, MensajeMotora},
    };
    casos.insert(casos.end(), archivos.begin(), archivos.end());
    // Taken once, before the first case. The cases run on the same installation, so a change made
    // by one of them would show in those after it too.
    const QString antes = Volcado();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // An earlier case may have replaced the settings, so each one starts from a good source
        // and makes its own change to it.
        v6 = FuenteV6();
        caso.preparar();
        DialogScript script;
        script.expectFile().answerPath(caso.archivo);
        // Neither question is in the script: the file is checked and refused before the user is
        // asked anything.
        script.expectMessage(caso.mensaje);
        Control<QPushButton>(*ventana, caso.boton)->click();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(Volcado(), antes);
        EXPECT_TRUE(Control<QWidget>(*ventana, "Panel1")->isEnabled());
    }
    // "No" at either question, or no file chosen.
    for (int pregunta = 0; pregunta < 3; ++pregunta) {
        // Pass 0 closes the file dialog, pass 1 answers No to the first question, and pass 2
        // answers Yes to the first and No to the second. The second question is expected in pass 2
        // alone, because a No ends the dialogue.
        DialogScript script;
        if (pregunta == 0) {
            script.expectFile().cancel();
        } else {
            script.expectFile().answerPath(ArchivoV6);
            script.expectMessage(Primera).answer(pregunta == 1 ? ui::DialogResult::No : ui::DialogResult::Yes);
            if (pregunta == 2)
                script.expectMessage(Segunda).answer(ui::DialogResult::No);
        }
        Control<QPushButton>(*ventana, "Button1")->click();
        EXPECT_EQ(Volcado(), antes);
    }
    // None of the refused or abandoned attempts creates a log.
    EXPECT_TRUE(ArchivoDeLog().isEmpty());
}

// An error raised by the source in the middle of a run ends it: the table concerned keeps its old
// rows and counter, and those finished before it stay imported.
TEST_F(ImportacionTest, UnaTablaQueLaFuenteNoTieneDejaLaSuyaComoEstaba)
{
    // The customers' table is the last of its step, so the others have been copied by the time the
    // run finds that it is not there.
    v6->Quitar("tbl_app_clientes");
    Encender("TSClientes");
    DialogScript script;
    // The source's own error, in the error box; no "Importación terminada!".
    script.expectFile().answerPath(ArchivoV6);
    script.expectMessage(Primera).answer(ui::DialogResult::Yes);
    script.expectMessage(Segunda).answer(ui::DialogResult::Yes);
    script.expectMessage(QStringLiteral("La tabla tbl_app_clientes no existe en la base de datos %1.")
                             .arg(QDir::toNativeSeparators(ArchivoV6)));
    Control<QPushButton>(*ventana, "Button1")->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.shown().back().messageKind, ui::MessageKind::Error);
    // The old rows are still there: the error comes before their deletion takes effect.
    EXPECT_EQ(Ids("tbl_app_clientes"), (QList<qint64>{1, 2}));
    EXPECT_EQ(Valor("SELECT Clientes FROM tbl_app_consecutivos").toInt(), 3);
    // The earlier tables of the step were replaced.
    EXPECT_EQ(Ids("Tbl_App_CategoriasClientes"), (QList<qint64>{6}));
    // An error has to release the window just as a normal end does, with the buttons enabled and
    // the progress panel hidden.
    EXPECT_TRUE(Control<QWidget>(*ventana, "Panel1")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(*ventana, "Panel3")->isVisible());
}

// Cancelling keeps the 300 rows copied so far and the tables before them, but does not move the
// counter. Closing the window is tried at the same moment and must be refused.
TEST_F(ImportacionTest, CancelarDejaLosRenglonesCopiadosSinConsecutivo)
{
    v6->Tabla("tbl_app_clientes", ColumnasClientes, Filas(1, 1000, &Cliente));
    Encender("TSClientes");
    const QString clientes = QStringLiteral("Importación de catálogo de clientes");
    // Starts as true so that the check below fails if the hook never runs.
    bool cerrada = true;
    // The run works through the window's own events, which is why the window can be closed and its
    // cancel button pressed from inside it. Closing is tried first, as cancelling would end the
    // run that makes the window refuse.
    AlProcesar([&] { return Renglon(clientes).value(2) == "300 de 1000"; },
               [&] {
                   // Closing is refused while the run writes through the window.
                   ventana->close();
                   cerrada = !ventana->isVisible();
                   Control<QPushButton>(*ventana, "Button2")->click();
               });
    DialogScript script;
    Importar("Button1", ArchivoV6, script);

    EXPECT_FALSE(cerrada);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_clientes").toInt(), 300);
    EXPECT_EQ(Renglon(clientes).value(2), "300 de 1000");
    EXPECT_EQ(Renglon(clientes).value(3), "¡¡Proceso cancelado por el usuario!!");
    // The old value 3 stays although the copied Ids reach 300.
    EXPECT_EQ(Valor("SELECT Clientes FROM tbl_app_consecutivos").toInt(), 3);
    EXPECT_EQ(Ids("Tbl_App_CategoriasClientes"), (QList<qint64>{6}));
    // The heading of the customers is the last line, so nothing is logged for the cancel itself.
    EXPECT_TRUE(BytesDelLog().endsWith("--------clientes\r\n"));
    EXPECT_TRUE(ventana->isVisible());
}

// Opening the window again starts with the switches off, so that an old choice is not repeated by
// accident of habit, while the list of the last run stays readable.
TEST_F(ImportacionTest, AbrirDeNuevoApagaLosInterruptoresYConservaLaLista)
{
    DialogScript script;
    Importar("Button1", ArchivoV6, script);
    Control<QCheckBox>(*ventana, "TSClientes")->setChecked(true);
    // Switching the users' switch off shows nothing.
    Control<QCheckBox>(*ventana, "TSUsuarios")->setChecked(true);
    Control<QCheckBox>(*ventana, "TSUsuarios")->click();
    // ImpDBExecute opens the same window as a modal dialog, so it is hidden first.
    ventana->hide();
    // The checks run while the dialog is open, after it has reset the switches and before it is
    // accepted.
    script.expectModal("FrmImportarBaseZANT").acceptModal([](QDialog* d) {
        for (const char* nombre : {"TSProductos", "TSClientes", "TSHistorialVentas", "TSUsuarios", "TSFinanzas",
                                   "TSProduccion", "TSCompras", "TSHistorialFinanzas"})
            EXPECT_FALSE(Control<QCheckBox>(*d, nombre)->isChecked()) << nombre;
        // The 8 rows of the general step from the import at the start of this test.
        EXPECT_EQ(Control<QTreeWidget>(*d, "LstActividad")->topLevelItemCount(), 8);
    });
    ventana->ImpDBExecute();
    EXPECT_EQ(script.pending(), 0);
    // Every switch has its steps; the seventh edition's button has none.
    for (const char* nombre : {"TSProductos", "TSClientes", "TSHistorialVentas", "TSUsuarios", "TSFinanzas",
                               "TSProduccion", "TSCompras", "TSHistorialFinanzas"})
        EXPECT_TRUE(Control<QCheckBox>(*ventana, nombre)->isEnabled()) << nombre;
    EXPECT_FALSE(Control<QPushButton>(*ventana, "Button4")->isEnabled());
}

// ValorParaColumna converts a source value by the type of the target column. The cases cover
// booleans, dates, numbers in both directions and accented text.
TEST(ImportacionValores, PorElTipoDeLaColumnaDestino)
{
    using legacyimport::ValorParaColumna;
    const QDateTime fecha(QDate(2025, 12, 14), QTime(15, 30, 12));
    struct Caso
    {
        QVariant valor;
        int tipo;
        QVariant esperado;
    };
    // A boolean becomes 1 or 0 for an integer column and a date becomes text as yyyy-MM-dd
    // HH:mm:ss, without milliseconds. 1234.5678 has to pass through with its decimals unrounded.
    const std::vector<Caso> casos = {
        {QVariant(true), QMetaType::Int, 1},
        {QVariant(false), QMetaType::Int, 0},
        {QVariant(fecha), QMetaType::QString, QStringLiteral("2025-12-14 15:30:12")},
        {QVariant(QStringLiteral("12.5")), QMetaType::Double, 12.5},
        {QVariant(12.5), QMetaType::QString, QStringLiteral("12.5")},
        {QVariant(qint64(7)), QMetaType::QString, QStringLiteral("7")},
        {QVariant(1234.5678), QMetaType::Double, 1234.5678},
        {QVariant(QStringLiteral("ñandú")), QMetaType::QString, QStringLiteral("ñandú")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        const QVariant v = ValorParaColumna(c.valor, c.tipo);
        // Compared as text, so an integer 1 and a long 1 count as equal; the type of the result is
        // not part of the check.
        EXPECT_EQ(v.toString(), c.esperado.toString());
    }
    // An untyped null and a null of type text are both tried, as a source can deliver either;
    // neither may turn into 0 or an empty text.
    EXPECT_TRUE(ValorParaColumna(QVariant(), QMetaType::Int).isNull());
    EXPECT_TRUE(ValorParaColumna(QVariant(QMetaType(QMetaType::QString)), QMetaType::QString).isNull());
    // A text that is no number raises an error instead of becoming 0, so the copy can count the
    // row as failed.
    EXPECT_THROW(ValorParaColumna(QVariant(QStringLiteral("doce")), QMetaType::Int), text::EConvertError);
}

TEST(ImportacionValores, LaHoraDelRenglonYElNombreDelLog)
{
    // 45 milliseconds have to appear as 045, three digits wide. The month is abbreviated in
    // Spanish in the list, while the log's file name uses day, month and year as digits followed
    // by the time.
    const QDateTime inicio(QDate(2025, 12, 14), QTime(15, 30, 12, 45));
    EXPECT_EQ(legacyimport::HoraDelRenglon(inicio), "14-dic-25 15:30:12:045");
    EXPECT_TRUE(legacyimport::ArchivoDeLogDeImportacion(inicio).endsWith("/LogImportacionBaseZANT_14122025_153012.txt"));
    EXPECT_EQ(legacyimport::LineaDeError("EConvertError", "'x' no es un número"),
              "Exception class name = EConvertError -- 'x' no es un número");
}

// The earlier editions' passwords ship in the installation settings, none in the code.
TEST(ImportacionValores, LasPasswordsDeLasBasesAnterioresVienenEnLosAjustesDeLaInstalacion)
{
    // The path is joined to the source folder at compile time, so the test reads the settings file
    // of the source tree and not that of a test installation.
    QFile archivo(QStringLiteral(ZANT_SOURCE_DIR "/instalacion/ZANT_Instalacion.conf"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(archivo.readAll()).split(u'\n');
    // Compares whole lines of the form key=value: a space around the sign or a carriage return at
    // the end of the line would make the check fail.
    EXPECT_TRUE(lineas.contains(QString::fromLatin1(legacyimport::ClavePasswordV6) + u'=' + PasswordV6));
    EXPECT_TRUE(lineas.contains(QString::fromLatin1(legacyimport::ClavePasswordMotora) + u'=' + PasswordMotora));
}

// Shared by the child that imports and by the tests that judge the result, as both run from this
// same program.
constexpr int ClientesGrandes = 20000;

// Imports a version-6 source of 20,000 customers into the installation of arguments 0 (root),
// 1 (main database) and 2 (its server database).
ZANT_CHILD_MODE(ImportarClientesGrandes)
{
    // Root and server database have to be set before the connection is opened, because this
    // process starts without what the fixture prepared.
    files::setInstallRoot(arguments.value(0));
    if (testsOnServer())
        useTestServer(arguments.value(2));
    db::openConnection(QStringLiteral("cnn"), db::buildConnectionRule(arguments.value(1), QString()));
    legacyimport::TCorridaDeImportacion corrida(legacyimport::TTipoDeFuente::Version6,
                                                [](const QString&, const QString&) {
                                                    // The run takes ownership of its source, so it gets
                                                    // its own copy of FuenteV6 with the three customers
                                                    // replaced by 20,000, numbered from 1.
                                                    auto fuente = std::make_unique<TFuenteEnMemoria>(*FuenteV6());
                                                    fuente->Tabla("tbl_app_clientes", ColumnasClientes,
                                                                  Filas(1, ClientesGrandes, &Cliente));
                                                    return fuente;
                                                });
    // A text from Abrir is the reason for a refusal. The child then ends with code 2 instead of
    // running without a source.
    if (!corrida.Abrir(QStringLiteral("ZANT_Caja.mdb")).isEmpty())
        return 2;
    TProgresoAlPadre progreso;
    corrida.Ejecutar({QStringLiteral("TSClientes")}, QSqlDatabase::database(QStringLiteral("cnn")), progreso,
                     QDateTime::currentDateTime());
    // The last line goes out after the run has returned.
    tellParent("fin");
    return 0;
}

// Kills the import at random rows and looks at the tables from outside. Each must be entirely old
// or entirely new, together with its counter.
TEST_F(ImportacionTest, UnaImportacionInterrumpidaDejaCadaTablaViejaOCompletaConSuConsecutivo)
{
    const QStringList argumentos = {installation().root(), installation().mainDatabase(),
                                    installation().serverDatabase()};
    // Rows of the general step and of the first four customer tables, then the customers.
    std::mt19937 azar(70);
    // The 40 beyond the customers make room for the rows reported before them, so the last
    // customers can be reached as well.
    std::uniform_int_distribution<int> fila(1, ClientesGrandes + 40);
    // Fewer cuts on a server than on the local database file.
    const int cortes = testsOnServer() ? 6 : 30;
    for (int corte = 0; corte < cortes; ++corte) {
        QProcess hijo;
        startChild(hijo, "ImportarClientesGrandes", argumentos);
        const int lineas = fila(azar);
        SCOPED_TRACE(lineas);
        ASSERT_TRUE(killAfterLines(hijo, lineas, 0));
        // The killed process may still have a session on the server, so the tables are read once
        // it is gone.
        waitForOtherServerSessions();
        const int clientes = Valor("SELECT COUNT(*) FROM tbl_app_clientes").toInt();
        const int siguiente = Valor("SELECT Clientes FROM tbl_app_consecutivos").toInt();
        // 2 rows with counter 3, or 20,000 with 20,001. As the installation is kept between cuts,
        // a run that completes the table makes the second pair the starting point of the next.
        EXPECT_TRUE((clientes == 2 && siguiente == 3) || (clientes == ClientesGrandes && siguiente == ClientesGrandes + 1))
            << clientes << " clientes, consecutivo " << siguiente;
        // The categories come before the customers and are judged on their own, since a kill
        // during the customers leaves them new. SetUp inserts category 1 without touching its
        // counter, hence the old counter of 1.
        const QList<qint64> categorias = Ids("Tbl_App_CategoriasClientes");
        const int clase6 = Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 6").toInt();
        EXPECT_TRUE((categorias == QList<qint64>{1} && clase6 == 1) || (categorias == QList<qint64>{6} && clase6 == 7));
        if (!testsOnServer()) {
            EXPECT_EQ(Valor("PRAGMA integrity_check").toString(), "ok");
        }
    }
    // Run again whole, it ends as a run that was never interrupted.
    QProcess hijo;
    startChild(hijo, "ImportarClientesGrandes", argumentos);
    ASSERT_TRUE(hijo.waitForFinished(300000));
    EXPECT_EQ(hijo.exitCode(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_clientes").toInt(), ClientesGrandes);
    // Count and highest Id are equal, so the Ids run from 1 to 20,000 without gaps.
    EXPECT_EQ(Valor("SELECT MAX(Id) FROM tbl_app_clientes").toInt(), ClientesGrandes);
    EXPECT_EQ(Valor("SELECT Clientes FROM tbl_app_consecutivos").toInt(), ClientesGrandes + 1);
    // Just the number of rows is checked: this table takes new Ids from the target in each run, so
    // they depend on how many of the killed runs got that far.
    EXPECT_EQ(Ids("Tbl_App_Mercadotecnia").size(), 2);
    EXPECT_EQ(Ids("Tbl_App_CategoriasClientes"), (QList<qint64>{6}));
    // Settings 2 to 9 are 8, 15 to 18 are 4 and 24 to 30 are 7, which makes 19.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Configuracion WHERE Id BETWEEN 1 AND 30 AND Valor LIKE 'fuente%'").toInt(), 19);
}

// ---- An auto-parts run of every step, killed at random moments ----

// The rows of `tabla` into `fuente` with the columns the writer's auto-parts source declares for
// it, each value under its column (the columns a row leaves out are null).
void LlenarComoMotora(TFuenteEnMemoria& fuente, const JetWriter& forma, const QString& tabla,
                      const QList<QVariantMap>& filas)
{
    // The columns come from the declared form and not from the rows, so a short row still gives
    // the table its full set of columns, in the declared order.
    QStringList columnas;
    for (const JetColumna& c : forma.columnas(tabla))
        columnas << c.nombre;
    importacion::TablaConColumnas(fuente, tabla, columnas, filas);
}

// Like Filas, but for rows by column name: both ends are included, and an end below the start
// gives no rows.
QList<QVariantMap> Mapas(int desde, int hasta, const std::function<QVariantMap(int)>& fila)
{
    QList<QVariantMap> filas;
    for (int i = desde; i <= hasta; ++i)
        filas.append(fila(i));
    return filas;
}

// The file an auto-parts source of the kill test stands for (its numbering is kept by it).
QString RutaDeMotora(const QString& raiz, bool anterior)
{
    // Two paths mean two numbering files, so importing one copy does not disturb the numbers of
    // the other.
    return raiz + (anterior ? QStringLiteral("respaldos/ZANT_Motora_anterior.mdb")
                            : QStringLiteral("respaldos/ZANT_Motora.mdb"));
}

// The other sizes follow from this one: 1200 sales with 2400 lines, 200 cancelled sales with 300
// lines, 150 invoices and 200 quotations. The earlier copy starts from 600 and halves them all.
constexpr int NotasMotora = 1200;

// An auto-parts database with every table the run reads (those the tests' writer declares, empty
// unless filled here) and a sales history of a few thousand rows. The earlier copy of the shop's
// database (`anterior`) has half the documents and other amounts.
std::shared_ptr<TFuenteEnMemoria> FuenteMotoraCompleta(const QString& raiz, bool anterior)
{
    auto f = FuenteMotora();
    const JetWriter forma = fuenteMotora();
    // The empty tables go in first, and the calls below put rows in place of some of them.
    importacion::CompletarConTablasVacias(*f, forma);
    f->Ruta(RutaDeMotora(raiz, anterior));
    const int notas = anterior ? NotasMotora / 2 : NotasMotora;
    // Added to totals and prices so that the same document differs between the copies: sale 7 has
    // a total of 107 in the current one and 108 in the earlier. Without it the shared rows could
    // not show which run wrote them.
    const double extra = anterior ? 1 : 0;
    const QDateTime dia(QDate(2024, 3, 15), QTime(10, 20, 0));
    // Product codes P-1 to P-300. The sales lines write them in lower case, so they have to be
    // matched without regard to case.
    LlenarComoMotora(*f, forma, "TblCat_Productos", Mapas(1, 300, [](int i) {
        return QVariantMap{{"Id", QStringLiteral("P-%1").arg(i)}, {"Parte", QStringLiteral("Parte %1").arg(i)}};
    }));
    const auto nota = [&](int i) {
        return QVariantMap{{"Id", i},          {"Total", 100 + i % 50 + extra}, {"Fecha", dia.addSecs(i)},
                           {"Efectivo", 200},  {"Cambio", 50},                  {"Cliente", 3},
                           {"Usuario", 1},     {"FechaCancelacion", dia},       {"UsuarioCancelacion", 1}};
    };
    const auto renglon = [&](int i) {
        return QVariantMap{{"Saldo", i / 2 + 1}, {"Producto", QStringLiteral("p-%1").arg(i % 320 + 1)},
                           {"Cantidad", 1 + i % 3}, {"Precio", 19.999 + extra}, {"Fecha", dia}, {"Usuario", 1}};
    };
    LlenarComoMotora(*f, forma, "TblCtrl_SaldosVentas", Mapas(1, notas, nota));
    LlenarComoMotora(*f, forma, "TblCtrl_KardexVentas", Mapas(1, 2 * notas, renglon));
    // The cancelled sales continue the numbers of the others, 1201 to 1400 in the current copy, so
    // no number appears in both tables.
    LlenarComoMotora(*f, forma, "TblCtrl_SaldosVentasCancelaciones", Mapas(notas + 1, notas + notas / 6, nota));
    LlenarComoMotora(*f, forma, "TblCtrl_KardexVentasCancelaciones", Mapas(1, notas / 4, renglon));
    // Folios run downwards, from 1199 for the first row to 1050 for the last, so their order is
    // the opposite of the row order. The UUID ends in 0 or 1 according to the copy.
    LlenarComoMotora(*f, forma, "Tbl_App_CFDIs", Mapas(1, notas / 8, [&](int i) {
        return QVariantMap{{"Folio", notas - i}, {"UUID", QStringLiteral("uuid-%1-%2").arg(i).arg(extra)}};
    }));
    const auto porFolio = [&](int i) { return QVariantMap{{"Folio", i}, {"Cliente", 3}, {"Total", 10 + extra}}; };
    LlenarComoMotora(*f, forma, "Tbl_App_SaldosCFDI", Mapas(1, notas / 8, porFolio));
    LlenarComoMotora(*f, forma, "Tbl_App_KardexCFDI", Mapas(1, notas / 8, porFolio));
    // The source's own counters, set to match its documents: 1200 for the invoices and 150 in row
    // 29 for the current copy.
    LlenarComoMotora(*f, forma, "Tbl_app_Consecutivos",
                     QList<QVariantMap>{QVariantMap{{"Id", 1}, {"FacturaConsecutivo", notas}}});
    LlenarComoMotora(*f, forma, "Tbl_app_Consecutivos2",
                     QList<QVariantMap>{QVariantMap{{"Id", 29}, {"Consecutivo", notas / 8}}});
    // One shape serves four tables, so it names the columns of them all; Saldo and Credito both
    // refer to the document with the same number.
    const auto documento = [&](int i) {
        return QVariantMap{{"Id", i},       {"Total", 50 + extra}, {"Fecha", dia},     {"Cliente", 3},
                           {"Cantidad", 30}, {"Saldo", i},         {"Credito", i},     {"Usuario", 1}};
    };
    for (const char* tabla : {"TblCtrl_SaldosCotizaciones", "TblCtrl_Credito", "TblCtrl_SaldosCredito",
                              "TblCtrl_KardexCredito"})
        LlenarComoMotora(*f, forma, tabla, Mapas(1, notas / 6, documento));
    LlenarComoMotora(*f, forma, "TblCtrl_KardexCotizaciones", Mapas(1, notas / 4, renglon));
    return f;
}

// Imports every step of an auto-parts database into the installation of arguments 0 (root),
// 1 (main database) and 2 (its server database): argument 3 "anterior" the earlier copy, else
// the current one.
ZANT_CHILD_MODE(ImportarMotoraCompleta)
{
    const QString raiz = arguments.value(0);
    files::setInstallRoot(raiz);
    if (testsOnServer())
        useTestServer(arguments.value(2));
    db::openConnection(QStringLiteral("cnn"), db::buildConnectionRule(arguments.value(1), QString()));
    // Anything other than "anterior" selects the current copy; the parent passes "actual" for it.
    const bool anterior = arguments.value(3) == QLatin1String("anterior");
    legacyimport::TCorridaDeImportacion corrida(legacyimport::TTipoDeFuente::Motora,
                                                [&](const QString&, const QString&) {
                                                    return std::make_unique<TFuenteEnMemoria>(
                                                        *FuenteMotoraCompleta(raiz, anterior));
                                                });
    // Both copies are opened under the same name. What tells them apart is the path that
    // FuenteMotoraCompleta gives the source, which is where the parent looks for the numbering.
    if (!corrida.Abrir(QStringLiteral("ZANT_Motora.mdb")).isEmpty())
        return 2;
    // Takes the list of switches from the program itself, so a switch added later is part of this
    // test without a change here.
    const QStringList& todos = legacyimport::InterruptoresDeImportacion();
    importacion::TProgresoAlPadre progreso;
    corrida.Ejecutar(QSet<QString>(todos.cbegin(), todos.cend()), QSqlDatabase::database(QStringLiteral("cnn")),
                     progreso, QDateTime::currentDateTime());
    tellParent("fin");
    return 0;
}

// What an auto-parts run writes, by target table (the fields its steps write, in the order of
// its rows) and by counter.
struct TEstadoMotora
{
    // Keyed by the table name in lower case; the rows are text, so two states can be compared
    // directly.
    QMap<QString, QStringList> Tablas;
    // Holds both kinds of counter: "clase 4" for row 4 of Tbl_app_Consecutivos2, and the
    // lower-case column name for those in the single row of tbl_app_consecutivos.
    QMap<QString, QString> Contadores;
    // Two states are equal when the tables and the counters both are.
    bool operator==(const TEstadoMotora&) const = default;
};

// Runs the two copies whole to learn their final states, then kills runs of either and accepts for
// each table one state or the other. Tables, fields and counters are read from the descriptions
// the import itself uses, so a new table is covered without being listed here.
TEST_F(ImportacionTest, UnaImportacionMotoraInterrumpidaDejaCadaTablaViejaOCompletaConSuConsecutivo)
{
    const QString raiz = installation().root();
    const QStringList argumentos = {raiz, installation().mainDatabase(), installation().serverDatabase()};
    // Every table of every auto-parts step, with the fields written to it and its counter.
    QMap<QString, QStringList> campos;
    // How many descriptions write to a table. More than one means that the table is filled in
    // stages, so a kill may leave it between them.
    QMap<QString, int> escritoras;
    QList<std::pair<QString, QString>> contadores; // table, counter
    for (const legacyimport::TPasoDeImportacion& paso : legacyimport::PasosDe(legacyimport::TTipoDeFuente::Motora)) {
        for (const legacyimport::TDescripcionDeTabla& tabla : paso.Descripciones()) {
            // Lower case makes one entry of a table that two descriptions spell differently.
            const QString destino = tabla.Destino.toLower();
            ++escritoras[destino];
            for (const legacyimport::TCampoCopiado& campo : tabla.Campos) {
                // Several descriptions may write the same field of a table; it is selected once,
                // whatever its spelling.
                if (!campos[destino].contains(campo.Destino, Qt::CaseInsensitive))
                    campos[destino] << campo.Destino;
            }
            // A class above 0 is a row in Tbl_app_Consecutivos2, otherwise a column name stands
            // for a counter in tbl_app_consecutivos. A table with neither adds nothing to the
            // list.
            if (tabla.Contador.Clase > 0)
                contadores.append({destino, QStringLiteral("clase %1").arg(tabla.Contador.Clase)});
            else if (!tabla.Contador.Columna.isEmpty())
                contadores.append({destino, tabla.Contador.Columna.toLower()});
        }
    }
    const auto renglones = [this](const QString& sql) {
        QStringList texto;
        QSqlQuery q = installation().exec("cnn", sql);
        while (q.next()) {
            QString renglon;
            for (int i = 0; i < q.record().count(); ++i)
                renglon += (q.isNull(i) ? QStringLiteral("null") : q.value(i).toString()) + u'|';
            texto << renglon;
        }
        return texto;
    };
    // Reads the written fields alone. An Id that the target assigns by itself is not among them,
    // and it may differ from run to run even when the data are the same.
    const auto estado = [&] {
        TEstadoMotora e;
        for (auto t = campos.cbegin(); t != campos.cend(); ++t) {
            // The query returns no rows but still describes its columns. Tables without an Id are
            // sorted by the fields compared, so that equal contents give equal lists.
            const bool conId = installation().exec("cnn", "SELECT * FROM " + t.key() + " WHERE 1 = 0")
                                   .record().indexOf(QStringLiteral("Id")) >= 0;
            e.Tablas[t.key()] = renglones("SELECT " + t.value().join(", ") + " FROM " + t.key() + " ORDER BY "
                                          + (conId ? QStringLiteral("Id") : t.value().join(", ")));
        }
        // Each row reads like "4|5|": the part before the first bar gives the key "clase 4", and
        // the next part its value, 5.
        for (const QString& r : renglones("SELECT Id, Consecutivo FROM Tbl_app_Consecutivos2 ORDER BY Id"))
            e.Contadores[QStringLiteral("clase ") + r.section(u'|', 0, 0)] = r.section(u'|', 1, 1);
        QSqlQuery fila = installation().exec("cnn", "SELECT * FROM tbl_app_consecutivos");
        if (fila.next()) {
            for (int i = 0; i < fila.record().count(); ++i)
                e.Contadores[fila.record().fieldName(i).toLower()] = fila.value(i).toString();
        }
        return e;
    };
    const auto bytesDeNumeracion = [&](bool anterior) {
        // A file that is not there gives empty bytes, the same as an empty one; the checks below
        // treat both as no numbering.
        QFile f(legacyimport::ArchivoDeNumeracion(RutaDeMotora(raiz, anterior)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A whole run, and the rows it reported.
    const auto correr = [&](bool anterior) {
        // Runs a child to its end and returns the lines it reported. That number is later the
        // upper limit for the cuts, so they spread over the whole run.
        QProcess hijo;
        startChild(hijo, "ImportarMotoraCompleta",
                   argumentos + QStringList{anterior ? QStringLiteral("anterior") : QStringLiteral("actual")});
        EXPECT_TRUE(hijo.waitForFinished(300000));
        EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString();
        waitForOtherServerSessions();
        return int(hijo.readAllStandardOutput().count('\n'));
    };

    // An uninterrupted run of the current database, and the earlier copy imported over it: each
    // table and counter of an interrupted run is as one or the other left it.
    const int filasActual = correr(false);
    const TEstadoMotora completo = estado();
    const QByteArray numerados = bytesDeNumeracion(false);
    // Guards the comparisons that follow: with an empty numbering or no sales lines, almost any
    // result of a killed run would pass.
    ASSERT_FALSE(numerados.isEmpty());
    ASSERT_GT(completo.Tablas.value("tbl_app_kardex").size(), 0);
    // Takes away the numbering of the current copy, so that the killed runs have to make it again.
    // The bytes kept in `numerados` are what it must then contain.
    ASSERT_TRUE(QFile::remove(legacyimport::ArchivoDeNumeracion(RutaDeMotora(raiz, false))));
    const int filasAnterior = correr(true);
    const TEstadoMotora viejo = estado();
    const QByteArray numeradosAntes = bytesDeNumeracion(true);
    // The two states have to differ, or a table could not be assigned to one run or the other.
    ASSERT_NE(viejo.Tablas.value("tbl_app_kardex"), completo.Tablas.value("tbl_app_kardex"));

    // The runs killed take the current database and the earlier copy in turn, so that every cut
    // finds tables of both.
    std::mt19937 azar(71);
    const int cortes = testsOnServer() ? 6 : 40;
    for (int corte = 0; corte < cortes; ++corte) {
        // Even cuts take the current copy and odd cuts the earlier one, each with its own limit of
        // lines.
        const bool anterior = corte % 2 == 1;
        QProcess hijo;
        startChild(hijo, "ImportarMotoraCompleta",
                   argumentos + QStringList{anterior ? QStringLiteral("anterior") : QStringLiteral("actual")});
        const int lineas = std::uniform_int_distribution<int>(1, anterior ? filasAnterior : filasActual)(azar);
        SCOPED_TRACE(QStringLiteral("%1 tras %2 renglones").arg(anterior ? "anterior" : "actual").arg(lineas).toStdString());
        ASSERT_TRUE(killAfterLines(hijo, lineas, 0));
        const TEstadoMotora ahora = estado();
        for (auto t = ahora.Tablas.cbegin(); t != ahora.Tablas.cend(); ++t) {
            const QStringList& completa = completo.Tablas.value(t.key());
            const QStringList& vieja = viejo.Tablas.value(t.key());
            // A table that a later one of its step adds to may stand between the two: the first
            // rows of what a run leaves.
            const auto principio = [&](const QStringList& entera) {
                // With more than one writer a table may hold the rows of the first and not yet
                // those of the next; they must then be the beginning of a final state, row for
                // row. The first rows of a table with a single writer are not accepted.
                return escritoras.value(t.key()) > 1 && entera.mid(0, t.value().size()) == t.value();
            };
            EXPECT_TRUE(t.value() == vieja || t.value() == completa || principio(vieja) || principio(completa))
                << t.key().toStdString() << ": " << t.value().size() << " renglones";
        }
        // Each counter with its table, and none but as one run or the other left it.
        for (const auto& [tabla, contador] : contadores) {
            // A table that is equal after both runs does not tell which of them wrote it last, so
            // its counter cannot be assigned here. The loop below still checks it against both
            // states.
            if (viejo.Tablas.value(tabla) == completo.Tablas.value(tabla))
                continue;
            const TEstadoMotora& segun = ahora.Tablas.value(tabla) == completo.Tablas.value(tabla) ? completo : viejo;
            EXPECT_EQ(ahora.Contadores.value(contador), segun.Contadores.value(contador))
                << tabla.toStdString() << " " << contador.toStdString();
        }
        // Covers every counter found, including those that belong to no table in the list: a value
        // that neither run leaves is an error.
        for (auto c = ahora.Contadores.cbegin(); c != ahora.Contadores.cend(); ++c)
            EXPECT_TRUE(c.value() == viejo.Contadores.value(c.key()) || c.value() == completo.Contadores.value(c.key()))
                << c.key().toStdString() << " = " << c.value().toStdString();
        for (const bool cual : {false, true}) {
            const QByteArray enDisco = bytesDeNumeracion(cual);
            // Each copy's numbering is either not there or identical to that of its whole run; a
            // partial file would give later codes other numbers.
            EXPECT_TRUE(enDisco.isEmpty() || enDisco == (cual ? numeradosAntes : numerados));
        }
        if (!testsOnServer()) {
            EXPECT_EQ(Valor("PRAGMA integrity_check").toString(), "ok");
        }
    }
    // Run again whole, it ends as the run that was never interrupted, its products numbered alike.
    correr(false);
    // The state includes tables last written by the earlier copy, so the final run must also have
    // cleared what the current one does not contain.
    EXPECT_TRUE(estado() == completo);
    EXPECT_EQ(bytesDeNumeracion(false), numerados);
}

// A till saving new customers while another program imports: each save lands before the
// customers' table (and the import replaces it) or after it (numbered from the imported counter),
// or fails with its message; the imported rows are the source's.
TEST_F(ImportacionTest, UnaCajaQueGuardaClientesMientrasTantoNoTomaUnIdImportado)
{
    const QStringList argumentos = {installation().root(), installation().mainDatabase(),
                                    installation().serverDatabase()};
    // Saves one customer the way the till does and returns its Id, or 0 when the database refuses.
    // A refusal is a valid outcome while the import holds the table, so its message is collected
    // and the loop goes on.
    const auto guardar = [this](int numero, QStringList& fallos) -> qint64 {
        db::Dataset clientes(cnn);
        // The condition is false for every row, so the dataset opens with its columns and no data,
        // ready for an insert.
        clientes.setSql(QStringLiteral("SELECT * FROM tbl_app_clientes WHERE 1 = 0"));
        clientes.setUpdateTable(QStringLiteral("tbl_app_clientes"), {QStringLiteral("Id")});
        clientes.open();
        clientes.append();
        clientes.setFieldValue(QStringLiteral("Nombre"), QStringLiteral("Caja %1").arg(numero));
        try {
            customers::TGuardadoCliente(cnn).Guardar(clientes, true, false);
            // Guardar assigns the number, so the Id is read from the dataset after the save.
            return clientes.fieldByName(QStringLiteral("Id")).asInteger();
        } catch (const db::DbError& error) {
            fallos << error.message();
            return 0;
        }
    };
    QProcess hijo;
    startChild(hijo, "ImportarClientesGrandes", argumentos);
    // The first output shows that the import is under way; saves made before it would not compete
    // with anything.
    ASSERT_TRUE(hijo.waitForReadyRead(60000));
    QList<qint64> guardados;
    QStringList fallos;
    int numero = 0;
    while (hijo.state() != QProcess::NotRunning) {
        // Empties the output of the child while the loop runs, so that it does not pile up in the
        // parent.
        hijo.readAllStandardOutput();
        if (const qint64 id = guardar(++numero, fallos))
            guardados << id;
        // Gives the import up to 20 ms between two saves. It also lets QProcess notice the end of
        // the child, as no event loop is running here to update its state.
        hijo.waitForFinished(20);
    }
    ASSERT_EQ(hijo.exitCode(), 0);
    waitForOtherServerSessions();
    // Saved after the import ended.
    QList<qint64> despues;
    // Three more saves with the import over, to check that the till continues from the imported
    // counter.
    for (int i = 0; i < 3; ++i)
        despues << guardar(++numero, fallos);
    guardados << despues;

    for (const QString& fallo : fallos)
        EXPECT_FALSE(fallo.isEmpty());
    // The source's customers, whole and with their Ids.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_clientes WHERE Nombre LIKE 'Cliente %'").toInt(), ClientesGrandes);
    // Together with the count above, this shows that no till row took a number between 1 and
    // 20,000 from the source's customers.
    EXPECT_EQ(Valor("SELECT MAX(Id) FROM tbl_app_clientes WHERE Nombre LIKE 'Cliente %'").toInt(), ClientesGrandes);
    EXPECT_EQ(Valor("SELECT Nombre FROM tbl_app_clientes WHERE Id = 77").toString(), Cliente(77).at(1).toString());
    // Every till row left is one the till saved, after the table, under a number of its own.
    QSqlQuery caja = installation().exec(
        "cnn", QStringLiteral("SELECT Id FROM tbl_app_clientes WHERE Nombre LIKE 'Caja %' ORDER BY Id"));
    // Checked in this direction alone: a till row still in the table must be one that was saved,
    // but a saved one may be gone because the import replaced the table after it.
    while (caja.next()) {
        const qint64 id = caja.value(0).toLongLong();
        EXPECT_GT(id, ClientesGrandes);
        EXPECT_TRUE(guardados.contains(id)) << id;
    }
    // A failed save returns 0, so this also requires the three last saves to have succeeded.
    for (qint64 id : despues)
        EXPECT_GT(id, ClientesGrandes);
    // The counter is exactly one past the highest Id, after the import and the till have both
    // moved it.
    EXPECT_EQ(Valor("SELECT Clientes FROM tbl_app_consecutivos").toLongLong(),
              Valor("SELECT MAX(Id) FROM tbl_app_clientes").toLongLong() + 1);
}

} // namespace importacion_test
} // namespace zant::test
