#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The topics under which the help hub files its items, in declared order.
enum class HelpTopic {
    goalsStrategy,
    watching,
    dashboard,
    checkIns,
    messaging,
    office,
    publishing,
    teamSupporters,
    analytics,
    ads,
    personalizing,
    research,
    documents,
    creating,
    accounts,
};

// The declared name ("goalsStrategy"), which the help link puts after "?topic=".
[[nodiscard]] QString helpTopicName(HelpTopic topic);
// The topic of a declared name, compared exactly ("ads"; "Ads" names none).
[[nodiscard]] std::optional<HelpTopic> helpTopicFromName(const QString& name);
// The label under which the help hub shows the topic ("Goals & strategy").
[[nodiscard]] QString helpTopicLabel(HelpTopic topic);
// The label of no topic selected: "All topics".
[[nodiscard]] QString helpTopicAllLabel();
// The topic's icon ("assets/icons/target.svg").
[[nodiscard]] QString helpTopicIcon(HelpTopic topic);
// Every topic, in declared order.
[[nodiscard]] const QList<HelpTopic>& allHelpTopics();

// The help catalogue's items. In a namespace of their own: the top bar's help button is already
// a HelpAction.
namespace HelpCatalogue {

// The two kinds of help item; no kind selected means both.
enum class HelpItemType { prompt, howTo };

// What a how-to's one-tap action does.
enum class HelpActionKind {
    // Build the user's one-page supporter invitation with join link and QR code.
    supporterPdf,
};

// An example prompt: a question a user might have, with sample sentences to say to the
// assistant (angle-bracketed words are placeholders for the user to replace).
struct HelpPrompt {
    QString question;
    QStringList examples;
    // Never empty.
    QList<HelpTopic> topics;

    // The first topic, under which the hub groups the item.
    [[nodiscard]] HelpTopic primaryTopic() const;
};

struct HelpStep {
    QString text;
};

struct HelpAction {
    // The button's label ("Get my invite PDF").
    QString label;
    HelpActionKind kind = HelpActionKind::supporterPdf;
};

// A how-to: a short procedure with numbered steps and, for some, a one-tap action.
struct HelpHowTo {
    QString title;
    // One sentence.
    QString summary;
    QList<HelpStep> steps;
    // Never empty.
    QList<HelpTopic> topics;
    std::optional<HelpAction> action = {};

    [[nodiscard]] HelpTopic primaryTopic() const;
};

// The help catalogue, constant, in its order: 35 example prompts and 5 how-tos.
[[nodiscard]] const QList<HelpPrompt>& helpPrompts();
[[nodiscard]] const QList<HelpHowTo>& helpHowTos();

} // namespace HelpCatalogue

// The topic of the page at `route`: the first prefix of a fixed table that the route equals or
// continues with "/" or "?"; none when no prefix matches.
[[nodiscard]] std::optional<HelpTopic> routeToHelpTopic(const QString& route);
