#include "checker/Checador.h"

#include "checker/Principal.h"
#include "platform/files/InstallRoot.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"

#include <QDir>

namespace zant::checker {

int EjecutarChecador(int& argc, char** argv)
{
    ui::Application aplicacion(argc, argv);
    return ArrancarChecador(
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
}

int ArrancarChecador(const QString& raiz)
{
    // What no step caught (an installation settings file that cannot be read, say) is shown with
    // its own message, and the program ends instead of aborting.
    try {
        PrepararChecador(raiz);
        TFrmPrincipal ventana;
        if (!ventana.FormCreate())
            return 1;
        ventana.Mostrar();
        return QApplication::exec();
    } catch (...) {
        ui::showCurrentException(nullptr);
        return 1;
    }
}

void PrepararChecador(const QString& raiz)
{
    files::setInstallRoot(raiz);
    ui::applyStyle(QStringLiteral("Light"));
    ui::setApplicationTitle(QStringLiteral("ZANT Checador"));
    // The screen is laid out to the pixel for Tahoma's metrics.
    ui::provideWindowsFont(QStringLiteral("Tahoma"));
}

} // namespace zant::checker
