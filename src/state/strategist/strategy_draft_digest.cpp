#include "state/strategist/strategy_draft_digest.h"

#include "models/strategy_draft_payload_v1.h"

#include <nlohmann/json.hpp>

#include <array>

namespace StrategyDraftDigest {

namespace {

using Json = nlohmann::ordered_json;

constexpr qsizetype kSummaryLimit = 90;
constexpr qsizetype kSummaryCut = 87;
constexpr qsizetype kCommaFrom = 36;

QString textOf(const Json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

// The position of `separator` when it lies within [from, kSummaryLimit], else -1.
qsizetype cutAt(const QString& text, const QString& separator, qsizetype from)
{
    const qsizetype at = text.indexOf(separator);
    return at >= from && at <= kSummaryLimit ? at : -1;
}

std::optional<QString> firstReasoning(const std::optional<QString>& reasoning)
{
    if (reasoning && !reasoning->trimmed().isEmpty()) {
        return reasoning->trimmed();
    }
    return std::nullopt;
}

} // namespace

QStringList coerceList(const Json& value)
{
    QStringList out;
    if (value.is_array()) {
        for (const Json& entry : value) {
            if (entry.is_string()) {
                const QString text = textOf(entry).trimmed();
                if (!text.isEmpty()) {
                    out.append(text);
                }
            }
        }
    } else if (value.is_string()) {
        const QString text = textOf(value).trimmed();
        if (!text.isEmpty()) {
            out.append(text);
        }
    }
    return out;
}

QList<Account> allAccounts(const StrategyDraftPayloadV1& draft)
{
    static constexpr std::array<const char*, 4> kPlatforms{"twitter", "linkedin", "youtube",
                                                           "website"};
    QList<Account> out;
    for (const auto& subject : draft.subjects()) {
        const Json* identifiers = subject.identifiers();
        if (!identifiers || !identifiers->is_object()) {
            continue;
        }
        for (const char* platform : kPlatforms) {
            const auto it = identifiers->find(platform);
            if (it == identifiers->end()) {
                continue;
            }
            for (const QString& handle : coerceList(*it)) {
                out.append(Account{handle, QString::fromLatin1(platform)});
            }
        }
    }
    return out;
}

QStringList allTopics(const StrategyDraftPayloadV1& draft)
{
    QStringList out;
    const auto add = [&out](const QString& topic) {
        if (!out.contains(topic)) {
            out.append(topic);
        }
    };
    for (const auto& subject : draft.subjects()) {
        const Json* identifiers = subject.identifiers();
        if (!identifiers || !identifiers->is_object()) {
            continue;
        }
        if (const auto it = identifiers->find("keywords"); it != identifiers->end()) {
            for (const QString& topic : coerceList(*it)) {
                add(topic);
            }
        }
    }
    for (const auto& decision : draft.decisions()) {
        if (!decision.boundTo()) {
            continue;
        }
        for (const QString& entry : *decision.boundTo()) {
            const qsizetype colon = entry.indexOf(u':');
            if (colon < 0 || entry.left(colon) != QLatin1String("keyword")) {
                continue;
            }
            const QString topic = entry.mid(colon + 1).trimmed();
            if (!topic.isEmpty()) {
                add(topic);
            }
        }
    }
    return out;
}

std::optional<QString> accountsReasoning(const StrategyDraftPayloadV1& draft)
{
    for (const auto& subject : draft.subjects()) {
        if (auto text = firstReasoning(subject.reasoning())) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<QString> topicsReasoning(const StrategyDraftPayloadV1& draft)
{
    for (const auto& decision : draft.decisions()) {
        if (auto text = firstReasoning(decision.reasoning())) {
            return text;
        }
    }
    return std::nullopt;
}

qint64 minCadenceMinutes(const StrategyDraftPayloadV1& draft)
{
    qint64 least = 0;
    for (const auto& decision : draft.decisions()) {
        const qint64 minutes = decision.cadence().clampedMinutes();
        if (minutes > 0 && (least == 0 || minutes < least)) {
            least = minutes;
        }
    }
    return least;
}

QString cadenceWords(qint64 minutes)
{
    if (minutes <= 5) {
        return QStringLiteral("in near real-time");
    }
    if (minutes <= 60) {
        return QStringLiteral("every hour");
    }
    if (minutes <= 240) {
        return QStringLiteral("every few hours");
    }
    if (minutes <= 1440) {
        return QStringLiteral("every day");
    }
    if (minutes <= 10080) {
        return QStringLiteral("every week");
    }
    return QStringLiteral("occasionally");
}

QString checkedWords(bool hasAccounts, bool hasTopics)
{
    if (hasAccounts && hasTopics) {
        return QStringLiteral("these accounts and topics");
    }
    if (hasAccounts) {
        return QStringLiteral("these accounts");
    }
    if (hasTopics) {
        return QStringLiteral("these topics");
    }
    return QStringLiteral("these for you");
}

QString actionSummary(const QString& prose)
{
    const QString text = prose.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    for (const auto& [separator, from] : {std::pair{QStringLiteral(". "), qsizetype(1)},
                                          std::pair{QStringLiteral(" \u2014 "), qsizetype(1)},
                                          std::pair{QStringLiteral(", "), kCommaFrom}}) {
        if (const qsizetype at = cutAt(text, separator, from); at >= 0) {
            return text.left(at).trimmed();
        }
    }
    if (text.size() <= kSummaryLimit) {
        return text;
    }
    return text.left(kSummaryCut).trimmed() + QStringLiteral("\u2026");
}

QList<Bullet> bullets(const StrategyDraftPayloadV1& draft)
{
    QList<Bullet> out;
    for (const auto& decision : draft.decisions()) {
        for (const auto& action : decision.actions()) {
            Bullet bullet;
            bullet.index = int(out.size());
            bullet.body = action.prose().trimmed();
            bullet.title = actionSummary(bullet.body);
            bullet.expandable = bullet.body != bullet.title;
            out.append(std::move(bullet));
        }
    }
    for (const auto& routine : draft.routines()) {
        Bullet bullet;
        bullet.index = int(out.size());
        bullet.title = routine.routineType();
        const QString description = routine.description().trimmed();
        bullet.body = description.isEmpty() ? routine.routineType() : description;
        if (const QString cadence = routine.cadence().trimmed(); !cadence.isEmpty()) {
            bullet.cadence = cadence;
        }
        bullet.expandable = !description.isEmpty() && description != routine.routineType();
        out.append(std::move(bullet));
    }
    return out;
}

QString heroTitle(const StrategyDraftPayloadV1& draft)
{
    const QString summary = draft.goalSummary().value_or(QString()).trimmed();
    return summary.isEmpty() ? QStringLiteral("A plan I would put in motion") : summary;
}

QString displayHandle(const QString& platform, const QString& handle)
{
    if (platform == QLatin1String("twitter") || platform == QLatin1String("linkedin")) {
        return u'@' + handle;
    }
    return handle;
}

} // namespace StrategyDraftDigest
