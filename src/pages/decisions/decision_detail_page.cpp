#include "pages/decisions/decision_detail_page.h"

#include "pages/decisions/widgets/decision_actions_section.h"
#include "state/decisions/decision_detail_controller.h"
#include "state/decisions/decision_rule_text.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/decision_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/decision_alert_scope.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

#include <memory>

namespace {

QColor detailSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor detailTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}
QColor detailWhite(const QWidget*)
{
    return QColor::fromRgba(DecisionColours::kOnColour);
}

// A rounded fill with an optional border behind its children: the status button and the
// priority chips.
class DetailPill final : public QWidget {
public:
    DetailPill(std::function<QColor(const QWidget*)> fill,
               std::function<QColor(const QWidget*)> border)
        : m_fill(std::move(fill))
        , m_border(std::move(border))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_border ? QPen(m_border(this), 1) : Qt::NoPen);
        painter.setBrush(m_fill(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    std::function<QColor(const QWidget*)> m_fill;
    std::function<QColor(const QWidget*)> m_border;
};

QRgb detailPriorityColour(DecisionPriority priority)
{
    switch (priority) {
    case DecisionPriority::LOW:
        return 0;
    case DecisionPriority::MEDIUM:
        return DecisionColours::kPriorityMedium;
    case DecisionPriority::HIGH:
        return DecisionColours::kPriorityHigh;
    case DecisionPriority::CRITICAL:
        return DecisionColours::kPriorityCritical;
    }
    return 0;
}

QDateTime detailNow()
{
    return QDateTime::fromMSecsSinceEpoch(Clock::nowMillis(), QTimeZone::utc());
}

QWidget* detailCard(QWidget* content)
{
    auto* card = new ElegantCard(content);
    return card;
}

QVBoxLayout* detailColumn(QWidget* box)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    return column;
}

QWidget* ruleSkeleton()
{
    // Two cards laid out like the loaded ones, at the hero card's and the scope section's
    // insets (16 beside the card's own padding, 14 above).
    const QList<SkeletonShape> hero{
        // The status chip, the section label, then the condition's two lines.
        SkeletonShape::block({16, 14, 72, 22}, 11),
        SkeletonShape::bar({16, 46, 120, 12}),
        SkeletonShape::bar({16, 68, -16, 20}),
        SkeletonShape::bar({16, 96, 220, 20}, 4, true),
    };
    const QList<SkeletonShape> scope{
        // The section label, then a row of scope chips.
        SkeletonShape::bar({16, 14, 130, 12}),
        SkeletonShape::block({16, 36, 96, 22}, 11),
        SkeletonShape::block({120, 36, 128, 22}, 11),
        SkeletonShape::block({256, 36, 80, 22}, 11),
    };
    QWidget* cards =
        skeletonCards(QList<QList<SkeletonShape>>{hero, scope}, SkeletonStyles::shimmer, 16);
    cards->setObjectName(QStringLiteral("ruleSkeleton"));
    cards->setMaximumWidth(1280);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(cards);
    column->addStretch(1);
    return box;
}

} // namespace

