#pragma once

#include "platform/text/Locale.h"

#include <QString>

#include <stdexcept>

namespace zant::files {
class InstallSettings;
}

namespace zant::core {

// Installation settings of the workstation's regional profile.
inline constexpr char ClaveSeparadorDecimal[] = "SeparadorDecimal";
inline constexpr char ClaveSeparadorMiles[] = "SeparadorMiles";
inline constexpr char ClaveSimboloMoneda[] = "SimboloMoneda";
inline constexpr char ClaveFormatoFechaCorta[] = "FormatoFechaCorta";
inline constexpr char ClaveSeparadorFecha[] = "SeparadorFecha";

// A regional setting that cannot be used; the message names the key for the user.
class EPerfilRegionalInvalido : public std::runtime_error
{
public:
    explicit EPerfilRegionalInvalido(const QString& clave);
    QString Mensaje() const;

private:
    QString clave_;
};

// The profile the installation settings give. Separators are one character each, none a digit, and
// the decimal and thousands separators differ, so that amounts read back as they were written.
// Throws EPerfilRegionalInvalido.
text::LocaleProfile LeerPerfilRegional(const files::InstallSettings& ajustes);

// Registers the Mexico values as the shipped defaults of the keys above, reads the profile of the
// current installation and makes it the workstation's. Throws EPerfilRegionalInvalido.
void AplicarPerfilRegional();

} // namespace zant::core
