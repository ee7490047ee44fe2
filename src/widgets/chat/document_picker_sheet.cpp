#include "widgets/chat/document_picker_sheet.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/picker_divider.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/settled.h"
#include "widgets/chat/document_filter_chip.h"
#include "widgets/chat/document_picker_row.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <exception>
#include <memory>

namespace {

struct KindFilter {
    const char* label;
    const char* kind;
};

constexpr KindFilter kFilters[] = {{"Markdown", "markdown"}, {"CSV", "csv"}, {"Excel", "xlsx"}};

} // namespace

DocumentPickerSheet::DocumentPickerSheet(QWidget* parent)
    : BarrierSurface(&KeldTokens::pickerScrim, parent)
{
    setObjectName(QStringLiteral("DocumentPickerSheet"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new StyledTextLabel(tr("Bring a document into this conversation"),
                                          AppTheme::headlineSmall,
                                          [](const QWidget* c) { return AppTheme::txtPrimary(c); }),
                      1, Qt::AlignVCenter);
    auto* closeButton =
        new TopBarIconButton(AppIcons::close, tr("Close"), this, [this] { close(); });
    closeButton->setObjectName(QStringLiteral("DocumentPickerClose"));
    header->addWidget(closeButton, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(12);

    m_search = new ElegantTextField;
    m_search->setObjectName(QStringLiteral("DocumentPickerSearch"));
    m_search->setHintText(tr("Search documents"));
    m_search->setAccessibleName(tr("Search documents"));
    m_search->setPrefix(new LineIconView(
        AppIcons::search, 16, [](const QWidget* c) { return AppTheme::txtTertiary(c); }));
    m_search->setAutofocus(true);
    connect(m_search, &ElegantTextField::textEdited, this,
            [this](const QString& text) { setSearchText(text); });
    column->addWidget(m_search);
    column->addSpacing(10);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const KindFilter& filter : kFilters) {
        const QString kind = QString::fromLatin1(filter.kind);
        auto* chip = new DocumentFilterChip(QString::fromLatin1(filter.label), false,
                                            [this, kind] { toggleKind(kind); });
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    column->addSpacing(12);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("DocumentPickerList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(m_scroll);
    column->addWidget(m_scroll, 1);

    m_card = new ElegantCard(content, this);
    m_card->setObjectName(QStringLiteral("DocumentPickerCard"));
    m_card->setElevation(ElegantElevation::lifted);
    m_card->setPadding(QMarginsF(20, 18, 20, 16));
    m_card->setRadius(10);

    rebuildList();
    AsyncErrors::detach(load());
}

DocumentPickerSheet::~DocumentPickerSheet() = default;

QCoro::Task<void> DocumentPickerSheet::show(QWidget* context,
                                            std::function<void(const BoundArtifact&)> onPicked)
{
    auto* sheet = new DocumentPickerSheet;
    auto picked = std::make_shared<std::optional<BoundArtifact>>();
    sheet->setOnChosen([picked](const BoundArtifact& artifact) { *picked = artifact; });
    const ElegantRoute::Options options;
    ElegantRoute* route = ElegantRoute::open(context, sheet, options);
    if (!route) {
        co_return;
    }
    QCoro::Task<std::optional<QVariant>> ended = route->result();
    co_await std::move(ended);
    // Closed by now: the choice is handed on after the dialog has gone.
    if (picked->has_value() && onPicked) {
        onPicked(**picked);
    }
}

std::optional<QString> DocumentPickerSheet::kindOf(const Document& document)
{
    const QString name = document.fileName().toLower();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString extension = name.mid(dot + 1);
        if (extension == u"md" || extension == u"markdown" || extension == u"txt" ||
            extension == u"text") {
            return QStringLiteral("markdown");
        }
        if (extension == u"csv") {
            return QStringLiteral("csv");
        }
        if (extension == u"xlsx") {
            return QStringLiteral("xlsx");
        }
    }
    const QString mime = document.mimeType().value_or(QString()).toLower();
    if (mime == u"text/csv" || mime == u"application/csv") {
        return QStringLiteral("csv");
    }
    if (mime == u"text/markdown" || mime == u"text/x-markdown" || mime == u"text/plain") {
        return QStringLiteral("markdown");
    }
    if (mime == u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" ||
        mime == u"application/vnd.ms-excel") {
        return QStringLiteral("xlsx");
    }
    return std::nullopt;
}

QList<DocumentPickerSheet::Entry>
DocumentPickerSheet::visibleEntries(const QList<Document>& documents, const QString& search,
                                    const QSet<QString>& selectedKinds)
{
    const QString needle = search.trimmed().toLower();
    QList<Entry> entries;
    for (const Document& document : documents) {
        const std::optional<QString> kind = kindOf(document);
        if (!kind || (!selectedKinds.isEmpty() && !selectedKinds.contains(*kind))) {
            continue;
        }
        if (!needle.isEmpty() && !document.fileName().contains(needle, Qt::CaseInsensitive) &&
            !document.summary().value_or(QString()).contains(needle, Qt::CaseInsensitive)) {
            continue;
        }
        entries.append(Entry{document, *kind});
    }
    return entries;
}

BoundArtifact DocumentPickerSheet::artifactFor(const Entry& entry)
{
    return BoundArtifact({.artifactId = entry.document.id(),
                          .kind = entry.kind,
                          .fileName = entry.document.fileName(),
                          .role = BoundArtifactRole::Referenced,
                          .downloadUrl = entry.document.documentUrl()});
}

void DocumentPickerSheet::setOnChosen(std::function<void(const BoundArtifact&)> onChosen)
{
    m_onChosen = std::move(onChosen);
}

void DocumentPickerSheet::setSearchText(const QString& text)
{
    if (m_search->text() != text) {
        m_search->setText(text);
    }
    if (m_searchText == text) {
        return;
    }
    m_searchText = text;
    rebuildList();
}

void DocumentPickerSheet::toggleKind(const QString& kind)
{
    if (!m_selected.remove(kind)) {
        m_selected.insert(kind);
    }
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips.at(i)->setSelected(m_selected.contains(QString::fromLatin1(kFilters[i].kind)));
    }
    rebuildList();
}

QCoro::Task<void> DocumentPickerSheet::load()
{
    const QPointer<DocumentPickerSheet> self(this);
    const DocumentService service = m_service;
    QStringList formats;
    formats << QStringLiteral("documents") << QStringLiteral("data");
    PaginationParams page;
    page.page = 1;
    page.limit = kPageLimit;
    auto loading = settle([&] { return service.getAvailableDocuments(formats, page); });
    auto loaded = co_await std::move(loading);
    if (!self) {
        co_return;
    }
    m_loading = false;
    if (loaded.failure) {
        m_error = AsyncErrors::describe(loaded.failure);
    } else {
        m_documents = std::move(*loaded.value);
    }
    rebuildList();
}

void DocumentPickerSheet::failLoadForTest(const QString& text)
{
    m_loading = false;
    m_error = text;
    rebuildList();
}

QWidget* DocumentPickerSheet::makeMessage(const QStringList& lines, bool warning)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(4);
    column->addStretch(1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool first = i == 0;
        auto* label = new StyledTextLabel(
            lines.at(i), first ? AppTheme::labelMedium : AppTheme::caption,
            [warning, first](const QWidget* c) {
                if (warning) {
                    return AppTheme::warningClr(c);
                }
                return first ? AppTheme::txtSecondary(c) : AppTheme::txtTertiary(c);
            });
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
    }
    column->addStretch(2);
    m_messageLines = lines;
    return box;
}