DecisionDetailPage::DecisionDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("DecisionDetailPage"));
    DecisionDetailController* c = m_env.controller.get();
    connect(c, &DecisionDetailController::changed, this, [this] { refresh(); });
    connect(c, &DecisionDetailController::feedback, this,
            [this](DecisionDetailController::Feedback kind, const QString& title,
                   const QString& message) {
                switch (kind) {
                case DecisionDetailController::Feedback::success:
                    showSuccess(this, title, message);
                    break;
                case DecisionDetailController::Feedback::warning:
                    showToast(this, title, message, ToastVariant::warning);
                    break;
                case DecisionDetailController::Feedback::error:
                    showError(this, title, message);
                    break;
                }
            });

    QPointer<DecisionDetailPage> self(this);
    // The menu of a rule the user may manage, shown once the rule is known; the anchor of its
    // popup.
    QList<ScreenAction> actions;
    if (m_env.canManage) {
        actions.append(
            {.icon = AppIcons::moreHorizontal,
             .tooltip = QStringLiteral("More"),
             .accessibleName = QStringLiteral("More"),
             .visible = [c] { return c->rule().has_value(); },
             .objectName = QStringLiteral("ruleMenu"),
             .onPressedAt =
                 [this](QWidget* anchor) {
                     ElegantPopupOptions options;
                     options.align = PopupAlign::end;
                     showElegantPopup(
                         anchor,
                         {destructivePopupItem(QStringLiteral("delete"), QStringLiteral("Delete"),
                                               AppIcons::trash2)},
                         this, [this](const QVariant&) { AsyncErrors::detach(deleteRule()); },
                         options);
                 }});
    }
    m_frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Rule details"),
         .showBack = true,
         .fullWidth = true,
         .actions = std::move(actions),
         .states = {
             .loading = [] { return ruleSkeleton(); },
             .error =
                 [self](const QString&, std::function<void()>) {
                     auto* card = new StateCard(
                         {.icon = AppIcons::circleHelp,
                          .title = QStringLiteral("I can't find this rule"),
                          .message = QStringLiteral("It may have been deleted."),
                          .actionLabel = QStringLiteral("Back to your rules"),
                          .action =
                              [self] {
                                  if (self && self->m_env.replaceLocation) {
                                      self->m_env.replaceLocation(QStringLiteral("/decisions"));
                                  }
                              }},
                         StateCardStyles::notFound);
                     card->setObjectName(QStringLiteral("ruleNotFound"));
                     return card;
                 },
             .content = [this] { return buildContent(); },
         }});
    m_states = m_frame->states();
    m_states->setObjectName(QStringLiteral("ruleStates"));
    m_phases.phase = [c] {
        if (c->phase() == DecisionDetailController::Phase::loading) {
            return PageStates::Phase::loading;
        }
        return c->phase() == DecisionDetailController::Phase::notFound ? PageStates::Phase::error
                                                                       : PageStates::Phase::content;
    };
    m_phases.errorText = [] { return QStringLiteral("I can't find this rule"); };
    // The rule is drawn anew on every change (the condition's draft is carried over).
    m_phases.rebuildContent = true;

    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, m_env.screenContext, m_env.routePath, QStringLiteral("decisions.detail"),
        [self]() -> std::optional<JsonObject> {
            if (!self) {
                return std::nullopt;
            }
            const std::optional<Decision> rule = self->m_env.controller->rule();
            if (!rule) {
                return std::nullopt;
            }
            return JsonObject(DecisionRuleText::serialize(*rule));
        });
    refresh();
    AsyncErrors::detach(c->load());
}

DecisionDetailPage::~DecisionDetailPage() = default;

void DecisionDetailPage::refresh()
{
    const DecisionDetailController& c = *m_env.controller;
    m_frame->refreshActions();
    if (c.phase() == DecisionDetailController::Phase::shown && m_conditionField) {
        m_conditionDraft = m_conditionField->text();
    }
    applyPhase(m_states, m_phases);
}

