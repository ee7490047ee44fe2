#include "widgets/suggestion_strip.h"

#include "state/chat/live_chat.h"
#include "theme/app_theme.h"
#include "theme/ui/scaled_gap.h"
#include "theme/zoom_scope.h"
#include "widgets/fading_chip_row.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

namespace {

class DividerLine final : public QWidget {
public:
    explicit DividerLine(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bdrMedium(this));
    }
};

} // namespace

SuggestionStrip::SuggestionStrip(QList<SuggestionChip> chips,
                                 std::function<void(const QString&)> onTap, bool divider,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SuggestionStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (divider) {
        m_divider = new DividerLine;
        column->addWidget(m_divider);
        column->addWidget(new ScaledGap(kDividerGap));
    }
    const bool empty = chips.isEmpty();
    m_row = new FadingChipRow(std::move(chips), std::move(onTap));
    m_row->setFixedHeight(ZoomScope::pxi(this, kRowHeight));
    column->addWidget(m_row);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (empty) {
        hide();
    }
}

void SuggestionStrip::setChips(QList<SuggestionChip> chips)
{
    const bool empty = chips.isEmpty();
    m_row->setChips(std::move(chips));
    setShown(this, !empty);
    updateGeometry();
}

void SuggestionStrip::changeEvent(QEvent* event)
{
    // The row's height follows the zoom of the scope the strip lands in.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        m_row->setFixedHeight(ZoomScope::pxi(this, kRowHeight));
    }
    QWidget::changeEvent(event);
}

const QList<SuggestionChip>& SuggestionStrip::chips() const
{
    return m_row->chips();
}

QList<SuggestionChip> SuggestionStrip::resolveChips(const LiveChat* chat)
{
    return chat ? SuggestionChip::resolve(chat->messages()) : QList<SuggestionChip>{};
}

void SuggestionStrip::setShown(QWidget* widget, bool shown)
{
    if (!shown) {
        widget->hide();
    } else if (widget->parentWidget()) {
        if (widget->isHidden()) {
            widget->show();
        }
    } else {
        widget->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
}
