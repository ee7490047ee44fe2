#include "models/help_topic.h"

#include <array>
#include <utility>

namespace {
constexpr std::array kHelpTopicNames{
    u"goalsStrategy", u"watching",   u"dashboard",      u"checkIns",  u"messaging",
    u"office",        u"publishing", u"teamSupporters", u"analytics", u"ads",
    u"personalizing", u"research",   u"documents",      u"creating",  u"accounts"};

// Tried in order: a longer prefix that extends a shorter one comes first ("/digests").
constexpr std::array<std::pair<const char16_t*, HelpTopic>, 37> kPrefixes{{
    {u"/goals", HelpTopic::goalsStrategy},
    {u"/strategies", HelpTopic::goalsStrategy},
    {u"/decisions", HelpTopic::goalsStrategy},
    {u"/input-streams", HelpTopic::watching},
    {u"/subjects", HelpTopic::watching},
    {u"/profile/competitors", HelpTopic::watching},
    {u"/profile/operates-subjects", HelpTopic::watching},
    {u"/mentions", HelpTopic::watching},
    {u"/audit", HelpTopic::watching},
    {u"/dashboard", HelpTopic::dashboard},
    {u"/updates", HelpTopic::dashboard},
    {u"/your-activity", HelpTopic::dashboard},
    {u"/digests", HelpTopic::checkIns},
    {u"/digest", HelpTopic::checkIns},
    {u"/messaging", HelpTopic::messaging},
    {u"/tasks", HelpTopic::office},
    {u"/calendar", HelpTopic::office},
    {u"/notes", HelpTopic::office},
    {u"/broadcast", HelpTopic::publishing},
    {u"/reviews", HelpTopic::publishing},
    {u"/profile/instructions", HelpTopic::publishing},
    {u"/team", HelpTopic::teamSupporters},
    {u"/my-leaders", HelpTopic::teamSupporters},
    {u"/my-supporters", HelpTopic::teamSupporters},
    {u"/contacts", HelpTopic::teamSupporters},
    {u"/associates", HelpTopic::teamSupporters},
    {u"/my-keld-card", HelpTopic::teamSupporters},
    {u"/analytics", HelpTopic::analytics},
    {u"/reports", HelpTopic::analytics},
    {u"/ads", HelpTopic::ads},
    {u"/profile/playbooks", HelpTopic::personalizing},
    {u"/profile/memory", HelpTopic::personalizing},
    {u"/profile/research-context", HelpTopic::research},
    {u"/documents", HelpTopic::documents},
    {u"/profile/brand-kit", HelpTopic::creating},
    {u"/what-i-make", HelpTopic::creating},
    {u"/settings/accounts", HelpTopic::accounts},
}};

bool matches(const QString& route, QStringView prefix)
{
    if (!route.startsWith(prefix)) {
        return false;
    }
    if (route.size() == prefix.size()) {
        return true;
    }
    const QChar next = route.at(prefix.size());
    return next == QLatin1Char('/') || next == QLatin1Char('?');
}
} // namespace

QString helpTopicName(HelpTopic topic)
{
    return QString::fromUtf16(kHelpTopicNames.at(static_cast<std::size_t>(topic)));
}

std::optional<HelpTopic> routeToHelpTopic(const QString& route)
{
    for (const auto& [prefix, topic] : kPrefixes) {
        if (matches(route, QStringView(prefix))) {
            return topic;
        }
    }
    return std::nullopt;
}
