#include "state/onboarding/important_dates_controller.h"

#include "utils/settled.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

int priorityRank(const QString& priority)
{
    if (priority == QLatin1String("urgent")) {
        return 3;
    }
    if (priority == QLatin1String("high")) {
        return 2;
    }
    return priority == QLatin1String("medium") ? 1 : 0;
}

} // namespace

DateProposalEntry DateProposalEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    DateProposalEntry entry;
    entry.id = JsonRead::strictText(json, "id");
    entry.title = JsonRead::strictText(json, "title");
    if (const std::optional<QString> text = JsonRead::optionalText(json, "date")) {
        if (const std::optional<Timestamp> parsed = Timestamp::parseIso8601(*text)) {
            entry.date = parsed->toQDateTime().toLocalTime().date();
        }
    }
    entry.category = JsonRead::strictText(json, "category");
    entry.recurrence = JsonRead::strictText(json, "recurrence");
    entry.priority = JsonRead::strictText(json, "priority");
    if (const std::optional<QString> notes = JsonRead::optionalText(json, "notes");
        notes && !notes->trimmed().isEmpty()) {
        entry.notes = notes->trimmed();
    }
    (void)JsonRead::optionalText(json, "description");
    (void)JsonRead::optionalText(json, "location");
    return entry;
}

ImportantDatesController::ImportantDatesController(Inputs inputs, QObject* parent)
    : ChoiceStepController(std::move(inputs), parent)
{
}

void ImportantDatesController::sortByPriority(QList<DateProposalEntry>& proposals)
{
    std::stable_sort(proposals.begin(), proposals.end(),
                     [](const DateProposalEntry& a, const DateProposalEntry& b) {
                         return priorityRank(a.priority) > priorityRank(b.priority);
                     });
}

QString ImportantDatesController::recurrenceWire(DateRecurrence recurrence)
{
    switch (recurrence) {
    case DateRecurrence::oneTime:
        return QStringLiteral("one-time");
    case DateRecurrence::annual:
        return QStringLiteral("annual");
    case DateRecurrence::monthly:
        return QStringLiteral("monthly");
    case DateRecurrence::quarterly:
        return QStringLiteral("quarterly");
    }
    return QStringLiteral("annual");
}

// ---- loading ----------------------------------------------------------------------------------

void ImportantDatesController::bootstrap()
{
    startLoading();
    Q_EMIT changed();
    AsyncErrors::detach(runBootstrap());
}

QCoro::Task<void> ImportantDatesController::runBootstrap()
{
    const ConfigRead read = co_await readConfig(QStringLiteral("important-dates"));
    if (read.dropped) {
        co_return;
    }
    if (read.config) {
        const Json& config = *read.config;
        const std::exception_ptr failure = failureOf([&] {
            if (const Json* list = JsonRead::find(config, "importantDateProposals");
                list && !list->is_array()) {
                (void)JsonRead::textFormList(config, "importantDateProposals");
            }
            QList<DateProposalEntry> proposals;
            JsonRead::forEachObject(config, "importantDateProposals", [&](const Json& item) {
                proposals.append(DateProposalEntry::fromJson(item));
            });
            sortByPriority(proposals);
            m_title = JsonRead::strictText(config, "title", QString::fromUtf8(kDefaultTitle));
            m_proposals = std::move(proposals);
            m_kept.clear();
            for (const DateProposalEntry& proposal : m_proposals) {
                if (!m_kept.contains(proposal.id)) {
                    m_kept.append(proposal.id);
                }
            }
            setLoading(false);
        });
        if (failure) {
            setLoadError(AsyncErrors::describe(failure));
            setLoading(false);
        }
    }
    Q_EMIT changed();
}

// ---- keeping and the user's dates -------------------------------------------------------------

void ImportantDatesController::toggleKept(const QString& id)
{
    if (m_kept.removeAll(id) == 0) {
        m_kept.append(id);
    }
}

void ImportantDatesController::addCustomDate(CustomDateEntry entry)
{
    entry.id = QStringLiteral("custom-") + QString::number(m_customCounter++);
    m_customDates.append(std::move(entry));
}

void ImportantDatesController::removeCustomDate(const QString& id)
{
    m_customDates.erase(std::remove_if(m_customDates.begin(), m_customDates.end(),
                                       [&id](const CustomDateEntry& e) { return e.id == id; }),
                        m_customDates.end());
}

// ---- committing -------------------------------------------------------------------------------

Json ImportantDatesController::continueOutputs() const
{
    Json deselected = Json::array();
    for (const DateProposalEntry& proposal : m_proposals) {
        if (!m_kept.contains(proposal.id)) {
            deselected.push_back(proposal.id.toStdString());
        }
    }
    Json added = Json::array();
    for (const CustomDateEntry& entry : m_customDates) {
        Json item = Json::object();
        item["title"] = entry.title.toStdString();
        item["date"] = entry.date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        item["recurrence"] = recurrenceWire(entry.recurrence).toStdString();
        if (entry.notes) {
            item["notes"] = entry.notes->toStdString();
        }
        added.push_back(std::move(item));
    }
    Json outputs = Json::object();
    outputs["confirmed"] = JsonWrite::textList(m_kept);
    outputs["deselected"] = std::move(deselected);
    outputs["added"] = std::move(added);
    return outputs;
}

void ImportantDatesController::onContinue()
{
    if (isCommitting() || isLoading()) {
        return;
    }
    AsyncErrors::detach(runCommit(continueOutputs(), QString::fromUtf8(kCommitFailed)));
}

void ImportantDatesController::onSkip()
{
    if (isCommitting()) {
        return;
    }
    AsyncErrors::detach(runCommit(Json{{"skipped", true}}, QString::fromUtf8(kSkipFailed)));
}

QCoro::Task<void> ImportantDatesController::runCommit(Json outputs, QString failure)
{
    QCoro::Task<std::optional<bool>> committing =
        commit(std::move(outputs), QStringLiteral("important-dates"), QStringLiteral("confirm"));
    Q_EMIT changed();
    const std::optional<bool> landed = co_await std::move(committing);
    if (!landed || *landed) {
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT commitFailed(failure);
}
