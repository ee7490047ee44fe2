#include "pages/decisions/widgets/decision_actions_section.h"

#include "state/decisions/decision_rule_text.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/decision_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

QColor actionsAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}
QColor actionsSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

// A "more" button whose popup opens under the button itself and reports its choice, while
// `context` (the part whose state `choices` and `onChoice` use) lives.
TopBarIconButton* actionsMenuButton(const QObject* context, const QString& tooltip,
                                    std::function<QStringList()> choices,
                                    std::function<void(const QString&)> onChoice)
{
    auto* more = TopBarIconButton::opening(
        AppIcons::moreHorizontal, tooltip, context, [context, choices, onChoice](QWidget* anchor) {
            QList<ElegantPopupItem> items;
            for (const QString& choice : choices()) {
                ElegantPopupItem item;
                item.value = choice;
                if (choice == QLatin1String("edit")) {
                    item.label = QStringLiteral("Edit");
                    item.icon = AppIcons::pencil;
                } else if (choice == QLatin1String("moveUp")) {
                    item.label = QStringLiteral("Move up");
                    item.icon = AppIcons::chevronUp;
                } else if (choice == QLatin1String("moveDown")) {
                    item.label = QStringLiteral("Move down");
                    item.icon = AppIcons::chevronDown;
                } else {
                    item = destructivePopupItem(choice, QStringLiteral("Remove"), AppIcons::trash2);
                }
                items.append(item);
            }
            ElegantPopupOptions options;
            options.align = PopupAlign::end;
            showElegantPopup(
                anchor, items, context,
                [onChoice](const QVariant& value) { onChoice(value.toString()); }, options);
        });
    more->setToolTip(tooltip);
    more->setObjectName(QStringLiteral("actionMenu"));
    return more;
}

QWidget* actionsRowContent(const DecisionAction& action, QWidget* trailing)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* prose = new StyledTextLabel(action.prose(), TextStyles::cardText);
    prose->setObjectName(QStringLiteral("actionProse"));
    prose->setWordWrap(true);
    column->addWidget(prose);
    column->addWidget(decisionApprovalLine(action));
    line->addLayout(column, 1);
    if (trailing) {
        line->addWidget(trailing, 0, Qt::AlignTop);
    }
    return row;
}

} // namespace

QWidget* decisionApprovalLine(const DecisionAction& action)
{
    const bool alone = action.requiresApproval() == false;
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(
        new LineIconView(alone ? AppIcons::send : AppIcons::messageCircle, 13, actionsSecondary));
    auto* text = new StyledTextLabel(alone ? QStringLiteral("I'll send it myself when I'm sure")
                                           : QStringLiteral("I'll always ask first"),
                                     TextStyles::caption, actionsSecondary);
    text->setObjectName(QStringLiteral("actionApproval"));
    line->addWidget(text, 1);
    return box;
}

