#include "pages/documents/documents_page.h"

#include "services/artifacts/document_format_detector.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/documents/documents_list_controller.h"
#include "state/domain_services/document_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_filter_bar.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace DocumentsPageParts {

constexpr qint64 kRecentWindowMicros = 604800LL * 1000 * 1000;
constexpr int kSkeletonCards = 6;

struct StatusEntry {
    DocumentStatus status;
    QString label;
    QString iconAsset;
    ElegantTone tone;
};

const QList<StatusEntry>& statusEntries()
{
    static const QList<StatusEntry> entries{
        {DocumentStatus::ready, u"Ready"_s, u"assets/icons/check.svg"_s, ElegantTone::success},
        {DocumentStatus::processing, u"Processing"_s, u"assets/icons/activity.svg"_s,
         ElegantTone::info},
        {DocumentStatus::failed, u"Failed"_s, u"assets/icons/alerts.svg"_s, ElegantTone::critical},
        {DocumentStatus::queued, u"Queued"_s, u"assets/icons/pause.svg"_s, ElegantTone::warning},
    };
    return entries;
}

const StatusEntry& entryFor(DocumentStatus status)
{
    for (const StatusEntry& entry : statusEntries()) {
        if (entry.status == status) {
            return entry;
        }
    }
    return statusEntries().constLast();
}

bool containsQuery(const std::optional<QString>& text, const QString& query)
{
    return text && text->toLower().contains(query);
}

QWidget* skeletonCard()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ShimmerLoader(std::nullopt, 16, 4));
    layout->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 12, 4));
    layout->addWidget(new ShimmerLoader(240.0, 12, 4));
    auto* row = new QHBoxLayout;
    row->addWidget(new ShimmerLoader(64.0, 20, 10));
    row->addStretch(1);
    row->addWidget(new ShimmerLoader(56.0, 12, 4));
    layout->addLayout(row);
    auto* card = new ElegantCard(column);
    card->setObjectName(u"documentSkeleton"_s);
    return card;
}

} // namespace DocumentsPageParts

using namespace DocumentsPageParts;

const QList<DocumentsPage::FormatEntry>& DocumentsPage::formatEntries()
{
    static const QList<FormatEntry> entries{
        {u"images"_s, u"Images"_s, u"assets/icons/media.svg"_s},
        {u"videos"_s, u"Videos"_s, u"assets/icons/play.svg"_s},
        {u"documents"_s, u"PDF"_s, u"assets/icons/documents.svg"_s},
        {u"data"_s, u"XLS/CSV"_s, u"assets/icons/analytics.svg"_s},
    };
    return entries;
}

DocumentsPage::DocumentsPage(bool recentOnly, ArtifactPanelController* panel,
                             std::unique_ptr<DocumentsListController> list, QWidget* parent)
    : QWidget(parent)
    , m_recentOnly(recentOnly)
    , m_panel(panel)
    , m_list(std::move(list))
    , m_search(new TextController({}, this))
{
    setObjectName(u"DocumentsPage"_s);
    connect(m_search, &TextController::textChanged, this, [this](const QString& text) {
        m_query = text.toLower();
        applyFilters();
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* barRow = new QWidget;
    auto* bar = new QHBoxLayout(barRow);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    auto* search = new PageSearchField(m_search, u"Search documents..."_s);
    search->setObjectName(u"documentsSearch"_s);
    search->setAccessibleName(u"Search documents"_s);
    bar->addWidget(search, 1);
    m_formatPill = new ElegantDropdownButton(formatPillLabel(m_formats));
    m_formatPill->setObjectName(u"documentsFormatFilter"_s);
    m_formatPill->setAccessibleName(u"Format"_s);
    m_formatPill->setPillHeight(PageSearchField::kHeight);
    connect(m_formatPill, &ElegantPressable::tapped, this, &DocumentsPage::openFormatMenu);
    bar->addWidget(m_formatPill);
    m_statusPill = new ElegantDropdownButton(statusPillLabel(m_status));
    m_statusPill->setObjectName(u"documentsStatusFilter"_s);
    m_statusPill->setAccessibleName(u"Status"_s);
    m_statusPill->setPillHeight(PageSearchField::kHeight);
    connect(m_statusPill, &ElegantPressable::tapped, this, &DocumentsPage::openStatusMenu);
    bar->addWidget(m_statusPill);
    column->addWidget(new ElegantFilterBar(barRow));

    auto* content = new QWidget;
    content->setObjectName(u"documentsContent"_s);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(12);
    column->addWidget(content);
    column->addStretch(1);

    ScreenFrame* frame = ScreenFrame::install(
        this, {.title = recentOnly ? u"New Documents"_s : u"Documents"_s,
               .intro =
                   PageIntroCard::Params{
                       .pageId = u"documents"_s,
                       .title = u"Documents"_s,
                       .description = u"Files you've uploaded or I've drafted for you. Search the "
                                      "contents from here."_s,
                       .eyebrow = u"What are your"_s,
                       .example = u"the party manifesto draft, last quarter's P&L spreadsheet, the "
                                  "candidate's CV."_s,
                   },
               .showBack = true,
               .scrollable = true,
               .states = {.content = [body] { return body; }}});
    frame->states()->showContent();

    // The desktop's pull-to-refresh: reload while cards are shown.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] {
        if (!isLoading() && !m_shown.isEmpty()) {
            AsyncErrors::detach(reload());
        }
    });

    // The first load shows its skeleton at once.
    AsyncErrors::detach(reload());
}

