// The accounts-payable list must not grow with the paid history: the "Todos" list of 1,000 open
// documents on a database that also holds 100,000 paid ones against the same on a database with
// only the open ones (the open ones are found through the index on Pagado and due date), and the
// debt total, a sum over every row, over 101,000 rows against 10,100 per row. On SQLite files and
// on the database server; prints the ratios of the medians (targets 1.5 and 1.2).

#include "backoffice/finance/ListaCuentasxPagar.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace zant;

namespace {

const int Abiertos = Medida(1000, 50);
const int Pagados = Medida(100000, 5000);
const int Lecturas = Medida(30, 2);

using Reloj = std::chrono::steady_clock;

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
    db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                 "INSERT INTO tbl_app_proveedores (Id, Nombre) SELECT i, 'Proveedor ' || CAST(i AS TEXT) FROM n"));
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

struct TMedida
{
    double Lista = 0;
    double Total = 0;
};

TMedida MedirBase(bench::Motor motor, int abiertos, int pagados)
{
    bench::BaseDePrueba base(motor, QString::fromLatin1(core::CnnPrincipal), QStringLiteral("zb_cuentasxpagar"),
                             [abiertos, pagados](QSqlDatabase& cnn) { Llenar(cnn, abiertos, pagados); });
    if (!base.listo())
        return {};
    std::vector<double> lista, total;
    const backoffice::TConsulta todos = backoffice::ConsultaCuentasxPagar(std::nullopt);
    for (int r = 0; r < Lecturas; ++r) {
        auto inicio = Reloj::now();
        QSqlQuery q = db::exec(base.cnn, todos.Sql, todos.Parametros);
        int filas = 0;
        while (q.next())
            ++filas;
        lista.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
        if (filas != abiertos)
            std::fprintf(stderr, "cuentasxpagar_bench: %d documentos, no %d\n", filas, abiertos);
        inicio = Reloj::now();
        backoffice::AdeudoCuentasxPagar(base.cnn, std::nullopt);
        total.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return {Mediana(lista), Mediana(total)};
}

void Medir(bench::Motor motor, const char* nombre)
{
    const TMedida grande = MedirBase(motor, Abiertos, Pagados);
    const TMedida chica = MedirBase(motor, Abiertos / 10, Pagados / 10);
    const TMedida sola = MedirBase(motor, Abiertos, 0);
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
    ImprimirProporcion(std::string("adeudo total por fila, grande / chica, ") + nombre,
                       (grande.Total / filasGrande) / (chica.Total / filasChica), 1.2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TSesion sesion;
    sesion.ConfUsuario = 1;
    core::TSesionInstalada instalada(sesion);
    std::printf("%d documentos abiertos, %d pagados (medianas de %d lecturas)\n", Abiertos, Pagados, Lecturas);
    Medir(bench::Archivo, "SQLite");
    Medir(bench::EnServidor, "PostgreSQL");
    return 0;
}
