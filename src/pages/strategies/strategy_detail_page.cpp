#include "pages/strategies/strategy_detail_page.h"

#include "state/strategies/strategy_detail_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "state/strategies/strategy_text.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/cron_display.h"
#include "utils/uri_components.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/strategies/restrategize_launch.h"
#include "widgets/strategies/strategy_proposal_card.h"
#include "widgets/strategies/strategy_status_tone.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using Transition = StrategyDetailController::Transition;
using MenuAction = StrategyDetailPage::MenuAction;

namespace {

QColor strategyDetailSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor strategyDetailTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}
QColor strategyDetailAccent(const QWidget* w)
{
    return AppTheme::accentAdapted(w, AppTheme::tokens(w).accent);
}

QVBoxLayout* strategyCardColumn(QWidget* box, int spacing = 10)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(spacing);
    return column;
}

// A tappable card: an icon, its lines and a chevron.
QWidget* strategyLinkCard(const char* name, const AppIcon& icon, const QString& title,
                          const QString& text, std::function<void()> onTap)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 14, 16, 14);
    line->setSpacing(12);
    line->addWidget(new LineIconView(icon, 20, strategyDetailAccent), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    if (!title.isEmpty()) {
        lines->addWidget(new StyledTextLabel(title, TextStyles::rowHeading));
    }
    lines->addWidget(new StyledTextLabel(text, TextStyles::cardText, strategyDetailSecondary));
    line->addLayout(lines, 1);
    line->addWidget(new LineIconView(AppIcons::chevronRight, 18, strategyDetailTertiary), 0,
                    Qt::AlignVCenter);
    auto* button = new TextActionButton(row, std::move(onTap));
    button->setAccessibleName(title.isEmpty() ? text : title);
    button->setPadding({0, 0, 0, 0});
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->layout()->setAlignment(row, Qt::Alignment());
    auto* card = new ElegantCard(button);
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

struct StrategyConfirmText {
    QString title;
    QString body;
    QString noteBody;
    QString confirm;
};

// What each action asks first; an empty title asks nothing. N is where the shared-goals note
// stands.
StrategyConfirmText strategyConfirmText(MenuAction action)
{
    switch (action) {
    case MenuAction::pause:
        return {QStringLiteral("Pause this strategy?"),
                {},
                QStringLiteral("This plan also serves: N — pausing stops work on those too."),
                QStringLiteral("Pause")};
    case MenuAction::resume:
        return {};
    case MenuAction::markAchieved:
        return {QStringLiteral("Mark this as reached?"),
                QStringLiteral("I'll close it out and stop drafting more actions. The goal's "
                               "progress stays as-is."),
                QStringLiteral("I'll close it out and stop drafting more actions. This plan also "
                               "serves: N — marking it reached closes it out for those too. Each "
                               "goal's progress stays as-is."),
                QStringLiteral("Mark reached")};
    case MenuAction::abandon:
        return {QStringLiteral("Stop this strategy?"),
                QStringLiteral("I'll stop drafting actions for this one. You can pick a new "
                               "direction later."),
                QStringLiteral("I'll stop drafting actions for this one. This plan also serves: N "
                               "— stopping affects those too. You can pick a new direction later."),
                QStringLiteral("Stop")};
    case MenuAction::remove:
        return {QStringLiteral("Delete this strategy?"),
                QStringLiteral("I'll archive it. The Goal it served is untouched."),
                QStringLiteral("I'll archive it. This plan also serves: N — deleting removes it "
                               "for those too. The Goals it served are untouched."),
                QStringLiteral("Delete")};
    }
    return {};
}

// One list of what the strategy tracks: a count, and its named references when the service
// expanded them.
class StrategyScopeAccordion final : public QWidget {
public:
    struct Inputs {
        QString title;
        QString none;
        QString singular;
        QString plural;
        qsizetype idCount = 0;
        std::optional<Strategy::References> references;
        std::function<void(const QString& id)> open;
    };

    explicit StrategyScopeAccordion(Inputs inputs)
        : m_in(std::move(inputs))
    {
        const qsizetype count = m_in.references ? m_in.references->size() : m_in.idCount;
        const bool openable = m_in.references && !m_in.references->isEmpty();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* head = new QWidget;
        auto* line = new QHBoxLayout(head);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(8);
        line->addWidget(new StyledTextLabel(m_in.title, TextStyles::rowHeading), 1);
        m_count = new StyledTextLabel(
            count == 0 ? m_in.none : StrategyText::pluralise(count, m_in.singular, m_in.plural),
            TextStyles::cardText, count == 0 ? strategyDetailTertiary : strategyDetailSecondary);
        m_count->setObjectName(QStringLiteral("scopeCount"));
        line->addWidget(m_count);
        if (openable) {
            m_chevron = new LineIconView(AppIcons::chevronDown, 16, strategyDetailTertiary);
            line->addWidget(m_chevron);
            auto* button = new TextActionButton(head, [this] { toggle(); });
            button->setPadding({0, 0, 0, 0});
            button->setAccessibleName(m_in.title);
            button->setObjectName(QStringLiteral("scopeToggle"));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            button->layout()->setAlignment(head, Qt::Alignment());
            column->addWidget(button);
            m_rows = new QWidget;
            auto* rows = new QVBoxLayout(m_rows);
            rows->setContentsMargins(0, 0, 0, 4);
            rows->setSpacing(2);
            rows->addWidget(new ElegantDivider);
            for (const StrategyReference& ref : *m_in.references) {
                auto* item = new QWidget;
                auto* itemLine = new QHBoxLayout(item);
                itemLine->setContentsMargins(4, 6, 4, 6);
                itemLine->setSpacing(8);
                itemLine->addWidget(
                    new LineIconView(AppIcons::arrowRight, 14, strategyDetailAccent));
                const QString name =
                    ref.name().isEmpty() ? QStringLiteral("(unnamed)") : ref.name();
                itemLine->addWidget(new StyledTextLabel(name, TextStyles::cardText), 1);
                const QString id = ref.id();
                auto* open = new TextActionButton(item, [this, id] {
                    if (m_in.open) {
                        m_in.open(id);
                    }
                });
                open->setAccessibleName(name);
                open->setPadding({0, 0, 0, 0});
                open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                open->layout()->setAlignment(item, Qt::Alignment());
                rows->addWidget(open);
            }
            m_rows->setVisible(false);
            column->addWidget(m_rows);
        } else {
            column->addWidget(head);
        }
    }

    [[nodiscard]] QString countText() const { return m_count->text(); }

private:
    void toggle()
    {
        const bool open = !m_rows->isVisible();
        m_rows->setVisible(open);
        if (m_chevron) {
            m_chevron->setIcon(open ? AppIcons::chevronUp : AppIcons::chevronDown,
                               strategyDetailTertiary);
        }
    }

    Inputs m_in;
    StyledTextLabel* m_count = nullptr;
    LineIconView* m_chevron = nullptr;
    QWidget* m_rows = nullptr;
};

QWidget* strategySkeleton()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    auto* bars = new QWidget;
    auto* barColumn = strategyCardColumn(bars, 12);
    barColumn->addWidget(new SkeletonLine(180, 18, SkeletonStyles::shimmer));
    barColumn->addWidget(new SkeletonLine(0, 12, SkeletonStyles::shimmer));
    barColumn->addWidget(new SkeletonLine(0, 12, SkeletonStyles::shimmer));
    auto* card = new ElegantCard(bars);
    card->setObjectName(QStringLiteral("strategySkeleton"));
    column->addWidget(card);
    column->addStretch(1);
    return box;
}

