#include "widgets/onboarding/ingestion_progress_strip.h"

#include "state/onboarding/ingestion_poll_controller.h"
#include "theme/app_icons.h"
#include "theme/motion.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

QWidget* ingestionIcon(const IngestionConnectorStatus& status, double size)
{
    const auto secondary = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    if (const auto asset = providerIconAsset(status.connector)) {
        return new AssetIconView(*asset, size, secondary);
    }
    return new LineIconView(AppIcons::link, size, secondary);
}

// The state mark: a spinner while read, a check when done, an empty square otherwise.
QWidget* ingestionMark(const IngestionConnectorStatus& status, double size)
{
    if (status.isActive()) {
        auto* spinner = new IndeterminateSpinner(size, 2);
        spinner->setColorSource([](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::tokens(w).accent, 0.8);
        });
        spinner->setObjectName(QStringLiteral("ingestion-spinner"));
        return spinner;
    }
    if (status.isDone()) {
        auto* check = new LineIconView(AppIcons::check, size,
                                       [](const QWidget* w) { return AppTheme::tokens(w).accent; });
        check->setObjectName(QStringLiteral("ingestion-check"));
        return check;
    }
    auto* blank = new QWidget;
    blank->setFixedSize(ZoomScope::pxi(blank, size), ZoomScope::pxi(blank, size));
    return blank;
}

QWidget* ingestionRow(const IngestionConnectorStatus& status, bool compact)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("ingestion-row-") + status.connector);
    auto* layout = new QHBoxLayout(row);
    const int padH = ZoomScope::pxi(row, compact ? 10 : 14);
    const int padV = ZoomScope::pxi(row, compact ? 6 : 10);
    layout->setContentsMargins(padH, padV, padH, padV);
    layout->setSpacing(ZoomScope::pxi(row, compact ? 8 : 10));
    layout->addWidget(ingestionIcon(status, compact ? 14 : 18));
    const QString label = status.label.isEmpty() ? status.connector : status.label;
    const bool active = status.isActive();
    const bool done = status.isDone();
    auto* text = new StyledTextLabel(label, compact ? AppTheme::labelSmall : AppTheme::bodyMedium,
                                     [active, done, compact](const QWidget* w) {
                                         if (active) {
                                             return AppTheme::txtPrimary(w);
                                         }
                                         return done && !compact ? AppTheme::txtSecondary(w)
                                                                 : AppTheme::txtTertiary(w);
                                     });
    text->setObjectName(QStringLiteral("ingestion-label"));
    text->setAccessibleName(label);
    layout->addWidget(text, 1);
    layout->addWidget(ingestionMark(status, compact ? 12 : 16));
    return row;
}

// A thin line between two rows of the card.
QWidget* ingestionDivider()
{
    class Divider final : public QWidget {
    public:
        Divider() { setFixedHeight(1); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), AppTheme::withOpacity(AppTheme::bdrLight(this), 0.5));
        }
    };
    return new Divider;
}

// The themed card surface behind the rows.
class IngestionSurface final : public QWidget {
public:
    explicit IngestionSurface(const double* shimmer, const bool* shimmering)
        : m_shimmer(shimmer)
        , m_shimmering(shimmering)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        AppTheme::cleanCardDecorationThemed(this).paint(painter, box);
        if (m_shimmering && *m_shimmering) {
            const double value = *m_shimmer;
            QLinearGradient band(box.left(), 0, box.right(), 0);
            band.setColorAt(std::clamp(value - 0.3, 0.0, 1.0), Qt::transparent);
            // A softer band on the dark card, where white at 40 % glares.
            const double strength = AppTheme::isDark(this) ? 0.12 : 0.4;
            band.setColorAt(std::clamp(value, 0.0, 1.0),
                            AppTheme::withOpacity(AppTheme::tokens(this).sheen, strength));
            band.setColorAt(std::clamp(value + 0.3, 0.0, 1.0), Qt::transparent);
            QPainterPath clip;
            const double radius = ZoomScope::px(this, 12);
            clip.addRoundedRect(box, radius, radius);
            painter.setClipPath(clip);
            painter.fillRect(box, band);
        }
    }

