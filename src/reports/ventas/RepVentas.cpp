/*
 * Runs three sales reports behind one screen: a general one and two IVA breakdowns, chosen by
 * radio button. The functions at the top build the SQL, and PrepararConsultas supplies their extra
 * condition through filtros, which also binds the chosen user and warehouse. The datasets are
 * declared once and closed before each run; a breakdown then sets only its own, while the general
 * report sets the remaining ones and swaps excluded parts for statements with the same columns.
 * Choices in the lists become numbers through indiceusuarios and indicealmacenes, which have to
 * stay in step with the lists.
 */
#include "reports/ventas/RepVentas.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "reports/ReporteConf.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// These give SQL text, not values; the statements below repeat the same expression in SELECT,
// GROUP BY and ORDER BY, where it has to match.
QString Dia(const QString& c) { return QStringLiteral("datepart('d', %1)").arg(c); }
QString Mes(const QString& c) { return QStringLiteral("datepart('m', %1)").arg(c); }
QString Anio(const QString& c) { return QStringLiteral("datepart('yyyy', %1)").arg(c); }

// Each statement below takes the lines or notes of the period that pass `condicion` (the chosen
// user and warehouse).
QString DesgloseDeIVA(const QString& condicion)
{
    // One row per day and IVA value: a day with lines at 16 and at 0 gives two rows. The four
    // arguments are replaced in one pass, and a marker used several times, such as %3, is filled
    // in at each place.
    const QString f = QStringLiteral("Fecha");
    return QStringLiteral("SELECT %1 AS dia, %2 AS mes, %3 AS ano, Iva AS IVA, SUM(PrecioSIVA * Cantidad) AS venta, "
                          "SUM(TotalIVA) AS totaldesiva FROM tbl_app_kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2 "
                          "AND Tipo = 'Venta'%4 GROUP BY Iva, %1, %2, %3 ORDER BY %3, %2, %1, Iva")
        .arg(Dia(f), Mes(f), Anio(f), condicion);
}

QString IVAPorProducto(const QString& condicion)
{
    // Grouped by code and name, so a product sold under two names gives two rows. PrecioPromedio
    // averages lines, not units: 1 unit at 10 and 9 units at 20 give 15, not 19.
    return QStringLiteral("SELECT Codigo, Nombre AS Producto, AVG(Precio) AS PrecioPromedio, SUM(Cantidad) AS CantidadTotal, "
                          "SUM(Cantidad * PrecioSIVA) AS SumaSubtotal, SUM(TotalIVA) AS SumaIVA, SUM(TotalIEPS) AS SumaIEPS, "
                          "SUM(Subtotal) AS SumaImporte FROM tbl_app_kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2 "
                          "AND Tipo = 'Venta'%1 GROUP BY Codigo, Nombre ORDER BY Nombre")
        .arg(condicion);
}

QString TotalesPorFamilia(const QString& condicion)
{
    // The inner query adds by family number and the outer one looks up the name, so lines whose
    // product has no family or isn't found share one row with an empty name. `condicion` goes
    // inside, where A is the sales lines; outside, A is the sums.
    return QStringLiteral("SELECT B.Nombre AS nombre, A.total AS total FROM (SELECT B.Familia AS familia, SUM(A.Subtotal) AS total "
                          "FROM tbl_app_kardex AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
                          "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta'%1 GROUP BY B.Familia) AS A "
                          "LEFT JOIN tbl_app_familias AS B ON A.familia = B.Id ORDER BY %2")
        .arg(condicion, OrdenDescendenteVaciosAlFinal(QStringLiteral("A.total")));
}

// Adds the units of each note first and then averages the notes: notes of 4 and 8 units give 6. It
// has no place for a condition, so the chosen user and warehouse don't narrow it.
const QString ProductosPorNota = QStringLiteral(
    "SELECT AVG(TotalProductos) AS PromedioProductosPorNota FROM (SELECT Saldo, SUM(Cantidad) AS TotalProductos "
    "FROM tbl_app_kardex WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta' GROUP BY Saldo) AS T");

QString VentasPorDia(const QString& condicion)
{
    // numeroclientes counts notes, not distinct clients. Ordering by the numeric year, month and
    // day puts the 2nd before the 10th.
    const QString f = QStringLiteral("Fecha");
    return QStringLiteral("SELECT %1 AS dia, %2 AS mes, %3 AS ano, SUM(Total) AS venta, COUNT(Id) AS numeroclientes, "
                          "SUM(Tarjeta) AS TotTarjeta, SUM(Cheque) AS TotCheque, SUM(EfectivoPagado) AS TotEfectivo, "
                          "SUM(Dolares) AS TotDolares, SUM(SubTotal) AS TotSubTotal, SUM(TotalIVA) AS TotIVA, "
                          "SUM(TotalIEPS) AS TotIEPS, SUM(TotalISH) AS TotISH, SUM(Monedero) AS TotMonedero "
                          "FROM tbl_app_saldos WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta'%4 "
                          "GROUP BY %1, %2, %3 ORDER BY %3, %2, %1")
        .arg(Dia(f), Mes(f), Anio(f), condicion);
}

