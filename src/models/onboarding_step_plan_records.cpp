#include "models/onboarding_step_plan_records.h"

#include "utils/json_read.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// The list under key must be a list when present (else a type error); its entries that are not
// objects are passed over.
void stepPlanObjects(const Json& object, const char* key,
                     const std::function<void(const Json&)>& read)
{
    const Json* value = JsonRead::find(object, key);
    if (!value) {
        return;
    }
    if (!value->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                            QStringLiteral("expected a list"));
    }
    JsonRead::forEachObject(object, key, read);
}

// As stepPlanObjects, for a list whose entries that are not text are passed over.
QStringList stepPlanTextEntries(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (value && !value->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromUtf8(key),
                            QStringLiteral("expected a list"));
    }
    return JsonRead::textElements(object, key);
}

// The object under key read by `read`, failures reported under key; absent or null reads
// nothing. A value that is not an object is a type error.
void stepPlanNested(const Json& object, const char* key,
                    const std::function<void(const Json&)>& read)
{
    const Json* nested = JsonRead::strictObject(object, key);
    if (nested) {
        JsonRead::readNested(key, [&] { read(*nested); });
    }
}

Json stepPlanTexts(const QStringList& values)
{
    Json list = Json::array();
    for (const QString& value : values) {
        list.push_back(value.toStdString());
    }
    return list;
}

} // namespace

// ---- tracking plan ----------------------------------------------------------------------------

CadenceChoice CadenceChoice::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CadenceChoice choice;
    choice.label = JsonRead::strictText(json, "label");
    choice.value = JsonRead::truncatedNumber(json, "value").value_or(0);
    return choice;
}

TrackingConnectProvider TrackingConnectProvider::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TrackingConnectProvider provider;
    provider.provider = JsonRead::strictText(json, "provider");
    provider.displayName = JsonRead::strictText(json, "displayName");
    provider.connected = JsonRead::strictFlag(json, "connected");
    return provider;
}

TrackingRow TrackingRow::fromJson(const Json& json, bool isDate)
{
    JsonRead::requireObject(json);
    TrackingRow row;
    row.isDate = isDate;
    row.rowId = JsonRead::strictText(json, "rowId");
    row.why = JsonRead::strictText(json, "why");
    row.ticked = JsonRead::strictFlag(json, "ticked", true);
    if (isDate) {
        row.title = JsonRead::optionalText(json, "title");
        row.source = row.title.value_or(QString());
        row.date = JsonRead::optionalText(json, "date");
        row.recurrence = JsonRead::optionalText(json, "recurrence");
        return row;
    }
    row.source = JsonRead::strictText(json, "source");
    row.identifier = JsonRead::optionalText(json, "identifier");
    row.cadenceMinutes = JsonRead::truncatedNumber(json, "cadenceMinutes");
    stepPlanObjects(json, "cadenceOptions", [&](const Json& option) {
        row.cadenceOptions.append(CadenceChoice::fromJson(option));
    });
    row.automatic = JsonRead::strictFlag(json, "automatic");
    return row;
}

TrackingSectionDto TrackingSectionDto::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TrackingSectionDto section;
    section.key = JsonRead::strictText(json, "key");
    section.title = JsonRead::strictText(json, "title");
    stepPlanNested(json, "helpsWith",
                   [&](const Json& helps) { section.line = JsonRead::strictText(helps, "line"); });
    stepPlanNested(json, "connect", [&](const Json& connect) {
        section.mode = JsonRead::optionalText(connect, "mode");
        stepPlanObjects(connect, "providers", [&](const Json& provider) {
            section.providers.append(TrackingConnectProvider::fromJson(provider));
        });
    });
    const bool dates = section.isDates();
    stepPlanObjects(json, "rows", [&](const Json& row) {
        section.rows.append(TrackingRow::fromJson(row, dates));
    });
    return section;
}

TrackingCatalogEntry TrackingCatalogEntry::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TrackingCatalogEntry entry;
    entry.key = JsonRead::strictText(json, "key");
    entry.title = JsonRead::strictText(json, "title");
    entry.line = JsonRead::strictText(json, "line");
    entry.mode = JsonRead::strictText(json, "mode", QStringLiteral("connect"));
    return entry;
}

