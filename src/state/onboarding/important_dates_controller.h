#pragma once

#include "state/onboarding/choice_step_controllers.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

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

// "/onboarding/important-dates": the dates the service proposes (by priority, all kept at first)
// and the user's own. Continue commits the kept ids (in the order kept), the dropped ids and the
// added dates; "Skip for now" and the empty view's Continue commit {"skipped": true}.
class ImportantDatesController final : public ChoiceStepController {
    Q_OBJECT
public:
    static constexpr auto kDefaultTitle = "Important dates we'll track for you";
    static constexpr auto kCommitFailed = "Couldn't save your picks. Try again.";
    static constexpr auto kSkipFailed = "Couldn't skip. Try again.";

    explicit ImportantDatesController(Inputs inputs, QObject* parent = nullptr);

    void bootstrap();
    // The edits announce nothing.
    void toggleKept(const QString& id);
    // Adds a date of the user's own (its id is made here).
    void addCustomDate(CustomDateEntry entry);
    void removeCustomDate(const QString& id);
    void onContinue();
    void onSkip();

    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QList<DateProposalEntry>& proposals() const { return m_proposals; }
    [[nodiscard]] const QStringList& kept() const { return m_kept; }
    [[nodiscard]] const QList<CustomDateEntry>& customDates() const { return m_customDates; }
    [[nodiscard]] nlohmann::ordered_json continueOutputs() const;

    // Descending rank ("urgent" 3, "high" 2, "medium" 1, anything else 0); equal ranks keep
    // their order.
    static void sortByPriority(QList<DateProposalEntry>& proposals);
    [[nodiscard]] static QString recurrenceWire(DateRecurrence recurrence);

Q_SIGNALS:
    // A commit failed; `message` is for the user.
    void commitFailed(const QString& message);

private:
    QCoro::Task<void> runBootstrap();
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs, QString failure);

    QString m_title = QString::fromUtf8(kDefaultTitle);
    QList<DateProposalEntry> m_proposals;
    QStringList m_kept;
    QList<CustomDateEntry> m_customDates;
    int m_customCounter = 0;
};
