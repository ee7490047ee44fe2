#include "widgets/proposals/proposal_card_support.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_choice_chip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace ProposalCardSupport {

QWidget* chipPicker(const QList<Choice>& choices, int selected,
                    const std::function<void(int)>& pick, const QString& objectName)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* wrap = new WrapLayout(row, 6, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const Choice& choice : choices) {
        wrap->addWidget(new ProposalChoiceChip(choice.label, choice.value == selected,
                                               [pick, value = choice.value] { pick(value); }));
    }
    return row;
}

QWidget* startAlignedChip(const QString& label, ElegantTone tone, const QString& objectName)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chip = new ElegantToneChip(label, tone);
    chip->setObjectName(objectName);
    chip->setAccessibleName(label);
    layout->addWidget(chip);
    layout->addStretch(1);
    return row;
}

QWidget* neutralChip(const QString& label)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chip = new ElegantToneChip(label, ElegantTone::neutral);
    chip->setAccessibleName(label);
    layout->addWidget(chip, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return row;
}

QWidget* tertiaryText(const QString& text, bool italic, const QString& objectName)
{
    auto* label = new ClampedTextLabel(text, AppTheme::bodyMedium,
                                       [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    label->setItalic(italic);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    return label;
}

QHBoxLayout* iconBesideText(const AppIcon& glyph, std::function<QColor(const QWidget*)> iconColor,
                            QWidget* text, double iconSize)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new LineIconView(glyph, iconSize, std::move(iconColor));
    icon->setTopPadding((TextStyles::labelEmphasis.lineHeight() - iconSize) / 2);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return row;
}

QWidget* column(std::initializer_list<QWidget*> children, double gap)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool first = true;
    for (QWidget* child : children) {
        if (!child) {
            continue;
        }
        if (!first) {
            layout->addWidget(new ScaledGap(gap));
        }
        first = false;
        layout->addWidget(child);
    }
    return widget;
}

void paintSecondaryFill(QWidget* widget, double radius)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scaled = ZoomScope::px(widget, radius);
    QPainterPath box;
    box.addRoundedRect(QRectF(widget->rect()), scaled, scaled);
    painter.fillPath(box, AppTheme::bgSecondary(widget));
}

void retire(QLayout* layout, QWidget* old)
{
    old->hide();
    layout->removeWidget(old);
    old->setParent(nullptr);
    old->deleteLater();
}

void swapCard(QWidget* host, QPointer<InteractiveProposalCard>& current,
              InteractiveProposalCard* next)
{
    QWidget* focusTarget = nullptr;
    if (current) {
        QWidget* focused = QApplication::focusWidget();
        const bool hadFocus = focused && current->isAncestorOf(focused);
        const auto* chip = qobject_cast<const ProposalChoiceChip*>(focused);
        const auto* radio = qobject_cast<const ElegantRadioRow*>(focused);
        retire(host->layout(), current);
        if (hadFocus) {
            for (auto* candidate : next->findChildren<ProposalChoiceChip*>()) {
                if (chip && candidate->label() == chip->label()) {
                    focusTarget = candidate;
                }
            }
            for (auto* candidate : next->findChildren<ElegantRadioRow*>()) {
                if (radio && candidate->label() == radio->label()) {
                    focusTarget = candidate;
                }
            }
            if (!focusTarget) {
                if (auto* toggle = next->findChild<EditModeToggle*>()) {
                    focusTarget = toggle->button();
                }
            }
        }
    }
    current = next;
    host->layout()->addWidget(next);
    if (focusTarget) {
        focusTarget->setFocus(Qt::TabFocusReason);
    }
}

namespace {

// The widget in `card` that stands where `focused` stood in the card it replaces: found by the
// accessible name of the nearest named widget around `focused` (a select's pill is found
// through the select), then the widget of `focused`'s own class inside it, else the first one
// inside it that takes the focus.
QWidget* counterpart(QWidget* focused, const QWidget* oldCard, QWidget* card)
{
    for (QWidget* named = focused; named && named != oldCard; named = named->parentWidget()) {
        if (named->accessibleName().isEmpty()) {
            continue;
        }
        for (QWidget* candidate : card->findChildren<QWidget*>()) {
            if (candidate->accessibleName() != named->accessibleName() ||
                candidate->metaObject() != named->metaObject()) {
                continue;
            }
            if (named == focused) {
                return candidate;
            }
            QWidget* takesFocus = nullptr;
            for (QWidget* inner : candidate->findChildren<QWidget*>()) {
                if (inner->metaObject() == focused->metaObject()) {
                    return inner;
                }
                if (!takesFocus && inner->focusPolicy() != Qt::NoFocus) {
                    takesFocus = inner;
                }
            }
            return takesFocus ? takesFocus : candidate;
        }
    }
    return nullptr;
}

} // namespace

void swapCardKeepingNamedFocus(QWidget* host, QPointer<InteractiveProposalCard>& current,
                               InteractiveProposalCard* next)
{
    QWidget* focusTarget = nullptr;
    Qt::FocusReason reason = Qt::OtherFocusReason;
    int cursor = -1;
    if (current) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && current->isAncestorOf(focused)) {
            focusTarget = counterpart(focused, current, next);
            if (const auto* line = qobject_cast<const QLineEdit*>(focused)) {
                cursor = line->cursorPosition();
            }
            // A control that showed its focus ring shows it again.
            if (const auto* pressable = qobject_cast<const ElegantPressable*>(focused)) {
                reason = pressable->showsFocusRing() ? Qt::TabFocusReason : Qt::MouseFocusReason;
            }
        }
        retire(host->layout(), current);
    }
    current = next;
    host->layout()->addWidget(next);
    if (focusTarget) {
        if (QWidget* proxy = focusTarget->focusProxy()) {
            focusTarget = proxy;
        }
        focusTarget->setFocus(reason);
        if (auto* line = qobject_cast<QLineEdit*>(focusTarget); line && cursor >= 0) {
            line->setCursorPosition(cursor);
        }
    }
}

} // namespace ProposalCardSupport
