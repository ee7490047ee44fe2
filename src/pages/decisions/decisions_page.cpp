#include "pages/decisions/decisions_page.h"

#include "pages/decisions/widgets/decision_actions_section.h"
#include "services/net/translate_error.h"
#include "state/decisions/decision_rule_text.h"
#include "state/decisions/decision_scope.h"
#include "state/decisions/decisions_list_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/decision_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/decision_display_utils.h"
#include "utils/text_controller.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QColor rulesSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor rulesTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}
QColor rulesAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

// The 7-px status dot of a rule.
class RuleStatusDot final : public QWidget {
public:
    explicit RuleStatusDot(QRgb colour)
        : m_colour(colour)
    {
        setFixedSize(7, 7);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_colour));
        painter.drawEllipse(rect());
    }

private:
    QRgb m_colour;
};

// A row's body, built the first time it is shown: a collapsed row costs only its header, so
// rows scrolling into view stay cheap.
class RuleLazyBody final : public QWidget {
public:
    explicit RuleLazyBody(std::function<QWidget*()> build)
        : m_build(std::move(build))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_build) {
            const std::function<QWidget*()> build = std::exchange(m_build, {});
            layout()->addWidget(build());
        }
    }

private:
    std::function<QWidget*()> m_build;
};

QWidget* rulesIconText(const AppIcon& icon, const QString& text)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new LineIconView(icon, 14, rulesAccent));
    line->addWidget(new StyledTextLabel(text, TextStyles::labelStrong, rulesAccent));
    return box;
}

} // namespace

