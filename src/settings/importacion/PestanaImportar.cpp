/*
 * Runs one import tab, for products or clients, from opening the workbook to the final message.
 * Opening a file or choosing a sheet puts the sheet in the grid and its column names in one list
 * per field, preselected from the remembered mapping. Accepting turns the lists back into a
 * mapping, checks it, asks twice and starts the run, which reads the whole sheet before it writes.
 * The titles, lists and clear buttons are parallel to the definition's fields, so one index serves
 * all four. While a run is under way the tab is marked busy, because reading lets pending events
 * through.
 */
#include "settings/importacion/PestanaImportar.h"

#include "core/Conexiones.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "settings/importacion/ImportacionClientes.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace zant::settings {

// The sheet shown read-only in the tab's grid.
class TModeloHojaImportar : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shares the sheet with the tab rather than copying it, so the grid's rows stay valid even
    // after the tab lets go of its own pointer. The swap sits between the reset calls because the
    // row and column counts change with it; a null sheet empties the grid.
    void Mostrar(std::shared_ptr<const files::WorkbookSheet> hoja)
    {
        beginResetModel();
        hoja_ = std::move(hoja);
        endResetModel();
    }
    // The table is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() || !hoja_ ? 0 : int(hoja_->rows.size()); }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() || !hoja_ ? 0 : int(hoja_->columns.size()); }
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        if (rol != Qt::DisplayRole || !hoja_) return {};
        return hoja_->text(indice.row(), indice.column());
    }
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override
    {
        if (rol != Qt::DisplayRole || !hoja_ || orientacion != Qt::Horizontal) return QAbstractTableModel::headerData(seccion, orientacion, rol);
        return hoja_->columns.value(seccion);
    }

private:
    std::shared_ptr<const files::WorkbookSheet> hoja_;
};

