#include "pages/studio/image_library_picker_dialog.h"

#include "repositories/document_repository.h"
#include "services/studio/image_editor_support.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "widgets/remote_image_view.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr double kPickerMaxSide = 560;
constexpr int kTileSpacing = 12;
constexpr int kTileSide = 112;

// One library image: the picture cropped to the tile, its format badge, a click picks it.
class LibraryThumbnail final : public QWidget {
public:
    LibraryThumbnail(const Document& document, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
        , m_badge(ImageLibraryPickerDialog::formatLabel(document))
    {
        setObjectName(QStringLiteral("imageLibraryTile"));
        setFixedSize(kTileSide, kTileSide);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(document.fileName());
        setToolTip(document.fileName());
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        if (document.documentUrl()) {
            auto* image = new RemoteImageView(*document.documentUrl(), 4, true, false, this);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            stack->addWidget(image);
        } else {
            auto* icon = new LineIconView(
                AppIcons::image, 24, [](const QWidget* w) { return AppTheme::txtTertiary(w); },
                this);
            stack->addWidget(icon, 0, Qt::AlignCenter);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(path, AppTheme::bgSecondary(this));
        if (hasFocus()) {
            p.setPen(QPen(AppTheme::tokens(this).accent, 2));
            p.drawPath(path);
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override { tap(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    void tap()
    {
        if (m_onTap) {
            const auto run = m_onTap;
            run();
        }
    }

    std::function<void()> m_onTap;
    std::optional<QString> m_badge;
};

// The small format badge at a tile's bottom right.
class LibraryFormatBadge final : public QWidget {
public:
    LibraryFormatBadge(const QString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = TextStyles::badgeLabel.font();
        font.setBold(true);
        setFont(font);
        const QFontMetrics metrics(font);
        setFixedSize(metrics.horizontalAdvance(m_text) + 8, metrics.height() + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 3, 3);
        p.fillPath(path, AppTheme::withAlpha(AppTheme::tokens(this).mediaShade.rgba(), 140));
        p.setPen(AppTheme::tokens(this).onMedia);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

ImageLibraryPickerDialog::ImageLibraryPickerDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageLibraryPickerDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(new StyledTextLabel(
                          QStringLiteral("Insert an image"), TextStyles::titleMediumStrong,
                          [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this),
                      1);
    auto* close = new TopBarIconButton(
        AppIcons::close, QStringLiteral("Close"), this,
        [this] { ElegantDialogSurface::popWith(this); }, this);
    close->setObjectName(QStringLiteral("imageLibraryClose"));
    close->setToolTip(QStringLiteral("Close"));
    header->addWidget(close);
    column->addLayout(header);

    auto* states = new QWidget(this);
    m_states = new QStackedLayout(states);
    // 0: listing.
    auto* listing = new QWidget(states);
    auto* listingColumn = new QVBoxLayout(listing);
    auto* spinner = new IndeterminateSpinner(20, 2, listing);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
    listingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    m_states->addWidget(listing);
    // 1: failed.
    auto* failed = new QWidget(states);
    failed->setObjectName(QStringLiteral("imageLibraryFailed"));
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    failedColumn->addWidget(new StyledTextLabel(
                                QStringLiteral("Couldn't load your images."),
                                TextStyles::bodyMedium,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); }, failed),
                            0, Qt::AlignHCenter);
    auto* retry = new TextActionButton(
        QStringLiteral("Try again"), TextStyles::labelLarge,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); },
        [this] { AsyncErrors::detach(load()); }, failed);
    retry->setObjectName(QStringLiteral("imageLibraryRetry"));
    retry->setAccessibleName(QStringLiteral("Try again"));
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_states->addWidget(failed);
    // 2: empty.
    auto* empty = new QWidget(states);
    empty->setObjectName(QStringLiteral("imageLibraryEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addWidget(new StyledTextLabel(
                               QStringLiteral("No images in your library yet."),
                               TextStyles::bodyMedium,
                               [](const QWidget* w) { return AppTheme::txtSecondary(w); }, empty),
                           0, Qt::AlignCenter);
    m_states->addWidget(empty);
    // 3: the grid, scrolled.
    auto* scroll = new QScrollArea(states);
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("imageLibraryGrid"));
    m_grid->setAutoFillBackground(false);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kTileSpacing);
    scroll->setWidget(m_grid);
    m_states->addWidget(scroll);
    column->addWidget(states, 1);

    const int side = kColumns * kTileSide + (kColumns - 1) * kTileSpacing + 32 + 24;
    setMinimumSize(std::min(side, int(kPickerMaxSide)), 360);
    setMaximumSize(int(kPickerMaxSide), int(kPickerMaxSide));
    AsyncErrors::detach(load());
}

std::optional<QString> ImageLibraryPickerDialog::formatLabel(const Document& document)
{
    if (document.mimeType()) {
        const QString mime = document.mimeType()->toLower();
        static const std::array<std::pair<const char*, const char*>, 6> kMime{{
            {"svg", "SVG"},
            {"png", "PNG"},
            {"jpeg", "JPG"},
            {"jpg", "JPG"},
            {"webp", "WEBP"},
            {"gif", "GIF"},
        }};
        for (const auto& [needle, label] : kMime) {
            if (mime.contains(QLatin1String(needle))) {
                return QString::fromLatin1(label);
            }
        }
    }
    if (const auto extension = ImageEditorSupport::fileExtensionLower(document.fileName())) {
        static const std::array<std::pair<const char*, const char*>, 7> kExtensions{{
            {"svg", "SVG"},
            {"png", "PNG"},
            {"jpg", "JPG"},
            {"jpeg", "JPG"},
            {"webp", "WEBP"},
            {"gif", "GIF"},
            {"bmp", "BMP"},
        }};
        for (const auto& [name, label] : kExtensions) {
            if (*extension == QLatin1String(name)) {
                return QString::fromLatin1(label);
            }
        }
    }
    return std::nullopt;
}

namespace {

// The first page of the library's images.
QCoro::Task<QList<Document>> listImages()
{
    const DocumentRepository repository;
    const QStringList formats{QStringLiteral("images")};
    const PaginationParams firstPage{1, ImageLibraryPickerDialog::kPageLimit};
    PaginatedResponse<Document> page =
        co_await repository.getAvailableDocuments(formats, firstPage);
    co_return page.items();
}

} // namespace

QCoro::Task<void> ImageLibraryPickerDialog::load()
{
    m_listFailed = false;
    QCoro::Task<RequestOutcome<QList<Document>>> listing = m_list.run([] { return listImages(); });
    showState();
    const RequestOutcome<QList<Document>> outcome = co_await std::move(listing);
    if (outcome.dropped()) {
        co_return;
    }
    m_listFailed = outcome.failed();
    if (!m_listFailed) {
        m_documents = outcome.value();
    }
    showState();
}

void ImageLibraryPickerDialog::showState()
{
    if (m_list.isPending()) {
        m_states->setCurrentIndex(0);
        return;
    }
    if (m_listFailed) {
        m_states->setCurrentIndex(1);
        return;
    }
    if (m_documents.isEmpty()) {
        m_states->setCurrentIndex(2);
        return;
    }
    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_documents.size(); ++i) {
        const Document document = m_documents.at(i);
        auto* tile = new LibraryThumbnail(
            document, [this, document] { choose(document); }, m_grid);
        if (const auto badge = formatLabel(document)) {
            auto* mark = new LibraryFormatBadge(*badge, tile);
            mark->move(tile->width() - mark->width() - 4, tile->height() - mark->height() - 4);
        }
        grid->addWidget(tile, i / kColumns, i % kColumns);
    }
    grid->setRowStretch(int((m_documents.size() + kColumns - 1) / kColumns), 1);
    m_states->setCurrentIndex(3);
}

void ImageLibraryPickerDialog::choose(const Document& document)
{
    if (m_chosen) {
        *m_chosen = document;
    }
    ElegantDialogSurface::popWith(this, QVariant(true));
}

QCoro::Task<std::optional<Document>> ImageLibraryPickerDialog::pick(QWidget* context)
{
    auto* dialog = new ImageLibraryPickerDialog;
    // The dialog is gone once the route ends: the pick travels in a cell of the caller's.
    auto chosen = std::make_shared<std::optional<Document>>();
    dialog->m_chosen = chosen;
    auto* surface = new ElegantDialogSurface(dialog, kPickerMaxSide);
    ElegantRoute::Options options;
    const std::optional<QVariant> value =
        co_await ElegantDialogSurface::run(context, surface, options);
    if (!value || !value->isValid()) {
        co_return std::nullopt;
    }
    co_return *chosen;
}
