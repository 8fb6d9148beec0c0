/*
 * Builds a report screen and drives its runs: a side strip with the period panel, a preview frame
 * beside it, and one report object that the run fills and the preview shows. Abrir turns the
 * user's stored preference into dates and then either starts a run or leaves the screen waiting
 * for input. A run checks the parameters, hands the period to the member's statements, loads the
 * template, sets its variables, prepares the pages and shows them. The enabled state of AcAceptar
 * doubles as the running flag: while it is off, a second run is turned away and the window refuses
 * to close.
 */
#include "reports/Reporte.h"

#include "core/Escritorio.h"
#include "core/RestauracionDeReportes.h"
#include "core/Sesion.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "reports/ReportePers.h"
#include "reports/PanelParametros.h"
#include "reports/ReporteConf.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

TFrmReporte::TFrmReporte(const TMiembroReporte& miembro, QWidget* parent)
    : QWidget(parent), miembro_(miembro)
{
    // mid(1) drops the first character, so a Pantalla of "TFrmRepCompras" gives the object name
    // "FrmRepCompras".
    setObjectName(miembro.Pantalla.mid(1));
    setWindowTitle(miembro.Titulo);
    // Its size when restored; the layout gives its minimum, so that it fits a maximised 1366x768.
    resize(1000, 700);
    setAttribute(Qt::WA_DeleteOnClose);

    AcAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AcAceptar->setObjectName(QStringLiteral("AcAceptar"));
    AcActualizar = new QAction(zant::ui::themeIcon(QStringLiteral("view-refresh")), QStringLiteral("Actualizar"), this);
    AcActualizar->setObjectName(QStringLiteral("AcActualizar"));
    AcConfiguracion = new QAction(zant::ui::themeIcon(QStringLiteral("preferences-system")),
                                  QStringLiteral("Configuración"), this);
    AcConfiguracion->setObjectName(QStringLiteral("AcConfiguracion"));
    using zant::ui::guarded;
    connect(AcAceptar, &QAction::triggered, this, [this] { AcAceptarExecute(); });
    connect(AcActualizar, &QAction::triggered, this, [this] { AcAceptarExecute(); });
    connect(AcConfiguracion, &QAction::triggered, this, guarded(this, [this] { AcConfiguracionExecute(); }));

    SVParametros = new QWidget(this);
    SVParametros->setObjectName(QStringLiteral("SVParametros"));
    const TFranjaCompacta franja = CrearFranjaCompacta(SVParametros, AcActualizar, AcConfiguracion,
                                                       [this] { AbrirParametros(!ParametrosAbiertos()); });
    Button3 = franja.Actualizar;
    Button2 = franja.Configuracion;
    RzLabel2 = franja.Asa;

    PanelParametros = new QWidget(SVParametros);
    PanelParametros->setObjectName(QStringLiteral("PanelParametros"));
    LblDe = new QLabel(QStringLiteral("De:"), PanelParametros);
    LblA = new QLabel(QStringLiteral("A:"), PanelParametros);
    LblDe->setObjectName(QStringLiteral("LblDe"));
    LblA->setObjectName(QStringLiteral("LblA"));
    Fecha1 = zant::ui::dateEdit(PanelParametros, QStringLiteral("Fecha1"));
    Fecha2 = zant::ui::dateEdit(PanelParametros, QStringLiteral("Fecha2"));
    Button10 = new QPushButton(QStringLiteral("Aceptar"), PanelParametros);
    Button10->setObjectName(QStringLiteral("Button10"));
    Button10->setMinimumHeight(34);
    connect(Button10, &QPushButton::clicked, AcAceptar, &QAction::trigger);
    // The button triggers the action without being bound to it, so its enabled state is copied at
    // each change; that greys it out during a run.
    connect(AcAceptar, &QAction::changed, Button10, [this] { Button10->setEnabled(AcAceptar->isEnabled()); });
    auto* panel = new QVBoxLayout(PanelParametros);
    panel->setContentsMargins(6, 8, 8, 8);
    panel->addWidget(LblDe);
    panel->addWidget(Fecha1);
    panel->addWidget(LblA);
    panel->addWidget(Fecha2);
    Opciones = new QVBoxLayout;
    panel->addLayout(Opciones);
    panel->addStretch(1);
    panel->addWidget(Button10);
    // Fecha2 is only hidden here. It still exists and still gets a date in Abrir, but
    // CorrerReporte does not read it for these members.
    if (miembro.Periodo == TTipoPeriodo::Fecha) {
        LblDe->setText(QStringLiteral("Fecha:"));
        LblA->hide();
        Fecha2->hide();
    }

    auto* lado = new QHBoxLayout(SVParametros);
    lado->setContentsMargins(0, 0, 0, 0);
    lado->setSpacing(0);
    lado->addWidget(franja.Franja);
    lado->addWidget(PanelParametros, 1);

    FraReportePers1 = new TFraReportePers(this);
    FraReportePers1->setObjectName(QStringLiteral("FraReportePers1"));
    // The frame stores only the address of reporte_, so this one call is enough: later runs refill
    // the same object.
    FraReportePers1->setReport(&reporte_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SVParametros);
    layout->addWidget(FraReportePers1, 1);
    AbrirParametros(false);
}