QString Top20(const QString& condicion)
{
    // MAX gives one name and family per code without grouping by them. The code breaks ties in
    // units, so the cut at 20 is the same on repeated runs over the same data.
    return QStringLiteral("SELECT A.Codigo AS codigo, MAX(B.Nombre) AS producto, SUM(A.Cantidad) AS total, MAX(B.Familia) AS Fam "
                          "FROM tbl_app_kardex AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
                          "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta'%1 GROUP BY A.Codigo "
                          "ORDER BY SUM(A.Cantidad) DESC, A.Codigo LIMIT 20")
        .arg(condicion);
}

// The average sale and the sales per day take the period as :fecha2 and :fecha3.
QString PromedioPorNota(const QString& condicion)
{
    return QStringLiteral("SELECT AVG(Total) AS promedio FROM tbl_app_saldos WHERE Tipo = 'Venta' AND Fecha BETWEEN :fecha2 AND :fecha3%1")
        .arg(condicion);
}

// By date, although the column keeps the day-first text.
QString ComprasPorDia(const QString& condicion)
{
    // MIN(Fecha) sorts the days by their real date; as text, 01/02/2024 would come before
    // 15/01/2024.
    return QStringLiteral("SELECT COUNT(Id) AS compras, format(Fecha, 'dd/mm/yyyy') AS fecha2 FROM tbl_app_saldos "
                          "WHERE Tipo = 'Venta' AND Fecha BETWEEN :fecha2 AND :fecha3%1 "
                          "GROUP BY format(Fecha, 'dd/mm/yyyy') ORDER BY MIN(Fecha)")
        .arg(condicion);
}

// Marketing media, whatever the user and warehouse; `medida` counts or sums their notes.
QString Medios(const QString& medida)
{
    // With 0 bound to :incluir the last condition fails for each row, and the result is empty but
    // keeps its columns. Notes with no medium are left out either way.
    return QStringLiteral("SELECT Mercadotecnia AS mercadotecnia, %1 AS totalventas FROM tbl_app_saldos "
                          "WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta' AND Mercadotecnia IS NOT NULL AND 1 = :incluir "
                          "GROUP BY Mercadotecnia")
        .arg(medida);
}

const QString NotasPorMedio = QStringLiteral("COUNT(Id)");
const QString VentaPorMedio = QStringLiteral("SUM(Total)");

} // namespace

