#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The records of three onboarding plan steps: the tracking plan (what the assistant keeps an
// eye on, with the page's editable drafts), the decisions plan (the rules it proposes to
// follow) and the area cards (one card of sources, goals and decisions per area of the user's
// work). Missing keys and nulls take their defaults; a present value of the wrong kind fails
// the whole read (JsonReadError), except where a field says it is tolerant.

// ---- tracking plan ----------------------------------------------------------------------------

struct CadenceChoice {
    using Json = nlohmann::ordered_json;

    QString label;
    // Whole minutes; a fraction is dropped.
    qint64 value = 0;

    [[nodiscard]] static CadenceChoice fromJson(const Json& json);
};

struct TrackingConnectProvider {
    using Json = nlohmann::ordered_json;

    // The key handed to the connect flow.
    QString provider;
    QString displayName;
    bool connected = false;

    [[nodiscard]] static TrackingConnectProvider fromJson(const Json& json);
};

// One row of a section. A row of the dates section ("dates") is read in its own shape: its
// "title" is also its source, and it has no identifier, cadence or options and is never
// automatic.
struct TrackingRow {
    using Json = nlohmann::ordered_json;

    QString rowId;
    QString source;
    std::optional<QString> identifier;
    // Absent: no fixed interval ("as it happens").
    std::optional<qint64> cadenceMinutes;
    QList<CadenceChoice> cadenceOptions;
    QString why;
    bool ticked = true;
    // Handled by the assistant alone: the user can neither untick nor re-time it.
    bool automatic = false;
    std::optional<QString> title;
    std::optional<QString> date;
    std::optional<QString> recurrence;
    bool isDate = false;

    [[nodiscard]] static TrackingRow fromJson(const Json& json, bool isDate);
};

struct TrackingSectionDto {
    using Json = nlohmann::ordered_json;

    static constexpr auto kDatesKey = "dates";

    QString key;
    QString title;
    // "helpsWith.line".
    QString line;
    // "connect.mode": "choice" means any one provider is enough, any other value every one.
    std::optional<QString> mode;
    QList<TrackingConnectProvider> providers;
    QList<TrackingRow> rows;

    [[nodiscard]] bool isDates() const { return key == QLatin1String(kDatesKey); }

    [[nodiscard]] static TrackingSectionDto fromJson(const Json& json);
};

struct TrackingCatalogEntry {
    using Json = nlohmann::ordered_json;

    QString key;
    QString title;
    QString line;
    // "fde": the service's team sets it up; anything else is a plain connect request.
    QString mode = QStringLiteral("connect");

    [[nodiscard]] bool isFde() const { return mode == QLatin1String("fde"); }

    [[nodiscard]] static TrackingCatalogEntry fromJson(const Json& json);
};

struct TrackingPlanResponse {
    using Json = nlohmann::ordered_json;

    QString timezoneLabel;
    QString timezoneIana = QStringLiteral("UTC");
    QList<TrackingSectionDto> sections;
    QList<TrackingCatalogEntry> catalog;
    // Only the JSON value true.
    bool warming = false;

    [[nodiscard]] static TrackingPlanResponse fromJson(const Json& json);
};

struct TrackingPlanCommitResult {
    using Json = nlohmann::ordered_json;

    qint64 watchRowsCommitted = 0;
    qint64 datesConfirmed = 0;
    qint64 datesAdded = 0;
    qint64 subjectsPicked = 0;
    qint64 subjectsCustom = 0;
    QStringList connectSkipped;
    QString committedAt;

    [[nodiscard]] static TrackingPlanCommitResult fromJson(const Json& json);
};

struct TrackingConnectProviderDraft {
    QString provider;
    QString displayName;
    bool connected = false;

    [[nodiscard]] static TrackingConnectProviderDraft fromApi(const TrackingConnectProvider& api);
};

// A row as the page edits it: only `ticked` and `cadenceMinutes` change after creation.
struct TrackingRowDraft {
    using Json = nlohmann::ordered_json;

    static constexpr auto kAddedWhy = "You added this yourself.";

    QString rowId;
    QString source;
    std::optional<QString> identifier;
    std::optional<qint64> cadenceMinutes;
    QList<CadenceChoice> cadenceOptions;
    QString why;
    bool ticked = true;
    bool automatic = false;
    bool isDate = false;
    std::optional<QString> title;
    std::optional<QString> date;
    std::optional<QString> recurrence;
    // Added by the user on this page.
    bool isCustom = false;

