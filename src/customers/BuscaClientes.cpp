/*
 * Searches customers as the user types and hands the chosen one to the window that asked. A change
 * in a search box empties the boxes that do not combine with it and restarts a short wait, after
 * which Buscar replaces the model's rows and makes the first one current. Enter or a double click
 * in the list reads that customer and passes it to the delivery registered for Ventana, whose
 * answer decides whether the dialog closes. Ventana, Opcion and the opener must therefore be set
 * before the window is shown.
 */
#include "customers/BuscaClientes.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/ZANT_Configuracion.h"
#include "customers/Clientes.h"
#include "customers/DatosExtrasClientes.h"
#include "customers/EntregaDeClientes.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

TFrmBuscaClientes* FrmBuscaClientes = nullptr;

TFrmBuscaClientes* frmBuscaClientes()
{
    // Made without a parent and kept in the global, so later calls get the same window with its
    // state.
    if (!FrmBuscaClientes)
        FrmBuscaClientes = new TFrmBuscaClientes;
    return FrmBuscaClientes;
}

// The rows of the last search, read whole.
class zant::customers::TModeloDeClientesEncontrados : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Poner(QList<TClienteEncontrado> filas)
    {
        // The reset pair tells the view to drop its old indexes, the current one included.
        // Swapping the rows outside it would leave the view pointing at rows that may no longer
        // exist.
        beginResetModel();
        filas_ = std::move(filas);
        endResetModel();
    }
    // Rows outside the list give 0, which callers take as no customer. That covers the -1 of an
    // invalid index.
    int Id(int fila) const { return fila >= 0 && fila < filas_.size() ? filas_[fila].Id : 0; }

    int rowCount(const QModelIndex& padre = {}) const override
    {
        // A valid parent is a cell, and cells in a flat table have no children.
        return padre.isValid() ? 0 : static_cast<int>(filas_.size());
    }
    int columnCount(const QModelIndex& padre = {}) const override
    {
        return padre.isValid() ? 0 : static_cast<int>(titulos_.size());
    }
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        if (!indice.isValid() || rol != Qt::DisplayRole)
            return {};
        return filas_[indice.row()].Columnas.value(indice.column());
    }
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override
    {
        if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole)
            return titulos_.value(seccion);
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    }

private:
    // The number of titles sets the number of columns, so each row's Columnas must follow the same
    // order.
    QStringList titulos_ = TitulosDeBusqueda();
    QList<TClienteEncontrado> filas_;
};

namespace {

constexpr int EsperaDeBusqueda = 300; // ms after the last keystroke

} // namespace

