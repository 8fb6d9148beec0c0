#include "backoffice/finance/Egresos.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/ImpresionFinanzas.h"
#include "backoffice/finance/ModMovimientos.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

TFrmEgresos::TFrmEgresos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmEgresos"));
    setWindowTitle(QStringLiteral("Egresos y Otros Ingresos"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(980, 560);

    auto* filtro = ui::groupBox(this, QStringLiteral("GbFiltrado"), QStringLiteral("Filtrado"));
    TxtId = ui::lineEdit(filtro, QStringLiteral("TxtId"), 90);
    SoloDigitos(TxtId);
    TxtTitulo = ui::lineEdit(filtro, QStringLiteral("TxtTitulo"));
    ChkTodasFechas = ui::checkBox(filtro, QStringLiteral("ChkTodasFechas"), QStringLiteral("Todas"));
    Fecha1 = ui::dateEdit(filtro, QStringLiteral("Fecha1"));
    Fecha2 = ui::dateEdit(filtro, QStringLiteral("Fecha2"));
    ChkTodasCategorias = ui::checkBox(filtro, QStringLiteral("ChkTodasCategorias"), QStringLiteral("Todas"));
    CmbCategorias = ui::named<QListWidget>(filtro, QStringLiteral("CmbCategorias"));
    CmbCategorias->setMaximumHeight(90);
    txtcantidadde = ui::lineEdit(filtro, QStringLiteral("txtcantidadde"), 90);
    TxtCantidadA = ui::lineEdit(filtro, QStringLiteral("TxtCantidadA"), 90);
    SoloDigitos(txtcantidadde);
    SoloDigitos(TxtCantidadA);
    TxtDescripcion = ui::lineEdit(filtro, QStringLiteral("TxtDescripcion"));
    RbTodos = ui::radioButton(filtro, QStringLiteral("RbTodos"), QStringLiteral("Todos"));
    RbEgreso = ui::radioButton(filtro, QStringLiteral("RbEgreso"), QStringLiteral("Egreso"));
    RbIngreso = ui::radioButton(filtro, QStringLiteral("RbIngreso"), QStringLiteral("Ingreso"));
    RbTodos->setChecked(true);
    BtnActualizar = ui::pushButton(filtro, QStringLiteral("BtnActualizar"), QStringLiteral("Actualizar"));
    auto* rejilla = new QGridLayout(filtro);
    rejilla->addWidget(ui::label(filtro, QStringLiteral("Id:")), 0, 0);
    rejilla->addWidget(TxtId, 0, 1);
    rejilla->addWidget(ui::label(filtro, text::u8("Título:")), 0, 2);
    rejilla->addWidget(TxtTitulo, 0, 3);
    rejilla->addWidget(ui::label(filtro, text::u8("Descripción:")), 0, 4);
    rejilla->addWidget(TxtDescripcion, 0, 5);
    rejilla->addWidget(ui::label(filtro, QStringLiteral("Del:")), 1, 0);
    rejilla->addWidget(Fecha1, 1, 1);
    rejilla->addWidget(ui::label(filtro, QStringLiteral("Al:")), 1, 2);
    rejilla->addWidget(Fecha2, 1, 3);
    rejilla->addWidget(ChkTodasFechas, 1, 4);
    rejilla->addWidget(ui::label(filtro, QStringLiteral("De:")), 2, 0);
    rejilla->addWidget(txtcantidadde, 2, 1);
    rejilla->addWidget(ui::label(filtro, QStringLiteral("A:")), 2, 2);
    rejilla->addWidget(TxtCantidadA, 2, 3);
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(RbTodos);
    tipos->addWidget(RbEgreso);
    tipos->addWidget(RbIngreso);
    rejilla->addLayout(tipos, 2, 4, 1, 2);
    rejilla->addWidget(ui::label(filtro, text::u8("Categorías:")), 0, 6);
    rejilla->addWidget(ChkTodasCategorias, 0, 7);
    rejilla->addWidget(CmbCategorias, 1, 6, 2, 2);
    rejilla->addWidget(BtnActualizar, 2, 8);
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnStretch(5, 1);

    Grid = new TRejillaFinanzas(QStringLiteral("RejillaEgresos"),
                                {{"id", "id"},
                                 {"titulo", "Título"},
                                 {"fecha", "Fecha", TFormato::FechaHora},
                                 {"categoria", "Categoría"},
                                 {"cantidad", "Cantidad", TFormato::Dinero},
                                 {"descripcion", "Descripción"}},
                                this);
    Grid->ColorDeRenglon = [](const QVariantMap& renglon) -> std::optional<QColor> {
        return renglon.value(QStringLiteral("tipo")).toInt() == 1 ? ColorEgreso : ColorIngreso;
    };
    Grid->OrdenDeColumna = [this](const QString& campo) { return OrdenDeEgresos(campo, order); };
    BtnImprimir = ui::pushButton(this, QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"));
    BtnImprimir->setAutoDefault(false);
    SVTools = new ui::SlidingPanel(QStringLiteral("SVTools"), ui::SlidingPanel::Handle::Left, this);
    AcModificarReporte = ui::action(this, QStringLiteral("AcModificarReporte"), QStringLiteral("Modificar Reporte"));
    AcCategorias = ui::action(this, QStringLiteral("AcCategoriasfinanzas"), text::u8("Categorías"));
    SVTools->addActionButton(AcModificarReporte);
    SVTools->addActionButton(AcCategorias);
    SVTools->collapse();

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(Grid, 1);
    abajo->addWidget(SVTools);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnImprimir);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(filtro);
    columna->addLayout(abajo, 1);
    columna->addLayout(botones);

    // The categories, by name, each with its Id beside.
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select * from tbl_app_categoriasfinanzas order by categoria"));
    while (q.next()) {
        IndiceCategorias.append(q.value(QStringLiteral("Id")).toInt());
        auto* renglon = new QListWidgetItem(q.value(QStringLiteral("Categoria")).toString(), CmbCategorias);
        renglon->setFlags(renglon->flags() | Qt::ItemIsUserCheckable);
        renglon->setCheckState(Qt::Unchecked);
    }
    ChkTodasFechas->setChecked(true);
    ChkTodasCategorias->setChecked(true);
    Fecha1->setEnabled(false);
    Fecha2->setEnabled(false);
    CmbCategorias->setEnabled(false);

    const auto filtrar = ui::guarded(this, [this] { Filtrar(); });
    for (QLineEdit* caja : {TxtId, TxtTitulo, txtcantidadde, TxtCantidadA, TxtDescripcion})
        connect(caja, &QLineEdit::textChanged, this, filtrar);
    for (QDateEdit* fecha : {Fecha1, Fecha2})
        connect(fecha, &QDateEdit::dateChanged, this, filtrar);
    connect(ChkTodasFechas, &QCheckBox::toggled, this, [this, filtrar](bool todas) {
        Fecha1->setEnabled(!todas);
        Fecha2->setEnabled(!todas);
        filtrar();
    });
    connect(ChkTodasCategorias, &QCheckBox::toggled, this, [this, filtrar](bool todas) {
        CmbCategorias->setEnabled(!todas);
        filtrar();
    });
    connect(CmbCategorias, &QListWidget::itemChanged, this, filtrar);
    for (QRadioButton* tipo : {RbTodos, RbEgreso, RbIngreso})
        connect(tipo, &QRadioButton::toggled, this, [filtrar](bool elegido) {
            if (elegido)
                filtrar();
        });
    connect(BtnActualizar, &QPushButton::clicked, this, filtrar);
    for (QWidget* control : filtro->findChildren<QWidget*>())
        control->installEventFilter(Grid);
    connect(BtnImprimir, &QPushButton::clicked, this, ui::guarded(this, [this] { Imprimir(); }));
    connect(AcModificarReporte, &QAction::triggered, this, ui::guarded(this, [this] {
                DisenarReporteFinanzas(QStringLiteral("Egresos.fr3"),
                                       {{QStringLiteral("DSMovimientosEgresos"), Grid->ConsultaMostrada()}}, this);
            }));
    connect(AcCategorias, &QAction::triggered, this,
            ui::guarded(this, [] { core::EjecutarAccionDelMenu(QStringLiteral("AcCategoriasfinanzas")); }));

    Grid->AlAgregar = [this] {
        FrmModMovimientos->Padre2 = this;
        FrmModMovimientos->Nuevo();
        ui::showModal(FrmModMovimientos);
    };
    Grid->AlModificar = [this] {
        FrmModMovimientos->Padre2 = this;
        FrmModMovimientos->Cargar(Grid->IdActual());
        ui::showModal(FrmModMovimientos);
    };
    Grid->AlBorrar = [this] {
        if (ui::MessageDlg(text::u8("¿En verdad quieres eliminar el movimiento?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        BorrarMovimientoFinanzas(Grid->IdActual());
        Releer();
    };

    ui::guard(this, [this] { Filtrar(); });
    core::AlActivarPantalla(this, [this] { Activado(); });
    core::MdiChildCreado(this);
}

TFrmEgresos::~TFrmEgresos()
{
    core::MdiChildDestruido(this);
}

void TFrmEgresos::Activado()
{
    AcModificarReporte->setEnabled(core::Activado(core::ModModificarComprobante));
}

void TFrmEgresos::Filtrar()
{
    TFiltroFinanzas filtro;
    filtro.Id = TxtId->text();
    filtro.Titulo = TxtTitulo->text();
    if (!ChkTodasFechas->isChecked()) {
        filtro.Del = Fecha1->date();
        filtro.Al = Fecha2->date();
    }
    if (!ChkTodasCategorias->isChecked()) {
        QList<int> marcadas;
        for (int i = 0; i < CmbCategorias->count(); ++i)
            if (CmbCategorias->item(i)->checkState() == Qt::Checked)
                marcadas.append(IndiceCategorias.value(i));
        filtro.Categorias = marcadas;
    }
    filtro.CantidadDe = txtcantidadde->text();
    filtro.CantidadA = TxtCantidadA->text();
    filtro.Descripcion = TxtDescripcion->text();
    filtro.Tipo = RbEgreso->isChecked() ? TTipoFiltrado::Egreso : RbIngreso->isChecked() ? TTipoFiltrado::Ingreso : TTipoFiltrado::Todos;
    const TConsulta consulta = ConsultaEgresos(filtro);
    CurrentQuery = consulta.Sql;
    Grid->Llenar(consulta);
}

void TFrmEgresos::Releer()
{
    Grid->Releer();
}

void TFrmEgresos::CerrarHerramientas()
{
    SVTools->collapse();
}

void TFrmEgresos::Imprimir()
{
    MostrarReporteFinanzas(QStringLiteral("Egresos.fr3"), {{QStringLiteral("DSMovimientosEgresos"), Grid->ConsultaMostrada()}});
}
