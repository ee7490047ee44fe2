#pragma once

#include "models/home_tile_rules.h"
#include "models/home_widget.h"
#include "models/home_widget_preview_item.h"
#include "models/widget_tile_size.h"
#include "theme/box_decoration.h"
#include "state/dashboard/home_card_requests.h"
#include "widgets/home_v2/action_queue_card.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class PaintedPressable;
class QGraphicsOpacityEffect;
class QVariantAnimation;
class QVBoxLayout;
class ShadowUnderlay;

// The host's audio playback state, handed to every tile on every rebuild. The host owns the one
// player; tiles only draw and call back.
struct WidgetTileAudioState {
    // The row or digest whose audio is loaded; none when nothing is.
    std::optional<QString> playingItemId = {};
    qint64 positionMs = 0;
    // Zero until the player knows the length.
    qint64 durationMs = 0;
    bool isLoading = false;
    bool isPlaying = false;
    // Play or pause that item (the host loads its audio first when it is not the loaded one).
    std::function<void(const HomeWidgetPreviewItem& item)> onToggle = {};
    std::function<void(qint64 positionMs)> onSeek = {};

    [[nodiscard]] bool isActive(const QString& itemId) const { return playingItemId == itemId; }
    // Whether two states draw the same (the callbacks are not compared).
    [[nodiscard]] bool drawsSameAs(const WidgetTileAudioState& other) const;
};

// The settings a card's tune button opens with (from its metadata).
struct WidgetTileSettings {
    QString instanceId;
    std::optional<QString> synthesisFocus = {};
    std::optional<QString> actionPolicy = {};
    // (id, name).
    std::optional<std::pair<QString, QString>> subject = {};
};

// The size picker above a tile's more menu: "Size" over "Small", "Medium" and "Large" on a pill.
// The selected segment lies on the card surface with a soft shadow and its label in the warm
// accent; a change of selection moves over kSelectMs. A tap on another segment selects it and
// calls `onChange` at once; a tap on the selected one does nothing.
class WidgetTileSizeHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSelectMs = 160;

    WidgetTileSizeHeader(WidgetTileSize selected, std::function<void(WidgetTileSize)> onChange,
                         QWidget* parent = nullptr);

    [[nodiscard]] WidgetTileSize selected() const { return m_selected; }
    // How far the segment shows as selected now: 0 .. 1.
    [[nodiscard]] double emphasis(WidgetTileSize size) const;
    // The shadow the segment casts now (logical pixels): black at 6 %, 1 down, blur 4, fading
    // with its emphasis; none for a segment not selected.
    [[nodiscard]] QList<BoxShadow> shadowOf(WidgetTileSize size) const;
    // As a tap on that segment.
    void select(WidgetTileSize size);

private:
    void repaintSegments();

    WidgetTileSize m_selected;
    std::function<void(WidgetTileSize)> m_onChange;
    QVariantAnimation* m_move;
    // Each segment's emphasis runs from m_from to m_to as m_progress goes from 0 to 1.
    std::array<double, 3> m_from{};
    std::array<double, 3> m_to{};
    double m_progress = 1;
    std::array<QPointer<PaintedPressable>, 3> m_segments{};
    std::array<QPointer<ShadowUnderlay>, 3> m_shadows{};
};

