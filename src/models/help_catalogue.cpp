#include "models/help_topic.h"

#include <QDebug>

#include <array>

namespace {

using T = HelpTopic;

struct HelpTopicRow {
    const char* label;
    const char* icon;
};

// In declared order.
constexpr std::array<HelpTopicRow, 15> kHelpTopicRows{{
    {"Goals & strategy", "assets/icons/target.svg"},
    {"Watching & alerts", "assets/icons/eye_open.svg"},
    {"Dashboard", "assets/icons/home.svg"},
    {"Check-ins", "assets/icons/automated.svg"},
    {"Messaging", "assets/icons/messaging.svg"},
    {"Tasks & calendar", "assets/icons/office.svg"},
    {"Publishing", "assets/icons/post.svg"},
    {"Team & supporters", "assets/icons/team.svg"},
    {"Analytics", "assets/icons/analytics.svg"},
    {"Ads", "assets/icons/campaign.svg"},
    {"Personalizing Keld", "assets/icons/personalized.svg"},
    {"Research", "assets/icons/article.svg"},
    {"Documents", "assets/icons/documents.svg"},
    {"Things Keld makes for you", "assets/icons/magic.svg"},
    {"Accounts", "assets/icons/account.svg"},
}};

HelpTopic helpFirstTopic(const QList<HelpTopic>& topics)
{
    if (topics.isEmpty()) {
        // The catalogue never has an item without a topic.
        qWarning("help item without a topic");
        return T::goalsStrategy;
    }
    return topics.first();
}

} // namespace

QString helpTopicLabel(HelpTopic topic)
{
    return QString::fromUtf8(kHelpTopicRows.at(static_cast<std::size_t>(topic)).label);
}

QString helpTopicAllLabel()
{
    return QStringLiteral("All topics");
}

QString helpTopicIcon(HelpTopic topic)
{
    return QString::fromUtf8(kHelpTopicRows.at(static_cast<std::size_t>(topic)).icon);
}

const QList<HelpTopic>& allHelpTopics()
{
    static const QList<HelpTopic> topics = [] {
        QList<HelpTopic> all;
        for (std::size_t i = 0; i < kHelpTopicRows.size(); ++i) {
            all.append(static_cast<HelpTopic>(i));
        }
        return all;
    }();
    return topics;
}

std::optional<HelpTopic> helpTopicFromName(const QString& name)
{
    for (const HelpTopic topic : allHelpTopics()) {
        if (helpTopicName(topic) == name) {
            return topic;
        }
    }
    return std::nullopt;
}

