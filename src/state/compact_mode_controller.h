#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class LocationRouter;
class PreferencesStore;

// The window that compact mode shrinks and restores, as the app gives it: its main window.
// Bounds are logical pixels. Any operation may throw std::exception when the window cannot do it.
class CompactModeWindow {
public:
    virtual ~CompactModeWindow() = default;

    // The bounds the window has, or comes back to, when it is not maximized.
    [[nodiscard]] virtual QRect normalBounds() const = 0;
    [[nodiscard]] virtual bool isMaximized() const = 0;
    // The free area of the screen the window is on (without panels and docks).
    [[nodiscard]] virtual QRect availableArea() const = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    // Leaves the maximized state first.
    virtual void setBounds(const QRect& bounds) = 0;
    virtual void maximize() = 0;
};

// Compact mode: the main window as a small always-on-top assistant at "/compact". enter()
// records the full window in the preference kRestoreBoundsKey (kept after exit, so the next
// entry overwrites it) and the location to come back to; exit() lifts always-on-top, restores
// the recorded bounds and goes back. The window and the router are installed by the app; both
// are held weakly (the window through its own guard). Every change of isCompact() ends in
// changed(). UI thread only.
class CompactModeController final : public QObject {
    Q_OBJECT
public:
    // Stored on disk: a JSON object "x", "y", "width", "height" (numbers) and "maximized"
    // (absent reads as false). Keep the key and the field names.
    static constexpr auto kRestoreBoundsKey = "desktopContextCompactRestoreBounds";
    // Where exit() goes when no location was recorded.
    static constexpr auto kFallbackRoute = "/dashboard";
    static constexpr auto kCompactRoute = "/compact";
    // The compact window, placed kScreenMargin from the top right of the free screen area.
    static constexpr QSize kCompactSize{400, 600};
    static constexpr int kScreenMargin = 24;
    // The full window's minimum while compact, and the one exit() sets.
    static constexpr QSize kCompactMinimumSize{320, 400};
    static constexpr QSize kRestoredMinimumSize{400, 600};

    // The one of the run, on the preferences of the run.
    [[nodiscard]] static CompactModeController& instance();

    explicit CompactModeController(PreferencesStore& preferences, QObject* parent = nullptr);
    ~CompactModeController() override;

    // Replaces what was installed; null removes it.
    void setWindow(std::unique_ptr<CompactModeWindow> window);
    void setRouter(LocationRouter* router);

    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] const std::optional<QString>& returnRoute() const { return m_returnRoute; }

    // Records the window and the current location, then makes the window compact and goes to
    // "/compact". False, changing nothing, while compact already or without a window; false
    // when a window operation failed (logged; the window stays as far as it got, and compact
    // mode stays off).
    bool enter();
    // Ends compact mode: always-on-top off, the minimum kRestoredMinimumSize, the recorded
    // bounds (then maximized when recorded so) and a go to returnRoute() or kFallbackRoute.
    // Nothing while not compact. A bad record is logged and skipped; a failing window or store
    // is logged, ends compact mode and navigates nowhere.
    void exit();
    // Ends compact mode where the app is: the window as exit() leaves it, returnRoute()
    // forgotten, no navigation. Nothing while not compact. Also done when the user signs out.
    void restoreWindow();

    // Where the compact window goes in `available`: its top right corner, kScreenMargin in, as
    // far as it fits.
    [[nodiscard]] static QRect compactBoundsIn(const QRect& available);

Q_SIGNALS:
    void changed();

private:
    // Always-on-top off, the restored minimum and the recorded bounds; false (logged) when the
    // window or the store failed before the bounds.
    bool restoreFullWindow();
    void restoreBounds(const QString& record);
    void setCompact(bool compact);

    PreferencesStore& m_preferences;
    std::unique_ptr<CompactModeWindow> m_window;
    QPointer<LocationRouter> m_router;
    bool m_compact = false;
    std::optional<QString> m_returnRoute;
};
