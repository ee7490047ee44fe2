#include "widgets/social/post_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/social_colours.h"
#include "theme/ui/line_icon_view.h"
#include "utils/format_utils.h"
#include "widgets/remote_image_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr AppIcon kPostLikeIcon{0xE36E, "heart-pulse"};
constexpr AppIcon kPostShareIcon{0xE156, "share-2"};
constexpr QRgb kPostGrey900 = SocialColours::kMediaBox;

// A tile of the media: the picture (dark grey until it arrives or when it fails), an optional
// scrim with a play mark or a "+<n>" text, tappable.
class PostMediaTile final : public InkTapSurface {
public:
    PostMediaTile(const QString& url, int height, std::function<void()> onTap, const QString& name,
                  bool markFailure, QWidget* parent = nullptr)
        : InkTapSurface(parent)
    {
        setRadius(CornerRadii::all(8));
        setHoverWash(false);
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(name);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // A picture that fails leaves the grey box with a white picture mark at 38 %.
        auto* failed = new LineIconView(AppIcons::image, 32, [](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::tokens(w).onMedia, 0.38);
        });
        failed->setObjectName(u"postMediaFailed"_s);
        failed->setAttribute(Qt::WA_TransparentForMouseEvents);
        failed->setVisible(markFailure && url.isEmpty());
        if (!url.isEmpty()) {
            auto* image = new RemoteImageView(url, 8, false, true);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            connect(image, &RemoteImageView::settled, failed, [failed, markFailure](bool loaded) {
                failed->setVisible(markFailure && !loaded);
            });
            layout->addWidget(image);
        }
        layout->addWidget(failed, 0, Qt::AlignCenter);
        setOnTap(std::move(onTap));
    }

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override
    {
        painter.fillPath(outline, QColor(kPostGrey900));
    }
};

// The scrim over a tile: black at `alpha`, with a white play mark or a white bold text.
class PostScrim final : public QWidget {
public:
    PostScrim(double alpha, bool play, QString text, QWidget* parent)
        : QWidget(parent)
        , m_alpha(alpha)
        , m_play(play)
        , m_text(std::move(text))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(clip, AppTheme::withAlpha(SocialColours::kScrim, int(255 * m_alpha)));
        if (m_play) {
            const QRectF mark(width() / 2.0 - 28, height() / 2.0 - 28, 56, 56);
            painter.setPen(QPen(QColor(SocialColours::kOnMedia), 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(mark.adjusted(2, 2, -2, -2));
            QPainterPath triangle;
            triangle.moveTo(mark.center() + QPointF(-7, -11));
            triangle.lineTo(mark.center() + QPointF(12, 0));
            triangle.lineTo(mark.center() + QPointF(-7, 11));
            triangle.closeSubpath();
            painter.fillPath(triangle, QColor(SocialColours::kOnMedia));
        }
        if (!m_text.isEmpty()) {
            QFont font = this->font();
            font.setPixelSize(20);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(QColor(SocialColours::kOnMedia));
            painter.drawText(rect(), Qt::AlignCenter, m_text);
        }
    }

private:
    double m_alpha;
    bool m_play;
    QString m_text;
};

// Keeps a cover over the whole of its owner.
class PostCoverFollow final : public QObject {
public:
    PostCoverFollow(QWidget* owner, QWidget* cover)
        : QObject(owner)
        , m_cover(cover)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            m_cover->setGeometry(static_cast<QWidget*>(watched)->rect());
            m_cover->raise();
        }
        return false;
    }

private:
    QWidget* m_cover;
};

QWidget* socialPostTile(const QString& url, int height, std::function<void()> onTap,
                        const QString& name, double scrim = 0, bool play = false,
                        const QString& overlay = {})
{
    auto* tile = new PostMediaTile(url, height, std::move(onTap), name, !play);
    if (scrim > 0) {
        auto* cover = new PostScrim(scrim, play, overlay, tile);
        cover->setObjectName(overlay.isEmpty() ? u"postScrim"_s : u"postMore"_s);
        new PostCoverFollow(tile, cover);
    }
    return tile;
}

QWidget* socialCountItem(const AppIcon& icon, const QString& value)
{
    auto* item = new QWidget;
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new LineIconView(icon, 16, AppTheme::txtSecondary));
    row->addWidget(SocialParts::text(value, TextStyles::caption, AppTheme::txtSecondary, true));
    item->setAccessibleName(value);
    return item;
}

} // namespace