namespace {

constexpr char MensajeNoSeAbre[] = "No se puede abrir el archivo %1 por favor revisa que este en el formato correcto. Gracias!";
constexpr char ColorRojo[] = "background-color: rgb(255, 151, 151);";
constexpr char ColorAmarillo[] = "background-color: rgb(255, 255, 187);";

// The second question is asked only after a Yes to the first; any other answer to either one stops
// the run.
bool SiDosVeces(const QString& primera, const QString& segunda)
{
    return ui::MessageDlg(primera, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes &&
           ui::MessageDlg(segunda, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

// The two questions of each mode, tab by tab.
struct TPreguntas
{
    const char* Primera;
    const char* Segunda;
};

// The texts are UTF-8 literals, so callers convert them with fromUtf8. A new mode needs its own
// case here, or it falls through to the empty pair at the end.
TPreguntas PreguntasDe(bool productos, TModoImportacion modo)
{
    switch (modo) {
    case TModoImportacion::BorrarTodo:
        return productos ? TPreguntas{"Has seleccionado la opción de borrar todo lo existente y cargar el catálogo completo, estas seguro de querer hacerlo?",
                                      "Segunda Confirmación: Se borrarán todos los productos actuales y se cargaran nuevos, estas de acuerdo?"}
                         : TPreguntas{"Has seleccionado la opción de borrar todos los clientes existentes y cargar el catálogo completo, estas seguro de querer hacerlo?",
                                      "Segunda Confirmación: Se borrarán todos los clientes actuales y se cargaran nuevos, estas de acuerdo?"};
    case TModoImportacion::Actualizar:
        return productos ? TPreguntas{"Ten en cuenta que si tus códigos no estan bien organizados en tu hoja de excel, tu catálogo puede dañarse, por favor has un respaldo antes de realizar esta operación. ¿Estas seguro de querer hacerlo?",
                                      "Segunda Confirmación: Si no has hecho respaldo de tu información tu catálogo puede dañarse, estas de acuerdo?"}
                         : TPreguntas{"Has seleccionado la opción de actualizar todos los clientes existentes, estas seguro de querer hacerlo?",
                                      "Segunda Confirmación: Se actualizarán todos los datos de los clientes existentes y se agregarán los que no existen, estas de acuerdo?"};
    case TModoImportacion::AgregarTodos:
        return productos ? TPreguntas{"Has seleccionado la opción de agregar todo como producto nuevo, estas seguro?",
                                      "Segunda Confirmación: Todos los productos se crearán como nuevos, estas de acuerdo?"}
                         : TPreguntas{"Has seleccionado la opción de agregar todos los clientes del archivo como nuevos, estas seguro de querer hacerlo?",
                                      "Segunda Confirmación: Se Agregaran todos los clientes, si los clientes ya existen habrá duplicidades, estas de acuerdo?"};
    }
    return {};
}

} // namespace

// Creates the widgets first and connects the main buttons last. The field loop must come before
// the colouring and the first mode selection, since both look up titles and lists by field index.
TPestanaImportar::TPestanaImportar(TDefinicionPestana definicion, QWidget* parent)
    : QWidget(parent), definicion_(std::move(definicion))
{
    auto* raiz = new QVBoxLayout(this);

    auto* archivo = new QHBoxLayout;
    archivo->addWidget(ui::label(this, QStringLiteral("Seleccionar Archivo (Excel en formato 97-2003 .xls):")));
    BtnBuscar = ui::pushButton(this, definicion_.Buscar, QStringLiteral("Buscar..."));
    archivo->addWidget(BtnBuscar);
    archivo->addSpacing(20);
    archivo->addWidget(ui::label(this, QStringLiteral("Selecciona la hoja:")));
    LstHojas = ui::comboBox(this, definicion_.Hojas);
    LstHojas->setMinimumWidth(220);
    archivo->addWidget(LstHojas);
    archivo->addStretch(1);
    raiz->addLayout(archivo);

    auto* centro = new QHBoxLayout;
    DBGrid = ui::tableView(this, definicion_.Rejilla);
    // The grid is the model's parent, so the model is destroyed with it.
    modelo_ = new TModeloHojaImportar(DBGrid);
    DBGrid->setModel(modelo_);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    centro->addWidget(DBGrid, 1);

    auto* panel = ui::groupBox(this, definicion_.Productos ? QStringLiteral("PnlColumnas") : QStringLiteral("PnlColumnasClientes"),
                               QStringLiteral("Seleccionar las columnas para cada uno de los campos"));
    auto* capaPanel = new QVBoxLayout(panel);
    auto* desplazable = new QScrollArea(panel);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    auto* campos = new QWidget(desplazable);
    auto* rejilla = new QGridLayout(campos);
    rejilla->setVerticalSpacing(3);
    for (const TCampoDeImportacion& campo : definicion_.Campos) {
        const int n = int(Listas.size());
        // Two fields go side by side, each taking two grid rows: the title above, the list and its
        // button below. For n = 3 the title is at row 2, column 3, the list at row 3, column 3,
        // and the button at row 3, column 4. Column 2 is left free as the gap between the pairs.
        const int renglon = n / 2 * 2, columna = n % 2 * 3;
        QLabel* titulo = ui::label(campos, QString::fromUtf8(campo.Titulo), QStringLiteral("Lbl") + QString::fromLatin1(campo.Lista));
        titulo->setWordWrap(true);
        QComboBox* lista = ui::comboBox(campos, QString::fromLatin1(campo.Lista));
        lista->setMinimumWidth(150);
        QPushButton* x = ui::nonDefaultButton(campos, QString::fromLatin1(campo.Boton), QStringLiteral("X"));
        x->setFixedWidth(26);
        rejilla->addWidget(titulo, renglon, columna, 1, 2);
        rejilla->addWidget(lista, renglon + 1, columna);
        rejilla->addWidget(x, renglon + 1, columna + 1);
        Titulos << titulo;
        Listas << lista;
        BotonesX << x;
        // Index -1 selects nothing, so the field's text becomes empty and the cell reader treats
        // the field as not mapped.
        connect(x, &QPushButton::clicked, lista, [lista] { lista->setCurrentIndex(-1); });
    }
    rejilla->setColumnMinimumWidth(2, 12);
    // rowCount() is the first row after the last one used; giving it the stretch packs the fields
    // at the top instead of spreading them.
    rejilla->setRowStretch(rejilla->rowCount(), 1);
    desplazable->setWidget(campos);
    capaPanel->addWidget(desplazable);
    if (!definicion_.Productos) {
        auto* leyenda = new QHBoxLayout;
        for (const auto& [color, texto] : {std::pair{"red", "Campos Obligatorios"}, std::pair{"black", "Campos Opcionales"}}) {
            auto* cuadro = new QLabel(panel);
            cuadro->setFixedSize(12, 12);
            cuadro->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(color)));
            leyenda->addWidget(cuadro);
            leyenda->addWidget(ui::label(panel, QString::fromLatin1(texto)));
            leyenda->addSpacing(16);
        }
        leyenda->addStretch(1);
        capaPanel->addLayout(leyenda);
    }
    centro->addWidget(panel, 1);
    raiz->addLayout(centro, 1);

    auto* modos = new QHBoxLayout;
    auto* grupo = new QButtonGroup(this);
    for (qsizetype i = 0; i < definicion_.Modos.size(); ++i) {
        QRadioButton* modo = ui::radioButton(this, definicion_.NombresDeModos.value(i), definicion_.Modos[i]);
        grupo->addButton(modo);
        modos->addWidget(modo);
        RbModos << modo;
        // A mode change toggles two buttons, the one released and the one pressed; reacting only
        // to the pressed one gives a single call per change.
        connect(modo, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) ModoCambiado();
        });
    }
    modos->addStretch(1);
    BtnAceptar = ui::pushButton(this, definicion_.Aceptar, QStringLiteral("Aceptar"));
    modos->addWidget(BtnAceptar);
    raiz->addLayout(modos);
    Barra = new QProgressBar(this);
    Barra->setObjectName(definicion_.Barra);
    Barra->setValue(0);
    raiz->addWidget(Barra);

    // The mandatory fields' labels are red; the product name's list is painted too.
    const QStringList obligatorios = definicion_.Productos ? QStringList{"NombreProducto", "Precio1", "CodigoBarras"} : QStringList{"TxtCNombre"};
    // Each name must be the Columna of a field in the definition, since Indice answers -1 for an
    // unknown one and that is no valid position in Titulos.
    for (const QString& columna : obligatorios) Titulos[Indice(columna.toLatin1().constData())]->setStyleSheet(QStringLiteral("color: red;"));
    if (definicion_.Productos) Listas[Indice("NombreProducto")]->setStyleSheet(QString::fromLatin1(ColorRojo));
    // Checking the button fires its toggled signal, so ModoCambiado sets the initial look of the
    // tab here.
    RbModos.first()->setChecked(true);

    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TPestanaImportar::AcBuscarExecute));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // LstHojasChange can move the selection itself without being called again.
    connect(LstHojas, &QComboBox::activated, this, ui::guarded(this, [this](int) { LstHojasChange(); }));
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, &TPestanaImportar::AcAceptarExecute));
}

