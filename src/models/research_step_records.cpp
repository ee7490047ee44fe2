#include "models/research_step_records.h"

#include "utils/json_read.h"
#include "utils/text_controller.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A leading run of white space and bullet marks ("•", "-", "*") off, then trimmed.
QString researchCleanLine(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c.isSpace() || c == u'•' || c == u'-' || c == u'*') {
            ++i;
            continue;
        }
        break;
    }
    return line.mid(i).trimmed();
}

QString researchBulletJoin(const QStringList& findings)
{
    QStringList lines;
    lines.reserve(findings.size());
    for (const QString& finding : findings) {
        lines.append(QStringLiteral("- ") + finding);
    }
    return lines.join(u'\n');
}

} // namespace

CompetitorPlatformHandle CompetitorPlatformHandle::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CompetitorPlatformHandle handle;
    handle.platform = JsonRead::strictText(json, "platform");
    handle.handle = JsonRead::strictText(json, "handle");
    return handle;
}

CompetitorProposalEntry CompetitorProposalEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CompetitorProposalEntry entry;
    entry.id = JsonRead::strictText(json, "id");
    entry.name = JsonRead::strictText(json, "name");
    entry.angle = JsonRead::strictText(json, "angle");
    WalkerJsonLists::objects(json, "platforms", [&](const Json& item) {
        entry.platforms.append(CompetitorPlatformHandle::fromJson(item));
    });
    if (const std::optional<QString> website = JsonRead::optionalText(json, "website")) {
        const QString trimmed = website->trimmed();
        if (!trimmed.isEmpty()) {
            entry.website = trimmed;
        }
    }
    return entry;
}

CompetitorOutcomeEntry CompetitorOutcomeEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CompetitorOutcomeEntry entry;
    (void)JsonRead::strictText(json, "id");
    entry.name = JsonRead::strictText(json, "name");
    entry.status = JsonRead::strictText(json, "status", entry.status);
    entry.platformsResolved = WalkerJsonLists::texts(json, "platformsResolved");
    WalkerJsonLists::objects(json, "platformsFailed", [&](const Json& item) {
        const QString reason = JsonRead::strictText(item, "reason");
        if (!reason.isEmpty()) {
            entry.platformsFailed.append(reason);
        }
    });
    if (const std::optional<QString> warning = JsonRead::optionalText(json, "identityWarning")) {
        if (!warning->trimmed().isEmpty()) {
            entry.identityWarning = *warning;
        }
    }
    return entry;
}

bool CompetitorOutcomeEntry::isClean() const
{
    return status == QLatin1String("tracked") && !identityWarning;
}

OperatesLocationRow::OperatesLocationRow(const QString& name, bool isHq)
    : m_controller(std::make_unique<TextController>(name))
    , m_isHq(isHq)
{
}

OperatesLocationRow::~OperatesLocationRow() = default;

bool OperatesLocationRow::hasName() const
{
    return !m_controller->text().trimmed().isEmpty();
}

Json OperatesLocationRow::toCommitJson() const
{
    Json row = Json::object();
    row["name"] = m_controller->text().trimmed().toStdString();
    if (m_isHq) {
        row["isHq"] = true;
    }
    return row;
}

bool OperatesChapterConfig::exists(const Json& config)
{
    const Json* value = config.is_object() ? JsonRead::find(config, "operatesCandidates") : nullptr;
    return value && (value->is_object() || value->is_array());
}

OperatesChapterConfig OperatesChapterConfig::fromConfig(const Json& config)
{
    Json raw = Json::object();
    if (const Json* value =
            config.is_object() ? JsonRead::find(config, "operatesCandidates") : nullptr) {
        if (value->is_object()) {
            raw = *value;
        } else if (value->is_array()) {
            raw["locations"] = *value;
        }
    }
    OperatesChapterConfig read;
    if (const Json* max = JsonRead::find(raw, "maxLocations"); max && max->is_number_integer()) {
        read.maxLocations = JsonRead::lenientInt(raw, "maxLocations").value_or(8);
    }
    read.description = JsonRead::strictText(raw, "description");
    bool anyGiven = false;
    if (const Json* list = JsonRead::find(raw, "locations"); list && list->is_array()) {
        for (const Json& item : *list) {
            if (!item.is_object()) {
                continue;
            }
            anyGiven = true;
            read.locations.append(
                {JsonRead::strictText(item, "name"), JsonRead::strictFlag(item, "isHq")});
        }
    }
    const bool prefilled = JsonRead::strictFlag(raw, "prefilled");
    const bool singleLikely = JsonRead::strictFlag(raw, "singleLocationLikely");
    if (read.locations.isEmpty()) {
        read.locations.append(Location{});
    }
    read.singleLocationMode = singleLikely && !(!prefilled && anyGiven);
    return read;
}

