/*
 * Makes the finance windows known to the core by class name. A screen is registered with a
 * function that creates a new one per call, a dialog with its place and its global pointer, so the
 * same object is handed out again. It also hooks into the categories dialog to close the tool
 * panel of open TFrmEgresos lists.
 */
#include "backoffice/finance/RegistroFinanzas.h"

#include "backoffice/finance/Activos.h"
#include "backoffice/finance/AddBancos.h"
#include "backoffice/finance/CancelaCuentasxpagar.h"
#include "backoffice/finance/ChequesPre.h"
#include "backoffice/finance/CuentasxPagar.h"
#include "backoffice/finance/CuentasBancos.h"
#include "backoffice/finance/Egresos.h"
#include "backoffice/finance/Finanzas.h"
#include "backoffice/finance/ModActivos.h"
#include "backoffice/finance/ModMovimientos.h"
#include "backoffice/finance/ModPasivos.h"
#include "backoffice/finance/MovCheques.h"
#include "backoffice/finance/MovCuentas.h"
#include "backoffice/finance/MovPasivos.h"
#include "backoffice/finance/TipoDeCambio.h"
#include "cashdesk/CategoriasFinanzas.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"

#include <QApplication>

namespace zant::backoffice {

namespace {

// The name is passed by hand and must match the one used to ask for the screen. The new screen has
// no parent and nothing here keeps it, so it belongs to whoever asked for it.
template <typename Pantalla> void Pantalla_(const char* clase)
{
    core::RegistrarPantalla(QString::fromLatin1(clase), [] { return static_cast<QWidget*>(new Pantalla); });
}

// The lambda captures the pointer variable itself and reads it when the dialog is asked for, since
// a global may still be null at registration. It must therefore be a variable that outlives this
// call, never a local. Dialogo needs its own Q_OBJECT, or className() would give the name of its
// base.
template <typename Dialogo> void Dialogo_(int lugar, Dialogo*& global)
{
    core::RegistrarVentanaPrecreada(lugar, global);
    core::RegistrarDialogo(QString::fromLatin1(Dialogo::staticMetaObject.className()),
                           [&global] { return static_cast<QDialog*>(global); });
}

} // namespace

void RegistrarFinanzas()
{
    Pantalla_<TFrmFinanzas>("TFrmFinanzas");
    Pantalla_<TFrmEgresos>("TFrmEgresos");
    Pantalla_<TFrmCuentasBancos>("TFrmCuentasBancos");
    Pantalla_<TFrmMovCuentas>("TFrmMovCuentas");
    Pantalla_<TFrmChequesPre>("TFrmChequesPre");
    Pantalla_<TFrmActivos>("TFrmActivos");
    Dialogo_(core::LugarModMovimientos, FrmModMovimientos);
    Dialogo_(core::LugarAddBancos, FrmAddBancos);
    Dialogo_(core::LugarModActivos, FrmModActivos);
    Dialogo_(core::LugarModPasivos, FrmModPasivos);
    Dialogo_(core::LugarMovPasivos, FrmMovPasivos);
    Dialogo_(core::LugarMovCheques, FrmMovCheques);
    Dialogo_(core::LugarTipoDeCambio, FrmTipoDeCambio);
    Pantalla_<TFrmCuentasxPagar>("TFrmCuentasxPagar");
    Dialogo_(core::LugarCancelaCuentasxpagar, FrmCancelaCuentasxpagar);
    // The categories dialog shows over the income and expense list with its tool panel put away.
    cashdesk::AntesDeCategoriasFinanzas([] {
        // Searched at each call, because there may be no such list open, or several; qobject_cast
        // gives null for every other widget.
        for (QWidget* ventana : QApplication::allWidgets())
            if (auto* egresos = qobject_cast<TFrmEgresos*>(ventana))
                egresos->CerrarHerramientas();
    });
}

} // namespace zant::backoffice