DocumentsPage::~DocumentsPage() = default;

bool DocumentsPage::isLoading() const
{
    return m_list->isLoading();
}

QString DocumentsPage::formatPillLabel(const QStringList& keys)
{
    if (keys.isEmpty()) {
        return u"All formats"_s;
    }
    if (keys.size() == 1) {
        for (const FormatEntry& entry : formatEntries()) {
            if (entry.key == keys.first()) {
                return entry.label;
            }
        }
        return u"Format"_s;
    }
    return QString::number(keys.size()) + u" formats"_s;
}

QString DocumentsPage::statusLabel(DocumentStatus status)
{
    return entryFor(status).label;
}

QString DocumentsPage::statusPillLabel(const std::optional<DocumentStatus>& status)
{
    return status ? statusLabel(*status) : u"All statuses"_s;
}

std::optional<DocumentFormat> DocumentsPage::formatFor(const Document& document)
{
    if (const auto byName = DocumentFormatDetector::fromPath(document.fileName())) {
        return byName;
    }
    const QString mime = document.mimeType().value_or(QString()).toLower();
    if (mime == u"text/csv"_s || mime == u"application/csv"_s) {
        return DocumentFormat::csv;
    }
    if (mime == u"text/markdown"_s || mime == u"text/x-markdown"_s || mime == u"text/plain"_s) {
        return DocumentFormat::markdown;
    }
    if (mime == u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s ||
        mime == u"application/vnd.ms-excel"_s) {
        return DocumentFormat::xlsx;
    }
    return std::nullopt;
}

bool DocumentsPage::isManuscriptStamp(const Document& document)
{
    if (!document.metadata()) {
        return false;
    }
    const nlohmann::ordered_json* value = document.metadata()->find("manuscript");
    return value && value->is_boolean() && value->get<bool>();
}

QList<Document> DocumentsPage::applyFilters(const QList<Document>& documents, bool recentOnly,
                                            const QString& query,
                                            const std::optional<DocumentStatus>& status,
                                            const Timestamp& now)
{
    QList<Document> out;
    const qint64 since = now.toMicrosSinceEpoch() - kRecentWindowMicros;
    for (const Document& document : documents) {
        if (recentOnly && document.createdAt().toMicrosSinceEpoch() <= since) {
            continue;
        }
        if (!query.isEmpty()) {
            const bool tagged =
                std::any_of(document.tags().cbegin(), document.tags().cend(),
                            [&](const QString& tag) { return tag.toLower().contains(query); });
            if (!document.fileName().toLower().contains(query) &&
                !containsQuery(document.description(), query) &&
                !containsQuery(document.summary(), query) && !tagged) {
                continue;
            }
        }
        if (status && document.status() != *status) {
            continue;
        }
        out.append(document);
    }
    return out;
}

void DocumentsPage::applyFilters()
{
    m_shown = applyFilters(m_list->documents(), m_recentOnly, m_query, m_status, Timestamp::now());
    rebuildContent();
}