PostCard::PostCard(Params params, QWidget* parent)
    : SocialCardSurface(16, parent)
{
    setObjectName(u"PostCard"_s);
    const SocialRules::NormalizedPost& post = params.post;
    const bool hasText = post.text && !post.text->isEmpty();
    setAccessibleName(hasText ? post.text->left(80) : u"(no text)"_s);
    auto* column = new QVBoxLayout(this);
    setPadding(QMarginsF(16, 14, 16, 14));
    column->setSpacing(10);
    if (hasText) {
        auto* text = SocialParts::text(*post.text, TextStyles::cardText, AppTheme::txtPrimary);
        if (!params.expanded) {
            text->setMaxLines(3);
        }
        text->setObjectName(u"postText"_s);
        column->addWidget(text);
    } else {
        auto* none = SocialParts::text(u"(no text)"_s, TextStyles::cardText.withItalic(),
                                       AppTheme::txtTertiary);
        column->addWidget(none);
    }
    if (QWidget* media = buildMedia(params)) {
        column->addWidget(media);
    }
    column->addWidget(buildCounts(params));
    // Only a card that opens its comments says so: a read-only list's cards take no tap.
    if (!params.expanded && post.commentCount > 0 && params.onTap) {
        column->addWidget(SocialParts::text(
            u"Tap to view comments"_s, TextStyles::caption,
            [](const QWidget* w) { return AppTheme::tokens(w).accent; }, true));
    }
    setOnTap(std::move(params.onTap));
}

QWidget* PostCard::buildMedia(const Params& params)
{
    const SocialRules::NormalizedPost& post = params.post;
    const QStringList images = SocialRules::postImages(post);
    switch (SocialRules::mediaKind(post)) {
    case SocialRules::MediaKind::none:
        return nullptr;
    case SocialRules::MediaKind::video: {
        auto open = params.openVideo;
        return socialPostTile(
            images.value(0), 200,
            [open] {
                if (open) {
                    open();
                }
            },
            u"Play video"_s, 0.26, true);
    }
    case SocialRules::MediaKind::grid:
        break;
    }
    const auto openAt = [open = params.openImage](int index) {
        return [open, index] {
            if (open) {
                open(index);
            }
        };
    };
    if (images.size() == 1) {
        m_tiles = 1;
        return socialPostTile(images.first(), 200, openAt(0), u"Image 1 of 1"_s);
    }
    auto* block = new QWidget;
    block->setFixedHeight(220);
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const int count = int(images.size());
    const int right = std::min(count, 4) - 1;
    const int tileHeight = (220 - 2 * (right - 1)) / right;
    grid->addWidget(socialPostTile(images.first(), 220, openAt(0), u"Image 1 of %1"_s.arg(count)),
                    0, 0, right, 1);
    for (int i = 1; i <= right; ++i) {
        const bool more = i == 3 && count > 4;
        if (more) {
            m_more = u"+%1"_s.arg(count - 4);
        }
        grid->addWidget(socialPostTile(images.at(i), tileHeight, openAt(i),
                                       u"Image %1 of %2"_s.arg(i + 1).arg(count), more ? 0.45 : 0,
                                       false, more ? m_more : QString()),
                        i - 1, 1);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    m_tiles = right + 1;
    return block;
}

QWidget* PostCard::buildCounts(const Params& params)
{
    const SocialRules::NormalizedPost& post = params.post;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(socialCountItem(kPostLikeIcon, FormatUtils::formatCount(post.likeCount)));
    layout->addWidget(
        socialCountItem(AppIcons::messageCircle, FormatUtils::formatCount(post.commentCount)));
    if (post.shareCount > 0) {
        layout->addWidget(
            socialCountItem(kPostShareIcon, FormatUtils::formatCount(post.shareCount)));
    }
    if (params.onInsights) {
        auto* insights = new InkTapSurface;
        insights->setRadius(CornerRadii::all(4));
        insights->setAccessibleName(u"Post insights"_s);
        insights->setToolTip(u"Post insights"_s);
        auto* box = new QHBoxLayout(insights);
        box->setContentsMargins(2, 2, 2, 2);
        box->addWidget(new LineIconView(AppIcons::barChart3, 16, [](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::tokens(w).accent, 0.7);
        }));
        insights->setOnTap(params.onInsights);
        layout->addWidget(insights);
    }
    layout->addStretch(1);
    if (post.createdAt) {
        layout->addWidget(SocialParts::text(SocialRules::formatTime(*post.createdAt, params.now),
                                            TextStyles::caption, AppTheme::txtTertiary, true));
    }
    return row;
}
