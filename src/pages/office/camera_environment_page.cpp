#include "pages/office/camera_environment_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/environment/view_environment_scaffold.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "widgets/home_v2/mini_chart.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

ElegantTone cameraElegantTone(CameraTone tone)
{
    switch (tone) {
    case CameraTone::critical:
        return ElegantTone::critical;
    case CameraTone::warning:
        return ElegantTone::warning;
    case CameraTone::success:
        return ElegantTone::success;
    case CameraTone::info:
        return ElegantTone::info;
    case CameraTone::neutral:
        return ElegantTone::neutral;
    }
    return ElegantTone::neutral;
}

// The accent of a feed's stage and the colour of a figure of its tone.
QColor cameraToneColour(const QWidget* context, CameraTone tone)
{
    const KeldTokens& tokens = AppTheme::tokens(context);
    switch (tone) {
    case CameraTone::critical:
        return tokens.toneCritical;
    case CameraTone::success:
        return tokens.toneSuccess;
    case CameraTone::info:
        return tokens.toneInfo;
    case CameraTone::warning:
    case CameraTone::neutral:
        return tokens.accent;
    }
    return tokens.accent;
}

ElegantTone cameraStatusTone(CameraEnvironmentController::Status status)
{
    switch (status) {
    case CameraEnvironmentController::Status::live:
        return ElegantTone::success;
    case CameraEnvironmentController::Status::offline:
        return ElegantTone::critical;
    default:
        return ElegantTone::neutral;
    }
}

// The thin line between two figures of the footer.
class CameraFigureRule final : public QWidget {
public:
    CameraFigureRule()
    {
        setFixedSize(41, 30);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(20, 0, 1, height()), AppTheme::isDark(this)
                                                         ? AppTheme::subtleOverlay(this, 0.09)
                                                         : AppTheme::subtleOverlay(this, 0.06));
    }
};

// A phase of the body, inset from the frame's edges.
QWidget* inset(QWidget* phase)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 8, 16, 0);
    layout->addWidget(phase);
    return box;
}

QWidget* cameraCard(QWidget* child, double padding = 12)
{
    auto* card = new ElegantCard(child);
    const int inset = int(padding - ElegantCard::kDefaultPadding);
    card->bodyLayout()->setContentsMargins(inset, inset, inset, inset);
    return card;
}

} // namespace

CameraEnvironmentPage::CameraEnvironmentPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"CameraEnvironmentPage"_s);
    Q_ASSERT(m_controller);
    // The feeds keep their live tiles over changes: the content is built once and kept while
    // the page loads again or has no cameras.
    m_frame =
        ScreenFrame::install(this, {.title = u"Cameras"_s,
                                    .showBack = true,
                                    .maxContentWidth = AppScaffold::kNoWidthLimit,
                                    .fullWidth = true,
                                    .states = {.loading = [] { return inset(new QWidget); },
                                               .empty = [this] { return inset(buildNoCameras()); },
                                               .content = [this] { return inset(m_scaffold); },
                                               .keepContent = true}});
    connect(m_controller.get(), &CameraEnvironmentController::changed, this,
            &CameraEnvironmentPage::refresh);
    m_controller->start();
    refresh();
}

CameraEnvironmentPage::~CameraEnvironmentPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

LiveCameraTile* CameraEnvironmentPage::stage() const
{
    return m_scaffold ? qobject_cast<LiveCameraTile*>(m_scaffold->stage()) : nullptr;
}

LiveCameraTile* CameraEnvironmentPage::tileFor(const CameraFeed& feed)
{
    if (LiveCameraTile* tile = m_tiles.value(feed.id)) {
        return tile;
    }
    const QPointer<CameraEnvironmentPage> self(this);
    LiveCameraTile::Params params;
    params.embedUrl = feed.embedUrl;
    params.streamUrl = feed.streamUrl.value_or(QString());
    params.feedCaption = m_controller->caption(feed);
    params.feedColor = cameraToneColour(this, feed.tone);
    params.aspectRatio = 16.0 / 9.0;
    params.showChrome = true;
    params.autoHideChrome = false;
    params.viewFactory = m_env.viewFactory;
    const QString title = feed.area + u" · "_s + feed.label;
    LiveCameraTile::Params fullscreen = params;
    fullscreen.feedCaption.clear();
    fullscreen.showChrome = false;
    params.onFullScreen = [self, title, fullscreen] {
        if (self) {
            AsyncErrors::detach(
                openEnvironmentFullscreen(self, title, new LiveCameraTile(fullscreen)));
        }
    };
    auto* tile = new LiveCameraTile(params);
    m_tiles.insert(feed.id, tile);
    return tile;
}

