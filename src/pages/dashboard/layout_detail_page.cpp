#include "pages/dashboard/layout_detail_page.h"

#include "models/home_widget_preview.h"
#include "theme/app_icons.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/console.h"
#include "utils/timestamp.h"
#include "widgets/home_v2/adaptive_widget_skeleton.h"
#include "widgets/home_v2/tile_parts.h"
#include "widgets/home_v2/widget_tile.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {
namespace LayoutPageLocal {

constexpr double kTwoColumnWidth = 880;
const QString kLoadFailed = QStringLiteral("I couldn't load this right now.");

bool isLarge(const LayoutSection& section)
{
    return WidgetTileSizeNames::fromName(section.size) == WidgetTileSize::large;
}

qint64 previewItemCount(const LayoutSection& section)
{
    if (!section.data || !section.data->is_object()) {
        return 0;
    }
    const auto it = section.data->find("previewItems");
    return it != section.data->end() && it->is_array() ? static_cast<qint64>(it->size()) : 0;
}

} // namespace LayoutPageLocal
} // namespace

LayoutDetailPage::LayoutDetailPage(QString layoutId, std::optional<QString> subjectId,
                                   std::optional<QString> title, Environment environment,
                                   QWidget* parent)
    : QWidget(parent)
    , m_layoutId(std::move(layoutId))
    , m_subjectId(std::move(subjectId))
    , m_routeTitle(std::move(title))
    , m_env(std::move(environment))
{
    if (!m_env.controller) {
        m_env.controller = std::make_unique<LayoutDetailController>();
    }
    m_controller = m_env.controller.get();
    m_controller->setParent(this);
    m_env.controller.release();
    if (!m_env.expanded) {
        m_env.expanded = [](const QWidget* context) {
            return WidgetResponsive::isWindowExpanded(context);
        };
    }
    m_frame = ScreenFrame::install(
        this,
        {.title = this->title(),
         .showBack = true,
         .fullWidth = true,
         // The phases scroll inside the page's padding, at the top of the scrolled column.
         .wrapBody = [](QWidget* body) -> QWidget* {
             auto* scroll = new QScrollArea;
             ThemedScrollBar::install(scroll);
             scroll->setFrameShape(QFrame::NoFrame);
             scroll->setWidgetResizable(true);
             scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             scroll->viewport()->setAutoFillBackground(false);
             auto* padded = new QWidget;
             auto* column = TileParts::column(padded, 24, 20, 24, 24);
             column->addWidget(body);
             column->addStretch(1);
             scroll->setWidget(padded);
             return scroll;
         },
         .states = {
             .loading = [this] { return loadingBody(); },
             .empty =
                 [this] {
                     enterBody(Body::empty);
                     return messageCard(QStringLiteral("Nothing to show here yet"),
                                        QStringLiteral("Once there's something worth reading, "
                                                       "it'll appear here."),
                                        false);
                 },
             .error =
                 [this](const QString&, std::function<void()>) {
                     enterBody(Body::error);
                     return messageCard(LayoutPageLocal::kLoadFailed,
                                        QStringLiteral("The connection dropped or the server had "
                                                       "trouble. Try again."),
                                        true);
                 },
             .content = [this] { return sectionsBody(); },
         }});
    PhaseSource phases;
    phases.phase = [this] {
        if (m_controller->isLoading()) {
            return PageStates::Phase::loading;
        }
        if (error()) {
            return PageStates::Phase::error;
        }
        return !snapshot() || snapshot()->sections.isEmpty() ? PageStates::Phase::empty
                                                             : PageStates::Phase::content;
    };
    // The sections are laid out anew from every change (their sizes follow the window).
    phases.rebuildContent = true;
    phases.changed = [this] { refreshFrame(); };
    m_frame->bind(m_controller, std::move(phases));
    m_frame->refresh();
    load();
}

