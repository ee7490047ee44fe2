#include "pages/scheduled/broadcast_pages.h"

#include "pages/scheduled/scheduled_page_parts.h"
#include "state/scheduled/broadcast_controllers.h"
#include "theme/app_theme.h"
#include "theme/broadcast_colours.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/list_controls_dropdown.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/remote_image_view.h"

#include <QPainter>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

using Tone = ScheduledRules::StatusTone;

ScheduledParts::ColorFn broadcastToneColour(Tone tone)
{
    switch (tone) {
    case Tone::success:
        return [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kSuccess); };
    case Tone::brand:
        return [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kBrand); };
    case Tone::failure:
        return [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kFailure); };
    case Tone::accent:
        return [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kPending); };
    case Tone::neutral:
        break;
    }
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

AppIcon broadcastToneIcon(Tone tone)
{
    switch (tone) {
    case Tone::success:
        return AppIcons::checkCircle;
    case Tone::brand:
        return AppIcons::refreshCw;
    case Tone::failure:
        return AppIcons::circleExclamationPoint;
    case Tone::accent:
        return AppIcons::clock;
    case Tone::neutral:
        break;
    }
    return AppIcons::circleHelp;
}

QWidget* broadcastStatusBadge(const QString& status, bool post)
{
    const Tone tone = ScheduledRules::statusTone(status, post);
    auto* badge =
        ScheduledParts::tonePill(broadcastToneIcon(tone), ScheduledRules::statusLabel(status),
                                 broadcastToneColour(tone), post);
    badge->setObjectName(post ? u"postStatus"_s : u"sagaStatus"_s);
    return badge;
}

QWidget* broadcastCount(const AppIcon& icon, const QString& text, ScheduledParts::ColorFn colour)
{
    auto* chip = new QWidget;
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new LineIconView(icon, 12, colour));
    row->addWidget(new StyledTextLabel(text, TextStyles::caption, colour));
    chip->setAccessibleName(text);
    chip->setObjectName(u"sagaCount"_s);
    return chip;
}

// A failed load: the kit's state card in the broadcast look, its "Try Again" running `retry`.
QWidget* broadcastErrorState(const QString& message, std::function<void()> retry)
{
    auto* card = new StateCard({.icon = AppIcons::circleExclamationPoint,
                                .message = message,
                                .actionLabel = u"Try Again"_s,
                                .action = std::move(retry),
                                .messageName = u"scheduledErrorText"_s,
                                .actionName = u"scheduledRetry"_s},
                               StateCardStyles::broadcastError);
    card->setObjectName(u"broadcastError"_s);
    return card;
}

QWidget* broadcastPerson(const QString& name, int size, const QString& caption = {})
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(ScheduledParts::avatar(name, size));
    auto* texts = ScheduledParts::column(new QWidget, 1);
    auto* label = new StyledTextLabel(name, TextStyles::rowTitle);
    label->setObjectName(u"broadcastPerson"_s);
    label->setWordWrap(false);
    texts->addWidget(label);
    if (!caption.isEmpty()) {
        texts->addWidget(new StyledTextLabel(caption, TextStyles::caption, [](const QWidget* w) {
            return AppTheme::txtTertiary(w);
        }));
    }
    row->addWidget(texts->parentWidget(), 1);
    return line;
}

// A hairline in the text colour at low strength.
class BroadcastDivider final : public QWidget {
public:
    BroadcastDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor line = AppTheme::txtPrimary(this);
        line.setAlphaF(0.1);
        painter.fillRect(rect(), line);
    }
};

QWidget* broadcastDivider()
{
    return new BroadcastDivider;
}

// A 200-px box standing in for media that is not shown as a picture.
QWidget* broadcastMediaPlaceholder(const AppIcon& icon, int iconSize)
{
    auto* box = new QWidget;
    box->setFixedHeight(200);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, AppTheme::bgSecondary(box));
    box->setPalette(palette);
    auto* column = ScheduledParts::column(box);
    column->addWidget(
        new LineIconView(icon, iconSize, [](const QWidget* w) { return AppTheme::txtTertiary(w); }),
        0, Qt::AlignCenter);
    box->setObjectName(u"postMediaPlaceholder"_s);
    return box;
}

} // namespace

// ---- Activity

