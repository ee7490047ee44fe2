#include "widgets/home_v2/widget_tile.h"

#include "models/home_widget_preview.h"
#include "models/home_widget_visuals.h"
#include "models/widget_action_queue.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/motion.h"
#include "theme/provider_icons.h"
#include "theme/text_style.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/external_link_policy.h"
#include "utils/json_read.h"
#include "widgets/home_v2/action_queue_card.h"
#include "widgets/home_v2/bar_breakdown_chart.h"
#include "widgets/home_v2/memory_review_sheet.h"
#include "widgets/home_v2/mini_chart.h"
#include "widgets/home_v2/tile_parts.h"
#include "widgets/home_v2/tracking_health_sheet.h"
#include "widgets/home_v2/trend_chart.h"
#include "widgets/remote_image_view.h"
#include "widgets/widget_settings_sheet.h"

#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::ordered_json;

namespace TileParts {

constexpr int kChevronTurnMs = 180;
// A row's detail fades in over this long as it unfolds.
constexpr int kAccordionMs = 200;

enum MoreEntry : int {
    kRefresh,
    kReorder,
    kCatalog,
    kSticky,
    kDismissTemporary,
    kDismissPersistent
};

// The shade over a refreshing body: a rounded wash pulsing between 4 % and 12 %, 900 ms each
// way (still at 4 % with less motion). It catches the pointer so that the body takes no input
// while it refreshes.
class RefreshShade final : public QWidget {
public:
    static constexpr double kLow = 0.04;
    static constexpr int kPulseMs = 900;

