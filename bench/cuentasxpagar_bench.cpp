// The accounts-payable list must not grow with the paid history: the "Todos" list of 1,000 open
// documents on a database that also holds 100,000 paid ones against the same on a database with
// only the open ones (the open ones are found through the index on Pagado and due date), and the
// debt total, a sum over every row, over 101,000 rows against 10,100 per row. On SQLite files and
// on the database server; prints the ratios of the medians (targets 1.5 and 1.2). And a supplier's
// CFDI of 2,000 concepts loaded into the purchase screen against one of 200, per concept (target
// 1.2: the import does not grow with the purchase it fills), on SQLite files.

#include "backoffice/finance/ListaCuentasxPagar.h"
#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/CargarXMLCompras.h"
#include "backoffice/purchases/Compras.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace zant;

namespace {

// The counts here are multiples of ten, since the code below also measures a tenth of each: 1000
// open and 100000 paid documents become 100 and 10000, and 2000 concepts become 200. A count that
// did not divide exactly would be cut by the integer division.
const int Abiertos = Medida(1000, 50);
const int Pagados = Medida(100000, 5000);
const int Lecturas = Medida(30, 2);
const int Conceptos = Medida(2000, 20);
const int Importaciones = Medida(7, 1);

using Reloj = std::chrono::steady_clock;

// Works on its own copy, so the caller's samples keep their order. With an even count it takes the
// upper of the two middle values: 30 readings give index 15, the sixteenth smallest. The list must
// hold at least one sample.
double Mediana(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// `abiertos` open documents due over the next days and `pagados` paid ones due in the past, of
// 50 suppliers.
void Llenar(QSqlDatabase& cnn, int abiertos, int pagados)
{
    db::TransactionGuard t(cnn);
    // A recursive query makes the rows inside the engine, in SQL that both SQLite and PostgreSQL
    // accept, so one text fills either database.
    db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                 "INSERT INTO tbl_app_proveedores (Id, Nombre) SELECT i, 'Proveedor ' || CAST(i AS TEXT) FROM n"));
    // Ids run from 1 to open plus paid, and the first `abiertos` of them are the open ones, with
    // their full balance and a later due date. The supplier is 1 plus the remainder of i by 50,
    // written with integer division: i = 120 gives 1 + (120 - 100) = 21, and i = 50 gives 1, so it
    // stays within the 50 suppliers inserted above.
    db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Compra, Documento, Cantidad, Saldo, Fecha, "
                                 "FechaVencimiento, Pagado, Status) SELECT i, 1 + (i - 50 * (i / 50)), i, i, 100, "
                                 "CASE WHEN i <= %2 THEN 100 ELSE 0 END, '2025-01-01 10:00:00', "
                                 "CASE WHEN i <= %2 THEN '2026-07-01 10:00:00' ELSE '2025-02-01 10:00:00' END, "
                                 "CASE WHEN i <= %2 THEN 0 ELSE 1 END, 'Nota sin pago' FROM n")
                      .arg(abiertos + pagados)
                      .arg(abiertos));
    t.commit();
}

// Medians in milliseconds. The zeros they start with also mean that nothing was measured, which
// Medir relies on.
struct TMedida
{
    double Lista = 0;
    double Total = 0;
};

