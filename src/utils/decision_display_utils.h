#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What the decision screens show of a standing rule's scope tags ("boundTo"), actions and
// condition. Pure functions: any list and any text are accepted and none fails.

// The two facts of one decision action that these helpers read.
struct DecisionActionFacts {
    // Trimmed; empty when absent.
    QString prose;
    std::optional<bool> requiresApproval;
};

// Matchers of the decision list's filter options.
[[nodiscard]] bool decisionMatchesEverywhere(const QStringList& tags);
[[nodiscard]] bool decisionMatchesPersonOrTopic(const QStringList& tags);
// providerKeys are compared as given: pass lower-case keys.
[[nodiscard]] bool decisionMatchesBusinessTools(const QStringList& tags,
                                                const QSet<QString>& providerKeys);
[[nodiscard]] bool decisionMatchesTrackingEverything(const QStringList& tags);
[[nodiscard]] bool decisionMatchesTrackingPipeline(const QStringList& tags,
                                                   const QString& pipeline);
[[nodiscard]] bool decisionMatchesEngagementPlatform(const QStringList& tags,
                                                     const QString& platform);
[[nodiscard]] bool decisionMatchesMessagingChannel(const QStringList& tags, const QString& channel);
// Some tag ends with ".layer2": the decision filters matching items out quietly.
[[nodiscard]] bool decisionOmitsImportanceFloor(const QStringList& tags);
// Some action has requiresApproval exactly false.
[[nodiscard]] bool decisionCanSendOnItsOwn(const QList<DecisionActionFacts>& actions);

// "Filter these out quietly", "Alert you right away", "Watch quietly", "Watch for it", ...
[[nodiscard]] QString decisionActionLabel(const QList<DecisionActionFacts>& actions,
                                          bool alertsOperator, const QStringList& tags);
// "When a supplier emails me, I'll alert you right away".
[[nodiscard]] QString decisionSentence(const QList<DecisionActionFacts>& actions,
                                       bool alertsOperator, const QStringList& tags,
                                       const QString& condition);
// "Nothing specific yet. I'll watch for it."
[[nodiscard]] QString decisionEmptyActionsCaption(bool alertsOperator, const QStringList& tags);
// "All activity", "All content", "Twitter + Goal-linked +3 more", "2 subjects", ...
[[nodiscard]] QString decisionScopeLabel(const QStringList& tags);
[[nodiscard]] QString humanizeScopeTag(const QString& tag);
// "YouTube", "Meta ads", else the key in title case.
[[nodiscard]] QString pipelineDisplayName(const QString& key);
