/*
 * Loads a user's name, makes the 35 option records that go with the Id, and checks passwords apart
 * from both. SelUsuarioPorId comes first: it fills the members that Opcion later picks through
 * CamposPorOpcion. A record keeps ten texts that start as Nil; ObtenerValor reads a text through
 * registro_ when it is first asked for, and GuardarValor writes it there at once.
 * VerificarPasswordUsuario uses no TUsuario, only the connection and the stored value it is given.
 */
#include "core/ZANT_Usuario.h"

#include "core/Conexiones.h"
#include "platform/crypto/Passwords.h"
#include "platform/db/Query.h"

using namespace zant;

namespace {

using Campo = std::unique_ptr<TUsuarioSettings> TUsuario::*;

// Option number n is entry n - 1.
constexpr std::array<Campo, 35> CamposPorOpcion{
    &TUsuario::ConfRepVentas, &TUsuario::ConfRepGanancias, &TUsuario::ConfRepGraficaVentas,
    &TUsuario::ConfRepVentasPorCliente, &TUsuario::ConfRepVentasContraCobranza,
    &TUsuario::ConfRepVentasPorVendedor, &TUsuario::ConfRepCorteCajaSimplificado,
    &TUsuario::ConfRepVentasProveedor, &TUsuario::ConfRepComVendedores, &TUsuario::ConfRepDetalleNotas,
    &TUsuario::ConfRepSeguimientoCot, &TUsuario::ConfRepCambios, &TUsuario::ConfRepRemisiones,
    &TUsuario::ConfRepDiario, &TUsuario::ConfRepApartados, &TUsuario::ConfRepTopVentas,
    &TUsuario::ConfRepVentasGananciasCobranza, &TUsuario::ConfRepDatosExtras, &TUsuario::ConfRepCompras,
    &TUsuario::ConfRepTraspasos, &TUsuario::ConfRepMermas, &TUsuario::ConfRepCaducidades,
    &TUsuario::ConfRepAjustesPorFecha, &TUsuario::ConfRepFlujoEfectivo, &TUsuario::ConfRepBalanceGeneral,
    &TUsuario::ConfRepSaldosClientes, &TUsuario::ConfRepPagosCreditos, &TUsuario::ConfRepSeguimientoCreditos,
    &TUsuario::ConfMenuPreferencias, &TUsuario::ConfPantallaVentasPreferencias,
    &TUsuario::ConfPantallaVentasPreferencias2, &TUsuario::ConfPantallaFacturacionPreferencias,
    &TUsuario::ConfPantallaBuscarOrdenesdeTrabajo, &TUsuario::ConfPantallaBuscarOrdenesdeTrabajo2,
    &TUsuario::ConfPantallaBuscarOrdenesdeTrabajo3,
};

// Marks a value not read yet. It differs from the null text kept when the read gives nothing, so a
// missing value is not asked for again.
const QString Nil = QStringLiteral("nil");

} // namespace

TUsuarioSettings::TUsuarioSettings(int usuarioId, int registroId)
    : id_(registroId)
    , usuario_(usuarioId)
    , registro_(QString::fromLatin1(core::CnnPrincipal), QStringLiteral("tbl_app_personalizacion"),
                QStringLiteral("Valor"), 10,
                {{QStringLiteral("usuario"), usuarioId}, {QStringLiteral("Opcion"), registroId}})
{
    valor_.fill(Nil);
}

QString TUsuarioSettings::ObtenerValor(int n)
{
    if (n < 1 || n > 10)
        throw std::out_of_range("número de valor fuera del registro");
    auto& valor = valor_[n - 1];
    if (valor == Nil)
        valor = registro_.Leer(n).value_or(QString());
    return valor;
}

void TUsuarioSettings::GuardarValor(int n, const QString& valor)
{
    // The table goes first: if Escribir throws, the cache line is not reached and ObtenerValor
    // goes on giving the old text.
    registro_.Escribir(n, valor);
    valor_[n - 1] = valor;
}

bool TUsuario::SelUsuarioPorId(int idUsuario)
{
    const auto nombre = db::scalar(core::Conexion(core::CnnPrincipal),
                                   QStringLiteral("SELECT Nombre FROM tbl_app_usuarios WHERE Id = :id"),
                                   {{QStringLiteral("id"), idUsuario}});
    const bool existe = nombre.isValid();
    if (existe) {
        TU_UsuarioNombre = nombre.toString();
        TU_UsuarioId = idUsuario;
    }
    // Replaces all 35 records and destroys the former ones, so pointers got earlier from Opcion
    // must not be used after this. For an unknown Id the name and TU_UsuarioId keep their former
    // values.
    for (int opcion = 1; opcion <= static_cast<int>(CamposPorOpcion.size()); ++opcion)
        this->*CamposPorOpcion[opcion - 1] = std::make_unique<TUsuarioSettings>(idUsuario, opcion);
    return existe;
}

// Lends the record, which the user object still owns: 1 gives ConfRepVentas, 35 gives
// ConfPantallaBuscarOrdenesdeTrabajo3, 0 or 36 gives null.
TUsuarioSettings* TUsuario::Opcion(int opcion) const
{
    if (opcion < 1 || opcion > static_cast<int>(CamposPorOpcion.size()))
        return nullptr;
    return (this->*CamposPorOpcion[opcion - 1]).get();
}

bool VerificarPasswordUsuario(const QSqlDatabase& cnn, int usuarioId, const QString& tecleado,
                              const QString& almacenado)
{
    if (almacenado.isEmpty())
        return false;
    bool esTextoPlano = false;
    if (!crypto::verifyPassword(tecleado, almacenado, &esTextoPlano))
        return false;
    // The typed text has just matched the plain value, so its hash can replace it; a wrong
    // password has already returned and writes nothing.
    if (esTextoPlano)
        db::exec(cnn, QStringLiteral("UPDATE tbl_app_usuarios SET Password = :password WHERE Id = :id"),
                 {{QStringLiteral("password"), crypto::hashPassword(tecleado)}, {QStringLiteral("id"), usuarioId}});
    return true;
}
