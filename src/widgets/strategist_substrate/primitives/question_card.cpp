#include "widgets/strategist_substrate/primitives/question_card.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/expandable_reveal.h"
#include "widgets/chat/rotating_chevron.h"
#include "widgets/chat/strategy_draft_parts.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double kExpandedPadding = 32;
constexpr double kCompactPadding = 20;

constexpr AppIcon kSparkles{0xE412, "stars"};

QColor mixInk(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The assistant's round badge: a soft accent gradient holding sparkles in the accent.
class SparklesAvatar final : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] QSize sizeHint() const override
    {
        const int side = ZoomScope::pxi(this, 36);
        return {side, side};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.22));
        gradient.setColorAt(1, AppTheme::withOpacity(AppTheme::tokens(this).accentDeep, 0.10));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(box);
        const double side = box.width() * 0.5;
        AppIcons::paint(
            painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
            kSparkles, AppTheme::tokens(this).accent);
    }
};

// One answer: a mark, the label on one line and, for the recommended answer, a small tag. The
// change between selected and not fades over 180 ms.
class OptionChip final : public ElegantPressable {
public:
    OptionChip(QString label, bool selected, bool recommended)
        : m_label(std::move(label))
        , m_recommended(recommended)
    {
        setObjectName(QStringLiteral("questionOptionChip"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_recommended ? m_label + QStringLiteral(" (recommended)") : m_label);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(QuestionCardPrimitive::kChipMs);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_mix = v.toDouble();
            update();
        });
        setSelected(selected, false);
    }

    void setSelected(bool selected, bool animated = true)
    {
        setProperty("selected", selected);
        setProperty("recommended", m_recommended);
        if (m_selected == selected && (animated || m_mix == (selected ? 1.0 : 0.0))) {
            return;
        }
        m_selected = selected;
        m_animation->stop();
        if (!animated || !isVisible()) {
            m_mix = selected ? 1.0 : 0.0;
            update();
            return;
        }
        m_animation->setStartValue(m_mix);
        m_animation->setEndValue(selected ? 1.0 : 0.0);
        m_animation->start();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF label(ZoomScope::font(this, TextStyles::actionLabel));
        double width = px(14 + 16 + 8) + label.horizontalAdvance(m_label) + px(14);
        if (m_recommended) {
            width += px(8) + tagWidth();
        }
        return {int(std::ceil(width)), ZoomScope::pxi(this, 40)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {ZoomScope::pxi(this, 80), sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double t = m_mix;
        const double borderWidth = px(0.6 + 0.2 * t);
        const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2,
                                                   -borderWidth / 2, -borderWidth / 2);
        const double radius = px(10);
        painter.setPen(QPen(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.16 + 0.34 * t),
                            borderWidth));
        painter.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.04 + 0.10 * t));
        painter.drawRoundedRect(box, radius, radius);
        paintPressable(painter, box, radius);

        double x = px(14);
        const double mark = px(16);
        const QRectF markRect(x, (height() - mark) / 2, mark, mark);
        const QColor deep = AppTheme::tokens(this).accentDeep;
        AppIcons::paint(painter, markRect, m_selected ? AppIcons::circleCheck : AppIcons::circle,
                        mixInk(AppTheme::txtTertiary(this), deep, t));
        x += mark + px(8);

        double right = width() - px(14);
        if (m_recommended) {
            const double tagW = tagWidth();
            const double tagH = px(18);
            const QRectF tag(right - tagW, (height() - tagH) / 2, tagW, tagH);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.14));
            painter.drawRoundedRect(tag, tagH / 2, tagH / 2);
            painter.setFont(ZoomScope::font(this, TextStyles::badgeLabel));
            painter.setPen(deep);
            painter.drawText(tag, Qt::AlignCenter, QStringLiteral("recommended"));
            right = tag.left() - px(8);
        }
        const QFont font = ZoomScope::font(
            this, m_selected ? TextStyles::actionLabel : TextStyles::actionLabel.withWeight(500));
        painter.setFont(font);
        painter.setPen(mixInk(AppTheme::txtPrimary(this), deep, t));
        const QRectF textRect(x, 0, std::max(0.0, right - x), height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, textRect.width()));
    }

private:
    [[nodiscard]] double px(double logical) const { return ZoomScope::px(this, logical); }
    [[nodiscard]] double tagWidth() const
    {
        return QFontMetricsF(ZoomScope::font(this, TextStyles::badgeLabel))
                   .horizontalAdvance(QStringLiteral("recommended")) +
               px(14);
    }

    QString m_label;
    bool m_recommended;
    bool m_selected = false;
    double m_mix = 0;
    QVariantAnimation* m_animation = nullptr;
};

// Continue: a pill in the accent gradient with a soft accent shadow, the label in white bold and
// an arrow after it. Busy: the gradient at half opacity, no taps, the normal cursor.
class PrimaryActionButton final : public ElegantPressable {
public:
    explicit PrimaryActionButton(QString label)
        : m_label(std::move(label))
    {
        setObjectName(QStringLiteral("questionContinue"));
        setAccessibleName(m_label);
        setBusy(false);
    }