TPestanaImportar::~TPestanaImportar() = default;

int TPestanaImportar::Indice(const char* columna) const
{
    for (std::size_t i = 0; i < definicion_.Campos.size(); ++i)
        if (qstrcmp(definicion_.Campos[i].Columna, columna) == 0) return int(i);
    return -1;
}

// Adjusts the look of the fields to the mode and leaves their chosen columns alone. It relies on
// the new button being checked already, because it asks Modo for the answer.
void TPestanaImportar::ModoCambiado()
{
    const TModoImportacion modo = Modo();
    if (definicion_.Productos) {
        QComboBox* codigo = Listas[Indice("CodigoBarras")];
        if (modo == TModoImportacion::BorrarTodo) codigo->setStyleSheet(QString::fromLatin1(ColorAmarillo));
        if (modo == TModoImportacion::AgregarTodos) codigo->setStyleSheet(QString::fromLatin1(ColorRojo));
        const int id = Indice("IDInterno");
        // Hiding the field does not clear it: a column chosen earlier stays in the list, and
        // MapeoDeLasListas still includes it.
        for (QWidget* w : std::initializer_list<QWidget*>{Titulos[id], Listas[id], BotonesX[id]}) w->setVisible(modo == TModoImportacion::Actualizar);
    } else {
        // Red only in update mode, the one mode where AcAceptarExecute insists on the client's id
        // column.
        Titulos[Indice("TxtCId")]->setStyleSheet(modo == TModoImportacion::Actualizar ? QStringLiteral("color: red;") : QString());
    }
}

