#include "widgets/pending_action/pending_action_parts.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/tinted_badge.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace PendingActionParts {

namespace {

constexpr double kCardInsetForParts = 20;

} // namespace

TintBox::TintBox(ColorSource fill, ColorSource border, double radius, const QMarginsF& padding,
                 QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_border(std::move(border))
    , m_radius(radius)
    , m_padding(padding)
{
    m_body = new QVBoxLayout(this);
    m_body->setSpacing(0);
    applyMetrics();
}

void TintBox::setFill(ColorSource fill)
{
    m_fill = std::move(fill);
    update();
}

void TintBox::applyMetrics()
{
    m_body->setContentsMargins(
        ZoomScope::pxi(this, m_padding.left()), ZoomScope::pxi(this, m_padding.top()),
        ZoomScope::pxi(this, m_padding.right()), ZoomScope::pxi(this, m_padding.bottom()));
}

void TintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ZoomScope::px(this, m_radius);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    if (m_fill) {
        painter.fillPath(path, m_fill(this));
    }
    if (m_border) {
        painter.setPen(QPen(m_border(this), 1));
        painter.drawPath(path);
    }
}

void TintBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

ColorSource primaryText()
{
    return [](const QWidget* w) { return AppTheme::txtPrimary(w); };
}

ColorSource secondaryText()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

ColorSource fadedText()
{
    return [](const QWidget* w) {
        QColor color = AppTheme::txtSecondary(w);
        color.setAlphaF(color.alphaF() * 0.6);
        return color;
    };
}

ColorSource tokenColor(QColor KeldTokens::*role)
{
    return [role](const QWidget* w) { return AppTheme::tokens(w).*role; };
}

ColorSource brandInk()
{
    return tokenColor(&KeldTokens::brandInk);
}

ColorSource fixedColor(QRgb color)
{
    return [color](const QWidget*) { return QColor::fromRgba(color); };
}

QWidget* column(double spacing)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    return widget;
}

QVBoxLayout* columnLayout(QWidget* column)
{
    return qobject_cast<QVBoxLayout*>(column->layout());
}

StyledTextLabel* text(const QString& text, const TextStyle& style, ColorSource color, bool wrap)
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(wrap);
    return label;
}

void addGap(QVBoxLayout* layout, double height)
{
    layout->addWidget(new ScaledGap(height));
}

ElegantCard* card()
{
    auto* card = new ElegantCard;
    card->setPadding(
        QMarginsF(kCardInsetForParts, kCardInsetForParts, kCardInsetForParts, kCardInsetForParts));
    return card;
}

CleanContainer* cleanCard()
{
    auto* card = new CleanContainer;
    card->setFixedLogicalWidth(CleanContainer::kFill);
    card->setPadding(
        QMarginsF(kCardInsetForParts, kCardInsetForParts, kCardInsetForParts, kCardInsetForParts));
    return card;
}

QVBoxLayout* cardBody(QWidget* card)
{
    if (auto* elegant = qobject_cast<ElegantCard*>(card)) {
        return elegant->bodyLayout();
    }
    if (auto* clean = qobject_cast<CleanContainer*>(card)) {
        return clean->bodyLayout();
    }
    return columnLayout(card);
}

ElegantTone toneOf(PendingActionTexts::Tone tone)
{
    switch (tone) {
    case PendingActionTexts::Tone::critical:
        return ElegantTone::critical;
    case PendingActionTexts::Tone::warning:
        return ElegantTone::warning;
    case PendingActionTexts::Tone::success:
        return ElegantTone::success;
    case PendingActionTexts::Tone::info:
        return ElegantTone::info;
    case PendingActionTexts::Tone::neutral:
        return ElegantTone::neutral;
    }
    return ElegantTone::neutral;
}

ElegantToneChip* chip(const PendingActionTexts::Chip& chip, bool solid)
{
    auto* widget = new ElegantToneChip(chip.label, toneOf(chip.tone), solid);
    widget->setAccessibleName(chip.label);
    return widget;
}

QWidget* leftAligned(QWidget* widget)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    layout->addStretch(1);
    return row;
}

