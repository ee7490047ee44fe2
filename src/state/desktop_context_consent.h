#pragma once

class PreferencesStore;

// The user's acceptance of screen awareness, kept in the preferences under
// "desktopContextConsentVersion" for every account on this computer. Stored on disk: keep the
// key and its value 1.
class DesktopContextConsent final {
public:
    // Reads and writes `store`; default: the preferences of the run.
    DesktopContextConsent();
    explicit DesktopContextConsent(PreferencesStore& store);

    // Whether the user accepted before.
    [[nodiscard]] bool given() const;
    // Records the acceptance; false when it could not be stored.
    [[nodiscard]] bool record() const;

private:
    PreferencesStore& m_store;
};
