#include "core/RegistroDeVentanas.h"

#include "core/AcercaDe.h"
#include "core/ConfAvisos.h"
#include "core/Estilo.h"

#include <QHash>

namespace zant::core {

namespace {

QHash<QString, FabricaDePantalla>& pantallas()
{
    static QHash<QString, FabricaDePantalla> registro;
    return registro;
}

QHash<QString, DialogoDelSistema>& dialogos()
{
    static QHash<QString, DialogoDelSistema> registro;
    return registro;
}

template <typename Funcion>
void registrar(QHash<QString, Funcion>& registro, const QString& clase, Funcion funcion)
{
    if (funcion)
        registro.insert(clase, std::move(funcion));
    else
        registro.remove(clase);
}

template <typename Funcion>
QStringList clases(const QHash<QString, Funcion>& registro)
{
    QStringList nombres = registro.keys();
    nombres.sort();
    return nombres;
}

} // namespace

void RegistrarPantalla(const QString& clase, FabricaDePantalla fabrica)
{
    registrar(pantallas(), clase, std::move(fabrica));
}

void RegistrarDialogo(const QString& clase, DialogoDelSistema dialogo)
{
    registrar(dialogos(), clase, std::move(dialogo));
}

FabricaDePantalla PantallaRegistrada(const QString& clase)
{
    return pantallas().value(clase);
}

DialogoDelSistema DialogoRegistrado(const QString& clase)
{
    return dialogos().value(clase);
}

QStringList PantallasRegistradas()
{
    return clases(pantallas());
}

QStringList DialogosRegistrados()
{
    return clases(dialogos());
}

void RegistrarVentanasDelSistema()
{
    RegistrarDialogo(QStringLiteral("TFrmEstilo"), [] { return static_cast<QDialog*>(FrmEstilo); });
    RegistrarDialogo(QStringLiteral("TFrmAcercaDe"), [] { return static_cast<QDialog*>(FrmAcercaDe); });
    RegistrarDialogo(QStringLiteral("TFrmConfAvisos"), [] { return static_cast<QDialog*>(FrmConfAvisos); });
}

} // namespace zant::core
