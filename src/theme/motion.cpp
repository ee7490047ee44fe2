#include "theme/motion.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QWidget>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeAnimations = QStringLiteral("enable-animations");
const QString kKdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeFactor = QStringLiteral("AnimationDurationFactor");

// Read() answers a variant holding the value's variant; SettingChanged sends the value itself.
QVariant unwrap(QVariant value)
{
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>(); ++depth) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}
} // namespace

namespace Motion {

bool reduced()
{
    return ReducedMotion::instance().isReduced();
}

int duration(int ms)
{
    return reduced() ? 0 : ms;
}

void run(QVariantAnimation* animation, const QVariant& from, const QVariant& to, int ms,
         const QEasingCurve& curve)
{
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    animation->setDuration(duration(ms));
    animation->start();
}

bool repeat(QVariantAnimation* animation, int ms)
{
    if (reduced()) {
        animation->stop();
        return false;
    }
    if (animation->state() != QAbstractAnimation::Running) {
        animation->setDuration(ms);
        animation->start();
    }
    return true;
}

void fadeIn(QWidget* widget, int ms, const QEasingCurve& curve)
{
    if (reduced()) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    // Owned by the widget, so that taking the effect off at the end leaves it alone.
    auto* fade = new QPropertyAnimation(effect, "opacity", widget);
    QObject::connect(fade, &QAbstractAnimation::finished, widget,
                     [widget, effect = QPointer<QGraphicsOpacityEffect>(effect)] {
                         if (effect && widget->graphicsEffect() == effect) {
                             widget->setGraphicsEffect(nullptr);
                         }
                     });
    QObject::connect(fade, &QAbstractAnimation::finished, fade, &QObject::deleteLater);
    run(fade, 0.0, 1.0, ms, curve);
}

} // namespace Motion

ReducedMotion& ReducedMotion::instance()
{
    static auto* motion = new ReducedMotion;
    return *motion;
}

ReducedMotion::ReducedMotion()
{
    connectPortal();
}

void ReducedMotion::setReducedForTesting(std::optional<bool> reduced)
{
    m_forTesting = reduced;
    set(reduced.value_or(m_desktopReduced));
}

void ReducedMotion::connectPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    read(kGnomeInterface, kGnomeAnimations);
    read(kKdeGlobals, kKdeFactor);
}

void ReducedMotion::read(const QString& group, const QString& key)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    message << group << key;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, group, key](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QVariant> reply = *w;
                // No portal, or no such setting: motion stays as it is.
                if (!reply.isError()) {
                    apply(group, key, unwrap(reply.value()));
                }
            });
}

void ReducedMotion::onPortalSettingChanged(const QString& group, const QString& key,
                                           const QDBusVariant& value)
{
    apply(group, key, unwrap(value.variant()));
}

void ReducedMotion::apply(const QString& group, const QString& key, const QVariant& value)
{
    if (group == kGnomeInterface && key == kGnomeAnimations && value.canConvert<bool>()) {
        m_desktopReduced = !value.toBool();
    } else if (group == kKdeGlobals && key == kKdeFactor && value.canConvert<double>()) {
        m_desktopReduced = value.toDouble() <= 0;
    } else {
        return;
    }
    if (!m_forTesting) {
        set(m_desktopReduced);
    }
}

void ReducedMotion::set(bool reduced)
{
    if (reduced == m_reduced) {
        return;
    }
    m_reduced = reduced;
    debugPrint(lcUi(), QStringLiteral("[Theme] Desktop motion is now ") +
                           (reduced ? QStringLiteral("reduced") : QStringLiteral("on")));
    Q_EMIT changed();
}
