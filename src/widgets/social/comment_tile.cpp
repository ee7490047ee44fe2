#include "widgets/social/comment_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/social_colours.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/zoom_scope.h"
#include "widgets/social/social_parts.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr AppIcon kCommentLikeIcon{0xE36E, "heart-pulse"};
constexpr QRgb kCommentRed = SocialColours::kDelete;

// The texts of the tiles, laid out once for the whole program (up to a bound): a list paints the
// same letters, names, ages and action labels on every frame, and it builds its tiles anew
// whenever their order changes or they scroll back into view, with the same texts at the same
// width. Only the interface thread lays them out.
constexpr qsizetype kCommentLayoutsKept = 2048;

// What a layout is kept by: the font, the width it wraps or is cut at (-1: neither) and the text.
struct CommentLayoutKey {
    QFont font;
    double width = -1;
    QString text;

    friend bool operator==(const CommentLayoutKey& a, const CommentLayoutKey& b)
    {
        return a.width == b.width && a.text == b.text && a.font == b.font;
    }
};

size_t qHash(const CommentLayoutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.width, key.text);
}

template <typename Value, typename Make>
Value commentLayout(QHash<CommentLayoutKey, Value>& kept, const CommentLayoutKey& key, Make make)
{
    if (const auto found = kept.constFind(key); found != kept.cend()) {
        return found.value();
    }
    if (kept.size() >= kCommentLayoutsKept) {
        kept.clear();
    }
    return kept.insert(key, make()).value();
}

// One line of text, with what placing it in a box takes.
struct CommentLine {
    QStaticText text;
    double width = 0;
    double height = 0;
};

CommentLine commentLine(const QString& text, const QFont& font)
{
    static QHash<CommentLayoutKey, CommentLine> kept;
    return commentLayout(kept, {font, -1, text}, [&] {
        const QFontMetricsF metrics(font);
        CommentLine line;
        line.text.setText(text);
        line.text.setTextFormat(Qt::PlainText);
        line.text.prepare(QTransform(), font);
        line.width = metrics.horizontalAdvance(text);
        line.height = metrics.ascent() + metrics.descent();
        return line;
    });
}

// `text` cut to `width` with an ellipsis at its end.
CommentLine elidedCommentLine(const QString& text, const QFont& font, double width)
{
    static QHash<CommentLayoutKey, QString> kept;
    const QString shown = commentLayout(kept, {font, width, text}, [&] {
        return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    });
    return commentLine(shown, font);
}

// The comment's text wrapped at `width`.
QStaticText commentParagraph(const QString& text, const QFont& font, double width)
{
    static QHash<CommentLayoutKey, QStaticText> kept;
    return commentLayout(kept, {font, width, text}, [&] {
        QStaticText paragraph(text);
        paragraph.setTextFormat(Qt::PlainText);
        paragraph.setTextWidth(width);
        paragraph.prepare(QTransform(), font);
        return paragraph;
    });
}

// A line in `box` as QPainter::drawText places one line with `alignment`: centred vertically,
// at the left, the right or the middle, and cut at the box when it is larger. The painter's font
// is the line's.
void drawCommentLine(QPainter& painter, const QRectF& box, const CommentLine& line,
                     Qt::Alignment alignment)
{
    double x = box.left();
    if (alignment & Qt::AlignRight) {
        x = box.right() - line.width;
    } else if (alignment & Qt::AlignHCenter) {
        x = box.left() + (box.width() - line.width) / 2;
    }
    const QPointF at(x, box.top() + (box.height() - line.height) / 2);
    if (box.contains(QRectF(at, QSizeF(line.width, line.height)))) {
        painter.drawStaticText(at, line.text);
        return;
    }
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawStaticText(at, line.text);
    painter.restore();
}

// The author's round backdrop: one picture per size and colour, drawn by every tile.
void drawCommentAvatar(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int side = std::max(1, int(std::ceil(box.width() * ratio)));
    const QString key = QStringLiteral("comment-avatar|%1|%2").arg(side).arg(colour.rgba(), 0, 16);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter disc(&image);
        disc.setRenderHint(QPainter::Antialiasing);
        disc.setPen(Qt::NoPen);
        disc.setBrush(colour);
        disc.drawEllipse(QRectF(0, 0, side, side));
        disc.end();
        pixmap = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, pixmap);
    }
    painter.drawPixmap(box, pixmap, QRectF(pixmap.rect()));
}

