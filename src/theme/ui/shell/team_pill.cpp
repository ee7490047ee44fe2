#include "theme/ui/shell/team_pill.h"

#include "theme/ui/accessible_role.h"

#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/team_context_view_model.h"
#include "state/team_switch_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/ink_ripple.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/scaled_square.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr double kAvatarGap = 6;
constexpr double kChevronGap = 4;
constexpr double kFocusRingWidth = 2;
constexpr double kRippleWash = 0.10;

QColor teamPillMuted(const QWidget* w)
{
    return roleColor(AppTheme::tokens(w), LabelStyles::muted.color);
}

QColor blend(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Shadows of unequal lists blend against a transparent copy of the missing partner.
QList<BoxShadow> blendShadows(const QList<BoxShadow>& from, const QList<BoxShadow>& to, double t)
{
    QList<BoxShadow> out;
    const qsizetype count = std::max(from.size(), to.size());
    for (qsizetype i = 0; i < count; ++i) {
        BoxShadow a = i < from.size() ? from[i] : to[i];
        BoxShadow b = i < to.size() ? to[i] : from[i];
        if (i >= from.size()) {
            a.color.setAlpha(0);
        }
        if (i >= to.size()) {
            b.color.setAlpha(0);
        }
        out.append({blend(a.color, b.color, t), a.offset + (b.offset - a.offset) * t,
                    a.blur + (b.blur - a.blur) * t, a.spread + (b.spread - a.spread) * t});
    }
    return out;
}

} // namespace

// The user glyph in the own account; the gradient disc with the leader's letter otherwise.
class TeamPill::Avatar final : public ScaledSquare {
public:
    explicit Avatar(QWidget* parent)
        : ScaledSquare(kIconSize, parent)
    {
    }

