#include "widgets/fading_chip_row.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "widgets/suggestion_chip_pill.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The gradient over one edge, from the page background at the edge to transparent.
class EdgeFade final : public QWidget {
public:
    EdgeFade(bool atStart, QWidget* parent)
        : QWidget(parent)
        , m_atStart(atStart)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor bg = AppTheme::bg(this);
        QLinearGradient g(m_atStart ? QPointF(0, 0) : QPointF(width(), 0),
                          m_atStart ? QPointF(width(), 0) : QPointF(0, 0));
        g.setColorAt(0, bg);
        g.setColorAt(1, AppTheme::withOpacity(bg, 0.0));
        painter.fillRect(rect(), g);
    }

private:
    bool m_atStart;
};

} // namespace

FadingChipRow::FadingChipRow(QList<SuggestionChip> chips,
                             std::function<void(const QString&)> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FadingChipRow"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    const int side = ZoomScope::pxi(this, kSidePadding);
    row->setContentsMargins(side, 0, side, 0);
    row->setSpacing(ZoomScope::pxi(this, kGap));
    for (const SuggestionChip& chip : chips) {
        const QString prompt = chip.prompt;
        row->addWidget(new SuggestionChipPill(chip.label, SuggestionChipPill::Look::chip,
                                              [onTap, prompt] {
                                                  if (onTap) {
                                                      onTap(prompt);
                                                  }
                                              }),
                       0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    m_scroll->setWidget(content);
    // setWidget turns the fill on; the page shows through the row.
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    m_startFade = new EdgeFade(true, this);
    m_endFade = new EdgeFade(false, this);
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { updateFades(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { updateFades(); });
    updateFades();
}

void FadingChipRow::updateFades()
{
    const QScrollBar* bar = m_scroll->horizontalScrollBar();
    const bool scrollable = bar->maximum() > bar->minimum();
    m_fadeStart = scrollable && bar->value() > bar->minimum() + 0.5;
    m_fadeEnd = scrollable && bar->value() < bar->maximum() - 0.5;
    m_startFade->setVisible(m_fadeStart);
    m_endFade->setVisible(m_fadeEnd);
    placeFades();
}

void FadingChipRow::placeFades()
{
    const int w = ZoomScope::pxi(this, kFadeWidth);
    m_startFade->setGeometry(0, 0, w, height());
    m_endFade->setGeometry(width() - w, 0, w, height());
    m_startFade->raise();
    m_endFade->raise();
}

void FadingChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateFades();
}
