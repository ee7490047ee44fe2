#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class StrategyDraftPayloadV1;

// What the ratification card of a first-version strategy draft shows, derived from the draft:
// the accounts and topics it tracks, the reasoning lines, the cadence sentence and the rows of
// "What I will do". Pure functions; the card calls them on every build.
namespace StrategyDraftDigest {

// A watched account: the handle as written and its platform key.
struct Account {
    QString handle;
    QString platform;

    [[nodiscard]] bool operator==(const Account&) const = default;
};

// One row of "What I will do". `index` counts over the whole list, actions first.
struct Bullet {
    int index = 0;
    QString title;
    QString body;
    std::optional<QString> cadence;
    bool expandable = false;

    [[nodiscard]] bool operator==(const Bullet&) const = default;
};

// The texts of one identifier value: a list's text entries trimmed without the blank ones, a
// text trimmed (none when blank); anything else gives nothing.
[[nodiscard]] QStringList coerceList(const nlohmann::ordered_json& value);

// For each subject with identifiers, platforms "twitter", "linkedin", "youtube", "website" in
// that order; duplicates are kept.
[[nodiscard]] QList<Account> allAccounts(const StrategyDraftPayloadV1& draft);
// The subjects' "keywords", then the decisions' "keyword:" bindings; each text once, at its
// first place.
[[nodiscard]] QStringList allTopics(const StrategyDraftPayloadV1& draft);
// The first non-blank reasoning of the subjects (accounts) or decisions (topics), trimmed.
[[nodiscard]] std::optional<QString> accountsReasoning(const StrategyDraftPayloadV1& draft);
[[nodiscard]] std::optional<QString> topicsReasoning(const StrategyDraftPayloadV1& draft);
// The smallest positive clamped cadence of the decisions; 0 when none has one.
[[nodiscard]] qint64 minCadenceMinutes(const StrategyDraftPayloadV1& draft);

// The cadence in words ("every hour"); for minutes above 0.
[[nodiscard]] QString cadenceWords(qint64 minutes);
// What is checked: "these accounts and topics", "these accounts", "these topics", "these for
// you".
[[nodiscard]] QString checkedWords(bool hasAccounts, bool hasTopics);

// A short title from an action's prose: cut before the first ". " or " — " within the first 90
// characters, or before a ", " at 36 to 90; else the whole text up to 90 characters, a longer
// one cut to 87 and "…".
[[nodiscard]] QString actionSummary(const QString& prose);
// The rows of "What I will do": every decision's actions in order, then the routines.
[[nodiscard]] QList<Bullet> bullets(const StrategyDraftPayloadV1& draft);

// The trimmed goal summary, or "A plan I would put in motion" when absent or blank.
[[nodiscard]] QString heroTitle(const StrategyDraftPayloadV1& draft);
// "@" + handle on "twitter" and "linkedin"; the handle unchanged elsewhere.
[[nodiscard]] QString displayHandle(const QString& platform, const QString& handle);

} // namespace StrategyDraftDigest