    explicit RefreshShade(QWidget* parent)
        : QWidget(parent)
    {
        m_pulse.setStartValue(kLow);
        m_pulse.setEndValue(0.12);
        m_pulse.setEasingCurve(QEasingCurve::InOutQuad);
        QObject::connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
        QObject::connect(&m_pulse, &QVariantAnimation::finished, this, [this] {
            m_pulse.setDirection(m_pulse.direction() == QAbstractAnimation::Forward
                                     ? QAbstractAnimation::Backward
                                     : QAbstractAnimation::Forward);
            Motion::repeat(&m_pulse, kPulseMs);
        });
        Motion::repeat(&m_pulse, kPulseMs);
        setAccessibleName(QStringLiteral("Refreshing"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor colour = AppTheme::txtSecondary(this);
        const QVariant pulse = m_pulse.currentValue();
        colour.setAlphaF(pulse.isValid() ? pulse.toDouble() : kLow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(rect(), ZoomScope::px(this, 8), ZoomScope::px(this, 8));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    QVariantAnimation m_pulse;
};

// The body of a section of a sectioned tile: at most `cap` high, scrolling inside that height,
// and growing from nothing or shrinking to nothing over 220 ms (ease-out), its content anchored
// at the top while the bottom is cut. Hidden once it has shrunk to nothing.
class TileSectionBody final : public QWidget {
public:
    static constexpr int kFoldMs = 220;

    TileSectionBody(QWidget* content, double fromFactor, double toFactor)
        : m_factor(fromFactor)
        , m_target(toFactor)
    {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        ThemedScrollBar::install(m_scroll);
        m_scroll->setWidget(content);
        // The scroller fills what it holds with the window colour; the card shows through.
        content->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        QObject::connect(&m_fold, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                             m_factor = value.toDouble();
                             updateGeometry();
                         });
        QObject::connect(&m_fold, &QVariantAnimation::finished, this, [this] {
            m_factor = m_target;
            updateGeometry();
            if (m_target <= 0) {
                hide();
            }
        });
        if (fromFactor != toFactor) {
            Motion::run(&m_fold, fromFactor, toFactor, kFoldMs, QEasingCurve::OutCubic);
        } else if (toFactor <= 0) {
            hide();
        }
    }

    // In pixels; none: as high as the content.
    void setCap(std::optional<int> cap)
    {
        if (cap != m_cap) {
            m_cap = cap;
            updateGeometry();
            place();
        }
    }
    [[nodiscard]] std::optional<int> cap() const { return m_cap; }
    // 0 folded away .. 1 open.
    [[nodiscard]] double factor() const { return m_factor; }
    [[nodiscard]] bool isOpening() const { return m_target > 0; }
    [[nodiscard]] QScrollArea* scroller() const { return m_scroll; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return static_cast<int>(std::lround(openHeight(width) * m_factor));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QWidget* content = m_scroll->widget();
        const int width = this->width() > 0 ? this->width() : content->sizeHint().width();
        return {content->sizeHint().width(), heightForWidth(width)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // The height when open: the content's, held to the cap.
    [[nodiscard]] int openHeight(int width) const
    {
        const QWidget* content = m_scroll->widget();
        const int natural = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                         : content->sizeHint().height();
        return m_cap ? std::min(natural, *m_cap) : natural;
    }
    // The scroller keeps its open height from the top; the body's own height cuts it.
    void place() { m_scroll->setGeometry(0, 0, width(), openHeight(width())); }

    QScrollArea* m_scroll = nullptr;
    QVariantAnimation m_fold;
    double m_factor;
    double m_target;
    std::optional<int> m_cap;
};

// The sections of a sectioned tile under its header. When the tile fills the height it is
// given, each body is capped from the height the group gets (the group's own height less 56
// per section, not below 120, never above the group's height).
class TileSectionGroup final : public QWidget {
public:
    TileSectionGroup(bool capped, int sectionCount)
        : m_capped(capped)
        , m_count(sectionCount)
    {
        setObjectName(QStringLiteral("tile-sections"));
    }
    void addBody(TileSectionBody* body)
    {
        m_bodies.append(body);
        applyCap();
    }

protected:
    void resizeEvent(QResizeEvent*) override { applyCap(); }

private:
    void applyCap()
    {
        std::optional<int> cap;
        if (m_capped && height() > 0) {
            const double unit = ZoomScope::px(this, 1.0);
            cap = static_cast<int>(
                std::floor(HomeTileRules::sectionBodyCap(height() / unit, m_count) * unit));
        }
        for (const QPointer<TileSectionBody>& body : m_bodies) {
            if (body) {
                body->setCap(cap);
            }
        }
    }

    bool m_capped;
    int m_count;
    QList<QPointer<TileSectionBody>> m_bodies;
};

// A seek slider: value P of maximum L, dragged or moved with Left and Right (5 s steps).
class SeekSlider final : public QWidget {
public:
    SeekSlider(qint64 position, qint64 length, QColor accent, std::function<void(qint64)> onSeek)
        : m_position(position)
        , m_length(length)
        , m_accent(std::move(accent))
        , m_onSeek(std::move(onSeek))
    {
        setAccessibleName(QStringLiteral("Seek"));
        setFixedHeight(ZoomScope::pxi(this, 16));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setEnabled(m_length > 0);
        setFocusPolicy(m_length > 0 ? Qt::StrongFocus : Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double thumb = ZoomScope::px(this, 5);
        const double track = ZoomScope::px(this, 2.5);
        const QRectF bar(thumb, height() / 2.0 - track / 2, width() - 2 * thumb, track);
        const double fraction = m_length > 0 ? double(m_position) / double(m_length) : 0.0;
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::subtleOverlay(this, 0.10));
        p.drawRoundedRect(bar, track / 2, track / 2);
        p.setBrush(m_accent);
        p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * fraction, track), track / 2,
                          track / 2);
        const QPointF centre(bar.left() + bar.width() * fraction, height() / 2.0);
        if (m_dragging || hasFocus()) {
            QColor halo = m_accent;
            halo.setAlphaF(0.12);
            p.setBrush(halo);
            p.drawEllipse(centre, thumb * 2, thumb * 2);
        }
        p.setBrush(m_accent);
        p.drawEllipse(centre, thumb, thumb);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_dragging = true;
        seekTo(event->position().x());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging) {
            seekTo(event->position().x());
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        m_dragging = false;
        update();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            const qint64 step = event->key() == Qt::Key_Left ? -5000 : 5000;
            emitSeek(std::clamp<qint64>(m_position + step, 0, m_length));
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    void seekTo(double x)
    {
        const double thumb = ZoomScope::px(this, 5);
        const double fraction =
            std::clamp((x - thumb) / std::max(1.0, width() - 2 * thumb), 0.0, 1.0);
        emitSeek(static_cast<qint64>(std::llround(fraction * double(m_length))));
    }
    void emitSeek(qint64 ms)
    {
        m_position = ms;
        update();
        if (m_onSeek) {
            m_onSeek(ms);
        }
    }

    qint64 m_position;
    qint64 m_length;
    QColor m_accent;
    std::function<void(qint64)> m_onSeek;
    bool m_dragging = false;
};

} // namespace TileParts

bool WidgetTileAudioState::drawsSameAs(const WidgetTileAudioState& other) const
{
    return playingItemId == other.playingItemId && positionMs == other.positionMs &&
           durationMs == other.durationMs && isLoading == other.isLoading &&
           isPlaying == other.isPlaying;
}

// Builds the body of one tile; friend of WidgetTile, so that the pieces call back through the
// tile's current parameters (the host replaces its callbacks on every rebuild).
class WidgetTileBuilder final {
public:
    explicit WidgetTileBuilder(WidgetTile* tile)
        : m_tile(tile)
        , m_guard(tile)
        , m_card(tile->m_params.card)
        , m_accent(QColor::fromRgba(m_card.color()))
    {
    }

    QWidget* build();

private:
    using Colour = TileParts::Colour;

    [[nodiscard]] const WidgetTile::Params& params() const { return m_tile->m_params; }
    [[nodiscard]] Colour accentText() const
    {
        const QColor accent = m_accent;
        return [accent](const QWidget* w) { return AppTheme::accentText(w, accent); };
    }
    [[nodiscard]] bool dismissOffered() const
    {
        return m_card.isDismissible() && bool(params().onDismiss);
    }
    [[nodiscard]] bool offersControls() const;
    // A callback that reaches the tile's current parameters while the tile lives.
    template <typename F> [[nodiscard]] std::function<void()> call(F action) const
    {
        QPointer<WidgetTile> guard = m_guard;
        return [guard, action] {
            if (guard) {
                action(guard.data());
            }
        };
    }

    QWidget* buildSmall();
    QWidget* buildRich();
    QWidget* controlsRow();
    QWidget* header();
    QList<QWidget*> dataPieces();
    QWidget* visual(const HomeWidgetPreviewVisual& visual);
    QWidget* statGrid(const HomeWidgetPreviewVisual& visual);
    QWidget* streamPoster(const HomeWidgetPreviewVisual& visual);
    QWidget* playbar(const HomeWidgetPlaybar& playbar);
    QWidget* progressStrip(const HomeWidgetPreviewItem& item);
    QWidget* previewRow(const HomeWidgetPreviewItem& item);
    // The rows of one decision section, each opening its sheet through the tile.
    QWidget* decisionSection(const QString& heading, const QString& keyPrefix,
                             const QList<HomeWidgetPreviewItem>& items,
                             const QSet<QString>& handled, bool captures);
    QWidget* previewRow(const HomeWidgetPreviewItem& item, std::function<void()> onTap,
                        const QString& objectName);
    QWidget* leading(const HomeWidgetPreviewItem& item);
    QWidget* trailingGlyph(const QString& icon);
    QWidget* expansion(const WidgetItemExpansion& expansion);
    QWidget* footer(qint64 notShown);
    QWidget* analysisZone(const HomeWidgetAnalysis& analysis, bool withLabel);
    QWidget* suggestions(const QList<SuggestedAction>& actions);
    QWidget* suggestionTile(const SuggestedAction& action);
    QWidget* sectionHeader(int index, const QString& title, const std::optional<QString>& summary,
                           std::optional<QColor> tint, bool open, double fromAngle, double toAngle);

    WidgetTile* m_tile;
    QPointer<WidgetTile> m_guard;
    HomeWidget m_card;
    QColor m_accent;
    QList<HomeWidgetPreviewItem> m_rows;
    qint64 m_notShown = 0;
};

bool WidgetTileBuilder::offersControls() const
{
    const auto& p = params();
    return dismissOffered() || p.onSizeChange || p.onRefresh || p.onToggleSticky ||
           m_tile->m_settings || p.onReorderDashboard || p.onOpenWidgetCatalog || p.makeDragHandle;
}

QWidget* WidgetTileBuilder::build()
{
    WidgetTile* tile = m_tile;
    tile->m_shownRowIds.clear();
    tile->m_footer.reset();
    tile->m_smallLine.clear();
    tile->m_sectionTitles.clear();
    tile->m_drawnVisual.reset();
    tile->m_showsPlaybar = false;
    tile->m_showsStrip = false;
    tile->m_showsAnalysis = false;
    tile->m_suggestionCount = 0;
    tile->m_moreButton = nullptr;
    // Settings of the card's instance.
    tile->m_settings.reset();
    const ordered_json& meta = m_card.metadata();
    if (const auto id = JsonRead::lenientText(meta, "widgetInstanceId"); id && !id->isEmpty()) {
        WidgetTileSettings settings;
        settings.instanceId = *id;
        settings.synthesisFocus = JsonRead::lenientText(meta, "synthesisFocus");
        settings.actionPolicy = JsonRead::lenientText(meta, "actionPolicy");
        if (const ordered_json* subject = JsonRead::lenientObject(meta, "subject")) {
            const auto subjectId = JsonRead::lenientText(*subject, "id");
            const auto name = JsonRead::lenientText(*subject, "name");
            if (subjectId && !subjectId->isEmpty() && name) {
                settings.subject = std::make_pair(*subjectId, *name);
            }
        }
        tile->m_settings = settings;
    }
    try {
        tile->m_choice = HomeTileRules::chooseBody(m_card, params().size, params().maxItems);
    } catch (const std::exception& error) {
        consolePrint(lcDash(), QStringLiteral("[WidgetTile] preview of ") + m_card.id() +
                                   QStringLiteral(" unreadable: ") +
                                   QString::fromUtf8(error.what()));
        tile->m_choice = {};
    }
    if (tile->m_choice.body == HomeTileRules::TileBody::rich) {
        try {
            return buildRich();
        } catch (const std::exception& error) {
            consolePrint(lcDash(), QStringLiteral("[WidgetTile] rich body of ") + m_card.id() +
                                       QStringLiteral(" failed: ") +
                                       QString::fromUtf8(error.what()));
            tile->m_choice = {};
        }
    }
    return buildSmall();
}

QWidget* WidgetTileBuilder::controlsRow()
{
    using namespace TileParts;
    if (!offersControls()) {
        return nullptr;
    }
    auto* holder = new QWidget;
    auto* layout = row(holder, 0, 0, 0, 0, 8);
    const auto& p = params();
    if (p.makeDragHandle) {
        if (QWidget* handle = p.makeDragHandle()) {
            layout->addWidget(handle);
        }
    }
    if (m_tile->m_settings) {
        auto* tune =
            new TopBarIconButton(AppIcons::slidersHorizontal, QStringLiteral("Tune this widget"),
                                 m_tile, [tile = m_tile] {
                                     if (!tile->m_settings) {
                                         return;
                                     }
                                     if (tile->m_params.openSettings) {
                                         tile->m_params.openSettings(*tile->m_settings);
                                         return;
                                     }
                                     const WidgetTileSettings s = *tile->m_settings;
                                     WidgetSettingsSheet::Params sheet;
                                     sheet.widgetInstanceId = s.instanceId;
                                     sheet.synthesisFocus = s.synthesisFocus;
                                     sheet.actionPolicy = s.actionPolicy;
                                     if (s.subject) {
                                         sheet.subject = WidgetSettingsSheet::Subject{
                                             s.subject->first, s.subject->second};
                                     }
                                     const QWidget* window = tile->window();
                                     if (window && window->width() >= 600) {
                                         WidgetSettingsSheet::showOnDesktop(tile, sheet);
                                     } else {
                                         WidgetSettingsSheet::showOnMobile(tile, sheet);
                                     }
                                 });
        tune->setIconColor(faded(kTertiary, 0.55));
        layout->addWidget(tune);
    }
    if (p.onSizeChange || p.onRefresh || p.onToggleSticky || dismissOffered() ||
        p.onReorderDashboard || p.onOpenWidgetCatalog) {
        auto* more = new TopBarIconButton(AppIcons::moreHorizontal, QStringLiteral("More options"),
                                          m_tile, [tile = m_tile] { tile->openMoreMenu(); });
        more->setIconColor(faded(kTertiary, 0.55));
        layout->addWidget(more);
        m_tile->m_moreButton = more;
    }
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return holder;
}

QWidget* WidgetTileBuilder::buildSmall()
{
    using namespace TileParts;
    auto* card = new ElegantCard;
    card->setRadius(16);
    card->setPadding(QMarginsF(0, 4, 0, 4));
    card->setAccessibleName(m_card.title());
    if (params().onTap) {
        card->setOnTap(call([](WidgetTile* tile) {
            if (tile->m_params.onTap) {
                tile->m_params.onTap();
            }
        }));
    }
    auto* content = new QWidget;
    auto* layout = row(content, 16, 12, 40, 12, 12);
    layout->addWidget(iconBox(m_card, 10), 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* textColumn = column(texts, 0, 0, 0, 0, 6);
    textColumn->addWidget(text(m_card.title(), TextStyles::tileTitle, kPrimary));
    bool renderable = false;
    try {
        renderable = HomeWidgetPreview::hasRenderableContent(m_card);
    } catch (const std::exception&) {
        renderable = false;
    }
    if (m_card.subtitle() || !renderable) {
        m_tile->m_smallLine =
            m_card.subtitle().value_or(QStringLiteral("Nothing to report right now."));
        textColumn->addWidget(
            text(m_tile->m_smallLine, TextStyles::menuLabel.withHeight(1.35), kSecondary));
    }
    textColumn->addStretch();
    layout->addWidget(texts, 1);
    card->setChild(content);
    if (QWidget* controls = controlsRow()) {
        // Laid over the card's top right corner, 12 in from the top and the right.
        controls->setParent(card);
        auto place = [card, controls] {
            controls->adjustSize();
            controls->move(card->width() - controls->width() - ZoomScope::pxi(card, 12),
                           ZoomScope::pxi(card, 12));
            controls->raise();
        };
        struct Placer final : QObject {
            std::function<void()> place;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
                    place();
                }
                return false;
            }
        };
        auto* placer = new Placer;
        placer->setParent(card);
        placer->place = place;
        card->installEventFilter(placer);
        place();
    }
    return card;
}

QWidget* WidgetTileBuilder::header()
{
    using namespace TileParts;
    auto* surface = new InkTapSurface;
    surface->setAccessibleName(m_card.title());
    if (params().onTap) {
        surface->setOnTap(call([](WidgetTile* tile) {
            if (tile->m_params.onTap) {
                tile->m_params.onTap();
            }
        }));
    }
    auto* layout = row(surface, 16, 16, 12, 12, 12);
    layout->addWidget(iconBox(m_card, 8));
    layout->addWidget(text(m_card.title(), TextStyles::tileTitle, kPrimary), 1);
    if (QWidget* controls = controlsRow()) {
        layout->addWidget(controls, 0, Qt::AlignVCenter);
    }
    return surface;
}

QWidget* WidgetTileBuilder::buildRich()
{
    using namespace TileParts;
    const auto shown =
        HomeTileRules::shownRows(HomeWidgetPreview::previewItems(m_card), m_tile->m_choice.rowLimit,
                                 HomeWidgetPreview::previewRemainder(m_card));
    m_rows = shown.rows;
    m_notShown = shown.notShown;
    for (const auto& item : m_rows) {
        m_tile->m_shownRowIds.append(item.id());
    }
    auto* card = new ElegantCard;
    card->setRadius(16);
    card->setPadding(QMarginsF(0, 0, 0, 4));
    card->setAccessibleName(m_card.title());
    auto* body = new QWidget;
    auto* layout = column(body, 0, 0, 0, 0, 0);
    layout->addWidget(header());
    const QList<QWidget*> pieces = dataPieces();
    const std::optional<HomeWidgetAnalysis> analysis = HomeWidgetPreview::analysis(m_card);
    const bool hasAnalysis = HomeTileRules::analysisHasContent(analysis);
    const std::optional<ActionQueue> queue = HomeWidgetPreview::actionQueue(m_card);
    const QList<SuggestedAction> actions = HomeWidgetPreview::suggestedActions(m_card);
    const bool queueProposal = queue && queue->hasRenderableContent();
    const bool suggestionProposal = !queueProposal && !actions.isEmpty();
    auto proposal = [&]() -> QWidget* {
        if (queueProposal) {
            return m_tile->queueCardFor(*queue);
        }
        return suggestionProposal ? suggestions(actions) : nullptr;
    };
    if (!params().sectioned) {
        for (QWidget* piece : pieces) {
            layout->addWidget(piece);
        }
        if (params().fillHeight && (hasAnalysis || queueProposal || suggestionProposal)) {
            layout->addStretch(1);
        }
        if (hasAnalysis) {
            layout->addWidget(analysisZone(*analysis, true));
            m_tile->m_showsAnalysis = true;
        }
        if (QWidget* next = proposal()) {
            layout->addWidget(next);
        }
        if (!params().fillHeight) {
            layout->addStretch(0);
        }
    } else {
        struct Section {
            QString title;
            QWidget* body;
            std::optional<QString> summary;
            std::optional<QColor> tint;
        };
        QList<Section> sections;
        if (!pieces.isEmpty()) {
            auto* data = new QWidget;
            auto* dataColumn = column(data, 0, 0, 0, 0, 0);
            for (QWidget* piece : pieces) {
                dataColumn->addWidget(piece);
            }
            const int count = static_cast<int>(
                m_rows.size() + HomeWidgetPreview::pendingMemoryCaptures(m_card).size() +
                HomeWidgetPreview::trackingHealth(m_card).size());
            sections.append(
                {QStringLiteral("The data"), data, HomeTileRules::itemCountSummary(count), {}});
        }
        if (hasAnalysis) {
            const QString headline = analysis->headline.value_or(QString()).trimmed();
            sections.append({QStringLiteral("What I am seeing"), analysisZone(*analysis, false),
                             headline.isEmpty() ? analysis->bullets.value(0) : headline,
                             HomeTileColours::analysisTint()});
            m_tile->m_showsAnalysis = true;
        }
        if (queueProposal || suggestionProposal) {
            std::optional<QString> summary;
            if (queueProposal) {
                summary = queue->items.isEmpty()
                              ? std::optional<QString>(queue->synthesisOnEmpty.trimmed())
                              : QString::number(queue->items.size()) + QStringLiteral(" to review");
                if (summary && summary->isEmpty()) {
                    summary.reset();
                }
            } else {
                summary = HomeTileRules::suggestionsSummary(actions);
            }
            QWidget* next = proposal();
            sections.append({QStringLiteral("What I would do next"), next ? next : new QWidget,
                             summary, HomeTileColours::suggestionTint()});
        }
        m_tile->m_openSection = HomeTileRules::sectionAfterRebuild(
            m_tile->m_openSection, static_cast<int>(sections.size()));
        // After a tap, the bodies and chevrons move on from where the last build left them.
        const std::optional<WidgetTile::SectionMotion>& motion = m_tile->m_sectionMotion;
        auto* group = new TileSectionGroup(params().fillHeight, static_cast<int>(sections.size()));
        auto* groupLayout = column(group, 0, 0, 0, 0, 0);
        for (int i = 0; i < sections.size(); ++i) {
            const Section& section = sections.at(i);
            m_tile->m_sectionTitles.append(section.title);
            if (i > 0) {
                groupLayout->addWidget(new ElegantDivider(QMarginsF(), 0.04));
            }
            const bool open = m_tile->m_openSection == i;
            const double toFactor = open ? 1.0 : 0.0;
            const double toAngle = open ? 180.0 : 0.0;
            const double fromFactor = motion ? motion->factors.value(i, 0.0) : toFactor;
            const double fromAngle = motion ? motion->angles.value(i, toAngle) : toAngle;
            groupLayout->addWidget(sectionHeader(i, section.title, section.summary, section.tint,
                                                 open, fromAngle, toAngle));
            if (open || fromFactor > 0) {
                auto* body = new TileSectionBody(section.body, fromFactor, toFactor);
                body->setObjectName(QStringLiteral("section-body:") + QString::number(i));
                groupLayout->addWidget(body);
                group->addBody(body);
            } else if (section.body == m_tile->m_queueCard) {
                // Folded away but kept, with what the user did in it.
                section.body->setParent(nullptr);
            } else {
                section.body->deleteLater();
            }
            if (i == 0) {
                groupLayout->addStretch(1);
            }
        }
        layout->addWidget(group, 1);
    }
    card->setChild(body);
    return card;
}

QWidget* WidgetTileBuilder::sectionHeader(int index, const QString& title,
                                          const std::optional<QString>& summary,
                                          std::optional<QColor> tint, bool open, double fromAngle,
                                          double toAngle)
{
    using namespace TileParts;
    auto* surface = new InkTapSurface;
    surface->setAccessibleName(title);
    surface->setOnTap(call([index](WidgetTile* tile) { tile->tapSection(index); }));
    auto* fill = new FilledBlock(fixed(tint.value_or(QColor(Qt::transparent))));
    auto* outer = row(surface, 0, 0, 0, 0);
    outer->addWidget(fill);
    auto* layout = row(fill, 16, 12, 16, 12, 8);
    auto* texts = new QWidget;
    auto* textColumn = column(texts, 0, 0, 0, 0, 2);
    textColumn->addWidget(new ElegantSectionLabel(title));
    if (!open && summary && !summary->trimmed().isEmpty()) {
        textColumn->addWidget(text(*summary, TextStyles::captionTight, kSecondary));
    }
    layout->addWidget(texts, 1);
    // Points down when closed and turns half a turn as the section opens.
    auto* chevron = new TurningChevron(AppIcons::chevronDown, 18, kTertiary, fromAngle, toAngle,
                                       kChevronTurnMs);
    chevron->setObjectName(QStringLiteral("section-chevron:") + QString::number(index));
    layout->addWidget(chevron);
    return surface;
}

QList<QWidget*> WidgetTileBuilder::dataPieces()
{
    using namespace TileParts;
    QList<QWidget*> pieces;
    const auto& audio = params().audioState;
    if (const auto bar = HomeWidgetPreview::playbar(m_card); bar && audio) {
        pieces.append(playbar(*bar));
        m_tile->m_showsPlaybar = true;
    }
    if (m_tile->m_choice.showVisual) {
        if (const auto v = HomeWidgetPreview::previewVisual(m_card)) {
            if (QWidget* drawn = visual(*v)) {
                pieces.append(drawn);
                m_tile->m_drawnVisual = v->kind;
            }
        }
    }
    if (audio && audio->playingItemId) {
        for (const auto& item : m_rows) {
            if (item.id() == *audio->playingItemId) {
                pieces.append(progressStrip(item));
                m_tile->m_showsStrip = true;
                break;
            }
        }
    }
    if (const auto captures = HomeWidgetPreview::pendingMemoryCaptures(m_card);
        !captures.isEmpty()) {
        if (QWidget* section = decisionSection(QStringLiteral("From our chats — keep these?"),
                                               QStringLiteral("memory-review-"), captures,
                                               m_tile->m_handledCaptures, true)) {
            pieces.append(section);
        }
    }
    if (const auto trackers = HomeWidgetPreview::trackingHealth(m_card); !trackers.isEmpty()) {
        if (QWidget* section = decisionSection(QStringLiteral("Tracking Health"),
                                               QStringLiteral("tracking-health-"), trackers,
                                               m_tile->m_handledTrackers, false)) {
            pieces.append(section);
        }
    }
    for (const auto& item : m_rows) {
        pieces.append(previewRow(item));
    }
    if (m_notShown > 0) {
        pieces.append(footer(m_notShown));
        m_tile->m_footer = HomeTileRules::footerText(m_notShown);
    }
    return pieces;
}

QWidget* WidgetTileBuilder::visual(const HomeWidgetPreviewVisual& v)
{
    auto inset = [](QWidget* child, double l, double t, double r, double b) {
        auto* holder = new QWidget;
        TileParts::column(holder, l, t, r, b)->addWidget(child);
        return holder;
    };
    const QColor accent = AppTheme::accentText(m_tile, m_accent);
    switch (v.kind) {
    case WidgetVisualKind::sparkline:
        if (v.series.size() >= 2) {
            return inset(new MiniChart(v.series, accent, 64), 16, 4, 16, 12);
        }
        return nullptr;
    case WidgetVisualKind::multiLine:
        if (!v.multiSeries.isEmpty() && v.xAxisLabels && v.xAxisLabels->size() >= 2) {
            return inset(new TrendChart(v.multiSeries, *v.xAxisLabels, 120), 16, 4, 16, 12);
        }
        return nullptr;
    case WidgetVisualKind::donut:
        return nullptr;
    case WidgetVisualKind::bars:
        if ((!v.series.isEmpty() || !v.multiSeries.isEmpty()) && v.labels && !v.labels->isEmpty()) {
            return inset(new BarBreakdownChart({*v.labels, v.series, v.multiSeries, v.valueLabels},
                                               accent, 168),
                         16, 8, 16, 12);
        }
        return nullptr;
    case WidgetVisualKind::stream:
        if (v.embedUrl && !v.embedUrl->isEmpty()) {
            return inset(streamPoster(v), 16, 4, 16, 12);
        }
        return nullptr;
    case WidgetVisualKind::statGrid:
        if (!v.stats.isEmpty()) {
            return inset(statGrid(v), 16, 8, 16, 12);
        }
        return nullptr;
    }
    return nullptr;
}

QWidget* WidgetTileBuilder::statGrid(const HomeWidgetPreviewVisual& v)
{
    using namespace TileParts;
    auto* grid = new QWidget;
    auto* rows = column(grid, 0, 0, 0, 0, 8);
    const Colour badgeAccent = accentText();
    for (const QList<int>& cells : HomeTileRules::statGridRows(static_cast<int>(v.stats.size()))) {
        auto* line = new QWidget;
        auto* lineLayout = row(line, 0, 0, 0, 0, 8);
        for (const int index : cells) {
            const HomeWidgetStat stat = v.stats.at(index);
            auto* cell =
                new FilledBlock([](const QWidget* w) { return AppTheme::bgCard(w); }, {}, 6);
            cell->setAccessibleName(stat.label);
            auto* cellLayout = column(cell, 12, 12, 12, 12, 2);
            const PreviewTone tone = stat.tone;
            cellLayout->addWidget(
                text(stat.value, TextStyles::displayMedium.withSize(25).withHeight(1.05),
                     [tone](const QWidget* w) { return HomeTileColours::statValue(w, tone); }));
            auto* label = new ClampedTextLabel(stat.label, TextStyles::captionTight.withWeight(300),
                                               kSecondary, 2);
            cellLayout->addWidget(label);
            if (stat.delta && !stat.delta->isEmpty()) {
                auto* badge = new FilledBlock(
                    [tone, badgeAccent](const QWidget* w) {
                        return HomeTileColours::statBadge(tone, badgeAccent(w));
                    },
                    {}, 4);
                row(badge, 6, 2, 6, 2)
                    ->addWidget(fitted(*stat.delta,
                                       TextStyles::badgeLabel.withSize(11).withSpacing(0),
                                       fixed(HomeTileColours::onAccent())));
                badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
                cellLayout->addSpacing(ZoomScope::pxi(cell, 4));
                cellLayout->addWidget(badge, 0, Qt::AlignLeft);
            }
            // A hairline border around the cell.
            struct Hairline final : QObject {
                bool eventFilter(QObject* watched, QEvent* event) override
                {
                    if (event->type() == QEvent::Paint) {
                        auto* w = static_cast<QWidget*>(watched);
                        QPainter p(w);
                        p.setRenderHint(QPainter::Antialiasing);
                        p.setPen(QPen(AppTheme::bdrHairline(w), 1));
                        p.setBrush(Qt::NoBrush);
                        p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                          ZoomScope::px(w, 6), ZoomScope::px(w, 6));
                    }
                    return false;
                }
            };
            auto* hairline = new Hairline;
            hairline->setParent(cell);
            lineLayout->addWidget(cell, 1);
            cell->installEventFilter(hairline);
        }
        rows->addWidget(line);
    }
    return grid;
}

QWidget* WidgetTileBuilder::streamPoster(const HomeWidgetPreviewVisual& v)
{
    using namespace TileParts;
    const QColor accent = AppTheme::accentText(m_tile, m_accent);
    const QString embed = *v.embedUrl;
    // The area keeps 16:9 of its width.
    class Poster final : public InkTapSurface {
    public:
        explicit Poster(QColor accent)
            : m_accent(std::move(accent))
        {
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            setFixedHeight(180);
        }

    protected:
        // The poster's own layers make it a widget with a layout, whose height for a width its
        // parents would read from that layout: the height follows the width here instead.
        void resizeEvent(QResizeEvent* event) override
        {
            InkTapSurface::resizeEvent(event);
            const int height = width() * 9 / 16;
            if (height > 0 && minimumHeight() != height) {
                setFixedHeight(height);
            }
        }
        void paintBackground(QPainter& p, const QPainterPath& outline) override
        {
            QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
            QColor from = m_accent;
            from.setAlphaF(0.25);
            QColor to = m_accent;
            to.setAlphaF(0.10);
            gradient.setColorAt(0, from);
            gradient.setColorAt(1, to);
            p.fillPath(outline, gradient);
            QColor glyph = HomeTileColours::onAccent();
            glyph.setAlphaF(0.6);
            const double s = ZoomScope::px(this, 48);
            AppIcons::paint(p, QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s),
                            AppIcons::video, glyph);
        }

    private:
        QColor m_accent;
    };
    class PosterShade final : public QWidget {
    public:
        explicit PosterShade(QColor accent)
            : m_accent(std::move(accent))
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient shade(0, 0, 0, height());
            QColor bottom = HomeTileColours::shade();
            bottom.setAlphaF(0.55);
            shade.setColorAt(0, QColor(Qt::transparent));
            shade.setColorAt(1, bottom);
            QPainterPath clip;
            clip.addRoundedRect(rect(), ZoomScope::px(this, 6), ZoomScope::px(this, 6));
            p.fillPath(clip, shade);
            const double badge = ZoomScope::px(this, 48);
            QColor white = HomeTileColours::onAccent();
            white.setAlphaF(0.85);
            p.setPen(Qt::NoPen);
            p.setBrush(white);
            const QRectF circle(width() / 2.0 - badge / 2, height() / 2.0 - badge / 2, badge,
                                badge);
            p.drawEllipse(circle);
            const double glyph = ZoomScope::px(this, 32);
            AppIcons::paint(p,
                            QRectF(circle.center().x() - glyph / 2, circle.center().y() - glyph / 2,
                                   glyph, glyph),
                            AppIcons::play, m_accent);
        }