namespace CompetitorsChapterConfig {

bool exists(const Json& config)
{
    const Json* value =
        config.is_object() ? JsonRead::find(config, "competitorProposals") : nullptr;
    return value && value->is_array();
}

QList<CompetitorProposalEntry> proposals(const Json& config)
{
    QList<CompetitorProposalEntry> entries;
    if (!exists(config)) {
        return entries;
    }
    WalkerJsonLists::objects(config, "competitorProposals", [&](const Json& item) {
        entries.append(CompetitorProposalEntry::fromJson(item));
    });
    return entries;
}

} // namespace CompetitorsChapterConfig

namespace ResearchFindings {

QStringList parseBullets(const QString& text)
{
    QStringList findings;
    for (const QString& line : text.split(u'\n')) {
        const QString cleaned = researchCleanLine(line);
        if (!cleaned.isEmpty()) {
            findings.append(cleaned);
        }
    }
    return findings;
}

QString asBulletLines(const QString& text)
{
    return researchBulletJoin(parseBullets(text));
}

QString fromResult(const SubstepGenerateResult& result)
{
    QStringList labels;
    for (const SubstepCandidate& candidate : result.candidates) {
        labels.append(candidate.label);
    }
    return researchBulletJoin(labels);
}

} // namespace ResearchFindings

ResearchPieceCopy ResearchPieceCopy::of(ResearchPieceState state)
{
    switch (state) {
    case ResearchPieceState::lookingIntoIt:
        return {QStringLiteral("Looking into this…"), std::nullopt};
    case ResearchPieceState::good:
        return {QStringLiteral("Ready"), std::nullopt};
    case ResearchPieceState::thin:
        return {QStringLiteral("Found little"), QStringLiteral("I found very little on this.")};
    case ResearchPieceState::couldNotFind:
        return {QStringLiteral("Couldn't find"),
                QStringLiteral("I couldn't find much here — want to tell me?")};
    case ResearchPieceState::troubleLoading:
        break;
    }
    return {QStringLiteral("Couldn't load"), QStringLiteral("I had trouble loading this.")};
}

ResearchSectionState ResearchSectionState::loading(TextController* controller)
{
    ResearchSectionState state;
    state.controller = controller;
    return state;
}

ResearchSectionState ResearchSectionState::ready(TextController* controller, QString baseline,
                                                 SubstepGenerateResult result)
{
    ResearchSectionState state;
    state.status = Status::ready;
    state.controller = controller;
    state.baseline = std::move(baseline);
    state.result = std::move(result);
    return state;
}

ResearchSectionState ResearchSectionState::error(TextController* controller, QString message)
{
    ResearchSectionState state;
    state.status = Status::error;
    state.controller = controller;
    state.message = std::move(message);
    return state;
}

ResearchPieceState ResearchSectionState::pieceState() const
{
    switch (status) {
    case Status::loading:
        return ResearchPieceState::lookingIntoIt;
    case Status::error:
        return ResearchPieceState::troubleLoading;
    case Status::ready:
        break;
    }
    if (!result || result->source == QLatin1String("catalog-defaults")) {
        return ResearchPieceState::couldNotFind;
    }
    return result->candidates.isEmpty() ? ResearchPieceState::thin : ResearchPieceState::good;
}

bool ResearchSectionState::needsChoice() const
{
    const ResearchPieceState state = pieceState();
    return state == ResearchPieceState::thin || state == ResearchPieceState::couldNotFind ||
           state == ResearchPieceState::troubleLoading;
}
