/*
 * Lists customers of the checked categories, sorted by category name and then by customer name or
 * id. LlenarListas fills the list and keeps the ids that go with it, VerificarParametros asks for
 * at least one check, and Sentencia turns the checks into bound parameters. PrepararConsultas
 * takes no dates and opens the dataset itself.
 */
#include "reports/inventario/RepCatClientes.h"

#include "core/Conexiones.h"
#include "platform/ui/Dialogs.h"
#include "reports/caja/ColumnasCalificadas.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used both by VerificarParametros and by MensajeDeFalla, so a change of wording reaches the two.
const QString FaltanCategorias = QStringLiteral("Por favor selecciona las categorías a mostrar!");

} // namespace

TFrmRepCatClientes::TFrmRepCatClientes(QWidget* parent)
    : TFrmReporteSinPeriodo(QStringLiteral("TFrmRepCatClientes"), parent),
      QClientes(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    const TListaMarcable categorias = ListaConTodos(PanelParametros, Opciones, QStringLiteral("Categorías:"), QStringLiteral("LstCategorias"),
                                                    QStringLiteral("CheckBox1"), QStringLiteral("Seleccionar todas"));
    LstCategorias = categorias.Lista;
    CheckBox1 = categorias.Todos;
    // Runs in both directions: clearing the box also clears rows the user had checked one by one.
    // Painting is held back during the loop so that a long list is redrawn once, not row by row.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcar) {
        LstCategorias->setUpdatesEnabled(false);
        for (int i = 0; i < LstCategorias->count(); ++i) LstCategorias->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
        LstCategorias->setUpdatesEnabled(true);
    });
    Opciones->addWidget(new QLabel(QStringLiteral("Ordenar por:"), PanelParametros));
    auto* orden = new QButtonGroup(this);
    RBNOmbre = new QRadioButton(QStringLiteral("Nombre"), PanelParametros);
    RBNOmbre->setObjectName(QStringLiteral("RBNOmbre"));
    RadioButton2 = new QRadioButton(QStringLiteral("Id"), PanelParametros);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    orden->addButton(RBNOmbre);
    orden->addButton(RadioButton2);
    RBNOmbre->setChecked(true);
    auto* fila = new QHBoxLayout;
    fila->addWidget(RBNOmbre);
    fila->addWidget(RadioButton2);
    fila->addStretch(1);
    Opciones->addLayout(fila);

    Reporte().setDataset(QStringLiteral("DSCatClientes"), &QClientes);
    Abrir();
    // Only the columns matter here, so the parameters are thrown away. With nothing checked the
    // filter becomes IN (NULL), which is valid SQL and matches no customer.
    QVariantMap sinUso;
    QClientes.declareFieldsOf(Sentencia(sinUso));
}

void TFrmRepCatClientes::LlenarListas()
{
    // The result is kept because Sentencia passes it along with the list to
    // MarcadosComoParametros: the list is read by name, but A.Categoria is compared with ids.
    // Refill the two together.
    indicecatclientes = LlenarListaSinMarcar(LstCategorias, QStringLiteral("SELECT Id, Nombre FROM tbl_app_categoriasclientes ORDER BY Nombre"));
}

QString TFrmRepCatClientes::VerificarParametros() { return HayMarcados(LstCategorias) ? QString() : FaltanCategorias; }

QString TFrmRepCatClientes::MensajeDeFalla() const { return FaltanCategorias; }

void TFrmRepCatClientes::MostrarAviso(const QString& mensaje)
{
    // Either button only closes it.
    zant::ui::MessageDlg(mensaje, zant::ui::MessageKind::Error, zant::ui::Buttons::OkCancel, {}, this);
}

QString TFrmRepCatClientes::Sentencia(QVariantMap& parametros) const
{
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_clientes"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_categoriasclientes"), QStringLiteral("B")});
    // Besides returning the placeholders for the IN list, this puts their values into parametros,
    // which is why Sentencia takes the map by reference.
    const QString marcadas = MarcadosComoParametros(LstCategorias, indicecatclientes, QStringLiteral("c"), parametros);
    // A customer of no category (0) never matches a checked one.
    return QStringLiteral("SELECT %1 FROM tbl_app_clientes AS A LEFT JOIN tbl_app_categoriasclientes AS B ON A.Categoria = B.Id "
                          "WHERE A.Categoria IN (%2) ORDER BY B.Nombre, %3")
        .arg(columnas.Lista(), marcadas.isEmpty() ? QStringLiteral("NULL") : marcadas,
             RadioButton2->isChecked() ? QStringLiteral("A.Id") : QStringLiteral("A.Nombre"));
}

void TFrmRepCatClientes::PrepararConsultas(const QVariantMap&)
{
    QVariantMap parametros;
    // Built in a step of its own because it fills parametros: nested in the setStatement call, the
    // map could be read before it was filled, as C++ does not fix the order of arguments.
    const QString sql = Sentencia(parametros);
    QClientes.close();
    QClientes.setStatement(sql, parametros);
    QClientes.open();
}
