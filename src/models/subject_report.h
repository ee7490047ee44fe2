#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The body of a periodic report about a watched subject or a goal: five sections in the
// assistant's first person. Read-only; every reader takes an object and throws JsonReadError
// where a key read as optional text holds another type.

enum class WhatImSeeingSource {
    subjectBriefWeekly,
    subjectBriefMonthly,
    subjectBriefLifetime,
    absent,
    unknown
};
enum class WhoElseMovedFraming { whoElseMoved, whatYourDependenciesDid, whoElseMattered };
enum class NextWeekActionTone { critical, warning, info, success, neutral, unknown };

struct WhatImSeeing {
    // "subject-brief-weekly" and the like, matched exactly; anything else is unknown.
    WhatImSeeingSource source = WhatImSeeingSource::unknown;
    std::optional<QString> headline = {};
    QStringList bullets = {};

    [[nodiscard]] static WhatImSeeing fromJson(const nlohmann::ordered_json& json);
};

struct GoalProgressItem {
    QString goalId;
    QString name;
    QString metricName;
    std::optional<QString> metricUnit = {};
    // A number, or text holding one (text that is no number fails the reading).
    std::optional<double> targetValue = {};
    std::optional<QString> targetDescription = {};
    QString status = QStringLiteral("active");
    QString statusLabel;
    // As sent; not read as a date.
    std::optional<QString> horizonEnd = {};
    std::optional<qint64> daysToHorizon = {};

    [[nodiscard]] static GoalProgressItem fromJson(const nlohmann::ordered_json& json);
};

struct WhereYouStand {
    QList<GoalProgressItem> goals = {};

    [[nodiscard]] static WhereYouStand fromJson(const nlohmann::ordered_json& json);
};

struct WhatMovedNote {
    QString id;
    QString title;
    std::optional<QString> snippet = {};

    [[nodiscard]] static WhatMovedNote fromJson(const nlohmann::ordered_json& json);
};

struct WhatMovedMention {
    QString conversationId;
    QString title;
    QString snippet;
    // As sent (not case-folded).
    std::optional<QString> sentiment = {};

    [[nodiscard]] static WhatMovedMention fromJson(const nlohmann::ordered_json& json);
};

struct WhatMoved {
    QList<WhatMovedNote> notes = {};
    QList<WhatMovedMention> mentions = {};
    std::optional<qint64> pendingActionsResolved = {};
    std::optional<qint64> tasksCompleted = {};

    [[nodiscard]] static WhatMoved fromJson(const nlohmann::ordered_json& json);
    // No notes, no mentions and both counts 0 or absent.
    [[nodiscard]] bool isEmpty() const;
};

struct TouchedSubjectActivity {
    QString subjectName;
    QString relationship = QStringLiteral("UNKNOWN");
    std::optional<QString> briefHeadline = {};
    QStringList briefBullets = {};
    bool untracked = false;

    [[nodiscard]] static TouchedSubjectActivity fromJson(const nlohmann::ordered_json& json);
};

struct WhoElseMoved {
    WhoElseMovedFraming framing = WhoElseMovedFraming::whoElseMattered;
    QList<TouchedSubjectActivity> touchedSubjects = {};

    [[nodiscard]] static WhoElseMoved fromJson(const nlohmann::ordered_json& json);
};

struct NextWeekAction {
    QString title;
    QString rationale;
    // Matched exactly, no case folding.
    NextWeekActionTone tone = NextWeekActionTone::unknown;

    [[nodiscard]] static NextWeekAction fromJson(const nlohmann::ordered_json& json);
};

struct WhatIdDoNext {
    QList<NextWeekAction> actions = {};

    [[nodiscard]] static WhatIdDoNext fromJson(const nlohmann::ordered_json& json);
};

// Each section is present only when the report held it as an object.
struct SubjectReport {
    std::optional<WhatImSeeing> whatImSeeing = {};
    std::optional<WhereYouStand> whereYouStand = {};
    std::optional<WhatMoved> whatMoved = {};
    std::optional<WhoElseMoved> whoElseMoved = {};
    std::optional<WhatIdDoNext> whatIdDoNextWeek = {};

    [[nodiscard]] static SubjectReport fromJson(const nlohmann::ordered_json& json);
};
