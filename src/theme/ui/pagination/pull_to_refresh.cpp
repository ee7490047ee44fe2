#include "theme/ui/pagination/pull_to_refresh.h"

#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <exception>

namespace {
constexpr double kIndicatorSize = 40;
constexpr double kIndicatorSpinner = 22;
constexpr double kIndicatorStroke = 2.5;
constexpr double kIndicatorTop = 12;
constexpr int kPullResetMs = 400;
} // namespace

// The spinner disc shown at the top of the host while a refresh runs.
class RefreshIndicator final : public QWidget {
public:
    explicit RefreshIndicator(QWidget* parent)
        : QWidget(parent)
        , m_spinner(new IndeterminateSpinner(kIndicatorSpinner, kIndicatorStroke, this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spinner->setColor(AppTheme::color(PullToRefresh::kSpinnerColor));
        applyMetrics();
    }

    void applyMetrics()
    {
        const int s = ZoomScope::pxi(this, kIndicatorSize);
        setFixedSize(s, s);
        const QSize hint = m_spinner->sizeHint();
        m_spinner->setGeometry((s - hint.width()) / 2, (s - hint.height()) / 2, hint.width(),
                               hint.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(AppTheme::bdrLight(this), 1));
        p.setBrush(AppTheme::bgCard(this));
        p.drawEllipse(disc);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            applyMetrics();
        }
        QWidget::changeEvent(event);
    }

private:
    IndeterminateSpinner* m_spinner;
};

PullToRefresh::PullToRefresh(QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_reset(new QTimer(this))
    , m_indicator(new RefreshIndicator(host))
{
    m_indicator->hide();
    m_reset->setSingleShot(true);
    m_reset->setInterval(kPullResetMs);
    connect(m_reset, &QTimer::timeout, this, [this] {
        m_pull = 0;
        m_spent = false;
    });
}

PullToRefresh::~PullToRefresh() = default;

void PullToRefresh::setAction(Action action)
{
    m_action = std::move(action);
}

bool PullToRefresh::pull(const QWheelEvent* event)
{
    const double delta =
        !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y() / 2.0;
    if (!m_action || delta <= 0) {
        m_pull = 0;
        return false;
    }
    m_reset->start();
    // The steps of a gesture that has already refreshed (or that began while a refresh ran) are
    // taken without counting: one flick of the wheel refreshes once, however quickly the
    // refresh ends, and only a pause starts a new pull.
    if (m_refreshing || m_spent) {
        m_pull = 0;
        m_spent = true;
        return !m_refreshing;
    }
    m_pull += delta;
    if (m_pull >= ZoomScope::px(m_host, kPullDistance)) {
        m_pull = 0;
        m_spent = true;
        trigger();
    }
    return true;
}

void PullToRefresh::trigger()
{
    if (m_refreshing || !m_action) {
        return;
    }
    // Started, not awaited: the spinner shows until the refresh ends.
    auto running = run();
}

QCoro::Task<void> PullToRefresh::run()
{
    m_refreshing = true;
    place();
    m_indicator->show();
    m_indicator->raise();
    QPointer<PullToRefresh> self(this);
    try {
        // Copied first: the owner may replace the action while the refresh runs.
        const Action action = m_action;
        co_await action();
    } catch (const std::exception&) {
        // The owner shows its own failure state; the spinner only has to stop.
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    m_refreshing = false;
    m_indicator->hide();
}

void PullToRefresh::place()
{
    m_indicator->applyMetrics();
    const int s = m_indicator->width();
    m_indicator->move((m_host->width() - s) / 2, ZoomScope::pxi(m_host, kIndicatorTop));
}
