/*
 * Shows the search window and keeps its result tree in step with a worker thread. A changed text
 * or toggle restarts Timer1; when it fires, the former worker is stopped and waited for, the tree
 * is emptied and a new TBuscar starts. The worker's headings, batches and end arrive as queued
 * calls on the interface thread, and each carries the number of its search. A call whose number is
 * not numero_ is dropped, so a superseded search cannot mix its rows into the new one. Opening an
 * entry or pressing Escape fades the window out and clears it.
 */
#include "core/busqueda/Buscar.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace zant;
using core::TResultadoDeBusqueda;
using core::TTipoDeResultado;

// Null until it is set to a window; that window's destructor sets it back to null.
TFrmBuscar* FrmBuscar = nullptr;

namespace {

constexpr int Ancho = 649;
constexpr int Alto = 522;
// About 0.94, the opacity at which the fade-in ends; the fade-out ends at 0.
constexpr qreal Opacidad = 240.0 / 255.0;
// Milliseconds without a change before a search starts. Each change restarts the wait: letters
// typed at 0 and 300 ms give one search, at 800 ms.
constexpr int Pausa = 500;
constexpr int Desvanecido = 250;
// Fewer entries than this are shown with their headings open.
constexpr int EntradasAbiertas = 23;

// Only entries carry these two roles, the kind and the key. A heading has neither, which is how
// AbrirSeleccionado tells them apart.
constexpr int RolTipo = Qt::UserRole;
constexpr int RolClave = Qt::UserRole + 1;

} // namespace

// The busy indicator: a small sector turning while a search runs.
class TIndicadorBuscando : public QWidget
{
public:
    explicit TIndicadorBuscando(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Buscando"));
        setFixedSize(22, 22);
        connect(&giro_, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees at 80 ms make one turn in just under a second.
            angulo_ = (angulo_ + 30) % 360;
            update();
        });
    }
    void Prender(bool prendido)
    {
        setVisible(prendido);
        // The timer runs only while the indicator is on, so a hidden one causes no repaints.
        if (prendido)
            giro_.start(80);
        else
            giro_.stop();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(palette().color(QPalette::Mid), 2));
        p.drawEllipse(r);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::Highlight));
        // Qt counts pie angles in sixteenths of a degree, counter-clockwise. The minus makes the
        // quarter sector turn clockwise: at 30 it starts at -480 and spans 1440.
        p.drawPie(r, -angulo_ * 16, 90 * 16);
    }

private:
    QTimer giro_;
    int angulo_ = 0;
};

TFrmBuscar::TFrmBuscar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmBuscar"));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(Ancho, Alto);
    setAutoFillBackground(false);
    hide();

    SearchBox1 = ui::lineEdit(this, QStringLiteral("SearchBox1"));
    SearchBox1->setPlaceholderText(QStringLiteral("Buscar..."));
    SearchBox1->setClearButtonEnabled(true);
    SearchBox1->addAction(ui::themeIcon(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    QFont grande = SearchBox1->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    SearchBox1->setFont(grande);
    Buscando = new TIndicadorBuscando(this);
    Buscando->Prender(false);

    const auto interruptor = [this](const char* nombre, const char* texto) {
        QCheckBox* c = ui::checkBox(this, QLatin1String(nombre), QString::fromUtf8(texto));
        // Set before the toggled signals are connected further down, so building the window starts
        // no search.
        c->setChecked(true);
        return c;
    };
    TSTodo = interruptor("TSTodo", "Buscar en Todo");
    TSFunciones = interruptor("TSFunciones", "Funciones Sistema");
    TSClientes = interruptor("TSClientes", "Clientes");
    TSNotas = interruptor("TSNotas", "Notas");
    TsProductos = interruptor("TsProductos", "Productos");
    TSFacturas = interruptor("TSFacturas", "Facturas");
    TSRemisiones = interruptor("TSRemisiones", "Remisiones");
    TSCotizaciones = interruptor("TSCotizaciones", "Cotizaciones");
    TSCompras = interruptor("TSCompras", "Compras");
    tipos_ = {TSFunciones, TSClientes, TSNotas, TsProductos, TSFacturas, TSRemisiones, TSCotizaciones, TSCompras};
    // Kinds without a search of their own yet: they follow "Buscar en Todo" unseen.
    for (QCheckBox* oculto : {TSFacturas, TSRemisiones, TSCotizaciones, TSCompras})
        oculto->hide();

    Resultados = new QTreeWidget(this);
    Resultados->setObjectName(QStringLiteral("Resultados"));
    Resultados->setHeaderHidden(true);
    Resultados->setUniformRowHeights(true);
    Resultados->setFont(grande);
    // The filter sees the keys before the tree and the box handle them; without it the tree would
    // take Return and the arrows its own way.
    Resultados->installEventFilter(this);
    SearchBox1->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(Pausa);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(SearchBox1, 1);
    arriba->addWidget(Buscando);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(TSTodo);
    izquierda->addSpacing(8);
    for (QCheckBox* tipo : {TSFunciones, TSClientes, TSNotas, TsProductos})
        izquierda->addWidget(tipo);
    izquierda->addStretch();
    auto* abajo = new QHBoxLayout;
    abajo->addLayout(izquierda);
    abajo->addWidget(Resultados, 1);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(14, 14, 14, 14);
    columna->addLayout(arriba);
    columna->addLayout(abajo, 1);

    // The window is a child widget, where window opacity has no effect, so the fade works through
    // a graphics effect. setGraphicsEffect makes the window its owner, and Desvanecer fetches it
    // back from there.
    auto* efecto = new QGraphicsOpacityEffect(this);
    efecto->setOpacity(Opacidad);
    setGraphicsEffect(efecto);
    desvanecido_ = new QVariantAnimation(this);
    desvanecido_->setDuration(Desvanecido);
    connect(desvanecido_, &QVariantAnimation::valueChanged, this,
            [efecto](const QVariant& valor) { efecto->setOpacity(valor.toReal()); });
    connect(desvanecido_, &QVariantAnimation::finished, this, [this] {
        // Both fades end here, but only the one towards 0 may hide the window. Hiding waits for
        // the end so that the fade can be seen.
        if (desvanecido_->endValue().toReal() == 0)
            hide();
    });

    connect(SearchBox1, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // What a superseded word still finds is not added.
        if (worker_ && worker_->Palabra() != texto)
            DetenerBusqueda();
        Timer1->start();
    });
    connect(TSTodo, &QCheckBox::toggled, this, [this](bool prendido) { TSTodoChange(prendido); });
    for (QCheckBox* tipo : tipos_)
        connect(tipo, &QCheckBox::toggled, this, [this, tipo](bool prendido) { TipoChange(tipo, prendido); });
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmBuscar::Timer1Timer));
    connect(Resultados, &QTreeWidget::itemDoubleClicked, this, ui::guarded(this, &TFrmBuscar::AbrirSeleccionado));
}