void CameraEnvironmentPage::refresh()
{
    if (m_controller->isLoading()) {
        m_frame->states()->showLoading();
        return;
    }
    const std::optional<CameraFeed> selected = m_controller->selectedFeed();
    if (!selected) {
        m_frame->states()->showEmpty();
        return;
    }
    // Tiles of feeds that are gone go with them.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const bool known = std::any_of(m_controller->feeds().cbegin(), m_controller->feeds().cend(),
                                       [&it](const CameraFeed& f) { return f.id == it.key(); });
        if (!known || !it.value()) {
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    LiveCameraTile* tile = tileFor(*selected);
    tile->setFeedCaption(m_controller->caption(*selected));

    ViewEnvironmentScaffold::Params params;
    params.title = u"Cameras"_s;
    params.subtitle = m_controller->subtitle();
    const CameraEnvironmentController::Status status = m_controller->status();
    params.statusChip = new ElegantToneChip(CameraEnvironmentController::statusLabel(status),
                                            cameraStatusTone(status), true);
    for (const CameraFeed& feed : m_controller->feeds()) {
        params.railItems.append(
            {.id = feed.id,
             .title = feed.label,
             .subtitle = feed.area,
             .tone = cameraElegantTone(feed.tone),
             .badge = feed.hasAlerts() ? std::optional<QString>(QString::number(feed.alerts.size()))
                                       : std::nullopt});
    }
    params.selectedId = m_controller->selectedId().value_or(QString());
    const QPointer<CameraEnvironmentController> controller = m_controller.get();
    params.onSelect = [controller](const QString& id) {
        if (controller) {
            controller->select(id);
        }
    };
    params.stage = tile;
    params.stageFooter = buildFooter(*selected);
    params.inspector = buildInspector(*selected);
    params.viewMode = EnvironmentViewMode::standard;
    params.compact = true;
    if (!m_scaffold) {
        m_scaffold = new ViewEnvironmentScaffold(std::move(params));
    } else {
        m_scaffold->setParams(std::move(params));
    }
    m_frame->states()->showContent();
}

QWidget* CameraEnvironmentPage::buildNoCameras()
{
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(8, 8, 8, 8);
    lines->setSpacing(8);
    lines->addWidget(new StyledTextLabel(u"No cameras connected yet"_s, TextStyles::headlineMedium,
                                         AppTheme::txtPrimary));
    auto* line = new StyledTextLabel(
        u"When you connect a camera, I'll watch it here and tell you what changed."_s,
        TextStyles::bodyMedium, AppTheme::txtSecondary);
    line->setWordWrap(true);
    lines->addWidget(line);
    auto* holder = new QWidget;
    auto* top = new QVBoxLayout(holder);
    top->setContentsMargins(24, 24, 24, 24);
    top->addWidget(cameraCard(column, 24), 0, Qt::AlignTop | Qt::AlignHCenter);
    top->addStretch(1);
    m_empty = holder;
    return holder;
}

QWidget* CameraEnvironmentPage::buildFooter(const CameraFeed& feed) const
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool first = true;
    for (const CameraMetric& metric : m_controller->metricsFor(feed)) {
        if (!first) {
            layout->addWidget(new CameraFigureRule, 0, Qt::AlignVCenter);
        }
        first = false;
        auto* figure = new QWidget;
        auto* column = new QVBoxLayout(figure);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        const CameraTone tone = metric.tone;
        column->addWidget(new StyledTextLabel(
            metric.value, TextStyles::headlineMedium.withHeight(1.0), [tone](const QWidget* c) {
                return tone == CameraTone::neutral ? AppTheme::txtPrimary(c)
                                                   : cameraToneColour(c, tone);
            }));
        column->addWidget(
            new StyledTextLabel(metric.label, TextStyles::bodySmall, AppTheme::txtSecondary));
        figure->setAccessibleName(metric.label + u": "_s + metric.value);
        layout->addWidget(figure);
    }
    layout->addStretch(1);
    auto* trend = new QWidget;
    auto* trendColumn = new QVBoxLayout(trend);
    trendColumn->setContentsMargins(0, 0, 0, 0);
    trendColumn->setSpacing(4);
    auto* chart = new MiniChart(feed.trend, AppTheme::tokens(this).accent, 34);
    chart->setFixedWidth(150);
    trendColumn->addWidget(chart, 0, Qt::AlignRight);
    auto* caption = new StyledTextLabel(u"People on floor · last 6 hours"_s, TextStyles::caption,
                                        AppTheme::txtSecondary);
    caption->setAlignment(Qt::AlignRight);
    trendColumn->addWidget(caption, 0, Qt::AlignRight);
    layout->addWidget(trend);
    auto* card = new ElegantCard(row);
    card->bodyLayout()->setContentsMargins(4, 0, 4, 0);
    return card;
}

