#pragma once

// The scales' price look-up file: one tab-separated line per product, the price with VAT added to
// every product (the scales charge it so), in the ANSI code page with CR LF after every line.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TProductoBascula
{
    int Id = 0;
    QString CodigoDeBarras;
    QString Nombre;
    double Precio1 = 0;
};

// TAB "PLU" TAB Id TAB Id TAB barcode TAB name TAB price TAB "1" TAB "10", without its line end.
QString LineaDeBascula(const TProductoBascula& producto, double confIVA);
// The lines as the file holds them: cp1252, no byte-order mark, CR LF after each.
QByteArray ContenidoDeBasculas(const QStringList& lineas);
// Replaces the file whole (a temporary file renamed over it), keeping the mode of the one it
// replaces. Throws FileError.
void EscribirArchivoDeBasculas(const QString& ruta, const QByteArray& contenido);
