#pragma once

#include "pages/onboarding/onboarding_choice_steps.h"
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

// How often a date comes back.
enum class DateRecurrence { oneTime, annual, monthly, quarterly };

// One date the service proposes to remind the user about.
struct DateProposalEntry final {
    QString id;
    QString title;
    // The day in local time; none when the service sent no readable date (shown without one).
    std::optional<QDate> date;
    QString category;
    QString recurrence;
    QString priority;
    // Trimmed; none when blank.
    std::optional<QString> notes;

    // Strict: a present value of the wrong type fails the reading ("description" and
    // "location" are checked and not kept).
    [[nodiscard]] static DateProposalEntry fromJson(const nlohmann::ordered_json& json);
};

// A date the user added.
struct CustomDateEntry final {
    // "custom-<n>": only to remove it; not sent.
    QString id;
    QString title;
    QDate date;
    DateRecurrence recurrence = DateRecurrence::annual;
    std::optional<QString> notes;
};

// "/onboarding/important-dates": the dates the service proposes (by priority, all kept at
// first) and the user's own. Continue commits the kept ids (in the order kept), the dropped ids
// and the added dates; "Skip for now" and the empty view's Continue commit {"skipped": true}.
class OnboardingImportantDatesPage final : public OnboardingChoiceStepPage {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "Important dates we'll track for you";
    static constexpr auto kCommitFailed = "Couldn't save your picks. Try again.";
    static constexpr auto kSkipFailed = "Couldn't skip. Try again.";
    static constexpr auto kFormIncomplete = "Add a title and pick a date first.";

    explicit OnboardingImportantDatesPage(Params params, QWidget* parent = nullptr);
    ~OnboardingImportantDatesPage() override;

    [[nodiscard]] View view() const;
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QList<DateProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QStringList& kept() const { return m_kept; }
    [[nodiscard]] const QList<CustomDateEntry>& customDates() const { return m_customDates; }
    [[nodiscard]] bool isFormOpen() const { return m_formOpen; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<QDate>& formDate() const { return m_formDate; }
    [[nodiscard]] DateRecurrence formRecurrence() const { return m_formRecurrence; }
    [[nodiscard]] ElegantTextField* titleField() const { return m_titleField; }
    [[nodiscard]] ElegantTextField* noteField() const { return m_noteField; }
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
    static void sortByPriority(QList<DateProposalEntry>& proposals);
    // The first and last day the picker offers: January 1 of last year and January 1 twenty
    // years ahead.
    [[nodiscard]] static std::pair<QDate, QDate> pickerRange(const QDate& today);
    [[nodiscard]] static QString formatDate(const QDate& day);
    [[nodiscard]] static QString categoryLabel(const QString& category);
    [[nodiscard]] static QString recurrenceCopy(const QString& wire);
    [[nodiscard]] static QString recurrenceWire(DateRecurrence recurrence);
    [[nodiscard]] static QString recurrenceLabel(DateRecurrence recurrence);

private:
    void render() override;
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs, QString failure);
    QCoro::Task<void> runPickDate();
    void onRecurrenceTap();
    [[nodiscard]] QWidget* proposalCard(const DateProposalEntry& proposal, int position);
    [[nodiscard]] QWidget* customCard(const CustomDateEntry& entry);
    [[nodiscard]] QWidget* addForm();
    // The card that opens the form for a date of the user's own.
    [[nodiscard]] QWidget* addButton();
    void detachFormFields();

    QString m_title = QString::fromUtf8(kDefaultTitle);
    QList<DateProposalEntry> m_proposals;
    QStringList m_kept;
    QList<CustomDateEntry> m_customDates;
    int m_customCounter = 0;
    bool m_formOpen = false;
    std::optional<QDate> m_formDate;
    DateRecurrence m_formRecurrence = DateRecurrence::annual;
    bool m_saving = false;
    bool m_picking = false;
    QPointer<ElegantTextField> m_titleField;
    QPointer<ElegantTextField> m_noteField;
    QPointer<QWidget> m_recurrenceAnchor;
};
