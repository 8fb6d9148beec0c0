/*
 * Builds the settings dialog of a report screen and stores the opening period as soon as a control
 * changes, so there is no accept or cancel step. The constructor checks a default kind, and the
 * first showing puts the user's stored values over it. Writes to the option record go through
 * guardar, which drops them while leyendo_ is set, so filling the controls by code stores nothing.
 * The second page hands the chosen template to the screen's designer or to the restore function.
 */
#include "reports/ReporteConf.h"

#include "core/RestauracionDeReportes.h"
#include "core/ZANT_Usuario.h"
#include "platform/ui/Guard.h"
#include "reports/Reporte.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmReporteConf::TFrmReporteConf(TFrmReporte* padre, QStringList opcionesDePlantilla, QStringList plantillaDeOpcion)
    : QDialog(padre), Padre(padre)
{
    const TMiembroReporte& miembro = padre->Miembro();
    // Position i must match choice i, since PlantillaElegida turns the index of the checked button
    // into a template.
    plantillas_ = plantillaDeOpcion.isEmpty() ? miembro.Plantillas : plantillaDeOpcion;
    setObjectName(miembro.Configuracion.mid(1));
    setWindowTitle(miembro.TituloConfiguracion);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(400, 400);
    // May be null; the dialog still opens then, and guardar stores nothing.
    registro_ = padre->RegistroDeOpciones();
    using zant::ui::guarded;

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("PageControl1"));
    Preferencias = nullptr;
    if (miembro.Periodo != TTipoPeriodo::Ninguno) {
        Preferencias = new QWidget(Paginas);
        Preferencias->setObjectName(QStringLiteral("Preferencias"));
        auto* pagina = new QVBoxLayout(Preferencias);
        pagina->addWidget(new QLabel(QStringLiteral("Al abrir el reporte mostrar:"), Preferencias));
        const QStringList tipos = miembro.Periodo == TTipoPeriodo::Fecha
                                      ? QStringList{QStringLiteral("Hoy"), EnBlanco}
                                      : TiposDePeriodo();
        for (const QString& tipo : tipos) {
            auto* boton = new QRadioButton(tipo, Preferencias);
            // The number is the kind's place in the full list, not on this page, so a kind keeps
            // the same object name on members that offer fewer kinds.
            boton->setObjectName(QStringLiteral("RadioButton%1").arg(TiposDePeriodo().indexOf(tipo) + 1));
            RadioButtons.push_back(boton);
            pagina->addWidget(boton);
            // toggled fires for the button going off as well as for the one going on; only the
            // latter is stored.
            connect(boton, &QRadioButton::toggled, this, guarded(this, [this, boton](bool marcado) {
                        if (marcado) tipoElegido(boton);
                    }));
            // Without this kind both controls stay null, which leerPreferencia and tipoElegido
            // test for.
            if (tipo == u"Personalizado") {
                SECantidadInicial = new QSpinBox(Preferencias);
                SECantidadInicial->setObjectName(QStringLiteral("SECantidadInicial"));
                // The first unit gives the limit because the combo box selects its first row when
                // it is filled.
                SECantidadInicial->setRange(1, MaximoDeUnidad(UnidadesDePeriodo().front()));
                SECantidadInicial->setValue(1);
                CmbTipoCantidadInicial = new QComboBox(Preferencias);
                CmbTipoCantidadInicial->setObjectName(QStringLiteral("CmbTipoCantidadInicial"));
                CmbTipoCantidadInicial->addItems(UnidadesDePeriodo());
                auto* fila = new QHBoxLayout;
                fila->setContentsMargins(24, 0, 0, 0);
                fila->addWidget(SECantidadInicial);
                fila->addWidget(CmbTipoCantidadInicial);
                fila->addStretch(1);
                pagina->addLayout(fila);
                connect(SECantidadInicial, &QSpinBox::valueChanged, this,
                        guarded(this, [this] { cantidadCambiada(); }));
                connect(CmbTipoCantidadInicial, &QComboBox::currentIndexChanged, this,
                        guarded(this, [this] { unidadCambiada(); }));
            }
        }
        pagina->addStretch(1);
        // The design default of a new dialog.
        const QString inicial = miembro.Periodo == TTipoPeriodo::Fecha
                                    ? (padre->PreferenciaVaciaEnBlanco() ? EnBlanco : QStringLiteral("Hoy"))
                                    : QStringLiteral("Mes Actual");
        // The buttons are already connected, so without the flag this default would be stored over
        // the user's own choice before it is read.
        leyendo_ = true;
        for (QRadioButton* boton : RadioButtons) boton->setChecked(boton->text() == inicial);
        leyendo_ = false;
        Paginas->addTab(Preferencias, QStringLiteral("Preferencias"));
    }

    auto* modificacion = new QWidget(Paginas);
    modificacion->setObjectName(QStringLiteral("Modificacion"));
    auto* paginaModificacion = new QVBoxLayout(modificacion);
    // With a single template no choice buttons are made, and PlantillaElegida falls back to the
    // first entry.
    if (plantillas_.size() > 1) {
        auto* grupo = new QGroupBox(QStringLiteral("Reporte"), modificacion);
        auto* lista = new QVBoxLayout(grupo);
        for (qsizetype i = 0; i < plantillas_.size(); ++i) {
            // A choice without a caption takes the file name without its folder and last
            // extension: "Ventas.Mes.ext" gives "Ventas.Mes".
            const QString texto = opcionesDePlantilla.value(i, QFileInfo(plantillas_[i]).completeBaseName());
            auto* opcion = new QRadioButton(texto, grupo);
            opcion->setObjectName(QStringLiteral("RbPlantilla%1").arg(i + 1));
            opcion->setChecked(i == 0);
            OpcionesDePlantilla.push_back(opcion);
            lista->addWidget(opcion);
        }
        paginaModificacion->addWidget(grupo);
    }
    Button1 = new QPushButton(QStringLiteral("Modificar Reporte"), modificacion);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Restaurar Reporte"), modificacion);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        b->setMinimumHeight(34);
        paginaModificacion->addWidget(b);
    }
    paginaModificacion->addStretch(1);
    Paginas->addTab(modificacion, QStringLiteral("Modificación"));
    // The template is asked for at each click, so the button acts on the choice checked at that
    // moment.
    connect(Button1, &QPushButton::clicked, this, guarded(this, [this] { Padre->ModificarReporte(PlantillaElegida()); }));
    connect(Button2, &QPushButton::clicked, this,
            guarded(this, [this] { zant::core::RestaurarReporte(PlantillaElegida(), this); }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Paginas);
    Paginas->setCurrentIndex(0);
}