    private:
        QColor m_accent;
    };
    auto* holder = new QWidget;
    auto* layout = column(holder, 0, 0, 0, 0, 8);
    auto* poster = new Poster(accent);
    poster->setRadius(CornerRadii::all(6));
    poster->setAccessibleName(QStringLiteral("Open live stream"));
    QPointer<WidgetTile> guard = m_guard;
    poster->setOnTap([guard, embed] {
        if (!guard) {
            return;
        }
        const QUrl url(embed, QUrl::StrictMode);
        // Only web addresses leave the program.
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
            consolePrint(lcDash(), QStringLiteral("[WidgetTile] stream link refused"));
            return;
        }
        if (guard->m_params.openExternal) {
            guard->m_params.openExternal(url.toString());
        } else if (ExternalLinkPolicy::checkAndLog(url.toString(), QStringLiteral("WidgetTile"))) {
            QDesktopServices::openUrl(url);
        }
    });
    auto* stack = new QGridLayout(poster);
    stack->setContentsMargins(0, 0, 0, 0);
    if (v.posterUrl && !v.posterUrl->isEmpty()) {
        auto* image = new RemoteImageView(*v.posterUrl, 6, false, true);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(image, 0, 0);
    }
    auto* shade = new PosterShade(accent);
    stack->addWidget(shade, 0, 0);
    if (!v.overlayMetrics.isEmpty()) {
        auto* chips = new QWidget;
        chips->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* wrap = new WrapLayout(chips, 12, 4);
        for (const auto& metric : v.overlayMetrics) {
            const PreviewTone tone = metric.tone;
            auto* chip = new FilledBlock(
                [](const QWidget*) {
                    QColor c = HomeTileColours::shade();
                    c.setAlphaF(0.55);
                    return c;
                },
                {}, 4);
            row(chip, 8, 4, 8, 4)
                ->addWidget(fitted(metric.label + QStringLiteral(": ") + metric.value,
                                   TextStyles::compactStrong.withHeight(1.2),
                                   fixed(HomeTileColours::onAccent())));
            chip->setOutline(
                [tone](const QWidget*) {
                    QColor c = HomeTileColours::streamChipBorder(tone);
                    c.setAlphaF(0.45);
                    return c;
                },
                0.5);
            wrap->addWidget(chip);
        }
        auto* bottom = new QWidget;
        bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* bottomLayout = column(bottom, 12, 12, 12, 12);
        bottomLayout->addStretch(1);
        bottomLayout->addWidget(chips);
        stack->addWidget(bottom, 0, 0);
    }
    layout->addWidget(poster);
    if (v.caption && !v.caption->isEmpty()) {
        layout->addWidget(text(*v.caption, TextStyles::menuLabel, kSecondary, true));
    }
    return holder;
}

