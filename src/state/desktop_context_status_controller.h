#pragma once

#include "models/desktop_context.h"
#include "models/desktop_context_foreground_info.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <optional>

class DesktopContextService;

// The colours of the screen-awareness status, as roles: the theme turns them into colours.
enum class DesktopContextTone { tertiary, accent, green };

// What the status chip draws for a state: a dot in `tone` (a ring when `hollow`), the long label
// as the rail form's tooltip and the short one as the compact form's text.
struct DesktopContextChipLook {
    DesktopContextTone tone = DesktopContextTone::tertiary;
    QString longLabel;
    QString shortLabel;
    bool hollow = false;

    friend bool operator==(const DesktopContextChipLook&, const DesktopContextChipLook&) = default;
};

// The chip's look for the service's state; nothing while capture is unavailable (the chip is
// not drawn). An off-limits window wins over one that is not on the watch list.
[[nodiscard]] std::optional<DesktopContextChipLook>
desktopContextChipLook(DesktopContextStatus status, bool appExcluded, bool notWatched);
// The status dot's tone; unlike the chip it has one while unavailable too.
[[nodiscard]] DesktopContextTone desktopContextDotTone(DesktopContextStatus status,
                                                       bool appExcluded, bool notWatched);

// The chip menu's rows, in this order.
enum class DesktopContextChipAction {
    pause30,
    pauseIndefinite,
    excludeCurrentApp,
    whatIveSeen,
    turnOff
};

struct DesktopContextChipMenuRow {
    DesktopContextChipAction action = DesktopContextChipAction::pause30;
    QString label;
    bool enabled = true;
    // Drawn in the warning colour.
    bool warning = false;

    friend bool operator==(const DesktopContextChipMenuRow&,
                           const DesktopContextChipMenuRow&) = default;
};

// The menu for the window in front: the same five rows in every state; "Never look at …" names
// the application and can be chosen only when the window has an application identifier.
[[nodiscard]] QList<DesktopContextChipMenuRow>
desktopContextChipMenu(const std::optional<DesktopContextForegroundInfo>& foreground);

// What the chip's "Never look at …" came to.
struct DesktopContextExclusionOutcome {
    enum class Result { noWindow, excluded, failed };
    Result result = Result::noWindow;
    // The display name of the application it was asked for.
    QString application;
};

// The status chip's and dot's reading of the capture service and the chip's quick actions.
//
// The actions outlive the controller: a call still running when the chip goes (a layout change
// rebuilds the rail) finishes its work on the service, and only its caller, which checks that it
// is still shown, drops the answer. The service must outlive every call. UI thread only.
class DesktopContextStatusController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes kShortPause{30};
    // Where "What I've seen" goes, on top of the current page.
    static const QString kWhatIveSeenLocation;

    // Over the run's capture service.
    explicit DesktopContextStatusController(QObject* parent = nullptr);
    // `capture` must outlive the controller and its calls.
    explicit DesktopContextStatusController(DesktopContextService& capture,
                                            QObject* parent = nullptr);

    [[nodiscard]] DesktopContextService& capture() const { return m_capture; }
    [[nodiscard]] std::optional<DesktopContextChipLook> chipLook() const;
    [[nodiscard]] DesktopContextTone dotTone() const;
    [[nodiscard]] QList<DesktopContextChipMenuRow> menu() const;

    // Both pauses change nothing while capture is not running.
    void pauseShort();
    void pauseIndefinitely();
    // Puts the application in front on the off-limits list through the service's preferences
    // and hands the stored record to the capture, so that it judges the window again at once.
    // On a failure the settings stay as they were.
    [[nodiscard]] QCoro::Task<DesktopContextExclusionOutcome> excludeCurrentApp() const;
    // Saves the preferences with capture off, then turns capture off here whatever the save
    // came to (also with no preferences applied yet, when nothing is saved).
    [[nodiscard]] QCoro::Task<void> turnOff() const;

Q_SIGNALS:
    // The service's state changed.
    void changed();

private:
    DesktopContextService& m_capture;
};
