#pragma once

#include "models/desktop_context_settings.h"
#include "models/desktop_context_summary.h"
#include "state/settings/desktop_context_settings_controller.h"
#include "theme/ui/elegant/segmented_control.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ElegantSwitch;
class QVBoxLayout;
class SetupListPage;
class StyledTextLabel;

// "What I can see": the page on which the user governs screen awareness — on or off, what is
// watched, what is off-limits, how long captures are kept, what has been captured, and deleting
// it all. The preferences live on the service: the page only ever shows a record the service
// returned, and its controller hands each one to the screen capture, so capture follows at
// once. The controller orders the writes (see DesktopContextSettingsController).

class DesktopContextSettingsPage final : public QWidget {
    Q_OBJECT
public:
    // The list a picked or typed entry goes to.
    enum class EntryList { offLimitsApps, offLimitsSites, watchedApps, watchedSites };

    explicit DesktopContextSettingsPage(
        std::unique_ptr<DesktopContextSettingsController> controller, QWidget* parent = nullptr);
    ~DesktopContextSettingsPage() override;

    // Reads the preferences, then the summary. Silent: the cards stay up while it runs.
    QCoro::Task<void> load(bool silent = false);

    [[nodiscard]] bool isLoading() const
    {
        return m_controller->phase() == DesktopContextSettingsController::Phase::loading;
    }
    [[nodiscard]] const std::optional<QString>& errorText() const
    {
        return m_controller->errorText();
    }
    // A full save or a watch-mode change is in flight.
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }
    [[nodiscard]] const std::optional<DesktopContextSettings>& settings() const
    {
        return m_controller->settings();
    }
    [[nodiscard]] const std::optional<DesktopContextSummary>& summary() const
    {
        return m_controller->summary();
    }
    [[nodiscard]] SetupListPage* frame() const { return m_frame; }

    // The controls while the cards are shown, else null.
    [[nodiscard]] ElegantSwitch* masterSwitch() const;
    [[nodiscard]] ElegantSegmentedControl* watchModeControl() const;
    [[nodiscard]] ElegantSegmentedControl* retentionControl() const;
    // The add button of a list's card, else null.
    [[nodiscard]] QWidget* addButton(EntryList list) const;

    // A typed website as a bare lower-case host: no scheme, path, query or "www." (a port
    // stays).
    [[nodiscard]] static QString normalizeHost(const QString& answer);
    // "Jan 5": the month's English abbreviation and the day, as the time was given.
    [[nodiscard]] static QString formatDate(const Timestamp& time);
    // The summary's applications not yet on `list` (by id or name, without regard to case).
    [[nodiscard]] static QList<DesktopContextTopApplication>
    pickerCandidates(const std::optional<DesktopContextSummary>& summary,
                     const QList<DesktopContextExclusion>& list);

private:
    struct Cards {
        QPointer<QWidget> content;
        QPointer<ElegantSwitch> masterSwitch;
        QPointer<StyledTextLabel> masterSubtitle;
        QPointer<ElegantSegmentedControl> watchMode;
        QPointer<StyledTextLabel> watchModeNote;
        QPointer<StyledTextLabel> watchModeWarning;
        QPointer<QWidget> seenCard;
        QPointer<QWidget> allowedAppsCard;
        QPointer<QWidget> allowedSitesCard;
        QPointer<QVBoxLayout> allowedAppsRows;
        QPointer<QVBoxLayout> allowedSitesRows;
        QPointer<QVBoxLayout> excludedAppsRows;
        QPointer<QVBoxLayout> excludedSitesRows;
        QPointer<QWidget> addButtons[4];
        QPointer<ElegantSegmentedControl> retention;
    };
    enum class FrameState { loading, error, content };

    // The frame follows the loading, error and content states; the cards update in place.
    void rebuild();
    [[nodiscard]] SetupListPage* buildFrame();
    [[nodiscard]] QWidget* buildCards();
    [[nodiscard]] QWidget* buildMasterToggleCard();
    [[nodiscard]] QWidget* buildWatchModeCard();
    // Segments whose choice runs `onChoice`, unless a save is in flight.
    [[nodiscard]] ElegantSegmentedControl*
    buildSavingSegments(QList<ElegantSegmentedOption> options, const QString& accessibleName,
                        std::function<QCoro::Task<void>(const QVariant&)> onChoice);
    [[nodiscard]] QWidget* buildWhatIveSeenCard();
    [[nodiscard]] QWidget* buildListCard(EntryList list, const QString& title,
                                         const QStringList& lockedRows,
                                         QPointer<QVBoxLayout>& rows);
    [[nodiscard]] QWidget* buildRetentionCard();
    [[nodiscard]] QWidget* buildDangerRow();
    void refreshCards();
    void refreshSeenCard();
    void refreshList(EntryList list);
    void onServiceStatusChanged();

    // The page behind `page` is gone, or closing: a call its closing drops resumes the flows
    // waiting on it from the page's destructor, where the guard still holds the page.
    [[nodiscard]] static bool isGone(const QPointer<DesktopContextSettingsPage>& page);
    // Saves the record confirmed last with `change` applied when the turn comes; false when the
    // save failed (its toast is shown) or the page is gone.
    QCoro::Task<bool> persist(std::function<void(DesktopContextSettings::Fields&)> change);
    QCoro::Task<void> handleMasterToggle(bool value);
    QCoro::Task<void> handleWatchModeChange(QString mode);
    QCoro::Task<void> handleRetention(qint64 days);
    QCoro::Task<void> handleDeleteAll();
    QCoro::Task<void> addEntry(EntryList list, DesktopContextExclusion entry);
    QCoro::Task<void> removeEntry(EntryList list, QString value);
    // Runs a list edit in its turn and adopts its record; `failure` is the toast when it fails.
    QCoro::Task<void> writeListEdit(DesktopContextSettingsController::ListEdit edit,
                                    QString failure);
    void openAppPicker(EntryList list, QWidget* anchor);
    QCoro::Task<void> promptAndAddApp(EntryList list);
    QCoro::Task<void> promptAndAddSite(EntryList list);
    [[nodiscard]] const QList<DesktopContextExclusion>& entriesOf(EntryList list) const;

    std::unique_ptr<DesktopContextSettingsController> m_controller;
    bool m_closing = false;
    QVBoxLayout* m_layout = nullptr;
    SetupListPage* m_frame = nullptr;
    // The phase the frame shows; none before the first.
    std::optional<FrameState> m_frameState;
    Cards m_cards;
    // What the cards show now, so that unchanged rows keep their focus.
    std::array<std::optional<QList<DesktopContextExclusion>>, 4> m_renderedLists;
    std::optional<DesktopContextSummary> m_renderedSummary;
    bool m_renderedSummaryValid = false;
};