TrackingPlanResponse TrackingPlanResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TrackingPlanResponse plan;
    stepPlanNested(json, "timezone", [&](const Json& zone) {
        plan.timezoneLabel = JsonRead::strictText(zone, "label");
        plan.timezoneIana = JsonRead::strictText(zone, "iana", QStringLiteral("UTC"));
    });
    stepPlanObjects(json, "sections", [&](const Json& section) {
        plan.sections.append(TrackingSectionDto::fromJson(section));
    });
    stepPlanObjects(json, "catalog", [&](const Json& entry) {
        plan.catalog.append(TrackingCatalogEntry::fromJson(entry));
    });
    plan.warming = JsonRead::trueOnlyFlag(json, "warming");
    return plan;
}

TrackingPlanCommitResult TrackingPlanCommitResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    TrackingPlanCommitResult result;
    result.watchRowsCommitted = JsonRead::truncatedNumber(json, "watchRowsCommitted").value_or(0);
    result.datesConfirmed = JsonRead::truncatedNumber(json, "datesConfirmed").value_or(0);
    result.datesAdded = JsonRead::truncatedNumber(json, "datesAdded").value_or(0);
    result.subjectsPicked = JsonRead::truncatedNumber(json, "subjectsPicked").value_or(0);
    result.subjectsCustom = JsonRead::truncatedNumber(json, "subjectsCustom").value_or(0);
    result.connectSkipped = JsonRead::textList(json, "connectSkipped");
    result.committedAt = JsonRead::strictText(json, "committedAt");
    return result;
}

TrackingConnectProviderDraft
TrackingConnectProviderDraft::fromApi(const TrackingConnectProvider& api)
{
    return {api.provider, api.displayName, api.connected};
}

QString TrackingRowDraft::displayText() const
{
    if (isDate && title) {
        return *title;
    }
    return source;
}

TrackingRowDraft TrackingRowDraft::fromApi(const TrackingRow& api)
{
    TrackingRowDraft draft;
    draft.rowId = api.rowId;
    draft.source = api.source;
    draft.identifier = api.identifier;
    draft.cadenceMinutes = api.cadenceMinutes;
    draft.cadenceOptions = api.cadenceOptions;
    draft.why = api.why;
    draft.ticked = api.ticked;
    draft.automatic = api.automatic;
    draft.isDate = api.isDate;
    draft.title = api.title;
    draft.date = api.date;
    draft.recurrence = api.recurrence;
    return draft;
}

TrackingRowDraft TrackingRowDraft::customRow(std::optional<qint64> cadenceMinutes,
                                             QList<CadenceChoice> cadenceOptions,
                                             const QString& text)
{
    TrackingRowDraft draft;
    draft.source = text;
    draft.identifier = text;
    draft.cadenceMinutes = cadenceMinutes;
    draft.cadenceOptions = std::move(cadenceOptions);
    draft.why = QString::fromUtf8(kAddedWhy);
    draft.isCustom = true;
    return draft;
}

TrackingRowDraft TrackingRowDraft::customDate(const QString& date, const QString& title)
{
    TrackingRowDraft draft;
    draft.source = title;
    draft.title = title;
    draft.date = date;
    draft.recurrence = QStringLiteral("one-time");
    draft.why = QString::fromUtf8(kAddedWhy);
    draft.isDate = true;
    draft.isCustom = true;
    return draft;
}

int TrackingSectionDraft::tickedCount() const
{
    int count = 0;
    for (const TrackingRowDraft& row : rows) {
        count += row.ticked ? 1 : 0;
    }
    return count;
}

bool TrackingSectionDraft::isConnectSatisfied() const
{
    if (!mode || providers.isEmpty()) {
        return true;
    }
    const bool any = std::any_of(providers.begin(), providers.end(),
                                 [](const TrackingConnectProviderDraft& p) { return p.connected; });
    if (*mode == QLatin1String("choice")) {
        return any;
    }
    return std::all_of(providers.begin(), providers.end(),
                       [](const TrackingConnectProviderDraft& p) { return p.connected; });
}

