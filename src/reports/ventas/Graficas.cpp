/*
 * Turns a user's stored chart period into dates, edits that choice in a small window and gives the
 * sales chart screens their common frame. The choice lives in the option record as three texts:
 * value 1 is the period name, value 2 a count and value 3 its unit. TFrmGraficaConf writes them as
 * its controls change, with no accept step, and Abrir reads them for InicioDeGrafica. A derived
 * screen must have its charts ready before it calls Abrir, which sets the dates and triggers
 * AcAceptar. The refresh action and the panel's button end in that same action, so there is one
 * path to Dibujar.
 */
#include "reports/ventas/Graficas.h"

#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "core/ZANT_Usuario.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "reports/PanelParametros.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int MaximoMeses = 1200;
constexpr int MaximoAnios = 100;

int MaximoDeGrafica(const QString& unidad) { return unidad == u"Años" ? MaximoAnios : MaximoMeses; }

QDateTime PrimeroDelMes(const QDateTime& ahora)
{
    // Day 1 at midnight, so taking months off it can't land on a day the target month lacks.
    return QDateTime(QDate(ahora.date().year(), ahora.date().month(), 1), QTime(0, 0));
}

QDateTime PrimeroDelAnio(const QDateTime& ahora) { return QDateTime(QDate(ahora.date().year(), 1, 1), QTime(0, 0)); }

} // namespace

const QStringList& PeriodosDeGrafica()
{
    // These exact texts are stored as value 1 and compared case-sensitively in InicioDeGrafica, so
    // rewording one orphans the choices already stored. showEvent also picks the radio button by
    // the same position.
    static const QStringList periodos{QStringLiteral("3 Meses"), QStringLiteral("6 Meses"), QStringLiteral("Año Actual"),
                                      QStringLiteral("5 Años"), QStringLiteral("Personalizado")};
    return periodos;
}

// Named periods start on the first of a month or year, while "Personalizado" counts back from the
// current moment. On 17 May 2024, "3 Meses" gives 1 February 2024, "6 Meses" 1 November 2023 and
// "5 Años" 1 January 2019; a custom 2 "Meses" gives 17 March 2024. A text outside the list, the
// empty one included, falls to the last line.
QDateTime InicioDeGrafica(const TPreferenciaReporte& p, const QDateTime& ahora, bool sinEleccionTresMeses)
{
    const QString& tipo = p.Valor1;
    if (tipo == u"3 Meses") return PrimeroDelMes(ahora).addMonths(-3);
    if (tipo == u"6 Meses") return PrimeroDelMes(ahora).addMonths(-6);
    if (tipo == u"Año Actual") return PrimeroDelAnio(ahora);
    if (tipo == u"5 Años") return PrimeroDelAnio(ahora).addMonths(-60);
    if (tipo == u"Personalizado") {
        // Text that isn't a number becomes 0, which with a known unit makes the period start at
        // `ahora` itself.
        const int n = p.Valor2.trimmed().toInt();
        if (p.Valor3 == u"Meses") return ahora.addMonths(-n);
        if (p.Valor3 == u"Años") return ahora.addMonths(-12 * n);
        // Widened before multiplying: 24855 days is the most whose seconds still fit a 32-bit int.
        if (p.Valor3 == u"Días") return ahora.addSecs(-qint64(n) * 24 * 3600);
        if (p.Valor3 == u"Semanas") return ahora.addDays(-7 * qint64(n));
        return PrimeroDelAnio(ahora).addMonths(-60);
    }
    return sinEleccionTresMeses ? PrimeroDelMes(ahora).addMonths(-3) : PrimeroDelAnio(ahora);
}

QString MesDeGrafica(int mes, bool septiembreLargo)
{
    static const char* const nombres[] = {"Ene.", "Feb.", "Mar.", "Abr.", "May.", "Jun.",
                                          "Jul.", "Ago.", "Sep.", "Oct.", "Nov.", "Dic."};
    if (mes < 1 || mes > 12) return {};
    if (mes == 9 && septiembreLargo) return QStringLiteral("Sept.");
    return QString::fromLatin1(nombres[mes - 1]);
}

// --- settings window ------------------------------------------------------------------------