QWidget* WidgetTileBuilder::playbar(const HomeWidgetPlaybar& bar)
{
    using namespace TileParts;
    const Colour accent = accentText();
    auto* block = new FilledBlock(
        faded(accent, 0.05), [](const QWidget* w) { return AppTheme::subtleOverlay(w, 0.06); });
    auto* layout = row(block, 12, 10, 12, 10, 12);
    const WidgetTileAudioState& audio = *params().audioState;
    const bool active = audio.isActive(bar.digestId);
    const bool loading = active && audio.isLoading;
    const bool playing = active && audio.isPlaying;
    HomeWidgetPreviewItem::Fields fields;
    fields.id = bar.digestId;
    fields.title = bar.title;
    fields.meta = std::make_shared<const ordered_json>(ordered_json{{"audioPlayable", true}});
    const HomeWidgetPreviewItem digestRow(fields);
    auto* circle = pressable(
        playing ? QStringLiteral("Pause") : QStringLiteral("Play"), QSizeF(36, 36),
        [accent, loading, playing](QPainter& p, const PaintedPressable* w) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(accent(w));
            p.drawEllipse(w->rect());
            if (!loading) {
                const double inset = ZoomScope::px(w, 9);
                AssetIconView::paintTinted(p,
                                           QRectF(w->rect()).adjusted(inset, inset, -inset, -inset),
                                           playing ? QStringLiteral("assets/icons/pause.svg")
                                                   : QStringLiteral("assets/icons/play.svg"),
                                           HomeTileColours::onAccent());
            }
            w->paintFocusRing(p, w->rect(), w->width() / 2.0);
        },
        call([digestRow](WidgetTile* tile) {
            if (tile->m_params.audioState && tile->m_params.audioState->onToggle) {
                tile->m_params.audioState->onToggle(digestRow);
            }
        }));
    if (loading) {
        auto* spinner = new IndeterminateSpinner(18, 2, circle);
        spinner->setColor(HomeTileColours::onAccent());
        spinner->move(ZoomScope::pxi(circle, 9), ZoomScope::pxi(circle, 9));
    }
    layout->addWidget(circle);
    const HomeTileRules::AudioProgress progress =
        HomeTileRules::audioProgress(audio.positionMs, audio.durationMs);
    if (active && progress.length > 0) {
        auto* line = new QWidget;
        auto* lineLayout = row(line, 0, 0, 0, 0, 8);
        lineLayout->addWidget(fitted(HomeTileRules::formatDuration(progress.position),
                                     TextStyles::caption.withHeight(1.2), kTertiary));
        const double fraction = double(progress.position) / double(progress.length);
        auto* barBox = new QWidget;
        barBox->setFixedHeight(ZoomScope::pxi(barBox, 3));
        barBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        struct BarPaint final : QObject {
            Colour accent;
            double fraction = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) {
                    auto* w = static_cast<QWidget*>(watched);
                    QPainter p(w);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setPen(Qt::NoPen);
                    QColor track = accent(w);
                    track.setAlphaF(0.15);
                    const double r = ZoomScope::px(w, 2);
                    p.setBrush(track);
                    p.drawRoundedRect(w->rect(), r, r);
                    p.setBrush(accent(w));
                    p.drawRoundedRect(QRectF(0, 0, w->width() * fraction, w->height()), r, r);
                }
                return false;
            }
        };
        auto* paint = new BarPaint;
        paint->accent = accent;
        paint->fraction = fraction;
        paint->setParent(barBox);
        barBox->installEventFilter(paint);
        lineLayout->addWidget(barBox, 1);
        lineLayout->addWidget(fitted(HomeTileRules::formatDuration(progress.length),
                                     TextStyles::caption.withHeight(1.2), kTertiary));
        layout->addWidget(line, 1);
    } else {
        auto* read = new InkTapSurface;
        read->setRadius(CornerRadii::all(8));
        read->setAccessibleName(HomeTileRules::playbarReadText(bar));
        auto* readLayout = row(read, 4, 4, 4, 4, 6);
        readLayout->addWidget(text(HomeTileRules::playbarReadText(bar),
                                   TextStyles::stepTitle.withHeight(1.3), kPrimary),
                              1);
        readLayout->addWidget(new LineIconView(AppIcons::chevronRight, 14, kTertiary));
        if (params().onOpenRoute) {
            const QString route = QStringLiteral("/digest/") + bar.digestId;
            read->setOnTap(call([route](WidgetTile* tile) {
                if (tile->m_params.onOpenRoute) {
                    tile->m_params.onOpenRoute(route);
                }
            }));
        }
        layout->addWidget(read, 1);
    }
    return block;
}

