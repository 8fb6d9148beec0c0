/*
 * Lists the offers that have not expired with the detail lines of the current one, and captures
 * new offers in a panel that stays hidden until it is asked for. Scrolling the offers rereads the
 * detail through leerDetalle. During capture a product enters by typed code or from the finder, is
 * looked up, and joins prodsgrid with its quantity. Saving converts the boxes and that list into
 * one TOferta, hands it to GuardadoOferta, rereads the offers and clears the panel. Deleting goes
 * through the same class and also rereads.
 */
#include "products/Ofertas.h"

#include "core/Escritorio.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/BusquedaProductos.h"
#include "products/BuscaProductos.h"
#include "platform/ui/ListControls.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"
#include "products/GuardadoOferta.h"
#include "products/ListaDeProductos.h"
#include "products/LlamadoresDelBuscador.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

// Set by the constructor and cleared by the destructor, so it is null while no offers screen has
// been created.
TFrmOfertas* FrmOfertas = nullptr;

TFrmOfertas::TFrmOfertas(QWidget* parent)
    : QWidget(parent)
    , QOfertas(ConexionPrincipal())
    , QDetalle(ConexionPrincipal())
    , enlaceOfertas_(QOfertas)
    , enlaceDetalle_(QDetalle)
{
    setObjectName(QStringLiteral("FrmOfertas"));
    setWindowTitle(QStringLiteral("Ofertas"));
    setMinimumSize(1000, 600);

    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    BtnAgregar = ui::pushButton(this, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    barra->addWidget(BtnAgregar);
    barra->addStretch(1);
    raiz->addLayout(barra);

    auto* cuerpo = new QHBoxLayout;
    raiz->addLayout(cuerpo, 1);

    auto* listas = new QVBoxLayout;
    DBGrid1 = ui::tableView(this, QStringLiteral("DBGrid1"), 20);
    listas->addWidget(DBGrid1, 3);
    listas->addWidget(new QLabel(QStringLiteral("Detalles"), this));
    DBGrid2 = ui::tableView(this, QStringLiteral("DBGrid2"), 20);
    listas->addWidget(DBGrid2, 2);
    cuerpo->addLayout(listas, 1);

    // The capture boxes are all children of this panel, so showing or hiding it switches the whole
    // capture at once.
    Pno = new QWidget(this);
    Pno->setObjectName(QStringLiteral("Pno"));
    auto* captura = new QGridLayout(Pno);
    FechaInicio = ui::dateEdit(Pno, QStringLiteral("FechaInicio"));
    FechaFinal = ui::dateEdit(Pno, QStringLiteral("FechaFinal"));
    captura->addWidget(new QLabel(QStringLiteral("Fecha Inicio:"), Pno), 0, 0);
    captura->addWidget(FechaInicio, 0, 1);
    captura->addWidget(new QLabel(QStringLiteral("Fecha Final:"), Pno), 0, 2);
    captura->addWidget(FechaFinal, 0, 3);
    Edit7 = ui::lineEdit(Pno, QStringLiteral("Edit7"));
    BtnBuscar = ui::pushButton(Pno, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar"));
    Label24 = new QLabel(Pno);
    Label24->setObjectName(QStringLiteral("Label24"));
    captura->addWidget(new QLabel(QStringLiteral("Código"), Pno), 1, 0);
    captura->addWidget(Edit7, 1, 1);
    captura->addWidget(BtnBuscar, 1, 2);
    captura->addWidget(Label24, 1, 3);
    Edit1 = ui::lineEdit(Pno, QStringLiteral("Edit1"));
    FiltroNumerico(Edit1);
    BtnAgregar2 = ui::pushButton(Pno, QStringLiteral("BtnAgregar2"), QStringLiteral("Agregar"));
    captura->addWidget(new QLabel(QStringLiteral("Cantidad"), Pno), 2, 0);
    captura->addWidget(Edit1, 2, 1);
    captura->addWidget(BtnAgregar2, 2, 2);
    prodsgrid = new TListaDeProductos(true, Pno);
    captura->addWidget(prodsgrid, 3, 0, 1, 4);
    BtnLimpiar = ui::pushButton(Pno, QStringLiteral("BtnLimpiar"), QStringLiteral("Limpiar"));
    captura->addWidget(BtnLimpiar, 4, 3, Qt::AlignRight);
    Edit2 = ui::lineEdit(Pno, QStringLiteral("Edit2"));
    captura->addWidget(new QLabel(QStringLiteral("Cantidad General"), Pno), 5, 0);
    captura->addWidget(Edit2, 5, 1);
    auto* nota = new QLabel(
        QStringLiteral("(Oferta por cantidad de productos, dejar en blanco para cantidad x productos)"), Pno);
    nota->setWordWrap(true);
    captura->addWidget(nota, 5, 2, 1, 2);
    Edit3 = ui::lineEdit(Pno, QStringLiteral("Edit3"));
    captura->addWidget(new QLabel(QStringLiteral("Descuento"), Pno), 6, 0);
    auto* descuento = new QHBoxLayout;
    descuento->addWidget(new QLabel(QStringLiteral("$"), Pno));
    descuento->addWidget(Edit3);
    captura->addLayout(descuento, 6, 1);
    Edit4 = ui::lineEdit(Pno, QStringLiteral("Edit4"));
    // Lets in digits or nothing at all, so a sign or a decimal point cannot be typed.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit4));
    captura->addWidget(new QLabel(QStringLiteral("Prioridad"), Pno), 7, 0);
    captura->addWidget(Edit4, 7, 1);
    BtnGuardar = ui::pushButton(Pno, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    captura->addWidget(BtnGuardar, 8, 3, Qt::AlignRight);
    captura->setRowStretch(3, 1);
    captura->setColumnStretch(3, 1);
    cuerpo->addWidget(Pno, 1);

    BtnBorrar = ui::pushButton(this, QStringLiteral("BtnBorrar"), QStringLiteral("Borrar"));
    auto* lateral = ui::toolPanel(this, {BtnBorrar});
    SvProdTools = lateral->tools();
    cuerpo->addWidget(lateral);

    // Id is selected although the grid does not show it: the detail query, the locate after a save
    // and the delete all take it from the current row. The condition's `hoy` parameter is bound in
    // leerOfertas.
    QOfertas.setSql(QStringLiteral("SELECT Id, FechaInicio, FechaFinal, Descuento, Cantidad, Prioridad "
                                   "FROM Tbl_App_SaldosOfertas WHERE ") + CondicionOfertaNoVencida()
                    + QStringLiteral(" ORDER BY FechaInicio"));
    // The left join keeps a line whose product is no longer in the catalogue; its name then comes
    // back null.
    QDetalle.setSql(QStringLiteral("SELECT K.Producto, P.Nombre, K.Cantidad FROM tbl_app_kardexofertas AS K "
                                   "LEFT JOIN tbl_app_productos AS P ON P.Id = K.Producto WHERE K.Saldo = :saldo "
                                   "ORDER BY K.Id"));
    leerOfertas();
    enlaceOfertas_.bindGrid(DBGrid1, {QStringLiteral("FechaInicio"), QStringLiteral("FechaFinal"), QStringLiteral("Descuento"),
                                      QStringLiteral("Cantidad"), QStringLiteral("Prioridad")});
    // Columns 0 and 1 are FechaInicio and FechaFinal in the order bound just above; reordering
    // that list means changing these indexes too.
    for (int c : {0, 1})
        DBGrid1->setItemDelegateForColumn(c, new TDelegadoFecha(DBGrid1));
    ui::DataBinder::setMoneyFields(DBGrid1, {QStringLiteral("Descuento")});
    enlaceDetalle_.bindGrid(DBGrid2, {QStringLiteral("Producto"), QStringLiteral("Nombre"), QStringLiteral("Cantidad")});
    ui::keepColumnWidths(DBGrid1);
    ui::keepColumnWidths(DBGrid2, {{1, 300}});
    // Connected after the first read of the offers, so the detail of the initial row is loaded by
    // the explicit call that follows.
    connect(&QOfertas, &db::Dataset::scrolled, this, ui::guarded(this, &TFrmOfertas::leerDetalle));
    leerDetalle();
    Pno->hide();

    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmOfertas::AcAgregarExecute));
    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TFrmOfertas::AcBuscarExecute));
    connect(BtnAgregar2, &QPushButton::clicked, this, ui::guarded(this, &TFrmOfertas::AcAgregar2Execute));
    connect(BtnLimpiar, &QPushButton::clicked, this, ui::guarded(this, &TFrmOfertas::BtnLimpiarClick));
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmOfertas::BtnGuardarClick));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmOfertas::BtnBorrarClick));
    connect(Edit7, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmOfertas::Edit7Enter));
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmOfertas::AcAgregar2Execute));
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // The shortcut answers only while the focus is in this screen or one of its children, which
    // leaves F4 free for other windows.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, ui::guarded(this, &TFrmOfertas::AcBuscarExecute));

    FrmOfertas = this;
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmOfertas::~TFrmOfertas()
{
    // A screen created later may have taken the pointer over; closing the older one must not clear
    // it.
    if (FrmOfertas == this)
        FrmOfertas = nullptr;
    core::MdiChildDestruido(this);
}