TFrmBuscaClientes::TFrmBuscaClientes(QWidget* parent)
    : QDialog(parent)
    , modelo_(new TModeloDeClientesEncontrados(this))
{
    setObjectName(QStringLiteral("FrmBuscaClientes"));
    setWindowTitle(QStringLiteral("Buscar Cliente"));
    resize(1100, 560);

    auto* cajas = new QGridLayout;
    const auto caja = [&](QLineEdit*& destino, const char* nombre, const QString& titulo, int columna, int ancho) {
        destino = ui::lineEdit(this, QLatin1String(nombre));
        ResaltarAlEnfocar(destino);
        destino->installEventFilter(this);
        cajas->addWidget(ui::label(this, titulo), 0, columna);
        cajas->addWidget(destino, 1, columna);
        cajas->setColumnStretch(columna, ancho);
        // The box pointer is captured by value, so the slot does not depend on the reference
        // parameter, which is gone once the helper returns.
        connect(destino, &QLineEdit::textChanged, this, [this, destino] { cajaCambiada(destino); });
    };
    caja(TxtNombre, "TxtNombre", QStringLiteral("Nombre o Razón Social"), 0, 4);
    caja(TxtDomicilio, "TxtDomicilio", QStringLiteral("Calle"), 1, 3);
    caja(TxtNo, "TxtNo", QStringLiteral("No."), 2, 1);
    caja(TxtRfc, "TxtRfc", QStringLiteral("RFC"), 3, 2);
    caja(txtcorreo, "txtcorreo", QStringLiteral("Correo Electrónico"), 4, 3);
    caja(txtid, "txtid", QStringLiteral("Id"), 5, 1);
    caja(TxtExtras, "TxtExtras", QStringLiteral("Datos Extras"), 6, 2);
    // The pattern also matches empty text, so the box can be cleared.
    txtid->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtid));

    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(modelo_);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->installEventFilter(this);
    const int anchos[] = {60, 240, 200, 70, 70, 160, 120, 200};
    for (int c = 0; c < 8; ++c)
        grid->setColumnWidth(c, anchos[c]);
    connect(grid, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmBuscaClientes::GuardarCredito));

    BtnAlta = new QPushButton(ui::themeIcon(QStringLiteral("list-add")), QStringLiteral("&Alta Cliente"), this);
    BtnAlta->setObjectName(QStringLiteral("BtnAlta"));
    // Click focus keeps the button out of the Tab order, and without autoDefault Enter does not
    // press it.
    BtnAlta->setFocusPolicy(Qt::ClickFocus);
    BtnAlta->setAutoDefault(false);
    // Stays hidden until a search finds nobody; see Buscar.
    BtnAlta->hide();
    BitBtn1 = new QPushButton(ui::themeIcon(QStringLiteral("document-properties")), QStringLiteral("&Ver Datos Extras"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BtnAlta, &QPushButton::clicked, this, ui::guarded(this, &TFrmBuscaClientes::BtnAltaClick));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmBuscaClientes::BitBtn1Click));

    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAlta);
    botones->addStretch();
    botones->addWidget(BitBtn1);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(cajas);
    columna->addWidget(grid, 1);
    columna->addLayout(botones);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(EsperaDeBusqueda);
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmBuscaClientes::Buscar));
}

// The order is that of the boxes on screen, left to right. The arrow keys walk it, and
// cajaCambiada goes through it to empty the other boxes, so a new box must be added here too.
QList<QLineEdit*> TFrmBuscaClientes::anillo() const
{
    return {TxtNombre, TxtDomicilio, TxtNo, TxtRfc, txtcorreo, txtid, TxtExtras};
}

void TFrmBuscaClientes::cajaCambiada(QLineEdit* caja)
{
    // Emptying the other boxes below fires their textChanged and comes back here. The flag ends
    // those nested calls before they touch the boxes or the timer.
    if (vaciando_)
        return;
    // Street and number search together: either one tests the street's text.
    const bool parDeDomicilio = caja == TxtDomicilio || caja == TxtNo;
    // With street "Juárez", typing "12" in the number box empties name, RFC and the rest but keeps
    // the street. With no street, a number empties nothing. Clearing a box's text leaves the
    // others as they are.
    const bool vaciarOtras = parDeDomicilio ? !TxtDomicilio->text().isEmpty() : !caja->text().isEmpty();
    if (vaciarOtras) {
        vaciando_ = true;
        for (QLineEdit* otra : anillo()) {
            if (otra != caja && !(parDeDomicilio && (otra == TxtDomicilio || otra == TxtNo)))
                otra->clear();
        }
        vaciando_ = false;
    }
    // Each change starts the wait over: keystrokes at 0, 100 and 250 ms lead to one search, at
    // about 550 ms.
    Timer1->stop();
    Timer1->start();
}

