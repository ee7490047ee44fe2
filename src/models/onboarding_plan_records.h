#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The records of the onboarding plan steps: the plan sheets, the row editor's request and
// result, the standing-rules plan and the review plan. Missing keys take their defaults; a
// present value of the wrong type where a text, flag or number is expected fails the whole read
// (JsonReadError). The plan-sheet records and the rules rows are changed in place by their pages
// and sent back whole.

// One parameter row of a plan sheet.
struct PlanSheetRow {
    using Json = nlohmann::ordered_json;

    QString key;
    // "threshold", "ladder", "choice", "binding", "routine"; anything else shows as text.
    QString type = QStringLiteral("text");
    QString label;
    // A number or a text; the inline editors overwrite it.
    std::optional<Json> value;
    // An object (a ladder's steps); a value of another kind reads as absent.
    std::optional<Json> params;
    QStringList editableKeys;

    [[nodiscard]] bool valueEditable() const
    {
        return editableKeys.contains(QStringLiteral("value"));
    }
    // The value in text form, or empty when absent.
    [[nodiscard]] QString valueText() const;

    [[nodiscard]] static PlanSheetRow fromJson(const Json& json);
    // "key", "type", "label", then "value" and "params" when present and "editableKeys" when
    // not empty.
    [[nodiscard]] Json toJson() const;
};

struct PlanSheetQuestion {
    using Json = nlohmann::ordered_json;

    QString key;
    QString label;
    // "budget" marks the budget question; anything else is a choice question.
    QString kind = QStringLiteral("choice");
    QStringList options;
    // A choice's picked option; a budget's "no", "yes" or "yes:<digits>".
    std::optional<QString> answer;

    [[nodiscard]] bool isBudget() const { return kind == QLatin1String("budget"); }

    [[nodiscard]] static PlanSheetQuestion fromJson(const Json& json);
    // "key", "label", "kind", then "options" when not empty and "answer" when present.
    [[nodiscard]] Json toJson() const;
};

struct PlanSheet {
    using Json = nlohmann::ordered_json;

    QString sheetId;
    QString templateName = QStringLiteral("generic");
    QString title;
    QStringList goalIds;
    std::optional<QString> strategyId;
    QList<PlanSheetRow> rows;
    QList<PlanSheetQuestion> questions;
    bool approved = false;
    std::optional<QString> approvedAt;

    [[nodiscard]] bool isContentPlan() const
    {
        return templateName == QLatin1String("content-plan");
    }

    [[nodiscard]] static PlanSheet fromJson(const Json& json);
};

struct PlanSheetsResponse {
    using Json = nlohmann::ordered_json;

    QList<PlanSheet> sheets;
    QString generatedAt;
    bool degraded = false;
    // "status" is exactly "generating".
    bool generating = false;

    [[nodiscard]] static PlanSheetsResponse fromJson(const Json& json);
};

struct PlanSheetApproveResult {
    using Json = nlohmann::ordered_json;

    std::optional<QString> sheetId;
    bool approved = false;
    QString approvedAt;

    [[nodiscard]] static PlanSheetApproveResult fromJson(const Json& json);
};

// What the row editor sends: the surface and the instruction always, the identity parts when
// given.
struct RowPatchRequest {
    using Json = nlohmann::ordered_json;

    QString surface;
    QString instruction;
    std::optional<QString> sheetId;
    std::optional<QString> rowKey;
    std::optional<Json> row;
    std::optional<QString> rulesRowType;
    std::optional<QString> beat;

    [[nodiscard]] Json toJson() const;
};

// What the row editor hands back: the row after and before the change, in the caller's row
// format, and one sentence on what changed.
struct RowPatchResult {
    using Json = nlohmann::ordered_json;

    Json patched = Json::object();
    Json previous = Json::object();
    QString summary;

    [[nodiscard]] static RowPatchResult fromJson(const Json& json);
};

struct RulesPlanFlagRow {
    using Json = nlohmann::ordered_json;

    QString key;
    QString condition;
    QString matters = QStringLiteral("routine");
    QStringList streams;
    QString action;
    bool selected = true;

    [[nodiscard]] static RulesPlanFlagRow fromJson(const Json& json);
    // "key", "condition", "matters", "streams", "action", "selected".
    [[nodiscard]] Json toJson() const;
};

struct RulesPlanSkipRow {
    using Json = nlohmann::ordered_json;

    QString key;
    QString condition;
    QStringList streams;
    bool selected = true;

    [[nodiscard]] static RulesPlanSkipRow fromJson(const Json& json);
    // "key", "condition", "streams", "selected".
    [[nodiscard]] Json toJson() const;
};

struct RulesPlanData {
    using Json = nlohmann::ordered_json;

    QStringList floorLabels;
    QList<RulesPlanFlagRow> flag;
    QList<RulesPlanSkipRow> skip;
    QString judgeText;
    std::optional<QString> committedAt;
    bool degraded = false;
    bool generating = false;

    [[nodiscard]] static RulesPlanData fromJson(const Json& json);
};

struct CommitRulesPlanResult {
    using Json = nlohmann::ordered_json;

    QString committedAt;
    QStringList decisionIds;
    std::optional<qint64> flagMinted;
    std::optional<qint64> skipMinted;
    std::optional<bool> judgeMinted;

    [[nodiscard]] static CommitRulesPlanResult fromJson(const Json& json);
};

struct ReviewPlanRow {
    using Json = nlohmann::ordered_json;

    QString goalId;
    QString goalName;
    QString lane = QStringLiteral("WATCH");
    // Only "outward" exactly is outward.
    bool outward = false;
    QString line;
    QString cron = QStringLiteral("0 8 * * 1");
    std::optional<QString> strategyId;

    [[nodiscard]] static ReviewPlanRow fromJson(const Json& json);
};

struct ReviewMoments {
    using Json = nlohmann::ordered_json;

    struct Weekly {
        QString day = QStringLiteral("Monday");
        bool enabled = false;
        qint64 goalCount = 0;
    };
    struct Monthly {
        bool enabled = false;
        qint64 goalCount = 0;
    };

    bool morningNote = false;
    Weekly weeklyReview;
    Monthly monthly;
    QStringList contentDraftDays;
    bool instantAlerts = false;

    // The moments of a plan that sent none: instant alerts on, the rest off.
    [[nodiscard]] static ReviewMoments defaults();
    [[nodiscard]] static ReviewMoments fromJson(const Json& json);
};

struct ReviewPlanResponse {
    using Json = nlohmann::ordered_json;

    QList<ReviewPlanRow> rows;
    ReviewMoments moments = ReviewMoments::defaults();
    QStringList blockers;
    bool activated = false;
    std::optional<QString> activatedAt;

    [[nodiscard]] static ReviewPlanResponse fromJson(const Json& json);
};

struct ActivateFailure {
    using Json = nlohmann::ordered_json;

    QString kind;
    QString id;
    QString reason;
    std::optional<QString> label;

    // The trimmed label when not empty, else the last non-empty part of the id split at "/",
    // else the id.
    [[nodiscard]] QString displayName() const;

    [[nodiscard]] static ActivateFailure fromJson(const Json& json);
};

struct ActivateResult {
    using Json = nlohmann::ordered_json;

    bool activated = false;
    QString activatedAt;
    QList<ActivateFailure> failed;

    [[nodiscard]] static ActivateResult fromJson(const Json& json);
};