TFrmGraficaConf::TFrmGraficaConf(QWidget* parent, TUsuarioSettings* registro, const QString& nombre, const QString& titulo)
    : QDialog(parent), registro_(registro)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    using zant::ui::guarded;
    auto* paginas = new QTabWidget(this);
    auto* preferencias = new QWidget(paginas);
    preferencias->setObjectName(QStringLiteral("Preferencias"));
    auto* pagina = new QVBoxLayout(preferencias);
    pagina->addWidget(new QLabel(QStringLiteral("Al abrir el reporte mostrar:"), preferencias));
    const QStringList textos{QStringLiteral("3 Meses"), QStringLiteral("6 meses"), QStringLiteral("Año Actual"),
                             QStringLiteral("5 Años"), QStringLiteral("Personalizado")};
    // The captions are only shown; the text to store comes from PeriodosDeGrafica at the same
    // index, because the caption "6 meses" differs in case from the "6 Meses" that is compared.
    // Both lists must keep the same length and order.
    for (qsizetype i = 0; i < textos.size(); ++i) {
        auto* boton = new QRadioButton(textos[i], preferencias);
        boton->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        RadioButtons.push_back(boton);
        pagina->addWidget(boton);
        const QString periodo = PeriodosDeGrafica()[i];
        connect(boton, &QRadioButton::toggled, this, guarded(this, [this, periodo](bool marcado) {
                    if (!marcado) return;
                    guardar(1, periodo);
                    // The count and unit have handlers that store only on a change, so the values
                    // on screen may not be in the record yet. Without this it could name a custom
                    // period with no count.
                    if (periodo == u"Personalizado") {
                        guardar(2, QString::number(SECantidadInicial->value()));
                        guardar(3, CmbTipoCantidadInicial->currentText());
                    }
                }));
    }
    SECantidadInicial = new QSpinBox(preferencias);
    SECantidadInicial->setObjectName(QStringLiteral("SECantidadInicial"));
    SECantidadInicial->setRange(1, MaximoMeses);
    SECantidadInicial->setValue(1);
    CmbTipoCantidadInicial = new QComboBox(preferencias);
    CmbTipoCantidadInicial->setObjectName(QStringLiteral("CmbTipoCantidadInicial"));
    CmbTipoCantidadInicial->addItems({QStringLiteral("Meses"), QStringLiteral("Años")});
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(24, 0, 0, 0);
    fila->addWidget(SECantidadInicial);
    fila->addWidget(CmbTipoCantidadInicial);
    fila->addStretch(1);
    pagina->addLayout(fila);
    pagina->addStretch(1);
    // The window's initial state.
    leyendo_ = true;
    // The button of "5 Años". leyendo_ makes guardar ignore the toggle, so merely building the
    // window doesn't overwrite the stored period.
    RadioButtons[3]->setChecked(true);
    leyendo_ = false;
    connect(SECantidadInicial, &QSpinBox::valueChanged, this,
            guarded(this, [this] { guardar(2, QString::number(SECantidadInicial->value())); }));
    connect(CmbTipoCantidadInicial, &QComboBox::currentIndexChanged, this, guarded(this, [this] { unidadCambiada(); }));
    paginas->addTab(preferencias, QStringLiteral("Preferencias"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    setFixedSize(320, 300);
}

void TFrmGraficaConf::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The record is read on the first show only; a later show keeps the controls as they are.
    // Without a record the constructor's state stays.
    if (leida_ || !registro_) return;
    leida_ = true;
    zant::ui::guard(this, [this] {
        const QString valor1 = registro_->ObtenerValor(1);
        const QString valor2 = registro_->ObtenerValor(2);
        const QString valor3 = registro_->ObtenerValor(3);
        // Filling the controls fires their change signals, and guardar must drop those or reading
        // would write back to the record.
        leyendo_ = true;
        if (!valor3.isEmpty()) CmbTipoCantidadInicial->setCurrentText(valor3 == u"Meses" ? QStringLiteral("Meses") : QStringLiteral("Años"));
        // Unit first, then limit, then count, because the box clamps what it is given: a stored
        // 500 stays 500 with "Meses" but becomes 100 with "Años".
        SECantidadInicial->setMaximum(MaximoDeGrafica(CmbTipoCantidadInicial->currentText()));
        if (!valor2.isEmpty()) SECantidadInicial->setValue(valor2.toInt());
        const qsizetype indice = PeriodosDeGrafica().indexOf(valor1);
        if (indice >= 0) RadioButtons[std::size_t(indice)]->setChecked(true);
        leyendo_ = false;
    });
}