QWidget* endAligned(const QList<QWidget*>& controls, bool wrap)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    if (wrap) {
        auto* box = new QWidget;
        auto* flow = new WrapLayout(box, 12, 8);
        for (QWidget* control : controls) {
            flow->addWidget(control);
        }
        layout->addWidget(box);
        return row;
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (i > 0) {
            layout->addWidget(new ScaledGap(0, 12));
        }
        layout->addWidget(controls.at(i));
    }
    return row;
}

CleanButton* outlineButton(const QString& label, std::function<void()> onPressed, bool busy)
{
    auto* button = new CleanButton(label, CleanButtonVariant::outline,
                                   busy ? std::function<void()>() : std::move(onPressed));
    button->setAccessibleName(label);
    return button;
}

PrimaryButton* primaryButton(const QString& label, const QString& busyLabel,
                             std::function<void()> onPressed, bool busy)
{
    auto* button = new PrimaryButton(busy ? busyLabel : label,
                                     busy ? std::function<void()>() : std::move(onPressed));
    button->setHeight(44);
    button->setRadius(CornerRadii::all(8));
    button->setAccessibleName(busy ? busyLabel : label);
    return button;
}

QWidget* actionTypeHeader(const QString& title, const AppIcon& icon, const QString& subtitle,
                          const QString& badge)
{
    auto* header = cleanCard();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* square = new TintBox(
        [](const QWidget* w) {
            return AppTheme::withOpacity(brandInk()(w), AppTheme::isDark(w) ? 0.18 : 0.12);
        },
        {}, 10, QMarginsF(12, 12, 12, 12));
    square->body()->addWidget(new LineIconView(icon, 20, brandInk()));
    layout->addWidget(square, 0, Qt::AlignVCenter);
    layout->addWidget(new ScaledGap(0, 12));

    auto* titles = column();
    auto* titleLabel = text(title, TextStyles::headlineMedium);
    titleLabel->setObjectName(QStringLiteral("pendingActionHeaderTitle"));
    columnLayout(titles)->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        addGap(columnLayout(titles), 2);
        auto* sub = text(subtitle.toUpper(), TextStyles::bodySmall, secondaryText());
        sub->setObjectName(QStringLiteral("pendingActionHeaderSubtitle"));
        columnLayout(titles)->addWidget(sub);
    }
    layout->addWidget(titles, 1, Qt::AlignVCenter);
    if (!badge.isEmpty()) {
        layout->addWidget(new ScaledGap(0, 12));
        auto* pill =
            new TintedBadge(badge, TextStyles::badgeLabel.withWeight(600), secondaryText());
        pill->setObjectName(QStringLiteral("pendingActionStatusBadge"));
        pill->setAccessibleName(QStringLiteral("Status ") + badge);
        layout->addWidget(pill, 0, Qt::AlignVCenter);
    }
    header->setChild(row);
    return header;
}

QWidget* approveRejectRow(const QString& label, std::function<void()> approve,
                          std::function<void()> decline, bool busy)
{
    auto* container = cleanCard();
    container->setObjectName(QStringLiteral("pendingActionDecisionRow"));
    container->setChild(
        endAligned({outlineButton(QStringLiteral("Decline"), std::move(decline), busy),
                    primaryButton(label, QStringLiteral("Sending..."), std::move(approve), busy)}));
    return container;
}

