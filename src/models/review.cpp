#include "models/review.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> reviewText(const Json& json, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const Json* value = JsonRead::find(json, key)) {
            return JsonRead::textForm(*value);
        }
    }
    return std::nullopt;
}

std::optional<Timestamp> reviewDate(const Json& json, std::initializer_list<const char*> keys)
{
    const std::optional<QString> text = reviewText(json, keys);
    return text ? Timestamp::parseIso8601(*text) : std::nullopt;
}

void reviewPut(Json& json, const char* key, const std::optional<QString>& value)
{
    if (value) {
        json[key] = JsonWrite::text(*value);
    }
}

void reviewPutTime(Json& json, const char* key, const std::optional<Timestamp>& value)
{
    if (value) {
        json[key] = JsonWrite::time(*value);
    }
}

} // namespace

ReviewDraft ReviewDraft::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ReviewDraft draft;
    draft.pendingActionId =
        reviewText(json, {"pendingActionId", "pending_action_id"}).value_or(QString());
    draft.draftReplyText =
        reviewText(json, {"draftReplyText", "draft_reply_text"}).value_or(QString());
    draft.status = reviewText(json, {"status"}).value_or(QStringLiteral("PENDING"));
    draft.createdAt = reviewDate(json, {"createdAt", "created_at"});
    return draft;
}

Json ReviewDraft::toJson() const
{
    Json json = Json::object();
    json["pendingActionId"] = JsonWrite::text(pendingActionId);
    json["draftReplyText"] = JsonWrite::text(draftReplyText);
    json["status"] = JsonWrite::text(status);
    reviewPutTime(json, "createdAt", createdAt);
    return json;
}

Review Review::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    Review review;
    review.reviewId = reviewText(json, {"reviewId", "review_id"}).value_or(QString());
    review.provider = reviewText(json, {"provider"}).value_or(QString());
    review.vendorAccountId =
        reviewText(json, {"vendorAccountId", "vendor_account_id"}).value_or(QString());
    review.subjectId = reviewText(json, {"subjectId", "subject_id"}).value_or(QString());
    review.subjectName = reviewText(json, {"subjectName", "subject_name"}).value_or(QString());
    if (const Json* rating = JsonRead::find(json, "rating")) {
        if (rating->is_number_integer() && !rating->is_number_unsigned()) {
            review.rating = rating->get<qint64>();
        } else {
            bool ok = false;
            const qint64 parsed = JsonRead::textForm(*rating).trimmed().toLongLong(&ok);
            review.rating = ok ? parsed : 0;
        }
    }
    review.title = reviewText(json, {"title"});
    review.body = reviewText(json, {"body"}).value_or(QString());
    review.authorName = reviewText(json, {"authorName", "author_name"});
    review.vendorCreatedAt = reviewDate(json, {"vendorCreatedAt", "vendor_created_at"});
    review.vendorUpdatedAt = reviewDate(json, {"vendorUpdatedAt", "vendor_updated_at"});
    review.vendorUrl = reviewText(json, {"vendorUrl", "vendor_url"});
    review.surface = reviewText(json, {"surface"});
    review.territory = reviewText(json, {"territory"});
    review.language = reviewText(json, {"language"}).value_or(QStringLiteral("en"));
    review.appVersion = reviewText(json, {"appVersion", "app_version"});
    review.responseText = reviewText(json, {"responseText", "response_text"});
    if (const Json* draft = JsonRead::lenientObject(json, "draft")) {
        JsonRead::readNested("draft", [&] { review.draft = ReviewDraft::fromJson(*draft); });
    }
    return review;
}

Json Review::toJson() const
{
    Json json = Json::object();
    json["reviewId"] = JsonWrite::text(reviewId);
    json["provider"] = JsonWrite::text(provider);
    json["vendorAccountId"] = JsonWrite::text(vendorAccountId);
    json["subjectId"] = JsonWrite::text(subjectId);
    json["subjectName"] = JsonWrite::text(subjectName);
    json["rating"] = rating;
    reviewPut(json, "title", title);
    json["body"] = JsonWrite::text(body);
    reviewPut(json, "authorName", authorName);
    reviewPutTime(json, "vendorCreatedAt", vendorCreatedAt);
    reviewPutTime(json, "vendorUpdatedAt", vendorUpdatedAt);
    reviewPut(json, "vendorUrl", vendorUrl);
    reviewPut(json, "surface", surface);
    reviewPut(json, "territory", territory);
    json["language"] = JsonWrite::text(language);
    reviewPut(json, "appVersion", appVersion);
    reviewPut(json, "responseText", responseText);
    if (draft) {
        json["draft"] = draft->toJson();
    }
    return json;
}

bool Review::hasVendorResponse() const
{
    return responseText && !responseText->trimmed().isEmpty();
}
