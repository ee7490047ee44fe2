#include "pages/social/your_activity_page.h"

#include "state/social/social_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/provider_icons.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/list_controls_dropdown.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/social/social_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Cells of one height laid out in 1 to 3 columns by the width they get.
class ActivityGrid final : public QWidget {
public:
    ActivityGrid(QList<QWidget*> cells, double cellHeight, double rowGap, double columnGap)
        : m_cells(std::move(cells))
        , m_cellHeight(cellHeight)
        , m_rowGap(rowGap)
        , m_columnGap(columnGap)
    {
        for (QWidget* cell : m_cells) {
            cell->setParent(this);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const int columns = SocialRules::gridColumns(width);
        const int rows = int((m_cells.size() + columns - 1) / columns);
        return rows == 0 ? 0 : int(rows * m_cellHeight + (rows - 1) * m_rowGap);
    }
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int columns = SocialRules::gridColumns(width());
        const double cell = (width() - (columns - 1) * m_columnGap) / columns;
        for (int i = 0; i < m_cells.size(); ++i) {
            const int row = i / columns;
            const int column = i % columns;
            m_cells.at(i)->setGeometry(int(column * (cell + m_columnGap)),
                                       int(row * (m_cellHeight + m_rowGap)), int(cell),
                                       int(m_cellHeight));
        }
    }

private:
    QList<QWidget*> m_cells;
    double m_cellHeight;
    double m_rowGap;
    double m_columnGap;
};

// A status pill: success colours when active, neutral otherwise.
class ActivityPill final : public QWidget {
public:
    ActivityPill(QString text, bool active)
        : m_text(std::move(text))
        , m_active(active)
    {
        setAccessibleName(m_text);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(22);
        QFont f = font();
        f.setPixelSize(11);
        f.setWeight(QFont::DemiBold);
        setFont(f);
        setFixedWidth(QFontMetrics(f).horizontalAdvance(m_text) + 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_active ? AppTheme::successClr(this) : AppTheme::txtSecondary(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_active ? AppTheme::successBg(this) : AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()), 11, 11);
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_active;
};

QWidget* activityCard(const SMAccount& account, std::function<void()> onTap)
{
    auto* card = new SocialCardSurface(16);
    card->setObjectName(u"AccountCard"_s);
    const QString title = SocialRules::accountTitle(account);
    const QString label = SocialRules::accountPlatformLabel(account.platform);
    card->setAccessibleName(title + u", "_s + label);
    auto* row = new QHBoxLayout(card);
    card->setPadding(QMarginsF(14, 10, 14, 10));
    row->setSpacing(12);
    row->addWidget(new SocialAssetTile(
        SocialParts::iconAsset(SocialRules::accountCardIcon(account.platform)), 36, 18, 18));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(SocialParts::text(title, TextStyles::rowTitle, AppTheme::txtPrimary, true));
    column->addWidget(SocialParts::text(label, TextStyles::caption, AppTheme::txtTertiary, true));
    column->addStretch(1);
    row->addLayout(column, 1);
    row->addWidget(new ActivityPill(SocialRules::accountStatusText(account),
                                    SocialRules::accountIsActive(account)));
    card->setOnTap(std::move(onTap));
    return card;
}

QWidget* activitySpaced(QWidget* child, int below)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, below);
    layout->addWidget(child);
    return box;
}

// A placeholder account card: the avatar's disc (36) beside a name bar (100 x 14) over a fainter
// line (60 x 10), both centred on the card's height.
QWidget* activitySkeletonCard()
{
    auto* card = new SocialCardSurface(16);
    auto* row = new QHBoxLayout(card);
    card->setPadding(QMarginsF(14, 10, 14, 10));
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new SkeletonBlock({SkeletonShape::circle({0, 6, 36, 36}),
                                      SkeletonShape::bar({48, 9, 100, 14}),
                                      SkeletonShape::bar({48, 29, 60, 10})},
                                     SkeletonStyles::shimmer, 48));
    return card;
}

// Six placeholder account cards (68 high) in the accounts' grid, 8 apart.
QWidget* activitySkeleton()
{
    QList<QWidget*> cells;
    for (int i = 0; i < 6; ++i) {
        auto* cell = activitySkeletonCard();
        cell->setFixedHeight(68);
        cells.append(cell);
    }
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(new ActivityGrid(cells, 68, 8, 8));
    layout->addStretch(1);
    return box;
}

