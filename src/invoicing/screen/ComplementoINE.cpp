/*
 * Collects the INE data in a dialog whose fields appear according to the chosen process and
 * committee. Each of those two lists has a handler that works out again which groups of fields
 * apply, and the Mostrar methods show or hide a group. Hiding a group also empties it, which is
 * why DatosINE can read every control without asking whether it is visible. Emptying a list is
 * done with its signals blocked, so it never sets off the handlers again.
 */
#include "invoicing/screen/ComplementoINE.h"

#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TFrmComplementoINE* FrmComplementoINE = nullptr;

namespace {

// These texts are at once the entries shown, the values the visibility rules compare and what
// DatosINE returns, so rewording one changes all three.
const QString Ordinario = QStringLiteral("Ordinario");
const QString EjecutivoNacional = QStringLiteral("Ejecutivo Nacional");
const QString EjecutivoEstatal = QStringLiteral("Ejecutivo Estatal");
const QString DirectivoEstatal = QStringLiteral("Directivo Estatal");

// The chosen code is returned as ClaveEntidad exactly as it is written here.
const QStringList Entidades{
    "AGU", "BCN", "BCS", "CAM", "CHP", "CHH", "COA", "COL", "DIF", "DUR", "GUA", "GRO", "HID", "JAL", "MEX", "MIC",
    "MOR", "NAY", "NLE", "OAX", "PUE", "QUE", "ROO", "SLP", "SIN", "SON", "TAB", "TAM", "TLA", "VER", "YUC", "ZAC"};

// A list that accepts only its own entries, with none chosen.
QComboBox* SinEleccion(QComboBox* lista)
{
    // Index -1 is Qt's "nothing selected"; without it a filled list would start on its first entry
    // and look like a choice.
    lista->setCurrentIndex(-1);
    lista->setMinimumContentsLength(18);
    return lista;
}

// No selection gives an empty string, which equals none of the process or committee texts, so the
// rules see it as no choice.
QString Elegido(const QComboBox* lista)
{
    return lista->currentIndex() < 0 ? QString() : lista->currentText();
}

void Vaciar(QComboBox* lista)
{
    // Without the blocker, emptying the process or committee list would run its handler and hide
    // fields, and "Limpiar" is meant to leave the visible ones in place.
    const QSignalBlocker bloqueo(lista);
    lista->setCurrentIndex(-1);
}

// The fields keep their place while hidden, as on the form they were laid out on.
void MantenerLugar(QWidget* control)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the control.
    QSizePolicy politica = control->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    control->setSizePolicy(politica);
}

} // namespace

