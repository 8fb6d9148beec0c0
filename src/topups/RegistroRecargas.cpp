/*
 * Connects top-ups with the rest of the program by registering their screens, start-up windows,
 * progress display and the calls that sales and notes make. The sale's action leads to
 * AbrirRecargas, which shows the window created by CrearRecargasyServicios, and the sale's
 * transmission goes through the same window's object when it exists. FrmRecargasyServicios is the
 * state they share.
 */
#include "topups/RegistroRecargas.h"

#include "cashdesk/RecargasDeLaNota.h"
#include "core/AccionesDePantalla.h"
#include "core/Conexiones.h"
#include "core/LugaresDelArranque.h"
#include "core/Modulos.h"
#include "core/RegistroDeVentanas.h"
#include "core/SplashScreen.h"
#include "platform/db/Rows.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "sales/RecargasDeVenta.h"
#include "sales/VentaAbierta.h"
#include "topups/AjustesRecargas.h"
#include "topups/CatalogoRecargas.h"
#include "topups/ConfRecargasyServicios.h"
#include "topups/PublicidadRecargas.h"
#include "topups/RecargasyServicios.h"
#include "topups/SplashRecargas.h"
#include "topups/TransmisionRecargas.h"

namespace zant::topups {

namespace {

// The outcome is read from the stored answer after the transmission. No answer, or a code other
// than "000", gives an empty result; folio 123 with authorization A1 gives "Folio 123 Autorización
// A1 " followed by the legal text.
sales::TRecargaTransmitida TransmitirDeLaVenta(int movimiento)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    ConTransmision([&](TTransmisionRecargas& t) { t.AplicaRecargasServicios(movimiento); });
    const std::optional<TRespuestaGuardada> r = RespuestaDelMovimiento(cnn, movimiento);
    if (!r || r->ResponseCode != QLatin1String("000"))
        return {};
    return {true, text::u8("Folio ") + QString::number(r->TransactionId) + text::u8(" Autorización ")
                      + r->ProviderAuthorization + text::u8(" ") + r->LegalInformation};
}

// The order of the checks decides what the cashier sees: the information dialog if top-ups are off
// or not activated for the user, then the limit of one per note, and only then the capture window.
void AbrirRecargas(sales::IVentaAbierta& venta)
{
    if (!RecargasActivas() || !core::Activado(core::ModRecargasYServicios)) {
        TFrmPublicidadRecargas publicidad;
        ui::showModal(&publicidad);
        return;
    }
    if (venta.VentaEnCurso().TieneRecargas()) {
        ui::ShowMessage(text::u8("Sólo puedes capturar 1 recarga o pago de servicios por nota, gracias!"));
        venta.EnfocarCodigo();
        return;
    }
    if (!FrmRecargasyServicios)
        return;
    // Padre is set only while the window is shown, so the reused window does not keep a pointer to
    // a sale that may be gone later.
    FrmRecargasyServicios->Padre = &venta;
    ui::showModal(FrmRecargasyServicios);
    FrmRecargasyServicios->Padre = nullptr;
}

// Creates the window, refreshes the catalogue and then fills the list. A failed refresh shows its
// message and does not stop the creation.
QWidget* CrearRecargasyServicios()
{
    FrmRecargasyServicios = new TFrmRecargasyServicios;
    // The catalogue refresh of start-up, its progress in the start-up splash window.
    TAvanceCatalogo avance;
    avance.AlArrancar = true;
    avance.Etapa = [](const QString& texto) { AvanceInicio(texto); };
    avance.LeerPuntos = [] { return PuntosDelInicio(); };
    avance.PonerPuntos = [](const QString& texto) { PuntosInicio(texto); };
    try {
        CargarProductosyProveedoresConReintento(core::Conexion(core::CnnPrincipal), avance);
    } catch (const std::exception& e) {
        // Start-up goes on in any case.
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
    // This stays after the try block, so the list shows the carriers the table holds whether or
    // not the refresh succeeded.
    FrmRecargasyServicios->LlenarCarriers();
    return FrmRecargasyServicios;
}

} // namespace

// Makes the module known to the program; the callbacks registered here do their work later, when
// they are called.
void RegistrarRecargas()
{
    RegistrarDireccionesDeAyuda();
    core::RegistrarPantalla(QStringLiteral("TFrmConfRecargasyServicios"), [] { return new TFrmConfRecargasyServicios; });
    core::RegistrarPantallaUnica(QStringLiteral("AcConfRecargasyServicios"), QString::fromLatin1(BanderaConfRecOpen));
    core::RegistrarVentanaPrecreada(core::LugarSplashRecargas, FrmSplashRecargas);
    // The last callback clears the global pointer; from then on ConTransmision binds its own
    // transmission and AbrirRecargas opens no capture window.
    core::RegistrarVentanaPrecreada({core::LugarRecargasyServicios, QStringLiteral("TFrmRecargasyServicios"),
                                     [](QWidget*) { return CrearRecargasyServicios(); },
                                     [] { FrmRecargasyServicios = nullptr; }, false});
    // The splash pointer is tested at each call, so progress reported while that window does not
    // exist is dropped.
    RegistrarProgresoRecargas({[](const QString& texto) {
                                   if (FrmSplashRecargas)
                                       FrmSplashRecargas->Mostrar(texto);
                               },
                               [] {
                                   if (FrmSplashRecargas)
                                       FrmSplashRecargas->Cerrar();
                               }});
    sales::RegistrarRecargasDeVenta({TransmitirDeLaVenta, LigarRecarga});
    // The second callback sets Nota to 0 in the one movement with that id; the row itself stays.
    cashdesk::RegistrarRecargasDeNotas({RecargaAprobada, [](const QSqlDatabase& cnn, int movimiento) {
                                            db::UpdateRow(cnn, text::u8("Tbl_Rec_Movimientos"), {{text::u8("Nota"), 0}},
                                                          text::u8("Id = :id"), {{text::u8("id"), movimiento}});
                                        }});
    // The action hands AbrirRecargas the open sale, which becomes Padre while the window is shown.
    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(QString::fromLatin1(sales::PantallaVentas),
                                                          QString::fromLatin1(sales::AccionRecargasyServicios),
                                                          AbrirRecargas);
}

} // namespace zant::topups