QWidget* WidgetTileBuilder::progressStrip(const HomeWidgetPreviewItem& item)
{
    using namespace TileParts;
    auto* block =
        new FilledBlock([](const QWidget* w) { return AppTheme::subtleOverlay(w, 0.04); });
    auto* layout = column(block, 16, 8, 16, 12, 4);
    const WidgetTileAudioState& audio = *params().audioState;
    const auto progress = HomeTileRules::audioProgress(audio.positionMs, audio.durationMs);
    auto* line = new QWidget;
    auto* lineLayout = row(line, 0, 0, 0, 0, 8);
    lineLayout->addWidget(text(item.title(), TextStyles::captionTight.withWeight(500), kSecondary),
                          1);
    lineLayout->addWidget(fitted(HomeTileRules::formatDuration(progress.position) +
                                     QStringLiteral(" / ") +
                                     HomeTileRules::formatDuration(progress.length),
                                 TextStyles::captionTight, kTertiary));
    layout->addWidget(line);
    layout->addWidget(new TileParts::SeekSlider(
        progress.length > 0 ? progress.position : 0, progress.length,
        AppTheme::accentText(m_tile, m_accent), [guard = m_guard](qint64 ms) {
            if (guard && guard->m_params.audioState && guard->m_params.audioState->onSeek) {
                guard->m_params.audioState->onSeek(ms);
            }
        }));
    return block;
}

QWidget* WidgetTileBuilder::leading(const HomeWidgetPreviewItem& item)
{
    using namespace TileParts;
    using HomeTileRules::LeadingKind;
    const HomeTileRules::PreviewLeading mark =
        HomeTileRules::resolveLeading(item, params().audioState.has_value());
    const QColor card = m_accent;
    switch (mark.kind) {
    case LeadingKind::dot: {
        const PreviewTone tone = mark.tone;
        if (mark.inCardColour) {
            return dot(fixed(card));
        }
        return dot([tone](const QWidget* w) { return HomeTileColours::tone(w, tone); });
    }
    case LeadingKind::audio: {
        const WidgetTileAudioState& audio = *params().audioState;
        const bool active = audio.isActive(item.id());
        const bool loading = active && audio.isLoading;
        const bool playing = active && audio.isPlaying;
        auto* button = pressable(
            playing ? QStringLiteral("Pause ") + item.title()
                    : QStringLiteral("Play ") + item.title(),
            QSizeF(32, 32),
            [card, loading, playing](QPainter& p, const PaintedPressable* w) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(card);
                p.drawEllipse(w->rect());
                if (!loading) {
                    const double s = ZoomScope::px(w, 18);
                    AppIcons::paint(
                        p, QRectF(w->width() / 2.0 - s / 2, w->height() / 2.0 - s / 2, s, s),
                        playing ? AppIcons::pause : AppIcons::play, HomeTileColours::onAccent());
                }
                w->paintFocusRing(p, w->rect(), w->width() / 2.0);
            },
            call([item](WidgetTile* tile) {
                if (tile->m_params.audioState && tile->m_params.audioState->onToggle) {
                    tile->m_params.audioState->onToggle(item);
                }
            }));
        if (loading) {
            auto* spinner = new IndeterminateSpinner(14, 2, button);
            spinner->setColor(HomeTileColours::onAccent());
            spinner->move(ZoomScope::pxi(button, 9), ZoomScope::pxi(button, 9));
        }
        return button;
    }
    case LeadingKind::sourceIcon: {
        const QString asset = mark.asset;
        return new PaintBox(
            QSizeF(28, 28), [card, asset](QPainter& p, const QRectF& r, const QWidget* w) {
                QColor fill = card;
                fill.setAlphaF(0.10);
                p.setPen(Qt::NoPen);
                p.setBrush(fill);
                p.drawRoundedRect(r, ZoomScope::px(w, 6), ZoomScope::px(w, 6));
                const double s = ZoomScope::px(w, 14);
                AssetIconView::paintTinted(
                    p, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), asset, card);
            });
    }
    case LeadingKind::fileBadge: {
        const QString extension = mark.extension;
        return new PaintBox(
            QSizeF(32, 32), [extension](QPainter& p, const QRectF& r, const QWidget* w) {
                p.setPen(Qt::NoPen);
                p.setBrush(AppTheme::subtleOverlay(w, 0.05));
                p.drawRoundedRect(r, ZoomScope::px(w, 6), ZoomScope::px(w, 6));
                p.setPen(AppTheme::txtSecondary(w));
                p.setFont(ZoomScope::font(w, TextStyles::badgeLabel.withSpacing(0.3)));
                p.drawText(r, Qt::AlignCenter, extension);
            });
    }
    case LeadingKind::dateChip: {
        const QColor chipAccent = HomeTileColours::dateChipAccent(mark.warmAccent);
        const QString month = HomeTileRules::monthAbbreviation(mark.month);
        const QString day = QString::number(mark.day);
        return new PaintBox(QSizeF(36, 36), [chipAccent, month, day](QPainter& p, const QRectF& r,
                                                                     const QWidget* w) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::accentBgTint(w, chipAccent));
            p.drawRoundedRect(r, ZoomScope::px(w, 6), ZoomScope::px(w, 6));
            p.setPen(AppTheme::accentText(w, chipAccent));
            const QFont small =
                ZoomScope::font(w, TextStyles::badgeLabel.withWeight(500).withHeight(1.1));
            const QFont large = ZoomScope::font(w, TextStyles::tileTitle.withHeight(1.0));
            const double h1 = QFontMetricsF(small).height();
            const double h2 = QFontMetricsF(large).height();
            const double top = r.top() + (r.height() - h1 - h2 - ZoomScope::px(w, 1)) / 2;
            p.setFont(small);
            p.drawText(QRectF(r.left(), top, r.width(), h1), Qt::AlignCenter, month);
            p.setFont(large);
            p.drawText(QRectF(r.left(), top + h1 + ZoomScope::px(w, 1), r.width(), h2),
                       Qt::AlignCenter, day);
        });
    }
    }
    return dot(fixed(card));
}

QWidget* WidgetTileBuilder::trailingGlyph(const QString& icon)
{
    using namespace TileParts;
    if (icon.startsWith(u"svg:")) {
        return new AssetIconView(icon.mid(4), 14, kTertiary);
    }
    if (const auto asset = providerIconAsset(icon.toLower())) {
        return new AssetIconView(*asset, 15, kTertiary);
    }
    if (icon == u"forum") {
        return new LineIconView(AppIcons::messagesSquare, 15, kTertiary);
    }
    if (icon == u"work") {
        return new LineIconView(AppIcons::briefcase, 15, kTertiary);
    }
    return new LineIconView(AppIcons::fileText, 15, kTertiary);
}

QWidget* WidgetTileBuilder::decisionSection(const QString& heading, const QString& keyPrefix,
                                            const QList<HomeWidgetPreviewItem>& items,
                                            const QSet<QString>& handled, bool captures)
{
    using namespace TileParts;
    QList<HomeWidgetPreviewItem> visible;
    for (const auto& item : items) {
        if (!handled.contains(item.id())) {
            visible.append(item);
        }
    }
    if (visible.isEmpty()) {
        return nullptr;
    }
    auto* section = new QWidget;
    section->setObjectName(keyPrefix + QStringLiteral("section"));
    auto* layout = column(section, 0, 0, 0, 0);
    auto* title = new QWidget;
    column(title, 16, 12, 16, 4)->addWidget(text(heading, TextStyles::smallAction, kSecondary));
    layout->addWidget(title);
    for (const auto& item : visible) {
        auto onTap = call([item, captures](WidgetTile* tile) {
            if (captures) {
                tile->reviewCapture(item);
            } else {
                tile->checkInTracker(item);
            }
        });
        layout->addWidget(previewRow(item, std::move(onTap), keyPrefix + item.id()));
    }
    return section;
}

