/*
 * Lists the post-dated cheques with the balance of their accounts and colours the rows by due
 * date, balance and amount. Adding and modifying open the shared dialog FrmMovCheques, which is
 * given its caller and its mode before it is shown; deleting asks first and then reads the grid
 * again. The window is announced to the desktop when built and withdrawn when destroyed.
 */
#include "backoffice/finance/ChequesPre.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/MovCheques.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "core/Escritorio.h"
#include "platform/db/DbValues.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

TFrmChequesPre::TFrmChequesPre(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmChequesPre"));
    setWindowTitle(QStringLiteral("Control de Cheques Prefechados"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(980, 460);
    Grid = new TRejillaFinanzas(QStringLiteral("RejillaCheques"),
                                {{"Id", "Id"},
                                 {"NoCheque", "Cheque No."},
                                 {"Cuenta", "Cuenta"},
                                 {"Cantidad", "Cantidad", TFormato::Dinero},
                                 {"FechaEmision", "FechaEmision", TFormato::Fecha},
                                 {"FechaVencimiento", "FechaVencimiento", TFormato::Fecha},
                                 {"SaldoCuenta", "SaldoCuenta", TFormato::Dinero},
                                 {"Proveedor", "Proveedor"}},
                                this);
    // QVariantMap tells upper from lower case, and the row's keys are asked for in lower case
    // here, unlike the field names given to Valor below. A misspelt key would give an empty value
    // and so a wrong colour, not an error.
    Grid->ColorDeRenglon = [](const QVariantMap& renglon) {
        return ColorDeCheque(db::readDateTime(renglon.value(QStringLiteral("fechavencimiento"))),
                             renglon.value(QStringLiteral("saldocuenta")).toDouble(),
                             renglon.value(QStringLiteral("cantidad")).toDouble(), QDateTime::currentDateTime());
    };
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Grid);

    Grid->AlAgregar = [this] {
        FrmMovCheques->AbiertoDesde(this);
        FrmMovCheques->Movimiento = QStringLiteral("Nuevo");
        ui::showModal(FrmMovCheques);
    };
    Grid->AlModificar = [this] {
        FrmMovCheques->AbiertoDesde(this);
        // The mode is text: "Nuevo" or "Modificar". It has to be set on each opening, since the
        // dialog still holds the one from the last time.
        FrmMovCheques->Movimiento = QStringLiteral("Modificar");
        // Passes the row's values in the order number, amount, supplier, account, issue date and
        // due date. The cheque's Id is not among them; IdActual() gives it.
        FrmMovCheques->Cargar(Grid->Valor(QStringLiteral("NoCheque")).toString(), Grid->Valor(QStringLiteral("Cantidad")).toDouble(),
                              Grid->Valor(QStringLiteral("Proveedor")).toString(), Grid->Valor(QStringLiteral("Cuenta")).toInt(),
                              db::readDateTime(Grid->Valor(QStringLiteral("FechaEmision"))),
                              db::readDateTime(Grid->Valor(QStringLiteral("FechaVencimiento"))));
        ui::showModal(FrmMovCheques);
    };
    Grid->AlBorrar = [this] {
        if (ui::MessageDlg(QStringLiteral("Estas seguro de querer eliminar el cheque?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        BorrarCheque(Grid->IdActual());
        Releer();
    };
    ui::guard(this, [this] {
        Grid->Llenar({text::u8("select A.*, (select Z.Cuenta || ' ' || Z.Banco from tbl_app_cuentasbancos as Z where Z.id = A.cuenta) "
                               "as NomCuenta, (select Y.Saldo from tbl_app_cuentasbancos as Y where Y.id = A.cuenta) as SaldoCuenta "
                               "from tbl_app_cheques as A"),
                      {}},
                     QString());
    });
    core::MdiChildCreado(this);
}

TFrmChequesPre::~TFrmChequesPre()
{
    // Pairs with the MdiChildCreado at the end of the constructor.
    core::MdiChildDestruido(this);
}

void TFrmChequesPre::Releer()
{
    Grid->Releer();
}

qint64 TFrmChequesPre::IdActual() const
{
    return Grid->IdActual();
}
