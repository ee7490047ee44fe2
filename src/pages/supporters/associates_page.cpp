#include "pages/supporters/associates_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "state/supporters/supporter_rules.h"
#include "theme/app_icons.h"
#include "theme/ui/accessible_role.h"
#include "theme/app_theme.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/tinted_badge.h"
#include "utils/async_errors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <qcorotimer.h>

#include <chrono>

namespace {

QColor purple()
{
    return QColor::fromRgba(SupporterColours::kPurple);
}

// A pill that is filled purple with white content when selected.
class PurplePill final : public QWidget {
public:
    PurplePill(const QString& label, bool selected, std::function<void()> choose,
               QString asset = {})
        : m_selected(selected)
        , m_choose(std::move(choose))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
        setObjectName(label);
        AccessibleRole::set(this, QAccessible::Button);
        AccessibleRole::setSelected(this, selected);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 8),
                                ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 8));
        row->setSpacing(ZoomScope::pxi(this, 8));
        row->addStretch(1);
        const StyledTextLabel::ColorSource tone = [selected](const QWidget* w) {
            return selected ? AppTheme::tokens(w).onMedia : AppTheme::txtSecondary(w);
        };
        if (!asset.isEmpty()) {
            row->addWidget(new AssetIconView(asset, 18, tone));
        }
        auto* text = new StyledTextLabel(label, TextStyles::labelMedium, tone);
        text->setWordWrap(false);
        row->addWidget(text);
        row->addStretch(1);
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, 10);
        painter.setPen(m_selected ? Qt::NoPen : QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(m_selected ? purple() : AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(AppTheme::txtPrimary(this), 1.5));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), r, r);
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_choose(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            m_choose();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool m_selected;
    std::function<void()> m_choose;
};

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

QWidget* heading(const QString& title, const QString& line)
{
    auto* box = new QWidget;
    auto* column = SupporterParts::column(box, 4);
    column->addWidget(SupporterParts::text(title, TextStyles::headlineSmall));
    column->addWidget(SupporterParts::text(line, TextStyles::bodySmall, AppTheme::txtSecondary));
    return box;
}

QWidget* howItWorks()
{
    auto* inner = new QWidget;
    auto* column = SupporterParts::column(inner, 12);
    column->setContentsMargins(16, 16, 16, 16);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(
        new AssetIconView(QStringLiteral("assets/icons/help.svg"), 18, AppTheme::txtSecondary));
    title->addWidget(SupporterParts::text(QStringLiteral("How it works"), TextStyles::rowTitle), 1);
    column->addLayout(title);
    const std::pair<const char*, const char*> steps[] = {
        {"Generate Card", "Create your unique Keld Card with QR code."},
        {"Share with Supporters", "Share the QR code or link with potential supporters."},
        {"Confirm Support", "Supporters scan the code and confirm their support relationship."},
        {"Manage Team", "View and manage your confirmed supporters from the Supporters tab."}};
    int number = 1;
    for (const auto& [stepTitle, line] : steps) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(
            new SupporterParts::InitialAvatar(
                QString::number(number++), 26, [](const QWidget*) { return purple(); }, false),
            0, Qt::AlignTop);
        auto* texts = new QWidget;
        auto* textColumn = SupporterParts::column(texts, 2);
        textColumn->addWidget(
            SupporterParts::text(QString::fromLatin1(stepTitle), TextStyles::labelMedium));
        textColumn->addWidget(SupporterParts::text(QString::fromLatin1(line), TextStyles::bodySmall,
                                                   AppTheme::txtSecondary));
        row->addWidget(texts, 1);
        column->addLayout(row);
    }
    return SupporterParts::box(inner);
}

// One phase of the Bot tab: a hairline card around a column, 12 apart inside 20 of padding.
std::pair<QWidget*, QVBoxLayout*> botPhase()
{
    auto* inner = new QWidget;
    auto* column = SupporterParts::column(inner, 12);
    column->setContentsMargins(20, 20, 20, 20);
    return {SupporterParts::box(inner), column};
}

} // namespace

