/*
 * Edits the electronic wallet's settings and the percentage of each product family, shows the
 * wallets' totals and offers their reset. The boxes of the code layout are filled from the session
 * and are saved on Aceptar, while Cancelar fills them from the session again. The activation
 * switch is saved at its click and a family's percentage when its row is posted, so neither waits
 * for Aceptar. The settings follow one order: the database first, then the session, so a failed
 * save leaves the session as it was.
 */
#include "customers/MonederoElectronico.h"

#include "core/Conexiones.h"
#include "core/ConfiguracionNumerada.h"
#include "core/Escritorio.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "customers/Monedero.h"
#include "products/ConvencionesCatalogo.h"

#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

namespace {

// The wallet's numbered settings.
constexpr int ConfMonAct = 84;
constexpr int ConfMonLonCod = 85;
constexpr int ConfMonLonIde = 86;
constexpr int ConfMonPosIde = 87;
constexpr int ConfMonIde = 88;
constexpr int ConfMonFecha = 89;

// The width of the grid's family column.
constexpr int AnchoFamilia = 280;

} // namespace

// The order matters: the query is opened before the grid is bound to it, the switch and boxes take
// the session's values before the signals are connected, and the desktop learns of the screen once
// it is complete.
TFrmMonederoElectronico::TFrmMonederoElectronico(QWidget* parent)
    : QWidget(parent)
    , QFamilias(core::Conexion(core::CnnPrincipal))
    , binder_(QFamilias)
{
    setObjectName(QStringLiteral("FrmMonederoElectronico"));
    setWindowTitle(QStringLiteral("Configuración Monedero Electrónico"));

    TSActivado = new QCheckBox(QStringLiteral("Activar Monedero Electrónico"), this);
    TSActivado->setObjectName(QStringLiteral("TSActivado"));
    // Derived from the check box's own font, two points larger and bold, and used again for the
    // two figures below.
    QFont grande = TSActivado->font();
    grande.setPointSize(grande.pointSize() + 2);
    grande.setBold(true);
    TSActivado->setFont(grande);

    PanelConfiguracion = new QGroupBox(QStringLiteral("Configuración"), this);
    PanelConfiguracion->setObjectName(QStringLiteral("PanelConfiguracion"));
    // Created without a parent; the panel's column layout takes ownership of it in addLayout. The
    // boxes have the panel as parent from the start.
    auto* forma = new QFormLayout;
    // Creates one box with its highlight on focus and adds its titled row to the form, so the
    // order of the calls is the order of the rows on screen.
    const auto caja = [this, forma](const char* nombre, const QString& titulo) {
        auto* nueva = ui::lineEdit(PanelConfiguracion, QLatin1String(nombre), 160);
        ResaltarAlEnfocar(nueva);
        forma->addRow(titulo, nueva);
        return nueva;
    };
    TxtLongitudCodigo = caja("TxtLongitudCodigo", QStringLiteral("Longitud Código:"));
    TxtLongitudIdentificador = caja("TxtLongitudIdentificador", QStringLiteral("Longitud Identificador:"));
    TxtPosicionIdentificador = caja("TxtPosicionIdentificador", QStringLiteral("Posición Identificador:"));
    TxtIdentificador = caja("TxtIdentificador", QStringLiteral("Identificador:"));
    BtnAceptar = new QPushButton(ui::themeIcon(QStringLiteral("dialog-ok")), QStringLiteral("Aceptar"), PanelConfiguracion);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(ui::themeIcon(QStringLiteral("dialog-cancel")), QStringLiteral("Cancelar"), PanelConfiguracion);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* columnaConfiguracion = new QVBoxLayout(PanelConfiguracion);
    columnaConfiguracion->addLayout(forma);
    columnaConfiguracion->addLayout(botones);

    auto* estadisticas = new QGroupBox(QStringLiteral("Estadísticas"), this);
    LblMonederos = new QLabel(QStringLiteral("0"), estadisticas);
    LblMonederos->setObjectName(QStringLiteral("LblMonederos"));
    LblPesos = new QLabel(estadisticas);
    LblPesos->setObjectName(QStringLiteral("LblPesos"));
    for (QLabel* cifra : {LblMonederos, LblPesos})
        cifra->setFont(grande);
    auto* filaCifras = new QGridLayout(estadisticas);
    filaCifras->addWidget(LblPesos, 0, 0, Qt::AlignRight);
    filaCifras->addWidget(new QLabel(QStringLiteral("Pesos en un total de:"), estadisticas), 0, 1);
    filaCifras->addWidget(LblMonederos, 1, 0, Qt::AlignRight);
    filaCifras->addWidget(new QLabel(QStringLiteral("Monederos."), estadisticas), 1, 1);
    // Column 2 is empty and takes the spare width, which keeps the figures and their captions
    // together on the left.
    filaCifras->setColumnStretch(2, 1);

    BtnResetear = new QPushButton(ui::themeIcon(QStringLiteral("edit-clear")), QStringLiteral("Resetear TODOS LOS MONEDEROS"), this);
    BtnResetear->setObjectName(QStringLiteral("BtnResetear"));

    auto* familias = new QGroupBox(QStringLiteral("Porcentaje de Puntos por Familia"), this);
    GridFamilias = new QTableView(familias);
    GridFamilias->setObjectName(QStringLiteral("GridFamilias"));
    GridFamilias->verticalHeader()->hide();
    GridFamilias->horizontalHeader()->setStretchLastSection(true);
    auto* columnaFamilias = new QVBoxLayout(familias);
    columnaFamilias->addWidget(GridFamilias);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(TSActivado);
    izquierda->addWidget(PanelConfiguracion);
    izquierda->addWidget(estadisticas);
    izquierda->addWidget(BtnResetear);
    izquierda->addStretch();
    auto* fila = new QHBoxLayout(this);
    fila->addLayout(izquierda);
    fila->addWidget(familias, 1);

    // Id is not shown in the grid, but the query must return it because it is the key given to
    // setUpdateTable for writing a row back.
    QFamilias.setSql(QStringLiteral("SELECT Id, Nombre, PorcentajeMonedero FROM tbl_app_familias ORDER BY Nombre"));
    QFamilias.setUpdateTable(QStringLiteral("tbl_app_familias"), {QStringLiteral("Id")});
    QFamilias.open();
    binder_.bindEditableGrid(GridFamilias, {QStringLiteral("Nombre"), QStringLiteral("PorcentajeMonedero")},
                             {QStringLiteral("Familia"), QStringLiteral("Porcentaje")}, {QStringLiteral("Nombre")});
    // Column 1 counts within the fields bound to the grid, where the percentage is second; in the
    // query it is third. A view does not own its delegates, so the grid is passed as the parent
    // that deletes it.
    GridFamilias->setItemDelegateForColumn(1, new products::TDelegadoNumerico(false, GridFamilias));
    GridFamilias->setColumnWidth(0, AnchoFamilia);
    // Wide enough for the percentage beside the family's name, without scrolling sideways.
    GridFamilias->setMinimumWidth(AnchoFamilia + GridFamilias->horizontalHeader()->defaultSectionSize() + 2 * GridFamilias->frameWidth()
                                  + GridFamilias->verticalScrollBar()->sizeHint().width());
    // Enter in the grid posts the row being edited, which is how a new percentage reaches the
    // table from the keyboard.
    products::EnterGuardaRenglon(GridFamilias, [this] { QFamilias.post(); });

    TSActivado->setChecked(core::Sesion().MonAct == 1);
    // The code layout can be edited while the wallet is active; TSActivadoClick keeps the panel in
    // step afterwards.
    PanelConfiguracion->setEnabled(TSActivado->isChecked());
    mostrarConfiguracion();

    // The clicked signal answers the user and not setChecked, so restoring the box after a failed
    // save does not start another save.
    connect(TSActivado, &QCheckBox::clicked, this, ui::guarded(this, &TFrmMonederoElectronico::TSActivadoClick));
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, &TFrmMonederoElectronico::BtnAceptarClick));
    connect(BtnCancelar, &QPushButton::clicked, this, ui::guarded(this, &TFrmMonederoElectronico::BtnCancelarClick));
    connect(BtnResetear, &QPushButton::clicked, this, ui::guarded(this, &TFrmMonederoElectronico::BtnResetearClick));
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { FormActivate(); }); });
    // Fills the figures at once, without waiting for the screen's first activation. This call is
    // not wrapped in ui::guard, so an exception from the query leaves the constructor.
    FormActivate();
    core::MdiChildCreado(this);
}