TrackingSectionDraft::Json TrackingSectionDraft::toCommitJson() const
{
    const bool dates = isDates();
    Json serviceRows = Json::array();
    Json added = Json::array();
    for (const TrackingRowDraft& row : rows) {
        Json item = Json::object();
        if (!row.isCustom) {
            item["rowId"] = row.rowId.toStdString();
            item["ticked"] = row.ticked;
            if (!dates) {
                item["cadenceMinutes"] =
                    row.cadenceMinutes ? Json(*row.cadenceMinutes) : Json(nullptr);
            }
            serviceRows.push_back(std::move(item));
            continue;
        }
        if (dates) {
            item["title"] = row.title.value_or(row.source).toStdString();
            item["date"] = row.date ? Json(row.date->toStdString()) : Json(nullptr);
            item["recurrence"] = row.recurrence.value_or(QStringLiteral("one-time")).toStdString();
        } else {
            item["source"] = row.source.toStdString();
            if (row.identifier) {
                item["identifier"] = row.identifier->toStdString();
            }
            if (row.cadenceMinutes) {
                item["cadenceMinutes"] = *row.cadenceMinutes;
            }
        }
        added.push_back(std::move(item));
    }
    Json json = Json::object();
    json["key"] = key.toStdString();
    json["rows"] = std::move(serviceRows);
    json["added"] = std::move(added);
    if (!isConnectSatisfied()) {
        json["connectSkipped"] = true;
    }
    return json;
}

TrackingSectionDraft TrackingSectionDraft::fromApi(const TrackingSectionDto& api)
{
    TrackingSectionDraft draft;
    draft.key = api.key;
    draft.title = api.title;
    draft.line = api.line;
    draft.mode = api.mode;
    for (const TrackingConnectProvider& provider : api.providers) {
        draft.providers.append(TrackingConnectProviderDraft::fromApi(provider));
    }
    for (const TrackingRow& row : api.rows) {
        draft.rows.append(TrackingRowDraft::fromApi(row));
    }
    return draft;
}

nlohmann::ordered_json trackingCommitSections(const QList<TrackingSectionDraft>& drafts)
{
    Json sections = Json::array();
    for (const TrackingSectionDraft& draft : drafts) {
        sections.push_back(draft.toCommitJson());
    }
    return sections;
}

QList<TrackingSectionDraft> mergeTrackingDrafts(const QList<TrackingSectionDraft>& edited,
                                                const TrackingPlanResponse& reloaded)
{
    QList<TrackingSectionDraft> merged;
    for (const TrackingSectionDto& section : reloaded.sections) {
        TrackingSectionDraft draft = TrackingSectionDraft::fromApi(section);
        const auto before =
            std::find_if(edited.begin(), edited.end(),
                         [&](const TrackingSectionDraft& d) { return d.key == draft.key; });
        if (before != edited.end()) {
            for (TrackingRowDraft& row : draft.rows) {
                if (row.rowId.isEmpty()) {
                    continue;
                }
                for (const TrackingRowDraft& old : before->rows) {
                    if (!old.isCustom && old.rowId == row.rowId) {
                        row.ticked = old.ticked;
                        row.cadenceMinutes = old.cadenceMinutes;
                        break;
                    }
                }
            }
            for (const TrackingRowDraft& old : before->rows) {
                if (old.isCustom) {
                    draft.rows.append(old);
                }
            }
            for (TrackingConnectProviderDraft& provider : draft.providers) {
                for (const TrackingConnectProviderDraft& old : before->providers) {
                    if (old.provider == provider.provider && old.connected) {
                        provider.connected = true;
                    }
                }
            }
        }
        merged.append(std::move(draft));
    }
    return merged;
}

int trackingTickedTotal(const QList<TrackingSectionDraft>& drafts)
{
    int total = 0;
    for (const TrackingSectionDraft& draft : drafts) {
        total += draft.tickedCount();
    }
    return total;
}

