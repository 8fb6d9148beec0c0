/*
 * Builds the cash cut screen and carries its amounts between the boxes and the stored row of one
 * user and date. ActivarTxt is the hub: a change of date or user, the activation of the screen and
 * a finished count all go through it to reload the boxes and their lock. Processing reads the
 * boxes, stores the count through GuardadoCorte, refreshes the window, prints through
 * ImprimirCorte and last clears the running cash. The user list and IndiceUsuarios are filled
 * together and must stay in step, because the chosen position is what yields the user's Id.
 */
#include "cashdesk/CorteDeCaja.h"

#include "cashdesk/GuardadoCorte.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/ConvencionesCatalogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::cashdesk;

QLineEdit* TFrmCorteDeCaja::Monto(const char* nombre)
{
    QLineEdit* caja = ui::lineEdit(this, QLatin1String(nombre));
    QFont grande = caja->font();
    grande.setPointSize(14);
    caja->setFont(grande);
    caja->setAlignment(Qt::AlignRight);
    // Digits, Backspace and one decimal separator: a typed amount never reads as the -1 mark.
    products::FiltroNumerico(caja);
    ResaltarAlEnfocar(caja);
    // Installed last, so Qt calls this window's filter before those installed earlier on the box,
    // and Enter reaches the focus chain in eventFilter first.
    caja->installEventFilter(this);
    return caja;
}

TFrmCorteDeCaja::TFrmCorteDeCaja(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCorteDeCaja"));
    setWindowTitle(QStringLiteral("Corte de Caja"));

    FechaCorte = ui::named<QDateTimeEdit>(this, QStringLiteral("FechaCorte"));
    FechaCorte->setCalendarPopup(true);
    FechaCorte->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FechaCorte->setDateTime(QDateTime::currentDateTime());
    ChkCorte = ui::checkBox(this, QStringLiteral("ChkCorte"), QStringLiteral("Por Turno"));
    CmbUsuarios = ui::comboBox(this, QStringLiteral("CmbUsuarios"));
    CmbUsuarios->setMinimumWidth(150);

    Edit3 = Monto("Edit3");
    BitBtn1 = ui::pushButton(this, QStringLiteral("BitBtn1"), QString(), text::u8("Guardar el fondo"));
    BitBtn1->setIcon(ui::themeIcon(QStringLiteral("document-save")));
    BitBtn1->setAutoDefault(false);
    Edit1 = Monto("Edit1");
    Edit9 = Monto("Edit9");
    Edit5 = Monto("Edit5");
    Edit6 = Monto("Edit6");

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(ui::label(this, QStringLiteral("Fecha:")));
    arriba->addWidget(FechaCorte);
    arriba->addWidget(ChkCorte);
    arriba->addStretch(1);
    arriba->addWidget(ui::label(this, QStringLiteral("Usuario:")));
    arriba->addWidget(CmbUsuarios);

    // A "$" before each amount box, its caption above.
    const auto monto = [this](QGridLayout* rejilla, int fila, int columna, const QString& titulo, QLineEdit* caja,
                              QWidget* extra = nullptr) {
        // An amount takes two grid rows and two columns: the caption at `fila`, the box at `fila +
        // 1`. That is why the next ones start at column 2 or row 2; Tarjetas, given row 2, has its
        // caption there and its box in row 3.
        rejilla->addWidget(ui::label(this, titulo), fila, columna, 1, 2);
        auto* renglon = new QHBoxLayout;
        QLabel* pesos = ui::label(this, QStringLiteral("$"));
        pesos->setFont(caja->font());
        renglon->addWidget(pesos);
        renglon->addWidget(caja, 1);
        if (extra)
            renglon->addWidget(extra);
        rejilla->addLayout(renglon, fila + 1, columna, 1, 2);
    };
    auto* fondo = new QGridLayout;
    monto(fondo, 0, 0, QStringLiteral("Cantidad Inicial/Fondo"), Edit3, BitBtn1);

    auto* actuales = ui::named<QGroupBox>(this, QStringLiteral("Panel2"));
    actuales->setTitle(QStringLiteral("Cantidades Actuales"));
    auto* rejilla = new QGridLayout(actuales);
    monto(rejilla, 0, 0, QStringLiteral("Efectivo"), Edit1);
    monto(rejilla, 0, 2, text::u8("Dólares"), Edit9);
    monto(rejilla, 2, 0, QStringLiteral("Tarjetas"), Edit5);
    monto(rejilla, 2, 2, QStringLiteral("Cheques/Transferencia/Otros"), Edit6);

    auto* parametros = ui::named<QGroupBox>(this, QStringLiteral("GroupBox1"));
    parametros->setTitle(QStringLiteral("Parametros"));
    ChkNotas = ui::checkBox(parametros, QStringLiteral("ChkNotas"), QStringLiteral("Conteo de notas"));
    ChkIva = ui::checkBox(parametros, QStringLiteral("ChkIva"), QStringLiteral("Desglose de IVA"));
    ChkIeps = ui::checkBox(parametros, QStringLiteral("ChkIeps"), QStringLiteral("Desglose de IEPS"));
    auto* excluir = new QVBoxLayout(parametros);
    excluir->addWidget(ui::label(parametros, QStringLiteral("Excluir los siguientes datos:")));
    auto* casillas = new QHBoxLayout;
    casillas->addWidget(ChkNotas);
    casillas->addWidget(ChkIva);
    casillas->addWidget(ChkIeps);
    casillas->addStretch(1);
    excluir->addLayout(casillas);

    BtnProcesar = ui::pushButton(this, QStringLiteral("BtnProcesar"), QStringLiteral("Procesar Corte de Caja"));
    BitBtn3 = ui::pushButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Desbloquear Corte"));
    for (QPushButton* b : {BtnProcesar, BitBtn3})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BitBtn3);
    botones->addStretch(1);
    botones->addWidget(BtnProcesar);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addLayout(fondo);
    columna->addWidget(actuales);
    columna->addWidget(parametros);
    columna->addStretch(1);
    columna->addLayout(botones);
    resize(482, 367);

    BitBtn3->setEnabled(core::Activado(core::ModDesbloquearCorte));
    // Without this module the combo stays on what CargarUsuarios selects, normally the session's
    // own user.
    CmbUsuarios->setEnabled(core::Activado(core::ModCorteDeTodosLosUsuarios));
    ui::guard(this, [this] { CargarUsuarios(); });

    connect(BtnProcesar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCorteDeCaja::BtnProcesarClick));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmCorteDeCaja::BitBtn1Click));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded(this, &TFrmCorteDeCaja::BitBtn3Click));
    // Connected after the date and the user list were set, so filling them does not trigger a
    // reload; the explicit ActivarTxt below does the first one, once IndiceUsuarios is ready.
    connect(FechaCorte, &QDateTimeEdit::dateChanged, this, ui::guarded(this, &TFrmCorteDeCaja::ActivarTxt));
    connect(CmbUsuarios, &QComboBox::currentIndexChanged, this, ui::guarded(this, &TFrmCorteDeCaja::ActivarTxt));
    // Coming back to the screen reads the row again, so a cut processed meanwhile in another
    // window shows up locked here.
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { ActivarTxt(); }); });
    ui::guard(this, [this] { ActivarTxt(); });
    core::MdiChildCreado(this);
}