LayoutDetailPage::~LayoutDetailPage()
{
    disconnect(m_controller, nullptr, this, nullptr);
}

AppScaffold* LayoutDetailPage::scaffold() const
{
    return m_frame->scaffold();
}

void LayoutDetailPage::publishScreenContext(const RouterState& state)
{
    QPointer<LayoutDetailPage> self(this);
    m_registrar = std::make_unique<ScreenContextRegistrar>(
        this, state, [self]() -> std::optional<ScreenSnapshot> {
            return self ? self->buildScreenSnapshot() : std::nullopt;
        });
}

void LayoutDetailPage::setInputs(QString layoutId, std::optional<QString> subjectId,
                                 std::optional<QString> title)
{
    const bool same = layoutId == m_layoutId && subjectId == m_subjectId;
    m_layoutId = std::move(layoutId);
    m_subjectId = std::move(subjectId);
    m_routeTitle = std::move(title);
    if (same) {
        m_frame->refresh();
        return;
    }
    load();
}

QCoro::Task<void> LayoutDetailPage::load()
{
    return m_controller->load(m_layoutId, m_subjectId);
}

QString LayoutDetailPage::title() const
{
    if (snapshot() && snapshot()->subjectName && !snapshot()->subjectName->isEmpty()) {
        return *snapshot()->subjectName;
    }
    if (m_routeTitle && !m_routeTitle->isEmpty()) {
        return *m_routeTitle;
    }
    return QStringLiteral("Details");
}

HomeWidget LayoutDetailPage::toHomeWidget(const LayoutSection& section)
{
    HomeWidget::Fields fields;
    fields.id = section.shapeId;
    fields.type = WidgetType::info;
    fields.priority = WidgetPriority::medium;
    fields.title = section.title;
    fields.icon = AppIcons::layoutGrid.codePoint;
    fields.color = 0xFFD97548u;
    fields.isDismissible = false;
    fields.createdAt = Timestamp::now();
    fields.metadata = buildWidgetMetadata(section.data.get());
    fields.isFresh = true;
    return HomeWidget(std::move(fields));
}

WidgetTileSize LayoutDetailPage::sizeFor(const LayoutSection& section) const
{
    return m_env.expanded(this) ? WidgetTileSizeNames::fromName(section.size)
                                : WidgetTileSize::large;
}

bool LayoutDetailPage::wantsTwoColumns() const
{
    if (!snapshot() || m_controller->isLoading() || error()) {
        return false;
    }
    bool large = false;
    bool other = false;
    for (const LayoutSection& section : snapshot()->sections) {
        (LayoutPageLocal::isLarge(section) ? large : other) = true;
    }
    const double logicalWidth = width() / ZoomScope::px(this, 1.0);
    return large && other && logicalWidth >= LayoutPageLocal::kTwoColumnWidth;
}

void LayoutDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_frame->states()->phase() == PageStates::Phase::content &&
        wantsTwoColumns() != m_twoColumns) {
        m_frame->states()->showContent(true);
    }
}

QWidget* LayoutDetailPage::messageCard(const QString& title, const QString& body, bool withRetry)
{
    StateCardContent content{
        .icon = withRetry ? AppIcons::refreshCw : AppIcons::info, .title = title, .message = body};
    if (withRetry) {
        QPointer<LayoutDetailPage> self(this);
        content.actionLabel = QStringLiteral("Try again");
        content.action = [self] {
            if (self) {
                self->load();
            }
        };
    }
    auto* card = new StateCard(content, StateCardStyles::layoutMessage);
    m_retry = card->actionButton();
    return card;
}

QWidget* LayoutDetailPage::sectionColumn(const QList<LayoutSection>& sections,
                                         QList<QPointer<WidgetTile>>& tiles)
{
    auto* holder = new QWidget;
    auto* column = TileParts::column(holder, 0, 0, 0, 0, 16);
    for (const LayoutSection& section : sections) {
        WidgetTile::Params params;
        params.card = toHomeWidget(section);
        params.size = sizeFor(section);
        params.maxItems = 50;
        params.requests = m_controller->cardRequests();
        auto* tile = new WidgetTile(std::move(params));
        tiles.append(tile);
        column->addWidget(tile);
    }
    column->addStretch(1);
    return holder;
}