void TFrmGraficaConf::guardar(int valor, const QString& texto)
{
    // The window's changes are stored through here, so one flag can mute them while the controls
    // are filled, and a null record simply stores nothing.
    if (leyendo_ || !registro_) return;
    registro_->GuardarValor(valor, texto);
}

void TFrmGraficaConf::unidadCambiada()
{
    const QString unidad = CmbTipoCantidadInicial->currentText();
    // Lowering the maximum lowers a count above it, which stores the count on its own.
    SECantidadInicial->setMaximum(MaximoDeGrafica(unidad));
    guardar(3, unidad);
    // Stored again even if the limit left it alone, so the count and unit in the record belong
    // together. Going from 500 "Meses" to "Años", the box drops to 100, and "Años" and 100 end up
    // stored.
    guardar(2, QString::number(SECantidadInicial->value()));
}

// --- screen frame ---------------------------------------------------------------------------

TPantallaDeGrafica::TPantallaDeGrafica(const QString& nombre, const QString& titulo, int opcion,
                                       const QString& archivoDeImagen, QWidget* parent)
    : QWidget(parent), DialogoGuardar(archivoDeImagen), opcion_(opcion)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    // Its size when restored; the layout gives its minimum, so that it fits a maximised 1366x768.
    resize(1000, 700);
    setAttribute(Qt::WA_DeleteOnClose);
    using zant::ui::guarded;
    AcAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AcAceptar->setObjectName(QStringLiteral("AcAceptar"));
    AcActualizar = new QAction(zant::ui::themeIcon(QStringLiteral("view-refresh")), QStringLiteral("Actualizar"), this);
    AcActualizar->setObjectName(QStringLiteral("AcActualizar"));
    AcConfiguracion = new QAction(zant::ui::themeIcon(QStringLiteral("preferences-system")), QStringLiteral("Configuración"), this);
    AcConfiguracion->setObjectName(QStringLiteral("AcConfiguracion"));
    connect(AcAceptar, &QAction::triggered, this, guarded(this, [this] {
                // A failed drawing leaves the charts as far as they got; the panel closes either way.
                const auto cerrar = qScopeGuard([this] { AbrirParametros(false); });
                Dibujar();
            }));
    connect(AcActualizar, &QAction::triggered, AcAceptar, &QAction::trigger);
    connect(AcConfiguracion, &QAction::triggered, this, guarded(this, [this] {
                // The dialog is made for one showing and deleted here, so CrearConfiguracion must
                // return a new object. What it stores doesn't move the dates on screen, which
                // Abrir set from the record.
                TFrmGraficaConf* dialogo = CrearConfiguracion();
                zant::ui::showModal(dialogo);
                delete dialogo;
            }));

    SVParametros = new QWidget(this);
    SVParametros->setObjectName(QStringLiteral("SVParametros"));
    const TFranjaCompacta franja = CrearFranjaCompacta(SVParametros, AcActualizar, AcConfiguracion,
                                                       [this] { AbrirParametros(!ParametrosAbiertos()); });
    RzLabel2 = franja.Asa;

    PanelParametros = new QWidget(SVParametros);
    PanelParametros->setObjectName(QStringLiteral("PanelParametros"));
    auto* panel = new QVBoxLayout(PanelParametros);
    panel->setContentsMargins(6, 8, 8, 8);
    Opciones = new QVBoxLayout;
    panel->addLayout(Opciones);
    const auto fecha = [this, panel](const char* nombre, const QString& etiqueta) {
        panel->addWidget(new QLabel(etiqueta, PanelParametros));
        auto* caja = zant::ui::dateEdit(PanelParametros, QLatin1String(nombre));
        panel->addWidget(caja);
        return caja;
    };
    Fecha1 = fecha("Fecha1", QStringLiteral("De:"));
    Fecha2 = fecha("Fecha2", QStringLiteral("A:"));
    panel->addStretch(1);
    Button10 = new QPushButton(QStringLiteral("Aceptar"), PanelParametros);
    Button10->setObjectName(QStringLiteral("Button10"));
    Button10->setMinimumHeight(34);
    connect(Button10, &QPushButton::clicked, AcAceptar, &QAction::trigger);
    panel->addWidget(Button10);
    auto* lado = new QHBoxLayout(SVParametros);
    lado->setContentsMargins(0, 0, 0, 0);
    lado->setSpacing(0);
    lado->addWidget(franja.Franja);
    lado->addWidget(PanelParametros, 1);

    Area = new QWidget(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SVParametros);
    layout->addWidget(Area, 1);
    AbrirParametros(true);
}