QWidget* strategyScrolling(QWidget* content)
{
    auto* band = new QWidget;
    auto* line = new QHBoxLayout(band);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    content->setMaximumWidth(880);
    line->addWidget(content, 100);
    line->addStretch(1);
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setWidget(band);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace

StrategyDetailPage::StrategyDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("StrategyDetailPage"));
    StrategyDetailController* c = m_env.controller.get();
    connect(c, &StrategyDetailController::changed, this, [this] { refresh(); });
    connect(c, &StrategyDetailController::feedback, this,
            [this](StrategyDetailController::Feedback kind, const QString& title,
                   const QString& message) {
                if (kind == StrategyDetailController::Feedback::success) {
                    showSuccess(this, title, message);
                } else {
                    showError(this, title, message);
                }
            });

    QPointer<StrategyDetailPage> self(this);
    PageStates::Builders builders;
    builders.loading = [] { return strategySkeleton(); };
    // A strategy that is not there any more: the way back to the list.
    builders.empty = [self] {
        auto* missing =
            new StateCard({.icon = AppIcons::target,
                           .title = QStringLiteral("This strategy isn't here anymore"),
                           .message = QStringLiteral("It may have been archived or replaced."),
                           .actionLabel = QStringLiteral("Back to strategies"),
                           .action =
                               [self] {
                                   if (self && self->m_env.close) {
                                       self->m_env.close(self.data());
                                   }
                               }},
                          StateCardStyles::strategyMissing);
        missing->setObjectName(QStringLiteral("strategyMissing"));
        missing->actionButton()->setObjectName(QStringLiteral("backToStrategies"));
        if (auto* title = missing->findChild<QWidget*>(QStringLiteral("stateCardTitle"))) {
            title->setObjectName(QStringLiteral("strategyMissingTitle"));
        }
        return missing;
    };
    // A failed load: the error under a section label in a card, the retry at its right.
    builders.error = [self](const QString& message, std::function<void()>) {
        auto* box = new QWidget;
        auto* column = strategyCardColumn(box);
        column->addWidget(
            new ElegantSectionLabel(QStringLiteral("I had trouble loading this strategy")));
        auto* text = new StyledTextLabel(message, TextStyles::bodyMedium, strategyDetailSecondary);
        text->setObjectName(QStringLiteral("strategyErrorText"));
        column->addWidget(text);
        auto* retry = new PrimaryButton(QStringLiteral("Retry"), [self] {
            if (self) {
                AsyncErrors::detach(self->m_env.controller->load());
            }
        });
        retry->setObjectName(QStringLiteral("strategyRetry"));
        retry->setAccessibleName(QStringLiteral("Retry"));
        column->addWidget(retry, 0, Qt::AlignRight);
        auto* card = new ElegantCard(box);
        card->setObjectName(QStringLiteral("strategyError"));
        auto* content = new QWidget;
        auto* outer = new QVBoxLayout(content);
        outer->setContentsMargins(16, 20, 16, 24);
        outer->addWidget(card);
        outer->addStretch(1);
        return strategyScrolling(content);
    };
    builders.content = [this] {
        m_builtRevision = m_env.controller->revision();
        return buildContent();
    };
    m_states = new PageStates(std::move(builders));
    m_states->setObjectName(QStringLiteral("strategyStates"));
    m_phases.phase = [c] {
        using Phase = StrategyDetailController::Phase;
        if (c->phase() == Phase::failed) {
            return PageStates::Phase::error;
        }
        if (c->phase() == Phase::missing) {
            return PageStates::Phase::empty;
        }
        return c->phase() == Phase::shown ? PageStates::Phase::content : PageStates::Phase::loading;
    };
    m_phases.errorText = [c] { return c->loadError(); };
    // The strategy shown is built anew only when it changed (its revision), not on a change of
    // what runs.
    m_phases.contentShown = [this] {
        if (m_builtRevision != m_env.controller->revision()) {
            m_states->showContent(true);
        }
        updateBusy();
    };

    PageChrome chrome;
    chrome.title = QStringLiteral("Strategy");
    chrome.showBack = true;
    m_scaffold = new PageScaffold(m_states, chrome);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, m_env.screenContext, m_env.routePath, QStringLiteral("strategies.detail"),
        [self]() -> std::optional<JsonObject> {
            if (!self || !self->m_env.controller->strategy()) {
                return std::nullopt;
            }
            return JsonObject(StrategyText::serialize(*self->m_env.controller->strategy()));
        });
    refresh();
    AsyncErrors::detach(c->load());
}

