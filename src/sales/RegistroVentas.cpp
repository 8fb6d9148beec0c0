#include "sales/RegistroVentas.h"

#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "platform/text/Delphi.h"
#include "products/BuscaProductos.h"
#include "products/EntregasBuscador.h"
#include "sales/Ventas.h"

#include <QLineEdit>
#include <QSqlRecord>

namespace zant::sales {

namespace {

// The finder hands each product chosen for the sale back as its Id; a weighed one is entered as
// if typed, so that its weight is asked; with "Pedir cantidad después de leer código" the
// quantity box waits for the cashier.
products::TTrasLaEntrega entregarAVentas(QWidget* abridor, const products::TEleccionDelBuscador& eleccion)
{
    auto* ventas = qobject_cast<TFrmVentas*>(abridor);
    if (!ventas)
        return products::TTrasLaEntrega::Cerrar;
    const QList<QSqlRecord> elegidos =
        eleccion.Seleccionados.isEmpty() ? QList<QSqlRecord>{eleccion.Actual} : eleccion.Seleccionados;
    if (elegidos.size() == 1) {
        const QSqlRecord& unico = elegidos.first();
        const QString id = unico.value(QStringLiteral("Id")).toString();
        if (core::Sesion().ConfCategorias == 1) {
            ventas->TxtCodigo->setText(id);
            ventas->TxtCantidad->setFocus();
            return products::TTrasLaEntrega::Cerrar;
        }
        if (unico.value(QStringLiteral("Pesado")).toInt() != 0) {
            ventas->CodBusqueda = true;
            ventas->TxtCodigo->setText(id);
            ventas->TxtCodigoEnter();
            return products::TTrasLaEntrega::Cerrar;
        }
    }
    for (const QSqlRecord& renglon : elegidos) {
        ventas->CodBusqueda = true;
        const QString cantidad = ventas->TxtCantidad->text().trimmed();
        ventas->ProcesarCodigo(renglon.value(QStringLiteral("Id")).toString(),
                               cantidad.isEmpty() ? 1 : text::StrToFloatDef(cantidad, 1));
    }
    return products::TTrasLaEntrega::Cerrar;
}

} // namespace

void RegistrarVentas()
{
    // "Pantalla de Ventas" opens one more each time.
    core::RegistrarPantalla(QStringLiteral("TFrmVentas"), [] { return new TFrmVentas; });
    products::RegistrarEntregaDelBuscador(LlamadorVentas, {true, &entregarAVentas});
}

} // namespace zant::sales
