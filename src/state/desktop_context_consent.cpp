#include "state/desktop_context_consent.h"

#include "services/stores/preferences_store.h"

namespace {

const QString kConsentKey = QStringLiteral("desktopContextConsentVersion");

} // namespace

DesktopContextConsent::DesktopContextConsent()
    : DesktopContextConsent(PreferencesStore::instance())
{
}

DesktopContextConsent::DesktopContextConsent(PreferencesStore& store)
    : m_store(store)
{
}

bool DesktopContextConsent::given() const
{
    return m_store.getInt(kConsentKey).value_or(0) > 0;
}

bool DesktopContextConsent::record() const
{
    return m_store.setInt(kConsentKey, 1);
}
