#include "state/widget_providers/conversations_widget_provider.h"

#include <QStringList>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

QString developmentsLines(const Json* recent)
{
    if (!recent || recent->empty()) {
        return QStringLiteral("Nothing new in the last 24 hours");
    }
    QStringList lines;
    for (const Json& development : *recent) {
        if (lines.size() == 3) {
            break;
        }
        ModuleRead::requireMapEntry(development, "recent");
        const QString source =
            ModuleRead::text(development, "source").value_or(QString()).toLower();
        QString marker = QStringLiteral("💬");
        if (source == QLatin1String("tweet") || source == QLatin1String("twitter-trend")) {
            marker = QStringLiteral("🐦");
        } else if (source == QLatin1String("news")) {
            marker = QStringLiteral("📰");
        } else if (source == QLatin1String("youtube")) {
            marker = QStringLiteral("🎬");
        }
        lines.append(marker + QLatin1Char(' ') +
                     ModuleRead::text(development, "title")
                         .value_or(QStringLiteral("Untitled development")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ConversationsWidgetProvider::ConversationsWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("conversations"), 9,
                           QStringLiteral("ConversationsProvider"))
{
}

bool ConversationsWidgetProvider::offersCard(const Json&) const
{
    return true;
}

HomeWidget ConversationsWidgetProvider::buildCard(const Json& data) const
{
    const qint64 posts = ModuleRead::count(data, "tweetCount");
    const qint64 news = ModuleRead::count(data, "newsCount");
    const qint64 videos = ModuleRead::count(data, "youtubeCount");
    const qint64 sum = posts + news + videos;
    const qint64 total = ModuleRead::has(data, "developmentsCount")
                             ? ModuleRead::count(data, "developmentsCount")
                             : sum;
    const Json* recent = ModuleRead::list(data, "recent");

    HomeWidget::Fields fields = baseFields(QStringLiteral("conversations_new"), data);
    fields.title = QStringLiteral("Important Developments");
    fields.priority = WidgetPriority::medium;
    fields.color = WidgetColors::blue;
    fields.icon = WidgetGlyphs::newspaper;
    fields.iconAsset = QStringLiteral("assets/icons/conversation.svg");
    fields.actionLabel = QStringLiteral("View All");
    fields.actionRoute = QStringLiteral("/updates");
    if (total < 1) {
        fields.subtitle = QStringLiteral("Quiet right now · nothing new in the last 24h");
    } else {
        QStringList parts;
        if (posts > 0) {
            parts.append(
                ModuleRead::counted(posts, QStringLiteral("post"), QStringLiteral("posts")));
        }
        if (news > 0) {
            parts.append(ModuleRead::counted(news, QStringLiteral("news story"),
                                             QStringLiteral("news stories")));
        }
        if (videos > 0) {
            parts.append(
                ModuleRead::counted(videos, QStringLiteral("video"), QStringLiteral("videos")));
        }
        fields.subtitle = !parts.isEmpty() && total == sum
                              ? parts.join(QStringLiteral(" · "))
                              : ModuleRead::counted(total, QStringLiteral("development"),
                                                    QStringLiteral("developments"));
    }
    fields.description = developmentsLines(recent);
    return HomeWidget(std::move(fields));
}