// Deleting the worker waits for its thread, so the thread has ended while the window and its child
// widgets still exist.
TFrmBuscar::~TFrmBuscar()
{
    DetenerBusqueda();
    worker_.reset();
    if (FrmBuscar == this)
        FrmBuscar = nullptr;
}

void TFrmBuscar::Mostrar()
{
    // Clearing a box that held text emits textChanged, which restarts Timer1; it then finds an
    // empty word and starts nothing.
    SearchBox1->clear();
    Resultados->clear();
    IndicadorPrendido(false);
    Centrar();
    show();
    raise();
    Desvanecer(true);
    SearchBox1->setFocus();
}

// Disabling a toggle does not change its state, so no toggled signal comes of it and the running
// search is not restarted.
void TFrmBuscar::IndicadorPrendido(bool Valor)
{
    Buscando->Prender(Valor);
    // "Productos" stays free while a search runs.
    TSTodo->setEnabled(!Valor);
    for (QCheckBox* tipo : tipos_) {
        if (tipo != TsProductos)
            tipo->setEnabled(!Valor);
    }
}

void TFrmBuscar::CerrarVentanaBusqueda()
{
    // The fade only begins here; the window stays visible until it ends, while the lines below
    // already empty it.
    Desvanecer(false);
    if (worker_)
        worker_->Detener();
    Resultados->clear();
    // Emptying the box also calls DetenerBusqueda through textChanged, which outdates numero_.
    // This follows the clearing of the tree with no queued call in between, so no late batch
    // reaches the deleted heading.
    SearchBox1->clear();
}

void TFrmBuscar::TSTodoChange(bool prendido)
{
    if (prendido) {
        // Each toggle that changes comes back through TipoChange, which restarts Timer1. The many
        // restarts still end in one search.
        for (QCheckBox* tipo : tipos_)
            tipo->setChecked(true);
    } else if (!DesdeOtro) {
        for (QCheckBox* tipo : tipos_)
            tipo->setChecked(false);
    }
    DesdeOtro = false;
    Timer1->start();
}

void TFrmBuscar::TipoChange(QCheckBox*, bool prendido)
{
    DesdeOtro = true;
    if (!prendido)
        TSTodo->setChecked(false);
    // Only the switch-off just made is "from another": a later one by hand switches every kind.
    DesdeOtro = false;
    Timer1->start();
}

// Asks the worker to stop without waiting for it. Calls already queued would still arrive, so the
// number moves on as well.
void TFrmBuscar::DetenerBusqueda()
{
    if (worker_)
        worker_->Detener();
    ++numero_; // what it still sends is dropped
}

// The order matters: the old thread has ended before the tree is emptied, and the heading pointer
// is dropped with the items it pointed into.
void TFrmBuscar::Timer1Timer()
{
    Timer1->stop();
    DetenerBusqueda();
    worker_.reset(); // waits until it has ended
    Resultados->clear();
    encabezadoActual_ = nullptr;
    IndicadorPrendido(false);
    IniciarBusqueda();
}