TPantallaDeGrafica::~TPantallaDeGrafica() { zant::core::MdiChildDestruido(this); }

// isVisibleTo asks only whether the panel is hidden inside SVParametros, so the answer holds
// before the screen is shown; isVisible would say false then.
bool TPantallaDeGrafica::ParametrosAbiertos() const { return PanelParametros->isVisibleTo(SVParametros); }

void TPantallaDeGrafica::AbrirParametros(bool abierto)
{
    PanelParametros->setVisible(abierto);
    SVParametros->setFixedWidth(abierto ? AnchoParametrosAbierto : AnchoParametrosCompacto);
}

QVariantMap TPantallaDeGrafica::Periodo() const { return ParametrosDePeriodo(Fecha1->date(), Fecha2->date()); }

// Null without a session or a user, and callers must accept that: Abrir then keeps the empty
// preference, and TFrmGraficaConf opens but stores nothing.
TUsuarioSettings* TPantallaDeGrafica::RegistroDeOpciones() const
{
    if (!zant::core::HaySesion()) return nullptr;
    const TSesion& sesion = zant::core::Sesion();
    return sesion.UsuarioActual ? sesion.UsuarioActual->Opcion(opcion_) : nullptr;
}

// The buttons keep the bare chart pointer, so the chart must live as long as the strip can be
// used. Area owns the strip, but the caller still has to place it in a layout.
QToolBar* TPantallaDeGrafica::BarraDeGrafica(zant::chart::Chart* grafica, const char* nombre)
{
    using zant::ui::guarded;
    auto* barra = new QToolBar(Area);
    barra->setObjectName(QLatin1String(nombre));
    // Text under the icons: both buttons fit over the narrow hour chart.
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(20, 20));
    QAction* imprimir = barra->addAction(zant::ui::themeIcon(QStringLiteral("document-print")), QStringLiteral("Imprimir"));
    connect(imprimir, &QAction::triggered, this, guarded(this, [this, grafica] { grafica->printPreview(this); }));
    QAction* guardar = barra->addAction(zant::ui::themeIcon(QStringLiteral("document-save-as")), QStringLiteral("Guardar como imagen..."));
    guardar->setIconText(guardar->text()); // the strip would drop the dots
    connect(guardar, &QAction::triggered, this, guarded(this, [this, grafica] { DialogoGuardar.save(*grafica); }));
    return barra;
}

// Belongs to the derived screen, once its charts exist: the trigger reaches the virtual Dibujar,
// and during this class's own constructor that override isn't available yet.
void TPantallaDeGrafica::Abrir(bool sinEleccionTresMeses)
{
    TPreferenciaReporte preferencia;
    if (TUsuarioSettings* registro = RegistroDeOpciones()) {
        preferencia.Valor1 = registro->ObtenerValor(1);
        preferencia.Valor2 = registro->ObtenerValor(2);
        preferencia.Valor3 = registro->ObtenerValor(3);
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    Fecha1->setDate(InicioDeGrafica(preferencia, ahora, sinEleccionTresMeses).date());
    Fecha2->setDate(ahora.date());
    zant::core::PantallaMaximizada(this);
    zant::core::MdiChildCreado(this);
    // Last, so that the first drawing finds the dates already set. Its scope guard also closes the
    // panel that the constructor opened.
    AcAceptar->trigger();
}
