#include "widgets/chat/chat_interrupt_card.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/interrupt_card_separator.h"
#include "widgets/unified_markdown_widget.h"

#include <QBoxLayout>

namespace {

BoxDecoration cardDecoration(const QWidget* context)
{
    // The approval card record: fill, outline, corners and its two shadow layers.
    const CardStyle& style = CardStyles::approval;
    const KeldTokens& tokens = AppTheme::tokens(context);
    BoxDecoration d;
    d.fill = roleColor(tokens, style.fill);
    d.borderColor = roleColor(tokens, style.border);
    d.borderWidth = style.borderWidth;
    d.radius = CornerRadii::all(style.radius);
    d.shadows =
        AppTheme::visibleShadows({BoxShadow{roleColor(tokens, style.shadow1), {0, 6}, 20, 0},
                                  BoxShadow{roleColor(tokens, style.shadow2), {0, 1}, 3, 0}});
    return d;
}

} // namespace

ChatInterruptCard::ChatInterruptCard(QString content, QString interruptId, ActionCallback onAction,
                                     QWidget* parent)
    : QWidget(parent)
    , m_interruptId(std::move(interruptId))
    , m_onAction(std::move(onAction))
{
    setAccessibleName(tr("Approval needed"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new DecoratedTapSurface(Qt::Vertical, QMarginsF(18, 16, 18, 16), cardDecoration);
    card->setObjectName(QStringLiteral("ChatInterruptCardBox"));
    outer->addWidget(card);
    QBoxLayout* column = card->box();

    auto* heading =
        new StyledTextLabel(QStringLiteral("APPROVAL NEEDED"), TextStyles::cardOverline,
                            [](const QWidget* w) { return AppTheme::hitlHeaderColor(w); });
    column->addWidget(heading);

    const QString text = content.trimmed();
    if (!text.isEmpty()) {
        column->addSpacing(ZoomScope::pxi(this, 10));
        m_content =
            new UnifiedMarkdownWidget(text, QMarginsF(), MarkdownWidgetVariant::conversation);
        column->addWidget(m_content);
    }
    column->addSpacing(ZoomScope::pxi(this, 14));
    column->addWidget(new InterruptCardSeparator);
    column->addSpacing(ZoomScope::pxi(this, 14));
    column->addWidget(buildMainButtons());
}

void ChatInterruptCard::handleApprove()
{
    if (m_onAction) {
        const auto onAction = m_onAction;
        onAction(m_interruptId, QStringLiteral("APPROVE"));
    }
}

void ChatInterruptCard::handleDecline()
{
    if (m_onAction) {
        const auto onAction = m_onAction;
        onAction(m_interruptId, QStringLiteral("REJECT"));
    }
}

QWidget* ChatInterruptCard::buildMainButtons()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZoomScope::pxi(this, 10));
    m_approve = buildActionButton(true, tr("Approve"), [this] { handleApprove(); });
    m_decline = buildActionButton(false, tr("Decline"), [this] { handleDecline(); });
    layout->addWidget(m_approve, 1);
    layout->addWidget(m_decline, 1);
    return row;
}

DecoratedTapSurface* ChatInterruptCard::buildActionButton(bool primary, const QString& label,
                                                          std::function<void()> handler)
{
    const double pill = kButtonHeight / 2;
    auto decoration = [primary, pill](const QWidget* context) {
        const KeldTokens& tokens = AppTheme::tokens(context);
        BoxDecoration d;
        d.radius = CornerRadii::all(pill);
        if (primary) {
            d.fill = tokens.accent;
            d.shadows =
                AppTheme::visibleShadows({BoxShadow{tokens.hitlPrimaryShadow, {0, 2}, 8, 0}});
        } else {
            d.fill = Qt::transparent;
            d.borderColor = tokens.hitlQuietBorder;
            d.borderWidth = 1;
        }
        return d;
    };
    auto* button = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 0, 16, 0), decoration);
    button->setFixedHeight(ZoomScope::pxi(this, kButtonHeight));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAccessibleName(label);
    auto* text = new StyledTextLabel(label, TextStyles::pillLabel, [primary](const QWidget* w) {
        if (primary) {
            return AppTheme::tokens(w).onMedia;
        }
        return AppTheme::hitlHeaderColor(w);
    });
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(false);
    button->box()->addWidget(text, 1, Qt::AlignVCenter);
    button->setOnTap(std::move(handler));
    return button;
}