QString TFrmReporteConf::PlantillaElegida() const
{
    for (std::size_t i = 0; i < OpcionesDePlantilla.size(); ++i)
        if (OpcionesDePlantilla[i]->isChecked()) return plantillas_.value(qsizetype(i));
    // Reached when there are no choice buttons; an empty list gives an empty name.
    return plantillas_.value(0);
}

void TFrmReporteConf::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Stored values are read at the first showing only; a later one keeps what the controls hold.
    if (!leida_) {
        leida_ = true;
        zant::ui::guard(this, [this] { leerPreferencia(); });
    }
}

void TFrmReporteConf::leerPreferencia()
{
    if (!registro_ || RadioButtons.empty()) return;
    const QString valor1 = registro_->ObtenerValor(1);
    const QString valor2 = registro_->ObtenerValor(2);
    const QString valor3 = registro_->ObtenerValor(3);
    leyendo_ = true;
    if (SECantidadInicial) {
        // The unit goes first because the maximum depends on it. Under a leftover maximum of 12, a
        // stored count of 90 would be cut to 12. The change still calls unidadCambiada, but
        // guardar drops its writes.
        if (UnidadesDePeriodo().contains(valor3)) CmbTipoCantidadInicial->setCurrentText(valor3);
        SECantidadInicial->setMaximum(MaximoDeUnidad(CmbTipoCantidadInicial->currentText()));
        if (!valor2.isEmpty()) SECantidadInicial->setValue(valor2.toInt());
    }
    // A stored text that matches no button leaves the default checked.
    for (QRadioButton* boton : RadioButtons)
        if (boton->text() == valor1) boton->setChecked(true);
    leyendo_ = false;
}

// valor is the slot in the option record: 1 for the kind, 2 for the count, 3 for the unit.
void TFrmReporteConf::guardar(int valor, const QString& texto)
{
    if (leyendo_ || !registro_) return;
    registro_->GuardarValor(valor, texto);
}

void TFrmReporteConf::tipoElegido(QRadioButton* boton)
{
    guardar(1, boton->text());
    // Count and unit are written too, because the user may keep the values already on screen, and
    // no change signal would then store them.
    if (boton->text() == u"Personalizado" && SECantidadInicial) {
        guardar(2, QString::number(SECantidadInicial->value()));
        guardar(3, CmbTipoCantidadInicial->currentText());
    }
}

void TFrmReporteConf::cantidadCambiada()
{
    // Slot 1 is left alone: changing the count does not select "Personalizado".
    guardar(2, QString::number(SECantidadInicial->value()));
}

void TFrmReporteConf::unidadCambiada()
{
    const QString unidad = CmbTipoCantidadInicial->currentText();
    // Lowering the maximum lowers a value above it, which stores the count on its own.
    SECantidadInicial->setMaximum(MaximoDeUnidad(unidad));
    guardar(3, unidad);
    // Written even when the maximum did not lower the count, since no valueChanged comes in that
    // case.
    guardar(2, QString::number(SECantidadInicial->value()));
}