void TFrmBuscar::IniciarBusqueda()
{
    const QString palabra = SearchBox1->text();
    // With an empty word the window stays as Timer1Timer left it: no results, no worker, indicator
    // off.
    if (palabra.isEmpty())
        return;
    core::TTiposBuscados tipos;
    tipos.Funciones = TSFunciones->isChecked();
    tipos.Clientes = TSClientes->isChecked();
    tipos.Notas = TSNotas->isChecked();
    tipos.Productos = TsProductos->isChecked();
    // The number is set before the worker gets it, so the two agree from the first call. The first
    // search of a window runs as 2: DetenerBusqueda made it 1.
    ++numero_;
    worker_ = std::make_unique<core::TBuscar>(numero_, palabra, tipos);
    // The worker emits from its own thread, and widgets may be touched only on the interface
    // thread, hence the queued connections. They are made before start so that no heading is
    // missed.
    connect(worker_.get(), &core::TBuscar::Encabezado, this, &TFrmBuscar::AgregarEncabezado, Qt::QueuedConnection);
    connect(worker_.get(), &core::TBuscar::Entradas, this, &TFrmBuscar::AgregarEntradas, Qt::QueuedConnection);
    connect(worker_.get(), &core::TBuscar::Terminada, this, &TFrmBuscar::BusquedaTerminada, Qt::QueuedConnection);
    IndicadorPrendido(true);
    worker_->start();
}

// The heading becomes the parent of the batches that follow. Queued calls from one thread arrive
// in the order sent, so a batch finds its own heading here.
void TFrmBuscar::AgregarEncabezado(int numero, int tipo)
{
    if (numero != numero_)
        return;
    encabezadoActual_ = new QTreeWidgetItem(Resultados, {core::EncabezadoDe(TTipoDeResultado(tipo))});
    QFont negrita = encabezadoActual_->font(0);
    negrita.setBold(true);
    encabezadoActual_->setFont(0, negrita);
}

void TFrmBuscar::AgregarEntradas(int numero, const QList<TResultadoDeBusqueda>& entradas)
{
    if (numero != numero_ || !encabezadoActual_)
        return;
    // The entries are built without a parent and added in one call, so the tree is updated once
    // per batch and not once per row.
    QList<QTreeWidgetItem*> hijos;
    hijos.reserve(entradas.size());
    for (const TResultadoDeBusqueda& r : entradas) {
        auto* item = new QTreeWidgetItem({r.Texto});
        item->setData(0, RolTipo, int(r.Tipo));
        item->setData(0, RolClave, r.Clave);
        hijos << item;
    }
    encabezadoActual_->addChildren(hijos);
}

void TFrmBuscar::BusquedaTerminada(int numero, int entradas)
{
    if (numero != numero_)
        return;
    IndicadorPrendido(false);
    // 22 entries open the headings and 23 leave them closed; -1, a failed search, also leaves them
    // closed.
    if (entradas >= 0 && entradas < EntradasAbiertas)
        Resultados->expandAll();
}

void TFrmBuscar::AbrirSeleccionado()
{
    const QTreeWidgetItem* item = Resultados->currentItem();
    if (!item || !item->data(0, RolTipo).isValid())
        return; // a heading, or nothing chosen
    // Kind and key are copied out first, since closing the window deletes the item. If the opening
    // throws, the close is skipped and the results stay on show.
    const auto tipo = TTipoDeResultado(item->data(0, RolTipo).toInt());
    const int clave = item->data(0, RolClave).toInt();
    core::AbrirResultado(tipo, clave);
    CerrarVentanaBusqueda();
}

// Returning true ends the key here. Down moves from the box into the tree and chooses the first
// heading if nothing is current; Return in the tree opens the current entry.
bool TFrmBuscar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            CerrarVentanaBusqueda();
            return true;
        }
        if (objeto == SearchBox1 && tecla == Qt::Key_Down) {
            Resultados->setFocus();
            if (!Resultados->currentItem() && Resultados->topLevelItemCount() > 0)
                Resultados->setCurrentItem(Resultados->topLevelItem(0));
            return true;
        }
        if (objeto == Resultados && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            ui::guard(this, [this] { AbrirSeleccionado(); });
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Catches Escape when the focus is on neither the box nor the tree, for instance on a toggle that
// passes the key up.
void TFrmBuscar::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        CerrarVentanaBusqueda();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TFrmBuscar::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    Centrar();
    SearchBox1->setFocus();
}

void TFrmBuscar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(palette().color(QPalette::Window));
    // The half-pixel inset puts the one-pixel outline on whole pixels inside the window, so it is
    // neither blurred nor cut.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// Positions are relative to the parent: in one of 1200 by 800 the window goes to 275, 139. Without
// a parent it stays where it is.
void TFrmBuscar::Centrar()
{
    if (const QWidget* principal = parentWidget())
        move((principal->width() - width()) / 2, (principal->height() - height()) / 2);
}

void TFrmBuscar::Desvanecer(bool mostrar)
{
    auto* efecto = static_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    desvanecido_->stop();
    // Starts from the opacity reached so far, so reopening during a fade-out turns it round
    // without a jump. A fade stopped midway does not emit finished, so it cannot hide the window.
    desvanecido_->setStartValue(efecto->opacity());
    desvanecido_->setEndValue(mostrar ? Opacidad : 0.0);
    desvanecido_->start();
}
