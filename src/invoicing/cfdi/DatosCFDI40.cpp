#include "invoicing/cfdi/DatosCFDI40.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace zant::invoicing {

namespace {

// ":p0, :p1, …" with one bound value per element.
QString ListaDeParametros(const QVariantList& valores, QVariantMap& parametros)
{
    QStringList nombres;
    for (int i = 0; i < valores.size(); ++i) {
        const QString nombre = QStringLiteral("p") + QString::number(i);
        nombres << u':' + nombre;
        parametros.insert(nombre, valores[i]);
    }
    return nombres.join(QStringLiteral(", "));
}

QList<TNotaAFacturar> LeerNotas(const QSqlDatabase& cnn, const QList<int>& ids)
{
    QList<TNotaAFacturar> notas;
    if (ids.isEmpty())
        return notas;
    QVariantList valores;
    for (int id : ids)
        valores << id;
    QVariantMap parametros;
    const QString lista = ListaDeParametros(valores, parametros);

    QHash<int, TNotaAFacturar> porId;
    auto encabezados = db::exec(cnn, QStringLiteral("SELECT Id, MetodoPago, Cuenta, Total FROM tbl_app_saldos WHERE Id IN (")
                                         + lista + u')',
                                parametros);
    while (encabezados.next()) {
        TNotaAFacturar nota;
        nota.Id = encabezados.value(0).toInt();
        nota.MetodoPago = encabezados.value(1).toString();
        nota.Cuenta = encabezados.value(2).toString();
        nota.Total = encabezados.value(3).toDouble();
        porId.insert(nota.Id, nota);
    }

    auto renglones = db::exec(
        cnn,
        QStringLiteral("SELECT K.Saldo, K.Codigo, K.Nombre, K.Precio, K.PrecioSIVA, K.Cantidad, K.Iva, K.TotalIVA, "
                       "K.IEPS, K.TotalIEPS, K.ISH, K.TotalISH, P.UnidadSAT, P.ClaveSAT, P.CodigoDeBarras, "
                       "P.TipoIEPS, P.TasaCero FROM tbl_app_kardex AS K LEFT JOIN tbl_app_productos AS P "
                       "ON K.Codigo = P.Id WHERE K.Saldo IN (")
            + lista + QStringLiteral(") ORDER BY K.Id"),
        parametros);
    while (renglones.next()) {
        const auto nota = porId.find(renglones.value(0).toInt());
        if (nota == porId.end())
            continue;
        TRenglonNota r;
        r.Codigo = renglones.value(1).toString();
        r.Nombre = renglones.value(2).toString();
        r.Precio = renglones.value(3).toDouble();
        r.PrecioSIVA = renglones.value(4).toDouble();
        r.Cantidad = renglones.value(5).toDouble();
        r.Iva = renglones.value(6).toDouble();
        r.TotalIVA = renglones.value(7).toDouble();
        r.IEPS = renglones.value(8).toDouble();
        r.TotalIEPS = renglones.value(9).toDouble();
        r.ISH = renglones.value(10).toDouble();
        r.TotalISH = renglones.value(11).toDouble();
        r.UnidadSAT = renglones.value(12).toString();
        r.ClaveSAT = renglones.value(13).toString();
        r.CodigoDeBarras = renglones.value(14).toString();
        r.TipoIEPS = renglones.value(15).toInt();
        r.TasaCero = renglones.value(16).toInt() != 0;
        nota->Renglones.append(r);
    }

    for (int id : ids)
        if (porId.contains(id))
            notas.append(porId.value(id));
    return notas;
}

TCatalogoUnidades LeerUnidades(const QList<TNotaAFacturar>& notas)
{
    QSet<QString> claves;
    for (const TNotaAFacturar& nota : notas)
        for (const TRenglonNota& renglon : nota.Renglones)
            if (!renglon.UnidadSAT.trimmed().isEmpty())
                claves.insert(renglon.UnidadSAT.trimmed().toUpper());
    TCatalogoUnidades unidades;
    if (claves.isEmpty())
        return unidades;
    QVariantList valores;
    for (const QString& clave : claves)
        valores << clave;
    QVariantMap parametros;
    const QString lista = ListaDeParametros(valores, parametros);
    auto q = db::exec(core::Conexion(core::CnnAnexa),
                      QStringLiteral("SELECT ClaveUnidad, Simbolo, Nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad IN (")
                          + lista + u')',
                      parametros);
    while (q.next()) {
        const TUnidadSAT unidad{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        unidades.insert(unidad.ClaveUnidad.trimmed().toUpper(), unidad);
    }
    return unidades;
}

} // namespace

TEmisorCFDI LeerEmisor(const QSqlDatabase& cnn)
{
    TEmisorCFDI emisor;
    auto q = db::exec(cnn, QStringLiteral("SELECT RFC, RazonSocial, Regimen, CodigoPostal FROM View_App_Datos"));
    if (q.next()) {
        emisor.RFC = q.value(0).toString();
        emisor.RazonSocial = q.value(1).toString();
        emisor.Regimen = q.value(2).toString();
        emisor.CodigoPostal = q.value(3).toString();
    }
    emisor.CodigoPostalSucursal = core::Sesion().ConfSuc_CP;
    return emisor;
}

TReceptorCFDI LeerReceptor(const QSqlDatabase& cnn, int cliente)
{
    TReceptorCFDI receptor;
    auto q = db::exec(cnn, QStringLiteral("SELECT RFC, RazonSocial, CP, RegimenFiscal FROM tbl_app_clientes WHERE Id = :id"),
                      {{QStringLiteral("id"), cliente}});
    if (q.next()) {
        receptor.RFC = q.value(0).toString();
        receptor.RazonSocial = q.value(1).toString();
        receptor.CP = q.value(2).toString();
        receptor.RegimenFiscal = q.value(3).toString();
    }
    return receptor;
}

TEntradaCFDI40 EntradaCFDI40(const TSolicitudCFDI40& solicitud)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    TEntradaCFDI40 entrada;
    entrada.Notas = LeerNotas(cnn, solicitud.Notas);
    entrada.Unidades = LeerUnidades(entrada.Notas);
    entrada.Emisor = LeerEmisor(cnn);
    if (!solicitud.Opciones.Global)
        entrada.Receptor = LeerReceptor(cnn, solicitud.Cliente);
    entrada.Opciones = solicitud.Opciones;
    entrada.INE = solicitud.INE;
    entrada.Serie = solicitud.Serie;
    entrada.Folio = solicitud.Folio;
    entrada.Ahora = solicitud.Ahora;
    return entrada;
}

} // namespace zant::invoicing