TFrmComplementoINE::TFrmComplementoINE(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmComplementoINE"));
    setWindowTitle(QStringLiteral("Complemento INE"));

    // The order matters: ProcesoDeCampana recognises the second and third entries by their index,
    // not by their text.
    CmbPRoceso = SinEleccion(zant::ui::comboBox(this, QStringLiteral("CmbPRoceso"), {Ordinario, QStringLiteral("Precampaña"), QStringLiteral("Campaña")}));
    CmbComite = SinEleccion(zant::ui::comboBox(this, QStringLiteral("CmbComite"), {EjecutivoNacional, EjecutivoEstatal, DirectivoEstatal}));
    LblContaNacional = zant::ui::label(this, QStringLiteral("Id de Contabilidad:"), QStringLiteral("LblContaNacional"));
    TxtContaNacional = new QLineEdit(this);
    TxtContaNacional->setObjectName(QStringLiteral("TxtContaNacional"));
    LblEntidad = zant::ui::label(this, QStringLiteral("Clave de Entidad:"), QStringLiteral("LblEntidad"));
    CmbEntidad = SinEleccion(zant::ui::comboBox(this, QStringLiteral("CmbEntidad"), Entidades));
    LblAmbito = zant::ui::label(this, QStringLiteral("Ámbito:"), QStringLiteral("LblAmbito"));
    CmbAmbito = SinEleccion(zant::ui::comboBox(this, QStringLiteral("CmbAmbito"), {QStringLiteral("Local"), QStringLiteral("Federal")}));
    LblContaEstatal = zant::ui::label(this, QStringLiteral("Id de Contabilidad:"), QStringLiteral("LblContaEstatal"));
    TxtContaEstatal = new QLineEdit(this);
    TxtContaEstatal->setObjectName(QStringLiteral("TxtContaEstatal"));
    for (QWidget* control : std::initializer_list<QWidget*>{LblContaNacional, TxtContaNacional, LblEntidad,
                                                             CmbEntidad, LblAmbito, CmbAmbito, LblContaEstatal,
                                                             TxtContaEstatal})
        MantenerLugar(control);
    auto* limpiar = zant::ui::pushButton(this, QStringLiteral("BtnLimpiar"), QStringLiteral("Limpiar"));

    auto* rejilla = new QGridLayout(this);
    rejilla->setHorizontalSpacing(10);
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo de Proceso:"), this), 0, 0);
    rejilla->addWidget(CmbPRoceso, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo de Comité:"), this), 1, 0);
    rejilla->addWidget(CmbComite, 1, 1);
    rejilla->addWidget(LblContaNacional, 1, 2);
    rejilla->addWidget(TxtContaNacional, 1, 3);
    rejilla->addWidget(LblEntidad, 2, 0);
    rejilla->addWidget(CmbEntidad, 2, 1);
    rejilla->addWidget(LblContaEstatal, 2, 2);
    rejilla->addWidget(TxtContaEstatal, 2, 3);
    rejilla->addWidget(LblAmbito, 3, 0);
    rejilla->addWidget(CmbAmbito, 3, 1);
    rejilla->addWidget(limpiar, 4, 3, Qt::AlignRight);
    rejilla->setColumnStretch(3, 1);

    // The handlers are connected after the lists have been filled and emptied, so none runs while
    // controls are still being created.
    connect(CmbPRoceso, &QComboBox::currentIndexChanged, this, &TFrmComplementoINE::ProcesoCambiado);
    connect(CmbComite, &QComboBox::currentIndexChanged, this, &TFrmComplementoINE::ComiteCambiado);
    connect(limpiar, &QPushButton::clicked, this, &TFrmComplementoINE::Limpiar);

    // Nothing chosen: only the process and the committee are offered.
    MostrarAmbito(false);
    MostrarContabilidadEstatal(false);
    MostrarEntidad(false);
    MostrarContabilidadNacional();
    resize(620, 190);
}

zant::invoicing::TDatosINE TFrmComplementoINE::DatosINE() const
{
    zant::invoicing::TDatosINE datos;
    datos.TipoProceso = Elegido(CmbPRoceso);
    datos.TipoComite = Elegido(CmbComite);
    // Only the typed Ids are trimmed; list entries are returned as they stand. From a blank form,
    // "Ordinario" with "Ejecutivo Nacional" and " 123 " typed gives IdContabilidad "123" and
    // leaves the entity, the scope and the state Id empty.
    datos.IdContabilidad = zant::text::Trim(TxtContaNacional->text());
    datos.ClaveEntidad = Elegido(CmbEntidad);
    datos.Ambito = Elegido(CmbAmbito);
    datos.IdContabilidadEntidad = zant::text::Trim(TxtContaEstatal->text());
    return datos;
}

void TFrmComplementoINE::Limpiar()
{
    // The handlers do not run here, so the fields stay as visible as they were, only empty.
    for (QComboBox* lista : {CmbPRoceso, CmbComite, CmbEntidad, CmbAmbito})
        Vaciar(lista);
    TxtContaNacional->clear();
    TxtContaEstatal->clear();
}

// True for "Precampaña" (1) and "Campaña" (2); false for "Ordinario" (0) and for no selection
// (-1).
bool TFrmComplementoINE::ProcesoDeCampana() const
{
    return CmbPRoceso->currentIndex() == 1 || CmbPRoceso->currentIndex() == 2;
}

void TFrmComplementoINE::ProcesoCambiado()
{
    // Both campaign processes show the scope and the state accounting Id whatever the committee
    // is.
    if (ProcesoDeCampana()) {
        MostrarAmbito(true);
        MostrarContabilidadEstatal(true);
    } else if (Elegido(CmbPRoceso) == Ordinario && Elegido(CmbComite) == EjecutivoEstatal) {
        MostrarContabilidadEstatal(true);
    } else {
        MostrarAmbito(false);
        MostrarContabilidadEstatal(false);
    }
    // The national Id depends on both lists, so each handler ends by working it out again.
    MostrarContabilidadNacional();
}

void TFrmComplementoINE::ComiteCambiado()
{
    // This is the same condition that ProcesoCambiado applies through its branches; a change to
    // one must be made in the other, or the result would depend on which list was touched last.
    MostrarContabilidadEstatal(ProcesoDeCampana()
                               || (Elegido(CmbPRoceso) == Ordinario && Elegido(CmbComite) == EjecutivoEstatal));
    const QString comite = Elegido(CmbComite);
    // The entity depends on the committee alone, so a change of process leaves it untouched.
    MostrarEntidad(comite == EjecutivoEstatal || comite == DirectivoEstatal);
    MostrarContabilidadNacional();
}

void TFrmComplementoINE::MostrarContabilidadNacional()
{
    // Both conditions must hold: with "Ejecutivo Nacional" chosen, going from "Ordinario" to
    // "Campaña" hides the box and erases the Id typed in it.
    const bool visible = Elegido(CmbPRoceso) == Ordinario && Elegido(CmbComite) == EjecutivoNacional;
    LblContaNacional->setVisible(visible);
    TxtContaNacional->setVisible(visible);
    if (!visible)
        TxtContaNacional->clear();
}

void TFrmComplementoINE::MostrarContabilidadEstatal(bool visible)
{
    LblContaEstatal->setVisible(visible);
    TxtContaEstatal->setVisible(visible);
    // Otherwise DatosINE would return an Id typed for an earlier choice that no longer shows it.
    if (!visible)
        TxtContaEstatal->clear();
}

void TFrmComplementoINE::MostrarAmbito(bool visible)
{
    LblAmbito->setVisible(visible);
    CmbAmbito->setVisible(visible);
    if (!visible)
        Vaciar(CmbAmbito);
}

void TFrmComplementoINE::MostrarEntidad(bool visible)
{
    LblEntidad->setVisible(visible);
    CmbEntidad->setVisible(visible);
    // An entity hidden and shown again comes back with nothing selected and has to be chosen anew.
    if (!visible)
        Vaciar(CmbEntidad);
}