TFrmCorteDeCaja::~TFrmCorteDeCaja()
{
    // Pairs with the MdiChildCreado that ends the constructor.
    core::MdiChildDestruido(this);
}

// Fills the combo and IndiceUsuarios in parallel: position i of the list holds the Id of the user
// shown at position i of the combo. Any entry added to one must be added to the other at the same
// place.
void TFrmCorteDeCaja::CargarUsuarios()
{
    // Clearing, adding and selecting all change the current index, at moments when IndiceUsuarios
    // does not match the combo yet; blocked signals keep ActivarTxt from running in between.
    const QSignalBlocker sinAvisos(CmbUsuarios);
    CmbUsuarios->clear();
    IndiceUsuarios.clear();
    CmbUsuarios->addItem(QStringLiteral("Todos"));
    IndiceUsuarios.append(0);
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Nombre FROM tbl_app_usuarios ORDER BY Nombre"));
    const int actual = core::Sesion().IdUsuario();
    while (q.next()) {
        CmbUsuarios->addItem(q.value(1).toString());
        IndiceUsuarios.append(q.value(0).toInt());
        if (IndiceUsuarios.last() == actual)
            CmbUsuarios->setCurrentIndex(int(IndiceUsuarios.size()) - 1);
    }
}

int TFrmCorteDeCaja::UsuarioDelCorte() const
{
    return IndiceUsuarios.value(CmbUsuarios->currentIndex());
}

// Makes Enter, on the main keys or the keypad, move through the amount boxes in the order of a
// count.
bool TFrmCorteDeCaja::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Edit3 -> Edit1 -> Edit9 -> Edit5 -> Edit6 -> "Procesar Corte de Caja".
            const std::pair<QObject*, QWidget*> orden[] = {
                {Edit3, Edit1}, {Edit1, Edit9}, {Edit9, Edit5}, {Edit5, Edit6}, {Edit6, BtnProcesar}};
            for (const auto& [desde, hacia] : orden)
                if (objeto == desde) {
                    hacia->setFocus();
                    // The key is consumed here, so neither the box nor its parents act on the same
                    // Enter. Any other key or object goes on to the base class.
                    return true;
                }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Leaves the window in one of three states: a processed row shows its amounts with all boxes
