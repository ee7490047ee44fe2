#include "pages/profile/widgets/post_insights_sheet.h"

#include "models/post_insights.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/barrier_surface.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_scroll_link.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/window_caption_metrics.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/format_utils.h"
#include "utils/responsive_utils.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace PostInsightsParts {

constexpr int kPanelWidth = 380;

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor tertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

// The right-hand panel: the full window height, kPanelWidth wide, sliding in from the right
// edge over 250 ms (ease-out) over a darkened barrier that does not close it.
class RightPanelSurface final : public BarrierSurface {
public:
    static constexpr int kSlideMs = 250;

    explicit RightPanelSurface(QWidget* content)
        : BarrierSurface(ElegantDialogSurface::kBarrier, nullptr)
        , m_panel(new QWidget(this))
    {
        setAccessibleName(QStringLiteral("Close insights"));
        setEnterMs(kSlideMs);
        m_panel->setObjectName(QStringLiteral("insightsPanel"));
        m_panel->setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(m_panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The window's caption buttons stay above every surface: the panel's own controls start
        // below their strip.
        layout->addWidget(new ScaledGap(WindowCaptionMetrics::kHeight));
        layout->addWidget(content);
    }

    [[nodiscard]] QRect cardRect() const override { return m_panel->geometry(); }

protected:
    void place() override
    {
        const int width = std::min(ZoomScope::pxi(this, kPanelWidth), this->width());
        const int x = this->width() - int(width * enterProgress());
        m_panel->setGeometry(x, 0, width, height());
    }

    void paintEvent(QPaintEvent* event) override
    {
        BarrierSurface::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(m_panel->geometry(), AppTheme::bg(this));
    }

private:
    QWidget* m_panel;
};

QWidget* metricTile(const AppIcon& icon, const QString& value, const QString& label)
{
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("engagementTile"));
    tile->setAccessibleName(label + QStringLiteral(": ") + value);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(4);
    column->addWidget(new LineIconView(icon, 18, accent), 0, Qt::AlignHCenter);
    auto* number = new StyledTextLabel(value, TextStyles::headlineSmall);
    number->setObjectName(QStringLiteral("engagementValue"));
    number->setAlignment(Qt::AlignHCenter);
    column->addWidget(number);
    auto* caption = new StyledTextLabel(label, TextStyles::caption, secondary);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    auto* box = new CleanContainer(tile);
    box->setBorderRadius(10);
    return box;
}

} // namespace PostInsightsParts