namespace {

// Five placeholder cards in the centred list: a 40-px circle beside a bar across the width and
// a 120-px bar, and a 200-px bar below.
QWidget* broadcastSkeleton()
{
    const QList<SkeletonShape> card = {SkeletonShape::circle({0, 0, 40, 40}),
                                       SkeletonShape::bar({52, 2, 0, 14}),
                                       SkeletonShape::bar({52, 26, 120, 12}, 4, true),
                                       SkeletonShape::bar({0, 52, 200, 12}, 4, true)};
    QWidget* body = skeletonCards(
        {.shapes = card, .count = 5, .name = u"scheduledSkeleton"_s, .cardMaxWidth = 1280},
        SkeletonStyles::shimmer);
    body->setAccessibleName(u"Loading"_s);
    return body;
}

} // namespace

BroadcastActivityPage::BroadcastActivityPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"BroadcastActivityPage"_s);
    QPointer<BroadcastActivityPage> self(this);
    m_controls = new ElegantListControls({});
    m_controls->setObjectName(u"broadcastControls"_s);
    PageStates::Builders builders;
    builders.loading = [] { return broadcastSkeleton(); };
    builders.error = [self](const QString& message, std::function<void()>) {
        return broadcastErrorState(message, [self] {
            if (self) {
                AsyncErrors::detach(self->controller().load(true));
            }
        });
    };
    builders.empty = [] {
        ElegantEmptyState::Options options;
        options.icon = AppIcons::megaphone;
        options.title = u"No broadcast history yet"_s;
        options.message = u"Your broadcast history will appear here."_s;
        auto* card = new ElegantEmptyState(options);
        card->setMaximumWidth(520);
        auto* box = new QWidget;
        auto* boxColumn = ScheduledParts::column(box);
        boxColumn->setContentsMargins(24, 32, 24, 24);
        boxColumn->addWidget(card, 0, Qt::AlignHCenter | Qt::AlignTop);
        boxColumn->addStretch(1);
        return box;
    };
    builders.content = [self]() -> QWidget* { return self ? self->buildList() : new QWidget; };
    PageIntroCard::Params intro;
    intro.pageId = u"broadcast.activity"_s;
    intro.title = u"Broadcasts I sent"_s;
    intro.description = u"Broadcasts I've initiated on your behalf. Each one fans out to multiple "
                        u"supporters, platforms, channels."_s;
    intro.example = u"the rally invite I sent to 47 supporters last Friday."_s;
    // The list pulls by its own gesture; the empty and error states by the host's.
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = u"My Broadcasts"_s,
                                    .intro = intro,
                                    .showBack = true,
                                    .fullWidth = true,
                                    .header = m_controls,
                                    .states = std::move(builders),
                                    .onRefresh = PullToRefresh::whileAlive(
                                        self, [self] { return self->controller().load(true); })});
    m_states = frame->states();
    m_states->setObjectName(u"scheduledStates"_s);
    connect(m_env.controller.get(), &ScheduledScreen::changed, this, [this] { refresh(); });
    refresh();
    AsyncErrors::detach(m_env.controller->load());
}

BroadcastActivityPage::~BroadcastActivityPage()
{
    // The rows reach the controller: the list goes first.
    delete m_list.data();
}

void BroadcastActivityPage::refreshFilter()
{
    const QString current = controller().filter();
    if (current == m_filterShown) {
        return;
    }
    m_filterShown = current;
    static const QHash<QString, AppIcon> kIcons = {{u"ALL"_s, AppIcons::list},
                                                   {u"IN_PROGRESS"_s, AppIcons::refreshCw},
                                                   {u"COMPLETED"_s, AppIcons::checkCircle},
                                                   {u"FAILED"_s, AppIcons::circleExclamationPoint}};
    ListControlsDropdown filter;
    filter.label = BroadcastActivityController::filterLabel(current);
    filter.icon = kIcons.value(current, AppIcons::list);
    for (const QString& value : BroadcastActivityController::filters()) {
        ElegantPopupItem item;
        item.label = BroadcastActivityController::filterLabel(value);
        item.value = value;
        item.icon = kIcons.value(value, AppIcons::list);
        item.selected = value == current;
        filter.items.append(item);
    }
    QPointer<BroadcastActivityPage> self(this);
    filter.onSelected = [self](const QVariant& value) {
        if (self) {
            self->controller().setFilter(value.toString());
        }
    };
    m_controls->setFilters({filter});
}

