#include "models/interaction_preset.h"

namespace {

InteractionPreset preset(const char* id, const QString& text, char16_t icon)
{
    return InteractionPreset{QString::fromLatin1(id), text, text, icon, text};
}

} // namespace

QList<InteractionPreset> InteractionPreset::quickPresets()
{
    // Icons: globe, users, bar-chart-3, trending-up.
    return {
        preset("social_media", QStringLiteral("What is happening on Social Media?"), 0xE0E8),
        preset("team_review", QStringLiteral("What's my team doing?"), 0xE1A4),
        preset("analytics_overview", QStringLiteral("Get me analytics from last week"), 0xE2A3),
        preset("supporters_overview", QStringLiteral("How is our supporter base doing?"), 0xE191)};
}
