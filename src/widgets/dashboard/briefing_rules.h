#pragma once

#include "models/home_widget.h"
#include "models/home_widget_preview_item.h"
#include "models/home_widget_visuals.h"
#include "state/dashboard_widget_ordering.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "utils/timestamp.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DashboardConfigViewModel;

// The time windows of a briefing row's tabs.
enum class BriefingTimeWindow { today, yesterday, lastWeek, lastMonth };

// The rules of the briefing view, free of any window: module ids and colours, the hero pick and
// its texts, the rail rows, the goals band and the texts of the period reports.
namespace BriefingRules {

// The part of the metadata's "shapeId" after its last ".", hyphens turned into underscores;
// the card id when there is no such text.
[[nodiscard]] QString moduleIdOf(const HomeWidget& card);
// The rail label of a known module ("Direct messages waiting"), else none.
[[nodiscard]] std::optional<QString> railLabel(const QString& moduleId);
// The rail label of the card's module, else the card's title.
[[nodiscard]] QString moduleTitle(const HomeWidget& card);

// Palette indices (0..11) per module id, in order of first appearance: each module starts at
// its hash and steps on past taken indices, so the first twelve all differ and neighbours never
// share one.
[[nodiscard]] QHash<QString, int> assignModuleColors(const QList<HomeWidget>& cards);
// The module's colour in the map, else the palette entry at its hash, without probing.
[[nodiscard]] QColor colorForModule(const QString& moduleId, const QHash<QString, int>& colors);

// The position of the card that most needs attention: the first with renderable content whose
// first suggested action is critical; else the first warning one; else the first with an
// analysis and preview items; else the first with queued items; else none.
[[nodiscard]] std::optional<qsizetype> pickHero(const QList<HomeWidget>& cards);

// What the hero card says.
struct HeroContent {
    ElegantTone tone = ElegantTone::neutral;
    QString title;
    // At most three.
    QStringList seeing;
    std::optional<QString> doingNext;
    // At most three.
    QList<SuggestedAction> actions;
};
[[nodiscard]] HeroContent heroContent(const HomeWidget& card);

// One compact row of the rail.
struct RailEntry {
    HomeWidget card = HomeWidget({});
    int count = 0;
    QString label;
    std::optional<QString> detail;
    bool quiet = false;
};
// The rows of the cards other than the goals card that show (content, or pinned in a loaded
// configuration); the hero's row and rows without content are quiet.
[[nodiscard]] QList<RailEntry> railEntries(const QList<HomeWidget>& cards,
                                           const std::optional<QString>& heroId,
                                           const DashboardConfigViewModel* config,
                                           const ModuleShapeLookup& moduleShape = {});
// The rows grouped by area: label (none for the rows without an area) and rows.
struct RailBand {
    std::optional<QString> label;
    QList<RailEntry> entries;
};
[[nodiscard]] QList<RailBand> railBands(const QList<RailEntry>& entries);

// The first card of module "goals" with preview items.
[[nodiscard]] std::optional<HomeWidget> goalsCard(const QList<HomeWidget>& cards);
// The goal's "status" meta text, else "active".
[[nodiscard]] QString goalStatusOf(const HomeWidgetPreviewItem& item);
// "On track", "Behind pace"...; none for an unknown status.
[[nodiscard]] std::optional<QString> goalStatusLabel(const QString& status);
// "3d to go", "today", "overdue 2d" from the meta's "horizonEnd", in calendar days from `now`;
// none without a readable one.
[[nodiscard]] std::optional<QString> daysToHorizonLabel(const HomeWidgetPreviewItem& item,
                                                        const Timestamp& now);
// The meta's "anchorSubjectId" when it is a non-empty text.
[[nodiscard]] std::optional<QString> anchorSubjectOf(const HomeWidgetPreviewItem& item);

// The card metadata's "module" when a non-empty text, else moduleIdOf.
[[nodiscard]] QString readModuleId(const HomeWidget& card);
// "subjectId" of the metadata's "widgetInstance" map, when a non-empty text.
[[nodiscard]] std::optional<QString> readSubjectId(const HomeWidget& card);
// "name" of the metadata's "subject" map, when a non-empty text.
[[nodiscard]] std::optional<QString> readSubjectName(const HomeWidget& card);

// "Today", "Yesterday", "Last week", "Last month".
[[nodiscard]] QString windowLabel(BriefingTimeWindow window);
// "yesterday", "last_week", "last_month"; empty for today.
[[nodiscard]] QString windowWire(BriefingTimeWindow window);
// The text of an empty report of the window.
[[nodiscard]] QString emptyReportMessage(BriefingTimeWindow window);
// "just now", "5 minutes ago", "1 hour ago", "3 weeks ago", "2 months ago", "1 year ago".
[[nodiscard]] QString reportAge(const Timestamp& moment, const Timestamp& now);

} // namespace BriefingRules