DecisionsPage::DecisionsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_search(new TextController({}, this))
{
    setObjectName(QStringLiteral("DecisionsPage"));
    if (!m_env.controller) {
        m_env.controller =
            std::make_unique<DecisionsListController>(DecisionsListController::Inputs{});
    }
    DecisionsListController* c = m_env.controller.get();
    connect(m_search, &TextController::textChanged, this,
            [this, c] { c->setSearchText(m_search->text()); });
    connect(c, &DecisionsListController::changed, this, [this] { refresh(); });
    connect(c, &DecisionsListController::rulesLoaded, this, [this] { publishContext(); });
    connect(c, &DecisionsListController::listReset, this, [this] { rebuildList(); });
    connect(c, &DecisionsListController::responseRemoved, this,
            [this] { showSuccess(this, QStringLiteral("Response removed")); });
    connect(c, &DecisionsListController::responseRemoveFailed, this, [this] {
        showError(this, QStringLiteral("Couldn't remove"), QStringLiteral("Please try again."));
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_controlsSlot = new QWidget;
    m_controlsSlot->setObjectName(QStringLiteral("decisionsControlsSlot"));
    auto* controlsLayout = new QVBoxLayout(m_controlsSlot);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    ElegantListControls::Params params;
    params.searchController = m_search;
    params.searchHint = QStringLiteral("Search your rules");
    QPointer<DecisionsPage> self(this);
    if (m_env.canManage) {
        auto* add = new PrimaryButton(QStringLiteral("Add a rule"), [self] {
            if (self && self->m_env.addRule) {
                self->m_env.addRule();
            }
        });
        add->setObjectName(QStringLiteral("addRule"));
        params.primaryAction = add;
    }
    m_controls = new ElegantListControls(std::move(params));
    controlsLayout->addWidget(m_controls);
    column->addWidget(m_controlsSlot);

    m_noMatch = new StyledTextLabel(QString(), TextStyles::bodyMedium, rulesSecondary);
    m_noMatch->setObjectName(QStringLiteral("decisionsNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setContentsMargins(16, 32, 16, 32);
    column->addWidget(m_noMatch);

    m_listSlot = new QWidget;
    m_listSlot->setObjectName(QStringLiteral("decisionsListSlot"));
    auto* listLayout = new QVBoxLayout(m_listSlot);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_context = new ContextualListView(m_env.screenContext, {}, m_listSlot);
    column->addWidget(m_context, 1);
    column->addWidget(buildNeverAutoSendPanel());

    PageIntroCard::Params intro;
    intro.pageId = QStringLiteral("decisions");
    intro.eyebrow = QStringLiteral("What would");
    intro.title = QStringLiteral("I do when");
    intro.description =
        QStringLiteral("Standing rules I follow without asking. \"Whenever X happens, do Y.\"");
    intro.example = QStringLiteral("\"If a competitor lowers prices below ours, alert me within an "
                                   "hour\" or \"Auto-reply to vendor delivery confirmations.\"");
    // The list shows its own loading, error and empty rows as it fetches its pages: the body is
    // the content only, built once above (the phase is entered once and never built again).
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = QStringLiteral("Decisions"),
                                    .intro = intro,
                                    .showBack = true,
                                    .fullWidth = true,
                                    .states = {.content = [body]() -> QWidget* { return body; }}});
    frame->states()->showContent();
    rebuildList();
    refresh();
}

DecisionsPage::~DecisionsPage()
{
    // The list's rows and its fetch reach the controller: the list goes first.
    delete m_list.data();
}

PaginatedListView<Decision>* DecisionsPage::list() const
{
    return static_cast<PaginatedListView<Decision>*>(m_list.data());
}

void DecisionsPage::rebuildList()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    DecisionsListController* c = m_env.controller.get();
    m_listKey = c->listKey();
    m_rowSignatures.clear();
    m_emptyFilteredShown.reset();
    QPointer<DecisionsPage> self(this);
    PaginatedListView<Decision>::Options options;
    options.fetchPage = [c](PaginationParams params) { return c->fetchPage(params); };
    options.itemBuilder = [self](QWidget*, const Decision& rule, int index) -> QWidget* {
        if (!self) {
            return nullptr;
        }
        self->m_rowSignatures.insert(index, self->rowSignature(rule));
        if (!self->m_env.controller->matchesFilters(rule)) {
            auto* hidden = new QWidget;
            hidden->setFixedHeight(0);
            return hidden;
        }
        return self->buildRow(rule);
    };
    options.onItemsLoaded = [self](const QList<Decision>& rules) {
        if (self) {
            self->m_env.controller->setLoadedRules(rules);
        }
    };
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("decisionsEmptyState"));
    new QVBoxLayout(empty);
    m_emptyHost = empty;
    options.common.emptyState = empty;
    options.common.errorBuilder = [](const std::exception_ptr& error, std::function<void()> retry) {
        auto* view = new FriendlyErrorView(translateError(error, QStringLiteral("your decisions")),
                                           std::move(retry));
        view->setObjectName(QStringLiteral("decisionsError"));
        return view;
    };
    options.common.skeletonCount = 5;
    options.common.pageSize = DecisionsListController::kPageSize;
    options.common.loadMoreThreshold = 0.85;
    auto* list = new PaginatedListView<Decision>(std::move(options));
    list->setObjectName(QStringLiteral("decisionsList"));
    list->setProperty("listKey", m_listKey);
    m_list = list;
    m_listSlot->layout()->addWidget(list);
    refreshEmptyState();
}

void DecisionsPage::refresh()
{
    DecisionsListController& c = *m_env.controller;
    m_controlsSlot->setVisible(c.controlsVisible());
    refreshFilters();
    const QString noMatch = c.noMatchMessage();
    m_noMatch->setText(noMatch);
    m_noMatch->setVisible(!noMatch.isEmpty());
    // Hidden, not dropped: its pages and scroll position stay for when the filters let rules in.
    m_context->setVisible(noMatch.isEmpty());
    if (m_list) {
        // Only the built rows whose content changed are built again.
        LazyListView* rows = m_list->list();
        const QList<Decision>& items = list()->items();
        const QList<int> built = m_rowSignatures.keys();
        for (const int index : built) {
            if (index >= items.size() || index >= rows->rowCount()) {
                continue;
            }
            if (m_rowSignatures.value(index) != rowSignature(items.at(index))) {
                rows->rebuildRow(index);
            }
        }
    }
    refreshEmptyState();
}

QString DecisionsPage::rowSignature(const Decision& rule) const
{
    const DecisionsListController& c = *m_env.controller;
    if (!c.matchesFilters(rule)) {
        return {};
    }
    QString signature = QStringLiteral("shown");
    for (const DecisionAction& action : c.responsesOf(rule)) {
        signature += u'|' + action.id().value_or(QString()) + u':' +
                     QString::number(action.sortOrder()) + u':' +
                     QString::number(action.requiresApproval() == false);
    }
    return signature;
}

