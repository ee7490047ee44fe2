#include "theme/ui/elegant/elegant_accordion.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr double kLeadingSize = 20;
constexpr double kLeadingGap = 12;
constexpr double kTrailingGap = 12;
constexpr double kChevronGap = 8;
constexpr double kDividerOpacity = 0.04;

QMargins scaled(const QWidget* context, const QMarginsF& m)
{
    return {ZoomScope::pxi(context, m.left()), ZoomScope::pxi(context, m.top()),
            ZoomScope::pxi(context, m.right()), ZoomScope::pxi(context, m.bottom())};
}
} // namespace

ElegantAccordion::ElegantAccordion(QWidget* header, QWidget* body, QWidget* parent)
    : ElegantAccordion(header, body, Options{}, parent)
{
}

ElegantAccordion::ElegantAccordion(QWidget* header, QWidget* body, const Options& options,
                                   QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_controlled(options.expanded)
    , m_expanded(options.expanded.value_or(options.initiallyExpanded))
    , m_progress(m_expanded ? 1.0 : 0.0)
    , m_header(header)
    , m_body(body)
{
    setObjectName(QStringLiteral("ElegantAccordion"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_card = new ElegantCard(nullptr, this);
    m_card->setPadding({});
    m_card->setRadius(kRadius);
    m_card->setAccent(options.accentColor);
    outer->addWidget(m_card);
    m_card->bodyLayout()->setSpacing(0);

    m_headerArea = new PaintedPressable(
        [this](QPainter& painter, const PaintedPressable* self) {
            self->paintWash(painter, QRectF(self->rect()), kRadius);
            const QRectF slot = QRectF(m_chevronSlot->geometry());
            const double side = ZoomScope::px(self, kChevronSize);
            painter.save();
            painter.translate(slot.center());
            painter.rotate(chevronTurns() * 360.0);
            AppIcons::paint(painter, QRectF(-side / 2, -side / 2, side, side),
                            AppIcons::chevronDown, AppTheme::txtSecondary(self));
            painter.restore();
        },
        m_card);
    m_headerArea->setObjectName(QStringLiteral("accordionHeader"));
    QString name = options.accessibleName;
    if (name.isEmpty()) {
        if (auto* label = qobject_cast<StyledTextLabel*>(header)) {
            name = label->text();
        }
    }
    m_headerArea->setAccessibleName(name);
    m_headerRow = new QHBoxLayout(m_headerArea);
    m_headerRow->setSpacing(0);
    if (options.leading) {
        auto* icon =
            new LineIconView(*options.leading, kLeadingSize, &AppTheme::txtSecondary, m_headerArea);
        icon->setObjectName(QStringLiteral("accordionLeading"));
        m_headerRow->addWidget(icon, 0, Qt::AlignVCenter);
        m_headerRow->addSpacing(0); // sized in applyMetrics
    }
    if (header) {
        header->setParent(m_headerArea);
        header->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_headerRow->addWidget(header, 1, Qt::AlignVCenter);
    } else {
        m_headerRow->addStretch(1);
    }
    if (options.trailing) {
        m_headerRow->addSpacing(0);
        m_headerRow->addWidget(options.trailing, 0, Qt::AlignVCenter);
    }
    m_headerRow->addSpacing(0);
    m_chevronSlot = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_headerRow->addItem(m_chevronSlot);
    connect(m_headerArea, &ElegantPressable::tapped, this, &ElegantAccordion::toggle);
    m_card->bodyLayout()->addWidget(m_headerArea);

    m_bodyClip = new QWidget(m_card);
    m_bodyClip->setObjectName(QStringLiteral("accordionBodyClip"));
    m_bodyClip->installEventFilter(this);
    m_bodyColumn = new QWidget(m_bodyClip);
    m_bodyColumn->installEventFilter(this);
    auto* column = new QVBoxLayout(m_bodyColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantDivider(QMarginsF(), kDividerOpacity));
    auto* padded = new QWidget(m_bodyColumn);
    padded->setObjectName(QStringLiteral("accordionBodyPadding"));
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setSpacing(0);
    if (body) {
        paddedLayout->addWidget(body);
    }
    column->addWidget(padded);
    m_card->bodyLayout()->addWidget(m_bodyClip);

    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        applyProgress();
    });

    applyMetrics();
    applyProgress();
}

ElegantAccordion::~ElegantAccordion() = default;

double ElegantAccordion::bodyFactor() const
{
    return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(m_progress);
}

double ElegantAccordion::chevronTurns() const
{
    return 0.5 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progress);
}