TMedida MedirBase(bench::Motor motor, int abiertos, int pagados)
{
    bench::BaseDePrueba base(motor, QString::fromLatin1(core::CnnPrincipal), QStringLiteral("zb_cuentasxpagar"),
                             [abiertos, pagados](QSqlDatabase& cnn) { Llenar(cnn, abiertos, pagados); });
    // Without a usable database the result stays all zeros instead of stopping the program.
    if (!base.listo())
        return {};
    std::vector<double> lista, total;
    const backoffice::TConsulta todos = backoffice::ConsultaCuentasxPagar(std::nullopt);
    for (int r = 0; r < Lecturas; ++r) {
        auto inicio = Reloj::now();
        // The clock runs until the last row has been stepped through, because a driver may fetch
        // rows only as next() asks for them; timing the exec alone could miss most of the work.
        QSqlQuery q = db::exec(base.cnn, todos.Sql, todos.Parametros);
        int filas = 0;
        while (q.next())
            ++filas;
        lista.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
        // A list that let paid documents in, or lost open ones, would make the times meaningless.
        // The mismatch is reported on stderr and the run goes on.
        if (filas != abiertos)
            std::fprintf(stderr, "cuentasxpagar_bench: %d documentos, no %d\n", filas, abiertos);
        // The clock starts again here so that the row check and its message do not count in the
        // total's time.
        inicio = Reloj::now();
        backoffice::AdeudoCuentasxPagar(base.cnn, std::nullopt);
        total.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return {Mediana(lista), Mediana(total)};
}

void Medir(bench::Motor motor, const char* nombre)
{
    // Three databases serve two comparisons. The first and the third hold the same open documents
    // and differ only in the paid history; the first and the second keep the same mix of open and
    // paid at ten times the size.
    const TMedida grande = MedirBase(motor, Abiertos, Pagados);
    const TMedida chica = MedirBase(motor, Abiertos / 10, Pagados / 10);
    const TMedida sola = MedirBase(motor, Abiertos, 0);
    // Has to come before the ratios, which divide by these times.
    if (sola.Lista == 0) {
        std::printf("%s: no se pudo medir (sin servidor); se omite\n", nombre);
        return;
    }
    std::printf("%s: \"Todos\" de %d abiertos %.3f ms con %d pagados, %.3f ms sin ellos\n", nombre, Abiertos, grande.Lista,
                Pagados, sola.Lista);
    ImprimirProporcion(std::string("lista \"Todos\" con historia pagada / sin ella, ") + nombre, grande.Lista / sola.Lista, 1.5);
    const double filasGrande = Abiertos + Pagados;
    const double filasChica = Abiertos / 10 + Pagados / 10;
    std::printf("%s: adeudo total %.3f ms sobre %.0f filas, %.3f ms sobre %.0f\n", nombre, grande.Total, filasGrande,
                chica.Total, filasChica);
    // Each time is divided by its own row count first, so linear growth gives 1. For example, 12
    // ms over 101000 rows against 1 ms over 10100 gives 1.2, just at the target.
    ImprimirProporcion(std::string("adeudo total por fila, grande / chica, ") + nombre,
                       (grande.Total / filasGrande) / (chica.Total / filasChica), 1.2);
}

// A CFDI 4.0 of `n` concepts, each of a product known by its supplier code.
QByteArray FacturaDeConceptos(int n)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" "
                     "Version=\"4.0\"><cfdi:Emisor Rfc=\"EKU9003173C9\"/><cfdi:Conceptos>\n";
    // The codes PRV-1 to PRV-n must match the CodigoProveedor values that ImportacionPorConcepto
    // inserts. Quantity and price vary with i: concept 20 has quantity 1 + 6 = 7 and price 17.50,
    // the .50 being literal text after the third marker.
    for (int i = 1; i <= n; ++i)
        xml += QStringLiteral("<cfdi:Concepto ClaveProdServ=\"01010101\" NoIdentificacion=\"PRV-%1\" Cantidad=\"%2\" "
                              "ClaveUnidad=\"H87\" Descripcion=\"Producto %1\" ValorUnitario=\"%3.50\" ObjetoImp=\"02\"/>\n")
                   .arg(i)
                   .arg(1 + i % 7)
                   .arg(10 + i % 13)
                   .toUtf8();
    return xml + "</cfdi:Conceptos></cfdi:Comprobante>\n";
}

