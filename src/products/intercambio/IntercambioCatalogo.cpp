/*
 * Exports the product and component tables to two local files and uploads them by FTP, or
 * downloads the same two files and applies them to the database. ExportarCatalogo and
 * ActualizarCatalogo first take a TUnaCorrida, returning at once if another run holds it, then
 * open a TVentanaDeAvance that reports progress and closes on return or exception. A failed
 * connection is shown to the user and ends the run; later transfer failures pass through exigir,
 * which throws. The remote names are relative, so the change to the catalogue folder must come
 * before any transfer.
 */
#include "products/intercambio/IntercambioCatalogo.h"

#include "core/Conexiones.h"
#include "core/EsperaSubiendoDatos.h"
#include "core/Sesion.h"
#include "platform/crypto/Secrets.h"
#include "platform/db/Query.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/NumberedLines.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Dialogs.h"
#include "products/intercambio/ActualizacionCatalogo.h"
#include "products/intercambio/ArchivoCatalogo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace zant::products {

namespace {

const QString CarpetaRemota = QStringLiteral("catalogo");
const QString RemotoProductos = QStringLiteral("productos.zantxml");
const QString RemotoComponentes = QStringLiteral("productoscomp.zantxml");
// An upload goes under these names first: no branch ever downloads half a file.
const QString Subiendo = QStringLiteral(".subiendo");
const QString Extension = QStringLiteral(".zantxml");

const QString MensajeSinConexion = QStringLiteral("No se pudo conectar al servidor FTP, por favor intenta de nuevo");

// LineasDeTabla looks these names up in the result of FilasDeProductos and silently skips one it
// does not find, so a column renamed in one place must be renamed in the other. The order here is
// the order of the tags in the file.
const QList<TCampoDeArchivo>& camposDeProductos()
{
    using T = TTipoDeCampo;
    static const QList<TCampoDeArchivo> campos{
        {"Id", T::Entero},          {"Nombre", T::Texto},        {"Descripcion", T::Texto},
        {"Costo", T::Numero},       {"Precio1", T::Numero},      {"Precio2", T::Numero},
        {"Proveedor", T::Entero},   {"Existencia", T::Numero},   {"CodigoDeBarras", T::Texto},
        {"Familia", T::Entero},     {"Minimo", T::Numero},       {"Maximo", T::Numero},
        {"Fraccional", T::Logico},  {"Categoria", T::Entero},    {"TipoProducto", T::Entero},
        {"Unidad", T::Entero},      {"TiempoResurtido", T::Entero}, {"Grabable", T::Logico},
        {"CodigoProveedor", T::Texto}, {"Precio3", T::Numero},   {"Precio4", T::Numero},
        {"Precio5", T::Numero},     {"ComisionTipo", T::Entero}, {"ComisionCant", T::Numero},
        {"Sellado", T::Logico},     {"Pesado", T::Logico},       {"Monedero", T::Numero},
        {"MonederoTipo", T::Entero}, {"UnidadesPaquete", T::Numero}, {"NomFamilia", T::Texto},
        {"NomProveedor", T::Texto}, {"PorFamilia", T::Entero},   {"PorMFamilia", T::Numero},
        {"MosVenGraFamilia", T::Entero}};
    return campos;
}

const QList<TCampoDeArchivo>& camposDeComponentes()
{
    static const QList<TCampoDeArchivo> campos{{"Id", TTipoDeCampo::Entero},
                                               {"Producto", TTipoDeCampo::Entero},
                                               {"Componente", TTipoDeCampo::Entero},
                                               {"Cantidad", TTipoDeCampo::Numero}};
    return campos;
}

// The left joins keep products whose family or supplier has no row; their joined columns come back
// NULL and the tags are left out. The aliases keep the two joined names apart from the product's
// own Nombre. ExportarTablaXML also wraps this text in a subquery to count it, so it must not end
// in a semicolon.
const QString FilasDeProductos = QStringLiteral(
    "SELECT P.Id, P.Nombre, P.Descripcion, P.Costo, P.Precio1, P.Precio2, P.Proveedor, P.Existencia, "
    "P.CodigoDeBarras, P.Familia, P.Minimo, P.Maximo, P.Fraccional, P.Categoria, P.TipoProducto, P.Unidad, "
    "P.TiempoResurtido, P.Grabable, P.CodigoProveedor, P.Precio3, P.Precio4, P.Precio5, P.ComisionTipo, "
    "P.ComisionCant, P.Sellado, P.Pesado, P.Monedero, P.MonederoTipo, P.UnidadesPaquete, "
    "F.Nombre AS NomFamilia, V.Nombre AS NomProveedor, F.Porcentaje AS PorFamilia, "
    "F.PorcentajeMonedero AS PorMFamilia, F.MostrarVenGra AS MosVenGraFamilia\n"
    "FROM (tbl_app_productos AS P LEFT JOIN tbl_app_familias AS F ON F.Id = P.Familia)\n"
    "LEFT JOIN tbl_app_proveedores AS V ON V.Id = P.Proveedor\nORDER BY P.Id");

// The progress window for one run: shown on creation, closed when the run ends however it ends.
class TVentanaDeAvance
{
public:
    explicit TVentanaDeAvance(const QString& titulo)
    {
        // The window pointer is tested before each use here, so a run also works when no progress
        // window exists.
        if (FrmEsperaSubiendoDatos) {
            FrmEsperaSubiendoDatos->Empezar(titulo);
            FrmEsperaSubiendoDatos->show();
        }
    }
    ~TVentanaDeAvance()
    {
        if (FrmEsperaSubiendoDatos)
            FrmEsperaSubiendoDatos->close();
    }
    TVentanaDeAvance(const TVentanaDeAvance&) = delete;
    TVentanaDeAvance& operator=(const TVentanaDeAvance&) = delete;

