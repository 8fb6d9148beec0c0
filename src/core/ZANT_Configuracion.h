#pragma once

// Named settings, general setting records and notice setting records, all reached through the
// main window's `Configuracion` (TSistema); and the small routines the settings unit shares.

#include "core/RegistroDeValores.h"
#include "platform/db/Schemas.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class QWidget;

enum class TTipoConfiguracion { ZTLocal = 0, ZTGlobal = 1 };

// Twenty text values of one row of tbl_app_ConfiguracionV2, each read once and written through.
class TConfGeneral
{
public:
    // Record 0: every value starts empty.
    TConfGeneral();
    // Values 1..N start as the given texts, the others as "nil"; read from the row when it exists.
    explicit TConfGeneral(int registroId, const QList<QString>& iniciales = {});

    int Id() const { return id_; }
    QString Dat(int n);
    // Throws db::DbError; the cached value then stays what the table holds.
    void SetDat(int n, const QString& valor);

private:
    int id_;
    zant::core::RegistroDeValores registro_;
    std::array<QString, 20> dato_;
    std::array<bool, 20> leido_{};
};

// Twenty text values of one row of tbl_app_ConfAvisos and the users subscribed to that notice.
class TConfigAvisos
{
public:
    explicit TConfigAvisos(int registroId);

    int Id() const { return id_; }
    // "nil" marks a value not yet read; a missing row reads as empty.
    QString Dat(int n);
    void SetDat(int n, const QString& valor);

    bool RecibeAviso(int usuario);
    void GuardarConfUsuario(int usuario, bool recibeAviso);

    // Subscribers as read at creation; not reloaded during the run.
    const QList<int>& Usuarios() const { return usuarios_; }

private:
    int id_;
    zant::core::ValoresMarcadosNil datos_;
    int usuarioConsultado_ = 0;
    bool resultadoUsuarioConsultado_ = false;
    QList<int> usuarios_;
};

class TSistema
{
public:
    // Needs `cnn` open: the notice records read their subscribers.
    TSistema();

    std::unique_ptr<TConfigAvisos> ConfAvisosGeneral;
    std::unique_ptr<TConfigAvisos> ConfAvisosInventarios;
    std::unique_ptr<TConfigAvisos> ConfAvisosTraspasos;
    std::unique_ptr<TConfigAvisos> ConfAvisosCompras;
    std::unique_ptr<TConfGeneral> UltimaFechaDeInicio;
    std::unique_ptr<TConfGeneral> DecimalesSistema;
    std::unique_ptr<TConfGeneral> ConfPagoTarjetas;
    std::unique_ptr<TConfGeneral> ConfFacturacion33;

    // Empty when the name has no row; nothing is cached.
    QString LeerConf(const QString& variable, TTipoConfiguracion tipo) const;
    void GuardarConf(const QString& variable, const QString& valor, TTipoConfiguracion tipo) const;
};

// GuardarConf on the named-settings table of `base` (a database attached to a document's
// connection): the row of the name updated, or appended.
void GuardarConfNombrada(const zant::db::Schema& base, const QString& variable, const QString& valor);

// Whether the text is a numeric code: ASCII digits and minus signs, any minus only after a minus
// in first place; not empty and not a lone minus.
bool IsStrANumber(const QString& s);

// The focus highlight of edit boxes.
void ResaltaCampo(QWidget* control);
void RestauraCampo(QWidget* control);
// The box takes the highlight while it has the focus, for the rest of its life.
void ResaltarAlEnfocar(QWidget* control);