StrategyDetailPage::~StrategyDetailPage()
{
    m_screenContext.reset();
    m_env.controller.reset();
    m_env.launcher.reset();
}

void StrategyDetailPage::push(const QString& location) const
{
    if (m_env.push) {
        m_env.push(location);
    }
}

void StrategyDetailPage::refresh()
{
    const StrategyDetailController& c = *m_env.controller;
    updateChrome();
    applyPhase(m_states, m_phases);
}

void StrategyDetailPage::updateChrome()
{
    const StrategyDetailController& c = *m_env.controller;
    const std::optional<Strategy>& s = c.strategy();
    const bool shown = c.phase() == StrategyDetailController::Phase::shown && s;
    m_scaffold->setTitle(shown && !s->name().isEmpty() ? s->name() : QStringLiteral("Strategy"));
    const bool wantMenu = shown && m_env.mayManage;
    const bool hasMenu = m_scaffold->chrome().actions != PageChrome::noActions();
    if (wantMenu == hasMenu) {
        return;
    }
    if (!wantMenu) {
        m_scaffold->setActions(PageChrome::noActions());
        return;
    }
    const ScreenAction menu{.icon = AppIcons::moreHorizontal,
                            .tooltip = QStringLiteral("Strategy actions"),
                            .accessibleName = QStringLiteral("Strategy actions"),
                            .objectName = QStringLiteral("strategyMenu"),
                            .onPressedAt = [this](QWidget* button) { openMenu(button); }};
    // The shell's bar may keep the factory after the page is gone: its button then does nothing.
    QPointer<StrategyDetailPage> self(this);
    m_scaffold->setActions(PageChrome::makeActions({[self, menu](QWidget* parent) -> QWidget* {
        return ScreenFrame::actionButton(menu, self, parent);
    }}));
}

