/*
 * Builds the regional profile from the installation settings, refusing values with which amounts
 * or dates could not be read back. AplicarPerfilRegional registers defaults, reads and checks the
 * keys, and installs the result only when no check has thrown.
 */
#include "core/PerfilRegional.h"

#include "platform/files/InstallSettings.h"

namespace zant::core {

namespace {

QString clave(const char* nombre) { return QString::fromLatin1(nombre); }

// Refuses an empty value, more than one character, a digit or a letter, naming the key at fault.
QChar separador(const files::InstallSettings& ajustes, const char* nombre)
{
    const QString valor = ajustes.value(clave(nombre));
    if (valor.size() != 1 || valor.at(0).isDigit() || valor.at(0).isLetter())
        throw EPerfilRegionalInvalido(clave(nombre));
    return valor.at(0);
}

void registrarPerfilDeMexico()
{
    // A default-constructed profile supplies the Mexican values, so changing its initial members
    // changes these defaults.
    const text::LocaleProfile mexico;
    files::InstallSettings::registerDefaults({
        {clave(ClaveSeparadorDecimal), QString(mexico.decimalSeparator)},
        {clave(ClaveSeparadorMiles), QString(mexico.thousandSeparator)},
        {clave(ClaveSimboloMoneda), mexico.currencySymbol},
        {clave(ClaveFormatoFechaCorta), mexico.shortDateFormat},
        {clave(ClaveSeparadorFecha), QString(mexico.dateSeparator)},
    });
}

} // namespace

// what() carries just the key; the sentence for the user comes from Mensaje.
EPerfilRegionalInvalido::EPerfilRegionalInvalido(const QString& clave)
    : std::runtime_error(clave.toStdString()), clave_(clave)
{
}

QString EPerfilRegionalInvalido::Mensaje() const
{
    return QStringLiteral("El valor de \"%1\" en la configuración de la instalación no es válido, "
                          "por favor corrígelo, gracias.")
        .arg(clave_);
}

text::LocaleProfile LeerPerfilRegional(const files::InstallSettings& ajustes)
{
    text::LocaleProfile perfil;
    perfil.decimalSeparator = separador(ajustes, ClaveSeparadorDecimal);
    perfil.thousandSeparator = separador(ajustes, ClaveSeparadorMiles);
    // With a comma for both, "1,234" could be read two ways; the thousands key is the one
    // reported.
    if (perfil.thousandSeparator == perfil.decimalSeparator)
        throw EPerfilRegionalInvalido(clave(ClaveSeparadorMiles));
    perfil.dateSeparator = separador(ajustes, ClaveSeparadorFecha);
    perfil.currencySymbol = ajustes.value(clave(ClaveSimboloMoneda));

    perfil.shortDateFormat = ajustes.value(clave(ClaveFormatoFechaCorta)).trimmed();
    // A short date needs its day, month and year, or dates typed and shown would not read back.
    const QString letras = perfil.shortDateFormat.toLower();
    // Checked on a lowercase copy, so "dd/MM/yyyy" passes with its case kept, while "dd/MM" fails
    // for lack of a year.
    if (!letras.contains(u'd') || !letras.contains(u'm') || !letras.contains(u'y'))
        throw EPerfilRegionalInvalido(clave(ClaveFormatoFechaCorta));
    return perfil;
}

void AplicarPerfilRegional()
{
    // Must come before the read: a separator key with neither a stored value nor a default would
    // be refused.
    registrarPerfilDeMexico();
    text::setWorkstationLocale(LeerPerfilRegional(files::InstallSettings::instance()));
}

} // namespace zant::core