void DocumentPickerSheet::rebuildList()
{
    m_rows.clear();
    m_messageLines.clear();
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("DocumentPickerListArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_loading) {
        m_view = View::loading;
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        spinner->setAccessibleName(tr("Loading documents"));
        column->addSpacing(32);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        column->addStretch(1);
    } else if (m_error) {
        m_view = View::error;
        column->addWidget(makeMessage({tr("Could not load documents."), *m_error}, true));
    } else {
        const QList<Entry> entries = visibleEntries(m_documents, m_searchText, m_selected);
        if (entries.isEmpty()) {
            const bool filtered = !m_searchText.isEmpty() || !m_selected.isEmpty();
            m_view = filtered ? View::noMatches : View::empty;
            column->addWidget(filtered
                                  ? makeMessage({tr("No matches.")}, false)
                                  : makeMessage({tr("No supported documents in your library yet."),
                                                 tr("Upload a CSV, Markdown, or Excel file via the "
                                                    "Documents page.")},
                                                false));
        } else {
            m_view = View::list;
            for (qsizetype i = 0; i < entries.size(); ++i) {
                if (i > 0) {
                    column->addWidget(new PickerDivider);
                }
                const Entry entry = entries.at(i);
                auto* row = new DocumentPickerRow(entry.document, entry.kind,
                                                  [this, entry] { choose(entry); });
                column->addWidget(row);
                m_rows.append(row);
            }
            column->addStretch(1);
        }
    }
    // Replaces (and deletes) the previous area; setWidget turns the fill on, the card shows
    // through instead.
    m_scroll->setWidget(area);
    m_scroll->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    Q_EMIT listRebuilt();
}

void DocumentPickerSheet::choose(const Entry& entry)
{
    const BoundArtifact artifact = artifactFor(entry);
    if (m_onChosen) {
        m_onChosen(artifact);
    }
    close();
}

void DocumentPickerSheet::close()
{
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QVariant(true));
    }
}

QRect DocumentPickerSheet::cardRect() const
{
    return m_card->geometry();
}

void DocumentPickerSheet::showEvent(QShowEvent* event)
{
    BarrierSurface::showEvent(event);
    // Typing starts the search at once.
    QMetaObject::invokeMethod(
        this, [this] { m_search->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void DocumentPickerSheet::place()
{
    const int side = ZoomScope::pxi(this, kSideInset);
    const int vertical = ZoomScope::pxi(this, kVerticalInset);
    const int w = std::clamp(width() - 2 * side, 0, ZoomScope::pxi(this, kMaxWidth));
    const int h = std::clamp(height() - 2 * vertical, 0, ZoomScope::pxi(this, kMaxHeight));
    m_card->setGeometry(centredBox(w, h));
}
