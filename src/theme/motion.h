#pragma once

#include <QDBusVariant>
#include <QEasingCurve>
#include <QObject>
#include <QVariant>

#include <optional>

class QVariantAnimation;
class QWidget;

// How long a transition of the design system runs, with the desktop's wish for less motion
// honoured: while the desktop has its animations turned off, every duration is zero and a
// transition lands at once on its end value.
//
// The wish is read once from the desktop portal and then followed through its SettingChanged
// signal: GNOME's "org.gnome.desktop.interface" / "enable-animations" false, or KDE's
// "org.kde.kdeglobals.KDE" / "AnimationDurationFactor" 0. Without a portal, motion stays on.
namespace Motion {

// `ms`, or 0 while the desktop asks for less motion.
[[nodiscard]] int duration(int ms);
// Runs `animation` from `from` to `to` over duration(ms) on `curve`; with a zero duration the
// end value is announced at once (valueChanged, then finished).
void run(QVariantAnimation* animation, const QVariant& from, const QVariant& to, int ms,
         const QEasingCurve& curve);
// Starts a repeating `animation` (its values, curve and loop count as the caller set them), each
// round lasting `ms`, unless it runs already. While the desktop asks for less motion it is
// stopped instead and stays where it stands: the caller draws its resting look. Answers whether
// it runs.
bool repeat(QVariantAnimation* animation, int ms);
// Fades a widget that has just appeared in from transparent over duration(ms) on `curve`,
// through an opacity effect that is taken off at the end (a widget left with one keeps drawing
// through a buffer). Does nothing while the desktop asks for less motion. Takes the place of any
// graphics effect the widget had.
void fadeIn(QWidget* widget, int ms, const QEasingCurve& curve);

[[nodiscard]] bool reduced();

} // namespace Motion

// The desktop's setting behind Motion::reduced().
class ReducedMotion final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static ReducedMotion& instance();

    [[nodiscard]] bool isReduced() const { return m_reduced; }

    // Tests stand in for the portal; none returns to what the desktop says (motion on without a
    // portal).
    void setReducedForTesting(std::optional<bool> reduced);

Q_SIGNALS:
    void changed();

private:
    ReducedMotion();
    void connectPortal();
    void read(const QString& group, const QString& key);
    void apply(const QString& group, const QString& key, const QVariant& value);
    void set(bool reduced);

    bool m_reduced = false;
    bool m_desktopReduced = false;
    std::optional<bool> m_forTesting;

private Q_SLOTS:
    void onPortalSettingChanged(const QString& group, const QString& key,
                                const QDBusVariant& value);
};
