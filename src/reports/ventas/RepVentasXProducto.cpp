/*
 * Runs one of four product reports over a period, for products collected in a grid or for all of
 * them. A typed code goes through BuscarProducto and Agregar into the grid, IdsDeLaLista reads the
 * Ids back, and PrepararConsultas binds them as parameters of the statement the checked radio
 * button selects. The same button picks the template, so the order of the four options must agree
 * wherever it appears. A product chosen in the finder comes back through the hand-off registered
 * at the end, which fills the code box and leaves the adding to the usual path.
 */
#include "reports/ventas/RepVentasXProducto.h"

#include "core/Conexiones.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/BuscaProductos.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "reports/ReporteConf.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Used both to open the finder and to register the hand-off; the two must carry the same value for
// the choice to reach this screen.
constexpr int SubcasoMovimientos = 4;
// Column 0 is a narrow one without a title, and nothing here writes to it.
constexpr int ColumnaCodigo = 1;
constexpr int ColumnaNombre = 2;

const QString MensajeSinProductos = QStringLiteral("Por favor selecciona los productos que deseas, gracias!");

// Each statement below takes the lines of the period that pass `condicion` (the chosen products).
QString SoloVentas(const QString& condicion)
{
    // The family is joined in the inner query, so the outer one sees everything as C and
    // `condicion` has to name C.Codigo. Gain uses the price and cost stored on each line: 3 units
    // at 10 that cost 7 add 9. Grouping also by name gives a product sold under two names one row
    // for each. The left joins keep lines whose product or family no longer exists, with an empty
    // family.
    return QStringLiteral("SELECT SUM(C.Cantidad) AS vendidos, SUM(C.Subtotal) AS total, SUM((C.Precio - C.Costo) * C.Cantidad) AS ganancia, "
                          "C.Codigo AS codigo, (SELECT Z.CodigoDeBarras FROM tbl_app_productos AS Z WHERE Z.Id = C.Codigo) AS CodigoBarras, "
                          "(SELECT Y.CodigoProveedor FROM tbl_app_productos AS Y WHERE Y.Id = C.Codigo) AS CodigodeProveedor, "
                          "left(C.Nombre, 255) AS producto, MAX(D.Nombre) AS familia "
                          "FROM (SELECT A.Cantidad, A.Subtotal, A.Precio, A.Costo, A.Codigo, A.Nombre, A.Fecha, A.Tipo, B.Familia "
                          "FROM tbl_app_kardex AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id) AS C "
                          "LEFT JOIN tbl_app_familias AS D ON C.Familia = D.Id "
                          "WHERE C.Fecha BETWEEN :fecha1 AND :fecha2 AND C.Tipo = 'Venta'%1 "
                          "GROUP BY C.Codigo, left(C.Nombre, 255) ORDER BY %2, C.Codigo")
        .arg(condicion, OrdenAscendenteVaciosPrimero(QStringLiteral("MAX(D.Nombre)")));
}

QString TodosLosMovimientos(const QString& condicion)
{
    // Here `condicion` must name A.CodProd. Sorting by product first keeps the movements of each
    // one together and in date order.
    return QStringLiteral("SELECT * FROM view_app_Kardexproducto AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2%1 "
                          "ORDER BY A.CodProd, A.Fecha")
        .arg(condicion);
}

QString ProductosPorVendedor(const QString& condicion)
{
    // PrecioVenta is the plain average over lines, not weighted by units: 1 unit at 10 and 9 units
    // at 20 give 15. CostoProd comes from the product's own row, not from the kardex lines.
    // `condicion` must name A.Codigo.
    return QStringLiteral("SELECT A.Vendedor AS Vendedor, (SELECT Z.Nombre FROM tbl_app_vendedores AS Z WHERE Z.Id = A.Vendedor) AS NomVendedor, "
                          "A.Codigo AS Codigo, SUM(A.Cantidad) AS totalvendidos, B.Nombre AS NombreProd, MAX(B.Descripcion) AS DescProd, "
                          "AVG(B.Costo) AS CostoProd, AVG(A.Precio) AS PrecioVenta, MAX(B.CodigoDeBarras) AS CodBarrasProd, "
                          "MAX(B.CodigoProveedor) AS CodProvProd FROM tbl_app_kardex AS A "
                          "LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id WHERE A.Fecha BETWEEN :fecha1 AND :fecha2%1 "
                          "GROUP BY A.Vendedor, A.Codigo, B.Nombre ORDER BY A.Codigo, A.Vendedor")
        .arg(condicion);
}