DecisionActionEditorForm::DecisionActionEditorForm(const std::optional<DecisionAction>& editing,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_requiresApproval(!(editing && editing->requiresApproval() == false))
{
    setObjectName(QStringLiteral("decisionActionEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(10);
    column->addWidget(
        new StyledTextLabel(QStringLiteral("What would you have me do?"), TextStyles::labelStrong));
    m_prose = new ElegantTextField;
    m_prose->setObjectName(QStringLiteral("actionProseField"));
    m_prose->setAccessibleName(QStringLiteral("What would you have me do?"));
    m_prose->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_prose->setMinLines(3);
    m_prose->setMaxLines(6);
    m_prose->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    m_prose->setHintText(QStringLiteral("e.g. draft a measured reply on Twitter"));
    if (editing) {
        m_prose->setText(editing->prose());
    }
    connect(m_prose, &ElegantTextField::textEdited, this, [this] { refresh(); });
    column->addWidget(m_prose);

    auto* importanceRow = new QHBoxLayout;
    importanceRow->addWidget(new StyledTextLabel(QStringLiteral("How important is this option?"),
                                                 TextStyles::labelStrong),
                             1);
    m_importance = new ElegantToneChip(QString(), ElegantTone::neutral);
    m_importance->setObjectName(QStringLiteral("actionImportance"));
    importanceRow->addWidget(m_importance);
    column->addLayout(importanceRow);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("actionRelevance"));
    m_slider->setAccessibleName(QStringLiteral("How important is this option?"));
    m_slider->setRange(1, 10);
    m_slider->setPageStep(1);
    m_slider->setValue(editing ? editing->relevanceScore() : 6);
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                       "QSlider::handle:horizontal { background: %1; width: 16px; margin: -6px 0;"
                       " border-radius: 8px; }"
                       "QSlider::groove:horizontal { height: 4px; border-radius: 2px; }")
            .arg(QColor::fromRgba(DecisionColours::kSlider).name()));
    connect(m_slider, &QSlider::valueChanged, this, [this] { refresh(); });
    column->addWidget(m_slider);

    column->addWidget(
        new StyledTextLabel(QStringLiteral("When should I send this?"), TextStyles::labelStrong));
    m_send = new ElegantSegmentedControl({{true, QStringLiteral("Draft it for me")},
                                          {false, QStringLiteral("Send it when I'm sure")}},
                                         m_requiresApproval);
    m_send->setObjectName(QStringLiteral("actionSendChoice"));
    m_send->setAccessibleName(QStringLiteral("When should I send this?"));
    connect(m_send, &ElegantSegmentedControl::changed, this,
            [this](const QVariant& value) { m_requiresApproval = value.toBool(); });
    column->addWidget(m_send, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch(1);
    QPointer<DecisionActionEditorForm> self(this);
    auto* cancelButton =
        new TextActionButton(QStringLiteral("Cancel"), TextStyles::buttonLabel, {}, [self] {
            if (self) {
                self->cancel();
            }
        });
    cancelButton->setObjectName(QStringLiteral("actionCancel"));
    cancelButton->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(cancelButton);
    m_save = new PrimaryButton(QStringLiteral("Save"), [self] {
        if (self) {
            self->submit();
        }
    });
    m_save->setObjectName(QStringLiteral("actionSave"));
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    refresh();
}

QString DecisionActionEditorForm::importanceText() const
{
    return m_importance->label();
}

bool DecisionActionEditorForm::canSave() const
{
    return !m_prose->text().trimmed().isEmpty();
}

DecisionActionEditorResult DecisionActionEditorForm::result() const
{
    return {m_prose->text().trimmed(), std::clamp(m_slider->value(), 1, 10), m_requiresApproval};
}

void DecisionActionEditorForm::refresh()
{
    m_importance->setLabel(DecisionRuleText::importanceLabel(m_slider->value()));
    m_save->setEnabled(canSave());
}

void DecisionActionEditorForm::submit()
{
    if (!canSave()) {
        return;
    }
    close(result());
}

void DecisionActionEditorForm::cancel()
{
    close(std::nullopt);
}

void DecisionActionEditorForm::close(const std::optional<DecisionActionEditorResult>& result)
{
    QPointer<DecisionActionEditorForm> self(this);
    Q_EMIT finished(result);
    if (!self) {
        return;
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        if (result) {
            route->pop(QVariantList{result->prose, result->relevance, result->requiresApproval});
        } else {
            route->pop();
        }
    }
}

DecisionActionsSection::DecisionActionsSection(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("decisionActionsSection"));
    QPointer<DecisionActionsSection> self(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(new ElegantSectionLabel(QStringLiteral("How I'd respond")), 1);
    if (m_inputs.canManage && !m_inputs.actions.isEmpty()) {
        auto* label = new QWidget;
        auto* line = new QHBoxLayout(label);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new LineIconView(AppIcons::plus, 14, actionsAccent));
        line->addWidget(new StyledTextLabel(QStringLiteral("Add another"), TextStyles::labelStrong,
                                            actionsAccent));
        auto* add = new TextActionButton(label, [self] {
            if (self && self->m_inputs.onEdit) {
                self->m_inputs.onEdit(std::nullopt);
            }
        });
        add->setObjectName(QStringLiteral("actionAddAnother"));
        add->setAccessibleName(QStringLiteral("Add another"));
        header->addWidget(add);
    }
    column->addLayout(header);
    if (m_inputs.actions.isEmpty()) {
        auto* empty = new StyledTextLabel(QStringLiteral("Nothing specific to do. I'll factor this "
                                                         "into everything I draft where it "
                                                         "applies."),
                                          TextStyles::cardText, actionsSecondary);
        empty->setWordWrap(true);
        column->addWidget(empty);
        if (m_inputs.canManage) {
            auto* add = new PrimaryButton(QStringLiteral("Add a response option"), [self] {
                if (self && self->m_inputs.onEdit) {
                    self->m_inputs.onEdit(std::nullopt);
                }
            });
            add->setObjectName(QStringLiteral("actionAddFirst"));
            column->addWidget(add, 0, Qt::AlignLeft);
        }
    }
    for (qsizetype i = 0; i < m_inputs.actions.size(); ++i) {
        if (i > 0) {
            column->addWidget(new ElegantDivider);
        }
        QWidget* menu = nullptr;
        if (m_inputs.canManage) {
            menu = actionsMenuButton(
                this, QStringLiteral("Edit, reorder, or remove"), [this, i] { return menuFor(i); },
                [this, i](const QString& choice) { choose(i, choice); });
        }
        auto* row = actionsRowContent(m_inputs.actions.at(i), menu);
        row->setObjectName(QStringLiteral("actionRow"));
        column->addWidget(row);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantCard(content));
}

QStringList DecisionActionsSection::menuFor(qsizetype index) const
{
    QStringList choices{QStringLiteral("edit")};
    if (index > 0) {
        choices.append(QStringLiteral("moveUp"));
    }
    if (index < m_inputs.actions.size() - 1) {
        choices.append(QStringLiteral("moveDown"));
    }
    choices.append(QStringLiteral("delete"));
    return choices;
}

void DecisionActionsSection::choose(qsizetype index, const QString& choice)
{
    // Copies: a callback may rebuild the section.
    const Inputs inputs = m_inputs;
    if (choice == QLatin1String("edit") && inputs.onEdit) {
        inputs.onEdit(index);
    } else if (choice == QLatin1String("moveUp") && inputs.onMove) {
        inputs.onMove(index, index - 1);
    } else if (choice == QLatin1String("moveDown") && inputs.onMove) {
        inputs.onMove(index, index + 1);
    } else if (choice == QLatin1String("delete") && inputs.onRemove) {
        inputs.onRemove(index);
    }
}

DecisionActionRow::DecisionActionRow(const DecisionAction& action, bool canEdit,
                                     std::function<void()> onEdit, std::function<void()> onRemove,
                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("decisionActionRow"));
    QWidget* menu = nullptr;
    if (canEdit) {
        menu = actionsMenuButton(
            this, QStringLiteral("Edit or remove"),
            [] {
                return QStringList{QStringLiteral("edit"), QStringLiteral("delete")};
            },
            [onEdit, onRemove](const QString& choice) {
                if (choice == QLatin1String("edit") && onEdit) {
                    onEdit();
                } else if (choice == QLatin1String("delete") && onRemove) {
                    onRemove();
                }
            });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->addWidget(actionsRowContent(action, menu));
}
