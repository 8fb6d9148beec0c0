/*
 * Builds a price list of the products in the checked families, with up to five price levels and
 * the cost, and feeds it to the report beside the data of View_App_Datos. Sentencia turns the
 * boxes and buttons into SQL and fills the matching parameters, and PrepararConsultas runs it and
 * opens both datasets. The set of columns stays the same whatever is checked; PonerVariables tells
 * the report which of them were asked for.
 */
#include "reports/inventario/RepCatalogoProductos.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString FaltanFamiliasCatalogo = QStringLiteral("Por favor selecciona las familias que deseas mostrar, gracias!");

// The price of level `n` as the customer pays it: IEPS first, then VAT on products that bear it.
QString PrecioConImpuestos(const QString& precio)
{
    // With a price of 100, IEPS 8 and a factor of 0.16, a product with Grabable 1 gives 100 * 1.08
    // * 1.16 = 125.28, and one without it gives 108. A null IEPS counts as none, because the
    // comparison is not true and the ELSE branch is taken.
    return QStringLiteral("CASE WHEN A.IEPS > 0 THEN CASE WHEN A.Grabable = 1 THEN ((1 + A.IEPS / 100) * %1) * (1 + CAST(:factor AS REAL)) "
                          "ELSE (1 + A.IEPS / 100) * %1 END "
                          "ELSE CASE WHEN A.Grabable = 1 THEN %1 * (1 + CAST(:factor AS REAL)) ELSE %1 END END")
        .arg(precio);
}

} // namespace

TFrmRepCatalogoProductos::TFrmRepCatalogoProductos(QWidget* parent)
    : TFrmReporteSinPeriodo(QStringLiteral("TFrmRepCatalogoProductos"), parent),
      qproductos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QDatos(QString::fromLatin1(zant::core::CnnPrincipal), QStringLiteral("SELECT * FROM View_App_Datos"))
{
    const TListaMarcable familias = ListaConTodos(PanelParametros, Opciones, QStringLiteral("Familias:"), QStringLiteral("LstFamilias"),
                                                  QStringLiteral("CheckBox1"), QStringLiteral("Seleccionar Todas"));
    LstFamilias = familias.Lista;
    CheckBox1 = familias.Todos;
    EnlazarSeleccionarTodos(CheckBox1, LstFamilias);

    auto* precios = new QGridLayout;
    for (int n = 0; n < 5; ++n) {
        RbPrecio[n] = new QCheckBox(QStringLiteral("Precio %1").arg(n + 1), PanelParametros);
        RbPrecio[n]->setObjectName(QStringLiteral("RbPrecio%1").arg(n + 1));
        // Fills the grid downwards, three to a column: Precio 1 to 3 in the first, Precio 4 and 5
        // in the second. That leaves row 2, column 1 free for RbCosto.
        precios->addWidget(RbPrecio[n], n % 3, n / 3);
    }
    RbCosto = new QCheckBox(QStringLiteral("Costo"), PanelParametros);
    RbCosto->setObjectName(QStringLiteral("RbCosto"));
    precios->addWidget(RbCosto, 2, 1);
    Opciones->addLayout(precios);
    ChkIVA = new QCheckBox(QStringLiteral("NO Incluir IVA"), PanelParametros);
    ChkIVA->setObjectName(QStringLiteral("ChkIVA"));
    Opciones->addWidget(ChkIVA);

    Opciones->addWidget(new QLabel(QStringLiteral("Ordenar por:"), PanelParametros));
    auto* orden = new QButtonGroup(this);
    auto* rejilla = new QGridLayout;
    // Takes the pointer by reference, so the member itself is set; Sentencia reads these members
    // later.
    const auto opcion = [&](QRadioButton*& boton, const char* nombre, const QString& texto, int fila, int columna) {
        boton = new QRadioButton(texto, PanelParametros);
        boton->setObjectName(QString::fromLatin1(nombre));
        orden->addButton(boton);
        rejilla->addWidget(boton, fila, columna);
    };
    opcion(RBOrdenNombre, "RBOrdenNombre", QStringLiteral("Nombre"), 0, 0);
    opcion(RbOrdenId, "RbOrdenId", QStringLiteral("Id"), 0, 1);
    opcion(RbOrdenCodBar, "RbOrdenCodBar", QStringLiteral("Código de Barras"), 1, 0);
    opcion(RbOrdenCodProv, "RbOrdenCodProv", QStringLiteral("Código de Proveedor"), 2, 0);
    RBOrdenNombre->setChecked(true);
    Opciones->addLayout(rejilla);

    Reporte().setDataset(QStringLiteral("FDProductos"), &qproductos);
    Reporte().setDataset(QStringLiteral("FDDatosEmpresa"), &QDatos);
    QVariantMap sinUso;
    // Must come after the boxes and buttons are created, since Sentencia reads them. The
    // parameters are discarded because only the column names are wanted.
    qproductos.declareFieldsOf(Sentencia(sinUso));
    QDatos.declareFieldsOf(QDatos.statement());
    Abrir();
}

