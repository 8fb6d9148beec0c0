/*
 * Edits the extra values of one customer in a grid shown as a modal dialog. QDatos holds the rows
 * and writes them back, and binder_ ties it to the grid. Mostrar points the query at a customer,
 * opens it, waits for the window to close and then cancels whatever is still in edit. The single
 * window is reused between customers, so Cliente and the query parameter have to be set on each
 * show.
 */
#include "customers/DatosExtrasClientes.h"

#include "core/Conexiones.h"
#include "products/ConvencionesCatalogo.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

TFrmDatosExtrasClientes* FrmDatosExtrasClientes = nullptr;

TFrmDatosExtrasClientes* frmDatosExtrasClientes()
{
    // Made without a parent and kept in the global pointer, so later calls get the same window
    // with its earlier customer until Mostrar changes it.
    if (!FrmDatosExtrasClientes)
        FrmDatosExtrasClientes = new TFrmDatosExtrasClientes;
    return FrmDatosExtrasClientes;
}

TFrmDatosExtrasClientes::TFrmDatosExtrasClientes(QWidget* parent)
    : QDialog(parent)
    , QDatos(core::Conexion(core::CnnPrincipal))
    , binder_(QDatos)
{
    setObjectName(QStringLiteral("FrmDatosExtrasClientes"));
    setWindowTitle(QStringLiteral("Datos Extras"));
    resize(640, 420);
    GridDatos = new QTableView(this);
    GridDatos->setObjectName(QStringLiteral("GridDatos"));
    GridDatos->verticalHeader()->hide();
    GridDatos->horizontalHeader()->setStretchLastSection(true);
    BtnAgregar = new QPushButton(ui::themeIcon(QStringLiteral("list-add")), QStringLiteral("Agregar Dato"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnBorrar = new QPushButton(ui::themeIcon(QStringLiteral("list-remove")), QStringLiteral("Borrar Dato"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    BtnGuardar = new QPushButton(ui::themeIcon(QStringLiteral("document-save")), QStringLiteral("Guardar"), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them; here Enter in
    // the grid has to post the row.
    for (QPushButton* boton : {BtnAgregar, BtnBorrar, BtnGuardar})
        boton->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAgregar);
    botones->addWidget(BtnBorrar);
    botones->addStretch();
    botones->addWidget(BtnGuardar);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(GridDatos, 1);

    QDatos.setSql(QStringLiteral("SELECT * FROM Tbl_App_ClientesDatosExtras WHERE Cliente = :cliente ORDER BY Id"));
    // Id is the key by which a changed or deleted row is found; the SELECT * brings it along
    // though the grid does not show it.
    QDatos.setUpdateTable(QStringLiteral("Tbl_App_ClientesDatosExtras"), {QStringLiteral("Id")});
    // The grid offers only Campo and Dato, so the customer is stamped on each row as it is posted.
    // Without it a new row would not match the WHERE of the query on the next show.
    QDatos.beforePost = [this](db::Dataset& datos) { datos.setFieldValue(QStringLiteral("Cliente"), Cliente); };
    binder_.bindEditableGrid(GridDatos, {QStringLiteral("Campo"), QStringLiteral("Dato")},
                             {QStringLiteral("Descripción"), QStringLiteral("Información")});
    products::EnterGuardaRenglon(GridDatos, [this] { QDatos.post(); });
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, [this] {
                QDatos.append();
                GridDatos->setFocus();
            }));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmDatosExtrasClientes::BorrarDato));
    // Connected without ui::guarded because GuardarRenglon catches the failure itself.
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmDatosExtrasClientes::GuardarRenglon);
}

void TFrmDatosExtrasClientes::Mostrar(int cliente, const QString& nombre)
{
    setWindowTitle(QStringLiteral("Datos Extras - ") + nombre);
    Cliente = cliente;
    // Closed before the parameter changes, so that open() runs the query again for the new
    // customer.
    QDatos.close();
    QDatos.setParam(QStringLiteral("cliente"), cliente);
    QDatos.open();
    ui::showModal(this);
    // Whatever was typed and not saved is let go with the window.
    QDatos.cancel();
}

void TFrmDatosExtrasClientes::GuardarRenglon()
{
    try {
        QDatos.post();
    } catch (const std::exception&) {
        // The row stays as edited.
    }
}

void TFrmDatosExtrasClientes::BorrarDato()
{
    // Needs an open dataset and either a current row or a row in edit; with neither, the question
    // is not asked.
    if (!QDatos.isActive() || (QDatos.currentRow() < 0 && !QDatos.isEditing()))
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarDatoCliente), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        QDatos.deleteRecord();
}

