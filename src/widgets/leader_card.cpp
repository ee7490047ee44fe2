#include "widgets/leader_card.h"

#include "state/navigation_sink.h"
#include "state/team_switch_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/scaled_square.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/update_thumbnail.h"
#include "theme/zoom_scope.h"
#include "utils/http_access.h"
#include "utils/json_read.h"
#include "utils/timestamp.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

constexpr qint64 kMaxAvatarBytes = 5 * 1024 * 1024;

QColor muted(const QWidget* w)
{
    return AppTheme::warmTextMutedClr(w);
}

QList<BoxShadow> cardShadows(const QWidget* context)
{
    const KeldTokens& tokens = AppTheme::tokens(context);
    const QRgb accent = tokens.accent.rgba();
    const QRgb ink = tokens.shadowInk.rgba();
    return {{AppTheme::withAlpha(accent, 0x06), {0, 1}, 1, 0},
            {AppTheme::withAlpha(ink, 0x08), {0, 4}, 12, 0},
            {AppTheme::withAlpha(ink, 0x04), {0, 8}, 24, 0}};
}

DecoratedTapSurface* action(const AppIcon& icon, const QString& label, std::function<void()> onTap)
{
    auto* button = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 14, 12, 14),
                                           [](const QWidget*) { return BoxDecoration{}; });
    button->box()->addStretch(1);
    button->box()->addWidget(new LineIconView(icon, 15, muted), 0, Qt::AlignVCenter);
    button->box()->addWidget(new ScaledGap(0, 6));
    auto* text = new StyledTextLabel(label, TextStyles::overline.withSpacing(0.2), muted);
    text->setWordWrap(false);
    button->box()->addWidget(text, 0, Qt::AlignVCenter);
    button->box()->addStretch(1);
    button->setAccessibleName(label);
    button->setOnTap(std::move(onTap));
    return button;
}

QWidget* hairline(Qt::Orientation orientation, double length = 0)
{
    auto* line = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(), [](const QWidget* w) {
        BoxDecoration d;
        d.fill = AppTheme::warmBorderSubtleClr(w);
        return d;
    });
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(1);
    } else {
        line->setFixedWidth(1);
        line->setMinimumHeight(int(length));
    }
    return line;
}

} // namespace

// A disc of radius 28: the picture at the leader's http(s) address once loaded, else the
// upper-case initial, else the user glyph. The download belongs to the avatar.
class LeaderCard::Avatar final : public ScaledSquare {
public:
    Avatar(QString letter, const QString& url)
        : ScaledSquare(kAvatarRadius * 2)
        , m_letter(std::move(letter))
    {
        const QUrl address(url);
        const QString scheme = address.scheme().toLower();
        if (url.isEmpty() || !address.isValid() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            return;
        }
        HttpReply* reply = UpdateThumbnail::download(address);
        if (!reply) {
            return;
        }
        m_reply = reply;
        QObject::connect(reply, &HttpReply::downloadProgress, reply,
                         [reply](qint64 received, qint64) {
                             if (received > kMaxAvatarBytes) {
                                 reply->abort();
                             }
                         });
        QObject::connect(reply, &HttpReply::finished, this, [this, reply] {
            reply->deleteLater();
            QImage image;
            if (reply->error() == QNetworkReply::NoError && image.loadFromData(reply->readAll())) {
                m_image = image;
                update();
            }
        });
    }
    ~Avatar() override
    {
        if (m_reply) {
            m_reply->abort();
        }
    }

    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = rect();
        QPainterPath disc;
        disc.addEllipse(box);
        p.fillPath(disc, AppTheme::tokens(this).leaderAvatarFill);
        if (!m_image.isNull()) {
            p.setClipPath(disc);
            const QSizeF scaled =
                QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(box.center() - QPointF(scaled.width(), scaled.height()) / 2, scaled),
                        m_image);
            return;
        }
        const QColor accent = AppTheme::tokens(this).accent;
        if (m_letter.isEmpty()) {
            const double side = box.width() * 0.45;
            AppIcons::paint(p, QRectF(box.center() - QPointF(side, side) / 2, QSizeF(side, side)),
                            AppIcons::user, accent);
            return;
        }
        p.setFont(ZoomScope::font(this, TextStyles::avatarLetter));
        p.setPen(accent);
        p.drawText(box, Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QImage m_image;
    QPointer<HttpReply> m_reply;
};