    void setLetter(const QString& letter)
    {
        m_letter = letter;
        setSide(m_letter.isEmpty() ? kIconSize : kAvatarSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        if (m_letter.isEmpty()) {
            AppIcons::paint(p, box, AppIcons::user, teamPillMuted(this));
            return;
        }
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, AppTheme::color(kGradientStart));
        gradient.setColorAt(1, AppTheme::color(kGradientEnd));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(box);
        p.setFont(ZoomScope::font(this, TextStyles::chipTag.withSpacing(0.6)));
        p.setPen(QColor::fromRgba(KeldPalette::white));
        p.drawText(box, Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

TeamPill::TeamPill(TeamContextViewModel* teamContext, std::function<void()> onTap, Options options,
                   QWidget* parent, SessionSource sessionSource)
    : QWidget(parent)
    , m_teamContext(teamContext)
    , m_onTap(std::move(onTap))
    , m_options(options)
    , m_sessionSource(std::move(sessionSource))
    , m_row(new QHBoxLayout(this))
{
    if (!m_sessionSource) {
        m_sessionSource = [] { return ServiceLocator::instance().authService().sessionContext(); };
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_row->setSpacing(0);
    m_avatar = new Avatar(this);
    m_label = new StyledTextLabel(QStringLiteral("Working for: "), TextStyles::labelMedium,
                                  teamPillMuted, this);
    m_label->setWordWrap(false);
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_name = new StyledTextLabel(
        QString(), TextStyles::labelStrong,
        [](const QWidget* w) { return roleColor(AppTheme::tokens(w), ChipStyles::team.label); },
        this);
    m_name->setWordWrap(false);
    // The name is the one part that gives up width, cut with an ellipsis.
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_chevron = new LineIconView(AppIcons::chevronDown, kIconSize, teamPillMuted, this);
    m_row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    m_row->addSpacing(0);
    m_row->addWidget(m_label, 0, Qt::AlignVCenter);
    m_row->addWidget(m_name, 1, Qt::AlignVCenter);
    m_row->addSpacing(0);
    m_row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_label->setVisible(!m_options.compact);

    m_shadow = new ShadowUnderlay(this, [this] { return scaledDecoration(); });
    m_ripple = new InkRipple(this);
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(kAnimationMs);
    m_hoverAnimation->setEasingCurve(QEasingCurve::Linear);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverT = v.toDouble();
        update();
        if (m_shadow) {
            m_shadow->update();
        }
    });
    if (m_options.hoverable) {
        setAttribute(Qt::WA_Hover);
    }
    if (m_teamContext) {
        connect(m_teamContext, &TeamContextViewModel::changed, this, &TeamPill::rebuild);
    }
    applyMetrics();
    rebuild();
}

TeamPill::~TeamPill()
{
    delete m_shadow;
}

void TeamPill::rebuild()
{
    const QList<SessionTeamMembership> teams = TeamSwitchRules::pillMemberships(
        m_sessionSource(),
        m_teamContext ? m_teamContext->availableTeams() : QList<SessionTeamMembership>());
    const std::optional<SessionTeamMembership> active =
        m_teamContext ? m_teamContext->currentTeam() : std::nullopt;
    m_empty = TeamSwitchRules::isPillHidden(teams, active.has_value());

    m_letter = active ? TeamSwitchRules::initialOf(active->leaderName()) : QString();
    m_avatar->setLetter(m_letter);
    m_name->setText(active ? active->leaderName() : QStringLiteral("yourself"));
    m_chevron->setVisible(!m_empty && teams.size() > 1);
    for (QWidget* part : {static_cast<QWidget*>(m_avatar), static_cast<QWidget*>(m_name)}) {
        part->setVisible(!m_empty);
    }
    m_label->setVisible(!m_empty && !m_options.compact);

    const bool interactive = !m_empty && bool(m_onTap);
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    AccessibleRole::set(this, QAccessible::Button);
    if (interactive && m_options.hoverable) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    if (m_empty) {
        setMaximumSize(0, 0);
        m_hovered = false;
        m_hoverT = 0;
        // Not there at all, so a screen reader finds no nameless button of no size.
        m_hiddenWhileEmpty =
            m_hiddenWhileEmpty || !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
        hide();
    } else {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (m_hiddenWhileEmpty) {
            m_hiddenWhileEmpty = false;
            if (parentWidget()) {
                show();
            } else {
                // Shown with the parent it gets, not as a window of its own.
                setAttribute(Qt::WA_WState_ExplicitShowHide, false);
            }
        }
    }
    setAccessibleName(m_empty ? QString() : QStringLiteral("Working for: ") + m_name->text());
    applyMetrics();
    updateGeometry();
    update();
}

bool TeamPill::showsChevron() const
{
    return !m_chevron->isHidden();
}

QString TeamPill::labelText() const
{
    return m_label->isHidden() ? QString() : m_label->text();
}

QString TeamPill::nameText() const
{
    return m_name->isHidden() ? QString() : m_name->text();
}

BoxDecoration TeamPill::decoration() const
{
    BoxDecoration d;
    if (m_empty) {
        return d;
    }
    const ChipStyle& rest = ChipStyles::team;
    const ChipStyle& hover = ChipStyles::teamHover;
    const KeldTokens& tokens = AppTheme::tokens(this);
    const QColor fill = roleColor(tokens, rest.fill);
    d.fill = rest.fillOpacity >= 1 ? fill : AppTheme::withOpacity(fill, rest.fillOpacity);
    const double t = m_options.hoverable ? m_hoverT : 0.0;
    d.borderColor =
        AppTheme::withOpacity(roleColor(tokens, rest.border),
                              rest.borderOpacity + (hover.borderOpacity - rest.borderOpacity) * t);
    d.borderWidth = rest.borderWidth;
    d.radius = CornerRadii::all(rest.radius);
    d.shadows = blendShadows(AppTheme::shadowThemed(this), AppTheme::shadowThemedMd(this), t);
    return d;
}

BoxDecoration TeamPill::scaledDecoration() const
{
    BoxDecoration d = decoration();
    // Fully round ends: the radius never exceeds half the height.
    const double r = std::min(ZoomScope::px(this, ChipStyles::team.radius), height() / 2.0);
    d.radius = CornerRadii::all(r);
    d.borderWidth = ZoomScope::px(this, d.borderWidth);
    for (BoxShadow& s : d.shadows) {
        s.offset = {ZoomScope::px(this, s.offset.x()), ZoomScope::px(this, s.offset.y())};
        s.blur = ZoomScope::px(this, s.blur);
        s.spread = ZoomScope::px(this, s.spread);
    }
    return d;
}

void TeamPill::setHoveredForTest(bool hovered)
{
    setHovered(hovered, false);
}

void TeamPill::setHovered(bool hovered, bool animate)
{
    if (!m_options.hoverable || m_empty || hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    const double target = hovered ? 1.0 : 0.0;
    m_hoverAnimation->stop();
    if (animate) {
        m_hoverAnimation->setStartValue(m_hoverT);
        m_hoverAnimation->setEndValue(target);
        m_hoverAnimation->start();
    } else {
        m_hoverT = target;
        update();
        if (m_shadow) {
            m_shadow->update();
        }
    }
}

void TeamPill::applyMetrics()
{
    const int px = ZoomScope::pxi(this, kPaddingX);
    const int py = ZoomScope::pxi(this, kPaddingY);
    m_row->setContentsMargins(m_empty ? QMargins() : QMargins(px, py, px, py));
    if (auto* gap = m_row->itemAt(1)->spacerItem()) {
        gap->changeSize(ZoomScope::pxi(this, kAvatarGap), 0, QSizePolicy::Fixed);
    }
    if (auto* gap = m_row->itemAt(4)->spacerItem()) {
        gap->changeSize(m_chevron->isHidden() || m_empty ? 0 : ZoomScope::pxi(this, kChevronGap), 0,
                        QSizePolicy::Fixed);
    }
    m_row->invalidate();
    if (m_shadow) {
        m_shadow->sync();
    }
}

QSize TeamPill::sizeHint() const
{
    return m_empty ? QSize(0, 0) : QWidget::sizeHint();
}

QSize TeamPill::minimumSizeHint() const
{
    return m_empty ? QSize(0, 0) : QWidget::minimumSizeHint();
}

void TeamPill::paintEvent(QPaintEvent*)
{
    if (m_empty) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration d = scaledDecoration();
    d.shadows.clear();
    const QRectF box = rect();
    d.paint(painter, box);
    const QPainterPath outline = roundedRectPath(box, d.radius);
    if (!m_options.hoverable) {
        m_ripple->paint(painter, outline, AppTheme::subtleOverlay(this, kRippleWash));
    }
    if (m_keyboardFocus && hasFocus()) {
        const double w = ZoomScope::px(this, kFocusRingWidth);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::color(AppTheme::accent), w));
        painter.drawPath(
            roundedRectPath(box.adjusted(w / 2, w / 2, -w / 2, -w / 2),
                            CornerRadii::all(std::max(0.0, d.radius.topLeft - w / 2))));
    }
}

void TeamPill::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}

void TeamPill::enterEvent(QEnterEvent* event)
{
    setHovered(true, true);
    QWidget::enterEvent(event);
}

void TeamPill::leaveEvent(QEvent* event)
{
    setHovered(false, true);
    QWidget::leaveEvent(event);
}

void TeamPill::mousePressEvent(QMouseEvent* event)
{
    if (m_empty || !m_onTap || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    if (!m_options.hoverable) {
        m_ripple->start(event->position());
    }
    event->accept();
}

void TeamPill::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    m_ripple->release();
    event->accept();
    if (rect().contains(event->position().toPoint())) {
        activate();
    }
}

void TeamPill::keyPressEvent(QKeyEvent* event)
{
    if (!m_empty && m_onTap && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space)) {
        event->accept();
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TeamPill::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void TeamPill::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void TeamPill::activate()
{
    // The callback may delete the pill.
    const auto onTap = m_onTap;
    onTap();
}