QString trackingAddHintForSection(const QString& sectionKey)
{
    static const QList<std::pair<QString, QString>> kHints{
        {QStringLiteral("news"), QStringLiteral("Add a news feed URL or keyword")},
        {QStringLiteral("twitter"), QStringLiteral("Add an X handle")},
        {QStringLiteral("instagram"), QStringLiteral("Add an Instagram username")},
        {QStringLiteral("facebook"), QStringLiteral("Add a Facebook page URL")},
        {QStringLiteral("linkedin"), QStringLiteral("Add a LinkedIn profile URL")},
        {QStringLiteral("youtube"), QStringLiteral("Add a YouTube channel URL")},
        {QStringLiteral("reddit"), QStringLiteral("Add a Reddit community URL")},
        {QStringLiteral("invoices"), QStringLiteral("Add something to track")},
        {QStringLiteral("reviews"), QStringLiteral("Add a review source")},
        {QStringLiteral("messages"), QStringLiteral("Add a phone number or handle")},
    };
    for (const auto& [key, hint] : kHints) {
        if (key == sectionKey) {
            return hint;
        }
    }
    return QStringLiteral("Add something to watch");
}

QString formatTrackingDay(const QDate& day)
{
    return QLocale().toString(day, QStringLiteral("MMM d, yyyy"));
}

QString formatTrackingDate(const std::optional<QString>& date)
{
    if (!date || date->isEmpty()) {
        return {};
    }
    const QDate plain = QDate::fromString(*date, Qt::ISODate);
    if (plain.isValid() && date->size() == 10) {
        return formatTrackingDay(plain);
    }
    const std::optional<Timestamp> parsed = Timestamp::parseIso8601(*date);
    if (!parsed) {
        return *date;
    }
    return formatTrackingDay(parsed->toQDateTime().toLocalTime().date());
}

// ---- decisions plan ---------------------------------------------------------------------------

DecisionRowDto::Json DecisionRowDto::toCommitJson() const
{
    Json json = Json::object();
    json["rowKey"] = rowKey.toStdString();
    json["ticked"] = ticked;
    if (userEdited) {
        json["condition"] = condition.toStdString();
        json["actions"] = stepPlanTexts(actions);
    }
    return json;
}

void DecisionRowDto::applyPatch(const Json& patched)
{
    if (patched.is_object()) {
        if (const auto text = JsonRead::lenientText(patched, "condition")) {
            condition = *text;
        }
        if (const auto text = JsonRead::lenientText(patched, "severity")) {
            severity = *text;
        }
        const Json* list = JsonRead::find(patched, "streams");
        if (list && list->is_array()) {
            streams = JsonRead::textElements(patched, "streams");
        }
        list = JsonRead::find(patched, "actions");
        if (list && list->is_array()) {
            actions = JsonRead::textElements(patched, "actions");
        }
        const Json* tick = JsonRead::find(patched, "ticked");
        if (tick && tick->is_boolean()) {
            ticked = tick->get<bool>();
        }
    }
    userEdited = true;
}

DecisionRowDto DecisionRowDto::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    DecisionRowDto row;
    row.rowKey = JsonRead::strictText(json, "rowKey");
    row.condition = JsonRead::strictText(json, "condition");
    row.severity = JsonRead::strictText(json, "severity", QStringLiteral("routine"));
    row.streams = JsonRead::textList(json, "streams");
    row.actions = JsonRead::textList(json, "actions");
    row.ticked = JsonRead::strictFlag(json, "ticked", true);
    row.editable = JsonRead::strictFlag(json, "editable", true);
    return row;
}

int DecisionGroupDto::tickedCount() const
{
    int count = 0;
    for (const DecisionRowDto& row : rows) {
        count += row.ticked ? 1 : 0;
    }
    return count;
}

DecisionGroupDto DecisionGroupDto::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    DecisionGroupDto group;
    group.key = JsonRead::strictText(json, "key");
    group.title = JsonRead::strictText(json, "title");
    stepPlanObjects(json, "rows",
                    [&](const Json& row) { group.rows.append(DecisionRowDto::fromJson(row)); });
    return group;
}

int DecisionsPlanResponse::tickedRowCount() const
{
    int count = 0;
    for (const DecisionGroupDto& group : groups) {
        count += group.tickedCount();
    }
    return count;
}