LeaderCard::LeaderCard(const nlohmann::ordered_json& data, std::function<void()> onEdit,
                       QWidget* parent)
    : QWidget(parent)
{
    using JsonRead::lenientText;
    const nlohmann::ordered_json* leaderValue =
        data.is_object() ? JsonRead::find(data, "leader") : nullptr;
    const nlohmann::ordered_json leader =
        leaderValue && leaderValue->is_object() ? *leaderValue : nlohmann::ordered_json::object();
    const QString name = lenientText(leader, "name").value_or(QString()).trimmed();
    const QString email = lenientText(leader, "email").value_or(QString());
    const QString avatarUrl = lenientText(leader, "avatar").value_or(QString()).trimmed();
    const QString intro = lenientText(leader, "introduction").value_or(QString()).trimmed();
    const std::optional<QString> createdAt =
        data.is_object() ? lenientText(data, "createdAt") : std::nullopt;

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    // The content sits inside the 1-wide border, so the border stays visible around it.
    column->setContentsMargins(1, 1, 1, 1);
    column->addWidget(new ScaledGap(kAccentHeight - 1));

    auto* body = new PaddedBox(Qt::Vertical, QMarginsF(17, 18, 17, 16));
    auto* identity = new QHBoxLayout;
    identity->setSpacing(0);
    m_avatar = new Avatar(TeamSwitchRules::initialOf(name, QString()), avatarUrl);
    identity->addWidget(m_avatar, 0, Qt::AlignVCenter);
    identity->addWidget(new ScaledGap(0, 12));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_name =
        new StyledTextLabel(name.isEmpty() ? QStringLiteral("Unnamed leader") : name,
                            TextStyles::nameTitle.withSpacing(-0.2).withHeight(1.4),
                            [](const QWidget* w) { return AppTheme::warmTextNearBlackClr(w); });
    m_name->setWordWrap(false);
    texts->addWidget(m_name);
    if (!email.isEmpty()) {
        texts->addWidget(new ScaledGap(4));
        auto* mail = new StyledTextLabel(email, TextStyles::menuLabel, muted);
        mail->setWordWrap(false);
        texts->addWidget(mail);
    }
    identity->addLayout(texts, 1);
    body->box()->addLayout(identity);
    if (!intro.isEmpty()) {
        body->box()->addWidget(new ScaledGap(12));
        m_introduction =
            new ClampedTextLabel(intro, TextStyles::readingText.withSpacing(0.0), muted, 2);
        m_introduction->setItalic(true);
        body->box()->addWidget(m_introduction);
    }
    body->box()->addWidget(new ScaledGap(14));
    auto* since = new QHBoxLayout;
    since->setSpacing(0);
    const auto tertiary = [](const QWidget* w) { return AppTheme::txtTertiary(w); };
    since->addWidget(new LineIconView(AppIcons::clock, 13, tertiary), 0, Qt::AlignVCenter);
    since->addWidget(new ScaledGap(0, 6));
    m_support =
        new StyledTextLabel(QStringLiteral("Supporting ") +
                                TeamSwitchRules::supportDuration(createdAt, Timestamp::now()),
                            TextStyles::caption.withSpacing(0.3), tertiary);
    m_support->setWordWrap(false);
    since->addWidget(m_support, 1, Qt::AlignVCenter);
    body->box()->addLayout(since);
    column->addWidget(body);

    auto* bar = new DecoratedTapSurface(Qt::Vertical, QMarginsF(), [](const QWidget* w) {
        BoxDecoration d;
        d.fill = AppTheme::warmSurfaceMutedClr(w);
        d.radius = {0, 0, kRadius - 1, kRadius - 1};
        return d;
    });
    bar->box()->addWidget(hairline(Qt::Horizontal));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(0);
    m_alerts = action(AppIcons::bell, QStringLiteral("Alerts"),
                      [] { NavigationSink::instance().go(QStringLiteral("/notifications")); });
    m_edit = action(AppIcons::pencil, QStringLiteral("Edit"), [onEdit = std::move(onEdit)] {
        if (onEdit) {
            const auto run = onEdit;
            run();
        }
    });
    actions->addWidget(m_alerts, 1);
    actions->addWidget(hairline(Qt::Vertical, 40), 0, Qt::AlignVCenter);
    actions->addWidget(m_edit, 1);
    bar->box()->addLayout(actions);
    column->addWidget(bar);

    m_shadow = new ShadowUnderlay(this, [this] {
        BoxDecoration d;
        const double r = ZoomScope::px(this, kRadius);
        d.radius = CornerRadii::all(r);
        for (BoxShadow s : cardShadows(this)) {
            s.offset = {ZoomScope::px(this, s.offset.x()), ZoomScope::px(this, s.offset.y())};
            s.blur = ZoomScope::px(this, s.blur);
            d.shadows.append(s);
        }
        return d;
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

LeaderCard::~LeaderCard()
{
    delete m_shadow;
}

QString LeaderCard::nameText() const
{
    return m_name->text();
}

QWidget* LeaderCard::avatar() const
{
    return m_avatar;
}

bool LeaderCard::showsAvatarImage() const
{
    return m_avatar->hasImage();
}

QString LeaderCard::supportText() const
{
    return m_support->text();
}

void LeaderCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const double r = ZoomScope::px(this, kRadius);
    const QPainterPath outline = roundedRectPath(box, CornerRadii::all(r));
    p.fillPath(outline, AppTheme::bgCard(this));
    p.save();
    p.setClipPath(outline);
    QLinearGradient accent(box.topLeft(), box.topRight());
    accent.setColorAt(0, AppTheme::tokens(this).accent);
    accent.setColorAt(1, AppTheme::tokens(this).leaderAccentEnd);
    p.fillRect(QRectF(box.left(), box.top(), box.width(), ZoomScope::px(this, kAccentHeight)),
               accent);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 1));
    p.drawPath(roundedRectPath(box.adjusted(0.5, 0.5, -0.5, -0.5), CornerRadii::all(r - 0.5)));
}

void LeaderCard::changeEvent(QEvent* event)
{
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) &&
        m_shadow) {
        static_cast<ShadowUnderlay*>(m_shadow)->sync();
    }
    QWidget::changeEvent(event);
}