QWidget* DecisionDetailPage::buildContent()
{
    const std::optional<Decision> rule = m_env.controller->rule();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    if (!rule) {
        return content;
    }
    QPointer<DecisionDetailPage> self(this);
    DecisionDetailController* c = m_env.controller.get();
    column->addWidget(buildHeroCard());
    DecisionScopeSection::Inputs scope;
    scope.tags = rule->boundTo();
    scope.canEdit = m_env.canManage;
    scope.saving = c->isSavingScope();
    scope.save = [c](QStringList tags) { return c->saveBoundTo(std::move(tags)); };
    scope.loadSubjects = m_env.loadSubjects;
    scope.toastContext = this;
    column->addWidget(new DecisionScopeSection(std::move(scope)));
    DecisionActionsSection::Inputs actions;
    actions.actions = rule->actions();
    actions.canManage = m_env.canManage;
    actions.onEdit = [self](std::optional<qsizetype> index) {
        if (self) {
            AsyncErrors::detach(self->openActionEditor(index));
        }
    };
    actions.onMove = [c](qsizetype from, qsizetype to) {
        AsyncErrors::detach(c->moveAction(from, to));
    };
    actions.onRemove = [c](qsizetype index) { AsyncErrors::detach(c->removeAction(index)); };
    column->addWidget(new DecisionActionsSection(std::move(actions)));
    column->addWidget(buildImportanceSection());
    if (decisionAlertSwitchApplies(rule->boundTo())) {
        column->addWidget(buildReachMeSection());
    }
    column->addWidget(buildExecutionsSection());
    column->addWidget(buildProvenanceFooter());
    column->addStretch(1);
    content->setMaximumWidth(1280);
    auto* band = new QWidget;
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(0, 0, 0, 0);
    bandRow->addWidget(content);
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setObjectName(QStringLiteral("ruleScroll"));
    scroll->setWidget(band);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QWidget* DecisionDetailPage::buildHeroCard()
{
    const Decision rule = *m_env.controller->rule();
    DecisionDetailController* c = m_env.controller.get();
    QPointer<DecisionDetailPage> self(this);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ruleHero"));
    auto* column = detailColumn(box);
    auto* top = new QHBoxLayout;
    const bool active = rule.status() == DecisionStatus::ACTIVE;
    auto* status = new ElegantToneChip(DecisionRuleText::statusLabel(rule.status()),
                                       active ? ElegantTone::success : ElegantTone::warning);
    status->setObjectName(QStringLiteral("ruleStatus"));
    top->addWidget(status);
    top->addStretch(1);
    if (m_env.canManage) {
        const QRgb colour = active ? DecisionColours::kPaused : DecisionColours::kActive;
        auto* pill =
            new DetailPill([colour](const QWidget*) { return QColor::fromRgba(colour); }, {});
        if (c->isToggling()) {
            pill->layout()->addWidget(new IndeterminateSpinner(14, 2));
        } else {
            pill->layout()->addWidget(new LineIconView(
                active ? AppIcons::circleDot : AppIcons::playCircle, 14, detailWhite));
        }
        const QString label = active ? QStringLiteral("Pause") : QStringLiteral("Activate");
        pill->layout()->addWidget(new StyledTextLabel(label, TextStyles::buttonLabel, detailWhite));
        auto* toggle = new TextActionButton(
            pill, c->isToggling() ? std::function<void()>()
                                  : [c] { AsyncErrors::detach(c->toggleStatus()); });
        toggle->setPadding(QMarginsF());
        toggle->setObjectName(QStringLiteral("ruleToggle"));
        toggle->setAccessibleName(label);
        top->addWidget(toggle);
    }
    column->addLayout(top);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("What I watch for")));
    if (m_editingCondition && m_env.canManage) {
        auto* field = new ElegantTextField;
        field->setObjectName(QStringLiteral("conditionField"));
        field->setAccessibleName(QStringLiteral("What I watch for"));
        field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        field->setMinLines(2);
        field->setMaxLines(6);
        field->setTextCapitalization(ElegantTextField::Capitalization::sentences);
        field->setText(m_conditionDraft);
        field->setAutofocus(m_focusConditionField);
        connect(field, &ElegantTextField::textEdited, this,
                [this](const QString& text) { m_conditionDraft = text; });
        m_conditionField = field;
        column->addWidget(field);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        const bool saving = c->isSavingCondition();
        auto* cancel = new TextActionButton(
            QStringLiteral("Cancel"), TextStyles::buttonLabel, {},
            saving ? std::function<void()>() : [self] {
                if (self) {
                    self->cancelEditingCondition();
                }
            });
        cancel->setObjectName(QStringLiteral("conditionCancel"));
        cancel->setAccessibleName(QStringLiteral("Cancel"));
        buttons->addWidget(cancel);
        auto* save = new PrimaryButton(QStringLiteral("Save"), [self] {
            if (self) {
                AsyncErrors::detach(self->saveCondition());
            }
        });
        save->setObjectName(QStringLiteral("conditionSave"));
        save->setEnabled(!saving);
        buttons->addWidget(save);
        column->addLayout(buttons);
    } else {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* condition = new StyledTextLabel(rule.condition(), TextStyles::headlineMedium);
        condition->setObjectName(QStringLiteral("ruleCondition"));
        condition->setWordWrap(true);
        row->addWidget(condition, 1);
        if (m_env.canManage) {
            row->addWidget(new LineIconView(AppIcons::pencil, 16, detailSecondary), 0,
                           Qt::AlignTop);
            auto* edit = new TextActionButton(line, [self] {
                if (self) {
                    self->startEditingCondition();
                }
            });
            edit->setPadding(QMarginsF());
            edit->setObjectName(QStringLiteral("conditionEdit"));
            edit->setAccessibleName(QStringLiteral("Edit what I watch for"));
            column->addWidget(edit);
        } else {
            column->addWidget(line);
        }
    }
    return detailCard(box);
}

