#include "products/GuardadoProducto.h"

#include "core/GuardadoDeDocumento.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "products/AjustesDeExistencia.h"
#include "products/ColaNube.h"
#include "products/EntornoProductos.h"

#include <QDateTime>

namespace zant::products {

namespace {

const QString Id = QStringLiteral("Id");

QString campoPrecio(int n)
{
    return QStringLiteral("Precio%1").arg(n + 1);
}

TPreciosYCosto preciosDe(const db::Dataset& d)
{
    TPreciosYCosto p;
    for (int n = 0; n < 5; ++n)
        p.Precio[n] = d.fieldByName(campoPrecio(n)).asFloat();
    p.Costo = d.fieldByName(QStringLiteral("Costo")).asFloat();
    return p;
}

void historial(const QSqlDatabase& cnn, int producto, const QString& tipo, double valor, const QString& modulo)
{
    db::InsertRow(cnn, QStringLiteral("Tbl_Hist_PreciosyCostos"),
                  {{"Producto", producto},
                   {"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                   {"Tipo", tipo},
                   {"Valor", db::dbMoney(valor)},
                   {"Usuario", UsuarioActual()},
                   {"Modulo", modulo}});
}

// One row per price or cost that differs from `antes`, prices first.
void historialDeCambios(const QSqlDatabase& cnn, int producto, const TPreciosYCosto& antes,
                        const TPreciosYCosto& ahora, const QString& modulo)
{
    for (int n = 0; n < 5; ++n)
        if (ahora.Precio[n] != antes.Precio[n])
            historial(cnn, producto, QStringLiteral("Precio %1").arg(n + 1), ahora.Precio[n], modulo);
    if (ahora.Costo != antes.Costo)
        historial(cnn, producto, QStringLiteral("Costo"), ahora.Costo, modulo);
}

void ajusteDeExistencia(const QSqlDatabase& cnn, const db::Dataset& d, int producto, double cantidad)
{
    const double existencia = d.fieldByName(QStringLiteral("Existencia")).asFloat();
    EscribirAjusteDeExistencia(cnn,
                               {producto, d.fieldByName(QStringLiteral("Nombre")).asString(), cantidad,
                                d.fieldByName(QStringLiteral("Costo")).asFloat()},
                               ExistenciaTotal(cnn, producto, existencia));
}

bool vacio(const QString& texto)
{
    return text::Trim(texto).isEmpty();
}

// A code compared as an Id: its number when it is one, else 0 (no product has Id 0).
qint64 comoId(const QString& codigo)
{
    qint64 numero = 0;
    if (IsStrANumber(codigo) && text::TryStrToInt64(codigo, numero))
        return numero;
    return 0;
}

void revisar(const QSqlDatabase& cnn, const TAceptarProducto& datos, int idManual)
{
    // A barcode that begins with a zero is never taken for an Id.
    constexpr qint64 NingunId = 9999999999;
    // The own Id is left out of the checks; a product being added has none yet.
    const int propio = datos.Agregando ? 0 : idManual;
    if (!datos.PermiteRepetidos) {
        const qint64 barrasComoId =
            datos.CodigoDeBarras.startsWith(u'0') ? NingunId : comoId(datos.CodigoDeBarras);
        if (CodigoEnUso(cnn, barrasComoId, datos.CodigoDeBarras, propio))
            throw text::Refusal(MensajeBarrasRepetido);
        if (CodigoEnUso(cnn, comoId(datos.CodigoProveedor), datos.CodigoProveedor, propio))
            throw text::Refusal(MensajeProveedorRepetido);
    }
    // A repeated Id is refused whatever ConfPermRep allows: the row could not be written anyway.
    if (datos.IdManual && datos.Agregando
        && db::scalar(cnn, QStringLiteral("SELECT Id FROM tbl_app_productos WHERE Id = :id"),
                      {{QStringLiteral("id"), idManual}})
               .isValid())
        throw text::Refusal(MensajeIdRepetido);
    if (const auto rechazo = RevisarIEPS(datos.IEPS, datos.Cuota))
        throw text::Refusal(*rechazo);
}

// The manual Id typed, or 0 when the box holds no positive whole number.
int idTecleado(const QString& texto)
{
    int id = 0;
    return text::TryStrToInt(text::Trim(texto), id) && id > 0 ? id : 0;
}

int siguienteIdDeProducto(const QSqlDatabase& cnn)
{
    const QVariant siguiente =
        db::scalar(cnn, QStringLiteral("SELECT Productos FROM tbl_app_consecutivos ORDER BY Id LIMIT 1"));
    if (!siguiente.isValid())
        throw db::DbError(QStringLiteral("No existe el consecutivo de productos en la base de datos, por favor "
                                         "reporta este error a soporte ZANT México, gracias"));
    db::exec(cnn, QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = Productos + 1"));
    return siguiente.toInt();
}

} // namespace

std::optional<QString> RevisarIEPS(const QString& texto, bool cuota)
{
    double valor = 0;
    const bool numero = vacio(texto) || text::TryStrToFloat(texto, valor);
    if (cuota) {
        if (!numero || valor < 0 || valor > 66.5062)
            return QString::fromUtf8(MensajeIEPSCuota);
        return std::nullopt;
    }
    static constexpr double Tasas[] = {26.5, 30, 53, 50, 160, 30.4, 25, 9, 8, 7, 6, 3, 0};
    if (numero)
        for (const double tasa : Tasas)
            if (valor == tasa)
                return std::nullopt;
    return QString::fromUtf8(MensajeIEPSTasa);
}

bool CodigoEnUso(const QSqlDatabase& cnn, qint64 comoId, const QString& codigo, int propio)
{
    // Codes are compared whole (the columns ignore case): a % or _ in a code is no pattern.
    const QVariant texto = vacio(codigo) ? QVariant() : QVariant(codigo);
    return db::scalar(cnn,
                      QStringLiteral("SELECT Id FROM tbl_app_productos WHERE (Id = :x OR CodigoDeBarras = :t "
                                     "OR CodigoProveedor = :t) AND Id <> :propio LIMIT 1"),
                      {{QStringLiteral("x"), comoId}, {QStringLiteral("t"), texto}, {QStringLiteral("propio"), propio}})
        .isValid();
}

TPosteoProducto::TPosteoProducto(db::Dataset& productos)
    : productos_(productos)
{
    productos_.setPostInTransaction(true);
    productos_.beforePost = [this](db::Dataset& d) { antes(d); };
    productos_.afterWrite = [this](db::Dataset& d) { despues(d); };
}

void TPosteoProducto::antes(db::Dataset& d)
{
    for (const QString& campo : {QStringLiteral("Existencia"), QStringLiteral("Precio1"), QStringLiteral("Precio2"),
                                 QStringLiteral("Precio3"), QStringLiteral("Precio4"), QStringLiteral("Precio5"),
                                 QStringLiteral("Costo")})
        if (vacio(d.fieldByName(campo).asString()))
            d.setFieldValue(campo, 0);
    // The stock the row showed when its edit began (a new product: 0). Only a stock the user typed
    // is adjusted; one left as shown is written as nothing and adjusts nothing, whatever another
    // till sold meanwhile.
    const bool modificando = d.state() == db::DatasetState::Edit;
    existenciaMostrada_ =
        modificando ? d.value(d.currentRow(), d.fieldIndex(QStringLiteral("Existencia"))).toDouble() : 0;
    // The prices, cost and stock the row holds before this write, read inside the write's
    // transaction: the history compares with them (a new product with zeros), and a typed stock's
    // adjustment counts from the stored one, so that it is the change the write makes.
    anterior_ = {};
    existenciaGuardada_ = 0;
    QSqlQuery guardado = db::exec(d.database(),
                                  QStringLiteral("SELECT Precio1, Precio2, Precio3, Precio4, Precio5, Costo, "
                                                 "Existencia FROM tbl_app_productos WHERE Id = :id"),
                                  {{QStringLiteral("id"), d.fieldByName(Id).value()}});
    if (modificando && guardado.next()) {
        for (int n = 0; n < 5; ++n)
            anterior_.Precio[n] = guardado.value(n).toDouble();
        anterior_.Costo = guardado.value(5).toDouble();
        existenciaGuardada_ = guardado.value(6).toDouble();
    }
}

void TPosteoProducto::despues(db::Dataset& d)
{
    const std::optional<TPreciosYCosto> formulario = std::exchange(formulario_, std::nullopt);
    const QSqlDatabase cnn = d.database();
    const int producto = static_cast<int>(d.fieldByName(Id).asInteger());
    const double existencia = d.fieldByName(QStringLiteral("Existencia")).asFloat();
    if (existencia != existenciaMostrada_ && existencia != existenciaGuardada_)
        ajusteDeExistencia(cnn, d, producto, existencia - existenciaGuardada_);
    const TPreciosYCosto ahora = preciosDe(d);
    historialDeCambios(cnn, producto, anterior_, ahora, QStringLiteral("Ajustes"));
    if (formulario)
        historialDeCambios(cnn, producto, *formulario, ahora, QStringLiteral("Catálogo de Productos"));
    MarcarProductoCambiado(cnn, producto);
}

void GuardarRenglonDeProducto(db::Dataset& productos)
{
    if (!productos.isEditing())
        return;
    core::GuardarDocumento(core::TGuardado{productos.database()}, [&](core::TDocumentoAbierto& documento) {
        productos.postAndCommit(documento.Transaccion());
    });
}

int GuardarProducto(db::Dataset& productos, TPosteoProducto& posteo, const TAceptarProducto& datos,
                    const QVariantMap& valores)
{
    if (datos.IdManual && datos.Agregando && idTecleado(datos.Id) == 0)
        throw text::Refusal(MensajeCapturaId);
    if (vacio(datos.Nombre) || vacio(datos.Precio1) || vacio(datos.Costo) || vacio(datos.Minimo)
        || vacio(datos.Maximo) || !datos.ConFamilia || !datos.ConProveedor)
        throw text::Refusal(MensajeFaltanDatos);

    const QSqlDatabase cnn = productos.database();
    const int idDelRenglon = static_cast<int>(productos.fieldByName(Id).asInteger());
    // The row keeps what the user typed if the write fails: the values go in only inside.
    const QVariantMap antes = [&] {
        QVariantMap m;
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            m.insert(it.key(), productos.fieldByName(it.key()).value());
        m.insert(Id, productos.fieldByName(Id).value());
        m.insert(QStringLiteral("IEPS"), productos.fieldByName(QStringLiteral("IEPS")).value());
        return m;
    }();
    return core::GuardarDocumento(core::TGuardado{cnn}, [&](core::TDocumentoAbierto& documento) {
        revisar(cnn, datos, datos.Agregando ? idTecleado(datos.Id) : idDelRenglon);
        int id = idDelRenglon;
        if (datos.Agregando)
            id = datos.IdManual ? idTecleado(datos.Id) : siguienteIdDeProducto(cnn);
        try {
            productos.setFieldValue(Id, id);
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                productos.setFieldValue(it.key(), it.value());
            if (vacio(datos.IEPS))
                productos.setFieldValue(QStringLiteral("IEPS"), 0);
            if (!datos.Agregando)
                posteo.HistorialDelFormulario(datos.AlModificar);
            // The row shows as stored only once the commit has landed.
            productos.postAndCommit(documento.Transaccion());
        } catch (...) {
            posteo.HistorialDelFormulario({});
            if (productos.isEditing())
                for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                    productos.setFieldValue(it.key(), it.value());
            throw;
        }
        return id;
    });
}

} // namespace zant::products
