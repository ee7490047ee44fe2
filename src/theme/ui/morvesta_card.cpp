#include "theme/ui/morvesta_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/font_text_label.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant_popup_handle.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kPadding = 16;
constexpr double kRadius = 16;
constexpr double kLeadingGap = 16;
constexpr double kSubtitleGap = 4;
constexpr double kBlockGap = 8;
constexpr double kMorvestaCardActionsGap = 16;
constexpr double kActionPadding = 8;
constexpr double kOverflowIcon = 20;
constexpr double kOverflowPadding = 8;

QString actionName(const QWidget* action)
{
    if (!action->accessibleName().isEmpty()) {
        return action->accessibleName();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(action)) {
        return button->text();
    }
    return action->objectName();
}
} // namespace

namespace DesignSystem {

MorvestaCard::MorvestaCard(const Content& content, QWidget* parent)
    : QWidget(parent)
    , m_onTap(content.onTap)
{
    setObjectName(QStringLiteral("MorvestaCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* container = new CleanContainer(nullptr, this);
    container->setPadding(QMarginsF(kPadding, kPadding, kPadding, kPadding));
    container->setBorderRadius(kRadius);
    container->setFixedLogicalWidth(CleanContainer::kFill);
    outer->addWidget(container);

    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    if (content.leading) {
        header->addWidget(content.leading, 0, Qt::AlignTop);
        header->addSpacing(0);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new FontTextLabel(
        content.title,
        [](const QWidget* w) { return ZoomScope::font(w, TextStyles::titleMediumStrong); },
        TextStyles::titleMediumStrong.height, &AppTheme::txtPrimary, m_body);
    title->setObjectName(QStringLiteral("morvestaTitle"));
    title->setMaxLines(2);
    texts->addWidget(title);
    if (content.subtitle && !content.subtitle->isEmpty()) {
        texts->addSpacing(0);
        auto* subtitle =
            new StyledTextLabel(*content.subtitle, AppTheme::bodySmall, LabelStyles::muted, m_body);
        subtitle->setObjectName(QStringLiteral("morvestaSubtitle"));
        subtitle->setWordWrap(false);
        texts->addWidget(subtitle);
    }
    header->addLayout(texts, 1);
    column->addLayout(header);

    if (content.description && !content.description->isEmpty()) {
        column->addSpacing(0);
        auto* description = new FontTextLabel(
            *content.description,
            [](const QWidget* w) { return ZoomScope::font(w, AppTheme::bodyMedium); },
            AppTheme::bodyMedium.height, &AppTheme::txtSecondary, m_body);
        description->setObjectName(QStringLiteral("morvestaDescription"));
        description->setMaxLines(3);
        column->addWidget(description);
    }
    if (content.content) {
        column->addSpacing(0);
        column->addWidget(content.content);
    }
    if (!content.actions.isEmpty()) {
        column->addSpacing(0);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(0);
        const bool overflow = content.actions.size() > kMaxInlineActions;
        const qsizetype shown = overflow ? kMaxInlineActions - 1 : content.actions.size();
        for (qsizetype i = 0; i < content.actions.size(); ++i) {
            QWidget* action = content.actions.at(i);
            if (i < shown) {
                actions->addWidget(action);
                actions->addSpacing(0);
                m_inline.append(action);
            } else {
                // Kept alive (and hidden) by the card: the menu names it and may click it.
                action->setParent(this);
                action->hide();
                m_overflow.append(action);
            }
        }
        if (overflow) {
            auto* more = new PaintedPressable(
                [](QPainter& painter, const PaintedPressable* self) {
                    const QRectF r = QRectF(self->rect());
                    self->paintWash(painter, r, 6);
                    const double side = ZoomScope::px(self, kOverflowIcon);
                    AppIcons::paint(
                        painter,
                        QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                        AppIcons::moreHorizontal, AppTheme::txtSecondary(self));
                },
                m_body);
            more->setObjectName(QStringLiteral("morvestaOverflow"));
            more->setAccessibleName(QStringLiteral("More actions"));
            more->setSizeHintSource([](const PaintedPressable* self) {
                const int side = ZoomScope::pxi(self, kOverflowIcon + 2 * kOverflowPadding);
                return QSize(side, side);
            });
            connect(more, &ElegantPressable::tapped, this, &MorvestaCard::openOverflow);
            actions->addWidget(more);
            actions->addSpacing(0);
            m_overflowButton = more;
        }
        actions->addStretch(1);
        column->addLayout(actions);
    }
    container->setChild(m_body);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    setAccessibleName(content.title);
    applyMetrics();
}

QList<QWidget*> MorvestaCard::inlineActions() const
{
    return m_inline;
}

void MorvestaCard::chooseOverflow(int index)
{
    if (index < 0 || index >= m_overflow.size()) {
        return;
    }
    QWidget* action = m_overflow.at(index);
    // A design button is enabled exactly while it has a pressed callback, and click() does
    // nothing on a disabled button.
    if (auto* button = qobject_cast<QAbstractButton*>(action)) {
        button->click();
    }
}

void MorvestaCard::openOverflow()
{
    QList<ElegantPopupItem> items;
    for (qsizetype i = 0; i < m_overflow.size(); ++i) {
        ElegantPopupItem item;
        item.value = int(i);
        item.label = actionName(m_overflow.at(i));
        items.append(item);
    }
    const QPointer<MorvestaCard> self(this);
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup(
        m_overflowButton, items,
        [self](const QVariant& value) {
            if (self) {
                self->chooseOverflow(value.toInt());
            }
        },
        options);
}

void MorvestaCard::applyMetrics()
{
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        if (QSpacerItem* spacer = item->spacerItem()) {
            // The gap before the actions row (the last item) is 16; the others 8.
            const bool beforeActions = i + 1 == column->count() - 1 && !m_inline.isEmpty();
            spacer->changeSize(
                0, ZoomScope::pxi(this, beforeActions ? kMorvestaCardActionsGap : kBlockGap),
                QSizePolicy::Minimum, QSizePolicy::Fixed);
        } else if (QLayout* row = item->layout()) {
            for (int j = 0; j < row->count(); ++j) {
                if (QSpacerItem* spacer = row->itemAt(j)->spacerItem()) {
                    if (spacer->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding) {
                        continue;
                    }
                    // The header row's gap after the leading control; the actions' right padding.
                    const double gap = i == 0 ? kLeadingGap : kActionPadding;
                    spacer->changeSize(ZoomScope::pxi(this, gap), 0, QSizePolicy::Fixed,
                                       QSizePolicy::Minimum);
                } else if (QLayout* texts = row->itemAt(j)->layout()) {
                    for (int k = 0; k < texts->count(); ++k) {
                        if (QSpacerItem* spacer = texts->itemAt(k)->spacerItem()) {
                            spacer->changeSize(0, ZoomScope::pxi(this, kSubtitleGap),
                                               QSizePolicy::Minimum, QSizePolicy::Fixed);
                        }
                    }
                }
            }
            row->invalidate();
        }
    }
    column->invalidate();
}

void MorvestaCard::mousePressEvent(QMouseEvent* event)
{
    if (m_onTap && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MorvestaCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_onTap && m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint())) {
            // A copy: the callback may delete the card.
            const auto onTap = m_onTap;
            onTap();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MorvestaCard::keyPressEvent(QKeyEvent* event)
{
    if (m_onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                    event->key() == Qt::Key_Space)) {
        event->accept();
        const auto onTap = m_onTap;
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MorvestaCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

} // namespace DesignSystem
