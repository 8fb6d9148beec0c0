/*
 * Runs a one-column catalogue dialog entirely from a definition: table, column, captions, counter
 * and deletion question. The constructor sets up the dataset first and then binds the grid to it.
 * Adding and deleting run through ui::guarded, while Enter in the grid calls GuardarRenglon.
 * Deleting is split in two, the question in BorrarCategoria and the transaction in Borrar, so a
 * derived catalogue can change the second alone.
 */
#include "products/CatalogoSencillo.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zant::products {

// Only the pointer to PreguntaBorrar is kept, so that text must outlive the dialog, as a string
// literal does.
TCatalogoSencillo::TCatalogoSencillo(const TDefinicionCatalogo& d, QWidget* parent)
    : QDialog(parent)
    , QCategorias(core::Conexion(core::CnnPrincipal))
    , binder_(QCategorias)
    , preguntaBorrar_(d.PreguntaBorrar)
{
    setObjectName(QLatin1String(d.Nombre));
    setWindowTitle(QString::fromUtf8(d.Titulo));
    resize(480, 420);
    GridCategorias = new QTableView(this);
    GridCategorias->setObjectName(QStringLiteral("GridCategorias"));
    GridCategorias->verticalHeader()->hide();
    GridCategorias->horizontalHeader()->setStretchLastSection(true);
    BtnAgregar = new QPushButton(ui::themeIcon(QStringLiteral("list-add")), QStringLiteral("Agregar"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnBorrar = new QPushButton(ui::themeIcon(QStringLiteral("list-remove")), QStringLiteral("Borrar"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    // Buttons in a QDialog are auto-default, so Enter could press one of them; here Enter has to
    // save the row.
    for (QPushButton* boton : {BtnAgregar, BtnBorrar})
        boton->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAgregar);
    botones->addWidget(BtnBorrar);
    botones->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(GridCategorias, 1);

    const QString tabla = QLatin1String(d.Tabla);
    const QString campo = QLatin1String(d.Columna);
    // Table and column names cannot be bound as parameters, so they are spliced in and must come
    // from the definition, never from typed text.
    QCategorias.setSql(QStringLiteral("SELECT Id, %1 FROM %2 ORDER BY Id").arg(campo, tabla));
    QCategorias.setUpdateTable(tabla, {QStringLiteral("Id")});
    if (d.Consecutivo)
        NumerarAlGuardar(QCategorias, *d.Consecutivo);
    binder_.bindEditableGrid(GridCategorias, {campo}, {QString::fromUtf8(d.Encabezado)});
    EnterGuardaRenglon(GridCategorias, [this] { GuardarRenglon(); });
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, [this] {
                QCategorias.append();
                GridCategorias->setFocus();
            }));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TCatalogoSencillo::BorrarCategoria));
}

void TCatalogoSencillo::GuardarRenglon()
{
    QCategorias.post();
}

void TCatalogoSencillo::BorrarCategoria()
{
    // A row still being edited counts even when the dataset reports no current row.
    if (!QCategorias.isActive() || (QCategorias.currentRow() < 0 && !QCategorias.isEditing()))
        return;
    if (ui::MessageDlg(QString::fromUtf8(preguntaBorrar_), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // The checks and the question are over by now; an override of Borrar is called only after a
    // Yes.
    Borrar(core::Conexion(core::CnnPrincipal));
}

void TCatalogoSencillo::Borrar(const QSqlDatabase& cnn)
{
    // The deletion uses the transaction GuardarRegistro hands over, so it commits or fails with
    // it.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto& documento) {
        QCategorias.deleteAndCommit(documento.Transaccion());
    });
}

} // namespace zant::products