QWidget* DecisionDetailPage::buildImportanceSection()
{
    const Decision rule = *m_env.controller->rule();
    DecisionDetailController* c = m_env.controller.get();
    auto* box = new QWidget;
    auto* column = detailColumn(box);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("Worth my attention when it's")));
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    for (const DecisionPriority priority : {DecisionPriority::LOW, DecisionPriority::MEDIUM,
                                            DecisionPriority::HIGH, DecisionPriority::CRITICAL}) {
        const bool selected = rule.priority() == priority;
        const QRgb fixed = detailPriorityColour(priority);
        auto colour = [fixed](const QWidget* w) {
            return fixed ? QColor::fromRgba(fixed) : AppTheme::txtSecondary(w);
        };
        auto* pill = selected ? new DetailPill(colour, colour)
                              : new DetailPill([](const QWidget* w) { return AppTheme::bg(w); },
                                               [](const QWidget* w) {
                                                   QColor border = AppTheme::bdrNeutral(w);
                                                   border.setAlphaF(0.3);
                                                   return border;
                                               });
        const QString label = DecisionRuleText::priorityLabel(priority);
        pill->layout()->addWidget(new StyledTextLabel(
            label, selected ? TextStyles::labelStrong : TextStyles::labelEmphasis,
            selected ? detailWhite : [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
        auto* chip = new TextActionButton(
            pill, m_env.canManage ? [c, priority] { AsyncErrors::detach(c->setPriority(priority)); }
                                  : std::function<void()>());
        chip->setPadding(QMarginsF());
        chip->setObjectName(QStringLiteral("priorityChip"));
        chip->setProperty("priority", label);
        chip->setProperty("selected", selected);
        chip->setAccessibleName(label + (selected ? QStringLiteral(", selected") : QString()));
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
    return detailCard(box);
}

QWidget* DecisionDetailPage::buildReachMeSection()
{
    const Decision rule = *m_env.controller->rule();
    DecisionDetailController* c = m_env.controller.get();
    auto* box = new QWidget;
    auto* column = detailColumn(box);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("When I spot this while reading")));
    const bool alerts = rule.alertsOperator();
    QString title =
        alerts ? QStringLiteral("Tell me right away") : QStringLiteral("Keep an eye on it quietly");
    QString explanation;
    if (alerts) {
        explanation = QStringLiteral(
            "When this rule matches, it'll show up in your updates and buzz your devices.");
    } else if (!rule.actions().isEmpty()) {
        explanation = QStringLiteral(
            "This rule won't buzz you about what it spots. You'll still hear when something "
            "needs your approval, or when something is important enough on its own.");
    } else {
        explanation = QStringLiteral(
            "It'll still be watched and still show up in your updates. This rule won't buzz you "
            "\u2014 though something important enough on its own still will.");
    }
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    auto* heading = new StyledTextLabel(title, TextStyles::rowTitle);
    heading->setObjectName(QStringLiteral("reachMeTitle"));
    texts->addWidget(heading);
    auto* line = new StyledTextLabel(explanation, TextStyles::rowSubtitle, detailSecondary);
    line->setObjectName(QStringLiteral("reachMeExplanation"));
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* toggle = new ElegantSwitch(alerts);
    toggle->setObjectName(QStringLiteral("reachMeSwitch"));
    toggle->setAccessibleName(title);
    toggle->setEnabled(m_env.canManage);
    connect(toggle, &ElegantSwitch::toggled, this,
            [c](bool value) { AsyncErrors::detach(c->setAlertsOperator(value)); });
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(row);
    return detailCard(box);
}

QWidget* DecisionDetailPage::buildExecutionsSection()
{
    const DecisionDetailController& c = *m_env.controller;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ruleExecutions"));
    auto* column = detailColumn(box);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("Seen in action")));
    if (!c.executions()) {
        for (int i = 0; i < 2; ++i) {
            auto* bar = new DetailPill([](const QWidget* w) { return AppTheme::shimmerBg(w); }, {});
            bar->setFixedHeight(16);
            column->addWidget(bar);
        }
        return detailCard(box);
    }
    if (c.executions()->isEmpty()) {
        column->addWidget(new StyledTextLabel(QStringLiteral("Hasn't come up yet."),
                                              TextStyles::cardText, detailSecondary));
        return detailCard(box);
    }
    const QDateTime now = detailNow();
    bool first = true;
    for (const DecisionExecution& execution : *c.executions()) {
        if (!first) {
            column->addWidget(new ElegantDivider);
        }
        first = false;
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new LineIconView(execution.type() == DecisionExecutionType::draft
                                            ? AppIcons::fileText
                                            : AppIcons::messageCircle,
                                        16, detailSecondary),
                       0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new StyledTextLabel(execution.summary().isEmpty()
                                                 ? QStringLiteral("Something happened")
                                                 : execution.summary(),
                                             TextStyles::cardText));
        const QString when =
            DecisionRuleText::relativeTime(execution.createdAt().toQDateTimeAsWritten(), now);
        auto* meta = new StyledTextLabel(
            execution.status().isEmpty() ? when : execution.status() + QStringLiteral(" · ") + when,
            TextStyles::caption, detailTertiary);
        meta->setObjectName(QStringLiteral("executionWhen"));
        texts->addWidget(meta);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    return detailCard(box);
}

