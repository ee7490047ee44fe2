#include "widgets/chat/message_attachments_view.h"

#include "services/artifacts/document_format_detector.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/external_link_policy.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/chat/chat_text_label.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/link_card_actions.h"
#include "widgets/remote_image_view.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kRowIconSize = 24;
constexpr int kTileIconSize = 28;
constexpr double kImageRadius = 12;

QColor cardColor(const QWidget* context)
{
    return AppTheme::bgCard(context);
}

// The glyph and, optionally, the upper-cased extension below it: a tile's content, and what an
// image shows when it has no picture.
class IconTileContent final : public QWidget {
public:
    IconTileContent(const Attachment& attachment, int iconSize, bool withExtension,
                    QWidget* parent = nullptr)
        : QWidget(parent)
        , m_attachment(attachment)
        , m_iconSize(iconSize)
        , m_withExtension(withExtension)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("attachmentIconTile"));
    }

    [[nodiscard]] QString extensionText() const { return m_attachment.extension().toUpper(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = MessageAttachmentsView::documentColor(this, m_attachment);
        QFont font = AppTheme::caption.font();
        font.setPixelSize(10);
        font.setBold(true);
        const int textHeight = m_withExtension ? QFontMetrics(font).height() + 2 : 0;
        const double top = (height() - m_iconSize - textHeight) / 2.0;
        AppIcons::paint(painter, QRectF((width() - m_iconSize) / 2.0, top, m_iconSize, m_iconSize),
                        MessageAttachmentsView::documentIcon(m_attachment), color);
        if (m_withExtension) {
            painter.setFont(font);
            painter.setPen(AppTheme::txtSecondary(this));
            painter.drawText(QRectF(2, top + m_iconSize + 2, width() - 4, textHeight),
                             Qt::AlignHCenter | Qt::AlignTop, extensionText());
        }
    }

private:
    Attachment m_attachment;
    int m_iconSize;
    bool m_withExtension;
};

