#include "widgets/goals/subject_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/goals/label_value_row.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QColor subjectCardSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

} // namespace

SubjectCard::SubjectCard(Data data, Intents intents, QWidget* parent)
    : QWidget(parent)
    , m_intents(std::move(intents))
    , m_hasMore(data.hasMore)
    , m_canStop(data.canStop)
{
    setObjectName(QStringLiteral("subjectCard"));
    const QString name = data.name.isEmpty() ? QStringLiteral("(Untitled)") : data.name;
    setAccessibleName(name);
    if (m_hasMore) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 14, 14, 14);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new StyledTextLabel(name, TextStyles::rowHeading);
    title->setObjectName(QStringLiteral("subjectName"));
    title->setWordWrap(true);
    header->addWidget(title, 1);
    const ElegantTone tone = data.selfCategory        ? ElegantTone::success
                             : data.situationCategory ? ElegantTone::info
                                                      : ElegantTone::neutral;
    auto* chip = new ElegantToneChip(data.categoryLabel, tone);
    chip->setObjectName(QStringLiteral("subjectCategory"));
    header->addWidget(chip, 0, Qt::AlignVCenter);
    if (m_canStop) {
        m_menu = TopBarIconButton::opening(AppIcons::moreHorizontal, QStringLiteral("More"), this,
                                           [open = m_intents.openMenu](QWidget* button) {
                                               if (open) {
                                                   open(button);
                                               }
                                           });
        m_menu->setObjectName(QStringLiteral("subjectMore"));
        header->addWidget(m_menu, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    if (data.aliasLine) {
        auto* aliases =
            new ClampedTextLabel(*data.aliasLine, TextStyles::caption, subjectCardSecondary, 2);
        aliases->setObjectName(QStringLiteral("subjectAliases"));
        column->addWidget(aliases);
    }
    if (data.expanded && m_hasMore) {
        column->addWidget(new ElegantDivider(QMarginsF(0, 6, 0, 6)));
        auto* details = new QVBoxLayout;
        details->setSpacing(6);
        if (data.matched) {
            details->addWidget(goalsLabelValueRow(QStringLiteral("Matched"), *data.matched,
                                                  QStringLiteral("subjectMetadataLine")));
        }
        for (const auto& [label, value] : data.metadata) {
            details->addWidget(
                goalsLabelValueRow(label, value, QStringLiteral("subjectMetadataLine")));
        }
        column->addLayout(details);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantCard(content));

    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMs);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        if (m_canStop && m_intents.stop) {
            m_intents.stop();
        }
    });
}

void SubjectCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_longPressed = false;
        if (m_canStop) {
            m_longPress->start();
        }
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SubjectCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_longPress->stop();
    if (!m_longPressed && m_hasMore && rect().contains(event->position().toPoint()) &&
        m_intents.toggle) {
        m_intents.toggle();
    }
}

void SubjectCard::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        m_hasMore && m_intents.toggle) {
        m_intents.toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}
