#include "state/goals/watched_subjects_controller.h"

#include "services/app_wide/entity_refresh_bus.h"
#include "services/net/translate_error.h"
#include "utils/async_errors.h"

#include <QPair>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

constexpr qsizetype kAliasLineLimit = 80;
constexpr qsizetype kAliasLineCut = 77;

QString subjectsValueText(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(value.dump());
}

} // namespace

WatchedSubjectsController::WatchedSubjectsController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(inputs.repository))
    , m_bus(inputs.bus)
{
    if (m_bus) {
        m_seen = m_bus->subjectsVersion();
        connect(m_bus, &EntityRefreshBus::changed, this, [this] { onBusChanged(); });
    }
}

WatchedSubjectsController::~WatchedSubjectsController() = default;

void WatchedSubjectsController::onBusChanged()
{
    const qint64 version = m_bus->subjectsVersion();
    if (version == m_seen) {
        return;
    }
    m_seen = version;
    AsyncErrors::detach(load());
}

QCoro::Task<void> WatchedSubjectsController::load()
{
    m_loading = true;
    m_error.clear();
    Q_EMIT changed();
    const SubjectRepository repository = m_repository;
    auto loading = m_load.run([repository] { return repository.fetchSubjects(); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        // The subjects already shown stay for the next load that works.
        m_error = friendlyErrorMessage(outcome.error());
    } else {
        m_subjects = sortedByName(std::move(outcome.value()));
    }
    Q_EMIT changed();
}

WatchedSubjectsController::Phase WatchedSubjectsController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (!m_error.isEmpty()) {
        return Phase::error;
    }
    return m_subjects.isEmpty() ? Phase::empty : Phase::content;
}

QCoro::Task<void> WatchedSubjectsController::stopWatching(QString id)
{
    if (m_stopping.contains(id)) {
        co_return;
    }
    const auto found = std::find_if(m_subjects.cbegin(), m_subjects.cend(),
                                    [&id](const Subject& s) { return s.id() == id; });
    const QString name = found != m_subjects.cend() ? found->name() : QString();
    m_stopping.insert(id);
    Q_EMIT changed();
    const SubjectRepository repository = m_repository;
    auto stopping = m_stops.run([repository, id] { return repository.stopWatching(id); });
    auto outcome = co_await std::move(stopping);
    if (outcome.dropped()) {
        co_return;
    }
    m_stopping.remove(id);
    if (outcome.succeeded() && outcome.value()) {
        m_subjects.removeIf([&id](const Subject& s) { return s.id() == id; });
        AsyncErrors::detach(load());
        co_return;
    }
    Q_EMIT stopFailed(QStringLiteral("I couldn't stop watching ") + name + u'.');
    Q_EMIT changed();
}

QList<Subject> WatchedSubjectsController::sortedByName(QList<Subject> subjects)
{
    std::stable_sort(subjects.begin(), subjects.end(), [](const Subject& a, const Subject& b) {
        return a.name().toLower() < b.name().toLower();
    });
    return subjects;
}

QString WatchedSubjectsController::categoryLabel(SubjectSpecCategory category)
{
    switch (category) {
    case SubjectSpecCategory::PERSON:
        return QStringLiteral("Person");
    case SubjectSpecCategory::ORGANIZATION:
        return QStringLiteral("Organisation");
    case SubjectSpecCategory::PHENOMENON:
        return QStringLiteral("Ongoing situation");
    case SubjectSpecCategory::EVENT:
        return QStringLiteral("Event");
    case SubjectSpecCategory::REGION:
        return QStringLiteral("Place / region");
    case SubjectSpecCategory::TOPIC:
        return QStringLiteral("Topic");
    case SubjectSpecCategory::MEDIA_OUTLET:
        return QStringLiteral("Publication");
    case SubjectSpecCategory::SELF:
        return QStringLiteral("You / your org");
    case SubjectSpecCategory::WORKFLOW:
        return QStringLiteral("Workflow");
    case SubjectSpecCategory::COHORT:
        return QStringLiteral("Cohort");
    case SubjectSpecCategory::AREA:
        return QStringLiteral("Business area");
    case SubjectSpecCategory::OTHER:
        break;
    }
    return QStringLiteral("Other");
}

std::optional<QString> WatchedSubjectsController::aliasLine(const Subject& subject)
{
    if (subject.aliases().isEmpty()) {
        return std::nullopt;
    }
    QString joined = subject.aliases().join(QStringLiteral(", "));
    if (joined.size() > kAliasLineLimit) {
        joined = joined.left(kAliasLineCut) + QChar(0x2026);
    }
    return QStringLiteral("Also known as ") + joined;
}

bool WatchedSubjectsController::hasMore(const Subject& subject)
{
    const bool matched = subject.canonicalId() && !subject.canonicalId()->isEmpty();
    const Json* metadata = subject.metadata();
    return matched || (metadata && metadata->is_object() && !metadata->empty());
}

QList<QPair<QString, QString>> WatchedSubjectsController::metadataLines(const Subject& subject)
{
    QList<QPair<QString, QString>> lines;
    const Json* metadata = subject.metadata();
    if (!metadata || !metadata->is_object()) {
        return lines;
    }
    for (auto it = metadata->begin(); it != metadata->end(); ++it) {
        const Json& value = it.value();
        if (value.is_null()) {
            continue;
        }
        if (value.is_string() && subjectsValueText(value).trimmed().isEmpty()) {
            continue;
        }
        lines.append({QString::fromStdString(it.key()), subjectsValueText(value)});
    }
    return lines;
}

Json WatchedSubjectsController::listItem(const Subject& subject)
{
    Json item = Json::object();
    item["id"] = subject.id().toStdString();
    item["name"] = subject.name().toStdString();
    item["category"] =
        categoryLabel(subjectSpecCategoryFromString(subject.category())).toStdString();
    if (!subject.aliases().isEmpty()) {
        Json aliases = Json::array();
        for (const QString& alias : subject.aliases()) {
            aliases.push_back(alias.toStdString());
        }
        item["aliases"] = std::move(aliases);
    }
    return item;
}

QString WatchedSubjectsController::listSummary(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 subject")
                      : QString::number(count) + QStringLiteral(" subjects");
}