// One attachment's clickable surface: a click, Enter or Space opens it.
class AttachmentItem : public QWidget {
public:
    AttachmentItem(const Attachment& attachment, MessageAttachmentsView::Host host, QWidget* parent)
        : QWidget(parent)
        , m_attachment(attachment)
        , m_host(std::move(host))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(attachment.fileName());
        setToolTip(attachment.fileName());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            open();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            open();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintFocus(QPainter& painter, double radius)
    {
        if (hasFocus()) {
            painter.setPen(QPen(AppTheme::tokens(this).focusRing, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
        }
    }

    const Attachment m_attachment;

private:
    void open() { MessageAttachmentsView::openAttachment(this, m_attachment, m_host); }

    MessageAttachmentsView::Host m_host;
};

// The picture of an attachment, cropped to fill and clipped to rounded corners: the local file
// when it is on this machine and decodes, else the address; without either, or when loading
// fails, the glyph tile.
class AttachmentImage final : public AttachmentItem {
public:
    AttachmentImage(const Attachment& attachment, MessageAttachmentsView::Host host, QSize box,
                    bool withExtension, QWidget* parent)
        : AttachmentItem(attachment, std::move(host), parent)
    {
        setObjectName(QStringLiteral("attachmentImage"));
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        if (attachment.localPath() && QFileInfo::exists(*attachment.localPath())) {
            m_local = QImage(*attachment.localPath());
        }
        if (!m_local.isNull()) {
            // One image keeps its shape within the box; a tile fills it.
            setFixedSize(withExtension ? box : m_local.size().scaled(box, Qt::KeepAspectRatio));
            return;
        }
        setFixedSize(box);
        const int iconSize = withExtension ? kTileIconSize : kRowIconSize;
        if (!attachment.url() || attachment.url()->trimmed().isEmpty()) {
            stack->addWidget(new IconTileContent(attachment, iconSize, withExtension));
            return;
        }
        m_remote = new RemoteImageView(*attachment.url(), kImageRadius, false, false);
        m_remote->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(m_remote);
        auto* spinner = new IndeterminateSpinner(24, 2, m_remote);
        spinner->setObjectName(QStringLiteral("attachmentImageProgress"));
        spinner->setGeometry((box.width() - 24) / 2, (box.height() - 24) / 2, 24, 24);
        connect(m_remote, &RemoteImageView::settled, this,
                [this, spinner, stack, attachment, iconSize, withExtension](bool loaded) {
                    spinner->hide();
                    if (!loaded) {
                        m_remote->hide();
                        stack->addWidget(new IconTileContent(attachment, iconSize, withExtension));
                    }
                });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kImageRadius, kImageRadius);
        if (!m_local.isNull()) {
            painter.setClipPath(clip);
            const QSizeF scaled =
                QSizeF(m_local.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRectF source((scaled.width() - width()) / 2 * m_local.width() / scaled.width(),
                                (scaled.height() - height()) / 2 * m_local.height() /
                                    scaled.height(),
                                width() * m_local.width() / scaled.width(),
                                height() * m_local.height() / scaled.height());
            painter.drawImage(QRectF(rect()), m_local, source);
            painter.setClipping(false);
        } else if (!m_remote || !m_remote->hasImage()) {
            painter.fillPath(clip, AppTheme::warmSurfaceMutedClr(this));
        }
        paintFocus(painter, kImageRadius);
    }

private:
    QImage m_local;
    RemoteImageView* m_remote = nullptr;
};

// A single non-image attachment: glyph, then the name over the size, on a card.
class DocumentRow final : public AttachmentItem {
public:
    DocumentRow(const Attachment& attachment, MessageAttachmentsView::Host host, QWidget* parent)
        : AttachmentItem(attachment, std::move(host), parent)
    {
        setObjectName(QStringLiteral("attachmentDocumentRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 14, 10);
        row->setSpacing(10);
        auto* icon = new IconTileContent(attachment, kRowIconSize, false);
        icon->setFixedSize(kRowIconSize, kRowIconSize);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_name = new ChatTextLabel(QString(), AppTheme::txtPrimary);
        m_name->setObjectName(QStringLiteral("attachmentName"));
        m_name->setFont(AppTheme::labelMedium.font());
        m_name->setMinimumWidth(40);
        m_name->setMaximumWidth(220);
        auto* size = new ChatTextLabel(attachment.formattedSize(), AppTheme::txtSecondary);
        size->setObjectName(QStringLiteral("attachmentSize"));
        size->setFont(AppTheme::caption.font());
        texts->addWidget(m_name);
        texts->addWidget(size);
        row->addLayout(texts, 1);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        AttachmentItem::resizeEvent(event);
        elide();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
        painter.setBrush(cardColor(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        paintFocus(painter, 12);
    }

private:
    void elide()
    {
        const int room = std::max(40, m_name->width());
        m_name->setText(
            QFontMetrics(m_name->font()).elidedText(m_attachment.fileName(), Qt::ElideRight, room));
    }

    QLabel* m_name = nullptr;
};

// A tile of several attachments: the picture, or the glyph over the extension.
class MessageAttachmentTile final : public AttachmentItem {
public:
    MessageAttachmentTile(const Attachment& attachment, MessageAttachmentsView::Host host,
                          QWidget* parent)
        : AttachmentItem(attachment, host, parent)
    {
        setObjectName(QStringLiteral("attachmentTile"));
        setFixedSize(MessageAttachmentsView::kTileSize, MessageAttachmentsView::kTileSize);
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        if (attachment.fileType() == AttachmentFileType::Image) {
            auto* image = new AttachmentImage(attachment, host, size(), true, this);
            image->setFocusPolicy(Qt::NoFocus);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            stack->addWidget(image);
        } else {
            stack->addWidget(new IconTileContent(attachment, kTileIconSize, true));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
        painter.setBrush(cardColor(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kImageRadius,
                                kImageRadius);
        paintFocus(painter, kImageRadius);
    }
};

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool tryOpenInPanel(QWidget* context, const Attachment& attachment,
                    const MessageAttachmentsView::Host& host)
{
    const ChatLinkEnvironment& environment = ChatLinkEnvironment::current();
    if (!environment.isExpanded || !environment.isExpanded(context)) {
        return false;
    }
    const std::optional<DocumentFormat> format =
        DocumentFormatDetector::fromPath(attachment.fileName());
    if (!format) {
        return false;
    }
    const QString url = attachment.url()->trimmed();
    // The panel fetches what it is given: web addresses only.
    if (!ChatLinkEnvironment::isPanelUrl(QUrl(url, QUrl::StrictMode))) {
        return false;
    }
    ArtifactPanelController* panel =
        host.panel ? host.panel.data() : (environment.panel ? environment.panel() : nullptr);
    if (!panel) {
        return false;
    }
    AsyncErrors::detach(
        [](QPointer<QWidget> context, QPointer<ArtifactPanelController> panel, QString url,
           QString title, DocumentFormat format, ArtifactPanelController::OpenOptions options)
            -> QCoro::Task<void> {
            auto opening =
                settle([&] { return panel->openFromUrl(url, title, format, std::move(options)); });
            const std::exception_ptr failure = (co_await std::move(opening)).failure;
            if (!failure) {
                co_return;
            }
            // The query may carry a signature: it never reaches the log.
            const QString shown =
                QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
            qCWarning(lcUi).noquote()
                << QStringLiteral("[DocPanel] attachment openFromUrl failed for ") + shown +
                       QStringLiteral(": ") + AsyncErrors::describeWithType(failure) +
                       QStringLiteral("\n(no stack trace)");
            if (context && context->isVisible()) {
                showError(context, QStringLiteral("Could not open attachment"),
                          friendlyErrorMessage(failure));
            }
        }(QPointer<QWidget>(context), QPointer<ArtifactPanelController>(panel), url,
            attachment.fileName(), *format,
            ArtifactPanelController::OpenOptions{
                .backendArtifactId =
                    attachment.id().isEmpty() ? std::nullopt : std::optional(attachment.id()),
                .openedFromConversationId = host.hostConversationId}));
    return true;
}

} // namespace

MessageAttachmentsView::MessageAttachmentsView(QList<Attachment> attachments, Host host,
                                               QWidget* parent)
    : QWidget(parent)
    , m_attachments(std::move(attachments))
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("messageAttachments"));
    if (m_attachments.size() == 1) {
        const Attachment& only = m_attachments.first();
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* item = only.fileType() == AttachmentFileType::Image
                            ? static_cast<QWidget*>(new AttachmentImage(
                                  only, m_host, QSize(kMaxImageSide, kMaxImageSide), false, this))
                            : new DocumentRow(only, m_host, this);
        layout->addWidget(item, 0, Qt::AlignRight);
        m_items.append(item);
        return;
    }
    for (const Attachment& attachment : m_attachments) {
        m_items.append(new MessageAttachmentTile(attachment, m_host, this));
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QColor MessageAttachmentsView::documentColor(const QWidget* context, const Attachment& attachment)
{
    const KeldTokens& tokens = AppTheme::tokens(context);
    switch (attachment.fileType()) {
    case AttachmentFileType::Image:
        return tokens.documentImageMark;
    case AttachmentFileType::Video:
        return tokens.documentVideoMark;
    case AttachmentFileType::Audio:
        return tokens.documentAudioMark;
    case AttachmentFileType::Document:
        break;
    }
    const QString extension = attachment.extension();
    if (extension == QLatin1String("pdf")) {
        return tokens.documentPdfMark;
    }
    if (extension == QLatin1String("doc") || extension == QLatin1String("docx")) {
        return tokens.documentWordMark;
    }
    if (extension == QLatin1String("xls") || extension == QLatin1String("xlsx")) {
        return tokens.documentSheetMark;
    }
    if (extension == QLatin1String("ppt") || extension == QLatin1String("pptx")) {
        return tokens.documentSlidesMark;
    }
    return AppTheme::warmTextMutedClr(context);
}

AppIcon MessageAttachmentsView::documentIcon(const Attachment& attachment)
{
    switch (attachment.fileType()) {
    case AttachmentFileType::Image:
        return AppIcons::image;
    case AttachmentFileType::Video:
        return AppIcon{0xE1A5, "video"};
    case AttachmentFileType::Audio:
        return AppIcon{0xE122, "music"};
    case AttachmentFileType::Document:
        break;
    }
    const QString extension = attachment.extension();
    if (extension == QLatin1String("pdf") || extension == QLatin1String("doc") ||
        extension == QLatin1String("docx")) {
        return AppIcons::fileText;
    }
    if (extension == QLatin1String("xls") || extension == QLatin1String("xlsx")) {
        return AppIcon{0xE326, "file-spreadsheet"};
    }
    if (extension == QLatin1String("ppt") || extension == QLatin1String("pptx")) {
        return AppIcon{0xE4AE, "presentation"};
    }
    return AppIcons::file;
}

MessageAttachmentsView::OpenRoute
MessageAttachmentsView::openAttachment(QWidget* context, const Attachment& attachment,
                                       const Host& host)
{
    if (!attachment.url() || attachment.url()->trimmed().isEmpty()) {
        return OpenRoute::none;
    }
    if (tryOpenInPanel(context, attachment, host)) {
        return OpenRoute::panel;
    }
    const QString url = attachment.url()->trimmed();
    const QUrl parsed(url, QUrl::StrictMode);
    // Only web addresses leave the application: a file: or custom-scheme address in an
    // attachment record never reaches the platform.
    if (!ExternalLinkPolicy::checkAndLog(url, QStringLiteral("Attachment"))) {
        return OpenRoute::none;
    }
    if (!isWebAddress(parsed)) {
        qCWarning(lcUi, "[Attachment] refused to open a link with the scheme \"%s\"",
                  qPrintable(parsed.scheme().left(32)));
        return OpenRoute::none;
    }
    const ChatLinkEnvironment& environment = ChatLinkEnvironment::current();
    bool launched = false;
    LinkCardActions::guarded(QStringLiteral("[Attachment] launch failed: "),
                             [&] { launched = environment.launch && environment.launch(parsed); });
    return launched ? OpenRoute::external : OpenRoute::none;
}

int MessageAttachmentsView::heightForWidth(int width) const
{
    if (!tiled()) {
        return sizeHint().height();
    }
    const int perRow = std::max(1, (width + kTileGap) / (kTileSize + kTileGap));
    const int rows = (int(m_items.size()) + perRow - 1) / perRow;
    return rows * kTileSize + std::max(0, rows - 1) * kTileGap;
}

QSize MessageAttachmentsView::sizeHint() const
{
    if (!tiled()) {
        return layout() ? layout()->sizeHint() : QSize();
    }
    const int count = std::min<int>(int(m_items.size()), 4);
    const int width = count * kTileSize + (count - 1) * kTileGap;
    return {width, heightForWidth(width)};
}

void MessageAttachmentsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (tiled()) {
        placeTiles(width());
    }
}

void MessageAttachmentsView::placeTiles(int width)
{
    // Rows fill from the trailing edge, in reading order.
    const int perRow = std::max(1, (width + kTileGap) / (kTileSize + kTileGap));
    for (int i = 0; i < m_items.size(); ++i) {
        const int row = i / perRow;
        const int inRow = std::min<int>(perRow, int(m_items.size()) - row * perRow);
        const int rowWidth = inRow * kTileSize + (inRow - 1) * kTileGap;
        const int column = i % perRow;
        m_items[i]->move(width - rowWidth + column * (kTileSize + kTileGap),
                         row * (kTileSize + kTileGap));
    }
}