TFrmMonederoElectronico::~TFrmMonederoElectronico()
{
    core::MdiChildDestruido(this);
}

// Reads the session and not the database. The constructor uses it for the first display and
// BtnCancelarClick to drop what was typed.
void TFrmMonederoElectronico::mostrarConfiguracion()
{
    const TSesion& sesion = core::Sesion();
    TxtLongitudCodigo->setText(QString::number(sesion.MonLonCod));
    TxtLongitudIdentificador->setText(QString::number(sesion.MonLonIde));
    TxtPosicionIdentificador->setText(QString::number(sesion.MonPosIde));
    TxtIdentificador->setText(sesion.MonIde);
}

// Balances can change while the screen stays open behind others, so both figures are queried again
// at each activation and not kept.
void TFrmMonederoElectronico::FormActivate()
{
    const customers::TEstadisticasMonedero cifras = customers::EstadisticasMonedero(core::Conexion(core::CnnPrincipal));
    LblMonederos->setText(QString::number(cifras.Monederos));
    LblPesos->setText(text::FormatMoney(cifras.Pesos));
}

// The box has already changed when this runs. Ticking it writes "1" to setting 84, then enables
// the panel and sets MonAct to 1; if the write throws, the box is unticked again, the panel and
// session keep their state and the exception goes on to the guarded caller.
void TFrmMonederoElectronico::TSActivadoClick()
{
    const bool activo = TSActivado->isChecked();
    try {
        core::GuardarConfiguracionNumerada(core::Conexion(core::CnnPrincipal), ConfMonAct,
                                           activo ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
        TSActivado->setChecked(!activo);
        throw;
    }
    PanelConfiguracion->setEnabled(activo);
    core::Sesion().MonAct = activo ? 1 : 0;
}

// All three conversions come before the first write, so one bad number leaves both the database
// and the session untouched. The identifier is free text and is not converted.
void TFrmMonederoElectronico::BtnAceptarClick()
{
    // A box that is not a whole number stops here with the conversion message: nothing is written.
    const int longitudCodigo = text::StrToInt(TxtLongitudCodigo->text());
    const int longitudIdentificador = text::StrToInt(TxtLongitudIdentificador->text());
    const int posicionIdentificador = text::StrToInt(TxtPosicionIdentificador->text());
    // A reference and not a copy: the assignments at the end must reach the session that other
    // screens read.
    TSesion& sesion = core::Sesion();
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // The database receives the texts as typed, while the session receives the converted numbers.
    // The date has no box here, so the session's current value is written back unchanged.
    const std::pair<int, QString> valores[] = {{ConfMonLonCod, TxtLongitudCodigo->text()},
                                               {ConfMonLonIde, TxtLongitudIdentificador->text()},
                                               {ConfMonPosIde, TxtPosicionIdentificador->text()},
                                               {ConfMonIde, TxtIdentificador->text()},
                                               {ConfMonFecha, sesion.MonFecha}};
    // The five settings are written within a single GuardarRegistro call. An exception from it
    // skips the assignments below, so the session keeps the old layout.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        for (const auto& [id, valor] : valores)
            core::GuardarConfiguracionNumerada(cnn, id, valor);
    });
    sesion.MonLonCod = longitudCodigo;
    sesion.MonLonIde = longitudIdentificador;
    sesion.MonPosIde = posicionIdentificador;
    sesion.MonIde = TxtIdentificador->text();
    ui::ShowMessage(QString::fromUtf8(MensajeDatosGuardados));
}

void TFrmMonederoElectronico::BtnCancelarClick()
{
    mostrarConfiguracion();
}

// Three questions in a row, and each one must be accepted: any answer other than Ok to the warning
// or Yes to the two that follow returns before the backup or the deletion starts.
void TFrmMonederoElectronico::BtnResetearClick()
{
    if (ui::MessageDlg(QString::fromUtf8(AvisoAntesDeResetear), ui::MessageKind::Warning, ui::Buttons::OkCancel)
        != ui::DialogResult::Ok)
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaResetear), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    if (ui::MessageDlg(QString::fromUtf8(SegundaPreguntaResetear), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // RutaServer is joined directly to the backup's name, so it has to end in a separator. A
    // failed backup throws from here, and the closing message is then not shown.
    customers::ResetearMonederos(core::Conexion(core::CnnPrincipal), core::Sesion().RutaServer,
                                 QDateTime::currentDateTime());
    ui::ShowMessage(QString::fromUtf8(MensajeMonederosReseteados));
}