QWidget* CameraEnvironmentPage::buildInspector(const CameraFeed& feed) const
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (feed.hasAlerts()) {
        auto* alerts = new QWidget;
        auto* rows = new QVBoxLayout(alerts);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        rows->addWidget(new ElegantSectionLabel(u"Needs your attention"_s));
        bool first = true;
        for (const QString& alert : feed.alerts) {
            if (!first) {
                rows->addWidget(new ElegantDivider);
            }
            first = false;
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(
                new LineIconView(AppIcons::triangleExclamationPoint, 16,
                                 [](const QWidget* w) { return AppTheme::tokens(w).toneCritical; }),
                0, Qt::AlignTop);
            auto* text = new StyledTextLabel(alert, TextStyles::cardText, AppTheme::txtPrimary);
            text->setWordWrap(true);
            row->addWidget(text, 1);
            rows->addLayout(row);
        }
        auto* card = new ElegantCard(alerts);
        card->setAccent(AppTheme::tokens(card).toneCritical);
        card->bodyLayout()->setContentsMargins(-4, -4, -4, -4);
        layout->addWidget(card);
        layout->addSpacing(20);
    }
    auto* activity = new QWidget;
    auto* activityColumn = new QVBoxLayout(activity);
    activityColumn->setContentsMargins(0, 0, 0, 0);
    activityColumn->setSpacing(6);
    activityColumn->addWidget(new ElegantSectionLabel(u"Right now"_s));
    auto* now = new StyledTextLabel(feed.activity, TextStyles::cardText, AppTheme::txtPrimary);
    now->setWordWrap(true);
    activityColumn->addWidget(now);
    layout->addWidget(cameraCard(activity));
    layout->addSpacing(20);

    layout->addWidget(new ElegantSectionLabel(u"What I am seeing"_s));
    layout->addSpacing(8);
    auto* seeing = new QWidget;
    auto* bullets = new QVBoxLayout(seeing);
    bullets->setContentsMargins(0, 0, 0, 0);
    bullets->setSpacing(8);
    for (const QString& insight : feed.insights) {
        bullets->addWidget(new ElegantBulletRow(insight));
    }
    layout->addWidget(cameraCard(seeing));
    layout->addSpacing(20);

    layout->addWidget(new ElegantSectionLabel(u"What I would do next"_s));
    layout->addSpacing(8);
    for (const CameraAdvisory& advisory : feed.advisories) {
        layout->addWidget(new ElegantAdvisoryCard(advisory.when, advisory.action,
                                                  cameraElegantTone(advisory.tone)));
        layout->addSpacing(8);
    }
    const QList<CameraZone> zones = m_controller->zonesFor(feed);
    if (!zones.isEmpty()) {
        layout->addSpacing(12);
        auto* box = new QWidget;
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        rows->addWidget(new ElegantSectionLabel(u"Where everyone is"_s));
        bool first = true;
        for (const CameraZone& zone : zones) {
            if (!first) {
                rows->addWidget(new ElegantDivider);
            }
            first = false;
            auto* row = new QHBoxLayout;
            row->addWidget(
                new StyledTextLabel(zone.name, TextStyles::cardText, AppTheme::txtPrimary), 1);
            row->addWidget(new StyledTextLabel(QString::number(zone.count), TextStyles::cardText,
                                               AppTheme::txtSecondary));
            rows->addLayout(row);
        }
        layout->addWidget(cameraCard(box));
    }
    return column;
}
