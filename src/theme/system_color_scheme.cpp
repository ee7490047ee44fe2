#include "theme/system_color_scheme.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// Read() answers a variant holding the value's variant; SettingChanged sends the value itself.
std::optional<uint> unwrapUint(QVariant value)
{
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>(); ++depth) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok ? std::optional<uint>(number) : std::nullopt;
}

bool paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}
} // namespace

SystemColorScheme& SystemColorScheme::instance()
{
    static auto* scheme = new SystemColorScheme;
    return *scheme;
}

SystemColorScheme::SystemColorScheme()
{
    m_dark = paletteIsDark();
    if (qApp) {
        qApp->installEventFilter(this);
    }
    connectPortal();
}

std::optional<bool> SystemColorScheme::preferenceFromPortalValue(uint value)
{
    switch (value) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
}

void SystemColorScheme::setPortalPreferenceForTesting(std::optional<bool> prefersDark)
{
    m_portalForTests = true;
    m_portalPrefersDark = prefersDark;
    recompute();
}

bool SystemColorScheme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        recompute();
    }
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::connectPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QVariant> reply = *w;
        if (reply.isError() || m_portalForTests) {
            // No portal, or no such setting: the palette decides.
            return;
        }
        if (const auto value = unwrapUint(reply.value())) {
            m_portalPrefersDark = preferenceFromPortalValue(*value);
            recompute();
        }
    });
}

void SystemColorScheme::onPortalSettingChanged(const QString& group, const QString& key,
                                               const QDBusVariant& value)
{
    if (m_portalForTests || group != kAppearance || key != kColorScheme) {
        return;
    }
    if (const auto number = unwrapUint(value.variant())) {
        m_portalPrefersDark = preferenceFromPortalValue(*number);
        recompute();
    }
}

void SystemColorScheme::recompute()
{
    const bool dark = m_portalPrefersDark.value_or(paletteIsDark());
    if (dark == m_dark) {
        return;
    }
    m_dark = dark;
    debugPrint(lcUi(), QStringLiteral("[Theme] Desktop colour scheme is now ") +
                           (dark ? QStringLiteral("dark") : QStringLiteral("light")));
    Q_EMIT changed();
}