void StrategyDetailPage::updateBusy()
{
    if (!m_controlButton) {
        return;
    }
    const std::optional<Strategy>& s = m_env.controller->strategy();
    if (!s) {
        return;
    }
    const bool busy = m_env.controller->isBusy();
    QString label;
    QString busyLabel;
    switch (s->status()) {
    case StrategyStatus::pending:
        label = QStringLiteral("Accept and run this");
        busyLabel = QStringLiteral("Starting…");
        break;
    case StrategyStatus::active:
        label = QStringLiteral("Pause");
        busyLabel = QStringLiteral("Pausing…");
        break;
    case StrategyStatus::paused:
        label = QStringLiteral("Resume");
        busyLabel = QStringLiteral("Resuming…");
        break;
    default:
        return;
    }
    m_controlButton->setText(busy ? busyLabel : label);
    m_controlButton->setAccessibleName(label);
    m_controlButton->setEnabled(!busy);
}

QList<MenuAction> StrategyDetailPage::menuActions() const
{
    const std::optional<Strategy>& s = m_env.controller->strategy();
    if (!s) {
        return {};
    }
    const StrategyStatus status = s->status();
    const bool live = status == StrategyStatus::active || status == StrategyStatus::paused;
    QList<MenuAction> actions;
    if (status == StrategyStatus::active) {
        actions.append(MenuAction::pause);
    }
    if (status == StrategyStatus::paused) {
        actions.append(MenuAction::resume);
    }
    if (live) {
        actions.append(MenuAction::markAchieved);
        actions.append(MenuAction::abandon);
    }
    actions.append(MenuAction::remove);
    return actions;
}