QWidget* DecisionDetailPage::buildProvenanceFooter()
{
    const Decision rule = *m_env.controller->rule();
    const QDateTime now = detailNow();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(2);
    column->addWidget(new StyledTextLabel(DecisionRuleText::originLabel(rule.origin()),
                                          TextStyles::labelEmphasis, detailSecondary));
    auto* added = new StyledTextLabel(
        QStringLiteral("Added ") +
            DecisionRuleText::formatDateTime(rule.createdAt().toQDateTimeAsWritten(), now) +
            QStringLiteral(" · Updated ") +
            DecisionRuleText::formatDateTime(rule.updatedAt().toQDateTimeAsWritten(), now),
        TextStyles::caption, detailTertiary);
    added->setObjectName(QStringLiteral("ruleProvenance"));
    column->addWidget(added);
    return box;
}

void DecisionDetailPage::startEditingCondition()
{
    const std::optional<Decision> rule = m_env.controller->rule();
    if (!rule || !m_env.canManage) {
        return;
    }
    m_conditionDraft = rule->condition();
    m_editingCondition = true;
    // The keyboard goes on in the editor just opened, not in the first control of the part
    // built anew (Pause, which would take Enter).
    m_focusConditionField = true;
    m_states->showContent(true);
    m_focusConditionField = false;
}

void DecisionDetailPage::cancelEditingCondition()
{
    m_editingCondition = false;
    m_states->showContent(true);
}

QCoro::Task<void> DecisionDetailPage::saveCondition()
{
    QPointer<DecisionDetailPage> self(this);
    auto saving = m_env.controller->saveCondition(m_conditionDraft);
    const bool close = co_await std::move(saving);
    if (!self || !close) {
        co_return;
    }
    self->m_editingCondition = false;
    self->m_states->showContent(true);
}

QCoro::Task<void> DecisionDetailPage::openActionEditor(std::optional<qsizetype> index)
{
    const std::optional<Decision> rule = m_env.controller->rule();
    if (!rule) {
        co_return;
    }
    std::optional<DecisionAction> editing;
    if (index) {
        if (*index < 0 || *index >= rule->actions().size()) {
            co_return;
        }
        editing = rule->actions().at(*index);
    }
    QPointer<DecisionDetailPage> self(this);
    ElegantSheetOptions options;
    options.title =
        editing ? QStringLiteral("Edit response option") : QStringLiteral("Add a response option");
    options.scrollable = true;
    auto* form = new DecisionActionEditorForm(editing);
    auto asking = showElegantSheet<QVariantList>(this, form, std::move(options));
    const std::optional<QVariantList> result = co_await std::move(asking);
    if (!self || !result || result->size() != 3) {
        co_return;
    }
    auto saving = self->m_env.controller->saveAction(index, result->at(0).toString(),
                                                     result->at(1).toInt(), result->at(2).toBool());
    co_await std::move(saving);
}

QCoro::Task<void> DecisionDetailPage::deleteRule()
{
    QPointer<DecisionDetailPage> self(this);
    ElegantConfirmOptions options;
    options.body =
        QStringLiteral("Are you sure? I'll stop watching for this. This can't be undone.");
    options.cancelLabel = QStringLiteral("Cancel");
    options.destructive = true;
    auto asking = showElegantConfirm(this, QStringLiteral("Delete this rule?"),
                                     QStringLiteral("Delete"), options);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true) {
        co_return;
    }
    const bool deleted = co_await self->m_env.controller->deleteRule();
    if (self && deleted && self->m_env.replaceLocation) {
        self->m_env.replaceLocation(QStringLiteral("/decisions"));
    }
}