TFrmRepVentas::TFrmRepVentas(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepVentas")), parent),
      Qventas(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      qventasdia(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      Qtop20(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QPromedioCliente(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QPromedioClientes(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QMercadotecnia(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QMercadotecniaxcantidad(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QPromedioProductos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QDesgloceIVA(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      Qivaporp(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Almacen:"), PanelParametros));
    CmbAlmacenes = new QComboBox(PanelParametros);
    CmbAlmacenes->setObjectName(QStringLiteral("CmbAlmacenes"));
    Opciones->addWidget(CmbAlmacenes);
    Opciones->addWidget(new QLabel(QStringLiteral("Usuario:"), PanelParametros));
    CmbUsuarios = new QComboBox(PanelParametros);
    CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
    Opciones->addWidget(CmbUsuarios);
    auto* grupo = new QButtonGroup(this);
    rbgeneral = new QRadioButton(QStringLiteral("General"), PanelParametros);
    rbgeneral->setObjectName(QStringLiteral("rbgeneral"));
    rbiva = new QRadioButton(QStringLiteral("Desglose de IVA"), PanelParametros);
    rbiva->setObjectName(QStringLiteral("rbiva"));
    RbPorP = new QRadioButton(QStringLiteral("Desglose de IVA por producto"), PanelParametros);
    RbPorP->setObjectName(QStringLiteral("RbPorP"));
    for (QRadioButton* b : {rbgeneral, rbiva, RbPorP}) {
        grupo->addButton(b);
        Opciones->addWidget(b);
        // A change of choice toggles two buttons; only the one that turns on should reset the
        // lists.
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) tipoElegido();
        });
    }
    auto* excluir = new QGroupBox(QStringLiteral("Excluir los siguientes datos:"), PanelParametros);
    PanelExcluir = excluir;
    PanelExcluir->setObjectName(QStringLiteral("PanelExcluir"));
    auto* casillas = new QVBoxLayout(excluir);
    const auto casilla = [&](const char* nombre, const QString& texto) {
        auto* c = zant::ui::checkBox(excluir, QLatin1String(nombre), texto);
        casillas->addWidget(c);
        return c;
    };
    ChkFamilia = casilla("ChkFamilia", QStringLiteral("Ventas x Familia"));
    ChkTop = casilla("ChkTop", QStringLiteral("Top 20"));
    ChkMerca = casilla("ChkMerca", QStringLiteral("Mercadotecnia"));
    ChkPromedioProds = casilla("ChkPromedioProds", QStringLiteral("Promedio Productos"));
    ChkPromedioProds->setChecked(true);
    Opciones->addWidget(PanelExcluir);
    // Fires tipoElegido, which uses both lists and PanelExcluir, so it has to come after they are
    // created.
    rbgeneral->setChecked(true);

    Reporte().setDataset(QStringLiteral("FDVentas"), &Qventas);
    Reporte().setDataset(QStringLiteral("FDVVentasDia"), &qventasdia);
    Reporte().setDataset(QStringLiteral("FDTop20"), &Qtop20);
    Reporte().setDataset(QStringLiteral("FDPromedioCliente"), &QPromedioCliente);
    Reporte().setDataset(QStringLiteral("FDPromedioClientes"), &QPromedioClientes);
    Reporte().setDataset(QStringLiteral("FDMercadotecnia"), &QMercadotecnia);
    Reporte().setDataset(QStringLiteral("FDMercadotecniaxcantidad"), &QMercadotecniaxcantidad);
    Reporte().setDataset(QStringLiteral("FDPRomedioProds"), &QPromedioProductos);
    Reporte().setDataset(QStringLiteral("DSDesglose"), &QDesgloceIVA);
    Reporte().setDataset(QStringLiteral("DSIVAPorP"), &Qivaporp);
    // An excluded part gives the same columns, empty.
    Qventas.declareFieldsOf(TotalesPorFamilia({}));
    qventasdia.declareFieldsOf(VentasPorDia({}));
    Qtop20.declareFieldsOf(Top20({}));
    QPromedioCliente.declareFieldsOf(PromedioPorNota({}));
    QPromedioClientes.declareFieldsOf(ComprasPorDia({}));
    QMercadotecnia.declareFieldsOf(Medios(NotasPorMedio));
    QMercadotecniaxcantidad.declareFieldsOf(Medios(VentaPorMedio));
    QPromedioProductos.declareFieldsOf(ProductosPorNota);
    QDesgloceIVA.declareFieldsOf(DesgloseDeIVA({}));
    Qivaporp.declareFieldsOf(IVAPorProducto({}));
    Abrir();
}

void TFrmRepVentas::LlenarListas()
{
    indiceusuarios = LlenarUsuarios(CmbUsuarios);
    CmbAlmacenes->clear();
    CmbAlmacenes->addItems({QStringLiteral("Todos"), QStringLiteral("Principal")});
    indicealmacenes = {TodosLosAlmacenes, 0};
    QSqlQuery filas = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                                     QStringLiteral("SELECT Id, Almacen FROM tbl_app_almacenes ORDER BY Almacen"));
    while (filas.next()) {
        CmbAlmacenes->addItem(filas.value(1).toString());
        indicealmacenes.append(filas.value(0).toInt());
    }
    CmbAlmacenes->setCurrentIndex(0);
}

void TFrmRepVentas::tipoElegido()
{
    const bool general = rbgeneral->isChecked();
    CmbAlmacenes->setCurrentIndex(0);
    CmbAlmacenes->setEnabled(general);
    if (general) CmbUsuarios->setCurrentIndex(0);
    CmbUsuarios->setEnabled(true);
    PanelExcluir->setVisible(general);
}

void TFrmRepVentas::PrepararConsultas(const QVariantMap& periodo)
{
    // With nothing selected the index is -1 and value() gives 0, which filtros takes as no user
    // filter. The warehouse needs its own fallback because 0 is a real one, "Principal".
    const int usuario = indiceusuarios.value(CmbUsuarios->currentIndex());
    const int almacen = indicealmacenes.value(CmbAlmacenes->currentIndex(), TodosLosAlmacenes);
    // The chosen user and warehouse, as bound parameters, on the columns of alias `a` (or none).
    const auto filtros = [&](const QString& a, QVariantMap& p, bool conAlmacen) {
        // Adds to `p` just the names the returned text mentions, so text and parameters belong
        // together. User 7 and warehouse 0 with alias "A" give " AND A.Usuario = :usuario AND
        // A.Almacen = :almacen"; the leading space lets it follow a WHERE clause directly. With no
        // choice made the text is empty.
        QString condicion;
        const QString prefijo = a.isEmpty() ? QString() : a + u'.';
        if (usuario != 0) {
            condicion += QStringLiteral(" AND %1Usuario = :usuario").arg(prefijo);
            p.insert(QStringLiteral("usuario"), usuario);
        }
        if (conAlmacen && almacen != TodosLosAlmacenes) {
            condicion += QStringLiteral(" AND %1Almacen = :almacen").arg(prefijo);
            p.insert(QStringLiteral("almacen"), almacen);
        }
        return condicion;
    };
    for (zant::report::SqlDataset* d : {&Qventas, &qventasdia, &Qtop20, &QPromedioCliente, &QPromedioClientes, &QMercadotecnia,
                                        &QMercadotecniaxcantidad, &QPromedioProductos, &QDesgloceIVA, &Qivaporp})
        d->close();

    // An IVA type needs its single dataset and returns; the others stay closed.
    if (rbiva->isChecked()) {
        QVariantMap p = periodo;
        QDesgloceIVA.setStatement(DesgloseDeIVA(filtros({}, p, false)), p);
        return;
    }
    if (RbPorP->isChecked()) {
        QVariantMap p = periodo;
        Qivaporp.setStatement(IVAPorProducto(filtros({}, p, false)), p);
        return;
    }

    // 1. Sales by family.
    if (ChkFamilia->isChecked()) {
        // Excluded, it still returns one row, with an empty name and 0; the CAST keeps the total a
        // real number.
        Qventas.setStatement(QStringLiteral("SELECT '' AS nombre, CAST(0.00 AS REAL) AS total"));
    } else {
        QVariantMap p = periodo;
        Qventas.setStatement(TotalesPorFamilia(filtros(QStringLiteral("A"), p, true)), p);
    }
    // 2. Units per note: the template asks for it when it shows it.
    if (ChkPromedioProds->isChecked())
        QPromedioProductos.setStatement(QStringLiteral("SELECT 0 AS PromedioProductosPorNota"));
    else
        QPromedioProductos.setStatement(ProductosPorNota, periodo);
    // 3. Sales per day.
    {
        QVariantMap p = periodo;
        qventasdia.setStatement(VentasPorDia(filtros({}, p, true)), p);
    }
    // 4. The twenty best sellers by units.
    if (ChkTop->isChecked()) {
        Qtop20.setStatement(QStringLiteral("SELECT 0 AS codigo, '' AS producto, CAST(0.00 AS REAL) AS total, 0 AS Fam"));
    } else {
        QVariantMap p = periodo;
        Qtop20.setStatement(Top20(filtros(QStringLiteral("A"), p, true)), p);
    }
    // 5 and 6. The average sale and the sales per day, on their own parameter names.
    QVariantMap propios{{QStringLiteral("fecha2"), periodo.value(QStringLiteral("fecha1"))},
                        {QStringLiteral("fecha3"), periodo.value(QStringLiteral("fecha2"))}};
    // Run once before both statements, as it adds the user and warehouse to `propios`, which the
    // two share. The names are shifted: the run's fecha1 is bound as :fecha2 and its fecha2 as
    // :fecha3.
    const QString condicionPropia = filtros({}, propios, true);
    QPromedioCliente.setStatement(PromedioPorNota(condicionPropia), propios);
    QPromedioClientes.setStatement(ComprasPorDia(condicionPropia), propios);
    // 7. Marketing media, whatever the user and warehouse; excluded, they return nothing.
    QVariantMap merca = periodo;
    // The statement stays the same and the bound 0 empties it, so this exclusion gives no rows
    // rather than one row of zeros.
    merca.insert(QStringLiteral("incluir"), ChkMerca->isChecked() ? 0 : 1);
    QMercadotecnia.setStatement(Medios(NotasPorMedio), merca);
    QMercadotecniaxcantidad.setStatement(Medios(VentaPorMedio), merca);
}

QString TFrmRepVentas::PlantillaDeLaCorrida() const
{
    // Position 0 is the general template, 1 the IVA breakdown and 2 the one by product, the same
    // order as the names CrearConfiguracion passes.
    return Miembro().Plantillas.value(rbiva->isChecked() ? 1 : RbPorP->isChecked() ? 2 : 0);
}

void TFrmRepVentas::PonerVariables(zant::report::Report& reporte)
{
    // Only the IVA breakdowns get this variable; the general report runs without it even when a
    // user was chosen.
    if (!rbgeneral->isChecked()) reporte.setVariable(QStringLiteral("usuario"), CmbUsuarios->currentText());
}

TFrmReporteConf* TFrmRepVentas::CrearConfiguracion()
{
    return new TFrmReporteConf(this, {QStringLiteral("General"), QStringLiteral("Desglose de IVA"),
                                      QStringLiteral("Desglose de IVA por producto")});
}
