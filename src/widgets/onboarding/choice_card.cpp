#include "widgets/onboarding/choice_card.h"

#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>

namespace {

// The chevron of a horizontal card: nudged right and in the accent while the card is hovered.
class ChoiceCardChevron final : public QWidget {
public:
    explicit ChoiceCardChevron(const OnboardingTileSurface* card)
        : m_card(card)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, 26), ZoomScope::pxi(this, 20)};
    }
    [[nodiscard]] bool nudged() const { return m_card->looksHovered(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_card->paintOpacity());
        const double side = ZoomScope::px(this, 20);
        const double x = nudged() ? ZoomScope::px(this, 4) : 0;
        const QColor color =
            nudged() ? AppTheme::accentText(this, m_card->accent()) : AppTheme::txtTertiary(this);
        AppIcons::paint(painter, QRectF(x, (height() - side) / 2, side, side),
                        AppIcons::chevronRight, color);
    }

private:
    const OnboardingTileSurface* m_card;
};

} // namespace

ChoiceCard::ChoiceCard(const QString& title, const QString& description, const AppIcon& icon,
                       QColor accent, ChoiceCardLayout layout, std::function<void()> onTap,
                       QWidget* parent)
    : OnboardingTileSurface(accent, 220, parent)
    , m_title(title)
    , m_layout(layout)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("choice-card"));
    setAccessibleName(title);
    setAccessibleDescription(description);
    const int pad = ZoomScope::pxi(this, 20);
    auto* text = new QWidget;
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(ZoomScope::pxi(this, 4));
    auto* titleLabel =
        new StyledTextLabel(title, AppTheme::labelLarge.withWeight(600),
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    titleLabel->setWordWrap(true);
    textColumn->addWidget(titleLabel);
    auto* descriptionLabel =
        new StyledTextLabel(description, AppTheme::labelMedium,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    descriptionLabel->setWordWrap(true);
    textColumn->addWidget(descriptionLabel);
    auto* bubble = new OnboardingIconBubble(icon, accent, 44);

    if (layout == ChoiceCardLayout::horizontal) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(ZoomScope::pxi(this, 16));
        row->addWidget(bubble, 0, Qt::AlignVCenter);
        row->addWidget(text, 1, Qt::AlignVCenter);
        auto* chevron = new ChoiceCardChevron(this);
        m_chevron = chevron;
        addFollower(chevron);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(ZoomScope::pxi(this, 14));
        column->addWidget(bubble, 0, Qt::AlignLeft);
        column->addWidget(text);
        column->addStretch(1);
    }
    connect(this, &ElegantPressable::tapped, this, [this] {
        const std::function<void()> onTap = m_onTap;
        if (onTap) {
            onTap();
        }
    });
}
