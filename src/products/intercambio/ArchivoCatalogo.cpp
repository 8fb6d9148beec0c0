/*
 * Turns query rows into tagged text lines and turns such lines back into records. On the way out
 * LineasDeTabla gets each value's text from TextoDeCampo, and EscribirArchivoDeCatalogo writes the
 * finished list. On the way in LeerRegistros walks the lines with one open record at a time and
 * falls back on StripTags when a field's closing tag is not at the end of its line. Writer and
 * reader share the record tags below, so changing one alters both sides at once.
 */
#include "products/intercambio/ArchivoCatalogo.h"

#include "platform/files/NumberedLines.h"
#include "platform/text/Delphi.h"

#include <QDateTime>
#include <QSqlRecord>

namespace zant::products {

namespace {

const QString Tabulador = QStringLiteral("\t");
const QString InicioDeRegistro = QStringLiteral("<registro>");
const QString FinDeRegistro = QStringLiteral("</registro>");

} // namespace

QString TextoDeCampo(const QVariant& valor, TTipoDeCampo tipo)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (tipo) {
    case TTipoDeCampo::Texto:
        return valor.toString();
    case TTipoDeCampo::Entero:
        return QString::number(valor.toLongLong());
    case TTipoDeCampo::Numero:
        return text::FloatToStr(valor.toDouble());
    case TTipoDeCampo::Logico:
        // Any nonzero number counts as true, so 1 and -1 both give "True".
        return valor.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TTipoDeCampo::FechaHora: {
        const QString guardado = valor.toString();
        // Cutting at 19 characters drops fractional seconds: "2024-03-05 10:15:00.250" becomes
        // "2024-03-05 10:15:00". Text that does not parse, such as a bare "2024-03-05", goes out
        // unchanged.
        const QDateTime fecha = QDateTime::fromString(guardado.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return fecha.isValid() ? fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : guardado;
    }
    }
    return valor.toString();
}

QStringList LineasDeTabla(QSqlQuery& filas, const QList<TCampoDeArchivo>& campos, const std::function<void()>& avance)
{
    QStringList lineas;
    while (filas.next()) {
        lineas << Tabulador + InicioDeRegistro;
        const QSqlRecord fila = filas.record();
        for (const TCampoDeArchivo& campo : campos) {
            // A field the row lacks is left out, as an unreadable one is.
            const int columna = fila.indexOf(campo.Nombre);
            if (columna < 0)
                continue;
            const QString valor = TextoDeCampo(fila.value(columna), campo.Tipo);
            if (!valor.isEmpty())
                lineas << Tabulador + u'<' + campo.Nombre + u'>' + valor + QStringLiteral("</") + campo.Nombre + u'>';
        }
        lineas << QString() << Tabulador + FinDeRegistro << QString();
        if (avance)
            avance();
    }
    return lineas;
}

void EscribirArchivoDeCatalogo(const QString& archivoSinExtension, const QStringList& lineas)
{
    // A value with a line break inside stays as it is: the reader keeps its first line.
    files::writeNumberedLines(archivoSinExtension + QStringLiteral(".zantxml"), lineas);
}

QString StripTags(const QString& texto)
{
    // One pass: each search starts where the last tag ended, so a line of many tags costs its
    // length, not its length times its tags.
    QString resto;
    resto.reserve(texto.size());
    qsizetype desde = 0;
    while (desde < texto.size()) {
        const qsizetype abre = texto.indexOf(u'<', desde);
        const qsizetype cierra = abre < 0 ? -1 : texto.indexOf(u'>', abre);
        // A "<" that never closes is plain text, so the rest is kept: "<b>Café</b> 2 < 3" gives
        // "Café 2 < 3".
        if (cierra < 0) {
            resto += QStringView(texto).mid(desde);
            break;
        }
        resto += QStringView(texto).mid(desde, abre - desde);
        desde = cierra + 1;
    }
    return text::Trim(resto);
}

QList<TRegistroDeArchivo> LeerRegistros(const QStringList& lineas, const TRegistroDeArchivo& predeterminados,
                                         const std::function<void()>& avance)
{
    QList<TRegistroDeArchivo> registros;
    TRegistroDeArchivo actual;
    bool dentro = false;
    for (const QString& original : lineas) {
        const QString linea = text::Trim(original);
        // A start tag inside an open record discards that record and begins again from the
        // defaults; one still open when the lines run out is dropped too.
        if (linea.startsWith(InicioDeRegistro)) {
            actual = predeterminados;
            dentro = true;
        } else if (linea.startsWith(FinDeRegistro)) {
            if (dentro)
                registros << actual;
            dentro = false;
        } else if (dentro && linea.startsWith(u'<')) {
            const qsizetype finDeEtiqueta = linea.indexOf(u'>');
            const QString campo = finDeEtiqueta > 1 ? linea.mid(1, finDeEtiqueta - 1) : QString();
            // The keys of the defaults decide which tags are known, so a field without a default
            // is never read.
            if (!campo.isEmpty() && predeterminados.contains(campo)) {
                const QString cierre = QStringLiteral("</") + campo + u'>';
                // For "<Nombre>Café</Nombre>" the tag ends at 7, the line has 21 characters and
                // the closing tag 9, which leaves 21 - 7 - 1 - 9 = 4 for "Café". Cutting by
                // position keeps any "<" or ">" inside the value.
                actual[campo] = linea.endsWith(cierre)
                                    ? text::Trim(linea.mid(finDeEtiqueta + 1,
                                                           linea.size() - finDeEtiqueta - 1 - cierre.size()))
                                    : StripTags(linea);
            }
        }
        if (avance)
            avance();
    }
    return registros;
}

} // namespace zant::products