    void Estado(const QString& texto)
    {
        if (FrmEsperaSubiendoDatos)
            FrmEsperaSubiendoDatos->Estado(texto);
        // Lets the new text be painted before the next blocking step begins.
        QCoreApplication::processEvents();
    }
    void Medidor(int maximo)
    {
        if (FrmEsperaSubiendoDatos)
            FrmEsperaSubiendoDatos->Medidor(maximo);
    }
    void Avanzar()
    {
        if (FrmEsperaSubiendoDatos)
            FrmEsperaSubiendoDatos->Avanzar();
        // Events are handled once per 256 steps, since doing it for each row or line would slow
        // the run. The count carries on from one table to the next.
        if ((++pasos_ & 0xff) == 0)
            QCoreApplication::processEvents();
    }

private:
    unsigned pasos_ = 0;
};

// ExportarTablaXML: the rows of `sql` into `archivo` + ".zantxml".
void ExportarTablaXML(const QString& sql, const QList<TCampoDeArchivo>& campos, const QString& archivo,
                      TVentanaDeAvance& ventana)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // Counted beforehand because the meter needs its maximum before the first row is fetched. It
    // is set anew for each table, so the bar starts over for the components.
    const int filas = db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM (%1) AS T").arg(sql)).toInt();
    ventana.Medidor(filas);
    QSqlQuery q = db::exec(cnn, sql);
    // The whole table is held in memory as lines before the file is written, so an error while
    // reading rows leaves the previous local file as it was.
    EscribirArchivoDeCatalogo(archivo, LineasDeTabla(q, campos, [&ventana] { ventana.Avanzar(); }));
}

bool conectar(net::FtpClient& ftp, TVentanaDeAvance& ventana)
{
    ventana.Estado(QStringLiteral("Conectandose a Ftp"));
    // The failure is shown here and not thrown, so a caller only has to return when it gets false.
    if (!ftp.connectTo(CuentaFtpDelCatalogo()).ok()) {
        ui::ShowMessage(MensajeSinConexion);
        return false;
    }
    ventana.Estado(QStringLiteral("Conexión a Ftp Exitosa"));
    return true;
}

