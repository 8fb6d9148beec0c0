/*
 * Shows one note's extra fields in a read-only grid, rebuilt at each showing from two single-row
 * queries: one gives the captions and the number of fields, the other the note's values.
 * CargarNota only stores the number, so it must be called before the window is shown; showEvent
 * then does the reading through FormActivate.
 */
#include "cashdesk/MostrarDatosExtras.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmMostrarDatosExtras* FrmMostrarDatosExtras = nullptr;

namespace {

// Highest field number FormActivate asks for: it reads Campo1 up to Campo25.
constexpr int CamposPosibles = 25;

} // namespace

TFrmMostrarDatosExtras::TFrmMostrarDatosExtras(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMostrarDatosExtras"));
    setWindowTitle(QStringLiteral("Mostrar Datos Extras"));
    Grid = new QTableWidget(1, 3, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Campo"), QStringLiteral("Valor Capturado")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(22);
    Grid->setColumnWidth(0, 10);
    Grid->setColumnWidth(1, 150);
    Grid->setColumnWidth(2, 350);
    Grid->setRowCount(0);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Grid);
    resize(560, 420);
}

void TFrmMostrarDatosExtras::CargarNota(int nota)
{
    nota_ = nota;
}

void TFrmMostrarDatosExtras::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] { FormActivate(); });
}

void TFrmMostrarDatosExtras::FormActivate()
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    QSqlQuery captions = db::exec(cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras_Descripciones ORDER BY Id LIMIT 1"));
    const bool hayCaptions = captions.next();
    QSqlQuery valores = db::exec(cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosDatosExtras WHERE Nota = :nota ORDER BY Id LIMIT 1"),
                                {{QStringLiteral("nota"), nota_}});
    const bool hayValores = valores.next();
    // Without a caption row the grid has no rows, even if the note has values. A count of 30 is
    // cut to 25, and a negative or NULL one gives 0.
    const int cantidad = hayCaptions ? std::clamp(captions.value(QStringLiteral("CantidadAMostrar")).toInt(), 0, CamposPosibles) : 0;
    // The header is the grid's title row: one row per field in use below it.
    Grid->setRowCount(cantidad);
    // Fields count from 1 and rows from 0, so Campo3 fills row 2. Every cell is replaced, so
    // nothing remains of the note shown before; a note without stored values gets captions beside
    // blank cells.
    for (int k = 1; k <= cantidad; ++k) {
        const QString campo = QStringLiteral("Campo%1").arg(k);
        Grid->setItem(k - 1, 0, new QTableWidgetItem);
        Grid->setItem(k - 1, 1, new QTableWidgetItem(captions.value(campo).toString()));
        Grid->setItem(k - 1, 2, new QTableWidgetItem(hayValores ? valores.value(campo).toString() : QString()));
    }
}