void TFrmOfertas::leerOfertas()
{
    QOfertas.close();
    // The current moment is bound again on every read, so an offer that has expired since the last
    // one drops out of the list.
    QOfertas.setParam(QStringLiteral("hoy"), ParametrosOfertaNoVencida(QDateTime::currentDateTime()).value(QStringLiteral("hoy")));
    QOfertas.open();
}

void TFrmOfertas::leerDetalle()
{
    QDetalle.close();
    // With the offers closed a null is bound; no Saldo equals null, so the detail comes back empty
    // instead of showing the lines of an earlier offer.
    QDetalle.setParam(QStringLiteral("saldo"), QOfertas.isActive() ? QOfertas.fieldByName(QStringLiteral("Id")).value() : QVariant());
    QDetalle.open();
}

void TFrmOfertas::AcAgregarExecute()
{
    Pno->show();
    Edit7->setFocus();
}

void TFrmOfertas::AcBuscarExecute()
{
    // The finder receives this screen along with the caller kind, and the choice comes back
    // through ProductoElegido. Without a finder the request does nothing.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(LlamadorOfertas, this);
}

void TFrmOfertas::ProductoElegido(int id, const QString& nombre)
{
    // Setting the text from code does not emit returnPressed, so Edit7Enter does not run and the
    // name is filled in here.
    Edit7->setText(QString::number(id));
    Label24->setText(nombre);
    Edit1->setFocus();
}

