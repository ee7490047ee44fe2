#include "widgets/office/team_widgets.h"

#include "theme/ui/cached_paint.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr TextStyle kTeamTagStyle{10, 600, 0.3, 1.2};

QString teamCardLetter(const QString& name)
{
    return name.isEmpty() ? u"?"_s : name.left(1).toUpper();
}

// The arguments are the coroutine's own copies: it outlives the call that started it.
QCoro::Task<void> teamAvatarLoad(QPointer<TeamAvatar> avatar, QString address,
                                 TeamAvatarLoader loader)
{
    QImage picture;
    try {
        auto fetching = loader(address);
        picture = co_await std::move(fetching);
    } catch (const std::exception&) {
        // The letter stays.
        co_return;
    }
    if (avatar && !picture.isNull()) {
        avatar->setPicture(picture);
    }
}

} // namespace

QColor teamRoleColour(const QWidget* context, const QString& role)
{
    if (role == u"ADMIN"_s) {
        return AppTheme::tokens(context).toneInfo;
    }
    if (role == u"MEMBER"_s) {
        return AppTheme::tokens(context).accent;
    }
    if (role == u"VIEWER"_s) {
        return AppTheme::tokens(context).toneSuccessStrong;
    }
    return AppTheme::txtSecondary(context);
}

TeamTag::TeamTag(QString text, ColourSource colour, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_colour(std::move(colour))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QSize TeamTag::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, kTeamTagStyle));
    const double padX = ZoomScope::px(this, 8);
    const double padY = ZoomScope::px(this, 3);
    return QSizeF(metrics.horizontalAdvance(m_text) + 2 * padX, metrics.height() + 2 * padY)
        .toSize();
}

void TeamTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_colour(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(colour, 0.10));
    const double radius = ZoomScope::px(this, 6);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setPen(colour);
    painter.setFont(ZoomScope::font(this, kTeamTagStyle));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

void TeamTag::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
    }
}

TeamAvatar::TeamAvatar(QString letter, QString role, double diameter, QWidget* parent)
    : TeamAvatar(std::move(letter), std::move(role), diameter, Look::card, parent)
{
}

TeamAvatar::TeamAvatar(QString letter, QString role, double diameter, Look look, QWidget* parent)
    : QWidget(parent)
    , m_letter(std::move(letter))
    , m_role(std::move(role))
    , m_diameter(diameter)
    , m_look(look)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = ZoomScope::pxi(this, diameter);
    setFixedSize(side, side);
}

void TeamAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = teamRoleColour(this, m_role);
    const double ring = ZoomScope::px(this, 2);
    const bool detail = m_look == Look::detail;
    const double inner = detail ? ZoomScope::px(this, m_diameter / 2) - ring
                                : ZoomScope::px(this, m_diameter / 2 - 4);
    const auto draw = [this, colour, ring, inner, detail](QPainter& into, const QSize& size) {
        into.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 0), QSizeF(size));
        into.setPen(Qt::NoPen);
        if (detail) {
            QLinearGradient fill(box.topLeft(), box.bottomRight());
            fill.setColorAt(0, AppTheme::withOpacity(colour, 0.20));
            fill.setColorAt(1, AppTheme::withOpacity(colour, 0.08));
            into.setBrush(fill);
        } else {
            into.setBrush(AppTheme::withOpacity(colour, 0.08));
        }
        into.drawEllipse(box.center(), inner, inner);
        into.setPen(QPen(AppTheme::withOpacity(colour, detail ? 0.30 : 0.40), ring));
        into.setBrush(Qt::NoBrush);
        into.drawEllipse(box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        if (!m_picture.isNull()) {
            QPainterPath circle;
            circle.addEllipse(box.center(), inner, inner);
            into.setClipPath(circle);
            const QRectF target(box.center().x() - inner, box.center().y() - inner, 2 * inner,
                                2 * inner);
            into.drawImage(target, m_picture);
            return;
        }
        into.setPen(AppTheme::withOpacity(colour, 0.80));
        into.setFont(ZoomScope::font(this, TextStyles::rowHeading.withSize(m_diameter * 0.4)));
        into.drawText(box, Qt::AlignCenter, m_letter);
    };
    if (!m_picture.isNull()) {
        // A picture is this avatar's own: drawn as it is.
        draw(painter, size());
        return;
    }
    // The ringed initial looks the same on every card of one role and letter: drawn once and
    // copied (antialiased circles cost far more than a copy, and a team page shows many).
    const QString key = QStringLiteral("team-avatar|%1|%2|%3|%4|%5")
                            .arg(m_letter)
                            .arg(colour.rgba(), 0, 16)
                            .arg(m_diameter)
                            .arg(ZoomScope::of(this))
                            .arg(int(m_look));
    CachedPaint::paint(painter, rect(), key, draw);
}