void DecisionsPage::refreshFilters()
{
    DecisionsListController& c = *m_env.controller;
    const QString shown = c.statusFilter().value_or(QStringLiteral("-")) + u'\n' +
                          c.scopeFilter().value_or(QStringLiteral("-")) + u'\n' +
                          QString::number(c.autoSendFilter());
    if (shown == m_filtersShown) {
        return;
    }
    m_filtersShown = shown;
    QPointer<DecisionsPage> self(this);

    ListControlsDropdown status;
    const QList<std::pair<QString, std::optional<QString>>> statuses{
        {QStringLiteral("All"), std::nullopt},
        {QStringLiteral("Active"), QStringLiteral("ACTIVE")},
        {QStringLiteral("Paused"), QStringLiteral("PAUSED")},
        {QStringLiteral("Archived"), QStringLiteral("ARCHIVED")}};
    for (const auto& [label, value] : statuses) {
        ElegantPopupItem item;
        item.label = label;
        item.value = value ? QVariant(*value) : QVariant();
        item.selected = c.statusFilter() == value;
        if (item.selected) {
            status.label = label;
        }
        status.items.append(item);
    }
    status.onSelected = [self](const QVariant& value) {
        if (self) {
            self->m_env.controller->setStatusFilter(
                value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
        }
    };

    ListControlsDropdown scope;
    scope.label = DecisionScope::filterLabel(c.scopeFilter());
    for (const DecisionScope::FilterOption& option : DecisionScope::filterOptions()) {
        ElegantPopupItem item;
        item.label = option.label;
        item.value = option.key ? QVariant(*option.key) : QVariant();
        item.selected = option.key == c.scopeFilter();
        scope.items.append(item);
    }
    scope.onSelected = [self](const QVariant& value) {
        if (self) {
            self->m_env.controller->setScopeFilter(
                value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
        }
    };

    ListControlsDropdown autoSend;
    autoSend.label =
        c.autoSendFilter() ? QStringLiteral("Can send on their own") : QStringLiteral("All rules");
    ElegantPopupItem allRules;
    allRules.label = QStringLiteral("All rules");
    allRules.selected = !c.autoSendFilter();
    ElegantPopupItem alone;
    alone.label = QStringLiteral("Can send on their own");
    alone.value = true;
    alone.selected = c.autoSendFilter();
    autoSend.items = {allRules, alone};
    autoSend.onSelected = [self](const QVariant& value) {
        if (self) {
            self->m_env.controller->setAutoSendFilter(value.isValid() && value.toBool());
        }
    };
    m_controls->setFilters({status, scope, autoSend});
}

void DecisionsPage::refreshEmptyState()
{
    if (!m_emptyHost) {
        return;
    }
    const bool filtered = m_env.controller->emptyIsFiltered();
    if (m_emptyFilteredShown == filtered) {
        return;
    }
    m_emptyFilteredShown = filtered;
    QLayout* layout = m_emptyHost->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QPointer<DecisionsPage> self(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 28, 24, 28);
    column->setSpacing(10);
    column->addWidget(
        new LineIconView(filtered ? AppIcons::search : AppIcons::circleDot, 28, rulesAccent), 0,
        Qt::AlignHCenter);
    auto* title = new StyledTextLabel(filtered ? QStringLiteral("No rules match this filter")
                                               : QStringLiteral("You haven't set any rules yet"),
                                      TextStyles::cardHeading);
    title->setObjectName(QStringLiteral("decisionsEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* message = new StyledTextLabel(
        filtered ? QStringLiteral("Every rule is filtered out right now.")
                 : QStringLiteral("Tell me when to act on your behalf and I'll handle the rest."),
        TextStyles::bodyMedium, rulesSecondary);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    if (filtered) {
        auto* clear = new PrimaryButton(QStringLiteral("Show all rules"), [self] {
            if (self) {
                self->m_search->clear();
                self->m_env.controller->clearFilters();
            }
        });
        clear->setObjectName(QStringLiteral("showAllRules"));
        column->addWidget(clear, 0, Qt::AlignHCenter);
    } else if (m_env.canManage) {
        auto* add = new PrimaryButton(QStringLiteral("Add a rule"), [self] {
            if (self && self->m_env.addRule) {
                self->m_env.addRule();
            }
        });
        add->setObjectName(QStringLiteral("emptyAddRule"));
        column->addWidget(add, 0, Qt::AlignHCenter);
    }
    auto* card = new ElegantCard(content);
    card->setMaximumWidth(520);
    layout->addWidget(card);
    static_cast<QVBoxLayout*>(layout)->setAlignment(card, Qt::AlignHCenter | Qt::AlignTop);
}

void DecisionsPage::publishContext()
{
    const QList<Decision>& rules = m_env.controller->loadedRules();
    m_context->setInputs(ContextualListView::inputsFor<Decision>(
        QStringLiteral("decisions.list"), QStringLiteral("decisions.list"),
        QStringLiteral("Decisions"), QStringLiteral("decisions"), rules,
        [](const Decision& rule) { return JsonObject(DecisionRuleText::listItem(rule)); },
        [](const QList<Decision>& all) { return DecisionRuleText::listSummary(all); },
        QStringLiteral("No decisions yet.")));
}

QWidget* DecisionsPage::buildRow(const Decision& rule)
{
    DecisionsListController& c = *m_env.controller;
    const QList<DecisionAction> responses = c.responsesOf(rule);
    const bool active = rule.status() == DecisionStatus::ACTIVE;
    QPointer<DecisionsPage> self(this);
    const QString ruleId = rule.id();
    auto open = [self, ruleId] {
        if (self && self->m_env.openRule) {
            self->m_env.openRule(ruleId);
        }
    };

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(
        new RuleStatusDot(active ? DecisionColours::kActive : DecisionColours::kPaused), 0,
        Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* sentenceLine = new QHBoxLayout;
    sentenceLine->setSpacing(0);
    auto* sentence = new StyledTextLabel(decisionSentence(DecisionRuleText::facts(responses),
                                                          rule.alertsOperator(), rule.boundTo(),
                                                          rule.condition()),
                                         TextStyles::rowTitle);
    sentence->setObjectName(QStringLiteral("ruleSentence"));
    sentence->setMaxLines(2);
    sentenceLine->addWidget(sentence, 1);
    if (!active) {
        auto* paused =
            new StyledTextLabel(QStringLiteral("  (paused)"), TextStyles::caption, rulesTertiary);
        paused->setObjectName(QStringLiteral("rulePaused"));
        sentenceLine->addWidget(paused, 0, Qt::AlignTop);
    }
    texts->addLayout(sentenceLine);
    if (!decisionOmitsImportanceFloor(rule.boundTo())) {
        auto* floor = new StyledTextLabel(QStringLiteral("Worth my attention when it's ") +
                                              DecisionRuleText::priorityLabel(rule.priority()),
                                          TextStyles::caption, rulesSecondary);
        floor->setObjectName(QStringLiteral("ruleFloor"));
        floor->setWordWrap(false);
        texts->addWidget(floor);
    }
    headerRow->addLayout(texts, 1);

    auto buildBody = [self, rule, responses, open, ruleId]() -> QWidget* {
        auto* body = new QWidget;
        if (!self) {
            return body;
        }
        DecisionsPage* page = self.data();
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto* watches = new QHBoxLayout;
        watches->setSpacing(0);
        watches->addWidget(
            new StyledTextLabel(QStringLiteral("I check  "), TextStyles::caption, rulesTertiary));
        auto* scope = new StyledTextLabel(decisionScopeLabel(rule.boundTo()), TextStyles::cardText,
                                          rulesSecondary);
        scope->setObjectName(QStringLiteral("ruleScope"));
        watches->addWidget(scope, 1);
        column->addLayout(watches);
        auto* thenRow = new QHBoxLayout;
        thenRow->addWidget(new ElegantSectionLabel(QStringLiteral("Then I")), 1);
        if (page->m_env.canManage && !responses.isEmpty()) {
            auto* add =
                new TextActionButton(rulesIconText(AppIcons::plus, QStringLiteral("Add")), open);
            add->setObjectName(QStringLiteral("ruleAddResponse"));
            add->setAccessibleName(QStringLiteral("Add"));
            thenRow->addWidget(add);
        }
        column->addLayout(thenRow);
        if (responses.isEmpty()) {
            auto* caption = new StyledTextLabel(
                decisionEmptyActionsCaption(rule.alertsOperator(), rule.boundTo()),
                TextStyles::cardText, rulesSecondary);
            caption->setWordWrap(true);
            column->addWidget(caption);
            if (page->m_env.canManage) {
                auto* add = new PrimaryButton(QStringLiteral("Add a response"), open);
                add->setObjectName(QStringLiteral("ruleAddFirstResponse"));
                column->addWidget(add, 0, Qt::AlignLeft);
            }
        } else {
            auto* rows = new QWidget;
            auto* rowsLayout = new QVBoxLayout(rows);
            rowsLayout->setContentsMargins(0, 0, 0, 0);
            rowsLayout->setSpacing(0);
            for (qsizetype i = 0; i < responses.size(); ++i) {
                auto* row = new DecisionActionRow(
                    responses.at(i), page->m_env.canManage, open, [self, ruleId, i] {
                        if (self) {
                            AsyncErrors::detach(self->confirmRemoveResponse(ruleId, i));
                        }
                    });
                if (i % 2 == 1) {
                    row->setAutoFillBackground(true);
                    QPalette palette = row->palette();
                    QColor tint = AppTheme::txtPrimary(body);
                    tint.setAlphaF(0.04);
                    palette.setColor(QPalette::Window, tint);
                    row->setPalette(palette);
                }
                rowsLayout->addWidget(row);
            }
            column->addWidget(new ElegantCard(rows));
        }
        return body;
    };

    ElegantAccordion::Options options;
    options.accessibleName = rule.condition();
    if (m_env.canManage) {
        auto* edit =
            new TopBarIconButton(AppIcons::pencil, QStringLiteral("Edit this rule"), this, open);
        edit->setToolTip(QStringLiteral("Edit this rule"));
        edit->setObjectName(QStringLiteral("ruleEdit"));
        options.trailing = edit;
    }
    auto* accordion = new ElegantAccordion(header, new RuleLazyBody(buildBody), options);
    accordion->setObjectName(QStringLiteral("ruleRow"));
    accordion->setProperty("ruleId", ruleId);
    auto* box = new QWidget;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 4, 16, 4);
    boxLayout->addWidget(accordion);
    return box;
}

QWidget* DecisionsPage::buildNeverAutoSendPanel()
{
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    headerRow->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 14, rulesSecondary));
    headerRow->addWidget(
        new StyledTextLabel(QStringLiteral("Keld will never send these on its own"),
                            TextStyles::labelStrong),
        1);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new StyledTextLabel(
        QStringLiteral("No matter what a rule says, these always wait for you."),
        TextStyles::cardText, rulesSecondary));
    for (const char* line :
         {"Anything urgent", "A reply to a competitor, or a media outlet you're tracking",
          "A blank draft, since there's nothing to send",
          "Anything Keld itself isn't sure is safe to send unprompted",
          "A reply that states a price, a percentage, a date, or that something was already done",
          "A reply that states something as fact without Keld checking it first",
          "A conversation where sending failed in the last day"}) {
        column->addWidget(new ElegantBulletRow(QString::fromUtf8(line)));
    }
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(280);
    ElegantAccordion::Options options;
    options.accessibleName = QStringLiteral("Keld will never send these on its own");
    auto* accordion = new ElegantAccordion(header, scroll, options);
    accordion->setObjectName(QStringLiteral("neverAutoSend"));
    auto* band = new QWidget;
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(16, 8, 16, 12);
    accordion->setMaximumWidth(1280);
    bandLayout->addWidget(accordion);
    return band;
}

QCoro::Task<void> DecisionsPage::confirmRemoveResponse(QString ruleId, qsizetype index)
{
    QPointer<DecisionsPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("I'll stop offering this response when this rule fires.");
    options.cancelLabel = QStringLiteral("Cancel");
    options.destructive = true;
    auto asking = showElegantConfirm(this, QStringLiteral("Remove this response?"),
                                     QStringLiteral("Remove"), options);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true) {
        co_return;
    }
    auto removing = self->m_env.controller->removeResponse(std::move(ruleId), index);
    co_await std::move(removing);
}