AssociatesPage::AssociatesPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("AssociatesPage"));
    // A pull starts the page over: the placeholder, then the tabs, the shown one loading afresh.
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Associates"),
         .states = {
             // The page's own placeholder: two tabs over three cards.
             .loading =
                 [] {
                     auto* body = new QWidget;
                     body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
                     auto* column = SupporterParts::column(body, 16);
                     column->setContentsMargins(16, 16, 16, 16);
                     auto* box = new QWidget;
                     auto* bones = SupporterParts::column(box, 16);
                     auto* tabs = new QHBoxLayout;
                     tabs->setSpacing(12);
                     tabs->addWidget(new SkeletonLine(0, 44, SkeletonStyles::supporterTab), 1);
                     tabs->addWidget(new SkeletonLine(0, 44, SkeletonStyles::supporterTab), 1);
                     bones->addLayout(tabs);
                     for (int i = 0; i < 3; ++i) {
                         bones->addWidget(new SkeletonLine(0, 120, SkeletonStyles::supporterCard));
                     }
                     bones->addStretch(1);
                     column->addWidget(box, 1);
                     return body;
                 },
             .content = [this] { return buildTabs(); }},
         .onRefresh = [self = QPointer<AssociatesPage>(this)]() -> QCoro::Task<void> {
             if (!self) {
                 co_return;
             }
             self->m_ready = false;
             self->m_frame->states()->showLoading();
             co_await QCoro::sleepFor(std::chrono::milliseconds(kIntroMs));
             if (self && !self->m_ready) {
                 self->showTabs();
             }
         }});
    m_frame->states()->showLoading();
    QTimer::singleShot(kIntroMs, this, &AssociatesPage::showTabs);
}

AssociatesPage::~AssociatesPage() = default;

void AssociatesPage::showTabs()
{
    m_ready = true;
    m_frame->states()->showContent(true);
}

QWidget* AssociatesPage::buildTabs()
{
    auto* body = new QWidget;
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_column = SupporterParts::column(body, 16);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_selector = new QWidget;
    new QHBoxLayout(m_selector);
    m_selector->layout()->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_selector);
    // The tab of the body before goes with it.
    m_tabWidget = nullptr;
    selectTab(m_tab);
    return body;
}

void AssociatesPage::rebuildSelector()
{
    clearLayout(m_selector->layout());
    auto* row = static_cast<QHBoxLayout*>(m_selector->layout());
    row->setSpacing(12);
    row->addWidget(new PurplePill(
                       QStringLiteral("Bot"), m_tab == Tab::bot, [this] { selectTab(Tab::bot); },
                       QStringLiteral("assets/icons/crown.svg")),
                   1);
    row->addWidget(new PurplePill(
                       QStringLiteral("Supporters"), m_tab == Tab::supporters,
                       [this] { selectTab(Tab::supporters); },
                       QStringLiteral("assets/icons/team.svg")),
                   1);
}

void AssociatesPage::selectTab(Tab tab)
{
    m_tab = tab;
    if (!m_ready) {
        return;
    }
    rebuildSelector();
    if (m_tabWidget) {
        m_column->removeWidget(m_tabWidget);
        m_tabWidget->hide();
        m_tabWidget->deleteLater();
    }
    m_tabWidget = tab == Tab::bot ? buildBotTab() : buildSupportersTab();
    m_column->addWidget(m_tabWidget, 1);
}

QWidget* AssociatesPage::buildBotTab()
{
    auto* tab = new QWidget;
    auto* column = SupporterParts::column(tab, 16);
    column->addWidget(heading(QStringLiteral("Bot (Category I)"),
                              QStringLiteral("Full access supporters with comprehensive campaign "
                                             "involvement.")));
    BotTabController* controller = m_env.makeBotTab().release();
    controller->setParent(tab);
    m_bot = controller;
    m_supporters = nullptr;
    column->addWidget(botStates());
    column->addWidget(howItWorks());
    column->addStretch(1);
    connect(controller, &BotTabController::changed, tab, [this] { refreshBot(); });
    connect(controller, &BotTabController::toast, tab,
            [this](ToastVariant variant, const QString& title, const QString& message) {
                SupporterParts::toast(this, variant, title, message);
            });
    refreshBot();
    AsyncErrors::detach(controller->checkExistingCard());
    return SupporterParts::scrolling(tab);
}

