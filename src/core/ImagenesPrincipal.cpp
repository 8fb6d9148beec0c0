/*
 * Chooses a tab's picture from its caption and names the icons behind the main window's two image
 * lists. ImagenDePestana walks a fixed table from the top and returns a number, which is a
 * position in the list that ImgLst24 builds, so the table and that list have to change together.
 * ImgList32 has a numbering of its own, and no caption leads to it. Nothing is kept between calls:
 * each list function builds its names afresh.
 */
#include "core/ImagenesPrincipal.h"

#include <QStringList>

namespace zant::core {

namespace {

// One caption rule. Several rows may give the same picture: "Traspasos entre Almacenes" and
// "Traspasos entre Bodegas" both give 19.
struct FilaDeImagen
{
    // Position in ImgLst24, counted from 0. The rows use 3 to 86; the restore, close and rename
    // pictures (0, 1 and 87) have constants in the header instead of a caption.
    int Imagen;
    // Start of the caption, with its accents and capitals exactly as the tab shows them. It must
    // not be empty: every caption begins with an empty text, so such a row would hide all the rows
    // after it.
    const char* Inicio; // UTF-8
};

// In the order of testing: a longer caption placed after a shorter one that begins it never
// matches, which the screens rely on ("Reporte de Ventas por Cliente" takes 32).
constexpr FilaDeImagen ImagenesDePestanas[] = {
    {3, "Ventas"},
    {4, "Entrega de Mercancía"},
    {5, "Órdenes de Trabajo"},
    {6, "Cambios de Mercancía"},
    {7, "Corte de Caja"},
    {8, "Historial Traspasos"},
    {9, "Facturación"},
    {10, "Control de Crédito"},
    {11, "Apartados"},
    {12, "Catálogo de Plazos"},
    {13, "Catálogo de Clientes"},
    {14, "Catálogo de Vendedores/Repartidores"},
    {15, "Catálogo de Productos"},
    {16, "Compras"},
    {17, "Órdenes de Compra"},
    {18, "Inventario Físico"},
    {19, "Traspasos entre Almacenes"},
    {19, "Traspasos entre Bodegas"},
    {20, "Devoluciones a Compras"},
    {21, "Catálogo de Proveedores"},
    {22, "Egresos y Otros Ingresos"},
    {23, "Movimientos en Cuentas"},
    {24, "Control de Cheques Prefechados"},
    {25, "Catálogo de Cuentas"},
    {26, "Catálogo de Activos"},
    {27, "Control de Pasivos"},
    {28, "Cuentas por Pagar"},
    {29, "Órdenes de Producción"},
    {30, "Asignación de Materiales"},
    {31, "Catálogo de Materiales"},
    {32, "Reporte de Ventas"},
    {33, "Reporte de Ganancias"},
    {34, "Gráfica de Ventas"},
    {35, "Reporte de Ventas por Cliente"},
    {36, "Gráfica de Ventas Vs Cobranza"},
    {37, "Reporte de Ventas por Vendedor"},
    {38, "Reporte de Corte de Caja Simplificado"},
    {39, "Reporte de Ventas/Cotizaciones por Proveedor"},
    {40, "Reporte de Comisiones por Vendedor"},
    {41, "Reporte de Detalle de Notas y Facturas"},
    {42, "Reporte de Seguimiento a Cotizaciones"},
    {42, "Seguimiento de Cotizaciones"},
    {43, "Reporte de Cambios de Mercancía"},
    {44, "Reporte de Remisiones"},
    {45, "Reporte Diario"},
    {46, "Reporte de Apartados"},
    {47, "Reporte de Top Ventas"},
    {48, "Reporte de Ventas y Ganancias Respecto a Cobranza"},
    {49, "Reporte de Datos Extras"},
    {50, "Reporte de Existencias"},
    {51, "Reporte de Movimientos Por Producto (KARDEX)"},
    {52, "Reporte de Resurtido de Mercancía"},
    {53, "Reporte de Compras"},
    {54, "Reporte de Traspasos"},
    {55, "Reporte de Mermas"},
    {56, "Reporte de Caducidades"},
    {57, "Reporte de Ajustes por Fecha"},
    {58, "Reporte de Flujo de Efectivo"},
    {59, "Reporte de Balance General"},
    {60, "Reporte de Saldos de Clientes"},
    {61, "Reporte de Pagos a Créditos"},
    {62, "Reporte de Seguimiento a Créditos"},
    {63, "Reporte de Catálogo de Productos"},
    {64, "Reporte de Catálogo de Clientes"},
    {65, "Reporte de Productos para Exportación"},
    {66, "Reporte de Etiquetas de Código de Barras"},
    {67, "Configuración General"},
    {68, "Configuración de Facturación"},
    {69, "Configuración Recargas y Servicios"},
    {70, "Configuración Sucursales"},
    {71, "Configuración Multiempresa"},
    {72, "Configuración Monedero Electrónico"},
    {73, "Configuración Mercadotecnia"},
    {74, "Configuración Tipo de Cambio"},
    {75, "Configuración Campos Órdenes de Trabajo"},
    {76, "Configuración Datos Extras"},
    {77, "Configuración Almacenes"},
    {78, "Catálogo de Familias"},
    {79, "Historial Clientes"},
    {80, "Fotografía del Producto"},
    {81, "Correo Masivo a Clientes"},
    {82, "Ofertas"},
    {83, "Cambio Masivo de Precios"},
    {84, "Importar Datos desde Excel"},
    {85, "Importar Base de Datos ZANT"},
    {86, "Exportar Ventas"},
};

} // namespace

// The order of the rows decides, not the length of the match. "Gráfica de Ventas Vs Cobranza"
// gives 34, because "Gráfica de Ventas" stands before the row of 36. Text after a known start does
// no harm: "Compras 2" still gives 16. Before adding a row, look above it for a shorter start that
// would take its captions, and below it for longer ones that it would take over.
int ImagenDePestana(const QString& caption)
{
    for (const auto& fila : ImagenesDePestanas) {
        // The literals hold UTF-8 bytes and must be decoded as such. Read as Latin-1, the "ó" of
        // "Facturación" would turn into two characters and the accented rows would stop matching.
        if (caption.startsWith(QString::fromUtf8(fila.Inicio), Qt::CaseSensitive))
            return fila.Imagen;
    }
    // An empty caption ends here too, since no row has an empty text. The result cannot be 0 for
    // "no match", because 0 is the restore picture.
    return -1;
}

// A name's place in the list is its image number, so the order is bound to ImagenesDePestanas and
// to the constants in the header. The 88 names fill 0 to 87. A name inserted in the middle moves
// all the later ones: with one more before 34, the sales chart would show the spreadsheet that
// belongs to 33. Further pictures therefore go after 87.
ui::IconTable ImgLst24()
{
    // To follow one caption through: "Corte de Caja" gives 7, and the eighth name below is
    // "accessories-calculator".
    return ui::IconTable(QStringList{
        // 0-9: restore, close, spare, sales, delivery, work orders, exchanges, cash cut,
        // transfer history, invoicing
        "view-restore", "window-close", "image-missing", "emblem-money", "mail-send",
        "applications-engineering", "view-refresh", "accessories-calculator", "document-open-recent",
        "x-office-document",
        // 10-19: credit, layaways, instalments, customers, sellers, products, purchases, purchase
        // orders, physical count, transfers
        "contact-new", "appointment-new", "x-office-calendar", "x-office-address-book",
        "system-users", "package-x-generic", "list-add", "document-new", "edit-find-replace",
        "go-next",
        // 20-29: returns, suppliers, expenses, account moves, cheques, accounts, assets,
        // liabilities, payables, production orders
        "go-previous", "network-server", "list-remove", "media-playlist-shuffle", "mail-message-new",
        "folder", "computer", "dialog-warning", "emblem-important", "applications-system",
        // 30-39: materials, material catalogue, reports
        "insert-object", "drive-harddisk", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-presentation", "x-office-spreadsheet", "x-office-presentation",
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        // 40-49: reports
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet",
        // 50-59: reports
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet",
        // 60-66: reports
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet", "x-office-spreadsheet", "x-office-spreadsheet",
        "x-office-spreadsheet",
        // 67-77: settings screens
        "preferences-system", "preferences-system", "preferences-system", "preferences-system",
        "preferences-system", "preferences-system", "preferences-system", "preferences-system",
        "preferences-system", "preferences-system", "preferences-system",
        // 78-86: families, customer history, product photo, mass mail, offers, mass prices,
        // Excel import, database import, sales export
        "folder-open", "document-open-recent", "image-x-generic", "mail-send", "emblem-favorite",
        "accessories-calculator", "x-office-spreadsheet", "document-open", "document-save-as",
        // 87: rename
        "document-edit",
    });
}

// Works in two passes: every position first gets the report picture, then those listed in
// `propias` are overwritten. So 16 ends as "help-contents", while 17 has no pair and stays a
// spreadsheet.
ui::IconTable ImgList32()
{
    QStringList nombres;
    // Only sets memory aside; the list is still empty until the loop appends its 113 names,
    // numbers 0 to 112. A longer list needs the loop's limit raised, not just this figure.
    nombres.reserve(113);
    // Reports (the image indices of the report actions) share one picture; the other indices
    // get a picture of their own below.
    for (int i = 0; i < 113; ++i)
        nombres.append(QStringLiteral("x-office-spreadsheet"));
    // Pairs of image number and icon name. Their order is free, as each is written by its number;
    // if a number came twice, the later pair would win.
    const std::pair<int, const char*> propias[] = {
        {0, "emblem-money"}, {1, "document-print"}, {2, "edit-undo"}, {3, "go-up"},
        {4, "accessories-calculator"}, {5, "x-office-document"}, {6, "preferences-system"},
        {7, "preferences-system"}, {8, "list-add"}, {9, "package-x-generic"},
        {10, "folder-open"}, {11, "edit-find-replace"}, {12, "contact-new"},
        {13, "network-server"}, {14, "x-office-address-book"}, {15, "preferences-system"},
        {16, "help-contents"}, {20, "emblem-important"}, {29, "applications-utilities"},
        {40, "document-open"}, {44, "image-x-generic"}, {46, "system-users"},
        {47, "accessories-calculator"}, {48, "appointment-new"}, {49, "view-refresh"},
        {50, "go-down"}, {51, "go-up"}, {52, "x-office-calendar"}, {56, "document-new"},
        {57, "media-playlist-shuffle"}, {59, "network-workgroup"}, {60, "drive-harddisk"},
        {61, "folder"}, {62, "insert-object"}, {63, "document-open-recent"},
        {64, "system-users"}, {66, "applications-system"}, {68, "mail-send"},
        {69, "folder"}, {72, "preferences-system"}, {73, "preferences-system"},
        {79, "list-remove"}, {80, "folder"}, {81, "computer"}, {82, "mail-message-new"},
        {84, "preferences-system"}, {86, "go-previous"}, {87, "edit-clear"},
        {88, "emblem-favorite"}, {89, "preferences-system"}, {90, "edit-find-replace"},
        {93, "preferences-system"}, {94, "system-log-out"}, {97, "go-next"},
        {101, "preferences-system"}, {102, "mail-send"}, {103, "applications-engineering"},
        {104, "system-search"}, {105, "folder"}, {107, "preferences-system"},
        {108, "document-revert"}, {109, "document-save-as"}, {110, "preferences-desktop"},
        {111, "network-wired"}, {112, "applications-engineering"},
    };
    // Assigning by index replaces an element and never lengthens the list, so the first pass must
    // have run and each number must stay below 113. The icon names are plain ASCII, which Latin-1
    // decodes exactly.
    for (const auto& [indice, nombre] : propias)
        nombres[indice] = QString::fromLatin1(nombre);
    return ui::IconTable(nombres);
}

} // namespace zant::core
