/*
 * Turns products into tab-separated lines for scales, joins them as Windows-1252 bytes and writes
 * the result to disk in one replacement.
 */
#include "reports/inventario/ArchivoBasculas.h"

#include "platform/files/FileContent.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Delphi.h"

#include <QFileInfo>
#include <QStringBuilder>

QString LineaDeBascula(const TProductoBascula& producto, double confIVA)
{
    const QString id = QString::number(producto.Id);
    // confIVA is a percentage: a price of 100 with 16 becomes 116.
    const QString precio = zant::text::FloatToStr(producto.Precio1 * (1 + confIVA / 100));
    // Built in one piece: a catalogue writes a line per product.
    return QLatin1String("\tPLU\t") % id % u'\t' % id % u'\t' % producto.CodigoDeBarras % u'\t' % producto.Nombre % u'\t' % precio %
           QLatin1String("\t1\t10");
}

QByteArray ContenidoDeBasculas(const QStringList& lineas)
{
    QByteArray contenido;
    // The last line gets its CRLF too; an empty list gives empty content.
    for (const QString& linea : lineas) contenido += zant::text::encodeCp1252(linea) + "\r\n";
    return contenido;
}

void EscribirArchivoDeBasculas(const QString& ruta, const QByteArray& contenido)
{
    const QFileInfo anterior(ruta);
    // Read before the write, so that the replacement keeps the earlier file's permissions. A new
    // file is readable by all and writable by its owner.
    const QFileDevice::Permissions permisos =
        anterior.exists() ? anterior.permissions()
                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    zant::files::writeFileAtomically(ruta, contenido, permisos);
}