QWidget* AssociatesPage::botStates()
{
    QPointer<BotTabController> bot = m_bot;
    auto* states = new PageStates(
        {.loading =
             [] {
                 auto [card, column] = botPhase();
                 auto* spinner = new IndeterminateSpinner(24, 2.5);
                 spinner->setColorSource([](const QWidget*) { return purple(); });
                 column->addWidget(spinner, 0, Qt::AlignHCenter);
                 column->addWidget(SupporterParts::text(
                     QStringLiteral("Loading your Keld Card..."), TextStyles::bodySmall,
                     AppTheme::txtSecondary, false, Qt::AlignHCenter));
                 return card;
             },
         .error =
             [](const QString& message, std::function<void()> retry) {
                 auto [card, column] = botPhase();
                 column->addWidget(new StateCard({.icon = AppIcons::circleExclamationPoint,
                                                  .message = message,
                                                  .actionLabel = QStringLiteral("Try Again"),
                                                  .action = std::move(retry)},
                                                 StateCardStyles::supporterError));
                 return card;
             },
         .content = [this] { return botCard(); }});
    m_tabStates = states;
    m_tabPhases = {};
    m_tabPhases.phase = [bot] { return pagePhaseOf(bot->phase()); };
    m_tabPhases.errorText = [bot] {
        return SupporterRules::errorMessage(bot->error().value_or(QString()));
    };
    m_tabPhases.retry = [bot] {
        if (bot) {
            AsyncErrors::detach(bot->checkExistingCard());
        }
    };
    // The card and what may be done with it follow every change.
    m_tabPhases.rebuildContent = true;
    return states;
}

QWidget* AssociatesPage::botCard()
{
    auto [box, column] = botPhase();
    BotTabController* bot = m_bot;
    if (bot->phase() == BotTabController::Phase::noCard) {
        column->addWidget(new AssetIconView(QStringLiteral("assets/icons/crown.svg"), 40,
                                            [](const QWidget*) { return purple(); }),
                          0, Qt::AlignHCenter);
        column->addWidget(SupporterParts::text(QStringLiteral("Generate Your Keld Card"),
                                               TextStyles::rowHeading, {}, false,
                                               Qt::AlignHCenter));
        column->addWidget(SupporterParts::text(
            QStringLiteral("Create a shareable QR code that supporters can scan to join your "
                           "team."),
            TextStyles::bodySmall, AppTheme::txtSecondary, false, Qt::AlignHCenter));
        if (bot->canGenerate()) {
            auto* generate =
                new CleanButton(QStringLiteral("Generate Card"), CleanButtonVariant::primary,
                                [bot] { AsyncErrors::detach(bot->generate()); });
            generate->setObjectName(QStringLiteral("generateCard"));
            generate->setAccessibleName(QStringLiteral("Generate Card"));
            column->addWidget(generate, 0, Qt::AlignHCenter);
        }
        return box;
    }
    const MorvestaCard& card = *bot->card();
    column->addWidget(SupporterParts::text(QStringLiteral("Your Keld Card"), TextStyles::rowHeading,
                                           {}, false, Qt::AlignHCenter));
    column->addWidget(
        SupporterParts::qrImage(SupporterRules::qrBytes(card.qrCode(), /*cutDataUrl=*/true), 200),
        0, Qt::AlignHCenter);
    column->addWidget(SupporterParts::text(QStringLiteral("Card ID: ") + card.cardId(),
                                           TextStyles::caption, AppTheme::txtSecondary, false,
                                           Qt::AlignHCenter));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* share = new CleanButton(QStringLiteral("Share"), CleanButtonVariant::secondary,
                                  [bot] { bot->shareCard(); });
    share->setAccessibleName(QStringLiteral("Share"));
    auto* copy = new CleanButton(QStringLiteral("Copy Link"), CleanButtonVariant::secondary,
                                 [bot] { bot->copyLink(); });
    copy->setAccessibleName(QStringLiteral("Copy Link"));
    buttons->addWidget(SupporterParts::fullWidth(share), 1);
    buttons->addWidget(SupporterParts::fullWidth(copy), 1);
    column->addLayout(buttons);
    if (bot->canGenerate()) {
        auto* refresh = new CleanButton(QStringLiteral("Refresh Card"), CleanButtonVariant::outline,
                                        [this] { AsyncErrors::detach(confirmRefresh()); });
        refresh->setObjectName(QStringLiteral("refreshCard"));
        refresh->setAccessibleName(QStringLiteral("Refresh Card"));
        column->addWidget(SupporterParts::fullWidth(refresh));
    }
    return box;
}

void AssociatesPage::refreshBot()
{
    if (!m_bot || !m_tabStates) {
        return;
    }
    applyPhase(m_tabStates, m_tabPhases);
}

QCoro::Task<void> AssociatesPage::confirmRefresh()
{
    QPointer self(this);
    auto asking = SupporterParts::confirmRegeneration(this);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed || !self->m_bot) {
        co_return;
    }
    auto generating = self->m_bot->generate();
    co_await std::move(generating);
}

