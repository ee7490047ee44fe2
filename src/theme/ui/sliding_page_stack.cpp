#include "theme/ui/sliding_page_stack.h"

#include "theme/motion.h"
#include "theme/ui/motion_curves.h"

#include <QApplication>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

SlidingPageStack::SlidingPageStack(QWidget* parent)
    : QWidget(parent)
    , m_slide(new QVariantAnimation(this))
{
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        place(m_progress);
    });
    connect(m_slide, &QVariantAnimation::finished, this, &SlidingPageStack::settle);
}

void SlidingPageStack::setPages(int count, Builder builder, int current)
{
    m_slide->stop();
    for (const QPointer<QWidget>& page : std::as_const(m_pages)) {
        if (page) {
            page->hide();
            page->deleteLater();
        }
    }
    m_pages.clear();
    m_lastFocus.clear();
    m_builder = std::move(builder);
    m_count = std::max(0, count);
    m_target = m_count > 0 ? std::clamp(current, 0, m_count - 1) : 0;
    m_from = m_target;
    m_progress = 1;
    if (m_count > 0) {
        built(m_target);
    }
    place(1);
}

QWidget* SlidingPageStack::page(int index) const
{
    const QPointer<QWidget> found = m_pages.value(index);
    return found.data();
}

bool SlidingPageStack::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

QWidget* SlidingPageStack::built(int index)
{
    if (QWidget* existing = page(index)) {
        return existing;
    }
    if (!m_builder || index < 0 || index >= m_count) {
        return nullptr;
    }
    QWidget* made = m_builder(index);
    if (!made) {
        return nullptr;
    }
    made->setParent(this);
    made->hide();
    m_pages.insert(index, made);
    return made;
}

void SlidingPageStack::setCurrentIndex(int index, bool animated)
{
    if (index < 0 || index >= m_count || index == m_target) {
        return;
    }
    built(index);
    if (!animated) {
        // From the page leaving (or shown), the focus with it.
        m_slide->stop();
        m_target = index;
        settle();
        return;
    }
    const double w = width();
    if (m_from == m_target) {
        // At rest: the shown page leaves from where it stands.
        m_startOffset = 0;
        m_direction = index > m_from ? 1 : -1;
    } else {
        // During a slide: the two pages in view stand where the slide has them now.
        const double fromX = m_startOffset + (-m_direction * w - m_startOffset) * m_progress;
        const double toX = fromX + m_direction * w;
        if (index == m_from) {
            // Back to the page that was leaving: the slide turns round.
            m_from = m_target;
            m_startOffset = toX;
            m_direction = -m_direction;
        } else {
            // On to a third page: it follows the page more in view, which leaves from there.
            const bool toMoreInView = std::abs(toX) <= std::abs(fromX);
            m_from = toMoreInView ? m_target : m_from;
            m_startOffset = toMoreInView ? toX : fromX;
            m_direction = index > m_from ? 1 : -1;
        }
    }
    m_target = index;
    m_progress = 0;
    place(0);
    Motion::run(m_slide, 0.0, 1.0, m_slideMs, easeOutCurve());
}

void SlidingPageStack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(m_progress);
}

void SlidingPageStack::place(double t)
{
    const int w = width();
    const int h = height();
    double fromX = 0;
    double toX = 0;
    const bool sliding = m_from != m_target;
    if (sliding) {
        fromX = m_startOffset + (-m_direction * double(w) - m_startOffset) * t;
        toX = fromX + m_direction * double(w);
    }
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        QWidget* page = it.value();
        if (!page) {
            continue;
        }
        const int index = it.key();
        bool inView = false;
        double x = 0;
        if (index == m_target) {
            x = toX;
            inView = std::abs(toX) < w || !sliding;
        } else if (sliding && index == m_from) {
            x = fromX;
            inView = std::abs(fromX) < w;
        }
        if (inView) {
            page->setGeometry(qRound(x), 0, w, h);
            page->show();
        } else {
            page->hide();
        }
    }
}

void SlidingPageStack::settle()
{
    const int from = m_from;
    m_from = m_target;
    m_progress = 1;
    if (from != m_target) {
        moveFocus(from, m_target);
    } else {
        place(1);
    }
    Q_EMIT settled(m_target);
}

void SlidingPageStack::moveFocus(int from, int to)
{
    QWidget* leaving = page(from);
    QWidget* focus = QApplication::focusWidget();
    const bool focusLeaves = leaving && focus && leaving->isAncestorOf(focus);
    if (focusLeaves) {
        m_lastFocus.insert(from, focus);
    }
    place(1);
    QWidget* coming = page(to);
    if (!focusLeaves || !coming) {
        return;
    }
    QWidget* next = m_lastFocus.value(to).data();
    if (!next || !coming->isAncestorOf(next) || !next->isVisibleTo(coming) || !next->isEnabled()) {
        next = nullptr;
        for (QWidget* w = coming->nextInFocusChain(); w && w != coming && coming->isAncestorOf(w);
             w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(coming) && w->isEnabled()) {
                next = w;
                break;
            }
        }
    }
    (next ? next : coming)->setFocus(Qt::OtherFocusReason);
}