void LayoutDetailPage::enterBody(Body kind)
{
    m_bodyKind = kind;
    m_left.clear();
    m_right.clear();
    m_twoColumns = false;
    m_retry = nullptr;
}

QWidget* LayoutDetailPage::loadingBody()
{
    enterBody(Body::loading);
    auto* skeletons = new QWidget;
    auto* column = TileParts::column(skeletons, 0, 0, 0, 0, 16);
    for (int i = 0; i < 3; ++i) {
        column->addWidget(makeAdaptiveWidgetSkeleton());
    }
    column->addStretch(1);
    return skeletons;
}

QWidget* LayoutDetailPage::sectionsBody()
{
    enterBody(Body::sections);
    QList<LayoutSection> large;
    QList<LayoutSection> others;
    for (const LayoutSection& section : snapshot()->sections) {
        (LayoutPageLocal::isLarge(section) ? large : others).append(section);
    }
    if (!wantsTwoColumns()) {
        return sectionColumn(snapshot()->sections, m_left);
    }
    m_twoColumns = true;
    auto* row = new QWidget;
    auto* layout = TileParts::row(row, 0, 0, 0, 24, 16);
    layout->addWidget(sectionColumn(large, m_left), 3, Qt::AlignTop);
    layout->addWidget(sectionColumn(others, m_right), 2, Qt::AlignTop);
    return row;
}

void LayoutDetailPage::refreshFrame()
{
    m_frame->setTitle(title());
    std::optional<PageIntroCard::Params> wanted;
    QStringList key;
    if (snapshot() && snapshot()->intro && !m_controller->isLoading() && !error()) {
        const LayoutIntro& intro = *snapshot()->intro;
        PageIntroCard::Params card;
        card.pageId = QStringLiteral("insight.") + m_layoutId;
        card.title = intro.title;
        card.description = intro.body;
        card.eyebrow = intro.prefix;
        card.example = intro.example;
        // An optional text is told apart from an empty one.
        const auto given = [](const std::optional<QString>& text) {
            return text ? QStringLiteral("+") + *text : QStringLiteral("-");
        };
        key = {card.pageId, card.title, card.description, given(card.eyebrow), given(card.example)};
        wanted = card;
    }
    // The card is built anew only when what it says changes.
    if (key != m_introShown) {
        m_introShown = key;
        m_frame->setIntro(std::move(wanted));
    }
}

QList<WidgetTile*> LayoutDetailPage::columnTiles(int column) const
{
    QList<WidgetTile*> out;
    for (const auto& tile : column == 0 ? m_left : m_right) {
        if (tile) {
            out.append(tile);
        }
    }
    return out;
}

int LayoutDetailPage::columnCount() const
{
    return m_twoColumns ? 2 : 1;
}

std::optional<ScreenSnapshot> LayoutDetailPage::buildScreenSnapshot() const
{
    ScreenSnapshot::Fields fields;
    fields.source = QStringLiteral("layout.") + m_layoutId;
    fields.capturedAt = Timestamp::nowUtc().toIso8601();
    if (snapshot()) {
        for (const LayoutSection& section : snapshot()->sections) {
            ScreenSnapshotModule::Fields module;
            module.moduleId = section.module;
            module.title = section.title;
            module.itemCount = LayoutPageLocal::previewItemCount(section);
            module.envelope = section.data ? JsonObject(*section.data) : JsonObject();
            fields.modules.append(ScreenSnapshotModule(std::move(module)));
        }
    }
    fields.targetEntityId = m_subjectId;
    return ScreenSnapshot(std::move(fields));
}
