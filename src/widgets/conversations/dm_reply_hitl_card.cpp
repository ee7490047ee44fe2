#include "widgets/conversations/dm_reply_hitl_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace DmReplyHitlCardParts {

constexpr double kPillHeight = 36;

// The thin bar on the left edge of a quote block.
class QuoteBar final : public QWidget {
public:
    explicit QuoteBar(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedWidth(3);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::hitlBorderColor(this));
        painter.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
    }
};

QColor tertiary(const QWidget* context)
{
    return AppTheme::txtTertiary(context);
}

QColor accent(const QWidget* context)
{
    return AppTheme::tokens(context).accent;
}

// The outcome row's leading glyph. The picture glyphs are drawn from the icon font, since many
// desktops have no colour emoji font and would show an empty box; the glyph stays the view's
// accessible name.
QWidget* glyphView(const QString& status)
{
    const QString glyph = DmReplyHitlCard::glyphFor(status);
    const auto secondary = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    QWidget* view = nullptr;
    if (status == QStringLiteral("APPROVED")) {
        view = new LineIconView(AppIcons::circleCheck, 14,
                                [](const QWidget* w) { return AppTheme::successClr(w); });
    } else if (status == QStringLiteral("EXPIRED")) {
        view = new LineIconView(AppIcons::alarmClock, 14, secondary);
    } else if (status == QStringLiteral("REJECTED") || status == QStringLiteral("SUPERSEDED")) {
        view = new StyledTextLabel(glyph, TextStyles::compactText, secondary);
    } else {
        view = new LineIconView(AppIcons::info, 14, secondary);
    }
    view->setObjectName(QStringLiteral("outcome-glyph"));
    view->setAccessibleName(glyph);
    return view;
}

} // namespace DmReplyHitlCardParts

DmReplyHitlCard::DmReplyHitlCard(PendingActionSnapshot snapshot, std::function<void()> onApprove,
                                 std::function<void()> onDecline, bool dimmed, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_onApprove(std::move(onApprove))
    , m_onDecline(std::move(onDecline))
    , m_dimmed(dimmed)
    , m_pending(m_snapshot.status() == u"PENDING"_s)
{
    setObjectName(u"dmReplyHitlCard"_s);
    if (m_pending) {
        buildPending();
    } else {
        buildResolved();
    }
}

QString DmReplyHitlCard::chipText() const
{
    return m_snapshot.recipientDisplay() + u" · "_s + m_snapshot.channelDisplay();
}

QString DmReplyHitlCard::glyphFor(const QString& status)
{
    if (status == u"APPROVED"_s) {
        return u"✅"_s;
    }
    if (status == u"REJECTED"_s) {
        return u"—"_s;
    }
    if (status == u"EXPIRED"_s) {
        return u"⏰"_s;
    }
    if (status == u"SUPERSEDED"_s) {
        return u"↻"_s;
    }
    return u"ℹ️"_s;
}

QString DmReplyHitlCard::titleFor(const PendingActionSnapshot& snapshot)
{
    const QString& status = snapshot.status();
    if (status == u"APPROVED"_s) {
        return u"Approved — sent to "_s + snapshot.recipientDisplay() + u" on "_s +
               snapshot.channelDisplay();
    }
    if (status == u"REJECTED"_s) {
        return u"Declined"_s;
    }
    if (status == u"EXPIRED"_s) {
        return u"Expired — window closed"_s;
    }
    if (status == u"SUPERSEDED"_s) {
        return u"Updated by a fresher draft"_s;
    }
    return status;
}

QString DmReplyHitlCard::resolvedGlyph() const
{
    return m_pending ? QString() : glyphFor(m_snapshot.status());
}

QString DmReplyHitlCard::resolvedTitle() const
{
    return m_pending ? QString() : titleFor(m_snapshot);
}

QWidget* DmReplyHitlCard::quoteBlock(const QString& text, bool muted, int maxLines)
{
    auto* block = new QWidget;
    block->setAccessibleName(text);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new DmReplyHitlCardParts::QuoteBar);
    const auto color = [muted](const QWidget* w) {
        return muted ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
    };
    auto* label = new ClampedTextLabel(text, TextStyles::cardText, color,
                                       maxLines > 0 ? std::optional<int>(maxLines) : std::nullopt);
    row->addWidget(label, 1);
    return block;
}