TFrmReporte::~TFrmReporte() { zant::core::MdiChildDestruido(this); }

// isVisibleTo tells whether the panel would show if SVParametros did, so the answer holds even
// before the screen itself is visible.
bool TFrmReporte::ParametrosAbiertos() const { return PanelParametros->isVisibleTo(SVParametros); }

void TFrmReporte::AbrirParametros(bool abierto)
{
    PanelParametros->setVisible(abierto);
    SVParametros->setFixedWidth(abierto ? AnchoParametrosAbierto : AnchoParametrosCompacto);
}

TUsuarioSettings* TFrmReporte::RegistroDeOpciones() const
{
    // Option number 0 means the member stores no options. Callers treat null as an empty
    // preference.
    if (miembro_.Opcion == 0 || !zant::core::HaySesion()) return nullptr;
    const TSesion& sesion = zant::core::Sesion();
    return sesion.UsuarioActual ? sesion.UsuarioActual->Opcion(miembro_.Opcion) : nullptr;
}

// Calls virtual hooks, so it belongs at the end of the member's constructor, when its overrides
// are in force and its datasets are bound. The lists are filled first because a run may start
// before this method returns.
void TFrmReporte::Abrir()
{
    LlenarListas();
    TPreferenciaReporte preferencia;
    if (TUsuarioSettings* registro = RegistroDeOpciones()) {
        preferencia.Valor1 = registro->ObtenerValor(1);
        preferencia.Valor2 = registro->ObtenerValor(2);
        preferencia.Valor3 = registro->ObtenerValor(3);
    }
    const QDate hoy = QDate::currentDate();
    Fecha1->setDate(InicioDePeriodo(preferencia, QDateTime::currentDateTime()));
    Fecha2->setDate(hoy);
    FraReportePers1->NombreReporte = miembro_.NombreReporte;
    zant::core::PantallaMaximizada(this);
    zant::core::MdiChildCreado(this);

    // Any kind but EnBlanco asks for a run at once, an empty one included; the switch narrows this
    // by the member's kind of period.
    bool correr = preferencia.Valor1 != EnBlanco;
    switch (miembro_.Periodo) {
    case TTipoPeriodo::Ninguno:
        correr = false;
        break;
    case TTipoPeriodo::Fecha:
        // Only "Hoy" and "En Blanco"; the member's default decides an empty preference.
        Fecha1->setDate(hoy);
        // Only an exact "Hoy" runs here: a stored "Mes Actual", for instance, opens blank.
        if (preferencia.Valor1.isEmpty()) correr = !PreferenciaVaciaEnBlanco();
        else correr = preferencia.Valor1 == u"Hoy";
        break;
    case TTipoPeriodo::BlancoHoy:
        // A blank opening shows today in both dates, while BlancoMes keeps the start that
        // InicioDePeriodo gave.
        if (!correr) Fecha1->setDate(hoy);
        break;
    case TTipoPeriodo::BlancoMes:
        break;
    }
    if (correr) AcAceptarExecute();
    else if (miembro_.Periodo == TTipoPeriodo::Ninguno) AbrirSinPeriodo();
    else AbrirParametros(true);
}