// The quiet load error with its "Retry" link, which loads the accounts afresh.
QWidget* activityError(const QString& message, YourActivityController* controller)
{
    auto* retry = new TextActionButton(
        u"Retry"_s, TextStyles::labelStrong,
        [](const QWidget* w) { return AppTheme::tokens(w).accent; },
        [controller] { AsyncErrors::detach(controller->load(true)); });
    retry->setObjectName(u"activityRetry"_s);
    retry->setAccessibleName(u"Retry"_s);
    auto* card = new StateCard(
        {.icon = AppIcons::circleExclamationPoint, .message = message, .buttons = {retry}},
        StateCardStyles::quietError);
    card->setObjectName(u"activityError"_s);
    return card;
}

} // namespace

YourActivityPage::YourActivityPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"YourActivityPage"_s);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Your Activity"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"your-activity"_s,
                 .title = u"Your activity"_s,
                 .description = u"Posts you and I have published, with engagement so far. Tap "
                                u"any row to see the full thread."_s,
                 .example = u"the tweet I drafted Monday morning got 340 likes / 27 replies "
                            u"\u2014 most replies are negative on healthcare."_s,
             },
         .showBack = true,
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .states = {
             .loading = [] { return activitySkeleton(); },
             .empty =
                 [] {
                     return new ElegantEmptyState(
                         {.iconAsset = SocialParts::iconAsset(u"activity"_s),
                          .title = u"No connected accounts"_s});
                 },
             .error =
                 [this](const QString& message, std::function<void()>) {
                     return activityError(message, m_controller.get());
                 },
             .content = [this] { return buildContent(); },
         },
         // The list pulls by its own gesture; the empty and error cards by the host's.
         .onRefresh = [controller = QPointer<YourActivityController>(
                           m_controller.get())]() -> QCoro::Task<void> {
             if (controller) {
                 return controller->load(true);
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    m_states = m_frame->states();
    PhaseSource phases;
    phases.phase = [this] { return pagePhaseOf(m_controller->phase()); };
    phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    phases.rebuildContent = true;
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

YourActivityPage::~YourActivityPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

void YourActivityPage::openAccount(const SMAccount& account)
{
    if (m_env.open) {
        m_env.open(SocialRules::accountLocation(account));
    }
}

QWidget* YourActivityPage::buildContent()
{
    YourActivityController* controller = m_controller.get();
    const QList<SMAccount> shown = controller->shownAccounts();
    auto* list = new LazyListView;
    list->setObjectName(u"activityList"_s);
    list->setPadding(QMarginsF(24, 8, 24, 24));
    list->setOnRefresh([controller]() -> QCoro::Task<void> {
        auto loading = controller->load(true);
        co_await std::move(loading);
    });
    QPointer<YourActivityPage> self(this);
    list->setRowBuilder([self, controller, shown](int index) -> QWidget* {
        if (!self) {
            return new QWidget;
        }
        if (index == 0) {
            auto* subtitle = SocialParts::text(
                SocialRules::accountsSubtitle(int(shown.size()), controller->selected()),
                TextStyles::cardText, AppTheme::txtSecondary, true);
            subtitle->setObjectName(u"activitySubtitle"_s);
            return activitySpaced(subtitle, 8);
        }
        if (index == 1) {
            ListControlsDropdown filter;
            filter.label = SocialRules::filterLabel(controller->selected());
            filter.multiSelect = true;
            for (const QString& key : SocialRules::filterEntries(controller->accounts())) {
                ElegantPopupItem item;
                item.value = key;
                item.label = SocialRules::filterPlatformLabel(key);
                item.iconAsset =
                    assetResourcePath(SocialParts::iconAsset(SocialRules::filterPlatformIcon(key)));
                item.selected = controller->selected().contains(key);
                filter.items.append(item);
            }
            filter.onSelected = [controller](const QVariant& value) {
                if (value.isValid()) {
                    controller->togglePlatform(value.toString());
                }
            };
            ElegantListControls::Params params;
            params.filters = {filter};
            auto* controls = new ElegantListControls(std::move(params));
            controls->setObjectName(u"activityPlatformFilter"_s);
            // The grid below spans the row: so does the card.
            controls->setCardGutters(false);
            return activitySpaced(controls, 16);
        }
        QList<QWidget*> cells;
        for (const SMAccount& account : shown) {
            cells.append(activityCard(account, [self, account] {
                if (self) {
                    self->openAccount(account);
                }
            }));
        }
        auto* grid = new ActivityGrid(cells, 80, 16, 12);
        grid->setObjectName(u"activityAccountsGrid"_s);
        return grid;
    });
    list->resetRows(3);
    return list;
}