DecisionsPlanResponse::Json DecisionsPlanResponse::commitGroups() const
{
    Json list = Json::array();
    for (const DecisionGroupDto& group : groups) {
        Json rows = Json::array();
        for (const DecisionRowDto& row : group.rows) {
            rows.push_back(row.toCommitJson());
        }
        Json item = Json::object();
        item["key"] = group.key.toStdString();
        item["rows"] = std::move(rows);
        list.push_back(std::move(item));
    }
    return list;
}

DecisionsPlanResponse DecisionsPlanResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    DecisionsPlanResponse plan;
    stepPlanNested(json, "floor", [&](const Json& floor) {
        plan.floorLabel = JsonRead::strictText(floor, "label");
        plan.floorItems = JsonRead::textList(floor, "items");
    });
    stepPlanObjects(json, "groups", [&](const Json& group) {
        plan.groups.append(DecisionGroupDto::fromJson(group));
    });
    plan.judgeText = JsonRead::strictText(json, "judgeText");
    plan.committedAt = JsonRead::optionalText(json, "committedAt");
    plan.degraded = JsonRead::strictFlag(json, "degraded");
    plan.degradedReason = JsonRead::optionalText(json, "degradedReason");
    plan.generating = JsonRead::strictFlag(json, "generating");
    return plan;
}

DecisionsPlanCommitResult DecisionsPlanCommitResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    DecisionsPlanCommitResult result;
    result.committedAt = JsonRead::strictText(json, "committedAt");
    result.decisionIds = JsonRead::textList(json, "decisionIds");
    result.minted = JsonRead::truncatedNumber(json, "minted").value_or(0);
    result.skipped = JsonRead::truncatedNumber(json, "skipped").value_or(0);
    return result;
}

// ---- area cards -------------------------------------------------------------------------------

CardRow CardRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CardRow row;
    row.rowId = JsonRead::strictText(json, "rowId");
    row.label = JsonRead::strictText(json, "label");
    const std::optional<QString> state = JsonRead::optionalText(json, "state");
    static const QList<std::pair<QString, CardRowState>> kStates{
        {QStringLiteral("watching"), CardRowState::watching},
        {QStringLiteral("found"), CardRowState::found},
        {QStringLiteral("connect"), CardRowState::connect},
        {QStringLiteral("looking"), CardRowState::looking},
    };
    for (const auto& [name, value] : kStates) {
        if (state == name) {
            row.state = value;
        }
    }
    row.detail = JsonRead::strictText(json, "detail");
    row.sectionKey = JsonRead::strictText(json, "sectionKey");
    row.ticked = JsonRead::strictFlag(json, "ticked");
    row.why = JsonRead::strictText(json, "why");
    row.requiredByGoalIds = stepPlanTextEntries(json, "requiredByGoalIds");
    row.cadenceMinutes = JsonRead::truncatedNumber(json, "cadenceMinutes");
    // Read to validate them; the page does not show them.
    stepPlanObjects(json, "cadenceOptions", [](const Json& option) {
        static_cast<void>(JsonRead::strictText(option, "label"));
        static_cast<void>(JsonRead::optionalNumber(option, "value"));
    });
    return row;
}

CardGoal CardGoal::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CardGoal goal;
    goal.id = JsonRead::strictText(json, "id");
    goal.title = JsonRead::strictText(json, "title");
    goal.selected = JsonRead::strictFlag(json, "selected");
    goal.custom = JsonRead::strictFlag(json, "custom");
    goal.committed = JsonRead::strictFlag(json, "committed");
    return goal;
}

CardDecision CardDecision::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CardDecision decision;
    decision.description = JsonRead::strictText(json, "description");
    decision.requiresApproval = JsonRead::strictFlag(json, "requiresApproval");
    static_cast<void>(JsonRead::strictText(json, "priority"));
    static_cast<void>(stepPlanTextEntries(json, "requiredByGoalIds"));
    return decision;
}