QString CambiosDePrecioYCosto(const QString& condicion)
{
    // The names and codes come from subqueries, so a change stays in the list with empty names
    // when its product or user is gone. `condicion` must name A.Producto.
    return QStringLiteral("SELECT A.*, (SELECT Z.Nombre FROM tbl_app_productos AS Z WHERE Z.Id = A.Producto) AS ProductoNom, "
                          "(SELECT Y.Nombre FROM tbl_app_usuarios AS Y WHERE Y.Id = A.Usuario) AS UsuarioNom, "
                          "(SELECT X.CodigoDeBarras FROM tbl_app_productos AS X WHERE X.Id = A.Producto) AS CodBarras, "
                          "(SELECT W.CodigoProveedor FROM tbl_app_productos AS W WHERE W.Id = A.Producto) AS CodProveedor "
                          "FROM Tbl_Hist_PreciosyCostos AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2%1 "
                          "ORDER BY A.Producto, A.Tipo, A.Fecha")
        .arg(condicion);
}

} // namespace

// The base constructor needs the report's entry under this exact class name, since the lookup
// result is dereferenced without a test. Controls and datasets are then built first and Abrir runs
// last, when everything the overrides read exists.
TFrmRepVentasXProducto::TFrmRepVentasXProducto(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepVentasXProducto")), parent),
      QVentasProducto(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      Qmovimientos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QVenVendedor(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      Qcambios(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    using zant::ui::guarded;
    AcBuscar = new QAction(QStringLiteral("Buscar"), this);
    AcBuscar->setObjectName(QStringLiteral("AcBuscar"));
    AcAgregar = new QAction(QStringLiteral("Agregar"), this);
    AcAgregar->setObjectName(QStringLiteral("AcAgregar"));
    AcLimpiar = new QAction(QStringLiteral("Limpiar"), this);
    AcLimpiar->setObjectName(QStringLiteral("AcLimpiar"));
    connect(AcBuscar, &QAction::triggered, this, guarded(this, [this] { abrirBuscador(); }));
    connect(AcAgregar, &QAction::triggered, this, guarded(this, [this] { Agregar(); }));
    connect(AcLimpiar, &QAction::triggered, this, guarded(this, [this] { Limpiar(); }));
    // F4 on any control of the screen.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, AcBuscar, &QAction::trigger);

    Opciones->addWidget(new QLabel(QStringLiteral("Código"), PanelParametros));
    auto* fila = new QHBoxLayout;
    Edit7 = new QLineEdit(PanelParametros);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    // Routes the box's key presses and its loss of focus to eventFilter, which does the lookups.
    Edit7->installEventFilter(this);
    ResaltarAlEnfocar(Edit7);
    fila->addWidget(Edit7, 1);
    // Builds a button that borrows its label from the action and triggers it, so a click and the
    // action share one path. Were the button to take the focus, leaving Edit7 would run
    // BuscarCodigo and add the product before the button's own action started.
    const auto boton = [&](QAction* accion, const char* nombre) {
        auto* b = zant::ui::pushButton(PanelParametros, QLatin1String(nombre), accion->text());
        connect(b, &QPushButton::clicked, accion, &QAction::trigger);
        // A click leaves the code box where it is: the button does its own lookup.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    fila->addWidget(boton(AcBuscar, "BtnBuscar"));
    Opciones->addLayout(fila);
    Label24 = new QLabel(PanelParametros);
    Label24->setObjectName(QStringLiteral("Label24"));
    Opciones->addWidget(Label24);
    // The grid starts with one blank row and keeps one at the bottom: Agregar fills it and appends
    // the next, and IdsDeLaLista leaves it out.
    prodsgrid = new QTableWidget(1, 3, PanelParametros);
    prodsgrid->setObjectName(QStringLiteral("prodsgrid"));
    prodsgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    prodsgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    prodsgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prodsgrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    prodsgrid->verticalHeader()->hide();
    prodsgrid->verticalHeader()->setDefaultSectionSize(18);
    prodsgrid->setColumnWidth(0, 10);
    prodsgrid->setColumnWidth(ColumnaCodigo, 60); // the header reads whole
    prodsgrid->horizontalHeader()->setStretchLastSection(true);
    prodsgrid->setMinimumHeight(140);
    Opciones->addWidget(prodsgrid, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(boton(AcAgregar, "BtnAgregar"));
    botones->addWidget(boton(AcLimpiar, "BtnLimpiar"));
    Opciones->addLayout(botones);
    CheckBox1 = new QCheckBox(QStringLiteral("Mostrar todos los productos en la base"), PanelParametros);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Opciones->addWidget(CheckBox1);
    auto* grupo = new QButtonGroup(this);
    // The buttons share one group, so checking one unchecks the others and the if-chains below can
    // take the last option as the remaining case.
    const auto tipo = [&](const char* nombre, const QString& texto) {
        auto* b = zant::ui::radioButton(PanelParametros, QLatin1String(nombre), texto);
        grupo->addButton(b);
        Opciones->addWidget(b);
        return b;
    };
    chktodos = tipo("chktodos", QStringLiteral("Sólo Ventas"));
    Chkmov = tipo("Chkmov", QStringLiteral("Todos los Movimientos"));
    ChkVentasVendedor = tipo("ChkVentasVendedor", QStringLiteral("Ventas por Vendedor"));
    ChkCambios = tipo("ChkCambios", QStringLiteral("Cambios de Precio y Costo"));
    chktodos->setChecked(true);

    Reporte().setDataset(QStringLiteral("FDVentasProducto"), &QVentasProducto);
    Reporte().setDataset(QStringLiteral("DSMovimientos"), &Qmovimientos);
    Reporte().setDataset(QStringLiteral("DSVenVendedor"), &QVenVendedor);
    Reporte().setDataset(QStringLiteral("DSCAmbiosPrecio"), &Qcambios);
    // With an empty condition each builder gives the statement without a product filter, which has
    // the same columns as the one run later.
    QVentasProducto.declareFieldsOf(SoloVentas({}));
    Qmovimientos.declareFieldsOf(TodosLosMovimientos({}));
    QVenVendedor.declareFieldsOf(ProductosPorVendedor({}));
    Qcambios.declareFieldsOf(CambiosDePrecioYCosto({}));
    Abrir();
}

void TFrmRepVentasXProducto::AbrirSinPeriodo()
{
    // Without a given period the screen starts with a single day, today, as both ends.
    Fecha1->setDate(QDate::currentDate());
    Fecha2->setDate(QDate::currentDate());
    AbrirParametros(true);
}

// Down and Enter are consumed, so neither the box nor the dialog reacts to them as well. Loss of
// focus is handled and then passed on, because the line edit still needs that event for its own
// state.
bool TFrmRepVentasXProducto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Edit7) {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Down) {
                prodsgrid->setFocus();
                prodsgrid->selectRow(0);
                return true;
            }
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                zant::ui::guard(this, [this] {
                    // Enter in an empty box asks for the finder, while merely leaving an empty box
                    // does nothing, because BuscarCodigo returns on empty text.
                    if (Edit7->text().trimmed().isEmpty()) abrirBuscador();
                    else BuscarCodigo();
                });
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut) {
            // After an Enter that added the product the box is already empty, so leaving it later
            // does not add the product a second time.
            zant::ui::guard(this, [this] { BuscarCodigo(); });
        }
    }
    return TFrmReporte::eventFilter(objeto, evento);
}

// Text that is not a number is compared with Id 0, which leaves the barcode and the supplier code
// to decide. Numbers are bound as double because a 13-digit barcode such as 7501234567890 does not
// fit an int, yet a double holds it exactly. When "750" is the Id of one product and the barcode
// of another, the lower Id wins.
std::optional<QSqlRecord> TFrmRepVentasXProducto::BuscarProducto(const QString& codigo)
{
    // The codes compare whole: the typed text is no pattern.
    QSqlQuery filas = zant::db::exec(
        zant::core::Conexion(zant::core::CnnPrincipal),
        QStringLiteral("SELECT * FROM tbl_app_productos WHERE Id = :numero OR CodigoDeBarras = :numero3 OR CodigoProveedor = :codigoprov "
                       "ORDER BY Id"),
        {{QStringLiteral("numero"), IsStrANumber(codigo) ? codigo.toDouble() : 0.0},
         {QStringLiteral("numero3"), codigo},
         {QStringLiteral("codigoprov"), codigo}});
    if (!filas.next()) return std::nullopt;
    // The record is a value of its own and stays usable after the query is destroyed.
    return filas.record();
}

void TFrmRepVentasXProducto::noExiste()
{
    zant::ui::ShowMessage(QStringLiteral("No existe el producto"));
    // The rejected text stays selected, so the next code typed replaces it.
    Edit7->setFocus();
    Edit7->selectAll();
}

void TFrmRepVentasXProducto::BuscarCodigo()
{
    const QString codigo = Edit7->text().trimmed();
    // The message of a failed lookup takes the focus from the box: that is no second lookup.
    if (codigo.isEmpty() || buscando_) return;
    // The flag returns to its former value on every way out, including the early return and an
    // exception; left set, it would block all later lookups.
    const QScopedValueRollback<bool> enCurso(buscando_, true);
    const std::optional<QSqlRecord> producto = BuscarProducto(codigo);
    if (!producto) {
        noExiste();
        return;
    }
    Label24->setText(producto->value(QStringLiteral("Nombre")).toString());
    // Agregar reads the box and looks the code up again, so the text must still be there at this
    // point.
    Agregar();
}

void TFrmRepVentasXProducto::Agregar()
{
    // An empty box has nothing to add (leaving it for the button added what it held); looked up,
    // it would find any product without a barcode.
    const QString codigo = Edit7->text().trimmed();
    if (codigo.isEmpty()) return;
    const std::optional<QSqlRecord> producto = BuscarProducto(codigo);
    if (!producto) {
        noExiste();
        return;
    }
    // The last row is the blank one. With one row, `ultima` is 0: the product goes into row 0, row
    // 1 is inserted and becomes the new blank row. A product added twice gets two rows;
    // IdsDeLaLista drops the repeat.
    const int ultima = prodsgrid->rowCount() - 1;
    prodsgrid->setItem(ultima, ColumnaCodigo, new QTableWidgetItem(producto->value(QStringLiteral("Id")).toString()));
    prodsgrid->setItem(ultima, ColumnaNombre, new QTableWidgetItem(producto->value(QStringLiteral("Nombre")).toString()));
    prodsgrid->insertRow(ultima + 1);
    // Blocked signals keep the clearing from being announced as a text change.
    Edit7->blockSignals(true);
    Edit7->clear();
    Edit7->blockSignals(false);
    Label24->clear();
    prodsgrid->selectRow(ultima + 1);
    // Focus goes back to the box so that codes can be entered one after another.
    Edit7->setFocus();
}

void TFrmRepVentasXProducto::Limpiar()
{
    // Going through zero rows destroys the old cells. Setting the count straight to 1 would keep
    // the first product in row 0.
    prodsgrid->setRowCount(0);
    prodsgrid->setRowCount(1);
}

QList<int> TFrmRepVentasXProducto::IdsDeLaLista() const
{
    QList<int> ids;
    // The bound stops before the blank last row. Four rows holding 12, 7, 12 and the blank give
    // {12, 7}.
    for (int fila = 0; fila + 1 < prodsgrid->rowCount(); ++fila) {
        const QTableWidgetItem* celda = prodsgrid->item(fila, ColumnaCodigo);
        if (!celda) continue;
        const int id = celda->text().toInt();
        if (!ids.contains(id)) ids.append(id);
    }
    return ids;
}

void TFrmRepVentasXProducto::PonerCodigo(int id)
{
    // Setting the text adds nothing yet: the product enters the list when the user presses Enter,
    // leaves the box or triggers Agregar.
    Edit7->setText(QString::number(id));
    Edit7->setFocus();
}

void TFrmRepVentasXProducto::abrirBuscador()
{
    if (!FrmBuscaProductos) return;
    // The choice is not returned here. It arrives later at the registered hand-off, which receives
    // this screen as its opener.
    FrmBuscaProductos->Buscar(zant::products::LlamadorReportes, this, SubcasoMovimientos);
}

QString TFrmRepVentasXProducto::VerificarParametros()
{
    // An empty text means no objection. Requiring a product unless all are asked for keeps
    // PrepararConsultas from building "IN ()", which is not valid SQL.
    if (CheckBox1->isChecked() || !IdsDeLaLista().isEmpty()) return {};
    return MensajeSinProductos;
}

void TFrmRepVentasXProducto::PrepararConsultas(const QVariantMap& periodo)
{
    QVariantMap p = periodo;
    // The list's Ids as bound parameters, or no condition when every product is asked for.
    const auto lista = [&](const QString& columna) {
        if (CheckBox1->isChecked()) return QString();
        QStringList nombres;
        const QList<int> ids = IdsDeLaLista();
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QString nombre = QStringLiteral("prod%1").arg(i);
            nombres << QLatin1Char(':') + nombre;
            p.insert(nombre, ids[i]);
        }
        return QStringLiteral(" AND %1 IN (%2)").arg(columna, nombres.join(QStringLiteral(", ")));
    };
    // All four are closed, not just the one about to run, so no rows of an earlier run with
    // another option stay open.
    for (zant::report::SqlDataset* d : {&QVentasProducto, &Qmovimientos, &QVenVendedor, &Qcambios}) d->close();
    if (chktodos->isChecked()) {
        // The condition is built in a statement of its own because `lista` also fills `p`. Inside
        // the setStatement call the order of evaluating arguments is not fixed, and `p` could be
        // copied before the Ids were in it.
        const QString condicion = lista(QStringLiteral("C.Codigo"));
        QVentasProducto.setStatement(SoloVentas(condicion), p);
    } else if (Chkmov->isChecked()) {
        const QString condicion = lista(QStringLiteral("A.CodProd"));
        Qmovimientos.setStatement(TodosLosMovimientos(condicion), p);
    } else if (ChkVentasVendedor->isChecked()) {
        const QString condicion = lista(QStringLiteral("A.Codigo"));
        QVenVendedor.setStatement(ProductosPorVendedor(condicion), p);
    } else {
        const QString condicion = lista(QStringLiteral("A.Producto"));
        Qcambios.setStatement(CambiosDePrecioYCosto(condicion), p);
    }
}