bool ElegantAccordion::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QWidget* ElegantAccordion::headerArea() const
{
    return m_headerArea;
}

void ElegantAccordion::setExpanded(std::optional<bool> expanded)
{
    if (!expanded) {
        m_controlled.reset();
        return;
    }
    const bool changed = !m_controlled || *m_controlled != *expanded;
    m_controlled = expanded;
    if (changed && *expanded != m_expanded) {
        m_expanded = *expanded;
        runTo(m_expanded);
    }
}

void ElegantAccordion::toggle()
{
    if (m_controlled) {
        Q_EMIT expansionChanged(!m_expanded);
        return;
    }
    m_expanded = !m_expanded;
    runTo(m_expanded);
    Q_EMIT expansionChanged(m_expanded);
}

void ElegantAccordion::runTo(bool expanded)
{
    const double target = expanded ? 1.0 : 0.0;
    m_animation->stop();
    const double remaining = std::abs(target - m_progress);
    if (remaining <= 0) {
        applyProgress();
        return;
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setDuration(std::max(1, int(std::lround(kDurationMs * remaining))));
    m_animation->start();
}

int ElegantAccordion::bodyNaturalHeight(int width) const
{
    return m_bodyColumn->hasHeightForWidth() ? m_bodyColumn->heightForWidth(width)
                                             : m_bodyColumn->sizeHint().height();
}

void ElegantAccordion::applyProgress()
{
    const double factor = bodyFactor();
    const int natural =
        bodyNaturalHeight(std::max(1, m_bodyClip->width() > 0 ? m_bodyClip->width() : width()));
    m_bodyClip->setFixedHeight(int(std::lround(natural * factor)));
    m_bodyClip->setVisible(m_progress > 0);
    m_headerArea->setAccessibleDescription(m_expanded ? QStringLiteral("Expanded")
                                                      : QStringLiteral("Collapsed"));
    AccessibleRole::setExpanded(m_headerArea, m_expanded);
    m_headerArea->update();
}

void ElegantAccordion::applyMetrics()
{
    m_headerRow->setContentsMargins(scaled(this, m_options.headerPadding));
    int spacer = 0;
    for (int i = 0; i < m_headerRow->count(); ++i) {
        QLayoutItem* item = m_headerRow->itemAt(i);
        if (item == m_chevronSlot || !item->spacerItem()) {
            continue;
        }
        // The gaps in order: after the leading icon, before the trailing control, before the
        // chevron.
        double gap = kChevronGap;
        if (m_options.leading && spacer == 0) {
            gap = kLeadingGap;
        } else if (m_options.trailing && spacer == (m_options.leading ? 1 : 0)) {
            gap = kTrailingGap;
        }
        item->spacerItem()->changeSize(ZoomScope::pxi(this, gap), 0, QSizePolicy::Fixed,
                                       QSizePolicy::Fixed);
        ++spacer;
    }
    const int chevron = ZoomScope::pxi(this, kChevronSize);
    m_chevronSlot->changeSize(chevron, chevron, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_headerRow->invalidate();
    if (auto* padded = m_bodyColumn->findChild<QWidget*>(QStringLiteral("accordionBodyPadding"))) {
        padded->layout()->setContentsMargins(scaled(this, m_options.bodyPadding));
    }
    applyProgress();
}

bool ElegantAccordion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bodyClip && event->type() == QEvent::Resize) {
        const int w = m_bodyClip->width();
        m_bodyColumn->setGeometry(0, 0, w, bodyNaturalHeight(w));
        const int wanted = int(std::lround(bodyNaturalHeight(w) * bodyFactor()));
        if (wanted != m_bodyClip->height()) {
            m_bodyClip->setFixedHeight(wanted);
        }
    }
    if (watched == m_bodyColumn && event->type() == QEvent::LayoutRequest) {
        // The body's content changed its height: follow it.
        const int w = m_bodyClip->width();
        m_bodyColumn->setGeometry(0, 0, w, bodyNaturalHeight(w));
        applyProgress();
    }
    return QWidget::eventFilter(watched, event);
}

void ElegantAccordion::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyProgress();
}

void ElegantAccordion::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
