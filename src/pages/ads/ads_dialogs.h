#pragma once

#include "models/ad_campaign_metrics.h"
#include "state/ads/ads_controllers.h"
#include "state/ads/ads_rules.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantSegmentedControl;
class ElegantTextField;
class PrimaryButton;
class QVBoxLayout;
class StyledTextLabel;

// The campaign changes' dialogs. Each content widget holds its own edits; Save checks them,
// runs the change through AdsChanges and hands the notice to `finish`, which closes the dialog
// and shows it. A dialog closed while its change runs shows nothing for it.
using AdsDialogFinish = std::function<void(const AdsNotice& notice)>;

// A new daily budget or lifetime cap.
class BudgetDialog final : public QWidget {
    Q_OBJECT
public:
    BudgetDialog(AdCampaignMetrics campaign, AdsChanges changes, AdsDialogFinish finish,
                 QWidget* parent = nullptr);

    [[nodiscard]] ElegantTextField* amountField() const { return m_amount; }
    void setCadence(const QString& cadence);
    [[nodiscard]] QString cadence() const { return m_cadence; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool isSaving() const { return m_saving; }
    void save();

private:
    QCoro::Task<void> runSave(double amount);
    void applySaving();

    AdCampaignMetrics m_campaign;
    AdsChanges m_changes;
    AdsDialogFinish m_finish;
    ElegantTextField* m_amount = nullptr;
    ElegantSegmentedControl* m_toggle = nullptr;
    PrimaryButton* m_save = nullptr;
    QWidget* m_cancel = nullptr;
    QString m_cadence = QStringLiteral("DAILY");
    bool m_saving = false;
};

// A new start date, end date or both.
class ScheduleDialog final : public QWidget {
    Q_OBJECT
public:
    ScheduleDialog(AdCampaignMetrics campaign, AdsChanges changes, AdsDialogFinish finish,
                   QWidget* parent = nullptr);

    // What the pickers do with a picked date.
    void pickStart(const QDate& date);
    void pickEnd(const QDate& date);
    void clearStart();
    void clearEnd();
    [[nodiscard]] std::optional<QDate> start() const { return m_start; }
    [[nodiscard]] std::optional<QDate> end() const { return m_end; }
    [[nodiscard]] QString errorText() const { return m_error; }
    void save();

private:
    QCoro::Task<void> openPicker(bool forStart);
    QCoro::Task<void> runSave();
    void rebuild();

    AdCampaignMetrics m_campaign;
    AdsChanges m_changes;
    AdsDialogFinish m_finish;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    QString m_error;
    bool m_saving = false;
    QVBoxLayout* m_fields = nullptr;
    StyledTextLabel* m_errorLabel = nullptr;
    PrimaryButton* m_save = nullptr;
    QWidget* m_cancel = nullptr;
};

// Weekly time windows of a campaign; on LinkedIn only the explanation.
class DaypartingDialog final : public QWidget {
    Q_OBJECT
public:
    DaypartingDialog(AdCampaignMetrics campaign, AdsChanges changes, AdsDialogFinish finish,
                     QWidget* parent = nullptr);

    [[nodiscard]] const QList<AdsRules::TimeWindow>& windows() const { return m_windows; }
    void addWindow();
    void removeWindow(int index);
    void toggleDay(int index, int day);
    void setStart(int index, int minutes);
    void setEnd(int index, int minutes);
    [[nodiscard]] QString errorText() const { return m_error; }
    void save();

private:
    QCoro::Task<void> pickTime(int index, bool start);
    QCoro::Task<void> runSave();
    void rebuild();
    [[nodiscard]] QWidget* windowCard(int index);

    AdCampaignMetrics m_campaign;
    AdsChanges m_changes;
    AdsDialogFinish m_finish;
    QList<AdsRules::TimeWindow> m_windows{AdsRules::firstWindow()};
    QString m_error;
    bool m_saving = false;
    QVBoxLayout* m_body = nullptr;
};

// The dialogs as modal routes over the window of `context`; each completes when it closed.
QCoro::Task<void> showBudgetDialog(QWidget* context, AdCampaignMetrics campaign,
                                   AdsChanges changes);
QCoro::Task<void> showScheduleDialog(QWidget* context, AdCampaignMetrics campaign,
                                     AdsChanges changes);
QCoro::Task<void> showDaypartingDialog(QWidget* context, AdCampaignMetrics campaign,
                                       AdsChanges changes);