    // The title of a date row that has one, else the source.
    [[nodiscard]] QString displayText() const;

    [[nodiscard]] static TrackingRowDraft fromApi(const TrackingRow& api);
    // A source row the user typed: the text is both source and identifier.
    [[nodiscard]] static TrackingRowDraft customRow(std::optional<qint64> cadenceMinutes,
                                                    QList<CadenceChoice> cadenceOptions,
                                                    const QString& text);
    // A one-time date the user added; `date` is "yyyy-MM-dd".
    [[nodiscard]] static TrackingRowDraft customDate(const QString& date, const QString& title);
};

struct TrackingSectionDraft {
    using Json = nlohmann::ordered_json;

    QString key;
    QString title;
    QString line;
    std::optional<QString> mode;
    QList<TrackingConnectProviderDraft> providers;
    QList<TrackingRowDraft> rows;

    [[nodiscard]] bool isDates() const
    {
        return key == QLatin1String(TrackingSectionDto::kDatesKey);
    }
    // Ticked rows of every kind, the user's included.
    [[nodiscard]] int tickedCount() const;
    // No mode or no providers: true; "choice": any provider connected; otherwise every one.
    [[nodiscard]] bool isConnectSatisfied() const;

    // {"key", "rows": service rows, "added": the user's rows, "connectSkipped": true only when
    // the section's connect is not satisfied}.
    [[nodiscard]] Json toCommitJson() const;

    [[nodiscard]] static TrackingSectionDraft fromApi(const TrackingSectionDto& api);
};

// The "sections" list of the commit, one object per draft in order.
[[nodiscard]] nlohmann::ordered_json
trackingCommitSections(const QList<TrackingSectionDraft>& drafts);

// The drafts of a reloaded plan with the user's work kept: a service row found again (same
// section key and row id) keeps its tick and cadence, the user's rows of a section still sent
// follow its service rows, and a provider connected on this page stays connected.
[[nodiscard]] QList<TrackingSectionDraft>
mergeTrackingDrafts(const QList<TrackingSectionDraft>& edited,
                    const TrackingPlanResponse& reloaded);

// The sum of tickedCount over the drafts.
[[nodiscard]] int trackingTickedTotal(const QList<TrackingSectionDraft>& drafts);

// The hint of a section's add-row field, chosen by its key ("Add something to watch" for keys
// it does not know).
[[nodiscard]] QString trackingAddHintForSection(const QString& sectionKey);
// A date of the plan in the locale's short form ("Mar 1, 2026"): empty for none or empty text,
// the text unchanged when it is no date or date and time. A plain day ("2026-03-01") is that
// day; a time is shown on its local day.
[[nodiscard]] QString formatTrackingDate(const std::optional<QString>& date);
// A day in the same short form.
[[nodiscard]] QString formatTrackingDay(const QDate& day);

// ---- decisions plan ---------------------------------------------------------------------------

struct DecisionRowDto {
    using Json = nlohmann::ordered_json;

    QString rowKey;
    QString condition;
    // "critical", "important", anything else routine (any case).
    QString severity = QStringLiteral("routine");
    QStringList streams;
    QStringList actions;
    bool ticked = true;
    bool editable = true;
    // Set once the row editor changed the row; never read from JSON.
    bool userEdited = false;

    // "rowKey", "ticked", then "condition" and "actions" only when the row was edited.
    [[nodiscard]] Json toCommitJson() const;
    // Takes the patched fields of the right kind: "condition", "severity", "streams" and
    // "actions" (their text entries), "ticked"; then marks the row edited.
    void applyPatch(const Json& patched);

    [[nodiscard]] static DecisionRowDto fromJson(const Json& json);
};

struct DecisionGroupDto {
    using Json = nlohmann::ordered_json;

    QString key;
    QString title;
    QList<DecisionRowDto> rows;

    // A group of the rules observed in one input stream ("stream:news").
    [[nodiscard]] bool isStreamGroup() const { return key.startsWith(QLatin1String("stream:")); }
    [[nodiscard]] int tickedCount() const;

    [[nodiscard]] static DecisionGroupDto fromJson(const Json& json);
};