    void setBusy(bool busy)
    {
        m_busy = busy;
        setTappable(!busy);
        setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::actionLabel.withWeight(700)));
        const double width =
            ZoomScope::px(this, 22 + 8 + 16 + 22) + metrics.horizontalAdvance(m_label);
        return {int(std::ceil(width)), ZoomScope::pxi(this, 48)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = ZoomScope::px(this, 4);
        const QRectF pill = QRectF(rect()).adjusted(inset, inset / 2, -inset, -inset * 1.5);
        const double radius = pill.height() / 2;
        const double level = m_busy ? 0.5 : 1.0;
        // The soft shadow: a few widening rings below the pill.
        painter.setPen(Qt::NoPen);
        for (int ring = 3; ring >= 1; --ring) {
            const double spread = ZoomScope::px(this, ring);
            painter.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.06 * level));
            painter.drawRoundedRect(pill.translated(0, ZoomScope::px(this, 2))
                                        .adjusted(-spread, -spread / 2, spread, spread),
                                    radius + spread, radius + spread);
        }
        QLinearGradient gradient(pill.topLeft(), pill.bottomRight());
        gradient.setColorAt(0, AppTheme::withOpacity(AppTheme::tokens(this).accent, level));
        gradient.setColorAt(1, AppTheme::withOpacity(AppTheme::tokens(this).accentDeep, level));
        painter.setBrush(gradient);
        painter.drawRoundedRect(pill, radius, radius);
        paintPressable(painter, pill, radius);

        const QFont font = ZoomScope::font(this, TextStyles::actionLabel.withWeight(700));
        const QFontMetricsF metrics(font);
        const double icon = ZoomScope::px(this, 16);
        const double gap = ZoomScope::px(this, 8);
        const double contentWidth = metrics.horizontalAdvance(m_label) + gap + icon;
        double x = pill.center().x() - contentWidth / 2;
        painter.setFont(font);
        painter.setPen(AppTheme::tokens(this).onMedia);
        painter.drawText(QRectF(x, pill.top(), metrics.horizontalAdvance(m_label), pill.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_label);
        x += metrics.horizontalAdvance(m_label) + gap;
        AppIcons::paint(painter, QRectF(x, pill.center().y() - icon / 2, icon, icon),
                        AppIcons::arrowRight, AppTheme::tokens(this).onMedia);
    }

private:
    QString m_label;
    bool m_busy = false;
};

// The reasoning's tinted panel.
class ReasoningPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.07));
        const double radius = ZoomScope::px(this, 10);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

} // namespace

