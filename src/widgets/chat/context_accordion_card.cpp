#include "widgets/chat/context_accordion_card.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/rotating_chevron.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ContextAccordionCard::ContextAccordionCard(const AppIcon& icon, const QString& headerText,
                                           BodyBuilder body, QWidget* parent)
    : QWidget(parent)
    , m_buildBody(std::move(body))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 8, 16, 8);
    m_card = new ElegantCard;
    m_card->bodyLayout()->setContentsMargins(0, 0, 0, 0);
    m_card->bodyLayout()->setSpacing(0);
    m_card->setPadding({0, 0, 0, 0});
    outer->addWidget(m_card);

    m_header = new InkTapSurface;
    m_header->setRadius(CornerRadii::all(ElegantCard::kDefaultRadius));
    auto* row = new QHBoxLayout(m_header);
    row->setSpacing(10);
    m_header->setPadding({14, 12, 14, 12});
    row->addWidget(
        new LineIconView(icon, 16, [](const QWidget* w) { return AppTheme::txtSecondary(w); }), 0,
        Qt::AlignTop);
    m_headerLabel = new StyledTextLabel(headerText, AppTheme::labelMedium,
                                        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    row->addWidget(m_headerLabel, 1);
    m_chevron = new RotatingChevron(16);
    row->addWidget(m_chevron, 0, Qt::AlignTop);
    m_header->setAccessibleName(headerText);
    m_header->setAccessibleDescription(QStringLiteral("Shows or hides the details"));
    m_header->setOnTap([this] { toggle(); });
    m_card->bodyLayout()->addWidget(m_header);

    m_divider = new ElegantDivider(QMarginsF(), 0.06);
    m_divider->hide();
    m_card->bodyLayout()->addWidget(m_divider);
}

ContextAccordionCard::~ContextAccordionCard() = default;

QString ContextAccordionCard::headerText() const
{
    return m_headerLabel->text();
}

void ContextAccordionCard::setExpanded(bool expanded)
{
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    if (expanded && !m_body && m_buildBody) {
        auto* padded = new QWidget;
        auto* column = new QVBoxLayout(padded);
        column->setContentsMargins(14, 12, 14, 14);
        column->addWidget(m_buildBody());
        m_body = padded;
        m_card->bodyLayout()->addWidget(m_body);
    }
    m_divider->setVisible(expanded);
    if (m_body) {
        m_body->setVisible(expanded);
    }
    m_chevron->setOpen(expanded);
    Q_EMIT expandedChanged(expanded);
}