void BroadcastActivityPage::refresh()
{
    refreshFilter();
    const BroadcastActivityController& c = controller();
    if (c.isLoading()) {
        m_states->showLoading();
        return;
    }
    if (c.error()) {
        m_states->showError(*c.error());
        return;
    }
    if (c.sagas().isEmpty()) {
        m_states->showEmpty();
        return;
    }
    const int rows = int(c.sagas().size());
    const bool trailing = c.hasMore();
    if (m_states->phase() == PageStates::Phase::content && m_list && rows == m_rowsShown &&
        trailing == m_trailingShown) {
        // Only the loading-more flag moved: the rows stand as they are.
        return;
    }
    if (m_states->phase() == PageStates::Phase::content && m_list && rows >= m_rowsShown) {
        // A page appended: the old trailing row becomes the first new saga.
        const int keep = m_rowsShown;
        const int removed = (m_rowsShown + (m_trailingShown ? 1 : 0)) - keep;
        const int inserted = rows - keep + (trailing ? 1 : 0);
        m_rowsShown = rows;
        m_trailingShown = trailing;
        if (removed != 0 || inserted != 0) {
            m_list->replaceRows(keep, removed, inserted);
        }
        return;
    }
    m_states->showContent(true);
}

QWidget* BroadcastActivityPage::buildList()
{
    QPointer<BroadcastActivityPage> self(this);
    auto* list = new LazyListView;
    list->setObjectName(u"broadcastList"_s);
    list->setPadding(QMarginsF(16, 8, 16, 24));
    list->setBandRule([](double available) { return std::min(available, 1280.0); });
    list->setRowBuilder(
        [self](int index) -> QWidget* { return self ? self->buildRow(index) : new QWidget; });
    list->setOnRefresh(
        PullToRefresh::whileAlive(self, [self] { return self->controller().load(true); }));
    m_rowsShown = int(controller().sagas().size());
    m_trailingShown = controller().hasMore();
    list->resetRows(m_rowsShown + (m_trailingShown ? 1 : 0));
    m_list = list;
    return list;
}

QWidget* BroadcastActivityPage::buildRow(int index)
{
    const QList<BroadcastSagaCard>& sagas = controller().sagas();
    if (index < sagas.size()) {
        auto* box = new QWidget;
        auto* column = ScheduledParts::column(box);
        column->setContentsMargins(0, 0, 0, 12);
        column->addWidget(buildSagaCard(sagas.at(index)));
        return box;
    }
    // The trailing row: being built means the end is in view, so the next page is asked for.
    QPointer<BroadcastActivityController> c(m_env.controller.get());
    QTimer::singleShot(0, c, [c] {
        if (c) {
            c->loadMore();
        }
    });
    auto* box = new QWidget;
    box->setObjectName(u"broadcastMoreRow"_s);
    auto* column = ScheduledParts::column(box);
    column->setContentsMargins(0, 12, 0, 12);
    auto* spinner = new IndeterminateSpinner(22, 2.5);
    spinner->setAccessibleName(u"Loading more"_s);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    return box;
}

QWidget* BroadcastActivityPage::buildSagaCard(const BroadcastSagaCard& saga)
{
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 10);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* title = new StyledTextLabel(saga.title, TextStyles::rowHeading);
    title->setMaxLines(2);
    title->setObjectName(u"sagaTitle"_s);
    top->addWidget(title, 1);
    top->addWidget(broadcastStatusBadge(saga.status, false), 0, Qt::AlignTop);
    column->addLayout(top);
    column->addWidget(broadcastPerson(saga.initiator, 24));
    auto* counts = new QWidget;
    auto* wrap = new WrapLayout(counts, 12, 6);
    const auto green = [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kSuccess); };
    wrap->addWidget(broadcastCount(AppIcons::send, QString::number(saga.totalPosts) + u" posts"_s,
                                   [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    if (saga.completedPosts > 0) {
        wrap->addWidget(broadcastCount(
            AppIcons::checkCircle, QString::number(saga.completedPosts) + u" completed"_s, green));
    }
    if (saga.successfulPosts > 0) {
        wrap->addWidget(broadcastCount(
            AppIcons::check, QString::number(saga.successfulPosts) + u" successful"_s, green));
    }
    if (saga.failedPosts > 0) {
        wrap->addWidget(broadcastCount(
            AppIcons::circleExclamationPoint, QString::number(saga.failedPosts) + u" failed"_s,
            [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kFailure); }));
    }
    if (saga.pendingPosts > 0) {
        wrap->addWidget(broadcastCount(
            AppIcons::clock, QString::number(saga.pendingPosts) + u" pending"_s,
            [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kBrand); }));
    }
    column->addWidget(counts);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    const auto tertiary = [](const QWidget* w) { return AppTheme::txtTertiary(w); };
    bottom->addWidget(new LineIconView(AppIcons::clock, 12, tertiary));
    auto* age = new StyledTextLabel(BroadcastActivityController::ageText(saga), TextStyles::caption,
                                    tertiary);
    age->setObjectName(u"sagaAge"_s);
    bottom->addWidget(age, 1);
    bottom->addWidget(new LineIconView(AppIcons::chevronRight, 14, tertiary));
    column->addLayout(bottom);
    std::function<void()> open;
    if (!saga.sagaId.isEmpty()) {
        QPointer<BroadcastActivityPage> self(this);
        open = [self, id = saga.sagaId] {
            if (self && self->m_env.openSaga) {
                self->m_env.openSaga(id);
            }
        };
    }
    auto* card = new ElegantCard(content);
    if (open) {
        card->setOnTap(std::move(open));
        card->setAccessibleName(saga.title);
    }
    card->setObjectName(u"sagaCard"_s);
    card->setProperty("sagaId", saga.sagaId);
    return card;
}