QWidget* WidgetTileBuilder::previewRow(const HomeWidgetPreviewItem& item)
{
    std::function<void()> onTap;
    if (params().onItemTap) {
        onTap = call([item](WidgetTile* tile) {
            if (tile->m_params.onItemTap) {
                tile->m_params.onItemTap(item);
            }
        });
    }
    return previewRow(item, std::move(onTap), QStringLiteral("row:") + item.id());
}

QWidget* WidgetTileBuilder::previewRow(const HomeWidgetPreviewItem& item,
                                       std::function<void()> onTap, const QString& objectName)
{
    using namespace TileParts;
    auto* holder = new QWidget;
    holder->setObjectName(objectName);
    auto* outer = column(holder, 0, 0, 0, 0);
    auto* line = new InkTapSurface;
    line->setAccessibleName(item.title());
    if (onTap) {
        line->setOnTap(std::move(onTap));
    }
    auto* layout = row(line, 16, 8, 16, 8, 0);
    layout->addWidget(leading(item), 0, Qt::AlignVCenter);
    layout->addSpacing(ZoomScope::pxi(line, 12));
    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* textColumn = column(texts, 0, 0, 0, 0, 2);
    textColumn->addWidget(text(item.title(), TextStyles::menuLabel.withHeight(1.35), kPrimary));
    if (item.subtitle()) {
        textColumn->addWidget(text(*item.subtitle(), TextStyles::captionTight, kSecondary));
    }
    layout->addWidget(texts, 1);
    if (item.marker() && item.icon()) {
        layout->addSpacing(ZoomScope::pxi(line, 8));
        layout->addWidget(trailingGlyph(*item.icon()), 0, Qt::AlignVCenter);
    }
    if (item.trailing()) {
        const QString value = HomeTileRules::formatTrailing(*item.trailing(), Timestamp::now());
        if (!value.isEmpty()) {
            const PreviewTone tone = item.trailing()->tone;
            layout->addSpacing(ZoomScope::pxi(line, 8));
            layout->addWidget(
                fitted(value, TextStyles::captionTight.withWeight(500),
                       [tone](const QWidget* w) { return HomeTileColours::tone(w, tone); }),
                0, Qt::AlignVCenter);
        }
    }
    const bool hasBlocks = item.expansion() && !item.expansion()->isEmpty();
    const bool open = m_tile->m_unfolded.contains(item.id());
    if (hasBlocks) {
        layout->addSpacing(ZoomScope::pxi(line, 4));
        const QString id = item.id();
        layout->addWidget(
            chevron(open ? QStringLiteral("Hide details") : QStringLiteral("Show details"), open,
                    call([id](WidgetTile* tile) { tile->toggleRow(id); })));
    }
    outer->addWidget(line);
    if (hasBlocks && open) {
        QWidget* detail = expansion(*item.expansion());
        outer->addWidget(detail);
        if (m_tile->m_justUnfolded == item.id()) {
            Motion::fadeIn(detail, kAccordionMs, QEasingCurve::Linear);
        }
    }
    return holder;
}

QWidget* WidgetTileBuilder::expansion(const WidgetItemExpansion& detail)
{
    using namespace TileParts;
    auto* block =
        new FilledBlock([](const QWidget* w) { return AppTheme::subtleOverlay(w, 0.03); });
    auto* layout = column(block, 34, 8, 16, 12, 12);
    const QColor card = m_accent;
    const TextStyle labelStyle{11, 600, 0.4, 1.2};
    for (const auto& one : detail.blocks) {
        if (const auto* textBlock = dynamic_cast<const TextDetailBlock*>(one.get())) {
            auto* piece = new QWidget;
            auto* column = TileParts::column(piece, 0, 0, 0, 0, 3);
            if (textBlock->label()) {
                column->addWidget(text(textBlock->label()->toUpper(), labelStyle, kTertiary));
            }
            column->addWidget(text(textBlock->value(), TextStyles::caption, kSecondary, true));
            layout->addWidget(piece);
        } else if (const auto* meter = dynamic_cast<const MeterDetailBlock*>(one.get())) {
            auto* piece = new QWidget;
            auto* column = TileParts::column(piece, 0, 0, 0, 0, 4);
            auto* head = new QWidget;
            auto* headLayout = row(head, 0, 0, 0, 0, 8);
            const PreviewTone tone = meter->tone();
            const Colour toneColour = [tone](const QWidget* w) {
                return HomeTileColours::tone(w, tone);
            };
            headLayout->addWidget(text(meter->label().toUpper(), labelStyle, kTertiary), 1);
            headLayout->addWidget(fitted(HomeTileRules::meterPercentText(meter->value()),
                                         TextStyles::caption.withWeight(600).withHeight(1.2),
                                         toneColour));
            column->addWidget(head);
            const double fraction = HomeTileRules::meterFraction(meter->value());
            auto* bar =
                new PaintBox(QSizeF(1, 4), [fraction, toneColour](QPainter& p, const QRectF& r,
                                                                  const QWidget* w) {
                    const double radius = ZoomScope::px(w, 2);
                    p.setPen(Qt::NoPen);
                    p.setBrush(AppTheme::subtleOverlay(w, 0.10));
                    p.drawRoundedRect(r, radius, radius);
                    p.setBrush(toneColour(w));
                    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * fraction, r.height()),
                                      radius, radius);
                });
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            column->addWidget(bar);
            layout->addWidget(piece);
        } else if (const auto* rows = dynamic_cast<const RowsDetailBlock*>(one.get())) {
            auto* piece = new QWidget;
            auto* column = TileParts::column(piece, 0, 0, 0, 0, 8);
            for (const WidgetDetailRow& detailRow : rows->items()) {
                auto* line = new QWidget;
                auto* lineLayout = row(line, 0, 0, 0, 0, 8);
                QWidget* mark = nullptr;
                if (detailRow.marker) {
                    const PreviewTone tone = detailRow.marker->tone;
                    mark = dot([tone](const QWidget* w) { return HomeTileColours::tone(w, tone); });
                } else if (detailRow.icon && detailRow.icon->startsWith(u"svg:")) {
                    mark = new AssetIconView(detailRow.icon->mid(4), 16, kTertiary);
                } else {
                    mark = dot(fixed(card));
                }
                lineLayout->addWidget(mark, 0, Qt::AlignTop);
                auto* texts = new QWidget;
                auto* textColumn = TileParts::column(texts, 0, 0, 0, 0, 2);
                textColumn->addWidget(
                    new ClampedTextLabel(detailRow.title, TextStyles::captionTight, kPrimary, 2));
                if (detailRow.subtitle) {
                    textColumn->addWidget(
                        text(*detailRow.subtitle, TextStyles::captionTight, kTertiary));
                }
                lineLayout->addWidget(texts, 1);
                column->addWidget(line);
            }
            layout->addWidget(piece);
        }
    }
    return block;
}

