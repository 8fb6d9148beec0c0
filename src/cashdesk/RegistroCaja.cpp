#include "cashdesk/RegistroCaja.h"

#include "cashdesk/Apartados.h"
#include "cashdesk/Cancelaciones.h"
#include "cashdesk/HistorialPagosApar.h"
#include "cashdesk/CategoriasFinanzas.h"
#include "cashdesk/Retiros.h"
#include "core/AccionesDePantalla.h"
#include "core/Escritorio.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "platform/ui/Dialogs.h"
#include "sales/VentaAbierta.h"

#include <QPointer>

namespace zant::cashdesk {

namespace {

// Each opening creates the window anew, over the sales screen that asked for it.
void AbrirCancelaciones(sales::IVentaAbierta* venta)
{
    TFrmCancelaciones cancelaciones;
    cancelaciones.Padre = venta;
    ui::showModal(&cancelaciones);
}

} // namespace

void RegistrarCaja()
{
    core::RegistrarVentanaPrecreada(core::LugarRetiros, FrmRetiros);
    core::RegistrarVentanaPrecreada(core::LugarHistorialPagosApar, FrmHistorialPagosApar);
    core::RegistrarDialogo(QStringLiteral("TFrmHistorialPagosApar"),
                           [] { return static_cast<QDialog*>(FrmHistorialPagosApar); });
    core::RegistrarPantalla(QStringLiteral("TFrmApartados"), [] { return static_cast<QWidget*>(new TFrmApartados); });
    core::RegistrarVentanaPrecreada(core::LugarCategoriasFinanzas, FrmCategoriasFinanzas);
    core::RegistrarDialogo(QStringLiteral("TFrmRetiros"), [] { return static_cast<QDialog*>(FrmRetiros); });
    core::RegistrarDialogo(QStringLiteral("TFrmCategoriasFinanzas"),
                           [] { return static_cast<QDialog*>(FrmCategoriasFinanzas); });
    // Not created at start-up: the gallery pictures a fresh one, as each opening makes.
    core::RegistrarDialogo(QStringLiteral("TFrmCancelaciones"), [] {
        static QPointer<TFrmCancelaciones> ultima;
        if (ultima)
            ultima->deleteLater();
        ultima = new TFrmCancelaciones;
        return static_cast<QDialog*>(ultima.data());
    });

    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(sales::PantallaVentas, sales::AccionCancelaciones,
                                                          [](sales::IVentaAbierta& venta) { AbrirCancelaciones(&venta); });
    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(sales::PantallaVentas, sales::AccionRetiroDeEfectivo,
                                                          [](sales::IVentaAbierta&) {
                                                              if (FrmRetiros)
                                                                  ui::showModal(FrmRetiros);
                                                          });
    // The main window's "Cancelaciones" opens a sales screen first when none is open.
    core::RegistrarAccionEspecial(QStringLiteral("AcCancelacionventas"), [] {
        sales::IVentaAbierta* venta = sales::VentaAbiertaActual();
        if (!venta)
            venta = dynamic_cast<sales::IVentaAbierta*>(core::AbrirPantallaDeClase(QString::fromLatin1(sales::PantallaVentas)));
        AbrirCancelaciones(venta);
    });
    core::RegistrarAccionEspecial(QStringLiteral("AcCategoriasfinanzas"), [] {
        if (FrmCategoriasFinanzas)
            ui::showModal(FrmCategoriasFinanzas);
    });
}

} // namespace zant::cashdesk