QList<CardRow> AreaCard::actionableRows() const
{
    QList<CardRow> out;
    for (const CardRow& row : rows) {
        if (row.state != CardRowState::looking) {
            out.append(row);
        }
    }
    return out;
}

AreaCard::Json AreaCard::commitSections(const QSet<QString>& unticked) const
{
    QStringList order;
    QHash<QString, Json> bySection;
    for (const CardRow& row : rows) {
        if (!row.isCommittable()) {
            continue;
        }
        if (!bySection.contains(row.sectionKey)) {
            order.append(row.sectionKey);
            bySection.insert(row.sectionKey, Json::array());
        }
        Json item = Json::object();
        item["rowId"] = row.rowId.toStdString();
        item["ticked"] = cardShownTick(row, unticked);
        if (row.cadenceMinutes) {
            item["cadenceMinutes"] = *row.cadenceMinutes;
        }
        bySection[row.sectionKey].push_back(std::move(item));
    }
    Json sections = Json::array();
    for (const QString& key : order) {
        Json section = Json::object();
        section["key"] = key.toStdString();
        section["rows"] = bySection.value(key);
        sections.push_back(std::move(section));
    }
    return sections;
}

AreaCard AreaCard::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    AreaCard card;
    card.key = JsonRead::strictText(json, "key");
    card.title = JsonRead::strictText(json, "title");
    card.question = JsonRead::strictText(json, "question");
    stepPlanObjects(json, "rows",
                    [&](const Json& row) { card.rows.append(CardRow::fromJson(row)); });
    stepPlanObjects(json, "goals",
                    [&](const Json& goal) { card.goals.append(CardGoal::fromJson(goal)); });
    stepPlanObjects(json, "decisions", [&](const Json& decision) {
        card.decisions.append(CardDecision::fromJson(decision));
    });
    // Validated, not kept.
    stepPlanObjects(json, "connect", [](const Json& connect) {
        static_cast<void>(JsonRead::strictText(connect, "provider"));
        static_cast<void>(JsonRead::strictText(connect, "displayName"));
        static_cast<void>(JsonRead::strictFlag(connect, "connected"));
    });
    card.whatHappens = JsonRead::strictText(json, "whatHappens");
    card.warming = JsonRead::strictFlag(json, "warming");
    card.thin = JsonRead::strictFlag(json, "thin");
    return card;
}

PlanNote PlanNote::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PlanNote note;
    note.summary = JsonRead::strictText(json, "summary");
    note.cadenceNote = JsonRead::strictText(json, "cadenceNote");
    note.weakness = JsonRead::strictText(json, "weakness");
    return note;
}

QStringList CardsEnvelope::selectedGoalIds() const
{
    QStringList ids;
    for (const AreaCard& area : areas) {
        for (const CardGoal& goal : area.goals) {
            if (goal.selected && !ids.contains(goal.id)) {
                ids.append(goal.id);
            }
        }
    }
    return ids;
}

CardsEnvelope CardsEnvelope::withSelection(const QStringList& selected) const
{
    CardsEnvelope copy = *this;
    for (AreaCard& area : copy.areas) {
        for (CardGoal& goal : area.goals) {
            goal.selected = selected.contains(goal.id);
        }
    }
    return copy;
}

CardsEnvelope CardsEnvelope::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CardsEnvelope envelope;
    stepPlanObjects(json, "areas",
                    [&](const Json& area) { envelope.areas.append(AreaCard::fromJson(area)); });
    envelope.pickedAreas = stepPlanTextEntries(json, "pickedAreas");
    envelope.warming = JsonRead::strictFlag(json, "warming");
    if (const Json* note = JsonRead::lenientObject(json, "planNote")) {
        JsonRead::readNested("planNote", [&] { envelope.planNote = PlanNote::fromJson(*note); });
    }
    return envelope;
}

bool cardShownTick(const CardRow& row, const QSet<QString>& unticked)
{
    return row.ticked && !unticked.contains(row.rowId);
}

std::optional<QString> cardConnectProvider(const QString& rowId)
{
    const QStringList parts = rowId.split(u':');
    if (parts.size() < 3) {
        return std::nullopt;
    }
    return parts.mid(2).join(u':');
}