QWidget* WidgetTileBuilder::footer(qint64 notShown)
{
    using namespace TileParts;
    const QString label = HomeTileRules::footerText(notShown);
    auto* surface = new InkTapSurface;
    surface->setAccessibleName(label);
    auto* layout = row(surface, 16, 12, 16, 12, 4);
    layout->addStretch(1);
    if (params().onTap) {
        surface->setOnTap(call([](WidgetTile* tile) {
            if (tile->m_params.onTap) {
                tile->m_params.onTap();
            }
        }));
        layout->addWidget(text(label, TextStyles::captionTight.withWeight(500), accentText()));
        layout->addWidget(new LineIconView(AppIcons::arrowRight, 12, accentText()));
    } else {
        layout->addWidget(text(label, TextStyles::captionTight, kTertiary));
    }
    layout->addStretch(1);
    for (QWidget* child : surface->findChildren<QWidget*>()) {
        child->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    return surface;
}

QWidget* WidgetTileBuilder::analysisZone(const HomeWidgetAnalysis& analysis, bool withLabel)
{
    using namespace TileParts;
    auto* block = new FilledBlock(fixed(HomeTileColours::analysisTint()));
    block->setAccessibleName(QStringLiteral("What I am seeing"));
    auto* layout = column(block, 16, 12, 16, 12, 0);
    const QString headline = analysis.headline.value_or(QString()).trimmed();
    if (withLabel) {
        layout->addWidget(new ElegantSectionLabel(QStringLiteral("What I am seeing")));
    }
    if (!headline.isEmpty()) {
        if (withLabel) {
            layout->addSpacing(ZoomScope::pxi(block, 8));
        }
        layout->addWidget(
            text(headline, TextStyles::bodyMediumTight.withSpacing(0), kPrimary, true));
    }
    const QStringList bullets = analysis.bullets.mid(0, 3);
    if (!bullets.isEmpty()) {
        layout->addSpacing(ZoomScope::pxi(block, 8));
        for (int i = 0; i < bullets.size(); ++i) {
            if (i > 0) {
                layout->addSpacing(ZoomScope::pxi(block, 6));
            }
            layout->addWidget(new ElegantBulletRow(bullets.at(i)));
        }
    }
    return block;
}

QWidget* WidgetTileBuilder::suggestionTile(const SuggestedAction& action)
{
    using namespace TileParts;
    const PreviewTone tone = action.tone;
    const Colour accent = accentText();
    const Colour colour = [tone, accent](const QWidget* w) {
        return tone == PreviewTone::neutral ? accent(w) : HomeTileColours::tone(w, tone);
    };
    auto* tile = new QWidget;
    auto* layout = row(tile, 16, 8, 12, 8, 8);
    auto* glyph = new LineIconView(AppIcons::lightbulb, 14, colour);
    glyph->setTopPadding(2);
    layout->addWidget(glyph, 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* textColumn = column(texts, 0, 0, 0, 0, 2);
    textColumn->addWidget(
        new ClampedTextLabel(action.title, TextStyles::captionTight.withWeight(600), kPrimary, 2));
    if (action.description) {
        textColumn->addWidget(
            new ClampedTextLabel(*action.description, TextStyles::captionTight, kTertiary, 2));
    }
    layout->addWidget(texts, 1, Qt::AlignTop);
    const QString label = action.actionLabel;
    const QString route = action.route;
    auto* button = new PaintedPressable([colour, label](QPainter& p, const PaintedPressable* w) {
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(w, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(colour(w));
        p.drawRoundedRect(w->rect(), r, r);
        if (w->isPressed() || w->isHovered()) {
            QColor splash = HomeTileColours::onAccent();
            splash.setAlphaF(w->isPressed() ? 0.10 : 0.06);
            p.setBrush(splash);
            p.drawRoundedRect(w->rect(), r, r);
        }
        p.setPen(HomeTileColours::onAccent());
        p.setFont(
            ZoomScope::font(w, TextStyles::labelSmallStrong.withSpacing(0.3).withHeight(1.2)));
        p.drawText(w->rect(), Qt::AlignCenter, label);
        w->paintFocusRing(p, w->rect(), r);
    });
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    const QFontMetricsF metrics(
        ZoomScope::font(button, TextStyles::labelSmallStrong.withSpacing(0.3).withHeight(1.2)));
    button->setFixedSize(
        static_cast<int>(std::ceil(metrics.horizontalAdvance(label) + ZoomScope::px(button, 24))),
        static_cast<int>(std::ceil(metrics.height() + ZoomScope::px(button, 12))));
    QObject::connect(button, &PaintedPressable::tapped, button, call([route](WidgetTile* t) {
                         if (t->m_params.onOpenRoute) {
                             t->m_params.onOpenRoute(route);
                         }
                     }));
    layout->addWidget(button, 0, Qt::AlignTop);
    return tile;
}

QWidget* WidgetTileBuilder::suggestions(const QList<SuggestedAction>& actions)
{
    using namespace TileParts;
    m_tile->m_suggestionCount = static_cast<int>(actions.size());
    const QString key =
        QStringLiteral("suggestions-") + m_card.id() + u'-' + QString::number(actions.size());
    const bool open = m_tile->m_suggestionsOpenKey == key;
    auto* block = new FilledBlock(fixed(HomeTileColours::suggestionTint()));
    block->setAccessibleName(QStringLiteral("What I would do next"));
    auto* layout = column(block, 0, 0, 0, 0, 0);
    layout->addWidget(suggestionTile(actions.first()));
    if (actions.size() >= 2) {
        auto* toggle = new InkTapSurface;
        const QString label =
            HomeTileRules::moreSuggestionsText(static_cast<int>(actions.size() - 1));
        toggle->setAccessibleName(label);
        toggle->setOnTap(call([key](WidgetTile* tile) {
            tile->m_suggestionsOpenKey = tile->m_suggestionsOpenKey == key ? QString() : key;
            tile->rebuild();
        }));
        auto* toggleLayout = row(toggle, 16, 6, 12, 6, 8);
        toggleLayout->addWidget(text(label, TextStyles::captionTight.withWeight(500), kTertiary),
                                1);
        toggleLayout->addWidget(
            new LineIconView(open ? AppIcons::chevronUp : AppIcons::chevronDown, 18, kTertiary));
        layout->addWidget(toggle);
        if (open) {
            for (qsizetype i = 1; i < actions.size(); ++i) {
                layout->addWidget(suggestionTile(actions.at(i)));
            }
        }
    }
    return block;
}

// ---- WidgetTileSizeHeader ---------------------------------------------------------------------

namespace {
constexpr std::array<std::pair<WidgetTileSize, const char*>, 3> kTileSizeSegments{
    {{WidgetTileSize::small, "Small"},
     {WidgetTileSize::medium, "Medium"},
     {WidgetTileSize::large, "Large"}}};

int tileSizeSegmentIndex(WidgetTileSize size)
{
    for (int i = 0; i < int(kTileSizeSegments.size()); ++i) {
        if (kTileSizeSegments.at(i).first == size) {
            return i;
        }
    }
    return 0;
}
} // namespace

WidgetTileSizeHeader::WidgetTileSizeHeader(WidgetTileSize selected,
                                           std::function<void(WidgetTileSize)> onChange,
                                           QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_onChange(std::move(onChange))
    , m_move(new QVariantAnimation(this))
{
    using namespace TileParts;
    const int on = tileSizeSegmentIndex(selected);
    for (int i = 0; i < 3; ++i) {
        m_from[i] = m_to[i] = i == on ? 1.0 : 0.0;
    }
    m_move->setStartValue(0.0);
    m_move->setEndValue(1.0);
    connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        repaintSegments();
    });
    auto* layout = column(this, 12, 10, 12, 8, 6);
    layout->addWidget(text(QStringLiteral("Size"),
                           TextStyles::sectionLabel.withSize(11).withHeight(1.2),
                           faded(kTertiary, 0.7)));
    auto* pill =
        new FilledBlock([](const QWidget* w) { return AppTheme::subtleOverlay(w, 0.035); }, {}, 8);
    auto* segments = row(pill, 2, 2, 2, 2, 0);
    for (int i = 0; i < 3; ++i) {
        const auto& [size, label] = kTileSizeSegments.at(i);
        const WidgetTileSize value = size;
        const QString name = QString::fromLatin1(label);
        auto* segment =
            new PaintedPressable([this, value, name](QPainter& p, const PaintedPressable* w) {
                p.setRenderHint(QPainter::Antialiasing);
                const double shown = emphasis(value);
                const double r = ZoomScope::px(w, 6);
                if (shown > 0) {
                    QColor fill = AppTheme::bgCard(w);
                    fill.setAlphaF(fill.alphaF() * shown);
                    p.setPen(Qt::NoPen);
                    p.setBrush(fill);
                    p.drawRoundedRect(w->rect(), r, r);
                }
                QColor rest = AppTheme::txtSecondary(w);
                rest.setAlphaF(rest.alphaF() * 0.75);
                const QColor lit = HomeTileColours::dragAccent();
                const QColor colour =
                    QColor::fromRgbF(rest.redF() + (lit.redF() - rest.redF()) * shown,
                                     rest.greenF() + (lit.greenF() - rest.greenF()) * shown,
                                     rest.blueF() + (lit.blueF() - rest.blueF()) * shown,
                                     rest.alphaF() + (lit.alphaF() - rest.alphaF()) * shown);
                p.setPen(colour);
                p.setFont(ZoomScope::font(w, TextStyles::caption.withSize(12.5)
                                                 .withWeight(shown >= 0.5 ? 600 : 500)
                                                 .withHeight(1.2)));
                p.drawText(w->rect(), Qt::AlignCenter, name);
                w->paintFocusRing(p, w->rect(), r);
            });
        segment->setAccessibleName(name);
        segment->setFixedHeight(ZoomScope::pxi(segment, 26));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(segment, &PaintedPressable::tapped, this,
                         [this, value] { select(value); });
        segments->addWidget(segment, 1);
        // The soft shadow falls outside the segment's box, so a sibling beneath it draws it.
        m_shadows[i] = new ShadowUnderlay(segment, [this, value, segment] {
            BoxDecoration decoration;
            const double unit = ZoomScope::px(segment, 1.0);
            decoration.radius = CornerRadii::all(6 * unit);
            for (BoxShadow shadow : shadowOf(value)) {
                shadow.offset *= unit;
                shadow.blur *= unit;
                decoration.shadows.append(shadow);
            }
            return decoration;
        });
        m_segments[i] = segment;
    }
    layout->addWidget(pill);
}

double WidgetTileSizeHeader::emphasis(WidgetTileSize size) const
{
    const int i = tileSizeSegmentIndex(size);
    return m_from[i] + (m_to[i] - m_from[i]) * m_progress;
}

QList<BoxShadow> WidgetTileSizeHeader::shadowOf(WidgetTileSize size) const
{
    const double shown = emphasis(size);
    if (shown <= 0) {
        return {};
    }
    QColor colour = HomeTileColours::shade();
    colour.setAlphaF(0.06 * shown);
    return {BoxShadow{colour, QPointF(0, 1), 4, 0}};
}

void WidgetTileSizeHeader::select(WidgetTileSize size)
{
    if (size == m_selected) {
        return;
    }
    m_selected = size;
    // From where each segment stands now, also in the middle of a change.
    const int on = tileSizeSegmentIndex(size);
    for (int i = 0; i < 3; ++i) {
        m_from[i] = emphasis(kTileSizeSegments.at(i).first);
        m_to[i] = i == on ? 1.0 : 0.0;
    }
    m_progress = 0;
    Motion::run(m_move, 0.0, 1.0, kSelectMs, QEasingCurve::OutCubic);
    repaintSegments();
    if (m_onChange) {
        m_onChange(size);
    }
}

void WidgetTileSizeHeader::repaintSegments()
{
    for (int i = 0; i < 3; ++i) {
        if (m_segments[i]) {
            m_segments[i]->update();
        }
        if (m_shadows[i]) {
            m_shadows[i]->update();
        }
    }
}

// ---- WidgetTile -------------------------------------------------------------------------------

WidgetTile::WidgetTile(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAccessibleName(m_params.card.title());
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        applyOpacity();
    });
    rebuild();
}

WidgetTile::~WidgetTile()
{
    if (m_queueCard && !m_queueCard->parent()) {
        delete m_queueCard.data();
    }
}

bool WidgetTile::drawsSameAs(const Params& other) const
{
    const Params& a = m_params;
    const auto& ca = a.card;
    const auto& cb = other.card;
    if (ca.id() != cb.id() || ca.title() != cb.title() || ca.subtitle() != cb.subtitle() ||
        ca.color() != cb.color() || ca.icon() != cb.icon() || ca.iconAsset() != cb.iconAsset() ||
        ca.isDismissible() != cb.isDismissible() || ca.metadata() != cb.metadata()) {
        return false;
    }
    if (a.size != other.size || a.isDismissing != other.isDismissing ||
        a.isRefreshing != other.isRefreshing || a.fillHeight != other.fillHeight ||
        a.sectioned != other.sectioned || a.isSticky != other.isSticky ||
        a.maxItems != other.maxItems || bool(a.onTap) != bool(other.onTap) ||
        bool(a.onDismiss) != bool(other.onDismiss) ||
        bool(a.onSizeChange) != bool(other.onSizeChange) ||
        bool(a.onRefresh) != bool(other.onRefresh) ||
        bool(a.onToggleSticky) != bool(other.onToggleSticky) ||
        bool(a.makeDragHandle) != bool(other.makeDragHandle) ||
        bool(a.onReorderDashboard) != bool(other.onReorderDashboard) ||
        bool(a.onOpenWidgetCatalog) != bool(other.onOpenWidgetCatalog) ||
        bool(a.onItemTap) != bool(other.onItemTap) ||
        bool(a.onOpenRoute) != bool(other.onOpenRoute) ||
        a.audioState.has_value() != other.audioState.has_value()) {
        return false;
    }
    if (a.audioState && other.audioState && !a.audioState->drawsSameAs(*other.audioState)) {
        // Only tiles that hold the loaded item, or held it, draw the audio state.
        const auto touches = [this](const std::optional<QString>& id) {
            return id && (m_shownRowIds.contains(*id) || m_showsPlaybar);
        };
        if (touches(a.audioState->playingItemId) || touches(other.audioState->playingItemId)) {
            return false;
        }
    }
    return true;
}