// Any other failure of the server ends the run with its own text.
void exigir(const net::FtpResult& resultado)
{
    if (!resultado.ok())
        throw text::Refusal(resultado.error);
}

// Puts the uploaded file in the place of the old one; a server that refuses to rename over a
// file gets the old one deleted first.
void colocar(net::FtpClient& ftp, const QString& remoto)
{
    // For the products this renames "productos.zantxml.subiendo" to "productos.zantxml".
    if (ftp.rename(remoto + Subiendo, remoto).ok())
        return;
    // The result is not checked: if the old file is still in the way, the second rename fails and
    // exigir throws the server's text.
    ftp.remove(remoto);
    exigir(ftp.rename(remoto + Subiendo, remoto));
}

// One run at a time: the transfers let window messages run, so the action can be clicked again
// meanwhile.
class TUnaCorrida
{
public:
    // libre_ is initialised before the body sets the flag, so it records whether the flag was
    // clear on arrival. The first object gets true; one created while it lives gets false.
    TUnaCorrida() : libre_(!corriendo_) { corriendo_ = true; }
    ~TUnaCorrida()
    {
        // Only the object that took the flag clears it. Otherwise a refused second click would
        // free the flag while the first run was still going.
        if (libre_)
            corriendo_ = false;
    }
    TUnaCorrida(const TUnaCorrida&) = delete;
    TUnaCorrida& operator=(const TUnaCorrida&) = delete;
    bool Libre() const { return libre_; }

private:
    // A plain bool is enough for re-entry through the event loop on one thread; it does not guard
    // runs on different threads.
    static inline bool corriendo_ = false;
    const bool libre_;
};

} // namespace

QString ArchivoLocalDeProductos()
{
    // The name is joined without a separator, so installRoot() has to end in one.
    // EscribirArchivoDeCatalogo adds the extension itself; the transfer and reading calls append
    // Extension.
    return files::installRoot() + QStringLiteral("Productos");
}

QString ArchivoLocalDeComponentes()
{
    return files::installRoot() + QStringLiteral("ProductosComp");
}

net::FtpAccount CuentaFtpDelCatalogo()
{
    const TSesion& sesion = core::Sesion();
    net::FtpAccount cuenta;
    // "host:port" reaches a server that does not listen on 21.
    const QString host = sesion.FtpHost.trimmed();
    const qsizetype dosPuntos = host.lastIndexOf(u':');
    bool conPuerto = false;
    // "servidor:2121" has its last colon at 8, giving host "servidor" and port 2121. Without a
    // colon, with one at the very start, or with text after it that is not a number, the whole
    // setting stays the host and the account keeps its default port.
    const int puerto = dosPuntos > 0 ? host.mid(dosPuntos + 1).toInt(&conPuerto) : 0;
    cuenta.host = conPuerto ? host.left(dosPuntos) : host;
    if (conPuerto)
        cuenta.port = puerto;
    cuenta.user = sesion.FtpUsuario;
    // The session holds the password protected; it is turned into plain text only for the returned
    // account, so that account should not be logged or stored.
    cuenta.password = crypto::unprotectSecret(sesion.FtpPassword, crypto::installationKey());
    return cuenta;
}