void StrategyDetailPage::openMenu(QWidget* anchor)
{
    QList<ElegantPopupItem> items;
    for (const MenuAction action : menuActions()) {
        ElegantPopupItem item;
        item.value = static_cast<int>(action);
        switch (action) {
        case MenuAction::pause:
            item.label = QStringLiteral("Pause");
            item.icon = AppIcons::pause;
            break;
        case MenuAction::resume:
            item.label = QStringLiteral("Resume");
            item.icon = AppIcons::play;
            break;
        case MenuAction::markAchieved:
            item.label = QStringLiteral("Mark reached");
            item.icon = AppIcons::flag;
            break;
        case MenuAction::abandon:
            item = destructivePopupItem(static_cast<int>(action), QStringLiteral("Stop"),
                                        AppIcons::square);
            break;
        case MenuAction::remove:
            item = destructivePopupItem(static_cast<int>(action), QStringLiteral("Delete"),
                                        AppIcons::trash2);
            break;
        }
        items.append(item);
    }
    if (items.isEmpty()) {
        return;
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            AsyncErrors::detach(runMenuAction(static_cast<MenuAction>(value.toInt())));
        },
        options);
}

QCoro::Task<void> StrategyDetailPage::runMenuAction(MenuAction action)
{
    const std::optional<Strategy> s = m_env.controller->strategy();
    if (!s) {
        co_return;
    }
    QPointer<StrategyDetailPage> self(this);
    const StrategyConfirmText text = strategyConfirmText(action);
    const std::optional<QString> note = StrategyText::sharedGoalsNote(*s);
    const bool asks = !text.title.isEmpty() && (action != MenuAction::pause || note);
    if (asks) {
        ElegantConfirmOptions options;
        options.body = note ? QString(text.noteBody)
                                  .replace(QStringLiteral(": N —"),
                                           QStringLiteral(": ") + *note + QStringLiteral(" —"))
                            : text.body;
        options.destructive = action == MenuAction::abandon || action == MenuAction::remove;
        auto asking = showElegantConfirm(this, text.title, text.confirm, options);
        const std::optional<bool> answer = co_await std::move(asking);
        if (!self || answer != true) {
            co_return;
        }
    }
    StrategyDetailController* c = m_env.controller.get();
    if (action == MenuAction::remove) {
        auto deleting = c->deleteStrategy();
        const bool deleted = co_await std::move(deleting);
        if (self && deleted && self->m_env.close) {
            self->m_env.close(self.data());
        }
        co_return;
    }
    Transition transition = Transition::pause;
    if (action == MenuAction::resume) {
        transition = Transition::resume;
    } else if (action == MenuAction::markAchieved) {
        transition = Transition::markAchieved;
    } else if (action == MenuAction::abandon) {
        transition = Transition::abandon;
    }
    auto running = c->run(transition);
    co_await std::move(running);
}

QCoro::Task<void> StrategyDetailPage::restrategize()
{
    const std::optional<Strategy> s = m_env.controller->strategy();
    if (!s || s->goalIds().isEmpty()) {
        co_return;
    }
    auto opening = showRestrategizeDialog(this, m_env.launcher.get(), s->goalIds().first(),
                                          s->name(), s->id());
    (void)co_await std::move(opening);
}

QWidget* StrategyDetailPage::buildContent()
{
    m_controlButton = nullptr;
    const std::optional<Strategy> s = m_env.controller->strategy();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 20, 16, 24);
    column->setSpacing(16);
    if (!s) {
        return content;
    }
    if (StrategyText::isProposal(*s)) {
        QPointer<StrategyDetailPage> self(this);
        StrategyDetailController* c = m_env.controller.get();
        StrategyProposalCard::Inputs card;
        card.strategy = *s;
        card.accept = [c]() { return c->run(Transition::activate); };
        card.skip = [self] {
            if (self && self->m_env.close) {
                self->m_env.close(self.data());
            }
        };
        card.mayManage = m_env.mayManage;
        column->addWidget(new StrategyProposalCard(std::move(card)));
        column->addWidget(buildScopeDetails());
    } else {
        column->addWidget(buildFull());
    }
    column->addStretch(1);
    return strategyScrolling(content);
}