void TFrmBuscaClientes::Buscar()
{
    // A direct call also cancels a pending wait, which would otherwise repeat the search.
    Timer1->stop();
    const TCriteriosDeBusqueda criterios{TxtNombre->text(), TxtDomicilio->text(), TxtNo->text(), TxtRfc->text(),
                                         txtcorreo->text(), txtid->text(), TxtExtras->text()};
    modelo_->Poner(BuscarClientes(core::Conexion(core::CnnPrincipal), criterios));
    // Gives Enter a row to act on. With no rows the current index stays invalid after the reset,
    // and IdActual returns 0.
    if (modelo_->rowCount() > 0)
        grid->setCurrentIndex(modelo_->index(0, 0));
    // Adding a customer is offered when the search found none. With the module off the button is
    // never touched here and stays hidden.
    if (core::Activado(core::ModAltaDeClientes))
        BtnAlta->setVisible(modelo_->rowCount() == 0);
}

int TFrmBuscaClientes::IdActual() const
{
    return modelo_->Id(grid->currentIndex().row());
}

void TFrmBuscaClientes::GuardarCredito()
{
    const int id = IdActual();
    if (id == 0)
        return;
    // The customer is read by number instead of being built from the list's texts. If the read
    // gives none, the window stays open and nothing is delivered.
    const auto cliente = TClienteElegido::Leer(core::Conexion(core::CnnPrincipal), id);
    if (!cliente)
        return;
    const TEntregaDeCliente entrega = EntregaDeClienteRegistrada(Ventana);
    // Without a registered delivery the dialog simply closes as accepted. A delivery that returns
    // false keeps it open, so the user can choose another row.
    if (!entrega || entrega(Padre, Opcion, *cliente))
        accept();
}

void TFrmBuscaClientes::BtnAltaClick()
{
    // Closes first, with a rejected result, so the dialog is out of the way when the catalogue
    // opens and the opener sees no choice made.
    reject();
    auto* catalogo = qobject_cast<TFrmClientes*>(
        core::AbrirPantallaUnica(QStringLiteral("TFrmClientes"), QString::fromLatin1(BanderaClientes)));
    if (!catalogo)
        return;
    catalogo->AltaParaLaVenta();
}

void TFrmBuscaClientes::BitBtn1Click()
{
    const int id = IdActual();
    if (id == 0)
        return;
    const auto cliente = TClienteElegido::Leer(core::Conexion(core::CnnPrincipal), id);
    if (cliente)
        frmDatosExtrasClientes()->Mostrar(id, cliente->Nombre);
}

bool TFrmBuscaClientes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (objeto == grid) {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { GuardarCredito(); });
            return true;
        }
        // Other keys go on to the table, so the arrows still move through the rows.
        return false;
    }
    const QList<QLineEdit*> cajas = anillo();
    // An object that is not a line edit casts to null, is not found and gives -1.
    const qsizetype lugar = cajas.indexOf(qobject_cast<QLineEdit*>(objeto));
    if (lugar < 0)
        return false;
    switch (tecla) {
    case Qt::Key_Down:
        grid->setFocus();
        return true;
    case Qt::Key_Left:
        // Adding the size before the remainder keeps the index from going negative: from box 0 of
        // 7, (0 + 7 - 1) % 7 is 6, the last box. To the right, (6 + 1) % 7 returns to 0. These
        // keys therefore change box and do not move the text cursor.
        cajas[(lugar + cajas.size() - 1) % cajas.size()]->setFocus();
        return true;
    case Qt::Key_Right:
        cajas[(lugar + 1) % cajas.size()]->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in a box does not close the window as a default button would.
        return true;
    default:
        return false;
    }
}

void TFrmBuscaClientes::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centred on the window that opened it, or on the screen.
    const QWidget* sobre = Padre ? Padre->window() : nullptr;
    const QRect area = sobre ? sobre->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    // Subtracting the dialog's own centre turns the target centre into its top left corner: at
    // 1100 by 560 that is (549, 279).
    move(area.center() - rect().center());
    TxtNombre->setFocus();
}

void TFrmBuscaClientes::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // This event comes both on gaining and on losing activation; the second test keeps the gain.
    // Coming back from another window thus puts the cursor in the name box.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        TxtNombre->setFocus();
}