// Median microseconds per concept of "Importar Archivo..." over a CFDI of `n` concepts into an
// empty purchase, on a workstation's three databases with those `n` products.
double ImportacionPorConcepto(TSesion& sesion, int n)
{
    QTemporaryDir carpeta;
    const char* const archivos[] = {"ZANT_Caja.mdb", "ZANT_Com_Caja.mdb", "ZANT_Ane_Caja.mdb"};
    const char* const esquemas[] = {"main", "companion", "annex"};
    const char* const conexiones[] = {core::CnnPrincipal, core::CnnComplementaria, core::CnnAnexa};
    for (int i = 0; i < 3; ++i) {
        const QString ruta = carpeta.filePath(QLatin1String(archivos[i]));
        db::createDatabaseFile(ruta,
                               {bench::carpetaDelProyecto() + QStringLiteral("/db/%1.sql").arg(QLatin1String(esquemas[i]))});
        db::openConnection(QLatin1String(conexiones[i]), db::buildConnectionRule(ruta, QString()));
    }
    QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    {
        db::TransactionGuard t(cnn);
        db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO tbl_app_productos (Id, Nombre, CodigoProveedor, CodigoDeBarras, Existencia, "
                                     "Grabable, Costo, Precio1) SELECT i, 'Producto ' || CAST(i AS TEXT), "
                                     "'PRV-' || CAST(i AS TEXT), '750' || CAST(i AS TEXT), 100, 1, 11.6, 20 FROM n")
                          .arg(n));
        t.commit();
    }
    // Created once the three databases are open, and released below before they are closed.
    sesion.Configuracion = std::make_unique<TSistema>();
    const QString factura = carpeta.filePath(QStringLiteral("factura.xml"));
    {
        // The inner scope closes the file, and so flushes it, before the import reads it.
        QFile f(factura);
        f.open(QIODevice::WriteOnly);
        f.write(FacturaDeConceptos(n));
    }
    std::vector<double> us;
    {
        // The bar is created before the two forms and deleted after them, so the global pointer is
        // valid for as long as they exist.
        FrmBarra = new TFrmBarra;
        auto* dialogo = new TFrmCargarXMLCompras;
        auto* compras = new TFrmCompras;
        compras->show();
        dialogo->PonerPadre(compras);
        for (int r = 0; r < Importaciones; ++r) {
            // Each round starts again from an empty grid, outside the timed part. If lines were
            // left over, the second round would end with 2n and fail the count below.
            compras->SetupGrid();
            const auto inicio = Reloj::now();
            dialogo->ImportarArchivo(factura);
            us.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count() / n);
            if (compras->Compra().Lineas() != n)
                std::fprintf(stderr, "cuentasxpagar_bench: %d renglones de %d conceptos\n", compras->Compra().Lineas(), n);
        }
        delete compras;
        delete dialogo;
        delete FrmBarra;
        FrmBarra = nullptr;
    }
    sesion.Configuracion.reset();
    // The connection names are the same in each call, so they are freed here for the next size,
    // and before the temporary folder is removed on return.
    for (const char* conexion : conexiones)
        db::closeConnection(QLatin1String(conexion));
    return Mediana(us);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TSesion sesion;
    sesion.ConfUsuario = 1;
    // Declared after the session it refers to, so it is destroyed first.
    core::TSesionInstalada instalada(sesion);
    std::printf("%d documentos abiertos, %d pagados (medianas de %d lecturas)\n", Abiertos, Pagados, Lecturas);
    Medir(bench::Archivo, "SQLite");
    Medir(bench::EnServidor, "PostgreSQL");
    sesion.ConfIVA = 16;
    const double chica = ImportacionPorConcepto(sesion, Conceptos / 10);
    const double grande = ImportacionPorConcepto(sesion, Conceptos);
    std::printf("XML de compra: %.1f us por concepto con %d conceptos, %.1f us con %d\n", grande, Conceptos, chica,
                Conceptos / 10);
    // Both figures are already per concept, so they are divided directly: 30 us against 25 us
    // would give 1.2.
    ImprimirProporcion("importación XML por concepto, grande / chica", grande / chica, 1.2);
    return 0;
}