QuestionCardPrimitive::QuestionCardPrimitive(QuestionCardDisplay display, QWidget* parent)
    : QWidget(parent)
    , m_display(std::move(display))
{
    setObjectName(QStringLiteral("questionCardPrimitive"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void QuestionCardPrimitive::setDisplay(QuestionCardDisplay display)
{
    m_display = std::move(display);
    rebuild();
}

int QuestionCardPrimitive::effectiveChoice() const
{
    return m_chosen.value_or(m_display.defaultIndex);
}

void QuestionCardPrimitive::rebuild()
{
    delete m_content;
    m_chips.clear();
    m_expandedLayout = WidgetResponsive::isExpanded(this);

    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("questionSurface"));
    card->setRadius(16);
    card->setElevation(ElegantElevation::lifted);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const int side = int(m_expandedLayout ? kExpandedPadding : kCompactPadding) - 16;
    column->setContentsMargins(side, 4, side, 4);
    column->setSpacing(0);
    card->setChild(content);
    m_content = card;
    m_outer->addWidget(card);

    auto* context = new QHBoxLayout;
    context->setSpacing(12);
    context->addWidget(new SparklesAvatar, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    if (m_display.eyebrow) {
        lines->addWidget(StrategyDraftParts::text(*m_display.eyebrow, TextStyles::eyebrow,
                                                  &StrategyDraftParts::deepAccent,
                                                  QStringLiteral("questionEyebrow")));
    }
    lines->addWidget(StrategyDraftParts::text(
        m_display.contextLine, TextStyles::rowSubtitle.withWeight(500),
        [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        QStringLiteral("questionContextLine")));
    context->addLayout(lines, 1);
    column->addLayout(context);
    column->addWidget(new ScaledGap(18));

    column->addWidget(StrategyDraftParts::text(
        m_display.question, TextStyles::hero,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, QStringLiteral("questionText")));
    column->addWidget(new ScaledGap(16));

    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("questionOptions"));
    auto* wrap = new WrapLayout(chips, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < m_display.options.size(); ++index) {
        auto* chip = new OptionChip(m_display.options.at(index), index == effectiveChoice(),
                                    index == m_display.defaultIndex);
        connect(chip, &ElegantPressable::tapped, this, [this, index] { choose(index); });
        wrap->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);
    column->addWidget(new ScaledGap(14));

    m_reasoningHeader = new InkTapSurface;
    m_reasoningHeader->setObjectName(QStringLiteral("questionReasoningHeader"));
    m_reasoningHeader->setAccessibleName(QStringLiteral("Why I'm asking"));
    m_reasoningHeader->setRadius(CornerRadii::all(6));
    auto* header = new QHBoxLayout(m_reasoningHeader);
    header->setSpacing(6);
    RotatingChevron::Style chevronStyle;
    chevronStyle.icon = AppIcons::chevronRight;
    chevronStyle.openAngle = 90;
    chevronStyle.turnMs = 180;
    chevronStyle.color = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    m_reasoningChevron = new RotatingChevron(14, chevronStyle);
    m_reasoningChevron->setOpen(m_reasoningOpen, false);
    header->addWidget(m_reasoningChevron, 0, Qt::AlignVCenter);
    header->addWidget(StrategyDraftParts::text(
                          QStringLiteral("Why I'm asking"), TextStyles::chipLabel,
                          [](const QWidget* w) { return AppTheme::txtSecondary(w); },
                          QStringLiteral("questionReasoningTitle")),
                      0, Qt::AlignVCenter);
    header->addStretch(1);
    m_reasoningHeader->setPadding(QMarginsF(2, 4, 6, 4));
    m_reasoningHeader->setOnTap([this] { toggleReasoning(); });
    column->addWidget(m_reasoningHeader);

    m_reasoningPanel = new ExpandableReveal(kReasoningMs);
    m_reasoningPanel->setObjectName(QStringLiteral("questionReasoningPanel"));
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 6, 0, 0);
    auto* panel = new ReasoningPanel;
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(14, 12, 14, 12);
    panelColumn->setSpacing(6);
    panelColumn->addWidget(StrategyDraftParts::text(
        m_display.reasoning, TextStyles::readingText,
        [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        QStringLiteral("questionReasoning")));
    auto* source =
        new StrategyDraftRichText(QStringLiteral("Source: <span style=\"color:%1\">%2</span>")
                                      .arg(AppTheme::tokens(this).accentDeep.name(),
                                           m_display.reasoningSource.toHtmlEscaped()),
                                  TextStyles::overline.withSpacing(0.1),
                                  [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    source->setObjectName(QStringLiteral("questionReasoningSource"));
    source->setAccessibleName(QStringLiteral("Source: ") + m_display.reasoningSource);
    panelColumn->addWidget(source);
    holderColumn->addWidget(panel);
    m_reasoningPanel->setContent(holder);
    m_reasoningPanel->setOpen(m_reasoningOpen, false);
    column->addWidget(m_reasoningPanel);
    column->addWidget(new ScaledGap(18));

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto* useDefaultLabel =
        new StrategyDraftRichText(QStringLiteral("<u>Use default</u>"), TextStyles::chipLabel,
                                  [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    m_useDefault = new TextActionButton(useDefaultLabel);
    m_useDefault->setObjectName(QStringLiteral("questionUseDefault"));
    m_useDefault->setAccessibleName(QStringLiteral("Use default"));
    m_useDefault->setPadding(QMarginsF(4, 6, 4, 6));
    bottom->addWidget(m_useDefault, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    m_continue = new PrimaryActionButton(QStringLiteral("Continue"));
    bottom->addWidget(m_continue, 0, Qt::AlignVCenter);
    connect(m_continue, &ElegantPressable::tapped, this, [this] { submit(); });
    column->addLayout(bottom);

    refreshBusy();
}

void QuestionCardPrimitive::refreshBusy()
{
    static_cast<PrimaryActionButton*>(m_continue)->setBusy(m_display.busy);
    m_useDefault->setOnPressed(m_display.busy ? std::function<void()>()
                                              : std::function<void()>([this] { useDefault(); }));
    m_useDefault->setCursor(m_display.busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void QuestionCardPrimitive::refreshChips()
{
    for (int index = 0; index < m_chips.size(); ++index) {
        static_cast<OptionChip*>(m_chips.at(index))->setSelected(index == effectiveChoice());
    }
}

void QuestionCardPrimitive::choose(int index)
{
    m_chosen = index;
    refreshChips();
}

void QuestionCardPrimitive::toggleReasoning()
{
    m_reasoningOpen = !m_reasoningOpen;
    m_reasoningChevron->setOpen(m_reasoningOpen);
    m_reasoningPanel->setOpen(m_reasoningOpen);
}

void QuestionCardPrimitive::submit()
{
    if (m_display.busy || !m_display.onSubmit) {
        return;
    }
    // Copies: the caller may replace this card inside the callback.
    const auto run = m_display.onSubmit;
    run(effectiveChoice(), QString(m_freeText));
}

void QuestionCardPrimitive::useDefault()
{
    if (m_display.busy || !m_display.onUseDefault) {
        return;
    }
    const auto run = m_display.onUseDefault;
    run(m_display.defaultIndex);
}

void QuestionCardPrimitive::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Not inside the resize: the rebuild replaces the widgets being laid out.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (WidgetResponsive::isExpanded(this) != m_expandedLayout) {
                rebuild();
            }
        },
        Qt::QueuedConnection);
}