QString TFrmReporte::PlantillaDeLaCorrida() const
{
    return miembro_.Plantillas.value(0);
}

void TFrmReporte::AcAceptarExecute()
{
    // AcActualizar stays enabled during a run and calls this method directly, so this test is what
    // stops a second run from that button.
    if (!AcAceptar->isEnabled()) return;
    AbrirParametros(false);
    AcAceptar->setEnabled(false);
    const QString mensaje = VerificarParametros();
    if (!mensaje.isEmpty()) {
        MostrarAviso(mensaje);
        AbrirParametros(true);
        // Needed on this early return too, or the screen could neither run again nor close.
        AcAceptar->setEnabled(true);
        return;
    }
    const auto correr = [this] { CorrerReporte(); };
    // An empty message leaves a failure to guard. A member's own message is shown instead of the
    // error's text, and the panel reopens; SilentAbort ends the run without a prompt.
    const QString falla = MensajeDeFalla();
    if (falla.isEmpty()) {
        zant::ui::guard(this, correr);
    } else {
        try {
            correr();
        } catch (const zant::ui::SilentAbort&) {
        } catch (const std::exception&) {
            MostrarAviso(falla);
            AbrirParametros(true);
        }
    }
    AcAceptar->setEnabled(true);
    FraReportePers1->EnfocarPaginas();
}

void TFrmReporte::CorrerReporte()
{
    const QDate hasta = miembro_.Periodo == TTipoPeriodo::Fecha ? Fecha1->date() : Fecha2->date();
    PrepararConsultas(ParametrosDePeriodo(Fecha1->date(), hasta));
    reporte_.loadFromFile(zant::core::RutaDePlantilla(PlantillaDeLaCorrida()));
    PonerVariables(reporte_);
    // Comes after the statements, the template and the variables, because the pages are built from
    // all three.
    reporte_.prepare();
    FraReportePers1->ShowPreparedReport();
}

void TFrmReporte::MostrarAviso(const QString& mensaje) { zant::ui::ShowMessage(mensaje); }

void TFrmReporte::ModificarReporte(const QString& plantilla)
{
    // The designer works on the same reporte_ as the runs. Each run loads its template from file
    // again, so the one designed here does not decide what the next run shows.
    zant::report::designReport(reporte_, zant::core::RutaDePlantilla(plantilla), this);
}

void TFrmReporte::AcConfiguracionExecute()
{
    TFrmReporteConf* dialogo = CrearConfiguracion();
    zant::ui::showModal(dialogo);
    // The screen is the dialog's parent, but deleting it here keeps repeated openings from piling
    // up until the screen goes. An override of CrearConfiguracion must therefore return an object
    // made with new.
    delete dialogo;
}

TFrmReporteConf* TFrmReporte::CrearConfiguracion() { return new TFrmReporteConf(this); }

bool TFrmReporte::PuedeCerrar() { return AcAceptar->isEnabled(); }

void TFrmReporte::closeEvent(QCloseEvent* evento)
{
    if (PuedeCerrar()) evento->accept();
    else evento->ignore();
}

void TFrmReporte::wheelEvent(QWheelEvent* evento)
{
    // Qt counts 120 units for a usual wheel notch: 240 scrolls two steps up, -120 one step down.
    FraReportePers1->DesplazarPaginas(evento->angleDelta().y() / 120);
    evento->accept();
}
