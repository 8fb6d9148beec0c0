/*
 * Builds the import window and drives a run from it. A source button leads to Importar, which
 * picks the file, has a TCorridaDeImportacion open it, asks twice and then calls the run directly,
 * with the window itself as its TProgresoImportacion. The run holds up the event loop, so a click
 * on "Cancelar" is heard when ProcesarMensajes is called; it sets CancelarProceso, which the run
 * reads through CancelacionPedida. While corriendo_ is true the window refuses to close.
 */
#include "legacyimport/ImportarBaseZANT.h"

#include "core/Conexiones.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zant::legacyimport {

TFrmImportarBaseZANT* FrmImportarBaseZANT = nullptr;

namespace {

// The label of each switch, in the order InterruptoresDeImportacion() names them.
const QStringList EtiquetasDeInterruptores = {
    QStringLiteral("Productos"), QStringLiteral("Clientes"), QStringLiteral("Historial de Ventas"),
    QStringLiteral("Usuarios"),  QStringLiteral("Finanzas"), QStringLiteral("Producción"),
    QStringLiteral("Compras"),   QStringLiteral("Historial Finanzas")};

// A switch can be turned on only when some source kind has its step.
bool TienePaso(const QString& interruptor)
{
    // Both kinds share one set of switches, so a step in either is enough. A switch turned on for
    // a kind without that step adds nothing to its run.
    for (TTipoDeFuente tipo : {TTipoDeFuente::Version6, TTipoDeFuente::Motora}) {
        for (const TPasoDeImportacion& paso : PasosDe(tipo)) {
            if (paso.Interruptor == interruptor)
                return true;
        }
    }
    return false;
}

QFont Tahoma(int pixeles)
{
    QFont fuente(QStringLiteral("Tahoma"));
    // Pixels, not points: the window and its panels have fixed pixel sizes, and a point size would
    // change with the screen's DPI.
    fuente.setPixelSize(pixeles);
    return fuente;
}

} // namespace

