/*
 * Builds the liabilities window and wires its two grids, one per tab, to the actions of the user.
 * Adding and changing go through the shared modal forms FrmModPasivos and FrmMovPasivos, which get
 * their mode, the row's number and the starting values before they are shown; deleting asks first
 * and then calls the functions of GuardadoFinanzas directly. The constructor sets the callbacks,
 * then fills the grids, then registers the window with the desktop. ReleerPasivos and
 * ReleerMovimientos refresh one list each after a write.
 */
#include "backoffice/finance/Finanzas.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/ModPasivos.h"
#include "backoffice/finance/MovPasivos.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "platform/db/DbValues.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QDateTimeEdit>
#include <QRadioButton>

#include <cmath>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

TFrmFinanzas::TFrmFinanzas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFinanzas"));
    setWindowTitle(QStringLiteral("Control de Pasivos"));
    // Closing the window destroys it, which is what runs the destructor and takes it off the
    // desktop's list.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(760, 480);
    Pestanas = new QTabWidget(this);
    Pestanas->setObjectName(QStringLiteral("PageControl1"));
    GridPasivos = new TRejillaFinanzas(QStringLiteral("RejillaPasivos"),
                                       {{"Id", "Id"},
                                        {"Nombre", "Nombre"},
                                        {"Cantidad", "Cantidad", TFormato::Dinero},
                                        {"Fecha", "Fecha", TFormato::FechaHora},
                                        {"Saldo", "Saldo", TFormato::Dinero}});
    GridMovimientos = new TRejillaFinanzas(QStringLiteral("RejillaMovimientos"),
                                           {{"id", "Id"},
                                            {"Pasivo", "Pasivo"},
                                            {"cantidad", "Cantidad", TFormato::Dinero},
                                            {"fecha", "Fecha", TFormato::FechaHora}});
    for (TRejillaFinanzas* rejilla : {GridPasivos, GridMovimientos})
        rejilla->TeclasDeEdicion = true;
    TabPasivos = GridPasivos;
    TabMovimientos = GridMovimientos;
    // The grids are the tab pages themselves, so the tab widget takes them over here and they are
    // destroyed with the window.
    Pestanas->addTab(TabPasivos, QStringLiteral("Pasivos"));
    Pestanas->addTab(TabMovimientos, QStringLiteral("Movimientos Pasivos"));
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Pestanas);
    // Connected after the tabs are added, so the change of tab that the first addTab causes does
    // not run it.
    connect(Pestanas, &QTabWidget::currentChanged, this, [this] {
        GridPasivos->OcultarPanel();
        GridMovimientos->OcultarPanel();
    });

    // Mode 1 with number 0 is a new liability, the same 0 that GuardarPasivo takes as "insert";
    // mode 2 below carries the number of the selected row.
    GridPasivos->AlAgregar = [this] {
        FrmModPasivos->Mostrar(this, QString(), QString(), QDateTime::currentDateTime());
        FrmModPasivos->tipomov = 1;
        FrmModPasivos->IdPasivo = 0;
        ui::showModal(FrmModPasivos);
    };
    GridPasivos->AlModificar = [this] {
        FrmModPasivos->Mostrar(this, GridPasivos->Valor(QStringLiteral("Nombre")).toString(),
                               GridPasivos->Valor(QStringLiteral("Cantidad")).toString(),
                               db::readDateTime(GridPasivos->Valor(QStringLiteral("Fecha"))));
        FrmModPasivos->tipomov = 2;
        FrmModPasivos->IdPasivo = int(GridPasivos->IdActual());
        ui::showModal(FrmModPasivos);
    };
    GridPasivos->AlBorrar = [this] {
        if (ui::MessageDlg(text::u8("¿Borrar el pasivo: ") + GridPasivos->Valor(QStringLiteral("Nombre")).toString() + u'?',
                           ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        BorrarPasivo(int(GridPasivos->IdActual()));
        ReleerPasivos();
    };
    GridMovimientos->AlAgregar = [this] {
        FrmMovPasivos->tipo = 1;
        FrmMovPasivos->IdMovimiento = 0;
        FrmMovPasivos->LlenarPasivos();
        FrmMovPasivos->Mostrar(this, QString(), QDateTime::currentDateTime());
        ui::showModal(FrmMovPasivos);
    };
    // LlenarPasivos comes before ElegirPasivo, because a liability can be picked just from a list
    // that is already loaded.
    GridMovimientos->AlModificar = [this] {
        FrmMovPasivos->tipo = 2;
        FrmMovPasivos->IdMovimiento = GridMovimientos->IdActual();
        FrmMovPasivos->LlenarPasivos();
        // The form gets the amount without its sign, and the kind as a separate flag. Fifteen
        // significant digits keep 1234567.89 as typed; the default six would give 1.23457e+06.
        FrmMovPasivos->Mostrar(this, QString::number(std::abs(GridMovimientos->Valor(QStringLiteral("cantidad")).toDouble()), 'g', 15),
                               db::readDateTime(GridMovimientos->Valor(QStringLiteral("fecha"))),
                               GridMovimientos->Valor(QStringLiteral("tipo")).toString() == QLatin1String("Pago"));
        // idpasivo is no visible column: the query adds it so that the liability is picked by
        // number, not by a name that two could share.
        FrmMovPasivos->ElegirPasivo(GridMovimientos->Valor(QStringLiteral("idpasivo")).toInt());
        ui::showModal(FrmMovPasivos);
    };
    GridMovimientos->AlBorrar = [this] {
        if (ui::MessageDlg(text::u8("¿Estas seguro de querer borrar el movimiento?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        BorrarMovimientoDePasivo(GridMovimientos->IdActual());
        // The deletion can move the balance in the other tab's Saldo column, so both lists are
        // read again.
        ReleerMovimientos();
        ReleerPasivos();
    };

    ui::guard(this, [this] {
        GridPasivos->Llenar({text::u8("select * from tbl_app_pasivos"), {}});
        // The name comes from a subselect, so a movement whose liability was deleted is still
        // listed, with an empty name; an inner join would drop it.
        GridMovimientos->Llenar({text::u8("SELECT id, (select nombre from tbl_app_pasivos where id = pasivo) as Pasivo, cantidad, "
                                          "fecha, tipo, saldo, pasivo as idpasivo from tbl_app_movimientospasivos"),
                                 {}});
    });
    core::AlActivarPantalla(this, [this] { Activado(); });
    core::MdiChildCreado(this);
}

TFrmFinanzas::~TFrmFinanzas()
{
    core::MdiChildDestruido(this);
}

void TFrmFinanzas::Activado()
{
    // Hiding a tab does not remove it, so the index of the other one stays valid.
    Pestanas->setTabVisible(Pestanas->indexOf(TabPasivos), core::Activado(core::ModPasivos));
    Pestanas->setTabVisible(Pestanas->indexOf(TabMovimientos), core::Activado(core::ModControlDePasivos));
}

void TFrmFinanzas::ReleerPasivos()
{
    GridPasivos->Releer();
}

void TFrmFinanzas::ReleerMovimientos()
{
    GridMovimientos->Releer();
}
