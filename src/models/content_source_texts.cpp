#include "models/content_source_texts.h"

#include "models/json_object.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// The first of `keys` holding text; empty when none does.
QString firstText(const JsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const nlohmann::ordered_json* value = object.find(key);
        if (value && value->is_string()) {
            return QString::fromStdString(value->get<std::string>());
        }
    }
    return {};
}

} // namespace

namespace ContentSourceTexts {

ReplyContext replyContext(const JsonObject& context)
{
    ReplyContext result;
    const QString text = firstText(context, {"text", "body"}).trimmed();
    if (!text.isEmpty()) {
        result.text = text;
    }
    QString author = firstText(context, {"authorHandle", "author_handle", "author"}).trimmed();
    if (!author.isEmpty()) {
        result.handle = author.startsWith(QLatin1Char('@')) ? author : QLatin1Char('@') + author;
    }
    return result;
}

QStringList imageUrls(const QList<JsonObject>& media)
{
    QStringList urls;
    for (const JsonObject& item : media) {
        const nlohmann::ordered_json* type = item.find("type");
        if (!type || !type->is_string() ||
            QString::fromStdString(type->get<std::string>()).toUpper() != QLatin1String("IMAGE")) {
            continue;
        }
        const nlohmann::ordered_json* url = item.find("url");
        if (url && url->is_string() && !url->get<std::string>().empty()) {
            urls.append(QString::fromStdString(url->get<std::string>()));
        }
    }
    return urls;
}

QString scoreText(double score)
{
    const QString number = score == std::floor(score) ? QString::number(score, 'f', 0)
                                                      : QString::number(score, 'f', 1);
    return number + QStringLiteral(" / 10");
}

} // namespace ContentSourceTexts
