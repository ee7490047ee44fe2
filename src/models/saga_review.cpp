#include "models/saga_review.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;
using JsonRead::optionalText;

qint64 sagaReviewCount(const Json& json, const char* key, qint64 fallback = 0)
{
    return JsonRead::truncatedNumber(json, key).value_or(fallback);
}

// Each object element of the list under key read by T::fromJson; those that give nothing, and
// elements of another kind, are dropped.
template <class T> QList<T> sagaReviewList(const Json& json, const char* key)
{
    QList<T> result;
    JsonRead::forEachObject(json, key, [&](const Json& element) {
        if (auto item = T::fromJson(element)) {
            result.append(std::move(*item));
        }
    });
    return result;
}

} // namespace

SagaReviewCounts SagaReviewCounts::fromJson(const Json& json)
{
    return {sagaReviewCount(json, "flagged"), sagaReviewCount(json, "released"),
            sagaReviewCount(json, "completed"), sagaReviewCount(json, "failed")};
}

std::optional<SagaReviewSaga> SagaReviewSaga::fromJson(const Json& json)
{
    const std::optional<QString> id = optionalText(json, "id");
    const std::optional<QString> status = optionalText(json, "status");
    if (!id || !status) {
        return std::nullopt;
    }
    SagaReviewSaga saga{*id, *status};
    saga.reviewRequired = JsonRead::trueOnlyFlag(json, "reviewRequired");
    saga.totalPosts = sagaReviewCount(json, "totalPosts");
    saga.releasedCount = sagaReviewCount(json, "releasedCount");
    saga.canaryCount = JsonRead::truncatedNumber(json, "canaryCount");
    if (const Json* counts = JsonRead::lenientObject(json, "counts")) {
        JsonRead::readNested("counts", [&] { saga.counts = SagaReviewCounts::fromJson(*counts); });
    }
    return saga;
}

SagaReviewPage SagaReviewPage::fromJson(const Json& json)
{
    return {sagaReviewCount(json, "offset"), sagaReviewCount(json, "limit", 100),
            sagaReviewCount(json, "total")};
}

std::optional<SagaReviewMediaItem> SagaReviewMediaItem::fromJson(const Json& json)
{
    const std::optional<QString> type = optionalText(json, "type");
    std::optional<SagaReviewMediaItem> item;
    SagaReviewMediaItem read{type.value_or(QString()), optionalText(json, "url"),
                             optionalText(json, "thumbnailUrl"), optionalText(json, "name")};
    if (type) {
        item = std::move(read);
    }
    return item;
}

std::optional<SagaReviewFlag> SagaReviewFlag::fromJson(const Json& json)
{
    const std::optional<QString> code = optionalText(json, "code");
    const std::optional<QString> message = optionalText(json, "message");
    if (!code || !message) {
        return std::nullopt;
    }
    return SagaReviewFlag{*code, *message};
}

SagaReviewHeader SagaReviewHeader::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return {};
    }
    return {optionalText(json, "script"), JsonObject::copyOf(json, "flow"),
            JsonObject::copyOf(json, "brief")};
}

SagaReviewTarget SagaReviewTarget::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return {};
    }
    return {JsonRead::strictText(json, "name", QStringLiteral("Unnamed")),
            optionalText(json, "handle"), optionalText(json, "phone")};
}

std::optional<SagaReviewRow> SagaReviewRow::fromJson(const Json& json)
{
    const std::optional<QString> postId = optionalText(json, "postId");
    if (!postId) {
        return std::nullopt;
    }
    SagaReviewRow row;
    row.postId = *postId;
    row.itemIndex = JsonRead::truncatedNumber(json, "itemIndex");
    if (const Json* target = JsonRead::lenientObject(json, "target")) {
        JsonRead::readNested("target", [&] { row.target = SagaReviewTarget::fromJson(*target); });
    }
    row.variables = JsonObject::copyOf(json, "variables").value_or(JsonObject());
    row.content = JsonObject::copyOf(json, "content").value_or(JsonObject());
    row.media = sagaReviewList<SagaReviewMediaItem>(json, "media");
    row.flags = sagaReviewList<SagaReviewFlag>(json, "flags");
    if (const Json* routing = JsonRead::lenientObject(json, "routing")) {
        JsonRead::readNested("routing", [&] {
            row.route = optionalText(*routing, "route");
            row.routingReason = optionalText(*routing, "reason");
        });
    } else {
        row.route = optionalText(json, "routing");
    }
    row.status = JsonRead::strictText(json, "status", QStringLiteral("PENDING"));
    row.result = JsonObject::copyOf(json, "result");
    return row;
}

std::optional<SagaReviewSection> SagaReviewSection::fromJson(const Json& json)
{
    const std::optional<QString> channel = optionalText(json, "channel");
    const std::optional<QString> mode = optionalText(json, "mode");
    if (!channel || !mode) {
        return std::nullopt;
    }
    SagaReviewSection section{*channel, *mode};
    if (const Json* header = JsonRead::lenientObject(json, "header")) {
        JsonRead::readNested("header",
                             [&] { section.header = SagaReviewHeader::fromJson(*header); });
    }
    section.rows = sagaReviewList<SagaReviewRow>(json, "rows");
    return section;
}

std::optional<SagaReviewResponse> SagaReviewResponse::fromJson(const Json& json)
{
    const Json* sagaJson = JsonRead::lenientObject(json, "saga");
    if (!sagaJson) {
        return std::nullopt;
    }
    std::optional<SagaReviewSaga> saga;
    JsonRead::readNested("saga", [&] { saga = SagaReviewSaga::fromJson(*sagaJson); });
    if (!saga) {
        return std::nullopt;
    }
    SagaReviewResponse response{std::move(*saga)};
    response.sections = sagaReviewList<SagaReviewSection>(json, "sections");
    if (const Json* page = JsonRead::lenientObject(json, "page")) {
        JsonRead::readNested("page", [&] { response.page = SagaReviewPage::fromJson(*page); });
    }
    return response;
}

int SagaReviewSection::flaggedCount() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const SagaReviewRow& row) { return row.isFlagged(); }));
}

QList<SagaReviewRow> SagaReviewResponse::allRows() const
{
    QList<SagaReviewRow> rows;
    for (const SagaReviewSection& section : sections) {
        rows.append(section.rows);
    }
    return rows;
}

int SagaReviewResponse::flaggedCount() const
{
    int count = 0;
    for (const SagaReviewSection& section : sections) {
        count += section.flaggedCount();
    }
    return count;
}
