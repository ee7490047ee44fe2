#pragma once

#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "widgets/proposals/update_badge.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <nlohmann/json.hpp>

// The proposals that the tests of the editable kinds start from, the envelopes they come in, and
// readers of what a kind's card shows outside its field blocks.
namespace ProposalTest {

inline nlohmann::ordered_json goalEggSpec()
{
    return nlohmann::ordered_json::parse(R"({"name": "168 eggs per bird",
        "anchorSubjectId": "subj-1", "touches": ["t1"], "metricName": "Eggs per bird",
        "metricUnit": "eggs", "metricDirection": "higher_is_better", "targetKind": "numeric",
        "targetValue": 168, "horizonKind": "window", "horizonEnd": "2026-03-05T00:00:00Z",
        "derivation": {"source": "chat"}})");
}

inline nlohmann::ordered_json mandateLaunchSpec()
{
    return nlohmann::ordered_json::parse(
        R"({"name": "Competitor launches", "condition": "A rival announces a product",
        "action": "Notify me with a summary", "boundTo": ["news", "twitter.layer3"],
        "actionType": "NOTIFY", "priority": "HIGH", "anchorSubjectIds": ["subj-1"],
        "extendsMandateId": "m-2", "boundToAddenda": ["linkedin"]})");
}

inline nlohmann::ordered_json playbookMeetingRule()
{
    return nlohmann::ordered_json::parse(R"({"content": "No meetings before 10 AM",
        "scope": "playbook:business", "subjectId": "0f6a1c2e-9b7d-4a55-8e21-3c4d5e6f7a8b",
        "customTag": "Ops", "updatesNoteId": "note-3"})");
}

inline nlohmann::ordered_json subjectAcmeSpec()
{
    return nlohmann::ordered_json::parse(R"({"name": "Acme Bakery", "aliases": ["@acme", "Acme"],
        "category": "ORGANIZATION", "metadata": {"city": "Leeds"}, "canonicalId": "wd:Q42",
        "matchesExistingSubjectId": "subj-7"})");
}

inline nlohmann::ordered_json streamPollSpec()
{
    return nlohmann::ordered_json::parse(R"({"name": "Rival tweets", "provider": "twitter",
        "source": "@rival", "kind": "POLL", "cadenceMinutes": 60, "tags": ["competitors"],
        "updatesStreamId": "st-1"})");
}

inline nlohmann::ordered_json routineMorningSpec()
{
    return nlohmann::ordered_json::parse(R"({"name": "Morning mentions",
        "intent": "Start the day informed", "action": "Summarise overnight mentions",
        "clockCron": "0 8 * * 1-5", "timezone": "Europe/London",
        "cadenceLabel": "Weekdays at 8:00"})");
}

inline nlohmann::ordered_json sequenceTastingSpec()
{
    return nlohmann::ordered_json::parse(R"({"name": "After the tasting",
        "description": "Thank them and book a call",
        "steps": [
            {"order": 2, "offsetDays": 3, "channel": "email", "brief": " Ask for a call ",
             "cadenceLabel": "  "},
            {"order": 1, "offsetDays": 0, "offsetHours": 2, "channel": "email",
             "brief": "Say thanks", "cadenceLabel": "Same day"}],
        "stopOnReply": true, "maxSteps": 4, "enrollContactIds": ["c-1", "c-2"]})");
}

inline nlohmann::ordered_json widgetRivalSpec()
{
    return nlohmann::ordered_json::parse(R"({"shapeId": "common.competitors",
        "subjectId": "subj-3", "synthesisFocus": "Price changes",
        "actionPolicy": "Suggest replies", "order": 2})");
}

// A project proposal with its reasoning, two open questions and four member links (the last
// without a name).
inline nlohmann::ordered_json projectLaunchProposal()
{
    return nlohmann::ordered_json::parse(R"({"proposalIndexId": "p-1",
        "reasoning": "You asked to pull the launch together.",
        "ambiguities": [{"field": "targetDate", "question": "Is the launch date fixed?"},
                        {"field": "members", "question": "Should the design notes join too?"}],
        "spec": {"name": "Spring launch", "brief": "Everything for the April launch.",
                 "targetDate": "2025-03-07", "initialMemberLinks": [
            {"memberKind": "routine", "memberId": "r-1", "memberName": "Weekly check",
             "role": "cadence"},
            {"memberKind": "Routine", "memberId": "r-2", "memberName": "Odd one"},
            {"memberKind": "task", "memberId": "t-1", "memberName": "Book venue"},
            {"memberKind": "note", "memberId": "n-1"}]}})");
}

// An entry of a payload: `spec` under "spec", with `extra`'s keys beside it.
inline nlohmann::ordered_json
specEntry(nlohmann::ordered_json spec,
          const nlohmann::ordered_json& extra = nlohmann::ordered_json::object())
{
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["spec"] = std::move(spec);
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        item[it.key()] = it.value();
    }
    return item;
}

// An entry of the kinds whose proposals carry an index id ("p-1"), with `extra`'s keys beside
// the spec.
inline nlohmann::ordered_json
indexedProposal(nlohmann::ordered_json spec,
                const nlohmann::ordered_json& extra = nlohmann::ordered_json::object())
{
    nlohmann::ordered_json item{{"proposalIndexId", "p-1"}, {"spec", std::move(spec)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        item[it.key()] = it.value();
    }
    return item;
}

// The text of the chip or label of that object name under `root`, or "<none>".
inline QString namedText(const QWidget* root, const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    if (auto* chip = root->findChild<ElegantToneChip*>(objectName)) {
        return chip->label();
    }
    if (auto* clamped = root->findChild<ClampedTextLabel*>(objectName)) {
        return clamped->text();
    }
    if (auto* styled = root->findChild<StyledTextLabel*>(objectName)) {
        return styled->text();
    }
    return QStringLiteral("<none>");
}

// The labels of the choice chips under `root`; with `selectedOnly`, of the selected ones.
inline QStringList choiceChipLabels(const QWidget* root, bool selectedOnly = false)
{
    QStringList labels;
    for (const auto* chip : root->findChildren<ProposalChoiceChip*>()) {
        if (!selectedOnly || chip->isSelected()) {
            labels.append(chip->label());
        }
    }
    return labels;
}

// The radio row labelled `label` under `root`.
inline ElegantRadioRow* radioLabelled(const QWidget* root, const QString& label)
{
    for (auto* row : root->findChildren<ElegantRadioRow*>()) {
        if (row->label() == label) {
            return row;
        }
    }
    return nullptr;
}

// The badge a card shows beside its heading: the update badge's text, else the accessible name
// of the kind's own badge (a widget named "…Badge"); "" without one.
inline QString shownBadge(const QWidget* root)
{
    if (const auto* update = root->findChild<UpdateBadge*>()) {
        return update->text();
    }
    for (const auto* widget : root->findChildren<QWidget*>()) {
        if (widget->objectName().endsWith(QLatin1String("Badge"))) {
            return widget->accessibleName();
        }
    }
    return QString();
}

} // namespace ProposalTest