void TFrmRepCatalogoProductos::LlenarListas()
{
    // Kept for Sentencia, which needs the family ids to go with the checked rows; list and ids
    // must be refilled together.
    indicefamilias = LlenarListaSinMarcar(LstFamilias, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Familias ORDER BY Nombre"));
}

QString TFrmRepCatalogoProductos::VerificarParametros()
{
    // An empty list would reach SQLite as an empty IN (), which it takes without complaint.
    return HayMarcados(LstFamilias) ? QString() : FaltanFamiliasCatalogo;
}

QString TFrmRepCatalogoProductos::MensajeDeFalla() const { return FaltanFamiliasCatalogo; }

QString TFrmRepCatalogoProductos::Sentencia(QVariantMap& parametros) const
{
    QStringList columnas{QStringLiteral("A.*"), QStringLiteral("B.Nombre AS Fam")};
    for (int n = 0; n < 5; ++n) {
        // The first level has no number: the aliases run precioreal, precioreal2 and so on to
        // precioreal5. The report's fields go by these names.
        const QString alias = n == 0 ? QStringLiteral("precioreal") : QStringLiteral("precioreal%1").arg(n + 1);
        const QString precio = QStringLiteral("A.Precio%1").arg(n + 1);
        QString valor;
        // An unchecked level still yields its column, with a fixed 0.01, so the fields declared in
        // the constructor, when no price was checked yet, hold for every run. With ChkIVA checked
        // the stored price goes out as it is.
        if (!RbPrecio[n]->isChecked()) valor = QStringLiteral("0.01");
        else if (ChkIVA->isChecked()) valor = precio;
        else valor = PrecioConImpuestos(precio);
        columnas << valor + QStringLiteral(" AS ") + alias;
    }
    // The cost never carries taxes.
    columnas << (RbCosto->isChecked() ? QStringLiteral("A.Costo") : QStringLiteral("0.01")) + QStringLiteral(" AS costoreal");
    // This is only the order inside a family: the SQL sorts by A.Familia first, which keeps each
    // family's products together.
    QString orden = QStringLiteral("A.Nombre");
    if (RbOrdenId->isChecked()) orden = QStringLiteral("A.Id");
    else if (RbOrdenCodBar->isChecked()) orden = QStringLiteral("A.CodigoDeBarras");
    else if (RbOrdenCodProv->isChecked()) orden = QStringLiteral("A.CodigoProveedor");
    // Adds the checked ids to parametros and returns their placeholders. If none is checked, NULL
    // takes their place below and no product matches.
    const QString familias = MarcadosComoParametros(LstFamilias, indicefamilias, QStringLiteral("f"), parametros);
    // A rate of 16 is bound as 0.16, and as 0 without a session. With ChkIVA checked the SQL has
    // no :factor, so none is bound.
    if (!ChkIVA->isChecked()) parametros.insert(QStringLiteral("factor"), zant::core::HaySesion() ? zant::core::Sesion().ConfIVA / 100.0 : 0.0);
    // Supplies (kind 4) are left out; inactive products are listed.
    return QStringLiteral("SELECT %1 FROM Tbl_App_Productos AS A LEFT JOIN Tbl_App_Familias AS B ON A.Familia = B.Id "
                          "WHERE A.TipoProducto <> 4 AND A.Familia IN (%2) ORDER BY A.Familia, %3")
        .arg(columnas.join(QStringLiteral(", ")), familias.isEmpty() ? QStringLiteral("NULL") : familias, orden);
}

void TFrmRepCatalogoProductos::PrepararConsultas(const QVariantMap&)
{
    QVariantMap parametros;
    // Has to run before setStatement, because it also fills parametros.
    const QString sentencia = Sentencia(parametros);
    qproductos.close();
    qproductos.setStatement(sentencia, parametros);
    qproductos.open();
    // Its statement is fixed, but reopening reads View_App_Datos again, so changes made since the
    // last run are seen.
    QDatos.close();
    QDatos.open();
}

void TFrmRepCatalogoProductos::PonerVariables(zant::report::Report& reporte)
{
    // These 1 or 0 flags let the report tell a column that was asked for from one that only holds
    // the fixed 0.01.
    reporte.setVariable(QStringLiteral("Costo"), RbCosto->isChecked() ? 1 : 0);
    for (int n = 0; n < 5; ++n) reporte.setVariable(QStringLiteral("Precio%1").arg(n + 1), RbPrecio[n]->isChecked() ? 1 : 0);
}