QWidget* StrategyDetailPage::buildFull()
{
    const Strategy s = *m_env.controller->strategy();
    QPointer<StrategyDetailPage> self(this);
    auto* full = new QWidget;
    auto* column = new QVBoxLayout(full);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* name = new StyledTextLabel(
        s.name().isEmpty() ? QStringLiteral("(Untitled strategy)") : s.name(), TextStyles::hero);
    name->setObjectName(QStringLiteral("strategyName"));
    header->addWidget(name, 1);
    auto* chip =
        new ElegantToneChip(StrategyText::statusLabel(s.status()), strategyStatusTone(s.status()));
    chip->setObjectName(QStringLiteral("strategyStatus"));
    header->addWidget(chip, 0, Qt::AlignVCenter);
    column->addLayout(header);

    if (m_env.mayManage && !s.goalIds().isEmpty()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(2, 0, 2, 0);
        line->setSpacing(6);
        line->addWidget(new LineIconView(AppIcons::refreshCw, 14, strategyDetailAccent));
        line->addWidget(new StyledTextLabel(QStringLiteral("Restrategize"), TextStyles::labelLarge,
                                            strategyDetailAccent));
        auto* link = new TextActionButton(row, [self] {
            if (self) {
                AsyncErrors::detach(self->restrategize());
            }
        });
        link->setObjectName(QStringLiteral("restrategizeLink"));
        link->setAccessibleName(QStringLiteral("Restrategize"));
        link->setPadding({6, 4, 6, 4});
        column->addWidget(link, 0, Qt::AlignLeft);
    }

    auto* narrativeBox = new QWidget;
    auto* narrative = strategyCardColumn(narrativeBox);
    narrative->addWidget(
        new ElegantSectionLabel(QStringLiteral("Here's how I'm getting you there")));
    auto* narrativeText = new StyledTextLabel(
        s.narrative().isEmpty() ? QStringLiteral("Narrative coming soon.") : s.narrative(),
        TextStyles::bodyMedium, strategyDetailSecondary);
    narrativeText->setObjectName(QStringLiteral("strategyNarrative"));
    narrative->addWidget(narrativeText);
    column->addWidget(new ElegantCard(narrativeBox));

    column->addWidget(buildScopeDetails());

    const QString approvals =
        QStringLiteral("/approvals?strategyId=") + UriComponents::encodeQueryComponent(s.id());
    column->addWidget(strategyLinkCard(
        "approvalsCard", AppIcons::squareCheckBig, QStringLiteral("Approvals waiting"),
        QStringLiteral("I'll draft; you approve. Tap to see what's queued."), [self, approvals] {
            if (self) {
                self->push(approvals);
            }
        }));
    column->addWidget(buildReviewHistory());
    if (s.parentStrategyId()) {
        const QString parent = QStringLiteral("/strategies/") +
                               UriComponents::encodePathComponent(*s.parentStrategyId());
        column->addWidget(strategyLinkCard(
            "supersessionCard", AppIcons::info, {},
            QStringLiteral("Replaces an earlier strategy. Tap to see what it looked like."),
            [self, parent] {
                if (self) {
                    self->push(parent);
                }
            }));
    }
    if (m_env.mayManage &&
        (s.status() == StrategyStatus::pending || s.status() == StrategyStatus::active ||
         s.status() == StrategyStatus::paused)) {
        column->addWidget(buildControlsRow());
    }
    return full;
}

