#include "widgets/calendar_event_card.h"

#include "models/calendar_event_texts.h"
#include "theme/event_type_utils.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/scaled_square.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

std::function<void(QWidget*)>& calendarEventCardDefaultAction()
{
    static std::function<void(QWidget*)> action;
    return action;
}

struct FooterAction {
    const char* asset;
    const char* kind;
};
constexpr FooterAction kFooterActions[] = {
    {"assets/icons/x.svg", "Tweet"},
    {"assets/icons/facebook.svg", "Facebook Post"},
    {"assets/icons/youtube.svg", "Video"},
    {"assets/icons/content.svg", "Poster"},
};

BoxDecoration calendarEventCardDecoration(const QWidget* w)
{
    return AppTheme::cleanCardDecorationThemed(w);
}

// The 48 square of the type's gradient holding its drawing in white.
class TypeBadge final : public ScaledSquare {
public:
    explicit TypeBadge(EventType type)
        : ScaledSquare(CalendarEventCard::kBadgeSize)
        , m_type(type)
        , m_asset(CalendarEventTexts::typeIconAsset(type))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        const QList<QColor> colours = EventTypeUtils::getEventTypeGradient(m_type);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, colours.value(0));
        gradient.setColorAt(1, colours.value(1, colours.value(0)));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        const double r = ZoomScope::px(this, 6);
        p.drawRoundedRect(box, r, r);
        const double pad = ZoomScope::px(this, 12);
        AssetIconView::paintTinted(p, box.adjusted(pad, pad, -pad, -pad), m_asset,
                                   AppTheme::tokens(this).onMedia);
    }

private:
    EventType m_type;
    QString m_asset;
};

DecoratedTapSurface* chip(std::function<BoxDecoration(const QWidget*)> decoration)
{
    auto* box =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(8, 4, 8, 4), std::move(decoration));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

} // namespace