namespace HelpCatalogue {

namespace {

HelpPrompt helpPrompt(const char* question, T topic, std::initializer_list<const char*> examples)
{
    HelpPrompt prompt{QString::fromUtf8(question), {}, {topic}};
    for (const char* example : examples) {
        prompt.examples.append(QString::fromUtf8(example));
    }
    return prompt;
}

HelpHowTo helpHowTo(const char* title, QList<HelpTopic> topics, const char* summary,
                    std::initializer_list<const char*> steps)
{
    HelpHowTo howTo{QString::fromUtf8(title), QString::fromUtf8(summary), {}, std::move(topics)};
    for (const char* step : steps) {
        howTo.steps.append({QString::fromUtf8(step)});
    }
    return howTo;
}

} // namespace

HelpTopic HelpPrompt::primaryTopic() const
{
    return helpFirstTopic(topics);
}

HelpTopic HelpHowTo::primaryTopic() const
{
    return helpFirstTopic(topics);
}

const QList<HelpPrompt>& helpPrompts()
{
    static const QList<HelpPrompt> prompts{
        helpPrompt("How do I set a goal I'm driving toward?", T::goalsStrategy,
                   {"Set me a goal to reach 25,000 followers on X by 31 December, and track my "
                    "progress.",
                    "I want monthly revenue at ₹10 lakh within two quarters. Make that a goal and "
                    "keep an eye on it."}),
        helpPrompt("How do I build a strategy to get there?", T::goalsStrategy,
                   {"Help me build a strategy to hit my follower goal. Ask me whatever you need "
                    "first.",
                    "Draft a 90-day plan to grow my audience, then walk me through it."}),
        helpPrompt("How do I get you to watch a rival?", T::watching,
                   {"Start tracking <competitor> as a competitor and summarize what they are "
                    "saying each week.",
                    "Keep an eye on <competitor> and tell me the moment they change pricing or "
                    "launch something new."}),
        helpPrompt("How do I set a rule for when to alert me?", T::watching,
                   {"If anyone in the press mentions me, tell me right away.",
                    "When an important client emails and I haven't replied within a day, nudge "
                    "me."}),
        helpPrompt("How do I follow a topic or a person?", T::watching,
                   {"Follow the topic 'AI regulation in India' and surface anything worth my "
                    "attention.",
                    "Track @<handle> and let me know when they post something relevant to us."}),
        helpPrompt("How do I get you to watch a new source?", T::watching,
                   {"Start watching my YouTube channel and flag comments worth a reply.",
                    "Watch the news for <topic> and pull anything important into my feed."}),
        helpPrompt("How do I add something to my dashboard?", T::dashboard,
                   {"Add a widget to my dashboard that tracks mentions of <brand or @handle>.",
                    "Put a widget on my dashboard showing how my latest posts are performing."}),
        helpPrompt("How do I get a regular brief?", T::checkIns,
                   {"Give me a morning brief every day at 7am: what is new and what needs me.",
                    "Every Friday at 5pm, summarize the week across my accounts and email it to "
                    "me."}),
        helpPrompt("How do I get you to send an email?", T::messaging,
                   {"Draft an email to <name> about <topic> and send it once I approve."}),
        helpPrompt(
            "How do I send a WhatsApp or a text?", T::messaging,
            {"Send a WhatsApp to <name> letting them know <...>.", "Text <name>: <message>."}),
        helpPrompt("How do I reply to comments on my posts?", T::messaging,
                   {"Draft replies to the latest comments on my newest post."}),
        helpPrompt("How do I get you to add a task?", T::office,
                   {"Add a task to follow up with <name> tomorrow morning."}),
        helpPrompt("How do I schedule a meeting?", T::office,
                   {"Schedule a 30-minute call with <name> next Tuesday afternoon."}),
        helpPrompt("How do I save a contact?", T::office,
                   {"Save <name> as a contact: <email or phone>."}),
        helpPrompt("How do I get you to draft content in my voice?", T::publishing,
                   {"Write me three tweet options about <topic> in my voice.",
                    "Draft a LinkedIn post announcing <news>."}),
        helpPrompt("How do I post to all my accounts at once?", T::publishing,
                   {"Post this across all my accounts: <message>."}),
        helpPrompt("How do I make a video of myself?", T::publishing,
                   {"Make a short video of me saying: <script>."}),
        helpPrompt("How do I invite a supporter?", T::teamSupporters,
                   {"Invite <name> to support me and send them my join link."}),
        helpPrompt("How do I add someone to my team?", T::teamSupporters,
                   {"Add <email> to my team as an editor."}),
        helpPrompt("How do I check how my posts are doing?", T::analytics,
                   {"How are my posts doing this week: reach and engagement?"}),
        helpPrompt("How do I get a performance report?", T::analytics,
                   {"Put together a report on my social performance this month."}),
        helpPrompt("How do I keep on top of my paid ads?", T::ads,
                   {"Show me how my ad campaigns are performing and where I am overspending."}),
        helpPrompt("How do I adjust an ad campaign?", T::ads,
                   {"Cut the budget on my worst-performing campaign by half."}),
        helpPrompt("How do I teach you a rule to always follow?", T::personalizing,
                   {"Remember: never schedule meetings before 11am.",
                    "Always write my posts in a punchy, no-emoji voice."}),
        helpPrompt("How do I tell you about myself?", T::personalizing,
                   {"Here is what I do and who I serve: <...>. Keep this in mind whenever you act "
                    "for me."}),
        helpPrompt("How do I get a deep-dive briefing?", T::research,
                   {"Do deep research on <topic> and give me a briefing I can act on."}),
        helpPrompt("How do I see what's being said right now?", T::research,
                   {"What are people saying about <topic> across news and social right now?"}),
        helpPrompt("How do I get you to read a file?", T::documents,
                   {"Read this PDF and pull out the key points."}),
        helpPrompt("How do I turn my numbers into something I can share?", T::documents,
                   {"Turn my latest numbers into a one-page summary I can share."}),
        helpPrompt("How do I get you to draft a report or memo?", T::creating,
                   {"Draft a one-page performance summary for last month and share it with me "
                    "when done.",
                    "Write me a briefing memo on <topic>. Keep it short and punchy.",
                    "Change the intro of that report to focus on <point>. It updates the same "
                    "document."}),
        helpPrompt("How do I get a proposal or letter on my letterhead?", T::creating,
                   {"Put together a proposal for <client or project> on my letterhead.",
                    "Draft a follow-up letter to <name> and format it on my branded letterhead."}),
        helpPrompt("How do I turn a topic into a slide deck?", T::creating,
                   {"Build me a deck on <topic> using my PowerPoint template. Keep it to ten "
                    "slides.",
                    "Pull together a pitch for <audience> and put it on my slide template."}),
        helpPrompt("How do I ask for an image or graphic?", T::creating,
                   {"Make me an image of <description>.",
                    "Refine the last image: <what to change>. Apply my brand colours."}),
        helpPrompt("How do I make a meme?", T::creating,
                   {"Make me a meme. Top text: <first line>. Bottom text: <second line>."}),
        helpPrompt("How do I get a voice clip in my own voice?", T::creating,
                   {"Record a short voice clip of me saying: <your script here>."}),
    };
    return prompts;
}

const QList<HelpHowTo>& helpHowTos()
{
    static const QList<HelpHowTo> howTos = [] {
        HelpHowTo supporters = helpHowTo(
            "Onboarding your supporters", {T::teamSupporters},
            "Bring your team and supporters on board with a one-pager they can scan or tap to "
            "join you.",
            {"Tap 'Get my invite PDF' below. I'll build you a one-pager with your name, your join "
             "link, and a QR code.",
             "Share it with your team over WhatsApp, email, or print.",
             "Anyone who scans the QR or opens the link joins as your supporter.",
             "You approve each request and choose how much access they get."});
        supporters.action =
            HelpAction{QStringLiteral("Get my invite PDF"), HelpActionKind::supporterPdf};
        return QList<HelpHowTo>{
            supporters,
            helpHowTo("Connecting your accounts", {T::accounts},
                      "Link the accounts I work through so I can read and act on your behalf.",
                      {"Go to Setup, then Connected Accounts.",
                       "Pick the account you want to link: Gmail, Outlook, your socials, "
                       "WhatsApp, payments, and more.",
                       "Sign in when the provider asks. I only get the access you approve.",
                       "Once linked, ask me in chat, like \"What is on my calendar tomorrow?\""}),
            helpHowTo("Managing your team", {T::teamSupporters},
                      "Invite people, set their roles, and control what they can see.",
                      {"Open People, then Team.",
                       "Invite someone by email and pick their role: admin, editor, or viewer.",
                       "Choose which areas they can see and act in.",
                       "They get an invite to join. Change roles or remove access anytime."}),
            helpHowTo("Setting up your dashboard", {T::dashboard},
                      "Tell me what you want to keep an eye on and I will put it front and center.",
                      {"Open your Dashboard.",
                       "Ask me in chat for what you want to see, like \"Add a widget that tracks "
                       "mentions of my brand.\"",
                       "I set it up and it appears on your dashboard.",
                       "Widgets show up when they have something worth your attention."}),
            helpHowTo("Setting up your Brand Kit", {T::creating, T::personalizing},
                      "Upload your logo, colours, and document templates once. Keld pulls from "
                      "them whenever you ask for something on brand.",
                      {"Go to What I Know About You, then Brand Kit.",
                       "Upload your logo and add your primary and secondary brand colours.",
                       "Upload your letterhead template (.docx) and PowerPoint master (.pptx) so "
                       "Keld puts proposals and decks on them.",
                       "Save. Keld uses your default kit automatically. Add more kits for "
                       "different brands or product lines."}),
        };
    }();
    return howTos;
}

} // namespace HelpCatalogue