namespace {

// The processed banner's row inside `container` (any surface with a single child).
template <class Surface>
Surface* fillProcessedBannerForParts(Surface* container, const QString& status,
                                     ColorSource expiredColour)
{
    container->setObjectName(QStringLiteral("pendingActionProcessedCard"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QString message;
    LineIconView* icon = nullptr;
    if (status == QLatin1String("APPROVED")) {
        message = QStringLiteral("This action has been approved");
        icon =
            new LineIconView(AppIcons::circleCheck, 22, tokenColor(&KeldTokens::toneSuccessStrong));
    } else if (status == QLatin1String("REJECTED")) {
        message = QStringLiteral("This action was declined");
        icon = new LineIconView(AppIcons::close, 22, tokenColor(&KeldTokens::statusDanger));
    } else {
        message = QStringLiteral("This action has expired");
        icon = new LineIconView(AppIcons::clock, 22, std::move(expiredColour));
    }
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(new ScaledGap(0, 12));
    auto* label = text(message, TextStyles::bodyMedium);
    label->setObjectName(QStringLiteral("pendingActionProcessedText"));
    layout->addWidget(label, 1, Qt::AlignVCenter);
    container->setChild(row);
    container->setAccessibleName(message);
    return container;
}

} // namespace

QWidget* alreadyProcessedCard(const QString& status, ProcessedSurface surface)
{
    if (surface == ProcessedSurface::broadcastCard) {
        return fillProcessedBannerForParts(card(), status, tokenColor(&KeldTokens::expiredMark));
    }
    return fillProcessedBannerForParts(cleanCard(), status, secondaryText());
}

QWidget* stackedSections(const QList<QWidget*>& sections)
{
    auto* content = column();
    QVBoxLayout* layout = columnLayout(content);
    bool first = true;
    for (QWidget* section : sections) {
        if (!section) {
            continue;
        }
        if (!first) {
            addGap(layout, 12);
        }
        first = false;
        layout->addWidget(section);
    }
    return content;
}

QWidget* quotedBox(const QString& body, const TextStyle& style)
{
    auto* box = new TintBox([](const QWidget* w) { return AppTheme::bgSecondary(w); },
                            [](const QWidget* w) { return AppTheme::bdrLight(w); }, 6,
                            QMarginsF(16, 16, 16, 16));
    auto* label = text(body, style);
    label->setObjectName(QStringLiteral("pendingActionQuoted"));
    box->body()->addWidget(label);
    return box;
}

QWidget* draftMessageBlock(const QString& body)
{
    auto* block = column();
    columnLayout(block)->addWidget(
        text(QStringLiteral("What I'd send"), TextStyles::rowTitle, secondaryText()));
    addGap(columnLayout(block), 6);
    columnLayout(block)->addWidget(quotedBox(body, TextStyles::cardText));
    return block;
}

QWidget* broadcastReasonHint(const QString& reason, const std::function<void(const QString&)>& push)
{
    if (reason != QLatin1String("no_oauth_credentials")) {
        return nullptr;
    }
    auto* hint = column();
    hint->setObjectName(QStringLiteral("pendingActionReasonHint"));
    addGap(columnLayout(hint), 8);
    columnLayout(hint)->addWidget(
        text(QStringLiteral("This account isn't connected, so I can't send this yet."),
             TextStyles::bodySmall, secondaryText()));
    addGap(columnLayout(hint), 4);
    const QString label = QStringLiteral("Reconnect it in Accounts & Connections");
    auto* link = new TextActionButton(
        label, TextStyles::labelStrong, primaryText(),
        push ? std::function<void()>([push] { push(QStringLiteral("/settings/accounts")); })
             : std::function<void()>());
    link->setPadding(QMarginsF());
    link->setAccessibleName(label);
    columnLayout(hint)->addWidget(leftAligned(link));
    return hint;
}

StyledTextLabel* heading(const QString& body)
{
    return text(body, TextStyles::nameTitle);
}

QWidget* keyValueLine(const QString& label, const QString& value, double labelWidth)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* key = text(label, TextStyles::bodySmall, secondaryText());
    key->setMinimumWidth(int(labelWidth));
    key->setMaximumWidth(int(labelWidth));
    layout->addWidget(key, 0, Qt::AlignVCenter);
    auto* shown = text(value, TextStyles::bodyMedium);
    shown->setObjectName(QStringLiteral("pendingActionValue"));
    layout->addWidget(shown, 1, Qt::AlignVCenter);
    row->setAccessibleName(label + QStringLiteral(": ") + value);
    return row;
}

} // namespace PendingActionParts

#include "theme/ui/elegant/elegant_text_field.h"

namespace PendingActionParts {

ElegantTextField* boundField(TextController* controller, const QString& hint, int minLines,
                             int maxLines, bool enabled)
{
    auto* field = new ElegantTextField;
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(minLines);
    field->setMaxLines(maxLines);
    field->setHintText(hint);
    field->setAccessibleName(hint);
    field->setEnabled(enabled);
    if (controller) {
        field->setText(controller->text());
        QPointer<TextController> target(controller);
        QObject::connect(field, &ElegantTextField::textEdited, field,
                         [target](const QString& value) {
                             if (target) {
                                 target->setText(value);
                             }
                         });
    }
    return field;
}

} // namespace PendingActionParts
