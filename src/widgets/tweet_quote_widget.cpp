#include "widgets/tweet_quote_widget.h"

#include "models/content_source_texts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "widgets/remote_image_view.h"
#include "widgets/reply_context_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The author's handle on a small muted pill.
class HandlePill final : public QWidget {
public:
    explicit HandlePill(const QString& handle)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 3, 8, 3);
        auto* label = new StyledTextLabel(handle, AppTheme::caption, [](const QWidget* w) {
            return AppTheme::warmTextMutedClr(w);
        });
        label->setWordWrap(false);
        row->addWidget(label);
        setAccessibleName(handle);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 1));
        painter.setBrush(AppTheme::warmSurfaceMutedClr(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// The post text beside a 3-pixel accent bar at 50 %.
class QuotedText final : public QWidget {
public:
    explicit QuotedText(const QString& text)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(13, 0, 0, 0);
        auto* label =
            new ClampedTextLabel(text, TextStyles::rowHeading.withWeight(400).withHeight(1.5),
                                 [](const QWidget* w) { return AppTheme::warmTextBodyClr(w); });
        label->setItalic(true);
        row->addWidget(label);
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, 3, height()),
                         AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.5));
    }
};

} // namespace

TweetQuoteWidget::TweetQuoteWidget(const QString& postText, std::optional<QString> authorHandle,
                                   const QList<JsonObject>& media,
                                   std::optional<JsonObject> replyContext, QWidget* parent)
    : QWidget(parent)
    , m_imageUrls(ContentSourceTexts::imageUrls(media))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (replyContext) {
        auto* reply = new ReplyContextBlock(*replyContext);
        column->addWidget(reply);
        if (reply->hasContent()) {
            column->addSpacing(10);
        }
    }
    if (authorHandle && !authorHandle->isEmpty()) {
        column->addWidget(new HandlePill(*authorHandle), 0, Qt::AlignLeft);
        column->addSpacing(8);
    }
    column->addWidget(new QuotedText(postText));
    if (m_imageUrls.isEmpty()) {
        return;
    }
    column->addSpacing(10);
    auto* gallery = new QWidget;
    auto* wrap = new WrapLayout(gallery, 8, 8);
    for (const QString& url : m_imageUrls) {
        auto* image = new RemoteImageView(url, 8, true, true);
        image->setFixedSize(static_cast<int>(kImageSide), static_cast<int>(kImageSide));
        m_images.append(image);
        wrap->addWidget(image);
    }
    column->addWidget(gallery);
}