PostInsightsSheet::PostInsightsSheet(Args args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_insights(new PostInsightsController({m_args.platform, m_args.accountId, m_args.postId,
                                             m_args.contentType, m_args.localMetrics},
                                            this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("PostInsightsSheet"));
    m_layout->setContentsMargins(24, 24, 24, 24);
    connect(m_insights, &PostInsightsController::changed, this, &PostInsightsSheet::rebuild);
    AsyncErrors::detach(m_insights->load());
    rebuild();
}

void PostInsightsSheet::show(QWidget* context, Args args)
{
    auto* sheet = new PostInsightsSheet(std::move(args));
    const bool expanded =
        context && ResponsiveUtils::isExpandedWidth(ResponsiveUtils::windowWidthOf(
                       context->window() ? context->window()->windowHandle() : nullptr));
    if (expanded) {
        auto* surface = new PostInsightsParts::RightPanelSurface(sheet);
        ElegantRoute* route = ElegantRoute::open(context, surface, {false, true});
        if (route) {
            QPointer<ElegantRoute> guard(route);
            connect(sheet, &PostInsightsSheet::closeRequested, route, [guard] {
                if (guard) {
                    guard->pop();
                }
            });
        }
        return;
    }
    QPointer<PostInsightsSheet> held(sheet);
    ElegantDraggableSheetOptions options;
    options.initialSize = 0.6;
    options.maxSize = 0.85;
    options.minSize = 0.3;
    AsyncErrors::detach([](QWidget* context, QPointer<PostInsightsSheet> held,
                           ElegantDraggableSheetOptions options) -> QCoro::Task<void> {
        // The builder and the task are named before the wait: a capturing lambda made inside
        // the awaited expression is not kept alive correctly by every compiler.
        auto builder = [held](QWidget*, ElegantSheetScrollLink* link) -> QWidget* {
            auto* scroll = new QScrollArea;
            ThemedScrollBar::install(scroll);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setWidget(held.data());
            if (link) {
                link->attach(scroll);
            }
            connect(held.data(), &PostInsightsSheet::closeRequested, scroll, [scroll] {
                if (ElegantRoute* route = ElegantRoute::of(scroll)) {
                    route->pop();
                }
            });
            return scroll;
        };
        auto showing = showElegantDraggableSheetValue(context, builder, options);
        (void)co_await std::move(showing);
    }(context, held, options));
}

void PostInsightsSheet::rebuild()
{
    using namespace PostInsightsParts;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->addWidget(
        new StyledTextLabel(QStringLiteral("Post Insights"), TextStyles::headlineSmall), 1);
    auto* close = new TopBarIconButton(AppIcons::close, QStringLiteral("Close"), this,
                                       [this] { Q_EMIT closeRequested(); });
    close->setObjectName(QStringLiteral("insightsClose"));
    header->addWidget(close);
    column->addLayout(header);
    if (m_args.postText && !m_args.postText->isEmpty()) {
        column->addWidget(
            new ClampedTextLabel(*m_args.postText, TextStyles::cardText, secondary, 3));
    }
    column->addWidget(new ElegantSectionLabel(QStringLiteral("Engagement")));
    column->addWidget(buildEngagementRow());
    if (m_insights->isLoading()) {
        auto* spinner = new IndeterminateSpinner(28, 3);
        spinner->setObjectName(QStringLiteral("insightsLoading"));
        column->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (m_insights->error()) {
        auto* text = new StyledTextLabel(*m_insights->error(), TextStyles::cardText, tertiary);
        text->setObjectName(QStringLiteral("insightsError"));
        column->addWidget(text);
    } else if (!m_insights->insights().isEmpty()) {
        column->addWidget(new ElegantSectionLabel(
            hasLocalMetrics() ? QStringLiteral("Public Metrics") : QStringLiteral("Performance")));
        column->addWidget(buildInsightsGrid());
    }
    column->addStretch(1);
    m_layout->addWidget(m_content);
}

QWidget* PostInsightsSheet::buildEngagementRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("engagementRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(PostInsightsParts::metricTile(AppIcons::star,
                                                  FormatUtils::formatCount(m_args.likeCount),
                                                  QStringLiteral("Likes")),
                    1);
    line->addWidget(PostInsightsParts::metricTile(AppIcons::messageCircle,
                                                  FormatUtils::formatCount(m_args.commentCount),
                                                  QStringLiteral("Comments")),
                    1);
    if (m_args.shareCount > 0) {
        line->addWidget(PostInsightsParts::metricTile(AppIcons::send,
                                                      FormatUtils::formatCount(m_args.shareCount),
                                                      QStringLiteral("Shares")),
                        1);
    }
    return row;
}

QWidget* PostInsightsSheet::buildInsightsGrid()
{
    const PostInsights::Metrics metrics =
        PostInsights::parse(m_args.platform, m_insights->insights());
    if (metrics.isEmpty()) {
        auto* none = new StyledTextLabel(QStringLiteral("No insights data available"),
                                         TextStyles::cardText, PostInsightsParts::tertiary);
        none->setObjectName(QStringLiteral("insightsNone"));
        return none;
    }
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("insightsGrid"));
    auto* wrap = new WrapLayout(grid, 12, 12);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, value] : metrics) {
        auto* tile = new QWidget;
        tile->setObjectName(QStringLiteral("insightTile"));
        tile->setAccessibleName(name);
        tile->setFixedWidth(100);
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(2);
        auto* number =
            new StyledTextLabel(PostInsights::tileValue(name, value), TextStyles::rowHeading);
        number->setObjectName(QStringLiteral("insightValue"));
        number->setAlignment(Qt::AlignHCenter);
        auto* caption =
            new StyledTextLabel(name, TextStyles::caption, PostInsightsParts::secondary);
        caption->setAlignment(Qt::AlignHCenter);
        column->addWidget(number);
        column->addWidget(caption);
        wrap->addWidget(tile);
    }
    return grid;
}
