#include "widgets/composer/height_reporter.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QTimer>

HeightReporter::HeightReporter(Callback onHeight, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_onHeight(std::move(onHeight))
    , m_child(child)
{
    setObjectName(QStringLiteral("HeightReporter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_child);
    m_child->installEventFilter(this);
}

bool HeightReporter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_child &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
         event->type() == QEvent::Show)) {
        schedule();
    }
    return QWidget::eventFilter(watched, event);
}

void HeightReporter::schedule()
{
    if (m_scheduled) {
        return;
    }
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (!m_child->isVisible() || m_child->height() <= 0 || !m_onHeight) {
            return;
        }
        // A copy: the callback may rebuild the page that holds this reporter.
        const Callback onHeight = m_onHeight;
        onHeight(m_child->height());
    });
}
