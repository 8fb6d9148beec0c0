#include "backoffice/finance/MovCuentas.h"

#include "backoffice/finance/AddBancos.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/ImpresionFinanzas.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

TFrmMovCuentas::TFrmMovCuentas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMovCuentas"));
    setWindowTitle(QStringLiteral("Movimientos en Cuentas"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 520);

    auto* filtro = ui::groupBox(this, QStringLiteral("GbFiltrado"), QStringLiteral("Filtrado"));
    TxtId = ui::lineEdit(filtro, QStringLiteral("TxtId"), 90);
    SoloDigitos(TxtId);
    ChkTodasFechas = ui::checkBox(filtro, QStringLiteral("ChkTodasFechas"), QStringLiteral("Todas"));
    Fecha1 = ui::dateEdit(filtro, QStringLiteral("Fecha1"));
    Fecha2 = ui::dateEdit(filtro, QStringLiteral("Fecha2"));
    ChkTodasCuentas = ui::checkBox(filtro, QStringLiteral("ChkTodasCuentas"), QStringLiteral("Todas"));
    CmbCuenta = ui::comboBox(filtro, QStringLiteral("CmbCuenta"));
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
    rejilla->addWidget(ui::label(filtro, QStringLiteral("Cuenta:")), 0, 2);
    rejilla->addWidget(CmbCuenta, 0, 3);
    rejilla->addWidget(ChkTodasCuentas, 0, 4);
    rejilla->addWidget(ui::label(filtro, QStringLiteral("Concepto:")), 0, 5);
    rejilla->addWidget(TxtDescripcion, 0, 6);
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
    rejilla->addLayout(tipos, 2, 4, 1, 3);
    rejilla->addWidget(BtnActualizar, 2, 7);
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnStretch(6, 1);

    Grid = new TRejillaFinanzas(QStringLiteral("RejillaMovimientos"),
                                {{"id", "id"},
                                 {"fecha", "fecha", TFormato::FechaHora},
                                 {"Cuenta", "Cuenta"},
                                 {"cantidad", "cantidad", TFormato::Dinero},
                                 {"concepto", "concepto"}},
                                this);
    Grid->ColorDeRenglon = [](const QVariantMap& renglon) -> std::optional<QColor> {
        return renglon.value(QStringLiteral("tipo")).toInt() == 1 ? ColorEgreso : ColorIngreso;
    };
    Grid->OrdenDeColumna = [this](const QString& campo) { return OrdenDeMovimientosCuentas(campo, order); };
    BtnImprimir = ui::pushButton(this, QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"));
    BtnImprimir->setAutoDefault(false);
    SVTools = new ui::SlidingPanel(QStringLiteral("SVTools"), ui::SlidingPanel::Handle::Left, this);
    AcModificarReporte = ui::action(this, QStringLiteral("AcModificarReporte"), QStringLiteral("Modificar Reporte"));
    AcCuentas = ui::action(this, QStringLiteral("AcCuentas"), text::u8("Catálogo de Cuentas"));
    SVTools->addActionButton(AcModificarReporte);
    SVTools->addActionButton(AcCuentas);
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

    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select Id, Cuenta, Banco from tbl_app_cuentasbancos order by Id"));
    while (q.next()) {
        IndiceCuentas.append(q.value(0).toInt());
        CmbCuenta->addItem(q.value(1).toString() + u' ' + q.value(2).toString());
    }
    ChkTodasFechas->setChecked(true);
    ChkTodasCuentas->setChecked(true);
    Fecha1->setEnabled(false);
    Fecha2->setEnabled(false);
    CmbCuenta->setEnabled(false);

    const auto filtrar = ui::guarded(this, [this] { Filtrar(); });
    for (QLineEdit* caja : {TxtId, txtcantidadde, TxtCantidadA, TxtDescripcion})
        connect(caja, &QLineEdit::textChanged, this, filtrar);
    for (QDateEdit* fecha : {Fecha1, Fecha2})
        connect(fecha, &QDateEdit::dateChanged, this, filtrar);
    connect(ChkTodasFechas, &QCheckBox::toggled, this, [this, filtrar](bool todas) {
        Fecha1->setEnabled(!todas);
        Fecha2->setEnabled(!todas);
        filtrar();
    });
    connect(ChkTodasCuentas, &QCheckBox::toggled, this, [this, filtrar](bool todas) {
        CmbCuenta->setEnabled(!todas);
        filtrar();
    });
    connect(CmbCuenta, &QComboBox::currentIndexChanged, this, filtrar);
    for (QRadioButton* tipo : {RbTodos, RbEgreso, RbIngreso})
        connect(tipo, &QRadioButton::toggled, this, [filtrar](bool elegido) {
            if (elegido)
                filtrar();
        });
    connect(BtnActualizar, &QPushButton::clicked, this, filtrar);
    for (QWidget* control : filtro->findChildren<QWidget*>())
        control->installEventFilter(Grid);
    connect(BtnImprimir, &QPushButton::clicked, this,
            ui::guarded(this, [this] { MostrarReporteFinanzas(QStringLiteral("MovCuentas.fr3"), Datos()); }));
    connect(AcModificarReporte, &QAction::triggered, this,
            ui::guarded(this, [this] { DisenarReporteFinanzas(QStringLiteral("MovCuentas.fr3"), Datos(), this); }));
    connect(AcCuentas, &QAction::triggered, this, ui::guarded(this, [] { core::EjecutarAccionDelMenu(QStringLiteral("AcCuentas")); }));

    Grid->AlAgregar = [this] {
        FrmAddBancos->padre = this;
        FrmAddBancos->Nuevo();
        ui::showModal(FrmAddBancos);
    };
    Grid->AlModificar = [this] {
        if (Grid->Valor(QStringLiteral("Cuenta")).toString().isEmpty())
            throw text::Refusal(text::u8(MensajeCuentaQueYaNoExiste));
        FrmAddBancos->padre = this;
        FrmAddBancos->Cargar(Grid->IdActual());
        ui::showModal(FrmAddBancos);
    };
    Grid->AlBorrar = [this] {
        if (ui::MessageDlg(text::u8("¿En verdad quieres eliminar el movimiento?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            == ui::DialogResult::Yes)
            BorrarMovimientoDeBanco(Grid->IdActual());
        Releer();
    };

    ui::guard(this, [this] { Filtrar(); });
    core::AlActivarPantalla(this, [this] { Activado(); });
    core::MdiChildCreado(this);
}

TFrmMovCuentas::~TFrmMovCuentas()
{
    core::MdiChildDestruido(this);
}

void TFrmMovCuentas::Activado()
{
    AcModificarReporte->setEnabled(core::Activado(core::ModModificarComprobante));
}

void TFrmMovCuentas::Filtrar()
{
    TFiltroFinanzas filtro;
    filtro.Id = TxtId->text();
    if (!ChkTodasFechas->isChecked()) {
        filtro.Del = Fecha1->date();
        filtro.Al = Fecha2->date();
    }
    if (!ChkTodasCuentas->isChecked())
        filtro.Cuenta = IndiceCuentas.value(CmbCuenta->currentIndex());
    filtro.CantidadDe = txtcantidadde->text();
    filtro.CantidadA = TxtCantidadA->text();
    filtro.Descripcion = TxtDescripcion->text();
    filtro.Tipo = RbEgreso->isChecked() ? TTipoFiltrado::Egreso : RbIngreso->isChecked() ? TTipoFiltrado::Ingreso : TTipoFiltrado::Todos;
    const TConsulta consulta = ConsultaMovimientosCuentas(filtro);
    CurrentQuery = consulta.Sql;
    Grid->Llenar(consulta);
}

void TFrmMovCuentas::Releer()
{
    Grid->Releer();
}

QList<std::pair<QString, TConsulta>> TFrmMovCuentas::Datos() const
{
    return {{QStringLiteral("DSMovimientosCuentas"), Grid->ConsultaMostrada()}};
}