private:
    const double* m_shimmer;
    const bool* m_shimmering;
};

} // namespace

IngestionProgressStrip::IngestionProgressStrip(IngestionPollController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    setObjectName(QStringLiteral("ingestion-progress-strip"));
    setAccessibleName(QStringLiteral("What I am learning"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_shimmer = new QVariantAnimation(this);
    m_shimmer->setStartValue(0.0);
    m_shimmer->setEndValue(1.0);
    m_shimmer->setLoopCount(-1);
    connect(m_shimmer, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shimmerValue = value.toDouble();
        if (m_content) {
            m_content->update();
        }
    });

    connect(m_controller, &IngestionPollController::changed, this,
            &IngestionProgressStrip::rebuild);
    connect(m_controller, &IngestionPollController::fadeStarted, m_fade, [this] {
        Motion::run(m_fade, 1.0, 0.0,
                    static_cast<int>(IngestionPollController::kFadeDuration.count()),
                    QEasingCurve::OutCubic);
    });
    rebuild();
    m_controller->start();
}

bool IngestionProgressStrip::isShimmering() const
{
    return m_shimmer->state() == QAbstractAnimation::Running;
}

void IngestionProgressStrip::rebuild()
{
    // The old rows may hold the close button whose press led here: they go after this turn.
    if (m_content) {
        m_content->hide();
        m_column->removeWidget(m_content);
        m_content->deleteLater();
        m_content = nullptr;
    }
    m_dock = WidgetResponsive::isWindowExpanded(this);
    if (!m_controller->isShown()) {
        setVisible(false);
        syncShimmer();
        return;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(m_dock ? 0 : ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 4),
                               m_dock ? 0 : ZoomScope::pxi(this, 24), ZoomScope::pxi(this, 8));
    column->setSpacing(ZoomScope::pxi(this, 6));
    if (!m_dock) {
        column->addWidget(new StyledTextLabel(
            QStringLiteral("What I am learning"), AppTheme::labelMedium.withWeight(600),
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    }
    auto* surface = new IngestionSurface(&m_shimmerValue, m_dock ? &m_dockShimmer : nullptr);
    auto* rows = new QVBoxLayout(surface);
    rows->setContentsMargins(0, ZoomScope::pxi(this, 4), 0, ZoomScope::pxi(this, 4));
    rows->setSpacing(0);
    const auto& statuses = m_controller->statuses();
    for (qsizetype index = 0; index < statuses.size(); ++index) {
        if (index > 0 && !m_dock) {
            rows->addWidget(ingestionDivider());
        }
        rows->addWidget(ingestionRow(statuses.at(index), m_dock));
    }
    if (m_dock && m_controller->isSettled()) {
        auto* close = new TextActionButton(
            new LineIconView(AppIcons::close, 14,
                             [](const QWidget* w) { return AppTheme::txtTertiary(w); }),
            [this] { m_controller->dismiss(); });
        close->setObjectName(QStringLiteral("ingestion-close"));
        close->setAccessibleName(QStringLiteral("Close"));
        rows->addWidget(close, 0, Qt::AlignRight);
    }
    column->addWidget(surface);
    if (m_dock) {
        holder->setMaximumWidth(ZoomScope::pxi(this, kDockMaxWidth));
        setMaximumWidth(ZoomScope::pxi(this, kDockMaxWidth));
    } else {
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_content = holder;
    m_column->addWidget(holder);
    setVisible(true);
    syncShimmer();
    updateGeometry();
}

void IngestionProgressStrip::syncShimmer()
{
    const bool wanted = m_dock && m_controller->isShown() && m_controller->hasActive();
    m_dockShimmer = wanted;
    // Still with less motion.
    if (wanted) {
        Motion::repeat(m_shimmer, kShimmerMs);
    } else {
        m_shimmer->stop();
    }
}

void IngestionProgressStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (WidgetResponsive::isWindowExpanded(this) != m_dock && m_controller->isShown()) {
        rebuild();
    }
}

void IngestionProgressStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (WidgetResponsive::isWindowExpanded(this) != m_dock) {
        rebuild();
    }
}
