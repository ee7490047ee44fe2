#include "widgets/home_v2/mobile_widget_carousel.h"

#include "state/dashboard_widget_ordering.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr double kDismissingOpacity = 0.35;

QColor primaryText(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondaryText(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
} // namespace

MobileWidgetCarousel::MobileWidgetCarousel(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Home cards"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 0, 16, 0);
    m_column->setSpacing(12);
    rebuild();
}

MobileWidgetCarousel::~MobileWidgetCarousel() = default;

void MobileWidgetCarousel::setConfig(Config config)
{
    m_config = std::move(config);
    rebuild();
}

QList<HomeWidget> MobileWidgetCarousel::visibleCards() const
{
    QList<HomeWidget> visible;
    for (const auto& card : m_config.cards) {
        if (shouldRenderHomeWidget(card, m_config.config)) {
            visible.append(card);
        }
    }
    return visible;
}

void MobileWidgetCarousel::showIndex(int index)
{
    const int count = static_cast<int>(visibleCards().size());
    if (count == 0) {
        return;
    }
    m_index = std::clamp(index, 0, count - 1);
    rebuild();
}

QString MobileWidgetCarousel::positionText() const
{
    return m_position ? m_position->text() : QString();
}

QWidget* MobileWidgetCarousel::cardButton(const QString& name) const
{
    for (const auto& button : m_cardButtons) {
        if (button && button->accessibleName() == name) {
            return button;
        }
    }
    return nullptr;
}

QWidget* MobileWidgetCarousel::headerButton(const QString& name) const
{
    for (const auto& button : m_headerButtons) {
        if (button && button->accessibleName() == name) {
            return button;
        }
    }
    return nullptr;
}

void MobileWidgetCarousel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        showIndex(m_index + (event->key() == Qt::Key_Left ? -1 : 1));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MobileWidgetCarousel::rebuild()
{
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_cardButtons.clear();
    m_headerButtons.clear();
    m_position = nullptr;
    m_card = nullptr;
    m_skeleton = false;
    const QList<HomeWidget> visible = visibleCards();
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (visible.isEmpty()) {
        if (m_config.loading) {
            m_skeleton = true;
            column->addWidget(buildSkeleton());
        }
    } else {
        m_index = std::clamp(m_index, 0, static_cast<int>(visible.size()) - 1);
        column->addWidget(buildHeader(static_cast<int>(visible.size())));
        m_card = buildCard(visible.at(m_index));
        column->addWidget(m_card);
    }
    column->addStretch(1);
    m_column->addWidget(m_content);
}

QWidget* MobileWidgetCarousel::buildHeader(int count)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_position = new StyledTextLabel(
        tr("%1 of %2").arg(m_index + 1).arg(count) +
            (m_config.refreshing ? tr("  ·  Updating") : QString()),
        AppTheme::labelMedium, secondaryText);
    row->addWidget(m_position, 1);
    const auto addButton = [this, row](const AppIcon& icon, const QString& name,
                                       std::function<void()> onPressed) {
        auto* button = new TopBarIconButton(icon, name, std::move(onPressed));
        row->addWidget(button);
        m_headerButtons.append(button);
        return button;
    };
    if (m_config.onReorder) {
        addButton(AppIcons::filter, tr("Reorder widgets"), m_config.onReorder);
    }
    if (m_config.onEdit) {
        addButton(AppIcons::pencil, tr("Edit widgets"), m_config.onEdit);
    }
    auto* previous =
        addButton(AppIcons::chevronLeft, tr("Previous card"), [this] { showIndex(m_index - 1); });
    previous->setEnabled(m_index > 0);
    auto* next =
        addButton(AppIcons::chevronRight, tr("Next card"), [this] { showIndex(m_index + 1); });
    next->setEnabled(m_index < count - 1);
    return header;
}

ElegantCard* MobileWidgetCarousel::buildCard(const HomeWidget& card)
{
    auto* surface = new ElegantCard;
    surface->setAccessibleName(card.title());
    if (m_config.onTap) {
        const auto onTap = m_config.onTap;
        surface->setOnTap([onTap, card] { onTap(card); });
    }
    auto* body = surface->bodyLayout();
    body->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto* title = new StyledTextLabel(card.title(), AppTheme::headlineSmall, primaryText);
    titleRow->addWidget(title, 1);
    const QString id = card.id();
    const auto addButton = [this, titleRow](const AppIcon& icon, const QString& name,
                                            std::function<void()> onPressed) {
        auto* button = new TopBarIconButton(icon, name, std::move(onPressed));
        titleRow->addWidget(button);
        m_cardButtons.append(button);
        return button;
    };
    const bool resyncing = m_config.resyncingIds.contains(id);
    if (card.supportsResync() && m_config.onResync) {
        const auto onResync = m_config.onResync;
        auto* refresh = addButton(AppIcons::refreshCw, tr("Refresh card"),
                                  [onResync, card] { onResync(card); });
        refresh->setEnabled(!resyncing);
    }
    if (m_config.onDismiss) {
        const auto onDismiss = m_config.onDismiss;
        addButton(AppIcons::eye, tr("Hide card"), [onDismiss, id] { onDismiss(id, true); });
        addButton(AppIcons::close, tr("Dismiss card"), [onDismiss, id] { onDismiss(id, false); });
    }
    body->addLayout(titleRow);
    auto* summary = new StyledTextLabel(card.summary(), AppTheme::bodyMedium, secondaryText);
    summary->setWordWrap(true);
    body->addWidget(summary);
    if (resyncing) {
        body->addWidget(new StyledTextLabel(tr("Refreshing…"), AppTheme::caption, secondaryText));
    }
    if (m_config.dismissingIds.contains(id)) {
        auto* fade = new QGraphicsOpacityEffect(surface);
        fade->setOpacity(kDismissingOpacity);
        surface->setGraphicsEffect(fade);
    }
    return surface;
}

ElegantCard* MobileWidgetCarousel::buildSkeleton()
{
    auto* surface = new ElegantCard;
    surface->setAccessibleName(tr("Loading cards"));
    auto* body = surface->bodyLayout();
    body->setSpacing(10);
    body->addWidget(new ShimmerLoader(160.0, 18, 4));
    body->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 12, 4));
    body->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 12, 4));
    body->addWidget(new ShimmerLoader(200.0, 12, 4));
    return surface;
}