// A text action of the tile: a plain button that paints its label (a tile has three, and a
// list hundreds of tiles). Space, Enter and a click press it; a focus ring shows keyboard focus.
class CommentActionButton final : public QAbstractButton {
public:
    CommentActionButton(const QString& label, QColor colour, std::function<void()> press,
                        const char* name)
        : m_colour(std::move(colour))
    {
        setText(label);
        setAccessibleName(label);
        setObjectName(QString::fromLatin1(name));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [press] {
            if (press) {
                press();
            }
        });
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const double zoom = ZoomScope::of(this);
        const CommentLine label = commentLine(text(), TextStyles::labelSmallStrong.font(zoom));
        return {int(std::ceil(label.width + 12 * zoom)), int(22 * zoom)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double zoom = ZoomScope::of(this);
        if (underMouse() || isDown()) {
            QColor wash = m_colour;
            wash.setAlphaF(isDown() ? 0.16 : 0.08);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(QRectF(rect()), 4 * zoom, 4 * zoom);
        }
        if (hasFocus() && focusReason != Qt::MouseFocusReason) {
            painter.setPen(QPen(AppTheme::tokens(this).accent, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4 * zoom, 4 * zoom);
        }
        const QFont font = TextStyles::labelSmallStrong.font(zoom);
        painter.setFont(font);
        painter.setPen(m_colour);
        drawCommentLine(painter, QRectF(rect()), commentLine(text(), font), Qt::AlignCenter);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        focusReason = event->reason();
        QAbstractButton::focusInEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent* event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    QColor m_colour;
    Qt::FocusReason focusReason = Qt::OtherFocusReason;
};

QWidget* commentAction(const QString& label, QColor colour, std::function<void()> press,
                       const char* name)
{
    return new CommentActionButton(label, std::move(colour), std::move(press), name);
}

} // namespace

CommentTile::CommentTile(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(u"CommentTile"_s);
    const SocialRules::CommentView& comment = m_params.comment;
    setAccessibleName(comment.author.value_or(u"?"_s) + u": "_s + comment.text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (comment.time) {
        m_age = SocialRules::formatTime(*comment.time, m_params.now);
    }
    const auto addAction = [this](QWidget* button) {
        button->setParent(this);
        m_actions.append(button);
    };
    if (m_params.onToggleReply) {
        addAction(commentAction(m_params.draft.open ? u"Cancel"_s : u"Reply"_s,
                                AppTheme::tokens(this).accent, m_params.onToggleReply,
                                "commentReply"));
    }
    if (m_params.onHide) {
        addAction(commentAction(comment.hidden ? u"Unhide"_s : u"Hide"_s,
                                AppTheme::txtTertiary(this), m_params.onHide, "commentHide"));
    }
    if (m_params.onDelete) {
        addAction(
            commentAction(u"Delete"_s, QColor(kCommentRed), m_params.onDelete, "commentDelete"));
    }

    if (m_params.onToggleReply && m_params.draft.open) {
        m_reply = new QWidget(this);
        auto* reply = new QHBoxLayout(m_reply);
        reply->setContentsMargins(0, 0, 0, 0);
        reply->setSpacing(6);
        m_field = new ElegantTextField;
        m_field->setObjectName(u"replyField"_s);
        m_field->setHintText(u"Write a reply..."_s);
        m_field->setAccessibleName(u"Write a reply..."_s);
        m_field->setTextInputAction(ElegantTextField::InputAction::send);
        m_field->setText(m_params.draft.text);
        m_field->setEnabled(!m_params.draft.sending);
        auto edited = m_params.onDraftEdited;
        connect(m_field, &ElegantTextField::textEdited, this, [edited](const QString& value) {
            if (edited) {
                edited(value);
            }
        });
        auto send = m_params.onSend;
        connect(m_field, &ElegantTextField::submitted, this, [send] {
            if (send) {
                send();
            }
        });
        reply->addWidget(m_field, 1);
        if (m_params.draft.sending) {
            auto* spinner = new IndeterminateSpinner(18, 2);
            spinner->setColor(AppTheme::tokens(this).accent);
            reply->addWidget(spinner);
        } else {
            auto* button = new TextActionButton(
                new LineIconView(AppIcons::send, 18,
                                 SocialParts::fixed(AppTheme::tokens(this).accent)),
                send);
            button->setObjectName(u"replySend"_s);
            button->setAccessibleName(u"Send reply"_s);
            button->setMinimumSize(36, 36);
            reply->addWidget(button);
        }
    }
}

QRectF CommentTile::textBox(int width) const
{
    const double zoom = ZoomScope::of(this);
    const double left = (m_params.inset + (m_params.nested ? 32 : 0) + 42) * zoom;
    return {left, 0, std::max(10.0, width - left), 0};
}

CommentTile::Metrics CommentTile::metricsFor(int width) const
{
    const double zoom = ZoomScope::of(this);
    if (width == m_metricsWidth && zoom == m_metricsZoom) {
        return m_metrics;
    }
    Metrics m;
    const QRectF box = textBox(width);
    m.left = box.left();
    m.textTop = 6 * zoom + 20 * zoom + 3 * zoom;
    QFont font = TextStyles::cardText.font(zoom);
    font.setItalic(m_params.comment.hidden);
    m_text = commentParagraph(m_params.comment.text, font, box.width());
    m.textHeight = std::max(QFontMetricsF(font).lineSpacing(), m_text.size().height());
    m.actionsTop = m.textTop + m.textHeight + 3 * zoom;
    m.fieldTop = m.actionsTop + 22 * zoom + 4 * zoom;
    m.height = m.fieldTop + (m_reply ? m_reply->sizeHint().height() + 4 * zoom : 0) + 2 * zoom +
               m_params.gapBelow * zoom;
    m_metricsWidth = width;
    m_metricsZoom = zoom;
    m_metrics = m;
    return m;
}

int CommentTile::heightForWidth(int width) const
{
    return int(std::ceil(metricsFor(width).height));
}

QSize CommentTile::sizeHint() const
{
    return {600, heightForWidth(600)};
}

void CommentTile::resizeEvent(QResizeEvent*)
{
    const Metrics m = metricsFor(width());
    const double zoom = ZoomScope::of(this);
    double x = m.left + (m_params.comment.likeCount > 0 ? 40 * zoom : 0);
    for (QWidget* button : m_actions) {
        const QSize size = button->sizeHint();
        button->setGeometry(int(x), int(m.actionsTop), size.width(), size.height());
        x += size.width() + 4 * zoom;
    }
    if (m_reply) {
        m_reply->setGeometry(int(m.left), int(m.fieldTop), int(width() - m.left),
                             m_reply->sizeHint().height());
    }
}

void CommentTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        update();
    }
}

void CommentTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double zoom = ZoomScope::of(this);
    const SocialRules::CommentView& comment = m_params.comment;
    const Metrics m = metricsFor(width());
    // The author's letter.
    const QRectF avatar((m_params.inset + (m_params.nested ? 32 : 0)) * zoom, 6 * zoom, 32 * zoom,
                        32 * zoom);
    const QColor accent = AppTheme::tokens(this).accent;
    drawCommentAvatar(painter, avatar, AppTheme::withAlpha(accent.rgba(), 0x26));
    QFont letter = TextStyles::rowTitle.font(zoom);
    letter.setBold(true);
    painter.setFont(letter);
    painter.setPen(accent);
    drawCommentLine(painter, avatar, commentLine(SocialRules::initialOf(comment.author), letter),
                    Qt::AlignCenter);
    // The header: the author, the age at the right.
    const QRectF header(m.left, 6 * zoom, width() - m.left, 20 * zoom);
    const QFont ageFont = TextStyles::caption.font(zoom);
    const CommentLine age = commentLine(m_age, ageFont);
    const double ageWidth = m_age.isEmpty() ? 0 : age.width;
    if (!m_age.isEmpty()) {
        painter.setFont(ageFont);
        painter.setPen(AppTheme::txtTertiary(this));
        drawCommentLine(painter, header, age, Qt::AlignRight);
    }
    if (comment.author) {
        const QFont authorFont = TextStyles::rowTitle.font(zoom);
        painter.setFont(authorFont);
        painter.setPen(AppTheme::txtPrimary(this));
        drawCommentLine(
            painter, header,
            elidedCommentLine(*comment.author, authorFont, header.width() - ageWidth - 8 * zoom),
            Qt::AlignLeft);
    }
    // The text.
    QFont textFont = TextStyles::cardText.font(zoom);
    textFont.setItalic(comment.hidden);
    painter.setFont(textFont);
    painter.setPen(comment.hidden ? AppTheme::txtTertiary(this) : AppTheme::txtPrimary(this));
    painter.drawStaticText(QPointF(m.left, m.textTop), m_text);
    // The like count before the actions.
    if (comment.likeCount > 0) {
        const double row = 22 * zoom;
        const double iconSize = 14 * zoom;
        const QRectF icon(m.left, m.actionsTop + (row - iconSize) / 2, iconSize, iconSize);
        AssetIconView::paintTintedFile(painter, icon, AppIcons::resourcePath(kCommentLikeIcon),
                                       AppTheme::txtSecondary(this));
        painter.setFont(ageFont);
        painter.setPen(AppTheme::txtSecondary(this));
        drawCommentLine(painter, QRectF(icon.right() + 4 * zoom, m.actionsTop, 30 * zoom, row),
                        commentLine(QString::number(comment.likeCount), ageFont), Qt::AlignLeft);
    }
}