// One dashboard card at one of its sizes: the small body (icon, title, one line) or the rich
// body (header, play bar, visual, playing strip, preview rows, footer, analysis, suggested
// actions), with the controls at the top right (the host's drag handle, the tune button, the
// more menu with the size picker) and a pulsing shade while the card refreshes. Performs no I/O:
// every action goes to a callback of its host or to the host's requests, except opening the
// card's settings and a live stream's link. The host rebuilds it through setParams(); the folded
// state of rows and sections survives rebuilds while the card keeps its id. Outside text is shown
// as plain text.
class WidgetTile final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        HomeWidget card = HomeWidget({});
        WidgetTileSize size = WidgetTileSize::small;
        bool isDismissing = false;
        bool isRefreshing = false;
        bool fillHeight = false;
        bool sectioned = false;
        std::function<void()> onTap = {};
        // Offered only for dismissible cards.
        std::function<void(bool persistent)> onDismiss = {};
        std::function<void(WidgetTileSize size)> onSizeChange = {};
        std::function<void()> onRefresh = {};
        bool isSticky = false;
        std::function<void()> onToggleSticky = {};
        // Makes the host's reorder handle, drawn first among the top-right controls; called at
        // every build of the body (the tile owns what it returns).
        std::function<QWidget*()> makeDragHandle = {};
        std::function<void()> onReorderDashboard = {};
        std::function<void()> onOpenWidgetCatalog = {};
        std::function<void(const HomeWidgetPreviewItem& item)> onItemTap = {};
        std::function<void(const QString& route)> onOpenRoute = {};
        std::optional<WidgetTileAudioState> audioState = {};
        std::optional<int> maxItems = {};
        // Opens the settings (tests); default: the settings sheet as a dialog from 600 px of
        // window width, else as a bottom sheet.
        std::function<void(const WidgetTileSettings& settings)> openSettings = {};
        // Opens a live stream's address (default: the system's browser, http(s) only).
        std::function<void(const QString& url)> openExternal = {};
        // What the card's action queue, memory captures and trackers ask the service for (the
        // host's controller's); none: those decisions fail.
        std::shared_ptr<const HomeCardRequests> requests = {};
    };

    explicit WidgetTile(Params params, QWidget* parent = nullptr);
    ~WidgetTile() override;

    // Rebuilds the body unless nothing it draws changed.
    void setParams(Params params);
    [[nodiscard]] const Params& params() const { return m_params; }

    // What the tile draws now.
    [[nodiscard]] HomeTileRules::TileBodyChoice bodyChoice() const { return m_choice; }
    [[nodiscard]] bool isRich() const { return m_choice.body == HomeTileRules::TileBody::rich; }
    [[nodiscard]] QStringList shownRowIds() const { return m_shownRowIds; }
    [[nodiscard]] std::optional<QString> footerText() const { return m_footer; }
    // The one line of the small body; empty for a rich tile.
    [[nodiscard]] QString smallLine() const { return m_smallLine; }
    [[nodiscard]] std::optional<WidgetTileSettings> settings() const { return m_settings; }
    // The more menu's entries, in order (without the size header).
    [[nodiscard]] QStringList moreMenuLabels() const;
    [[nodiscard]] bool hasMoreButton() const { return m_moreButton != nullptr; }
    // Opens the more menu (as a tap on its button does).
    void openMoreMenu();
    // Runs the entry of that label as a choice in the more menu would.
    void chooseMoreMenuEntry(const QString& label);
    // The control of that accessible name inside the tile, or null.
    [[nodiscard]] QWidget* control(const QString& accessibleName) const;
    // The section titles of a sectioned tile and the open one.
    [[nodiscard]] QStringList sectionTitles() const { return m_sectionTitles; }
    [[nodiscard]] std::optional<int> openSection() const { return m_openSection; }
    void tapSection(int index);
    // The rich body's visual kind, when one is drawn.
    [[nodiscard]] std::optional<WidgetVisualKind> drawnVisual() const { return m_drawnVisual; }
    [[nodiscard]] bool showsPlaybar() const { return m_showsPlaybar; }
    [[nodiscard]] bool showsProgressStrip() const { return m_showsStrip; }
    [[nodiscard]] bool showsAnalysis() const { return m_showsAnalysis; }
    [[nodiscard]] int suggestionCount() const { return m_suggestionCount; }
    // The id of the row whose details are unfolded.
    [[nodiscard]] bool isRowUnfolded(const QString& rowId) const
    {
        return m_unfolded.contains(rowId);
    }
    void toggleRow(const QString& rowId);
    // The action-queue card drawn in the body, or null.
    [[nodiscard]] ActionQueueCard* queueCard() const { return m_queueCard; }
    // How many times the body was built (tests of rebuild avoidance).
    [[nodiscard]] int buildCount() const { return m_buildCount; }
    // The memory captures and tracker rows decided through this tile: hidden for its life.
    [[nodiscard]] const QSet<QString>& handledCaptureIds() const { return m_handledCaptures; }
    [[nodiscard]] const QSet<QString>& handledTrackerIds() const { return m_handledTrackers; }
    // What a tap on a memory capture or tracker row of the body does: opens its sheet and,
    // after a decision, hides the row and asks the host to refresh the card.
    QCoro::Task<void> reviewCapture(HomeWidgetPreviewItem item);
    QCoro::Task<void> checkInTracker(HomeWidgetPreviewItem item);

private:
    friend class WidgetTileBuilder;

    // What the section bodies (0 folded .. 1 open) and chevrons (degrees) showed when a header
    // was tapped, by section index.
    struct SectionMotion {
        QHash<int, double> factors;
        QHash<int, double> angles;
    };

    // The body fades out over kFadeMs while the card is dismissed, and back in when it is not.
    static constexpr int kFadeMs = 200;

    void rebuild();
    void fadeBody();
    void applyOpacity();
    [[nodiscard]] ActionQueueCard* queueCardFor(const ActionQueue& queue);
    [[nodiscard]] bool drawsSameAs(const Params& other) const;

    Params m_params;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_moreButton;
    QVariantAnimation* m_fade = nullptr;
    double m_opacity = 1;
    double m_fadeTarget = 1;
    QPointer<QGraphicsOpacityEffect> m_fadeEffect;
    HomeTileRules::TileBodyChoice m_choice;
    QStringList m_shownRowIds;
    std::optional<QString> m_footer;
    QString m_smallLine;
    std::optional<WidgetTileSettings> m_settings;
    QStringList m_sectionTitles;
    std::optional<int> m_openSection = 0;
    // Set only while the body is rebuilt for a tap on a section header.
    std::optional<SectionMotion> m_sectionMotion;
    std::optional<WidgetVisualKind> m_drawnVisual;
    bool m_showsPlaybar = false;
    bool m_showsStrip = false;
    bool m_showsAnalysis = false;
    int m_suggestionCount = 0;
    QSet<QString> m_unfolded;
    // The row whose tap is being drawn now: its detail fades in.
    std::optional<QString> m_justUnfolded;
    // Key of the suggestions block whose further actions are shown.
    QString m_suggestionsOpenKey;
    int m_buildCount = 0;
    QPointer<ActionQueueCard> m_queueCard;
    QString m_queueKey;
    bool m_queueUsed = false;
    QSet<QString> m_handledCaptures;
    QSet<QString> m_handledTrackers;
};
