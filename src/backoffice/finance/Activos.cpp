/*
 * Lists the fixed assets in a grid and answers its add, modify and delete actions. Adding and
 * modifying go through the shared dialog FrmModActivos, which is told its caller and prepared
 * before it is shown; deleting asks first, removes the asset and reads the grid again. The
 * constructor announces the window to the desktop and the destructor withdraws it.
 */
#include "backoffice/finance/Activos.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/ModActivos.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "core/Escritorio.h"
#include "platform/db/DbValues.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

TFrmActivos::TFrmActivos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmActivos"));
    setWindowTitle(text::u8("Catálogo de Activos"));
    // Closing the window destroys it, which runs the destructor; a pointer kept to it is invalid
    // from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(860, 460);
    // Each column gives its field name, its title and, where it isn't plain text, its format.
    // AlModificar asks for the values by these field names, so a renamed one must change there
    // too.
    Grid = new TRejillaFinanzas(QStringLiteral("RejillaActivos"),
                                {{"Id", "Id"},
                                 {"Nombre", "Nombre"},
                                 {"Precio", "Precio", TFormato::Dinero},
                                 {"TiempoVida", "Tiempo de Vida en Meses"},
                                 {"PrecioReVenta", "Precio de Re-Venta", TFormato::Dinero},
                                 {"Fecha", "Fecha de Adquisición", TFormato::Fecha}},
                                this);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Grid);
    Grid->AlAgregar = [this] {
        FrmModActivos->AbiertoDesde(this);
        FrmModActivos->Nuevo();
        ui::showModal(FrmModActivos);
    };
    Grid->AlModificar = [this] {
        // The asset is put together from the grid's current row, with no query of its own here.
        TActivo activo;
        activo.Id = Grid->IdActual();
        activo.Nombre = Grid->Valor(QStringLiteral("Nombre")).toString();
        activo.Precio = Grid->Valor(QStringLiteral("Precio")).toDouble();
        activo.PrecioReVenta = Grid->Valor(QStringLiteral("PrecioReVenta")).toDouble();
        activo.TiempoVida = Grid->Valor(QStringLiteral("TiempoVida")).toInt();
        activo.Fecha = db::readDateTime(Grid->Valor(QStringLiteral("Fecha")));
        FrmModActivos->AbiertoDesde(this);
        FrmModActivos->Cargar(activo);
        ui::showModal(FrmModActivos);
    };
    Grid->AlBorrar = [this] {
        if (ui::MessageDlg(text::u8("¿Borrar el activo: ") + Grid->Valor(QStringLiteral("Nombre")).toString() + u'?',
                           ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        // Reached just on a Yes; another answer leaves the asset and the grid as they are.
        BorrarActivo(Grid->IdActual());
        Releer();
    };
    ui::guard(this, [this] { Grid->Llenar({text::u8("select * from tbl_app_activos"), {}}, QString()); });
    core::MdiChildCreado(this);
}

TFrmActivos::~TFrmActivos()
{
    core::MdiChildDestruido(this);
}

void TFrmActivos::Releer()
{
    Grid->Releer();
}

qint64 TFrmActivos::IdActual() const
{
    return Grid->IdActual();
}
