#pragma once

#include <QDBusVariant>
#include <QObject>

#include <optional>

// Whether the desktop prefers a dark or a light look, for the "system" theme mode.
//
// The desktop portal's "org.freedesktop.appearance" / "color-scheme" setting wins when the
// portal answers with a preference (1 dark, 2 light); it is read once and then followed through
// the portal's SettingChanged signal. Without a portal, or while it reports no preference, the
// application palette decides (a dark window colour means dark), and a palette change from the
// platform theme is followed. changed() fires only when isDark() flips.
class SystemColorScheme final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static SystemColorScheme& instance();

    [[nodiscard]] bool isDark() const { return m_dark; }

    // The portal's "color-scheme" value as a preference: 1 → dark, 2 → light, anything else
    // (0 = no preference, unknown values) → none.
    [[nodiscard]] static std::optional<bool> preferenceFromPortalValue(uint value);

    // Tests stand in for the portal: a value as the portal would send it, or none for "no
    // portal". Replaces whatever the real portal said.
    void setPortalPreferenceForTesting(std::optional<bool> prefersDark);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SystemColorScheme();
    void connectPortal();
    void recompute();

    std::optional<bool> m_portalPrefersDark;
    bool m_dark = false;
    bool m_portalForTests = false;

private Q_SLOTS:
    void onPortalSettingChanged(const QString& group, const QString& key,
                                const QDBusVariant& value);
};