// ---- Saga detail

BroadcastSagaDetailPage::BroadcastSagaDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"BroadcastSagaDetailPage"_s);
    QPointer<BroadcastSagaDetailPage> self(this);
    PageStates::Builders builders;
    builders.error = [self](const QString& message, std::function<void()>) {
        return broadcastErrorState(message, [self] {
            if (self) {
                AsyncErrors::detach(self->controller().load());
            }
        });
    };
    builders.content = [self]() -> QWidget* { return self ? self->buildContent() : new QWidget; };
    ScreenFrame* frame = ScreenFrame::install(this, {.title = u"Broadcast Details"_s,
                                                     .showBack = true,
                                                     .fullWidth = true,
                                                     .states = std::move(builders)});
    m_states = frame->states();
    m_states->setObjectName(u"scheduledStates"_s);
    m_context = std::make_unique<SingleEntityScreenContext>(
        this, m_env.screenContext, m_env.routePath, u"broadcasts.detail"_s,
        [self]() -> std::optional<JsonObject> {
            if (!self) {
                return std::nullopt;
            }
            std::optional<nlohmann::ordered_json> envelope = self->controller().serialize();
            if (!envelope) {
                return std::nullopt;
            }
            return JsonObject(std::move(*envelope));
        });
    connect(m_env.controller.get(), &ScheduledScreen::changed, this, [this] { refresh(); });
    refresh();
    AsyncErrors::detach(m_env.controller->load());
}

BroadcastSagaDetailPage::~BroadcastSagaDetailPage() = default;

void BroadcastSagaDetailPage::refresh()
{
    showLoadPhase(m_states, controller());
}

QWidget* BroadcastSagaDetailPage::buildContent()
{
    const BroadcastSagaController& c = controller();
    if (!c.saga()) {
        return ScheduledParts::centredLine(u"No data available"_s, u"sagaNoData"_s);
    }
    QList<std::function<QWidget*()>> rows;
    QPointer<BroadcastSagaDetailPage> self(this);
    rows.append([self]() -> QWidget* { return self ? self->buildHeader() : new QWidget; });
    const QList<BroadcastPost> posts = c.posts();
    rows.append([count = posts.size()]() -> QWidget* {
        auto* heading = new StyledTextLabel(
            u"POSTS ("_s + QString::number(count) + u')', TextStyles::overlineStrong,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        heading->setObjectName(u"sagaPostsHeading"_s);
        heading->setContentsMargins(0, 8, 0, 0);
        return heading;
    });
    for (const BroadcastPost& post : posts) {
        rows.append(
            [self, post]() -> QWidget* { return self ? self->buildPost(post) : new QWidget; });
    }
    return ScheduledParts::list(
        int(rows.size()), [rows](int i) { return rows.at(i)(); }, 12);
}

QWidget* BroadcastSagaDetailPage::buildHeader()
{
    const BroadcastSagaController& c = controller();
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 10);
    auto* top = new QHBoxLayout;
    auto* title = new StyledTextLabel(c.title(), TextStyles::cardHeading);
    title->setWordWrap(true);
    title->setObjectName(u"sagaTitle"_s);
    top->addWidget(title, 1);
    top->addWidget(broadcastStatusBadge(c.status(), false), 0, Qt::AlignTop);
    column->addLayout(top);
    column->addWidget(broadcastPerson(c.initiator(), 36, u"Initiated this broadcast"_s));
    column->addWidget(broadcastDivider());
    const auto secondary = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    auto* created =
        new StyledTextLabel(u"Created: "_s + c.createdText(), TextStyles::cardText, secondary);
    created->setObjectName(u"sagaCreated"_s);
    column->addWidget(created);
    const QString completedAt = c.completedText();
    if (!completedAt.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new LineIconView(AppIcons::checkCircle, 13, [](const QWidget*) {
            return QColor::fromRgba(BroadcastColours::kSuccess);
        }));
        auto* text =
            new StyledTextLabel(u"Completed: "_s + completedAt, TextStyles::cardText, secondary);
        text->setObjectName(u"sagaCompleted"_s);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    if (const std::optional<QString> location = c.conversationLocation()) {
        column->addWidget(broadcastDivider());
        QPointer<BroadcastSagaDetailPage> self(this);
        auto* link = new TextActionButton(
            u"View Conversation"_s, TextStyles::actionLabel,
            [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kBrand); },
            [self, target = *location] {
                if (self && self->m_env.push) {
                    self->m_env.push(target);
                }
            });
        link->setAccessibleName(u"View Conversation"_s);
        link->setObjectName(u"sagaViewConversation"_s);
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    return new ElegantCard(content);
}