CalendarEventCard::CalendarEventCard(TrackedEvent event, QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
{
    const EventType type = m_event.type();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    // Inside the hairline border, so it stays visible around the footer.
    column->setContentsMargins(1, 1, 1, 1);

    auto* body = new PaddedBox(Qt::Horizontal, QMarginsF(15, 15, 15, 16));
    body->box()->addWidget(new TypeBadge(type), 0, Qt::AlignTop);
    body->box()->addWidget(new ScaledGap(0, 16));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new ClampedTextLabel(
        m_event.title(), TextStyles::labelLarge.withWeight(600),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, 2));
    texts->addWidget(new ScaledGap(4));
    const QString description = m_event.description().value_or(QString());
    if (!description.isEmpty()) {
        m_description = new ClampedTextLabel(
            description, TextStyles::labelMedium.withHeight(1.55),
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, 2);
        texts->addWidget(m_description);
        texts->addWidget(new ScaledGap(8));
    }
    auto* chips = new QHBoxLayout;
    chips->setSpacing(0);
    auto* typeChip = chip([type](const QWidget*) {
        const QColor indicator = EventTypeUtils::getCalendarIndicatorColor(type);
        BoxDecoration d;
        d.fill = AppTheme::withOpacity(indicator, 0.1);
        d.borderColor = AppTheme::withOpacity(indicator, 0.3);
        d.borderWidth = 1;
        d.radius = CornerRadii::all(12);
        return d;
    });
    auto* typeLabel = new StyledTextLabel(
        CalendarEventTexts::typeLabel(type), TextStyles::chipTag,
        [type](const QWidget*) { return EventTypeUtils::getCalendarIndicatorColor(type); });
    typeLabel->setWordWrap(false);
    typeChip->box()->addWidget(typeLabel);
    chips->addWidget(typeChip);
    chips->addWidget(new ScaledGap(0, 8));
    auto* timeChip = chip([](const QWidget* w) {
        BoxDecoration d;
        d.fill = AppTheme::bgSecondary(w);
        d.radius = CornerRadii::all(12);
        return d;
    });
    timeChip->box()->addWidget(
        new LineIconView(AppIcons::clock, 12,
                         [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
        0, Qt::AlignVCenter);
    timeChip->box()->addWidget(new ScaledGap(0, 4));
    auto* timeLabel =
        new StyledTextLabel(CalendarEventTexts::timeDisplay(m_event, Timestamp::now()),
                            TextStyles::chipTag.withWeight(500),
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    timeLabel->setWordWrap(false);
    m_time = timeLabel;
    timeChip->box()->addWidget(timeLabel, 0, Qt::AlignVCenter);
    chips->addWidget(timeChip);
    chips->addStretch(1);
    texts->addLayout(chips);
    body->box()->addLayout(texts, 1);
    column->addWidget(body);

    auto* footer = new DecoratedTapSurface(Qt::Vertical, QMarginsF(), [](const QWidget* w) {
        BoxDecoration d;
        d.fill = AppTheme::bgSecondary(w);
        // The card's corners less its border, so the footer follows the rounded edge.
        const double r = calendarEventCardDecoration(w).radius.bottomLeft - 1;
        d.radius = {0, 0, r, r};
        return d;
    });
    auto* topBorder = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(), [](const QWidget* w) {
        BoxDecoration d;
        d.fill = AppTheme::withOpacity(AppTheme::bdrLight(w), 0.5);
        return d;
    });
    topBorder->setFixedHeight(1);
    footer->box()->addWidget(topBorder);
    auto* actions = new PaddedBox(Qt::Horizontal, QMarginsF(16, 8, 16, 8));
    auto* generate = new StyledTextLabel(
        QStringLiteral("Generate"), TextStyles::chipLabelStrong.withSpacing(0.2).withHeight(1.55),
        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    generate->setWordWrap(false);
    actions->box()->addWidget(generate, 0, Qt::AlignVCenter);
    actions->box()->addWidget(new ScaledGap(0, 16));
    auto* icons = new QHBoxLayout;
    icons->setSpacing(0);
    icons->addStretch(1);
    for (const FooterAction& item : kFooterActions) {
        const QString kind = QLatin1String(item.kind);
        auto* button =
            new DecoratedTapSurface(Qt::Horizontal, QMarginsF(8, 8, 8, 8), [](const QWidget* w) {
                BoxDecoration d;
                d.fill = AppTheme::chatBubbleUser(w);
                d.borderColor = AppTheme::bdrLight(w);
                d.borderWidth = 1;
                d.radius = CornerRadii::all(8);
                return d;
            });
        button->box()->addWidget(
            new AssetIconView(QLatin1String(item.asset), 16,
                              [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        button->setAccessibleName(kind);
        button->setOnTap([this, kind] { trigger(kind); });
        icons->addWidget(button);
        icons->addStretch(1);
        m_actions.append({kind, button});
    }
    actions->box()->addLayout(icons, 1);
    footer->box()->addWidget(actions);
    column->addWidget(footer);

    m_shadow = new ShadowUnderlay(this, [this] {
        BoxDecoration d = calendarEventCardDecoration(this);
        const auto px = [this](double v) { return v == 0 ? 0.0 : ZoomScope::px(this, v); };
        d.radius = CornerRadii::all(px(d.radius.topLeft));
        for (BoxShadow& s : d.shadows) {
            s.offset = {px(s.offset.x()), px(s.offset.y())};
            s.blur = px(s.blur);
            s.spread = px(s.spread);
        }
        return d;
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setAccessibleName(m_event.title());
}

CalendarEventCard::~CalendarEventCard()
{
    delete m_shadow;
}

QString CalendarEventCard::timeText() const
{
    return static_cast<StyledTextLabel*>(m_time)->text();
}

bool CalendarEventCard::showsDescription() const
{
    return m_description != nullptr;
}

QWidget* CalendarEventCard::action(const QString& kind) const
{
    for (const auto& [name, widget] : m_actions) {
        if (name == kind) {
            return widget;
        }
    }
    return nullptr;
}

void CalendarEventCard::setOnAction(std::function<void(const QString&, const QString&)> onAction)
{
    m_onAction = std::move(onAction);
}

void CalendarEventCard::setDefaultAction(std::function<void(QWidget* context)> action)
{
    calendarEventCardDefaultAction() = std::move(action);
}

void CalendarEventCard::trigger(const QString& kind)
{
    const QString prompt = CalendarEventTexts::prefilledText(m_event, kind);
    Q_EMIT actionTriggered(kind, prompt);
    if (m_onAction) {
        const auto onAction = m_onAction;
        onAction(kind, prompt);
        return;
    }
    // A copy: the action may replace the installed one.
    if (const auto action = calendarEventCardDefaultAction()) {
        action(this);
    }
}

void CalendarEventCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    BoxDecoration d = calendarEventCardDecoration(this);
    d.shadows.clear();
    d.radius = CornerRadii::all(ZoomScope::px(this, d.radius.topLeft));
    d.paintKept(p, rect());
}

void CalendarEventCard::changeEvent(QEvent* event)
{
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) &&
        m_shadow) {
        m_shadow->sync();
    }
    QWidget::changeEvent(event);
}