struct DecisionsPlanResponse {
    using Json = nlohmann::ordered_json;

    QString floorLabel;
    QStringList floorItems;
    QList<DecisionGroupDto> groups;
    QString judgeText;
    // Present: the plan is locked in already.
    std::optional<QString> committedAt;
    bool degraded = false;
    std::optional<QString> degradedReason;
    bool generating = false;

    [[nodiscard]] int tickedRowCount() const;
    // The "groups" list of the commit: {"key", "rows": commit form of each row}.
    [[nodiscard]] Json commitGroups() const;

    [[nodiscard]] static DecisionsPlanResponse fromJson(const Json& json);
};

struct DecisionsPlanCommitResult {
    using Json = nlohmann::ordered_json;

    QString committedAt;
    QStringList decisionIds;
    qint64 minted = 0;
    qint64 skipped = 0;

    [[nodiscard]] static DecisionsPlanCommitResult fromJson(const Json& json);
};

// ---- area cards -------------------------------------------------------------------------------

// Matched exactly: "Watching" is unknown.
enum class CardRowState { watching, found, connect, looking, unknown };

struct CardRow {
    using Json = nlohmann::ordered_json;

    // A row to connect has at least three ":"-separated parts; the third on name the provider.
    QString rowId;
    QString label;
    CardRowState state = CardRowState::unknown;
    QString detail;
    QString sectionKey;
    bool ticked = false;
    QString why;
    QStringList requiredByGoalIds;
    std::optional<qint64> cadenceMinutes;

    // Neither looking nor connect: the row is committed and can be unticked.
    [[nodiscard]] bool isCommittable() const
    {
        return state != CardRowState::looking && state != CardRowState::connect;
    }

    [[nodiscard]] static CardRow fromJson(const Json& json);
};

struct CardGoal {
    using Json = nlohmann::ordered_json;

    QString id;
    QString title;
    bool selected = false;
    bool custom = false;
    // A committed goal cannot be unpicked.
    bool committed = false;

    [[nodiscard]] static CardGoal fromJson(const Json& json);
};

struct CardDecision {
    using Json = nlohmann::ordered_json;

    QString description;
    bool requiresApproval = false;

    [[nodiscard]] static CardDecision fromJson(const Json& json);
};

struct AreaCard {
    using Json = nlohmann::ordered_json;

    QString key;
    QString title;
    QString question;
    QList<CardRow> rows;
    QList<CardGoal> goals;
    QList<CardDecision> decisions;
    QString whatHappens;
    bool warming = false;
    bool thin = false;

    // The rows not in state looking.
    [[nodiscard]] QList<CardRow> actionableRows() const;
    // The commit sections: rows neither looking nor connect, grouped by section key in order of
    // first appearance, each {"rowId", "ticked" (false when in `unticked`), "cadenceMinutes"
    // when the row has one}.
    [[nodiscard]] Json commitSections(const QSet<QString>& unticked) const;

    [[nodiscard]] static AreaCard fromJson(const Json& json);
};

struct PlanNote {
    using Json = nlohmann::ordered_json;

    QString summary;
    QString cadenceNote;
    QString weakness;

    [[nodiscard]] bool hasContent() const { return !summary.trimmed().isEmpty(); }

    [[nodiscard]] static PlanNote fromJson(const Json& json);
};

struct CardsEnvelope {
    using Json = nlohmann::ordered_json;

    QList<AreaCard> areas;
    QStringList pickedAreas;
    bool warming = false;
    // Only when "planNote" is an object.
    std::optional<PlanNote> planNote;

    // The ids of the goals marked selected, in the order the areas list them, each once.
    [[nodiscard]] QStringList selectedGoalIds() const;
    // A copy whose goals are selected exactly when their id is in `selected`.
    [[nodiscard]] CardsEnvelope withSelection(const QStringList& selected) const;

    [[nodiscard]] static CardsEnvelope fromJson(const Json& json);
};

// The tick the area cards page shows and commits: the service's, unless the user unticked it.
[[nodiscard]] bool cardShownTick(const CardRow& row, const QSet<QString>& unticked);
// The provider of a row to connect: the parts of the id from the third on, joined with ":";
// none when the id has fewer than three parts.
[[nodiscard]] std::optional<QString> cardConnectProvider(const QString& rowId);