// Reads the mode from the position of the checked button. value() gives null for a position that
// does not exist, so a definition with fewer buttons still gets an answer, Actualizar.
TModoImportacion TPestanaImportar::Modo() const
{
    if (RbModos.value(1) && RbModos[1]->isChecked()) return TModoImportacion::BorrarTodo;
    if (RbModos.value(2) && RbModos[2]->isChecked()) return TModoImportacion::AgregarTodos;
    return TModoImportacion::Actualizar;
}

// Opens a workbook and shows its first sheet. Cancelling the dialog changes nothing; once a file
// is chosen, the previous workbook, sheet and lists are dropped before the new one is tried, so a
// failed opening leaves the tab empty rather than showing old rows.
void TPestanaImportar::AcBuscarExecute()
{
    const auto ruta = ui::openFileDialog(QString(), QStringLiteral("Excel Formato 97-2003 .xls|*.xls"));
    if (!ruta) return;
    libro_.reset();
    hoja_.reset();
    indiceHoja_ = -1;
    modelo_->Mostrar(nullptr);
    LstHojas->clear();
    for (QComboBox* lista : Listas) lista->clear();
    try {
        libro_ = std::make_unique<files::Workbook>(*ruta);
        if (libro_->sheetNames().isEmpty()) throw files::WorkbookError(QStringLiteral("El libro %1 no tiene hojas.").arg(*ruta));
        // The first sheet is read inside the try, so a workbook that opens but whose first sheet
        // cannot be read gets the same message as one that does not open.
        hoja_ = std::make_shared<const files::WorkbookSheet>(libro_->readSheet(0));
        // Matches the selection made below, so LstHojasChange finds the sheet already loaded and
        // does not read it a second time.
        indiceHoja_ = 0;
    } catch (const files::WorkbookError&) {
        libro_.reset();
        ui::ShowMessage(QString::fromUtf8(MensajeNoSeAbre).arg(*ruta));
        // Rethrowing ends the method before the lists are filled, and hands the original error on
        // to the guarded slot.
        throw;
    }
    LstHojas->addItems(libro_->sheetNames());
    LstHojas->setCurrentIndex(0);
    LstHojasChange();
}

// Loads the selected sheet if it is not the current one, then refills the grid and the field
// lists. Choices made by hand for the previous sheet are replaced by the remembered mapping.
void TPestanaImportar::LstHojasChange()
{
    if (!libro_ || LstHojas->currentIndex() < 0) return;
    // A sheet that cannot be read leaves the lists as they were.
    if (LstHojas->currentIndex() != indiceHoja_) {
        const int elegida = LstHojas->currentIndex();
        // The selection goes back to the loaded sheet before the read. Going from sheet 0 to sheet
        // 2, the list shows 0 while 2 is read and moves to 2 afterwards; if the read throws, the
        // list, hoja_ and indiceHoja_ still agree on 0.
        LstHojas->setCurrentIndex(indiceHoja_);
        hoja_ = std::make_shared<const files::WorkbookSheet>(libro_->readSheet(elegida));
        indiceHoja_ = elegida;
        LstHojas->setCurrentIndex(elegida);
    }
    modelo_->Mostrar(hoja_);
    const TMapeo recordado = MapeoRecordado(core::Conexion(core::CnnPrincipal));
    for (qsizetype i = 0; i < Listas.size(); ++i) {
        QComboBox* lista = Listas[i];
        lista->clear();
        lista->addItems(hoja_->columns);
        // A remembered column that this sheet lacks gives -1 and leaves the field unassigned. When
        // two columns share a name, the first is selected.
        lista->setCurrentIndex(int(hoja_->columns.indexOf(recordado.value(QString::fromLatin1(definicion_.Campos[std::size_t(i)].Columna)))));
    }
}

// Every field gets an entry, with empty text where no column is chosen; the cell reader skips
// those entries.
TMapeo TPestanaImportar::MapeoDeLasListas() const
{
    TMapeo mapeo;
    for (qsizetype i = 0; i < Listas.size(); ++i)
        mapeo.insert(QString::fromLatin1(definicion_.Campos[std::size_t(i)].Columna), Listas[i]->currentText());
    return mapeo;
}