QWidget* BroadcastSagaDetailPage::buildPost(const BroadcastPost& post)
{
    auto* content = new QWidget;
    auto* column = ScheduledParts::column(content, 10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* number = ScheduledParts::tonePill(
        AppIcons::hash, QString::number(post.number),
        [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kBrand); }, true);
    number->setObjectName(u"postNumber"_s);
    header->addWidget(number);
    const ScheduledRules::PlatformLook look = ScheduledRules::platformLook(post.platform);
    const QRgb platformColour = BroadcastColours::platform(look.knownKey);
    const ScheduledParts::ColorFn colour = [platformColour](const QWidget*) {
        return QColor::fromRgba(platformColour);
    };
    auto* platform = ScheduledParts::tonePill(AppIcons::globe, look.name, colour, true);
    if (const std::optional<QString> asset = providerIconAsset(post.platform.toLower())) {
        // The platform's own glyph in place of the generic one.
        if (auto* generic = platform->findChild<LineIconView*>()) {
            auto* glyph = new AssetIconView(*asset, 11, colour);
            platform->layout()->replaceWidget(generic, glyph);
            generic->deleteLater();
        }
    }
    platform->setObjectName(u"postPlatform"_s);
    header->addWidget(platform);
    auto* action = new StyledTextLabel(post.action, TextStyles::caption,
                                       [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    action->setObjectName(u"postAction"_s);
    header->addWidget(action);
    header->addStretch(1);
    header->addWidget(broadcastStatusBadge(post.status, true));
    column->addLayout(header);
    column->addWidget(broadcastPerson(post.user, 24));
    if (!post.text.isEmpty()) {
        auto* text = new StyledTextLabel(post.text, TextStyles::readingText);
        text->setWordWrap(true);
        text->setObjectName(u"postText"_s);
        column->addWidget(text);
    }
    for (const BroadcastMedia& media : post.media) {
        if (media.image) {
            auto* image = new RemoteImageView(media.url, 8, true, false);
            image->setFixedHeight(200);
            image->setObjectName(u"postImage"_s);
            column->addWidget(image);
        } else {
            column->addWidget(broadcastMediaPlaceholder(AppIcons::video, 48));
        }
    }
    if (!post.postUrl.isEmpty()) {
        QPointer<BroadcastSagaController> c(m_env.controller.get());
        auto* link = new TextActionButton(
            u"View live post ↗"_s, TextStyles::actionLabel,
            [](const QWidget*) { return QColor::fromRgba(BroadcastColours::kSuccess); },
            [c, url = post.postUrl] {
                if (c) {
                    c->openLivePost(url);
                }
            });
        link->setAccessibleName(u"View live post"_s);
        link->setObjectName(u"postLiveLink"_s);
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    if (!post.error.isEmpty()) {
        auto* error = new QHBoxLayout;
        error->setSpacing(6);
        const auto red = [](const QWidget*) {
            return QColor::fromRgba(BroadcastColours::kFailure);
        };
        error->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 14, red), 0,
                         Qt::AlignTop);
        auto* text = new StyledTextLabel(post.error, TextStyles::cardText, red);
        text->setWordWrap(true);
        text->setObjectName(u"postError"_s);
        error->addWidget(text, 1);
        column->addLayout(error);
    }
    auto* card = new ElegantCard(content);
    card->setObjectName(u"postCard"_s);
    return card;
}
