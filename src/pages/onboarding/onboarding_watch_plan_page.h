#pragma once

#include "models/onboarding_watch_plan_records.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "state/onboarding/watch_plan_controller.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

struct RowPatchResult;
class QWidget;

// The onboarding step "watch-plan": what the assistant proposes to keep an eye on (news feeds,
// accounts, communities, channels, keywords). While the service is still preparing the plan
// the page reads it again every 4 s, one read at a time; once ready the user unticks, re-times,
// rewrites and adds rows, may change the time zone the times are shown in, and commits the
// ticked rows. Nothing reaches the service before the commit. The state lives in the controller.
class OnboardingWatchPlanPage final : public OnboardingPlanStepPage {
    Q_OBJECT
public:
    static constexpr auto kWarmingLine =
        "Still gathering suggestions from my research. This takes a minute.";
    static constexpr auto kAlreadyLocked = "Already locked in from an earlier pass.";
    static constexpr auto kLockedIn =
        "Locked in. I will start watching these when you finish setup.";
    static constexpr auto kTimezoneFailed = WatchPlanController::kTimezoneFailed;
    static constexpr auto kCommitFailed = "Something went wrong. Please try again.";
    static constexpr auto kEmptyKey = "empty_generic";

    using Params = OnboardingPlanStepParams<WatchPlanController>;

    enum class View { loading, loadFailed, confirmed, warming, ready };

    struct TimeZone {
        QString id;
        QString label;
    };
    // The nine zones of the picker, in its order.
    [[nodiscard]] static const QList<TimeZone>& timeZones();

    explicit OnboardingWatchPlanPage(Params params, QWidget* parent = nullptr);
    ~OnboardingWatchPlanPage() override;

    [[nodiscard]] WatchPlanController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QList<WatchDraftSection>& sections() const
    {
        return m_controller->sections();
    }
    [[nodiscard]] const QList<AutomaticRow>& automatic() const { return m_controller->automatic(); }
    [[nodiscard]] const QList<WatchPlanFailure>& failures() const
    {
        return m_controller->failures();
    }
    [[nodiscard]] const std::optional<QString>& timezone() const
    {
        return m_controller->timezone();
    }
    [[nodiscard]] bool isSavingTimezone() const { return m_controller->isSavingTimezone(); }
    [[nodiscard]] bool isCommitting() const { return m_controller->isCommitting(); }
    [[nodiscard]] bool hasCommitError() const { return m_controller->hasCommitError(); }
    [[nodiscard]] bool isConfirmed() const { return m_controller->isConfirmed(); }
    [[nodiscard]] bool isAlreadyLocked() const { return m_controller->isAlreadyLocked(); }
    [[nodiscard]] const QString& emptyKind() const { return m_emptyKind; }
    [[nodiscard]] const QHash<QString, QString>& goalNames() const
    {
        return m_controller->goalNames();
    }

    void bootstrap();
    void toggleRow(int section, int row);
    void setCadence(int section, int row, qint64 minutes);
    void addCustomRow(int section, const QString& text);
    void setEmptyKind(const QString& kind);
    void addEmptyRow(const QString& text);
    // Opens the time-zone picker; its choice goes to chooseTimezone().
    void changeTimezone();
    void chooseTimezone(const QString& zone);
    // The row editor's kept result for a row.
    void applyRowPatch(int section, int row, const RowPatchResult& result);
    void commit();

    // "Watch these for me (3)", or without the count for none.
    [[nodiscard]] static QString commitLabel(int ticked);

private:
    QCoro::Task<void> runPicker();
    void render();
    void renderLater();
    [[nodiscard]] QWidget* buildReady();
    [[nodiscard]] QWidget* buildTimezoneStrip();
    [[nodiscard]] QWidget* buildSection(int index);
    [[nodiscard]] QWidget* buildRow(int section, int row);
    [[nodiscard]] QWidget* buildCadenceChip(int section, int row);
    [[nodiscard]] QWidget* buildGoalChips(const QStringList& ids) const;
    [[nodiscard]] QWidget* buildAddRow(int section);
    [[nodiscard]] QWidget* buildFirstEntryCard();
    [[nodiscard]] QWidget* buildAutomaticFooter() const;
    [[nodiscard]] QWidget* buildCommitArea();

    WatchPlanController* m_controller = nullptr;
    bool m_renderQueued = false;
    // The add fields' texts by section key (and kEmptyKey), kept across redraws.
    QHash<QString, QString> m_addTexts;
    // The add field that had the focus before a redraw.
    std::optional<QString> m_focusKey;
    QString m_emptyKind = QStringLiteral("news");
};