// Checks the mapping, asks for both confirmations and starts the run. The mapping is recorded
// before any check, so it is remembered even if the user then answers No or a mandatory column is
// missing.
void TPestanaImportar::AcAceptarExecute()
{
    const TMapeo mapeo = MapeoDeLasListas();
    // With no sheet open the lists are empty: the remembered mapping stays as it was.
    if (hoja_) RecordarMapeo(core::Conexion(core::CnnPrincipal), definicion_.Campos, mapeo);
    const TModoImportacion modo = Modo();
    if (definicion_.Productos ? !ProductosObligatoriosMapeados(mapeo) : !ClientesObligatoriosMapeados(mapeo)) {
        ui::ShowMessage(QString::fromUtf8(MensajeColumnasObligatorias));
        return;
    }
    if (!definicion_.Productos && modo == TModoImportacion::Actualizar && !IdDeClienteMapeado(mapeo)) {
        ui::ShowMessage(QString::fromUtf8(MensajeSinIdDeCliente));
        return;
    }
    const TPreguntas preguntas = PreguntasDe(definicion_.Productos, modo);
    if (!SiDosVeces(QString::fromUtf8(preguntas.Primera), QString::fromUtf8(preguntas.Segunda))) return;
    // This check follows the questions, so a missing barcode column is reported only after both
    // were answered Yes.
    if (definicion_.Productos && modo == TModoImportacion::Actualizar && !CodigoDeBarrasMapeado(mapeo)) {
        ui::ShowMessage(QString::fromUtf8(MensajeColumnasObligatorias));
        return;
    }
    Importar(modo, mapeo);
}

// Keeps the user from starting a second run or changing the file, sheet or mode during one. The
// field lists stay enabled, but the run works on a mapping taken before it began.
void TPestanaImportar::Ocupar(bool ocupada)
{
    ocupada_ = ocupada;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnAceptar, BtnBuscar, LstHojas}) w->setEnabled(!ocupada);
    for (QRadioButton* modo : RbModos) modo->setEnabled(!ocupada);
}

void TPestanaImportar::Importar(TModoImportacion modo, const TMapeo& mapeo)
{
    // The local pointer holds the sheet for the whole run. With no sheet open, an empty one stands
    // in, so the steps below need no null check.
    const std::shared_ptr<const files::WorkbookSheet> hoja = hoja_ ? hoja_ : std::make_shared<const files::WorkbookSheet>();
    Ocupar(true);
    // Frees the tab on every way out, including the refusals and database errors thrown below;
    // otherwise the window could no longer be closed.
    struct TAlTerminar
    {
        TPestanaImportar* pestana;
        ~TAlTerminar() { pestana->Ocupar(false); }
    } alTerminar{this};

    // A range of 0 to 0 would turn the bar into a moving busy indicator, so an empty sheet still
    // gets a maximum of 1.
    Barra->setMaximum(std::max(1, int(hoja->rows.size())));
    Barra->setValue(0);
    const TAvanceDeLectura avance = [this](int leidos, int total) {
        Barra->setValue(leidos);
        // Lets the window repaint and respond every 200 rows and once at the end: for 450 rows,
        // after 200, 400 and 450. This is why Ocupar(true) has to come before the reading.
        if (leidos % 200 == 0 || leidos == total) QCoreApplication::processEvents();
    };
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    if (definicion_.Productos) {
        TImportacionProductos importacion(modo, mapeo);
        importacion.Leer(*hoja, core::Conexion(core::CnnAnexa), avance);
        // Reading comes entirely before writing, so a bad cell or a sheet without records ends the
        // run here, before Guardar is called.
        if (!importacion.HayRegistros()) throw text::Refusal(QString::fromUtf8(MensajeHojaSinRegistros));
        const int agregados = importacion.Guardar(cnn);
        ui::ShowMessage(QStringLiteral("Proceso Terminado Exitósamente! Se agregaron %1 Registros.").arg(agregados));
    } else {
        TImportacionClientes importacion(modo, mapeo);
        importacion.Leer(*hoja, avance);
        if (!importacion.HayRegistros()) throw text::Refusal(QString::fromUtf8(MensajeHojaSinRegistros));
        importacion.Guardar(cnn);
        ui::ShowMessage(QString::fromUtf8(MensajeClientesTerminado));
    }
}

} // namespace zant::settings