DecoratedTapSurface* DmReplyHitlCard::pill(bool primary, const QString& label,
                                           std::function<void()> onTap)
{
    const double radius = DmReplyHitlCardParts::kPillHeight / 2;
    auto decoration = [primary, radius](const QWidget* context) {
        BoxDecoration d;
        d.radius = CornerRadii::all(radius);
        if (primary) {
            d.fill = DmReplyHitlCardParts::accent(context);
        } else {
            d.fill = Qt::transparent;
            d.borderColor = AppTheme::hitlBorderColor(context);
            d.borderWidth = 1;
        }
        return d;
    };
    auto* button = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 0, 16, 0), decoration);
    button->setFixedHeight(ZoomScope::pxi(this, DmReplyHitlCardParts::kPillHeight));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAccessibleName(label);
    auto* text = new StyledTextLabel(label, TextStyles::buttonLabel, [primary](const QWidget* w) {
        return primary ? AppTheme::tokens(w).onAccent : AppTheme::hitlHeaderColor(w);
    });
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(false);
    button->box()->addWidget(text, 1, Qt::AlignVCenter);
    button->setOnTap(std::move(onTap));
    return button;
}

void DmReplyHitlCard::buildPending()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    auto* card = new ElegantCard;
    card->setAccent(DmReplyHitlCardParts::accent(this));
    card->setAccessibleName(u"Proposed reply"_s);
    outer->addWidget(card);
    QVBoxLayout* column = card->bodyLayout();
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new ElegantSectionLabel(u"Proposed reply"_s));
    header->addWidget(new ElegantToneChip(chipText(), ElegantTone::neutral));
    header->addStretch(1);
    column->addLayout(header);

    const QString draft = m_snapshot.draftText().value_or(QString()).trimmed();
    if (!draft.isEmpty()) {
        m_draft = quoteBlock(draft, false, 0);
        column->addWidget(m_draft);
    }

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_approve = pill(true, u"Approve"_s, [this] {
        if (m_onApprove) {
            m_onApprove();
        }
    });
    m_decline = pill(false, u"Decline"_s, [this] {
        if (m_onDecline) {
            m_onDecline();
        }
    });
    actions->addWidget(m_approve, 1);
    actions->addWidget(m_decline, 1);
    column->addLayout(actions);

    if (m_dimmed) {
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(kDimmedOpacity);
        card->setGraphicsEffect(fade);
    }
}

void DmReplyHitlCard::buildResolved()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(4);
    const QString title = titleFor(m_snapshot);
    const auto none = [](const QWidget*) { return BoxDecoration{}; };
    m_header = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(8, 6, 8, 6), none);
    m_header->setAccessibleName(title);
    m_header->box()->setSpacing(8);
    m_header->box()->addWidget(DmReplyHitlCardParts::glyphView(m_snapshot.status()), 0,
                               Qt::AlignVCenter);
    auto* titleLabel = new StyledTextLabel(title, TextStyles::compactTitle, [](const QWidget* w) {
        return AppTheme::txtSecondary(w);
    });
    titleLabel->setWordWrap(true);
    m_header->box()->addWidget(titleLabel, 1);
    const QString draft = m_snapshot.draftText().value_or(QString()).trimmed();
    if (!draft.isEmpty()) {
        m_chevron = new LineIconView(AppIcons::chevronDown, 14, DmReplyHitlCardParts::tertiary);
        m_header->box()->addWidget(m_chevron);
        m_draft = quoteBlock(draft, true, kResolvedDraftLines);
        m_resolvedBody = m_draft;
        m_resolvedBody->hide();
    }
    m_header->setOnTap([this] { setExpanded(!m_expanded); });
    column->addWidget(m_header);
    if (m_resolvedBody) {
        auto* indent = new QHBoxLayout;
        indent->setContentsMargins(8, 0, 8, 4);
        indent->addWidget(m_resolvedBody);
        column->addLayout(indent);
    }
}

void DmReplyHitlCard::setExpanded(bool expanded)
{
    // Without a draft there is nothing to open onto.
    if (m_pending || expanded == m_expanded || !m_resolvedBody) {
        return;
    }
    m_expanded = expanded;
    m_resolvedBody->setVisible(expanded);
    if (m_chevron) {
        m_chevron->setIcon(expanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                           DmReplyHitlCardParts::tertiary);
    }
}
