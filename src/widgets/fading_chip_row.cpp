#include "widgets/fading_chip_row.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "widgets/suggestion_chip_pill.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// The gradient over one edge, from the page background at the edge to transparent.
class EdgeFade final : public QWidget {
public:
    EdgeFade(bool atStart, QWidget* parent)
        : QWidget(parent)
        , m_atStart(atStart)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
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

// Two handles on the same list data: the same list, not merely equal contents.
bool sameList(const QList<SuggestionChip>& a, const QList<SuggestionChip>& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

FadingChipRow::Fades FadingChipRow::fadesFor(double minimum, double maximum, double offset)
{
    const bool scrollable = maximum > minimum;
    const bool atStart = offset <= minimum + kEndTolerance;
    const bool atEnd = offset >= maximum - kEndTolerance;
    return {scrollable && !atStart, scrollable && !atEnd};
}

FadingChipRow::FadingChipRow(QList<SuggestionChip> chips, std::function<void(const QString&)> onTap,
                             QWidget* parent)
    : QWidget(parent)
    , m_chips(std::move(chips))
    , m_onTap(std::move(onTap))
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
    m_pills = new QHBoxLayout(content);
    applyMetrics();
    buildPills();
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
}

void FadingChipRow::setChips(QList<SuggestionChip> chips)
{
    const bool otherList = !sameList(chips, m_chips);
    if (chips != m_chips) {
        m_chips = std::move(chips);
        buildPills();
    } else {
        m_chips = std::move(chips);
    }
    if (otherList) {
        updateFadesAfterLayout();
    }
}

void FadingChipRow::applyMetrics()
{
    const int side = ZoomScope::pxi(this, kSidePadding);
    m_pills->setContentsMargins(side, 0, side, 0);
    m_pills->setSpacing(ZoomScope::pxi(this, kGap));
}

void FadingChipRow::buildPills()
{
    while (QLayoutItem* item = m_pills->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const SuggestionChip& chip : m_chips) {
        const QString prompt = chip.prompt;
        m_pills->addWidget(new SuggestionChipPill(chip.label, SuggestionChipPill::Look::chip,
                                                  [this, prompt] {
                                                      if (m_onTap) {
                                                          // A copy: the owner may replace the
                                                          // chips inside the callback.
                                                          const auto onTap = m_onTap;
                                                          onTap(prompt);
                                                      }
                                                  }),
                           0, Qt::AlignVCenter);
    }
    m_pills->addStretch(1);
}

void FadingChipRow::updateFades()
{
    // Before the row is first shown the list has no extent to speak of.
    if (!m_shownOnce) {
        return;
    }
    const QScrollBar* bar = m_scroll->horizontalScrollBar();
    const Fades fades = fadesFor(bar->minimum(), bar->maximum(), bar->value());
    placeFades();
    if (fades == m_fades) {
        return;
    }
    m_fades = fades;
    m_startFade->setVisible(m_fades.start);
    m_endFade->setVisible(m_fades.end);
}

void FadingChipRow::updateFadesAfterLayout()
{
    QTimer::singleShot(0, this, [self = QPointer<FadingChipRow>(this)] {
        if (self) {
            self->updateFades();
        }
    });
}

void FadingChipRow::placeFades()
{
    const int w = ZoomScope::pxi(this, kFadeWidth);
    m_startFade->setGeometry(0, 0, w, height());
    m_endFade->setGeometry(width() - w, 0, w, height());
    m_startFade->raise();
    m_endFade->raise();
}

void FadingChipRow::changeEvent(QEvent* event)
{
    const bool built = m_pills && m_startFade && m_endFade;
    if (built && (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange)) {
        applyMetrics();
        placeFades();
    }
    QWidget::changeEvent(event);
}

void FadingChipRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateFades();
}

void FadingChipRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        updateFadesAfterLayout();
    }
}