void DocumentsPage::toggleFormat(const QString& key)
{
    if (m_formats.contains(key)) {
        m_formats.removeAll(key);
    } else {
        m_formats.append(key);
    }
    m_formatPill->setLabel(formatPillLabel(m_formats));
    AsyncErrors::detach(reload());
}

void DocumentsPage::setStatusFilter(const std::optional<DocumentStatus>& status)
{
    m_status = status;
    m_statusPill->setLabel(statusPillLabel(m_status));
    applyFilters();
}

QCoro::Task<void> DocumentsPage::reload()
{
    QCoro::Task<bool> loading = m_list->reload(m_formats);
    rebuildContent();
    if (!co_await std::move(loading)) {
        co_return;
    }
    applyFilters();
}

QCoro::Task<void> DocumentsPage::openDocument(Document document)
{
    const std::optional<DocumentFormat> format = formatFor(document);
    if (!format) {
        showInfo(this, u"Document: "_s + document.fileName());
        co_return;
    }
    QPointer<DocumentsPage> self(this);
    QPointer<ArtifactPanelController> panel = m_panel;
    if (!panel) {
        co_return;
    }
    try {
        panel->beginLoading(document.fileName());
        const DocumentService service;
        const QString listedId = document.id();
        const std::optional<Document> fresh = co_await service.getDocumentById(listedId);
        if (!self || !panel) {
            co_return;
        }
        if (!fresh || !fresh->documentUrl() || fresh->documentUrl()->isEmpty()) {
            panel->cancelLoading(u"This document is still processing. Try again in a moment."_s);
            co_return;
        }
        const QString id = fresh->id().isEmpty() ? document.id() : fresh->id();
        const QString title = fresh->fileName().isEmpty() ? document.fileName() : fresh->fileName();
        ArtifactOpenOptions options;
        options.backendArtifactId = id;
        if (fresh->canSave()) {
            options.saveUrl = u"/documents/"_s + id + u"/content"_s;
        }
        options.contentHash = fresh->contentHash();
        const bool manuscript = isManuscriptStamp(*fresh);
        const QString url = *fresh->documentUrl();
        co_await panel->openFromUrl(url, title, format, options);
        if (!self || !panel) {
            co_return;
        }
        const std::optional<OpenArtifact>& open = panel->openRecord();
        if (open && open->backendArtifactId == id) {
            if (auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(open->buffer)) {
                buffer->markManuscript(manuscript);
            }
        }
    } catch (const std::exception& error) {
        // An open that failed has ended the load with its own text (a refused address says
        // why); only a failure before it leaves the panel loading.
        if (self && panel && panel->isLoading()) {
            panel->cancelLoading(friendlyErrorMessage(error));
        }
    }
}