QString TFrmRepVentasXProducto::PlantillaDeLaCorrida() const
{
    // The position follows the order of the radio buttons and of the titles in CrearConfiguracion;
    // a new option has to be added in all three places and in PrepararConsultas.
    const int indice = chktodos->isChecked() ? 0 : Chkmov->isChecked() ? 1 : ChkVentasVendedor->isChecked() ? 2 : 3;
    return Miembro().Plantillas.value(indice);
}

void TFrmRepVentasXProducto::PonerVariables(zant::report::Report& reporte)
{
    // A Delphi-style pattern, where "mmmm" is the full month name. Qt's own date format would need
    // "MMMM", as it reads a lower-case m as minutes.
    const QString patron = QStringLiteral("dd/mmmm/yyyy");
    reporte.setVariable(QStringLiteral("Fecha1"), zant::text::FormatDateTime(patron, QDateTime(Fecha1->date(), QTime(0, 0))));
    reporte.setVariable(QStringLiteral("Fecha2"), zant::text::FormatDateTime(patron, QDateTime(Fecha2->date(), QTime(0, 0))));
}

TFrmReporteConf* TFrmRepVentasXProducto::CrearConfiguracion()
{
    // The titles stand in template order, so index 0 is "Sólo Ventas" just as in
    // PlantillaDeLaCorrida.
    return new TFrmReporteConf(this, {QStringLiteral("Sólo Ventas"), QStringLiteral("Todos los Movimientos"),
                                      QStringLiteral("Ventas por Vendedor"), QStringLiteral("Cambios de Precio y Costo")});
}

namespace zant::reports {

// Has to run before the finder delivers a choice for this caller and sub-case.
void RegistrarEntregaMovimientos()
{
    products::RegistrarEntregaDelBuscador(
        products::LlamadorReportes,
        {false,
         [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
             // The cast gives null when the opener is some other widget; the choice is then
             // dropped, and the finder is told to close all the same.
             if (auto* pantalla = qobject_cast<TFrmRepVentasXProducto*>(abridor)) pantalla->PonerCodigo(eleccion.Id());
             return products::TTrasLaEntrega::Cerrar;
         }},
        SubcasoMovimientos);
}

} // namespace zant::reports