void ExportarCatalogo()
{
    // Declared before the window and so destroyed after it: the window is closed before another
    // run can start.
    const TUnaCorrida corrida;
    if (!corrida.Libre())
        return;
    TVentanaDeAvance ventana(QStringLiteral("Transportando Datos"));
    ventana.Estado(QStringLiteral("Preparando Datos"));
    // Both files are written before the connection is tried, so they remain in the installation
    // folder even if the server cannot be reached.
    ExportarTablaXML(FilasDeProductos, camposDeProductos(), ArchivoLocalDeProductos(), ventana);
    ExportarTablaXML(QStringLiteral("SELECT Id, Producto, Componente, Cantidad FROM tbl_app_componentes ORDER BY Id"),
                     camposDeComponentes(), ArchivoLocalDeComponentes(), ventana);
    ventana.Estado(QStringLiteral("Datos Listos"));

    net::FtpClient ftp;
    if (!conectar(ftp, ventana))
        return;
    ventana.Estado(QStringLiteral("Cambiando Directorio"));
    exigir(ftp.changeDir(CarpetaRemota));
    ventana.Estado(QStringLiteral("Borrando Archivo Anterior"));
    ftp.remove(RemotoProductos + Subiendo); // what an interrupted upload left; failures ignored
    ftp.remove(RemotoComponentes + Subiendo);
    ventana.Estado(QStringLiteral("Archivo Borrado"));
    ventana.Estado(QStringLiteral("Subiendo Datos"));
    // Both uploads finish under their temporary names before either is put in place, so a failed
    // transfer leaves the two published files untouched.
    exigir(ftp.store(ArchivoLocalDeProductos() + Extension, RemotoProductos + Subiendo));
    exigir(ftp.store(ArchivoLocalDeComponentes() + Extension, RemotoComponentes + Subiendo));
    colocar(ftp, RemotoProductos);
    colocar(ftp, RemotoComponentes);
    ventana.Estado(QStringLiteral("Transmisión Terminada"));
    ftp.disconnect();
    ui::ShowMessage(QStringLiteral("¡Transmisión de Catálogo de Productos Exitoso!"));
}

void ActualizarCatalogo()
{
    const TUnaCorrida corrida;
    if (!corrida.Libre())
        return;
    TVentanaDeAvance ventana(QStringLiteral("Descargando Datos"));
    net::FtpClient ftp;
    if (!conectar(ftp, ventana))
        return;
    if (!ftp.connected()) {
        ui::ShowMessage(QStringLiteral("No se pudo conectar al Ftp, intenta de nuevo gracias"));
        return;
    }
    ventana.Estado(QStringLiteral("Cambiando Directorio"));
    exigir(ftp.changeDir(CarpetaRemota));
    ventana.Estado(QStringLiteral("Bajando Datos"));
    // These are the same local paths the export writes, so a download takes the place of this
    // branch's last exported files.
    exigir(ftp.retrieve(RemotoProductos, ArchivoLocalDeProductos() + Extension));
    exigir(ftp.retrieve(RemotoComponentes, ArchivoLocalDeComponentes() + Extension));
    ventana.Estado(QStringLiteral("Descarga Terminada"));
    // Everything needed is now on disk, so the connection is not held open during the database
    // work.
    ftp.disconnect();

    // Read and checked whole before anything is written, so that the transaction stays short.
    const QStringList productos = files::readNumberedLines(ArchivoLocalDeProductos() + Extension);
    const QStringList componentes = files::readNumberedLines(ArchivoLocalDeComponentes() + Extension);
    // The meter is sized by the lines of both files together, while the export sizes its own by
    // rows.
    ventana.Medidor(int(productos.size() + componentes.size()) - 1);
    ventana.Estado(componentes.isEmpty() ? QStringLiteral("Actualizando Datos")
                                         : QStringLiteral("Actualizando Datos Componentes"));
    const TCatalogoDeArchivo catalogo = LeerCatalogo(productos, componentes, [&ventana] { ventana.Avanzar(); });
    // Products that could not be loaded do not end the run: their ids come back, one message is
    // shown for each, and the closing message still follows.
    const QStringList fallidos =
        AplicarCatalogo(core::Conexion(core::CnnPrincipal), catalogo, core::Sesion().NombreUsuario);
    for (const QString& id : fallidos)
        ui::ShowMessage(MensajeProductoNoCargado(id));
    ui::ShowMessage(QStringLiteral("Proceso Terminado!"));
}

} // namespace zant::products
