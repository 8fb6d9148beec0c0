/*
 * Lists bank movements with an account filter of its own beside the common one, and uses
 * FrmAddBancos to add or change them. The constructor gives the base list its columns and print
 * names, adds the account controls to the panel, sets the grid's callbacks and ends with Terminar.
 * ConsultaDe adds the chosen account to the filter it receives, reading the Id from IndiceCuentas
 * at the combo's row.
 */
#include "backoffice/finance/MovCuentas.h"

#include "backoffice/finance/AddBancos.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/PanelFiltroFinanzas.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSqlQuery>

using namespace zant;
using namespace zant::backoffice;

TFrmMovCuentas::TFrmMovCuentas(QWidget* parent)
    : TListaDeMovimientos({"FrmMovCuentas",
                           "Movimientos en Cuentas",
                           "Concepto:",
                           "RejillaMovimientos",
                           {{"id", "id"},
                            {"fecha", "fecha", TFormato::FechaHora},
                            {"Cuenta", "Cuenta"},
                            {"cantidad", "cantidad", TFormato::Dinero},
                            {"concepto", "concepto"}},
                           "MovCuentas.fr3",
                           "DSMovimientosCuentas",
                           "AcCuentas",
                           "Catálogo de Cuentas"},
                          parent)
{
    CmbCuenta = ui::comboBox(Panel, QStringLiteral("CmbCuenta"));
    ChkTodasCuentas = ui::checkBox(Panel, QStringLiteral("ChkTodasCuentas"), QStringLiteral("Todas"));
    Panel->AlLado(QStringLiteral("Cuenta:"), CmbCuenta, ChkTodasCuentas);
    // Read once, while the screen is built. Each Id is appended together with its combo entry,
    // since ConsultaDe relies on both having the same row numbers.
    QSqlQuery q = db::exec(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                           text::u8("select Id, Cuenta, Banco from tbl_app_cuentasbancos order by Id"));
    while (q.next()) {
        IndiceCuentas.append(q.value(0).toInt());
        CmbCuenta->addItem(q.value(1).toString() + u' ' + q.value(2).toString());
    }
    // The starting state is set before the connections below, so filling the combo and ticking the
    // box do not run Filtrar on a screen still being built.
    ChkTodasCuentas->setChecked(true);
    CmbCuenta->setEnabled(false);
    const auto filtrar = ui::guarded(this, [this] { Filtrar(); });
    connect(ChkTodasCuentas, &QCheckBox::toggled, this, [this, filtrar](bool todas) {
        // Unticking frees the combo and filters at once by the account it already shows.
        CmbCuenta->setEnabled(!todas);
        filtrar();
    });
    connect(CmbCuenta, &QComboBox::currentIndexChanged, this, filtrar);

    // FrmAddBancos is one shared dialog, so each opening names this list as its opener and
    // prepares it with Nuevo or Cargar before it shows.
    Grid->AlAgregar = [this] {
        FrmAddBancos->AbiertoDesde(this);
        FrmAddBancos->Nuevo();
        ui::showModal(FrmAddBancos);
    };
    Grid->AlModificar = [this] {
        // An empty account name, or no selected row, is refused before the dialog opens.
        if (Grid->Valor(QStringLiteral("Cuenta")).toString().isEmpty())
            throw text::Refusal(text::u8(MensajeCuentaQueYaNoExiste));
        FrmAddBancos->AbiertoDesde(this);
        FrmAddBancos->Cargar(Grid->IdActual());
        ui::showModal(FrmAddBancos);
    };
    Grid->AlBorrar = [this] {
        if (ui::MessageDlg(text::u8("¿En verdad quieres eliminar el movimiento?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            == ui::DialogResult::Yes)
            BorrarMovimientoDeBanco(Grid->IdActual());
        // The list is reread after either answer; a "No" only skips the deletion.
        Releer();
    };
    Terminar();
}

// The filter arrives by value, so setting the account does not touch the caller's copy. With Ids 4
// and 9 and the second row chosen, Cuenta becomes 9; with "Todas" ticked it stays as it came.
TConsulta TFrmMovCuentas::ConsultaDe(TFiltroFinanzas filtro) const
{
    if (!ChkTodasCuentas->isChecked())
        filtro.Cuenta = IndiceCuentas.value(CmbCuenta->currentIndex());
    return ConsultaMovimientosCuentas(filtro);
}

QString TFrmMovCuentas::OrdenDe(const QString& campo)
{
    return OrdenDeMovimientosCuentas(campo, order);
}
