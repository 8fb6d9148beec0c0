/*
 * Keeps a small catalogue edited directly in a grid: one dataset holds the rows, and every save
 * goes through its post(), whether Enter or the closing window asks for it. The constructor builds
 * the grid and hooks the numbering into that save, and a derived class binds the columns with
 * Enlazar. Deleting goes round the dataset, straight to the database, so the rows are read again
 * afterwards.
 */
#include "products/CatalogoEnRejilla.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/EntornoProductos.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace zant::products {

TCatalogoEnRejilla::TCatalogoEnRejilla(TDefinicion definicion, QWidget* parent)
    : QWidget(parent)
    , Datos(ConexionPrincipal())
    , definicion_(std::move(definicion))
    , enlace_(Datos)
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& lugar) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(lugar)); });
    // The callback holds its own copy of MarcarCambiado, and takes the connection and the Id from
    // the dataset it is handed.
    NumerarAlGuardar(Datos, definicion_.Consecutivo, {}, [marcar = definicion_.MarcarCambiado](db::Dataset& d) {
        marcar(d.database(), static_cast<int>(d.fieldByName(QStringLiteral("Id")).asInteger()));
    });
}

void TCatalogoEnRejilla::Enlazar(const QStringList& campos, const QStringList& titulos, const QStringList& soloLectura)
{
    enlace_.bindEditableGrid(DBGrid1, campos, titulos, soloLectura);
    EnterGuardaRenglon(DBGrid1, [this] { Datos.post(); });
}

void TCatalogoEnRejilla::Agregar()
{
    Datos.append();
    DBGrid1->setFocus();
}

void TCatalogoEnRejilla::Borrar()
{
    if (!Datos.isActive())
        return;
    // An appended row is not stored yet, so cancelling it is the whole deletion, with no check and
    // no question.
    if (Datos.state() == db::DatasetState::Insert) {
        Datos.cancel();
        return;
    }
    if (Datos.currentRow() < 0)
        return;
    // Pending edits of a stored row are dropped before its Id is read; they stay dropped even if
    // the deletion is then refused or answered No.
    Datos.cancel();
    const int id = static_cast<int>(Datos.fieldByName(QStringLiteral("Id")).asInteger());
    const QSqlDatabase cnn = Datos.database();
    if (TieneProductos(cnn, definicion_.Catalogo, id)) {
        ui::ShowMessage(QString::fromUtf8(definicion_.Catalogo == TCatalogoDeProductos::Familias
                                              ? MensajeFamiliaConProductos
                                              : MensajeProveedorConProductos));
        return;
    }
    if (ui::MessageDlg(definicion_.Pregunta, ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    BorrarDelCatalogo(cnn, definicion_.Catalogo, id);
    Datos.refresh();
}

void TCatalogoEnRejilla::closeEvent(QCloseEvent* evento)
{
    // A typed row is saved before the screen goes; one that cannot be saved keeps it open.
    bool guardado = true;
    if (Datos.isEditing() && Datos.isModified()) {
        guardado = false;
        ui::guard(this, [&] {
            // A post that throws skips the next line, so guardado stays false and the close is
            // ignored.
            Datos.post();
            guardado = true;
        });
    }
    if (!guardado) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

} // namespace zant::products