// locked; a row not yet processed shows its fund, with the counted amounts at 0; no row gives
// zeros everywhere, all editable. Amounts typed but not stored are replaced in each case.
void TFrmCorteDeCaja::ActivarTxt()
{
    const std::optional<TRenglonCorte> renglon =
        LeerRenglonCorte(core::Conexion(core::CnnPrincipal), UsuarioDelCorte(), FechaCorte->date());
    const QList<QLineEdit*> contados{Edit1, Edit5, Edit6, Edit9};
    if (renglon && renglon->Procesado()) {
        const TCantidadesCorte& c = renglon->Cantidades;
        Edit3->setText(text::FloatToStr(c.SaldoInicial));
        Edit1->setText(text::FloatToStr(c.Efectivo));
        Edit5->setText(text::FloatToStr(c.Tarjeta));
        Edit6->setText(text::FloatToStr(c.Cheques));
        Edit9->setText(text::FloatToStr(c.Dolares));
        for (QLineEdit* caja : contados)
            caja->setEnabled(false);
        Edit3->setEnabled(false);
        BitBtn1->setEnabled(false);
        // The button stays enabled with the boxes locked: text() also works on a disabled box, so
        // BtnProcesarClick can run again with the stored amounts.
        BtnProcesar->setFocus();
        return;
    }
    for (QLineEdit* caja : contados) {
        caja->setEnabled(true);
        caja->setText(QStringLiteral("0"));
    }
    BitBtn1->setEnabled(true);
    if (!renglon) {
        Edit3->setText(QStringLiteral("0"));
        Edit3->setEnabled(true);
    } else {
        Edit3->setText(text::FloatToStr(renglon->Cantidades.SaldoInicial));
        // A fund already saved is locked and one of 0 can still be entered: 500 disables the box,
        // 0 leaves it open.
        Edit3->setEnabled(renglon->Cantidades.SaldoInicial <= 0);
    }
}

void TFrmCorteDeCaja::BitBtn1Click()
{
    const double fondo = LeerCantidadDeCorte(Edit3->text()); // empty or not a number: the conversion error
    GuardadoCorte(UsuarioDelCorte(), FechaCorte->dateTime()).GuardarFondo(fondo);
    // Reached when the fund was saved; an error in the conversion or in the save leaves the box
    // open for another try.
    Edit3->setEnabled(false);
}

// Unlocks the boxes in the window and writes nothing. The next ActivarTxt, for instance after a
// change of date, locks them again while the stored row is still processed.
void TFrmCorteDeCaja::BitBtn3Click()
{
    for (QLineEdit* caja : {Edit1, Edit3, Edit5, Edit6, Edit9})
        caja->setEnabled(true);
    BitBtn1->setEnabled(true);
    Edit3->setFocus();
}

void TFrmCorteDeCaja::BtnProcesarClick()
{
    // An empty box stops the whole cut before any conversion; a count of nothing has to be typed
    // as 0.
    for (QLineEdit* caja : {Edit1, Edit3, Edit5, Edit6, Edit9})
        if (caja->text().isEmpty()) {
            ui::ShowMessage(text::u8(MensajeCorteIncompleto));
            return;
        }
    // Every box is read before anything is written.
    const TCantidadesCorte cantidades{LeerCantidadDeCorte(Edit3->text()), LeerCantidadDeCorte(Edit1->text()),
                                      LeerCantidadDeCorte(Edit5->text()), LeerCantidadDeCorte(Edit6->text()),
                                      LeerCantidadDeCorte(Edit9->text())};
    const int usuario = UsuarioDelCorte();
    // One object, built with the user and date read now, serves both the store and the final
    // clearing, so the two steps work on the same user and date.
    const GuardadoCorte guardado(usuario, FechaCorte->dateTime());
    TParametrosCorte parametros;
    parametros.Usuario = usuario;
    parametros.Fecha = FechaCorte->date();
    parametros.PorTurno = ChkCorte->isChecked();
    parametros.ExcluirNotas = ChkNotas->isChecked();
    parametros.ExcluirIva = ChkIva->isChecked();
    parametros.ExcluirIeps = ChkIeps->isChecked();
    parametros.Cajero = CmbUsuarios->currentText();
    // The Id of the counted row goes along with the parameters because TDatosDelCorte uses it in
    // shift mode to put that row ahead of the user's other open ones.
    parametros.RenglonContado = guardado.GuardarConteo(cantidades, core::Sesion().ConfTipoCambio);
    // Reloads from the database before printing, so the window already shows the stored count and
    // its lock while the ticket is handled.
    ActivarTxt();
    ultimo_ = ImprimirCorte(parametros);
    // Whatever was printed and answered, the running cash starts again.
    guardado.LimpiarEfectivoAcumulado();
}
