#pragma once

// The logged-in user and the per-user option records, and the one routine that checks a user's
// password.

#include "core/RegistroDeValores.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <memory>

// Ten text values of one row of tbl_app_personalizacion (usuario, Opcion), each read once and
// written through.
class TUsuarioSettings
{
public:
    TUsuarioSettings(int usuarioId, int registroId);

    int Id() const { return id_; }
    int Usuario() const { return usuario_; }

    QString ObtenerValor(int n);
    // Throws db::DbError; the cached value then stays what the table holds.
    void GuardarValor(int n, const QString& valor);

private:
    int id_;
    int usuario_;
    zant::core::ValoresMarcadosNil valores_;
};

class TUsuario
{
public:
    int TU_UsuarioId = 0;
    QString TU_UsuarioNombre;

    // True when the user exists. The option records are made for the Id either way.
    bool SelUsuarioPorId(int idUsuario);

    std::unique_ptr<TUsuarioSettings> ConfRepVentas;
    std::unique_ptr<TUsuarioSettings> ConfRepGanancias;
    std::unique_ptr<TUsuarioSettings> ConfRepGraficaVentas;
    std::unique_ptr<TUsuarioSettings> ConfRepVentasPorCliente;
    std::unique_ptr<TUsuarioSettings> ConfRepVentasContraCobranza;
    std::unique_ptr<TUsuarioSettings> ConfRepVentasPorVendedor;
    std::unique_ptr<TUsuarioSettings> ConfRepCorteCajaSimplificado;
    std::unique_ptr<TUsuarioSettings> ConfRepVentasProveedor;
    std::unique_ptr<TUsuarioSettings> ConfRepComVendedores;
    std::unique_ptr<TUsuarioSettings> ConfRepDetalleNotas;
    std::unique_ptr<TUsuarioSettings> ConfRepSeguimientoCot;
    std::unique_ptr<TUsuarioSettings> ConfRepCambios;
    std::unique_ptr<TUsuarioSettings> ConfRepRemisiones;
    std::unique_ptr<TUsuarioSettings> ConfRepDiario;
    std::unique_ptr<TUsuarioSettings> ConfRepApartados;
    std::unique_ptr<TUsuarioSettings> ConfRepTopVentas;
    std::unique_ptr<TUsuarioSettings> ConfRepVentasGananciasCobranza;
    std::unique_ptr<TUsuarioSettings> ConfRepDatosExtras;
    std::unique_ptr<TUsuarioSettings> ConfRepCompras;
    std::unique_ptr<TUsuarioSettings> ConfRepTraspasos;
    std::unique_ptr<TUsuarioSettings> ConfRepMermas;
    std::unique_ptr<TUsuarioSettings> ConfRepCaducidades;
    std::unique_ptr<TUsuarioSettings> ConfRepAjustesPorFecha;
    std::unique_ptr<TUsuarioSettings> ConfRepFlujoEfectivo;
    std::unique_ptr<TUsuarioSettings> ConfRepBalanceGeneral;
    std::unique_ptr<TUsuarioSettings> ConfRepSaldosClientes;
    std::unique_ptr<TUsuarioSettings> ConfRepPagosCreditos;
    std::unique_ptr<TUsuarioSettings> ConfRepSeguimientoCreditos;
    std::unique_ptr<TUsuarioSettings> ConfMenuPreferencias;
    std::unique_ptr<TUsuarioSettings> ConfPantallaVentasPreferencias;
    std::unique_ptr<TUsuarioSettings> ConfPantallaVentasPreferencias2;
    std::unique_ptr<TUsuarioSettings> ConfPantallaFacturacionPreferencias;
    std::unique_ptr<TUsuarioSettings> ConfPantallaBuscarOrdenesdeTrabajo;
    std::unique_ptr<TUsuarioSettings> ConfPantallaBuscarOrdenesdeTrabajo2;
    std::unique_ptr<TUsuarioSettings> ConfPantallaBuscarOrdenesdeTrabajo3;

    // The record of option number `opcion` (1 to 35), null before SelUsuarioPorId.
    TUsuarioSettings* Opcion(int opcion) const;
};

// The one check of a user's password for the main program (login, change of user). The price
// checker writes nothing and checks with crypto::verifyPassword alone.
// `almacenado` is the user's stored Password; a plain value of an earlier version or an import
// that matches is replaced at once by its hash in tbl_app_usuarios of `cnn`. An empty stored value
// never matches: a user without a password cannot log in.
bool VerificarPasswordUsuario(const QSqlDatabase& cnn, int usuarioId, const QString& tecleado,
                              const QString& almacenado);
