#pragma once

#include "pages/onboarding/onboarding_choice_steps.h"
#include "state/onboarding/important_dates_controller.h"
#include "theme/ui/elegant/elegant_text_field.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

class ElegantTextField;

// "/onboarding/important-dates": the dates the service proposes (by priority, all kept at
// first) and the user's own. Continue commits the kept ids (in the order kept), the dropped ids
// and the added dates; "Skip for now" and the empty view's Continue commit {"skipped": true}.
// The state lives in the controller; the add form is the page's.
class OnboardingImportantDatesPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = ImportantDatesController::kDefaultTitle;
    static constexpr auto kCommitFailed = ImportantDatesController::kCommitFailed;
    static constexpr auto kSkipFailed = ImportantDatesController::kSkipFailed;
    static constexpr auto kFormIncomplete = "Add a title and pick a date first.";

    using Params = OnboardingPlanStepParams<ImportantDatesController>;

    explicit OnboardingImportantDatesPage(Params params, QWidget* parent = nullptr);
    ~OnboardingImportantDatesPage() override;

    [[nodiscard]] ImportantDatesController* controller() const { return m_controller; }
    [[nodiscard]] View view() const;
    [[nodiscard]] const QString& title() const { return m_controller->title(); }
    [[nodiscard]] const QList<DateProposalEntry>& proposals() const
    {
        return m_controller->proposals();
    }
    [[nodiscard]] const QStringList& kept() const { return m_controller->kept(); }
    [[nodiscard]] const QList<CustomDateEntry>& customDates() const
    {
        return m_controller->customDates();
    }
    [[nodiscard]] bool isFormOpen() const { return m_formOpen; }
    [[nodiscard]] bool isSaving() const { return m_controller->isCommitting(); }
    [[nodiscard]] const std::optional<QDate>& formDate() const { return m_formDate; }
    [[nodiscard]] DateRecurrence formRecurrence() const { return m_formRecurrence; }
    [[nodiscard]] ElegantTextField* titleField() const;
    [[nodiscard]] ElegantTextField* noteField() const;
    [[nodiscard]] nlohmann::ordered_json continueOutputs() const;

    void bootstrap();
    void toggleKept(const QString& id);
    void openAddForm();
    void cancelAddForm();
    // Opens the date picker (see pickerRange); a picked day becomes the form's day.
    void pickFormDate();
    void setFormDate(const QDate& day);
    void setFormRecurrence(DateRecurrence recurrence);
    void submitAddForm();
    void removeCustomDate(const QString& id);
    void onContinue();
    void onSkip();

    // Descending rank ("urgent" 3, "high" 2, "medium" 1, anything else 0); equal ranks keep
    // their order.
    static void sortByPriority(QList<DateProposalEntry>& proposals)
    {
        ImportantDatesController::sortByPriority(proposals);
    }
    // The first and last day the picker offers: January 1 of last year and January 1 twenty
    // years ahead.
    [[nodiscard]] static std::pair<QDate, QDate> pickerRange(const QDate& today);
    [[nodiscard]] static QString formatDate(const QDate& day);
    [[nodiscard]] static QString categoryLabel(const QString& category);
    [[nodiscard]] static QString recurrenceCopy(const QString& wire);
    [[nodiscard]] static QString recurrenceWire(DateRecurrence recurrence)
    {
        return ImportantDatesController::recurrenceWire(recurrence);
    }
    [[nodiscard]] static QString recurrenceLabel(DateRecurrence recurrence);

private:
    void render() override;
    QCoro::Task<void> runPickDate();
    void onRecurrenceTap();
    [[nodiscard]] QWidget* proposalCard(const DateProposalEntry& proposal, int position);
    [[nodiscard]] QWidget* customCard(const CustomDateEntry& entry);
    [[nodiscard]] QWidget* addForm();
    // The card that opens the form for a date of the user's own.
    [[nodiscard]] QWidget* addButton();
    void detachFormFields();

    ImportantDatesController* m_controller = nullptr;
    bool m_formOpen = false;
    std::optional<QDate> m_formDate;
    DateRecurrence m_formRecurrence = DateRecurrence::annual;
    // The date picker is open.
    bool m_picking = false;
    QPointer<ElegantTextField> m_titleField;
    QPointer<ElegantTextField> m_noteField;
    QPointer<QWidget> m_recurrenceAnchor;
};
