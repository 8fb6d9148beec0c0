/*
 * Lists the income and expense movements by filling in what TListaDeMovimientos leaves open: the
 * columns, two more filters (title and categories), the query and the sort order. A change in
 * either filter runs Filtrar, and ConsultaDe adds both to the filter it is given before
 * ConsultaEgresos writes the SQL. Adding and modifying go through the shared FrmModMovimientos,
 * while deleting is done here after a question.
 */
#include "backoffice/finance/Egresos.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/ModMovimientos.h"
#include "backoffice/finance/PanelFiltroFinanzas.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>

using namespace zant;
using namespace zant::backoffice;

// The first name in each column is the result field, and OrdenDeEgresos needs an entry for it if
// the column is to be sortable. Columns without a format use the default one.
TFrmEgresos::TFrmEgresos(QWidget* parent)
    : TListaDeMovimientos({"FrmEgresos",
                           "Egresos y Otros Ingresos",
                           "Descripción:",
                           "RejillaEgresos",
                           {{"id", "id"},
                            {"titulo", "Título"},
                            {"fecha", "Fecha", TFormato::FechaHora},
                            {"categoria", "Categoría"},
                            {"cantidad", "Cantidad", TFormato::Dinero},
                            {"descripcion", "Descripción"}},
                           "Egresos.fr3",
                           "DSMovimientosEgresos",
                           "AcCategoriasfinanzas",
                           "Categorías"},
                          parent)
{
    TxtTitulo = ui::lineEdit(Panel, QStringLiteral("TxtTitulo"));
    ChkTodasCategorias = ui::checkBox(Panel, QStringLiteral("ChkTodasCategorias"), QStringLiteral("Todas"));
    CmbCategorias = ui::named<QListWidget>(Panel, QStringLiteral("CmbCategorias"));
    CmbCategorias->setMaximumHeight(90);
    Panel->AlLado(text::u8("Título:"), TxtTitulo);
    Panel->ALaDerecha(text::u8("Categorías:"), ChkTodasCategorias, CmbCategorias);

    // The categories by name, each with its Id beside; a category added later shows the next
    // time the screen opens.
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select * from tbl_app_categoriasfinanzas order by categoria"));
    while (q.next()) {
        // Appended together with the list item, so row i of the list stands for
        // IndiceCategorias[i]; ConsultaDe depends on this pairing.
        IndiceCategorias.append(q.value(QStringLiteral("Id")).toInt());
        auto* renglon = new QListWidgetItem(q.value(QStringLiteral("Categoria")).toString(), CmbCategorias);
        renglon->setFlags(renglon->flags() | Qt::ItemIsUserCheckable);
        renglon->setCheckState(Qt::Unchecked);
    }
    // Set before the signals are connected, so preparing the boxes does not start a search.
    ChkTodasCategorias->setChecked(true);
    CmbCategorias->setEnabled(false);
    const auto filtrar = ui::guarded(this, [this] { Filtrar(); });
    connect(TxtTitulo, &QLineEdit::textChanged, this, filtrar);
    // The ticks survive while the list is disabled, so turning "Todas" off again brings back the
    // earlier choice.
    connect(ChkTodasCategorias, &QCheckBox::toggled, this, [this, filtrar](bool todas) {
        CmbCategorias->setEnabled(!todas);
        filtrar();
    });
    connect(CmbCategorias, &QListWidget::itemChanged, this, filtrar);

    // The dialog is shared, so it is told which list opened it and is then emptied or loaded
    // before it is shown; otherwise it could still hold the previous movement.
    Grid->AlAgregar = [this] {
        FrmModMovimientos->AbiertoDesde(this);
        FrmModMovimientos->Nuevo();
        ui::showModal(FrmModMovimientos);
    };
    Grid->AlModificar = [this] {
        FrmModMovimientos->AbiertoDesde(this);
        FrmModMovimientos->Cargar(Grid->IdActual());
        ui::showModal(FrmModMovimientos);
    };
    Grid->AlBorrar = [this] {
        if (ui::MessageDlg(text::u8("¿En verdad quieres eliminar el movimiento?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        BorrarMovimientoFinanzas(Grid->IdActual());
        Releer();
    };
    // Comes last, when the filter boxes and the grid's callbacks exist. By now virtual calls reach
    // this class's ConsultaDe and OrdenDe, which they could not do from the base constructor.
    Terminar();
}

// Works on its own copy of the filter. With "Todas" ticked Categorias stays unset and there is no
// category condition. With it unticked and nothing marked, the list is set but empty, and
// ConsultaEgresos then matches no movement.
TConsulta TFrmEgresos::ConsultaDe(TFiltroFinanzas filtro) const
{
    filtro.Titulo = TxtTitulo->text();
    if (!ChkTodasCategorias->isChecked()) {
        QList<int> marcadas;
        for (int i = 0; i < CmbCategorias->count(); ++i)
            if (CmbCategorias->item(i)->checkState() == Qt::Checked)
                marcadas.append(IndiceCategorias.value(i));
        filtro.Categorias = marcadas;
    }
    return ConsultaEgresos(filtro);
}

// Passes the order member by reference, so each sort on a known column also flips the direction
// for the next one.
QString TFrmEgresos::OrdenDe(const QString& campo)
{
    return OrdenDeEgresos(campo, order);
}

void TFrmEgresos::CerrarHerramientas()
{
    SVTools->collapse();
}
