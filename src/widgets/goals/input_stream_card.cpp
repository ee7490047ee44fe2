#include "widgets/goals/input_stream_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/goals/label_value_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QColor streamCardSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor streamCardTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}

QColor streamCardError(const QWidget*)
{
    return elegantToneColor(ElegantTone::critical);
}

} // namespace

InputStreamCard::InputStreamCard(Data data, Intents intents, QWidget* parent)
    : QWidget(parent)
    , m_intents(std::move(intents))
{
    setObjectName(QStringLiteral("inputStreamCard"));
    setAccessibleName(data.heading);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 12, 14);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* chip = new ElegantToneChip(data.statusLabel, data.statusTone);
    chip->setObjectName(QStringLiteral("streamStatus"));
    header->addWidget(chip, 0, Qt::AlignVCenter);
    auto* heading = new ClampedTextLabel(data.heading, TextStyles::rowHeading, {}, 2);
    heading->setObjectName(QStringLiteral("streamHeading"));
    header->addWidget(heading, 1, Qt::AlignVCenter);
    m_manage = TopBarIconButton::opening(AppIcons::moreHorizontal, QStringLiteral("Manage"), this,
                                         [open = m_intents.openMenu](QWidget* button) {
                                             if (open) {
                                                 open(button);
                                             }
                                         });
    m_manage->setObjectName(QStringLiteral("streamManage"));
    m_manage->setEnabled(!data.busy);
    header->addWidget(m_manage, 0, Qt::AlignVCenter);
    column->addLayout(header);

    if (!data.description.trimmed().isEmpty()) {
        auto* description = new ClampedTextLabel(data.description.trimmed(), TextStyles::cardText,
                                                 streamCardSecondary, 2);
        description->setObjectName(QStringLiteral("streamDescription"));
        column->addWidget(description);
    }
    auto* cadence = new StyledTextLabel(data.cadenceLine, TextStyles::caption, streamCardTertiary);
    cadence->setObjectName(QStringLiteral("streamCadence"));
    column->addWidget(cadence);
    if (data.anchored) {
        auto* anchored = new QHBoxLayout;
        anchored->setSpacing(6);
        anchored->addWidget(new LineIconView(AppIcons::pin, 12, streamCardSecondary));
        auto* text = new StyledTextLabel(*data.anchored, TextStyles::caption, streamCardSecondary);
        text->setObjectName(QStringLiteral("streamAnchored"));
        anchored->addWidget(text);
        anchored->addStretch(1);
        column->addLayout(anchored);
    }
    if (data.lastError) {
        auto* error = new ClampedTextLabel(QStringLiteral("Last error: ") + *data.lastError,
                                           TextStyles::caption, streamCardError, 2);
        error->setObjectName(QStringLiteral("streamLastError"));
        error->setItalic(true);
        column->addWidget(error);
    }
    if (data.expanded) {
        column->addWidget(new ElegantDivider(QMarginsF(0, 6, 0, 6)));
        auto* grid = new QVBoxLayout;
        grid->setSpacing(6);
        for (const auto& [label, value] : data.details) {
            grid->addWidget(goalsLabelValueRow(label, value, QStringLiteral("streamDetailRow")));
        }
        column->addLayout(grid);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantCard(content));
}

void InputStreamCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_intents.toggle) {
        m_intents.toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void InputStreamCard::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        m_intents.toggle) {
        m_intents.toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}