void WidgetTile::setParams(Params params)
{
    const bool same = drawsSameAs(params);
    if (params.card.id() != m_params.card.id()) {
        m_unfolded.clear();
        m_openSection = 0;
        m_suggestionsOpenKey.clear();
    }
    m_params = std::move(params);
    if (!same) {
        rebuild();
    }
}

ActionQueueCard* WidgetTile::queueCardFor(const ActionQueue& queue)
{
    // A change in the number of items starts the card afresh.
    const QString key = m_params.card.id() + QLatin1Char('#') + QString::number(queue.items.size());
    m_queueUsed = true;
    if (m_queueCard && m_queueKey == key) {
        m_queueCard->setQueue(queue);
        return m_queueCard;
    }
    delete m_queueCard.data();
    QPointer<WidgetTile> self(this);
    m_queueCard = new ActionQueueCard(
        queue, QColor::fromRgba(m_params.card.color()),
        [self](const QString& route) {
            if (self && self->m_params.onOpenRoute) {
                self->m_params.onOpenRoute(route);
            }
        },
        m_params.requests);
    m_queueKey = key;
    return m_queueCard;
}

QCoro::Task<void> WidgetTile::reviewCapture(HomeWidgetPreviewItem item)
{
    QPointer<WidgetTile> self(this);
    const std::optional<QString> subject = MemoryReviewSheet::subjectOf(item);
    const QString content = MemoryReviewSheet::contentOf(item);
    const std::optional<MemoryReviewResult> result = co_await showMemoryReviewSheet(
        this, content, item.id(), item.title(), subject, m_params.requests);
    if (!self || !result) {
        co_return;
    }
    m_handledCaptures.insert(item.id());
    rebuild();
    if (m_params.onRefresh) {
        const auto refresh = m_params.onRefresh;
        refresh();
    }
}

QCoro::Task<void> WidgetTile::checkInTracker(HomeWidgetPreviewItem item)
{
    QPointer<WidgetTile> self(this);
    TrackingHealthSheet::Tracker tracker = TrackingHealthSheet::trackerOf(item);
    const std::optional<TrackingHealthDecision> decision = co_await showTrackingHealthSheet(
        this, tracker.lastError, tracker.severity, tracker.streamId, tracker.subtitle,
        tracker.title, m_params.requests);
    if (!self || !decision) {
        co_return;
    }
    m_handledTrackers.insert(item.id());
    rebuild();
    if (m_params.onRefresh) {
        const auto refresh = m_params.onRefresh;
        refresh();
    }
}

void WidgetTile::rebuild()
{
    ++m_buildCount;
    setAccessibleName(m_params.card.title());
    // The action-queue card keeps what the user did across rebuilds: it leaves the old body
    // first and is taken up again by the new one while the card and its item count stay.
    if (m_queueCard) {
        m_queueCard->setParent(nullptr);
    }
    m_queueUsed = false;
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    WidgetTileBuilder builder(this);
    QWidget* body = builder.build();
    if (m_queueCard && !m_queueUsed) {
        delete m_queueCard.data();
        m_queueKey.clear();
    }
    if (m_params.isRefreshing) {
        auto* stack = new QWidget;
        auto* grid = new QGridLayout(stack);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(body, 0, 0);
        grid->addWidget(new TileParts::RefreshShade(stack), 0, 0);
        body->setGraphicsEffect([] {
            auto* effect = new QGraphicsOpacityEffect;
            effect->setOpacity(0.45);
            return effect;
        }());
        body = stack;
    }
    m_body = body;
    fadeBody();
    m_layout->addWidget(body);
    updateGeometry();
}

void WidgetTile::fadeBody()
{
    // One fade for the tile's life: a rebuild while the card leaves (or comes back) carries on
    // from where the fade stands instead of starting again from full opacity.
    const double target = m_params.isDismissing ? 0.0 : 1.0;
    if (target != m_fadeTarget) {
        m_fadeTarget = target;
        Motion::run(m_fade, m_opacity, target, kFadeMs, QEasingCurve::Linear);
    }
    applyOpacity();
}

void WidgetTile::applyOpacity()
{
    if (!m_body) {
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_body->graphicsEffect());
    if (m_opacity >= 1.0) {
        // Fully shown: no effect, which would draw the body through an offscreen picture.
        if (effect && effect == m_fadeEffect) {
            m_body->setGraphicsEffect(nullptr);
        }
        return;
    }
    if (!effect || effect != m_fadeEffect) {
        effect = new QGraphicsOpacityEffect;
        m_body->setGraphicsEffect(effect);
        m_fadeEffect = effect;
    }
    effect->setOpacity(m_opacity);
}

QStringList WidgetTile::moreMenuLabels() const
{
    QStringList labels;
    if (m_params.onRefresh) {
        labels.append(QStringLiteral("Refresh widget"));
    }
    if (m_params.onReorderDashboard) {
        labels.append(QStringLiteral("Reorder dashboard"));
    }
    if (m_params.onOpenWidgetCatalog) {
        labels.append(QStringLiteral("Edit widgets"));
    }
    if (m_params.onToggleSticky) {
        labels.append(m_params.isSticky ? QStringLiteral("Unpin from dashboard")
                                        : QStringLiteral("Keep on dashboard"));
    }
    if (m_params.card.isDismissible() && m_params.onDismiss) {
        labels.append(QStringLiteral("Dismiss for now"));
        labels.append(QStringLiteral("Remove from dashboard"));
    }
    return labels;
}

void WidgetTile::chooseMoreMenuEntry(const QString& label)
{
    if (!moreMenuLabels().contains(label)) {
        return;
    }
    // Copy the callbacks first: the host may rebuild or delete the tile inside them.
    const Params p = m_params;
    if (label == u"Refresh widget") {
        p.onRefresh();
    } else if (label == u"Reorder dashboard") {
        p.onReorderDashboard();
    } else if (label == u"Edit widgets") {
        p.onOpenWidgetCatalog();
    } else if (label == u"Unpin from dashboard" || label == u"Keep on dashboard") {
        p.onToggleSticky();
    } else if (label == u"Dismiss for now") {
        p.onDismiss(false);
    } else if (label == u"Remove from dashboard") {
        p.onDismiss(true);
    }
}

void WidgetTile::openMoreMenu()
{
    if (!m_moreButton) {
        return;
    }
    QList<ElegantPopupItem> items;
    const auto add = [&items](const QString& label, const AppIcon& icon, bool destructive = false) {
        ElegantPopupItem item;
        item.value = label;
        item.label = label;
        item.icon = icon;
        item.destructive = destructive;
        items.append(item);
    };
    for (const QString& label : moreMenuLabels()) {
        if (label == u"Refresh widget") {
            add(label, AppIcons::refreshCw);
        } else if (label == u"Reorder dashboard") {
            add(label, AppIcons::gripVertical);
        } else if (label == u"Edit widgets") {
            add(label, AppIcons::pencil);
        } else if (label == u"Unpin from dashboard") {
            add(label, AppIcons::pinOff);
        } else if (label == u"Keep on dashboard") {
            add(label, AppIcons::pin);
        } else if (label == u"Dismiss for now") {
            add(label, AppIcons::eyeOff);
        } else {
            add(label, AppIcons::trash2, true);
        }
    }
    ElegantPopupOptions options;
    options.menuWidth = 240;
    if (m_params.onSizeChange) {
        QPointer<WidgetTile> guard(this);
        options.header = new WidgetTileSizeHeader(m_params.size, [guard](WidgetTileSize size) {
            if (guard && guard->m_params.onSizeChange) {
                guard->m_params.onSizeChange(size);
            }
        });
    }
    showElegantPopup(
        m_moreButton, items, this,
        [this](const QVariant& value) { chooseMoreMenuEntry(value.toString()); }, options);
}

QWidget* WidgetTile::control(const QString& accessibleName) const
{
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->accessibleName() == accessibleName && child->isVisibleTo(this)) {
            return child;
        }
    }
    return nullptr;
}

void WidgetTile::tapSection(int index)
{
    // Where the bodies and chevrons stand now, for the new build to move on from.
    SectionMotion motion;
    if (m_body) {
        for (const auto* body : m_body->findChildren<TileParts::TileSectionBody*>()) {
            const QString name = body->objectName();
            if (name.startsWith(u"section-body:") && !body->isHidden()) {
                motion.factors.insert(name.mid(13).toInt(), body->factor());
            }
        }
        for (const auto* chevron : m_body->findChildren<TileParts::TurningChevron*>()) {
            const QString name = chevron->objectName();
            if (name.startsWith(u"section-chevron:")) {
                motion.angles.insert(name.mid(16).toInt(), chevron->angle());
            }
        }
    }
    m_openSection = HomeTileRules::sectionAfterTap(m_openSection, index);
    m_sectionMotion = std::move(motion);
    rebuild();
    m_sectionMotion.reset();
}

void WidgetTile::toggleRow(const QString& rowId)
{
    if (m_unfolded.contains(rowId)) {
        m_unfolded.remove(rowId);
    } else {
        m_unfolded.insert(rowId);
        m_justUnfolded = rowId;
    }
    rebuild();
    m_justUnfolded.reset();
}
