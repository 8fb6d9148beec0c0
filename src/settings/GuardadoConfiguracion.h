#pragma once

// The saves of "Configuración General". "Aceptar" writes, in one transaction, the default sale
// quantity and every setting of the sections that were opened (plus those written on every save)
// whose text the user changed since the screen loaded: a row nobody touched here keeps what any
// workstation stored meanwhile. Every value is converted to its field's type before the first
// write; the session takes the written values only once they are committed. A switch writes its
// row (and, unticked for manual numbering, its counter) in one transaction of its own.

#include "settings/AjustesDeConfiguracion.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

class TSesion;
struct TCamposConfiguracion;

namespace zant::settings {

// The workstation's settings file as the company-wide save reaches it when it is another file.
inline constexpr char EsquemaEstacion[] = "est";

// The settings of the screen being edited: the model the screen shows.
struct TConfiguracionEditada
{
    // Each setting's text now, and as the screen showed it when it loaded.
    QHash<int, QString> Valores;
    QHash<int, QString> Cargados;
    // The section flags: set when the section is first opened, never cleared.
    bool ChangeDatosEmpresa = false;
    bool ChangeInventarios = false;
    bool ChangeCaja = false;
    bool ChangeTicket = false;
    bool ChangeUsuarios = false;
    QString CantidadDefault;

    // Every setting of the screen as the session's fields hold it, as loaded and as shown.
    static TConfiguracionEditada DeLaSesion(const TCamposConfiguracion& campos);
    bool Abierta(TCompuerta compuerta) const;
    void Poner(int id, const QString& valor) { Valores.insert(id, valor); }
};

class GuardadoConfiguracion
{
public:
    // Throws text::Refusal naming the setting whose text does not convert (nothing written),
    // core::EDocumentoNoGuardado when the writes fail (nothing kept, the session as it was), and
    // db::DbError when, on a database server, the workstation's own file failed to commit after
    // the company-wide settings did (the session then holds the company-wide ones only).
    // Afterwards `editada` counts what was written as loaded.
    void Guardar(TSesion& sesion, TConfiguracionEditada& editada) const;

    // The switch's row, and for a manual-numbering switch being unticked its counter, set past
    // the highest number in use; then its field. Throws core::EDocumentoNoGuardado (the field
    // unchanged).
    void GuardarInterruptor(TSesion& sesion, int id, bool activo) const;
};

// The highest Id in use of what the counter numbers, plus one; 1 for an empty table.
int SiguienteLibre(const QSqlDatabase& cnn, TContadorManual contador);

} // namespace zant::settings
