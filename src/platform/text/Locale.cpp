/*
 * Keeps one process-wide profile, built on first use; setting it overwrites it in place, so
 * references already handed out show the new values.
 */
#include "platform/text/Locale.h"

namespace zant::text {

namespace {
LocaleProfile& currentProfile()
{
    static LocaleProfile profile;
    return profile;
}
} // namespace

const LocaleProfile& workstationLocale()
{
    return currentProfile();
}

void setWorkstationLocale(const LocaleProfile& profile)
{
    currentProfile() = profile;
}

} // namespace zant::text