QWidget* StrategyDetailPage::buildScopeDetails()
{
    const Strategy s = *m_env.controller->strategy();
    QPointer<StrategyDetailPage> self(this);
    const auto opener = [self](QString prefix, bool pathStyle) {
        return [self, prefix, pathStyle](const QString& id) {
            if (self) {
                self->push(prefix + (pathStyle ? UriComponents::encodePathComponent(id)
                                               : UriComponents::encodeQueryComponent(id)));
            }
        };
    };
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("scopeDetails"));
    auto* column = strategyCardColumn(box, 6);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("What I am tracking for you")));
    auto* goals = new StrategyScopeAccordion(
        {QStringLiteral("Goals"), QStringLiteral("No goals linked yet"), QStringLiteral("goal"),
         QStringLiteral("goals"), s.goalIds().size(), s.hydratedGoals(),
         opener(QStringLiteral("/goals?id="), false)});
    goals->setObjectName(QStringLiteral("goalsAccordion"));
    column->addWidget(goals);
    auto* subjects = new StrategyScopeAccordion(
        {QStringLiteral("Subjects"), QStringLiteral("No subjects in scope"),
         QStringLiteral("subject"), QStringLiteral("subjects"), s.subjectIds().size(),
         s.hydratedSubjects(), opener(QStringLiteral("/subjects?id="), false)});
    subjects->setObjectName(QStringLiteral("subjectsAccordion"));
    column->addWidget(subjects);
    auto* playbooks = new StrategyScopeAccordion(
        {QStringLiteral("Playbooks"),
         QStringLiteral("No playbooks yet — proposal is anchored on your profile alone"),
         QStringLiteral("playbook"), QStringLiteral("playbooks"), s.playbookIds().size(),
         s.hydratedPlaybooks(), opener(QStringLiteral("/notes/"), true)});
    playbooks->setObjectName(QStringLiteral("playbooksAccordion"));
    column->addWidget(playbooks);
    if (StrategyText::hasCadence(s)) {
        column->addWidget(new ElegantDivider);
        column->addWidget(new ElegantSectionLabel(QStringLiteral("When I'll check in")));
        if (s.expectedTimeToFirstSignalMin()) {
            column->addWidget(
                new ElegantBulletRow(QStringLiteral("First signal expected in ") +
                                     StrategyText::duration(*s.expectedTimeToFirstSignalMin())));
        }
        if (s.expectedTimeToOutcomeMin()) {
            column->addWidget(
                new ElegantBulletRow(QStringLiteral("Outcome expected in ") +
                                     StrategyText::duration(*s.expectedTimeToOutcomeMin())));
        }
        const QString cron = s.reviewCronSchedule().value_or(QString());
        if (!cron.isEmpty()) {
            auto* review =
                new ElegantBulletRow(QStringLiteral("Review schedule: ") + cronToLabel(cron));
            review->setToolTip(cronTooltip(cron));
            review->setObjectName(QStringLiteral("reviewSchedule"));
            column->addWidget(review);
        }
    }
    return new ElegantCard(box);
}

QWidget* StrategyDetailPage::buildReviewHistory()
{
    const Strategy s = *m_env.controller->strategy();
    const Timestamp now = Timestamp::nowUtc();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("reviewHistory"));
    auto* column = strategyCardColumn(box, 6);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("How it's tracking")));
    if (s.activatedAt()) {
        column->addWidget(new ElegantBulletRow(QStringLiteral("Started ") +
                                               StrategyText::reviewTime(*s.activatedAt(), now)));
    }
    if (s.lastReviewedAt()) {
        column->addWidget(new ElegantBulletRow(QStringLiteral("Last reviewed ") +
                                               StrategyText::reviewTime(*s.lastReviewedAt(), now)));
    } else if (s.activatedAt()) {
        column->addWidget(new ElegantBulletRow(
            QStringLiteral("No reviews yet — I'll do the first check on schedule.")));
    }
    if (!s.activatedAt() && s.status() == StrategyStatus::pending) {
        column->addWidget(
            new ElegantBulletRow(QStringLiteral("Not running yet. Accept the draft to start.")));
    }
    return new ElegantCard(box);
}

QWidget* StrategyDetailPage::buildControlsRow()
{
    const Strategy s = *m_env.controller->strategy();
    StrategyDetailController* c = m_env.controller.get();
    Transition transition = Transition::activate;
    if (s.status() == StrategyStatus::active) {
        transition = Transition::pause;
    } else if (s.status() == StrategyStatus::paused) {
        transition = Transition::resume;
    }
    QPointer<StrategyDetailPage> self(this);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 0);
    line->addStretch(1);
    m_controlButton = new PrimaryButton(QString(), [self, c, transition] {
        if (!self) {
            return;
        }
        if (transition == Transition::pause) {
            AsyncErrors::detach(self->runMenuAction(MenuAction::pause));
        } else {
            AsyncErrors::detach(c->run(transition));
        }
    });
    m_controlButton->setObjectName(QStringLiteral("strategyControl"));
    line->addWidget(m_controlButton);
    return row;
}
