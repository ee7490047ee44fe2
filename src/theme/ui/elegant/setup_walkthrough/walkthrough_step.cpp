#include "theme/ui/elegant/setup_walkthrough/walkthrough_step.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/font_text_label.h"
#include "theme/ui/elegant/setup_walkthrough/copyable_code_block.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kBadgeOpacity = 0.12;
constexpr double kLineMargin = 6;
constexpr double kColumnGap = 12;
constexpr double kTitleTop = 4;
constexpr double kWalkthroughStepGap = 4;
constexpr double kCodeGap = 12;
constexpr double kLocationSize = 11.5;
constexpr double kLocationLineHeight = 1.4;

QFont locationFont(const QWidget* context)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("monospace"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, int(std::lround(ZoomScope::px(context, kLocationSize)))));
    return font;
}

QFont noteFont(const QWidget* context)
{
    QFont font = ZoomScope::font(context, AppTheme::labelSmall);
    font.setItalic(true);
    return font;
}

QColor accent(const QWidget*)
{
    return AppTheme::color(AppTheme::accent);
}
} // namespace

WalkthroughStep::WalkthroughStep(const Content& content, QWidget* parent)
    : QWidget(parent)
    , m_number(content.number)
    , m_isLast(content.isLast)
{
    setObjectName(QStringLiteral("WalkthroughStep"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addSpacing(0); // the badge column, painted; sized in applyMetrics
    row->addSpacing(0); // the gap
    m_right = new QWidget(this);
    m_column = new QVBoxLayout(m_right);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* title = new StyledTextLabel(content.title, AppTheme::bodyLarge.withWeight(600),
                                      LabelStyles::primary, m_right);
    title->setObjectName(QStringLiteral("stepTitle"));
    m_column->addSpacing(0); // title top padding
    m_column->addWidget(title);
    if (content.location) {
        m_column->addSpacing(0);
        auto* location = new FontTextLabel(*content.location, &locationFont, kLocationLineHeight,
                                           &accent, m_right);
        location->setObjectName(QStringLiteral("stepLocation"));
        m_column->addWidget(location);
    }
    m_column->addSpacing(0);
    auto* description =
        new StyledTextLabel(content.description, AppTheme::bodySmall, LabelStyles::muted, m_right);
    description->setObjectName(QStringLiteral("stepDescription"));
    m_column->addWidget(description);
    if (content.note) {
        m_column->addSpacing(0);
        auto* note = new FontTextLabel(*content.note, &noteFont, AppTheme::labelSmall.height,
                                       &AppTheme::txtSecondary, m_right);
        note->setObjectName(QStringLiteral("stepNote"));
        m_column->addWidget(note);
    }
    if (content.codeBlock) {
        m_column->addSpacing(0);
        content.codeBlock->setParent(m_right);
        m_column->addWidget(content.codeBlock);
    }
    row->addWidget(m_right, 1, Qt::AlignTop);
    setAccessibleName(QStringLiteral("Step %1: %2").arg(m_number).arg(content.title));
    applyMetrics();
}

QLineF WalkthroughStep::connectorLine() const
{
    if (m_isLast) {
        return {};
    }
    const double s = ZoomScope::of(this);
    const double x = kBadgeSize * s / 2;
    const double bottom = height() - ZoomScope::px(this, kBottomSpacing) - kLineMargin * s;
    return {x, kBadgeSize * s + kLineMargin * s, x, std::max(kBadgeSize * s, bottom)};
}

QStringList WalkthroughStep::shownTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget* w = m_column->itemAt(i)->widget();
        if (auto* styled = qobject_cast<StyledTextLabel*>(w)) {
            texts.append(styled->text());
        } else if (auto* clamped = qobject_cast<FontTextLabel*>(w)) {
            texts.append(clamped->text());
        } else if (qobject_cast<CopyableCodeBlock*>(w)) {
            texts.append(QStringLiteral("<code>"));
        }
    }
    return texts;
}

void WalkthroughStep::applyMetrics()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(0, 0, 0, m_isLast ? 0 : ZoomScope::pxi(this, kBottomSpacing));
    row->itemAt(0)->spacerItem()->changeSize(ZoomScope::pxi(this, kBadgeSize),
                                             ZoomScope::pxi(this, kBadgeSize), QSizePolicy::Fixed,
                                             QSizePolicy::Fixed);
    row->itemAt(1)->spacerItem()->changeSize(ZoomScope::pxi(this, kColumnGap), 0,
                                             QSizePolicy::Fixed, QSizePolicy::Minimum);
    // The column's spacers in order: title top padding, then the gap before each later piece.
    bool first = true;
    for (int i = 0; i < m_column->count(); ++i) {
        QSpacerItem* spacer = m_column->itemAt(i)->spacerItem();
        if (!spacer) {
            continue;
        }
        double gap = kWalkthroughStepGap;
        if (first) {
            gap = kTitleTop;
            first = false;
        } else if (i + 1 < m_column->count() &&
                   qobject_cast<CopyableCodeBlock*>(m_column->itemAt(i + 1)->widget())) {
            gap = kCodeGap;
        }
        spacer->changeSize(0, ZoomScope::pxi(this, gap), QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    m_column->invalidate();
    row->invalidate();
    updateGeometry();
}

void WalkthroughStep::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = ZoomScope::of(this);
    const QRectF badge(0, 0, kBadgeSize * s, kBadgeSize * s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(AppTheme::accent, kBadgeOpacity));
    painter.drawEllipse(badge);
    painter.setFont(ZoomScope::font(this, TextStyles::labelStrong));
    painter.setPen(AppTheme::color(AppTheme::accent));
    painter.drawText(badge, Qt::AlignCenter, QString::number(m_number));
    if (!m_isLast) {
        // bdrLight all but vanishes on the light page background and reads faint on the dark
        // one: the stronger border token keeps the steps visibly joined in both themes. The
        // line sits on a pixel centre so it is one crisp pixel, not two half-tone ones.
        const QLineF line = connectorLine();
        const double width = std::max(1.0, std::round(ZoomScope::px(this, 1)));
        const double x = std::floor(line.x1()) + (int(width) % 2 == 1 ? 0.5 : 0.0);
        painter.setPen(QPen(AppTheme::bdrStrong(this), width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(x, line.y1(), x, line.y2()));
    }
}

void WalkthroughStep::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