void DocumentsPage::openFormatMenu()
{
    QList<ElegantPopupItem> items;
    for (const FormatEntry& entry : formatEntries()) {
        ElegantPopupItem item;
        item.value = entry.key;
        item.label = entry.label;
        item.iconAsset = entry.iconAsset;
        item.selected = m_formats.contains(entry.key);
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 200;
    options.dismissOnSelect = false;
    options.multiSelect = true;
    showElegantPopup(
        m_formatPill, items, this,
        [this](const QVariant& value) { toggleFormat(value.toString()); }, options);
}

void DocumentsPage::openStatusMenu()
{
    QList<ElegantPopupItem> items;
    ElegantPopupItem all;
    all.value = QString();
    all.label = u"All statuses"_s;
    all.iconAsset = u"assets/icons/filter.svg"_s;
    all.selected = !m_status;
    items.append(all);
    for (const StatusEntry& entry : statusEntries()) {
        ElegantPopupItem item;
        item.value = static_cast<int>(entry.status);
        item.label = entry.label;
        item.iconAsset = entry.iconAsset;
        item.selected = m_status == entry.status;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 200;
    showElegantPopup(
        m_statusPill, items, this,
        [this](const QVariant& value) {
            if (value.typeId() == QMetaType::QString) {
                setStatusFilter(std::nullopt);
            } else {
                setStatusFilter(static_cast<DocumentStatus>(value.toInt()));
            }
        },
        options);
}

void DocumentsPage::rebuildContent()
{
    while (QLayoutItem* item = m_content->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
            widget->hide();
        }
        delete item;
    }
    if (isLoading()) {
        for (int i = 0; i < kSkeletonCards; ++i) {
            m_content->addWidget(skeletonCard());
        }
        return;
    }
    if (m_shown.isEmpty()) {
        ElegantEmptyState::Options empty;
        empty.icon = AppIcons::fileText;
        if (!m_query.isEmpty()) {
            empty.title = u"No documents found"_s;
            empty.message = u"Try adjusting your search terms or filters."_s;
        } else {
            empty.title = u"No documents yet"_s;
            empty.message = u"Upload a document to get started."_s;
        }
        auto* state = new ElegantEmptyState(empty);
        state->setObjectName(u"documentsEmpty"_s);
        m_content->addWidget(state);
        return;
    }
    for (const Document& document : m_shown) {
        m_content->addWidget(buildCard(document));
    }
}

QWidget* DocumentsPage::buildCard(const Document& document)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* name =
        new StyledTextLabel(document.fileName(), TextStyles::rowHeading, &AppTheme::txtPrimary);
    name->setWordWrap(false);
    first->addWidget(name, 1);
    if (formatFor(document)) {
        auto* open = new LineIconView(AppIcons::externalLink, 16, &AppTheme::txtSecondary);
        open->setObjectName(u"documentOpenIcon"_s);
        open->setToolTip(u"Open document"_s);
        DelayedTooltip::install(open, 400);
        first->addWidget(open);
    }
    const StatusEntry& status = entryFor(document.status());
    auto* badge = new ElegantToneChip(status.label.toUpper(), status.tone);
    badge->setObjectName(u"documentStatus"_s);
    first->addWidget(badge);
    column->addLayout(first);

    if ((document.description() && !document.description()->isEmpty()) ||
        (document.summary() && !document.summary()->isEmpty())) {
        column->addWidget(new ClampedTextLabel(
            document.descriptionPreview(), TextStyles::readingText, &AppTheme::txtSecondary, 2));
    }

    auto* meta = new QHBoxLayout;
    meta->setSpacing(6);
    for (int i = 0; i < std::min<qsizetype>(3, document.tags().size()); ++i) {
        meta->addWidget(new ElegantToneChip(document.tags().at(i), ElegantTone::info));
    }
    meta->addStretch(1);
    auto* when = new QVBoxLayout;
    when->setSpacing(2);
    if (document.size()) {
        auto* size = new StyledTextLabel(document.formattedSize(), TextStyles::caption,
                                         &AppTheme::txtTertiary);
        size->setAlignment(Qt::AlignRight);
        when->addWidget(size);
    }
    auto* created = new StyledTextLabel(document.formattedCreatedAt(), TextStyles::caption,
                                        &AppTheme::txtTertiary);
    created->setAlignment(Qt::AlignRight);
    when->addWidget(created);
    meta->addLayout(when);
    column->addLayout(meta);

    if (document.status() == DocumentStatus::failed && document.error() &&
        !document.error()->isEmpty()) {
        auto* errorRow = new QWidget;
        auto* row = new QHBoxLayout(errorRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        const auto critical = [](const QWidget*) {
            return elegantToneColor(ElegantTone::critical);
        };
        row->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 16, critical));
        row->addWidget(new ClampedTextLabel(*document.error(), TextStyles::caption, critical, 2),
                       1);
        auto* box = new ElegantCard(errorRow);
        box->setObjectName(u"documentError"_s);
        box->setAccent(elegantToneColor(ElegantTone::critical));
        column->addWidget(box);
    }

    auto* card = new ElegantCard(inner);
    auto* tap = new InkTapSurface;
    tap->setObjectName(u"documentCard"_s);
    tap->setAccessibleName(document.fileName());
    tap->setRadius(CornerRadii::all(ElegantCard::kDefaultRadius));
    auto* tapLayout = new QVBoxLayout(tap);
    tapLayout->setContentsMargins(0, 0, 0, 0);
    tapLayout->addWidget(card);
    QPointer<DocumentsPage> self(this);
    tap->setOnTap([self, document] {
        if (self) {
            AsyncErrors::detach(self->openDocument(document));
        }
    });
    return tap;
}
