#pragma once

#include "models/json_object.h"
#include "models/social_update.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts and decisions of the updates feed, the update detail and its story timeline, apart
// from their widgets.
namespace UpdateRules {

// The feed's platform filter; a platform is named by its index in platforms().
struct Platform {
    QString label;
    // The content type sent to the service.
    QString wireType;
    // The icon "assets/icons/<slug>.svg".
    QString iconSlug;
};
// "All", "News", "Twitter", "YouTube", "Instagram", "Reddit", "Facebook", in this order.
[[nodiscard]] const QList<Platform>& platforms();

// The selection after choosing the platform at `index` in the menu: "All" (0) empties it, any
// other is removed when present, else appended. Indexes outside the table change nothing.
[[nodiscard]] QList<int> toggledPlatform(const QList<int>& selected, int index);
// The content type asked for: the wire type of the first selected platform, else "all".
[[nodiscard]] QString contentType(const QList<int>& selected);
// The wire types of the selected platforms, in selection order.
[[nodiscard]] QStringList wireTypes(const QList<int>& selected);
// "All" with none, the label with one; with several "Selected", or "<k> platform" for the
// snapshot summary.
[[nodiscard]] QString filterLabel(const QList<int>& selected, bool forSummary = false);

// "All Dates" without a day, else DD/MM/YYYY.
[[nodiscard]] QString dayText(const std::optional<QDate>& day);
// YYYY-MM-DD.
[[nodiscard]] QString wireDay(const QDate& day);

// Whether the feed has ended after a page of `received` items: the service's flag when it sent
// one, else ended when fewer than a full page came, else as it was.
[[nodiscard]] bool reachedEndAfter(bool wasAtEnd, qsizetype received,
                                   const std::optional<bool>& hasNextPage);

// The feed's empty state.
struct EmptyState {
    // The icon slug of the picture ("updates", "newspaper", "x", ...).
    QString iconSlug;
    QString title;
    QString message;
    // "Clear date filter" is offered.
    bool clearDate = false;
};
[[nodiscard]] EmptyState emptyState(const QList<int>& selected, const std::optional<QDate>& day);

// The snapshot of the feed: "1 <L> update", "<n> <L> updates", "No updates in this window.".
[[nodiscard]] QString feedSummary(qsizetype count, const QList<int>& selected);
// "id", "title", "platform", "source" (when not empty), "date", "relevance" (when present).
[[nodiscard]] JsonObject feedEntity(const SocialUpdate& update);
// "id", "title", "platform", "publishedAt", "url" (when not empty), "relevanceScore" (when
// present).
[[nodiscard]] JsonObject detailEntity(const SocialUpdate& update);

// The summary of an update row: personal summary, else brief summary, else the story.
[[nodiscard]] QString rowSummary(const SocialUpdate& update);
// The video flag: the content type's icon slug is "youtube".
[[nodiscard]] bool isVideo(const SocialUpdate& update);
// Author name (else source label), the handle when it differs, and the platform display name,
// joined by " · ".
[[nodiscard]] QString metaLine(const SocialUpdate& update);
// "Quoting <who>": the quoted author's name, else "@username", else "the original post".
[[nodiscard]] QString quotingLine(const SocialUpdate& update);

// A story over this many characters shows its lead until expanded.
inline constexpr int kLongStory = 600;
[[nodiscard]] bool isLongStory(const QString& story);
// The lead of a long story: cut at the last line feed after position 300 (at or before 600),
// else at the last blank after 300, else at 600 but never between the halves of a surrogate
// pair; trailing white space dropped, then "…".
[[nodiscard]] QString storyLead(const QString& story);

// The relevance feedback of the off-target form.
[[nodiscard]] QString offTargetFeedback(const QString& rawTitle, const QString& text);
// "/conversation/new?query=<prompt encoded as a query component>".
[[nodiscard]] QString promptLocation(const QString& prompt);

// What the story timeline shows.
struct Timeline {
    // The developments shown, in display order.
    QList<StoryDevelopment> rows;
    // The number of effective siblings.
    qsizetype total = 0;
    // "Show all <m>" is offered.
    bool offerShowAll = false;
    // Siblings the service counted but did not send.
    qint64 notShown = 0;
};
inline constexpr int kTimelineRows = 10;
// The given siblings when there are any, else the fetched ones; the count goes with them.
[[nodiscard]] Timeline timeline(const QList<StoryDevelopment>& given, qint64 givenCount,
                                const std::optional<QList<StoryDevelopment>>& fetched,
                                const std::optional<qint64>& fetchedCount, bool newestFirst,
                                bool showAll);
// "<n> earlier item(s) on this story".
[[nodiscard]] QString timelineHeader(qsizetype count);
// "<r> earlier item(s) not shown".
[[nodiscard]] QString notShownLine(qint64 count);
// The development was published after the update being read.
[[nodiscard]] bool isNewer(const StoryDevelopment& development, const Timestamp& readingPublished);
// YYYY-MM-DD HH:MM:SS in local time, or "No publish date recorded".
[[nodiscard]] QString publishedTooltip(const StoryDevelopment& development);
// The text of an opened development: personal summary, else brief, else the story; trimmed
// blank gives "Nothing more was captured for this one.".
[[nodiscard]] QString developmentBody(const SocialUpdate& update);

// The preference that keeps the timeline's order.
inline constexpr auto kNewestFirstKey = "story_timeline_sort_newest_first";

} // namespace UpdateRules