QWidget* AssociatesPage::buildSupportersTab()
{
    auto* tab = new QWidget;
    auto* column = SupporterParts::column(tab, 12);
    column->addWidget(heading(QStringLiteral("Supporters (Category II)"),
                              QStringLiteral("Campaign-specific supporters with focused "
                                             "involvement.")));
    SupportersTabController* controller = m_env.makeSupportersTab().release();
    controller->setParent(tab);
    m_supporters = controller;
    m_bot = nullptr;

    auto* search = new ElegantTextField;
    search->setObjectName(QStringLiteral("associatesSearch"));
    search->setAccessibleName(QStringLiteral("Search supporters"));
    search->setHintText(QStringLiteral("Search supporters..."));
    search->setPrefix(new LineIconView(AppIcons::search, 18, AppTheme::txtTertiary));
    QPointer<ElegantTextField> field(search);
    auto* clear = new TextActionButton(QStringLiteral("×"), TextStyles::labelLarge,
                                       AppTheme::txtSecondary, [field, controller] {
                                           if (field) {
                                               field->setText(QString());
                                           }
                                           controller->setSearch(QString());
                                       });
    clear->setAccessibleName(QStringLiteral("Clear search"));
    clear->setObjectName(QStringLiteral("clearSearch"));
    search->setSuffix(clear);
    clear->setVisible(false);
    connect(search, &ElegantTextField::textEdited, controller,
            [controller, clear](const QString& text) {
                clear->setVisible(!text.isEmpty());
                controller->setSearch(text);
            });
    column->addWidget(search);

    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("statusChips"));
    new QHBoxLayout(chips);
    chips->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chips);

    column->addWidget(supportersStates());
    column->addStretch(1);
    connect(controller, &SupportersTabController::changed, tab, [this] { refreshSupporters(); });
    connect(controller, &SupportersTabController::toast, tab,
            [this](ToastVariant variant, const QString& title, const QString& message) {
                SupporterParts::toast(this, variant, title, message);
            });
    refreshSupporters();
    AsyncErrors::detach(controller->load());
    return SupporterParts::scrolling(tab);
}

QWidget* AssociatesPage::supportersStates()
{
    QPointer<SupportersTabController> tab = m_supporters;
    auto* states = new PageStates(
        {.loading =
             [] {
                 auto* placeholder = new QWidget;
                 auto* column = SupporterParts::column(placeholder, 12);
                 for (int i = 0; i < 3; ++i) {
                     column->addWidget(new SkeletonLine(0, 100, SkeletonStyles::supporterCard));
                 }
                 return placeholder;
             },
         .empty =
             [this, tab] {
                 m_emptyFiltered = tab->isFiltered();
                 return new ElegantEmptyState(
                     {.iconAsset = QStringLiteral("assets/icons/team.svg"),
                      .title = m_emptyFiltered ? QStringLiteral("No supporters match your filters")
                                               : QStringLiteral("No supporters yet"),
                      .message = m_emptyFiltered
                                     ? QStringLiteral("Try adjusting your search or filters.")
                                     : QStringLiteral("Share your Keld Card to get supporters.")});
             },
         .error =
             [](const QString& message, std::function<void()> retry) {
                 return new StateCard({.icon = AppIcons::circleExclamationPoint,
                                       .message = message,
                                       .actionLabel = QStringLiteral("Try Again"),
                                       .action = std::move(retry)},
                                      StateCardStyles::supporterError);
             },
         .content = [this] { return supporterRows(); }});
    m_tabStates = states;
    m_tabPhases = {};
    m_tabPhases.phase = [tab] { return pagePhaseOf(tab->phase()); };
    m_tabPhases.errorText = [tab] {
        return SupporterRules::errorMessage(tab->error().value_or(QString()));
    };
    m_tabPhases.retry = [tab] {
        if (tab) {
            AsyncErrors::detach(tab->load());
        }
    };
    // The rows follow every change of the search, the filter and the list.
    m_tabPhases.rebuildContent = true;
    // The empty card says whether a search or filter left nothing.
    m_tabPhases.changed = [this, tab] {
        if (m_tabStates && m_tabStates->phase() == PageStates::Phase::empty &&
            tab->isFiltered() != m_emptyFiltered) {
            m_tabStates->showEmpty(true);
        }
    };
    return states;
}

void AssociatesPage::refreshSupporters()
{
    if (!m_supporters || !m_tabStates) {
        return;
    }
    SupportersTabController* tab = m_supporters;
    if (auto* chips = !m_tabWidget
                          ? nullptr
                          : m_tabWidget->findChild<QWidget*>(QStringLiteral("statusChips"))) {
        clearLayout(chips->layout());
        auto* row = static_cast<QHBoxLayout*>(chips->layout());
        row->setSpacing(8);
        const std::pair<const char*, const char*> keys[] = {{"All", "all"},
                                                            {"Confirmed", "confirmed"},
                                                            {"Pending", "pending"},
                                                            {"Suspended", "suspended"}};
        for (const auto& [label, key] : keys) {
            const QString value = QString::fromLatin1(key);
            row->addWidget(new PurplePill(QString::fromLatin1(label), tab->filterKey() == value,
                                          [tab, value] { tab->setFilterKey(value); }));
        }
        row->addStretch(1);
    }
    applyPhase(m_tabStates, m_tabPhases);
}

