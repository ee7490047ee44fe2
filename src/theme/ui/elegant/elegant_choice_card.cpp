#include "theme/ui/elegant/elegant_choice_card.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>

namespace {

// The chevron of a horizontal card: nudged right and in the accent while the card is hovered.
class ChoiceCardChevron final : public QWidget {
public:
    ChoiceCardChevron(const ElegantTileSurface* card, const ChoiceCardStyle& style)
        : m_card(card)
        , m_style(style)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, m_style.chevronWidth),
                ZoomScope::pxi(this, m_style.chevronHeight)};
    }
    [[nodiscard]] bool nudged() const { return m_card->looksHovered(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_card->paintOpacity());
        const double side = ZoomScope::px(this, m_style.chevronSize);
        const double x = nudged() ? ZoomScope::px(this, m_style.chevronNudge) : 0;
        const QColor color = nudged() ? AppTheme::accentText(this, m_card->accent())
                                      : roleColor(AppTheme::tokens(this), m_style.chevron);
        AppIcons::paint(painter, QRectF(x, (height() - side) / 2, side, side),
                        AppIcons::chevronRight, color);
    }

private:
    const ElegantTileSurface* m_card;
    const ChoiceCardStyle& m_style;
};

StyledTextLabel* roleLabel(const QString& text, const TextStyle& textStyle, ColorRole role)
{
    auto* label = new StyledTextLabel(
        text, textStyle, [role](const QWidget* w) { return roleColor(AppTheme::tokens(w), role); });
    label->setWordWrap(true);
    return label;
}

} // namespace

ElegantChoiceCard::ElegantChoiceCard(const Data& data, ChoiceCardLayout layout,
                                     const ChoiceCardStyle& style, QWidget* parent)
    : ElegantTileSurface(data.accent, style.animationMs, parent)
    , m_title(data.title)
    , m_layout(layout)
{
    setObjectName(QStringLiteral("choice-card"));
    setAccessibleName(data.title);
    setAccessibleDescription(data.description);
    const int pad = ZoomScope::pxi(this, style.padding);
    auto* text = new QWidget;
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(ZoomScope::pxi(this, style.textGap));
    textColumn->addWidget(roleLabel(data.title, style.titleText, style.title));
    textColumn->addWidget(roleLabel(data.description, style.descriptionText, style.description));
    auto* bubble = new ElegantIconBubble(data.icon, data.accent, style.bubbleSize);

    if (layout == ChoiceCardLayout::horizontal) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(ZoomScope::pxi(this, style.rowGap));
        row->addWidget(bubble, 0, Qt::AlignVCenter);
        row->addWidget(text, 1, Qt::AlignVCenter);
        auto* chevron = new ChoiceCardChevron(this, style);
        m_chevron = chevron;
        addFollower(chevron);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(ZoomScope::pxi(this, style.stackGap));
        column->addWidget(bubble, 0, Qt::AlignLeft);
        column->addWidget(text);
        column->addStretch(1);
    }
    connect(this, &ElegantPressable::tapped, this, &ElegantChoiceCard::chosen);
}

QWidget* ElegantChoiceCard::list(const QList<Choice>& choices, const ChoiceCardStyle& style)
{
    auto* holder = new QWidget;
    const bool grid = choices.size() >= kGridFrom;
    const ChoiceCardLayout look = grid ? ChoiceCardLayout::vertical : ChoiceCardLayout::horizontal;
    const int gap = ZoomScope::pxi(holder, style.cardGap);
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* columnLayout = nullptr;
    if (grid) {
        gridLayout = new QGridLayout(holder);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setHorizontalSpacing(gap);
        gridLayout->setVerticalSpacing(gap);
        gridLayout->setColumnStretch(0, 1);
        gridLayout->setColumnStretch(1, 1);
    } else {
        columnLayout = new QVBoxLayout(holder);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(gap);
    }
    for (int i = 0; i < choices.size(); ++i) {
        auto* card = new ElegantChoiceCard(choices[i].data, look, style);
        QObject::connect(card, &ElegantChoiceCard::chosen, card, [onChosen = choices[i].onChosen] {
            const std::function<void()> run = onChosen;
            if (run) {
                run();
            }
        });
        if (gridLayout) {
            gridLayout->addWidget(card, i / 2, i % 2);
        } else {
            columnLayout->addWidget(card);
        }
    }
    return holder;
}