void TFrmOfertas::Edit7Enter()
{
    // Enter on a blank box opens the finder instead of reporting a missing product.
    if (Edit7->text().trimmed().isEmpty()) {
        AcBuscarExecute();
        return;
    }
    const auto producto = ProductoPorCodigo(ConexionPrincipal(), Edit7->text());
    if (!producto) {
        ui::ShowMessage(QString::fromUtf8(MensajeNoExisteProducto));
        Edit7->setFocus();
        // With the whole code selected, the next one typed replaces it.
        Edit7->selectAll();
        return;
    }
    Label24->setText(producto->Nombre);
    Edit1->setFocus();
}

void TFrmOfertas::AcAgregar2Execute()
{
    // Looked up again because the code can be edited after Enter, or the button pressed without
    // Enter at all; the name in Label24 is no proof of what the box holds now.
    const auto producto = ProductoPorCodigo(ConexionPrincipal(), Edit7->text());
    if (!producto) {
        ui::ShowMessage(QString::fromUtf8(MensajeNoExisteProducto));
        Edit7->setFocus();
        return;
    }
    // The list gets the Id that was found, not the typed text, while the quantity goes in as text
    // and is converted only on saving.
    prodsgrid->Agregar(producto->Id, producto->Nombre, Edit1->text());
    Edit7->clear();
    Edit1->clear();
    Label24->clear();
    Edit7->setFocus();
}

void TFrmOfertas::BtnLimpiarClick()
{
    prodsgrid->Limpiar();
}

void TFrmOfertas::BtnGuardarClick()
{
    // Every value is read before anything is written: a bad one stops the save with its message.
    TOferta oferta;
    oferta.FechaInicio = FechaInicio->date();
    oferta.FechaFinal = FechaFinal->date();
    oferta.Descuento = text::StrToFloat(Edit3->text());
    // Blank becomes 0, which stands for quantities per product, as the note beside the box says;
    // "3" becomes a general quantity of 3.
    oferta.Cantidad = text::Trim(Edit2->text()).isEmpty() ? 0 : text::StrToFloat(Edit2->text());
    oferta.Prioridad = text::StrToInt(Edit4->text());
    for (const auto& renglon : prodsgrid->Renglones())
        oferta.Lineas << TLineaDeOferta{text::StrToInt(renglon.Codigo), text::StrToFloat(renglon.Cantidad)};
    const int id = GuardadoOferta(ConexionPrincipal()).Guardar(oferta);
    // The new row is not in the dataset already open, so the reread has to come before the locate
    // that makes it current.
    leerOfertas();
    QOfertas.locate(QStringLiteral("Id"), id);
    // Reached only when nothing above has thrown, so a failed save leaves the panel open with what
    // was typed.
    reiniciarCaptura();
}

void TFrmOfertas::reiniciarCaptura()
{
    Pno->hide();
    prodsgrid->Limpiar();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    // Both dates go back to today, so the next capture does not inherit the range of the offer
    // just saved.
    FechaInicio->setDate(QDate::currentDate());
    FechaFinal->setDate(QDate::currentDate());
}

void TFrmOfertas::BtnBorrarClick()
{
    // The tool panel closes first, whether or not the deletion goes ahead.
    SvProdTools->hide();
    // There is no Id to delete when the list is closed or has no current row.
    if (!QOfertas.isActive() || QOfertas.currentRow() < 0)
        return;
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer borrar la oferta?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    GuardadoOferta(ConexionPrincipal()).Borrar(static_cast<int>(QOfertas.fieldByName(QStringLiteral("Id")).asInteger()));
    leerOfertas();
}