QWidget* AssociatesPage::supporterRows()
{
    SupportersTabController* tab = m_supporters;
    auto* body = new QWidget;
    auto* list = SupporterParts::column(body, 12);
    const Timestamp now = Timestamp::now();
    for (const EnrichedSupporter& supporter : tab->shown()) {
        const SupporterRelationship& relationship = supporter.relationship();
        const QString name = supporter.supporter().name();
        auto* inner = new QWidget;
        inner->setAccessibleName(name);
        auto* column = SupporterParts::column(inner, 8);
        column->setContentsMargins(16, 16, 16, 16);
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        auto* initials = new SupporterParts::InitialAvatar(
            SupporterRules::initialsOf(name), 44, [](const QWidget*) { return purple(); }, false);
        top->addWidget(initials, 0, Qt::AlignTop);
        auto* who = new QWidget;
        auto* whoColumn = SupporterParts::column(who, 2);
        whoColumn->addWidget(SupporterParts::text(name, TextStyles::rowTitle, {}, true));
        whoColumn->addWidget(SupporterParts::text(
            supporter.supporter().email(), TextStyles::bodySmall, AppTheme::txtSecondary, true));
        top->addWidget(who, 1);
        const auto badge = SupporterColours::associatesBadge(relationship.status());
        top->addWidget(
            new TintedBadge(SupporterRules::statusLabel(relationship.status()),
                            TextStyles::statusChipLabel,
                            badge ? SupporterParts::Tone([text = badge->text](const QWidget*) {
                                return QColor::fromRgba(text);
                            })
                                  : SupporterParts::Tone(AppTheme::txtSecondary)),
            0, Qt::AlignTop);
        column->addLayout(top);
        column->addWidget(SupporterParts::text(
            QStringLiteral("Level: ") +
                SupporterRules::levelListLabel(relationship.supportLevel()) + QStringLiteral(" (") +
                relationship.subcategory().value_or(QStringLiteral("General")) +
                QStringLiteral(")"),
            TextStyles::bodySmall));
        if (relationship.skills() && !relationship.skills()->isEmpty()) {
            column->addWidget(SupporterParts::text(
                QStringLiteral("Skills: ") + relationship.skills()->join(QStringLiteral(", ")),
                TextStyles::bodySmall, AppTheme::txtSecondary));
        }
        column->addWidget(SupporterParts::text(
            QStringLiteral("Joined: ") +
                SupporterRules::joinedAgo(
                    relationship.confirmedAt().value_or(relationship.createdAt()), now),
            TextStyles::caption, AppTheme::txtTertiary));
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        auto* edit =
            new CleanButton(QStringLiteral("Edit"), CleanButtonVariant::secondary, [this, name] {
                showInfo(this, QStringLiteral("Edit ") + name + QStringLiteral(" coming soon"));
            });
        edit->setAccessibleName(QStringLiteral("Edit ") + name);
        buttons->addWidget(SupporterParts::fullWidth(edit), 1);
        if (tab->canManage()) {
            const QString id = relationship.id();
            auto* remove =
                new CleanButton(QStringLiteral("Remove"), CleanButtonVariant::outline,
                                [this, id, name] { AsyncErrors::detach(confirmRemove(id, name)); });
            remove->setAccessibleName(QStringLiteral("Remove ") + name);
            remove->setObjectName(QStringLiteral("remove-") + id);
            buttons->addWidget(SupporterParts::fullWidth(remove), 1);
        }
        column->addLayout(buttons);
        list->addWidget(SupporterParts::box(inner));
    }
    return body;
}

QCoro::Task<void> AssociatesPage::confirmRemove(QString id, QString name)
{
    QPointer self(this);
    auto asking = showElegantConfirm(
        this, QStringLiteral("Remove Supporter"), QStringLiteral("Remove"),
        {.body = QStringLiteral("Are you sure you want to remove ") + name + QStringLiteral("?"),
         .destructive = true});
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true || !self->m_supporters) {
        co_return;
    }
    auto removing = self->m_supporters->remove(id, name);
    co_await std::move(removing);
}