void TeamAvatar::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void TeamAvatar::loadPicture(const QString& address, const TeamAvatarLoader& loader)
{
    if (address.isEmpty() || !loader) {
        return;
    }
    AsyncErrors::detach(teamAvatarLoad(QPointer<TeamAvatar>(this), address, loader));
}

void TeamAvatar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        const int side = ZoomScope::pxi(this, m_diameter);
        setFixedSize(side, side);
    }
}

QWidget* makeTeamStatTile(const QString& label, const QString& value, const QColor& colour)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* number = new StyledTextLabel(value, TextStyles::displaySmall.withWeight(700),
                                       [colour](const QWidget*) { return colour; });
    auto* caption = new StyledTextLabel(label, TextStyles::caption, AppTheme::txtSecondary);
    layout->addWidget(number);
    layout->addWidget(caption);
    auto* card = new ElegantCard(column);
    card->setAccent(colour);
    card->setRadius(12);
    card->setAccessibleName(label + u": "_s + value);
    return card;
}

QWidget* makeTeamMemberCard(const TeamMember& member, std::function<void()> onOpen,
                            const TeamAvatarLoader& loader)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* avatar = new TeamAvatar(teamCardLetter(member.name()), member.role(), 48);
    avatar->loadPicture(member.avatar().value_or(QString()), loader);
    layout->addWidget(avatar, 0, Qt::AlignTop);

    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        new StyledTextLabel(member.name(), TextStyles::rowTitle, AppTheme::txtPrimary));
    auto* email = new StyledTextLabel(member.email(), TextStyles::caption, AppTheme::txtSecondary);
    email->setWordWrap(false);
    column->addWidget(email);
    auto* tags = new QHBoxLayout;
    tags->setContentsMargins(0, 4, 0, 0);
    tags->setSpacing(8);
    const QString role = member.role();
    tags->addWidget(
        new TeamTag(role, [role](const QWidget* c) { return teamRoleColour(c, role); }));
    const QString status = member.status();
    tags->addWidget(new TeamTag(status.toUpper(), [status](const QWidget* c) {
        return status == u"ACTIVE"_s ? AppTheme::tokens(c).toneSuccessStrong
                                     : AppTheme::txtSecondary(c);
    }));
    if (member.isPrimary()) {
        tags->addWidget(
            new TeamTag(u"PRIMARY"_s, [](const QWidget* c) { return AppTheme::tokens(c).brand; }));
    }
    tags->addStretch(1);
    column->addLayout(tags);
    layout->addWidget(texts, 1);
    layout->addWidget(new LineIconView(AppIcons::chevronRight, 18,
                                       [](const QWidget* c) {
                                           return AppTheme::withOpacity(AppTheme::txtSecondary(c),
                                                                        0.4);
                                       }),
                      0, Qt::AlignVCenter);

    auto* card = new ElegantCard(row);
    card->setRadius(16);
    card->setOnTap(std::move(onOpen));
    card->setAccessibleName(member.name().isEmpty() ? member.email() : member.name());
    card->setObjectName(u"TeamMemberCard"_s);
    return card;
}

TeamPermissionRow::TeamPermissionRow(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    m_label = new StyledTextLabel(m_params.label, TextStyles::cardText, [this](const QWidget* c) {
        return m_params.implied ? AppTheme::txtSecondary(c) : AppTheme::txtPrimary(c);
    });
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_label, 1, Qt::AlignVCenter);
    m_switch = new ElegantSwitch(m_params.value);
    m_switch->setAccessibleName(m_params.label);
    m_switch->setEnabled(isOperable());
    layout->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &ElegantSwitch::toggled, this, [this](bool on) {
        if (m_params.onToggle) {
            // Copy first: the row may be rebuilt inside the callback.
            const auto toggle = m_params.onToggle;
            const QString key = m_params.key;
            toggle(key, on);
        }
    });
}

bool TeamPermissionRow::isOperable() const
{
    return m_params.enabled && !m_params.implied;
}

void TeamPermissionRow::setState(bool value, bool implied, bool enabled)
{
    const bool recolour = implied != m_params.implied;
    m_params.value = value;
    m_params.implied = implied;
    m_params.enabled = enabled;
    m_switch->setValue(value);
    m_switch->setEnabled(isOperable());
    if (recolour) {
        m_label->update();
    }
}

void TeamPermissionRow::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isOperable() && rect().contains(event->pos()) &&
        m_params.onToggle) {
        const auto toggle = m_params.onToggle;
        const QString key = m_params.key;
        toggle(key, !m_params.value);
    }
}
