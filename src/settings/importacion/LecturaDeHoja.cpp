/*
 * Resolves the mapping to column numbers once per sheet, then moves a single cell reader down the
 * rows and passes it to the caller's function. The reader refers to the sheet without copying it,
 * so the sheet must outlive it. A conversion error leaving that function becomes a refusal that
 * names the sheet line.
 */
#include "settings/importacion/LecturaDeHoja.h"

#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"

namespace zant::settings {

TCeldasDeRenglon::TCeldasDeRenglon(const files::WorkbookSheet& hoja, const TMapeo& mapeo) : hoja_(hoja)
{
    for (auto it = mapeo.constBegin(); it != mapeo.constEnd(); ++it)
        if (!it.value().isEmpty()) columnas_.insert(it.key(), hoja.column(it.value()));
}

int TCeldasDeRenglon::columna(const char* campo) const
{
    return columnas_.value(QString::fromLatin1(campo), -1);
}

QString TCeldasDeRenglon::Texto(const char* campo) const
{
    const int c = columna(campo);
    return c < 0 ? QString() : hoja_.text(renglon_, c);
}

bool TCeldasDeRenglon::ConValor(const char* campo) const
{
    return !text::Trim(Texto(campo)).isEmpty();
}

double TCeldasDeRenglon::Numero(const char* campo) const
{
    return text::StrToFloat(Texto(campo));
}

qint64 TCeldasDeRenglon::Entero(const char* campo) const
{
    const int c = columna(campo);
    // An unmapped field fails the way an unconvertible cell does, so LeerHoja reports it with the
    // row's line.
    if (c < 0) throw text::EConvertError("'' is not a valid integer value");
    return hoja_.wholeNumber(renglon_, c);
}

void LeerHoja(const files::WorkbookSheet& hoja, const TMapeo& mapeo, const std::function<void(int, int)>& avance,
              const std::function<void(const TCeldasDeRenglon&, int)>& renglon)
{
    TCeldasDeRenglon celdas(hoja, mapeo);
    const int total = int(hoja.rows.size());
    for (int i = 0; i < total; ++i) {
        celdas.renglon_ = i;
        try {
            renglon(celdas, i + 2);
        } catch (const text::EConvertError&) {
            throw text::Refusal(QString::fromUtf8(MensajeInterrumpido) + QString::number(i + 2));
        }
        if (avance) avance(i + 1, total);
    }
}

} // namespace zant::settings