// Stacks three bands: the choices, the activity list, which takes the spare height, and the gauge
// with its cancel button, hidden until a run starts. Memo1 is in no layout and stays hidden, as it
// just holds the log's text.
TFrmImportarBaseZANT::TFrmImportarBaseZANT(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , abrir_(&AbrirArchivoAccess)
{
    setObjectName(QStringLiteral("FrmImportarBaseZANT"));
    setWindowTitle(QStringLiteral("Restaurar datos desde base de datos ZANT México"));
    setFont(Tahoma(11));
    setFixedSize(994, 671);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    Panel1 = ui::withName(new QFrame(this), QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(209);
    auto* seleccion = new QVBoxLayout(Panel1);
    seleccion->setContentsMargins(0, 0, 0, 4);
    Panel2 = ui::label(Panel1, QStringLiteral("Seleccione que datos desea restaurar"), QStringLiteral("Panel2"));
    Panel2->setFont(Tahoma(16));
    Panel2->setFixedHeight(24);
    Panel2->setAlignment(Qt::AlignCenter);
    // A label paints no background of its own, so the role set next would not show without this.
    Panel2->setAutoFillBackground(true);
    Panel2->setBackgroundRole(QPalette::Mid);
    seleccion->addWidget(Panel2);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(16, 6, 16, 0);
    cuerpo->setSpacing(16);
    seleccion->addLayout(cuerpo);
    auto* columna1 = new QGridLayout;
    auto* columna2 = new QGridLayout;
    // Six switches fit the panel's height under its title.
    for (QGridLayout* columna : {columna1, columna2})
        columna->setVerticalSpacing(2);
    const QStringList& nombres = InterruptoresDeImportacion();
    // Names and labels are paired by index, so a new switch needs its label at the same position
    // in EtiquetasDeInterruptores. Index 5 is the last row of the first column; index 6 goes to
    // row 0 of the second and index 7 to row 1.
    for (int i = 0; i < nombres.size(); ++i) {
        QGridLayout* columna = i < 6 ? columna1 : columna2;
        const int fila = i < 6 ? i : i - 6;
        auto* casilla = ui::withName(new QCheckBox(Panel1), nombres.at(i));
        casilla->setEnabled(TienePaso(nombres.at(i)));
        columna->addWidget(new QLabel(EtiquetasDeInterruptores.at(i), Panel1), fila, 0);
        columna->addWidget(casilla, fila, 1);
        // The key kept here is the name the run receives for a checked box, and steps are matched
        // against it.
        Interruptores.insert(nombres.at(i), casilla);
    }
    // With eight switches, rows 0 and 1 are in use; the empty row 2 takes the spare height and
    // keeps them at the top.
    columna2->setRowStretch(2, 1);
    cuerpo->addLayout(columna1);
    Panel4 = ui::withName(new QFrame(Panel1), QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::VLine);
    Panel4->setFixedSize(9, 150);
    cuerpo->addWidget(Panel4);
    cuerpo->addLayout(columna2);
    cuerpo->addStretch(1);

    // Adds a picture over its button to the right end of `cuerpo`, so the order of the calls below
    // is the order on screen.
    const auto fuente = [this, cuerpo](const QString& imagen, const QString& boton, const QString& caption,
                                       QStyle::StandardPixmap icono) {
        auto* caja = new QVBoxLayout;
        QLabel* dibujo = ui::picture(Panel1, imagen, style()->standardIcon(icono).pixmap(48, 48));
        dibujo->setAlignment(Qt::AlignCenter);
        caja->addWidget(dibujo);
        QPushButton* b = ui::nonDefaultButton(Panel1, boton, caption);
        b->setFixedSize(153, 49);
        caja->addWidget(b);
        caja->addStretch(1);
        cuerpo->addLayout(caja);
        return b;
    };
    Button1 = fuente(QStringLiteral("Image2"), QStringLiteral("Button1"),
                     QStringLiteral("Seleccionar base de\ndatos ZANT Caja 6"), QStyle::SP_DriveHDIcon);
    Button3 = fuente(QStringLiteral("Image1"), QStringLiteral("Button3"),
                     QStringLiteral("Seleccionar base de\ndatos ZANT Motora 2"), QStyle::SP_DriveHDIcon);
    Button4 = fuente(QStringLiteral("Image3"), QStringLiteral("Button4"),
                     QStringLiteral("Seleccionar base de\ndatos ZANT Caja 7"), QStyle::SP_DriveNetIcon);
    Button4->setEnabled(false);
    raiz->addWidget(Panel1);

    LstActividad = ui::columnList(this, QStringLiteral("LstActividad"),
                                  {QStringLiteral("Proceso"), QStringLiteral("Fecha y Hora"),
                                   QStringLiteral("Status"), QStringLiteral("Comentarios")});
    // The widths add up to 950, which leaves 44 of the window's 994 pixels for the frame and a
    // scroll bar.
    const int anchos[] = {300, 200, 100, 350};
    for (int i = 0; i < 4; ++i)
        LstActividad->setColumnWidth(i, anchos[i]);
    raiz->addWidget(LstActividad, 1);

    Panel3 = ui::withName(new QFrame(this), QStringLiteral("Panel3"));
    Panel3->setFixedHeight(41);
    auto* barra = new QHBoxLayout(Panel3);
    barra->setContentsMargins(4, 4, 4, 4);
    PB1 = ui::withName(new QProgressBar(Panel3), QStringLiteral("PB1"));
    barra->addWidget(PB1, 1);
    Button2 = ui::nonDefaultButton(Panel3, QStringLiteral("Button2"), QStringLiteral("Cancelar"));
    Button2->setFixedWidth(113);
    barra->addWidget(Button2);
    Panel3->hide();
    raiz->addWidget(Panel3);

    Memo1 = ui::withName(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->hide();

    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TFrmImportarBaseZANT::Button1Click));
    connect(Button3, &QPushButton::clicked, this, ui::guarded(this, &TFrmImportarBaseZANT::Button3Click));
    connect(Button2, &QPushButton::clicked, this, ui::guarded(this, &TFrmImportarBaseZANT::Button2Click));
    // `clicked` and not `toggled`: the setChecked in ImpDBExecute must not bring up the message.
    connect(Interruptores.value(QStringLiteral("TSUsuarios")), &QCheckBox::clicked, this,
            ui::guarded(this, &TFrmImportarBaseZANT::TSUsuariosClick));
}

TFrmImportarBaseZANT::~TFrmImportarBaseZANT() = default;

void TFrmImportarBaseZANT::ImpDBExecute()
{
    for (QCheckBox* casilla : std::as_const(Interruptores))
        casilla->setChecked(false);
    ui::showModal(this);
}

void TFrmImportarBaseZANT::UsarApertura(AbrirFuente abrir)
{
    // Counts from the next Importar, which hands a copy to its new run; a run already made keeps
    // the function it was given.
    abrir_ = std::move(abrir);
}

void TFrmImportarBaseZANT::closeEvent(QCloseEvent* event)
{
    // The run writes through this modal window: it is not closed under it.
    if (corriendo_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc comes here without a close event, so the test in closeEvent would not stop it.
void TFrmImportarBaseZANT::reject()
{
    if (!corriendo_)
        QDialog::reject();
}

void TFrmImportarBaseZANT::Button1Click()
{
    Importar(TTipoDeFuente::Version6);
}

void TFrmImportarBaseZANT::Button3Click()
{
    Importar(TTipoDeFuente::Motora);
}

void TFrmImportarBaseZANT::Button2Click()
{
    // Nothing is interrupted here: the flag waits until the copy asks for it, after the row in
    // hand.
    CancelarProceso = true;
}

void TFrmImportarBaseZANT::TSUsuariosClick(bool encendido)
{
    if (encendido) {
        ui::ShowMessage(QStringLiteral("Por seguridad el usuario 1, es decir el administrador, no se modifica, por "
                                       "favor tenlo en cuenta para ingresar de nuevo al sistema, gracias!"));
    }
}

// The order protects the current data: the file is opened and its version tested, then both
// questions are asked, and the target is first handed over in Ejecutar. A return before that
// leaves it untouched.
void TFrmImportarBaseZANT::Importar(TTipoDeFuente tipo)
{
    // Stays off during the run as well, because ProcesarMensajes delivers clicks and a second
    // Importar could otherwise start inside the first.
    Panel1->setEnabled(false);
    // Whatever ends the run (done, refused, failed, cancelled) leaves the window idle.
    const auto alTerminar = qScopeGuard([this] {
        // An error thrown by Ejecutar skips the reset that follows it; left true, the flag would
        // keep the window from closing.
        corriendo_ = false;
        Panel3->hide();
        Panel1->setEnabled(true);
    });
    const std::optional<QString> ruta = ui::openFileDialog({}, {}, QStringLiteral("ZANT_Caja.mdb"));
    if (!ruta)
        return;
    // A cancel from an earlier run would otherwise stop this one too.
    CancelarProceso = false;
    // Replacing the last run also releases the source it kept open, before Abrir opens the new
    // file.
    corrida_ = std::make_unique<TCorridaDeImportacion>(tipo, abrir_);
    const QString rechazo = corrida_->Abrir(*ruta);
    if (!rechazo.isEmpty()) {
        ui::ShowMessage(rechazo);
        return;
    }
    const QString pregunta = QStringLiteral(
        "TODOS LOS DATOS ACTUALES SE REEMPLAZARÁN, estas seguro de importar todos los datos en la base de "
        "datos seleccionada?");
    // Anything but Yes counts as a refusal.
    if (ui::MessageDlg(pregunta, ui::MessageKind::Warning, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    if (ui::MessageDlg(QStringLiteral("SEGUNDA CONFIRMACIÓN... ") + pregunta, ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    LstActividad->clear();
    // Gathered once, so the gauge and the run work from the same choice.
    QSet<QString> encendidos;
    for (auto i = Interruptores.cbegin(); i != Interruptores.cend(); ++i) {
        if (i.value()->isChecked())
            encendidos.insert(i.key());
    }
    PB1->setMaximum(corrida_->MaximoDeBarra(encendidos));
    PB1->setValue(0);
    Panel3->show();
    // Set this late so that the earlier returns and questions leave the window free to close.
    corriendo_ = true;
    corrida_->Ejecutar(encendidos, core::Conexion(QString::fromLatin1(core::CnnPrincipal)), *this,
                       QDateTime::currentDateTime());
    // The scope guard acts when the method returns, which is after the message below is dismissed;
    // the window has to look idle before that.
    corriendo_ = false;
    Panel3->hide();
    ui::ShowMessage(QStringLiteral("Importación terminada!"));
}

int TFrmImportarBaseZANT::AgregarRenglon(const QStringList& columnas)
{
    // Building the item with the list as parent appends it, so the first row gets number 0.
    // Numbers stay good until the next run clears the list.
    auto* renglon = new QTreeWidgetItem(LstActividad, columnas);
    LstActividad->scrollToItem(renglon);
    return LstActividad->indexOfTopLevelItem(renglon);
}

void TFrmImportarBaseZANT::CambiarColumna(int renglon, int columna, const QString& texto)
{
    // A number outside the list gives a null item and the change is dropped.
    if (QTreeWidgetItem* item = LstActividad->topLevelItem(renglon))
        item->setText(columna, texto);
}

void TFrmImportarBaseZANT::AvanzarBarra()
{
    // QProgressBar ignores a value above its maximum, so an extra step leaves the bar where it is.
    PB1->setValue(PB1->value() + 1);
}

void TFrmImportarBaseZANT::ProcesarMensajes()
{
    // Runs handlers nested inside Importar, which is why Panel1 is disabled and closing is blocked
    // meanwhile.
    QCoreApplication::processEvents();
}

bool TFrmImportarBaseZANT::CancelacionPedida() const
{
    return CancelarProceso;
}

void TFrmImportarBaseZANT::MostrarCancelado()
{
    // Called while Importar is still at work, ahead of its scope guard. corriendo_ stays true
    // until the run returns, so closing is still refused.
    Panel3->hide();
    Panel1->setEnabled(true);
}

void TFrmImportarBaseZANT::VaciarLog()
{
    Memo1->clear();
}

void TFrmImportarBaseZANT::AgregarAlLog(const QString& linea)
{
    // Starts a new paragraph, which Log gives back as an entry of its own.
    Memo1->appendPlainText(linea);
}

QStringList TFrmImportarBaseZANT::Log() const
{
    const QString texto = Memo1->toPlainText();
    // Splitting an empty text would give a list of one empty line, not an empty list.
    return texto.isEmpty() ? QStringList() : texto.split(u'\n');
}

} // namespace zant::legacyimport
