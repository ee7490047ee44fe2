#include "state/compact_mode_controller.h"

#include "services/stores/preferences_store.h"
#include "state/auth_state.h"
#include "state/location_router.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using CompactJson = nlohmann::ordered_json;

const QString kCompactTag = QStringLiteral("[CompactModeController] ");

// A whole number of logical pixels from a field of the restore record; throws when the field is
// missing or not a number.
int compactRecordPixels(const CompactJson& record, const char* field)
{
    const auto found = record.find(field);
    if (found == record.end() || !found->is_number()) {
        throw std::runtime_error(std::string("missing or non-numeric \"") + field + '"');
    }
    const double value = found->get<double>();
    if (!std::isfinite(value)) {
        throw std::runtime_error(std::string("non-finite \"") + field + '"');
    }
    return static_cast<int>(std::lround(value));
}

} // namespace

CompactModeController& CompactModeController::instance()
{
    static CompactModeController* controller =
        new CompactModeController(PreferencesStore::instance());
    return *controller;
}

CompactModeController::CompactModeController(PreferencesStore& preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    // Signing out while compact brings the full window back where it was: the sign-in page is
    // no place for a small window kept on top, and the compact page that could expand it is gone.
    connect(&authState(), &AuthState::changed, this, [this] {
        if (!authState().isAuthenticated()) {
            restoreWindow();
        }
    });
}

CompactModeController::~CompactModeController() = default;

void CompactModeController::setWindow(std::unique_ptr<CompactModeWindow> window)
{
    m_window = std::move(window);
}

void CompactModeController::setRouter(LocationRouter* router)
{
    m_router = router;
}

QRect CompactModeController::compactBoundsIn(const QRect& available)
{
    const int width = std::min(kCompactSize.width(), std::max(0, available.width()));
    const int height = std::min(kCompactSize.height(), std::max(0, available.height()));
    const int marginX = std::clamp(available.width() - width, 0, kScreenMargin);
    const int marginY = std::clamp(available.height() - height, 0, kScreenMargin);
    return {available.right() + 1 - marginX - width, available.top() + marginY, width, height};
}

bool CompactModeController::enter()
{
    if (m_compact || !m_window) {
        return false;
    }
    try {
        const QRect bounds = m_window->normalBounds();
        const CompactJson record{{"x", bounds.x()},
                                 {"y", bounds.y()},
                                 {"width", bounds.width()},
                                 {"height", bounds.height()},
                                 {"maximized", m_window->isMaximized()}};
        if (!m_preferences.setString(QString::fromLatin1(kRestoreBoundsKey),
                                     QString::fromStdString(record.dump()))) {
            // Kept in memory for this run, which is what exit() reads.
            debugPrint(lcDesktopContext(),
                       kCompactTag + QStringLiteral("restore record not saved"));
        }
        const QString here = m_router ? m_router->location() : QString();
        m_returnRoute = here.isEmpty() || here == QLatin1String(kCompactRoute)
                            ? std::nullopt
                            : std::optional<QString>(here);
        m_window->setMinimumSize(kCompactMinimumSize);
        m_window->setBounds(compactBoundsIn(m_window->availableArea()));
        m_window->setAlwaysOnTop(true);
    } catch (const std::exception& error) {
        debugPrint(lcDesktopContext(), kCompactTag + QStringLiteral("enter() failed: ") +
                                           QString::fromUtf8(error.what()));
        m_returnRoute.reset();
        return false;
    }
    setCompact(true);
    if (m_router) {
        m_router->goTo(QString::fromLatin1(kCompactRoute));
    }
    return true;
}

void CompactModeController::exit()
{
    if (!m_compact) {
        return;
    }
    const bool restored = restoreFullWindow();
    setCompact(false);
    if (!restored) {
        return;
    }
    const std::optional<QString> route = std::exchange(m_returnRoute, std::nullopt);
    if (m_router) {
        m_router->goTo(route.value_or(QString::fromLatin1(kFallbackRoute)));
    }
}

void CompactModeController::restoreWindow()
{
    if (!m_compact) {
        return;
    }
    restoreFullWindow();
    m_returnRoute.reset();
    setCompact(false);
}

bool CompactModeController::restoreFullWindow()
{
    std::optional<QString> record;
    try {
        if (!m_window) {
            throw std::runtime_error("no window");
        }
        m_window->setAlwaysOnTop(false);
        m_window->setMinimumSize(kRestoredMinimumSize);
        record = m_preferences.getString(QString::fromLatin1(kRestoreBoundsKey));
    } catch (const std::exception& error) {
        debugPrint(lcDesktopContext(), kCompactTag + QStringLiteral("exit() failed: ") +
                                           QString::fromUtf8(error.what()));
        return false;
    }
    if (record) {
        restoreBounds(*record);
    }
    return true;
}

void CompactModeController::restoreBounds(const QString& record)
{
    try {
        const CompactJson decoded = CompactJson::parse(record.toStdString());
        if (!decoded.is_object()) {
            throw std::runtime_error("not a JSON object");
        }
        const QRect bounds(compactRecordPixels(decoded, "x"), compactRecordPixels(decoded, "y"),
                           compactRecordPixels(decoded, "width"),
                           compactRecordPixels(decoded, "height"));
        m_window->setBounds(bounds);
        const auto maximized = decoded.find("maximized");
        if (maximized != decoded.end() && maximized->is_boolean() && maximized->get<bool>()) {
            m_window->maximize();
        }
    } catch (const std::exception& error) {
        debugPrint(lcDesktopContext(), kCompactTag +
                                           QStringLiteral("bounds restore parse failed: ") +
                                           QString::fromUtf8(error.what()));
    }
}

void CompactModeController::setCompact(bool compact)
{
    m_compact = compact;
    Q_EMIT changed();
}
