#pragma once

#include "models/api_enums.h"
#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>

// One earlier development of a story thread.
struct StoryDevelopment {
    QString id;
    QString title;
    // The raw content-type word ("tweet", "youtube"), not an enumeration value.
    QString contentType;
    std::optional<QString> source = {};
    std::optional<Timestamp> publishedAt = {};

    // Values in their text form; an empty or unreadable "publishedAt" is absent. Throws only for
    // a value nested too deeply to turn into text.
    [[nodiscard]] static StoryDevelopment fromJson(const nlohmann::ordered_json& json);

    // The trimmed title unless it is empty or only an address; else the source; else the
    // platform label.
    [[nodiscard]] QString displayTitle() const;
    // The label of the content-type word, else the source, else "Article".
    [[nodiscard]] QString platformLabel() const;
};

// A claim spoken in a video, read out of a development card.
struct SpokenClaim {
    QString speaker;
    QString text;

    // Both in their text form, trimmed; nothing when either is empty. Never throws.
    [[nodiscard]] static std::optional<SpokenClaim> fromJson(const nlohmann::ordered_json& json);
};

// A moment of a video worth jumping to, read out of a development card.
struct KeyMoment {
    qint64 startSeconds = 0;
    QString title;
    QString summary;
    // Never empty.
    std::optional<QString> speaker = {};

    // Nothing unless "startSeconds" is a number (truncated) or text holding a decimal integer,
    // 0 or more, and "title" and "summary" are not both empty. Never throws.
    [[nodiscard]] static std::optional<KeyMoment> fromJson(const nlohmann::ordered_json& json);

    // The video's address with "t=" and the start: after "&" when it has a query, else "?".
    [[nodiscard]] QString deepLink(const QString& videoUrl) const;
    // "1:15" under an hour, "1:02:05" from an hour on.
    [[nodiscard]] QString timestampLabel() const;
};

// One item of the content feed: a post, tweet, video or news article picked up for the user,
// with the service's relevance data, an optional quoted post, an optional development card and
// the earlier developments of the same story. Immutable.
class SocialUpdate final {
public:
    struct Fields {
        QString id = {};
        // The id was made up at reading (no "id", "_id" or "uuid"): it names no item.
        bool idIsFallback = false;
        QString url = {};
        QString title = {};
        QString story = {};
        Timestamp publishedAt = Timestamp::now();
        bool isFresh = false;
        ContentType contentType = ContentType::Text;
        // The word the content type was read from, as sent ("tweet", "youtube", "TEXT").
        std::optional<QString> platformWord = {};
        std::optional<ContentProcessingStatus> processingStatus = {};
        std::optional<double> relevanceScore = {};
        std::optional<QString> relevanceReason = {};
        std::optional<QString> source = {};
        std::optional<QString> category = {};
        std::optional<QString> imageUrl = {};
        std::optional<JsonObject> engagement = {};
        // Every key of the item outside the consumed ones, in the item's order.
        std::optional<JsonObject> metadata = {};
        std::optional<QString> quotedText = {};
        std::optional<QString> quotedAuthorName = {};
        std::optional<QString> quotedAuthorUsername = {};
        std::optional<QString> quotedTweetId = {};
        std::optional<JsonObject> developmentCard = {};
        QList<StoryDevelopment> siblings = {};
        qint64 siblingCount = 0;
        qint64 developmentCount = 1;
    };

    explicit SocialUpdate(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Values are read in their text form; the first present of several keys wins. Throws
    // JsonReadError for an "engagement" that is not an object, a "siblingCount" or
    // "developmentCount" that is not a number, and any kept value nested too deeply to copy.
    [[nodiscard]] static SocialUpdate fromJson(const nlohmann::ordered_json& json);
    // The typed keys in a fixed order, then the metadata entries: an entry whose key is already
    // written replaces its value in place, a new one is appended.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] bool idIsFallback() const { return m_f.idIsFallback; }
    [[nodiscard]] const QString& url() const { return m_f.url; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& story() const { return m_f.story; }
    [[nodiscard]] const Timestamp& publishedAt() const { return m_f.publishedAt; }
    [[nodiscard]] bool isFresh() const { return m_f.isFresh; }
    [[nodiscard]] ContentType contentType() const { return m_f.contentType; }
    [[nodiscard]] const std::optional<ContentProcessingStatus>& processingStatus() const
    {
        return m_f.processingStatus;
    }
    [[nodiscard]] const std::optional<double>& relevanceScore() const { return m_f.relevanceScore; }
    [[nodiscard]] const std::optional<QString>& relevanceReason() const
    {
        return m_f.relevanceReason;
    }
    [[nodiscard]] const std::optional<QString>& source() const { return m_f.source; }
    [[nodiscard]] const std::optional<QString>& category() const { return m_f.category; }
    [[nodiscard]] const std::optional<QString>& imageUrl() const { return m_f.imageUrl; }
    [[nodiscard]] const std::optional<JsonObject>& engagement() const { return m_f.engagement; }
    [[nodiscard]] const std::optional<JsonObject>& metadata() const { return m_f.metadata; }
    [[nodiscard]] const std::optional<QString>& quotedText() const { return m_f.quotedText; }
    [[nodiscard]] const std::optional<QString>& quotedAuthorName() const
    {
        return m_f.quotedAuthorName;
    }
    [[nodiscard]] const std::optional<QString>& quotedAuthorUsername() const
    {
        return m_f.quotedAuthorUsername;
    }
    [[nodiscard]] const std::optional<QString>& quotedTweetId() const { return m_f.quotedTweetId; }
    [[nodiscard]] const std::optional<JsonObject>& developmentCard() const
    {
        return m_f.developmentCard;
    }
    [[nodiscard]] const QList<StoryDevelopment>& siblings() const { return m_f.siblings; }
    [[nodiscard]] qint64 siblingCount() const { return m_f.siblingCount; }
    [[nodiscard]] qint64 developmentCount() const { return m_f.developmentCount; }

    // The feed's platform word as sent ("tweet", "youtube"), so that icons and labels match the
    // platform; the content type's name ("TEXT") when no word was sent.
    [[nodiscard]] QString platform() const;
    [[nodiscard]] std::optional<QString> platformIconSlug() const;
    // The platform's label, else the source label, else "Article".
    [[nodiscard]] QString platformDisplayName() const;
    [[nodiscard]] QString displayTitle() const;
    [[nodiscard]] std::optional<QString> sourceLabel() const;
    [[nodiscard]] std::optional<QString> authorName() const;
    // "@" in front when missing.
    [[nodiscard]] std::optional<QString> authorHandle() const;
    // "05 Mar @ 14:07", in the zone the time was read in.
    [[nodiscard]] QString formattedDate() const;
    [[nodiscard]] bool hasQuotedContext() const;

    [[nodiscard]] std::optional<QString> cardBriefSummary() const;
    [[nodiscard]] std::optional<QString> cardPersonalSummary() const;
    [[nodiscard]] QList<SpokenClaim> cardSpokenClaims() const;
    [[nodiscard]] QList<KeyMoment> cardKeyMoments() const;
    [[nodiscard]] QStringList cardSuggestedPrompts() const;
    [[nodiscard]] std::optional<bool> cardHasTranscript() const;

    // The label and icon slug of a platform word, compared in lower case; nothing for a word of
    // no known platform.
    [[nodiscard]] static std::optional<QString> platformLabelFor(const QString& word);
    [[nodiscard]] static std::optional<QString> platformIconSlugFor(const QString& word);

private:
    [[nodiscard]] std::optional<QString> cardString(std::initializer_list<const char*> keys) const;

    Fields m_f;
};
