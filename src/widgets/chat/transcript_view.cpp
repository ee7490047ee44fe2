#include "widgets/chat/transcript_view.h"

#include "state/chat/chat_conversation_data_source.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

// A sync at most once per 60 Hz frame: the next one waits until a whole frame has passed since
// the last, so the rows (and a streaming reply) are laid out and repainted at most once a frame.
constexpr int kFrameMs = 17;
constexpr int kEndSlack = 4;

// Calls back on the application's animation tick, the one that also advances every running
// animation (a reply fading in, a shimmer, a scroll): what it changes is painted together with
// their frame instead of in a frame of its own. Runs until stopped.
class TranscriptAnimationTick final : public QAbstractAnimation {
public:
    TranscriptAnimationTick(std::function<void()> onTick, QObject* parent)
        : QAbstractAnimation(parent)
        , m_onTick(std::move(onTick))
    {
    }
    [[nodiscard]] int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override
    {
        // Starting sets the time at once, outside a tick: only the ticks after count.
        if (state() == QAbstractAnimation::Running && m_started) {
            m_onTick();
        }
        m_started = state() == QAbstractAnimation::Running;
    }
    void updateState(QAbstractAnimation::State newState, QAbstractAnimation::State) override
    {
        if (newState != QAbstractAnimation::Running) {
            m_started = false;
        }
    }

private:
    std::function<void()> m_onTick;
    bool m_started = false;
};

bool transcriptSameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

bool transcriptSameMetadata(const std::optional<JsonObject>& a, const std::optional<JsonObject>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return &a->json() == &b->json() || *a == *b;
}

// Calls `line` with the length of every line of `text`, without copying any.
template <typename Line> void transcriptForEachLine(QStringView text, Line line)
{
    qsizetype at = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) {
            line(text.size() - at);
            return;
        }
        line(end - at);
        at = end + 1;
    }
}

// The sum of `cost` (of a line's length) over the lines of `text`. A long text is read only up
// to its last line break within its first kTranscriptSampleChars characters and the rest taken to
// be like that part, so that estimating a long transcript never reads all of it.
constexpr qsizetype kTranscriptSampleChars = 320;
template <typename Cost> int transcriptLines(const QString& text, Cost cost)
{
    int lines = 0;
    if (text.size() <= kTranscriptSampleChars) {
        transcriptForEachLine(text, [&](qsizetype length) { lines += cost(length); });
        return lines;
    }
    const QStringView head = QStringView(text).left(kTranscriptSampleChars);
    qsizetype read = 0;
    for (;;) {
        const qsizetype end = head.indexOf(QLatin1Char('\n'), read);
        if (end < 0) {
            break;
        }
        lines += cost(end - read);
        read = end + 1;
    }
    if (read == 0) {
        // One long line as far as it was read: taken as one line.
        return cost(text.size());
    }
    return int(std::lround(double(lines) * double(text.size()) / double(read)));
}

} // namespace

bool TranscriptView::Signature::sameAs(const Signature& other) const
{
    return cell == other.cell && status == other.status && first == other.first &&
           last == other.last && transcriptSameText(content, other.content) &&
           transcriptSameMetadata(metadata, other.metadata) && key == other.key &&
           statusMessage == other.statusMessage;
}

TranscriptView::TranscriptView(ConversationDataSource* source, Options options, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_source(source)
    , m_options(std::move(options))
{
    if (auto* chat = qobject_cast<ChatConversationDataSource*>(source)) {
        m_chat = chat->chat();
    }
    init();
}

TranscriptView::TranscriptView(ChatController* chat, Options options, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_source(new ChatConversationDataSource(chat, this))
    , m_chat(chat)
    , m_options(std::move(options))
{
    init();
}

void TranscriptView::init()
{
    ThemedScrollBar::install(this);
    setObjectName(QStringLiteral("transcriptView"));
    setAccessibleName(QStringLiteral("Conversation transcript"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    setFocusPolicy(Qt::StrongFocus);
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    m_frame.setInterval(kFrameMs);
    m_estimates.setSingleShot(true);
    m_estimates.setInterval(0);
    connect(&m_estimates, &QTimer::timeout, this, &TranscriptView::estimateRough);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        // A row was painted after this sync was planned (that frame came late): the sync waits a
        // whole frame after the paint, unless the rows would miss a second frame for it.
        if (m_sincePaint.isValid() && m_sincePaint.elapsed() < kFrameMs) {
            if (m_sinceSync.isValid() && m_sinceSync.elapsed() < 2 * kFrameMs) {
                m_frame.start(int(kFrameMs - m_sincePaint.elapsed()));
                return;
            }
            // The rows are being repainted every frame by something else (an animation): the
            // sync joins its next frame rather than adding one between.
            m_tick->start();
            return;
        }
        sync();
    });
    m_tick = new TranscriptAnimationTick(
        [this] {
            m_tick->stop();
            sync();
        },
        this);
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TranscriptView::scrolled);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TranscriptView::scrolled);
    if (m_source) {
        connect(m_source, &ConversationDataSource::changed, this, &TranscriptView::scheduleSync);
    }
    sync();
}

TranscriptView::~TranscriptView()
{
    m_frame.stop();
    m_estimates.stop();
    m_tick->stop();
    for (Row& row : m_rows) {
        releaseRow(row);
    }
    delete m_header.data();
    delete m_footer.data();
}

QString TranscriptView::keyOf(int index) const
{
    return m_options.rowKey ? m_options.rowKey(index) : QString();
}

ChatMessageBubbleBuilder TranscriptView::builder() const
{
    return ChatMessageBubbleBuilder(m_options.config, m_chat, m_options.panel);
}

std::optional<QString> TranscriptView::statusFor(int index, int total) const
{
    // The workflow status belongs to the reply in progress: the last message only.
    if (!m_source || index != total - 1) {
        return std::nullopt;
    }
    return m_source->workflowStatus();
}

int TranscriptView::messageIndexOfRow(int row) const
{
    return row >= 0 && row < int(m_entries.size()) ? m_entries.at(row).messageIndex : -1;
}

TranscriptView::Signature
TranscriptView::signatureOf(int index, int total, const std::optional<QString>& statusMessage) const
{
    Signature signature;
    if (const Message* chat = m_messages.chatMessageAt(index)) {
        // The chat message's own text and metadata: copies share them, so a comparison of an
        // unchanged message reads no characters.
        signature.content = chat->content();
        signature.metadata = chat->metadata();
        signature.status = int(chat->status());
    } else if (const ConversationMessage* message = m_messages.heldAt(index)) {
        signature.content = message->text;
        signature.metadata = message->metadata;
    }
    signature.key = keyOf(index);
    signature.first = index == 0;
    signature.last = index == total - 1;
    signature.statusMessage = statusMessage;
    return signature;
}

TranscriptView::Signature TranscriptView::signatureOf(const HitlInterruptCell& cell)
{
    Signature signature;
    signature.cell = true;
    signature.status = cell.metadata.dimmed ? 1 : 0;
    if (const auto& snapshot = cell.metadata.snapshot) {
        const QChar sep(0x1f);
        signature.key = snapshot->id() + sep + snapshot->status() + sep +
                        (snapshot->inFlight() ? u'1' : u'0') + sep +
                        QString::fromStdString(snapshot->payload().json().dump());
    }
    return signature;
}

void TranscriptView::scheduleSync()
{
    if (m_frame.isActive() || m_tick->state() == QAbstractAnimation::Running) {
        return;
    }
    qint64 since = m_sinceSync.isValid() ? m_sinceSync.elapsed() : kFrameMs;
    if (m_sincePaint.isValid()) {
        since = std::min(since, m_sincePaint.elapsed());
    }
    m_frame.start(int(std::clamp<qint64>(kFrameMs - since, 0, kFrameMs)));
}

void TranscriptView::syncNow()
{
    m_frame.stop();
    m_tick->stop();
    sync();
}

QString TranscriptView::idOf(int entry) const
{
    const TranscriptEntry& at = m_entries.at(entry);
    // Cell ids live apart from message ids: a draft may share its id with a message.
    return at.isCell() ? QStringLiteral("\x1f") + m_cells.at(at.cellIndex).id
                       : m_messages.idAt(at.messageIndex);
}

TranscriptView::Row TranscriptView::newRow(int entry, int width) const
{
    const TranscriptEntry& at = m_entries.at(entry);
    const int total = m_messages.size();
    Row row;
    row.id = idOf(entry);
    row.signature = at.isCell()
                        ? signatureOf(m_cells.at(at.cellIndex))
                        : signatureOf(at.messageIndex, total, statusFor(at.messageIndex, total));
    // A new width estimates every row again in layoutRows().
    row.height = width == m_layoutWidth ? estimateHeight(entry, width) : 0;
    return row;
}

void TranscriptView::refreshRow(Row& row, int entry, const ChatMessageBubbleBuilder& bubbles,
                                int width)
{
    const TranscriptEntry& at = m_entries.at(entry);
    const bool isCell = at.isCell();
    const int i = at.messageIndex;
    const int total = m_messages.size();
    const std::optional<QString> status = isCell ? std::nullopt : statusFor(i, total);
    Signature signature =
        isCell ? signatureOf(m_cells.at(at.cellIndex)) : signatureOf(i, total, status);
    if (signature.sameAs(row.signature)) {
        return;
    }
    const bool rekeyed = signature.key != row.signature.key;
    row.signature = std::move(signature);
    row.heights.clear();
    row.measured = false;
    row.blank = false;
    if (row.view && (rekeyed || isCell)) {
        releaseRow(row);
    }
    if (row.view) {
        const Message* chat = m_messages.chatMessageAt(i);
        if (chat && bubbles.updateMessageBubble(row.view, *chat, i, total, status)) {
            ++m_rowUpdates;
        } else {
            releaseRow(row);
        }
    }
    if (!row.view) {
        row.rough = false;
        row.height = width == m_layoutWidth ? estimateHeight(entry, width) : 0;
    }
}

void TranscriptView::sync()
{
    ++m_syncs;
    m_sinceSync.start();
    // Where the reader is, by row id, before rows move.
    QString anchorId;
    int anchorOffset = 0;
    const int scroll = verticalScrollBar()->value();
    const bool atHead = scroll < rowsTop();
    if (!m_pinned && !m_rows.empty()) {
        const int at = firstRowAt(scroll);
        anchorId = m_rows[size_t(at)].id;
        anchorOffset = scroll - m_tops[size_t(at)];
    }

    ConversationMessageList messages =
        m_source ? m_source->messageList() : ConversationMessageList();
    QList<HitlInterruptCell> cells = m_source ? m_source->hitlCells() : QList<HitlInterruptCell>();
    // The very same messages, no cells before or now and no row keys (which may follow other
    // state): every row but the newest (whose status line may have changed) is as it was, and
    // nothing is read again.
    const bool same = !m_recheckAll && !m_options.rowKey && m_cells.isEmpty() && cells.isEmpty() &&
                      messages.sharesWith(m_messages) && m_rows.size() == size_t(messages.size());
    m_recheckAll = false;
    m_messages = std::move(messages);
    m_cells = std::move(cells);
    const int width = contentWidth();
    const ChatMessageBubbleBuilder bubbles = builder();
    if (same) {
        if (!m_rows.empty()) {
            refreshRow(m_rows.back(), int(m_rows.size()) - 1, bubbles, width);
        }
    } else {
        m_entries = interleaveTranscript(m_messages, m_cells);
        matchRows(bubbles, width);
    }
    recomputeTops();

    int anchor = -1;
    if (!anchorId.isEmpty()) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].id == anchorId) {
                anchor = int(i);
                break;
            }
        }
    }
    if (atHead && anchor == 0) {
        // Reading the head with nothing put before the first row: the head stays in view.
        anchor = -1;
    }
    if (anchor >= 0) {
        m_adjusting = true;
        verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
        verticalScrollBar()->setValue(m_tops[size_t(anchor)] + anchorOffset);
        m_adjusting = false;
        // The same row holds its place while the rows around it are measured.
        m_heldAnchor = anchor;
        m_heldOffset = anchorOffset;
    }
    layoutRows();
    m_heldAnchor = -1;
}

void TranscriptView::matchRows(const ChatMessageBubbleBuilder& bubbles, int width)
{
    const size_t entryCount = size_t(m_entries.size());
    // Rows whose id is still the one at their place keep it, updated in place (a transcript that
    // grew at its end or changed in place, the usual case); the rest are found by id, at the
    // same place first, through an index of the remaining old rows otherwise.
    size_t aligned = 0;
    while (aligned < m_rows.size() && aligned < entryCount &&
           m_rows[aligned].id == idOf(int(aligned))) {
        refreshRow(m_rows[aligned], int(aligned), bubbles, width);
        ++aligned;
    }
    if (aligned == m_rows.size()) {
        m_rows.reserve(entryCount);
        for (size_t e = aligned; e < entryCount; ++e) {
            m_rows.push_back(newRow(int(e), width));
        }
        return;
    }
    QHash<QString, size_t> oldById;
    bool indexed = false;
    std::vector<bool> kept(m_rows.size(), false);
    size_t unmatched = m_rows.size() - aligned;
    const auto oldRowOf = [&](size_t e, const QString& id) -> std::optional<size_t> {
        if (e < m_rows.size() && !kept[e] && m_rows[e].id == id) {
            return e;
        }
        if (unmatched == 0) {
            return std::nullopt;
        }
        if (!indexed) {
            indexed = true;
            oldById.reserve(int(m_rows.size() - aligned));
            for (size_t r = aligned; r < m_rows.size(); ++r) {
                oldById.insert(m_rows[r].id, r);
            }
        }
        const auto found = oldById.constFind(id);
        if (found == oldById.constEnd() || kept[*found]) {
            return std::nullopt;
        }
        return *found;
    };
    std::vector<Row> rest;
    rest.reserve(entryCount - aligned);
    for (size_t e = aligned; e < entryCount; ++e) {
        const QString id = idOf(int(e));
        if (const std::optional<size_t> found = oldRowOf(e, id)) {
            kept[*found] = true;
            --unmatched;
            Row row = std::move(m_rows[*found]);
            m_rows[*found].view = nullptr;
            refreshRow(row, int(e), bubbles, width);
            rest.push_back(std::move(row));
            continue;
        }
        rest.push_back(newRow(int(e), width));
    }
    for (size_t r = aligned; r < m_rows.size(); ++r) {
        if (!kept[r]) {
            releaseRow(m_rows[r]);
        }
    }
    m_rows.resize(aligned);
    m_rows.reserve(entryCount);
    for (Row& row : rest) {
        m_rows.push_back(std::move(row));
    }
}

int TranscriptView::contentWidth() const
{
    int width = viewport()->width() - 2 * m_options.horizontalPadding;
    if (m_options.maxContentWidth > 0) {
        width = std::min(width, m_options.maxContentWidth);
    }
    return std::max(width, 120);
}

int TranscriptView::estimateHeight(int entryIndex, int width) const
{
    const TranscriptEntry& entry = m_entries.at(entryIndex);
    if (entry.isCell()) {
        return m_cells.at(entry.cellIndex).metadata.snapshot ? 160 : 0;
    }
    const Message* chat = m_messages.chatMessageAt(entry.messageIndex);
    if (!chat) {
        const int perLine = std::max(16, (std::min(width - 64, 640) - 32) / 8);
        const int lines =
            transcriptLines(m_messages.textAt(entry.messageIndex), [&](qsizetype length) {
                return std::max<int>(1, int((length + perLine - 1) / perLine));
            });
        return 24 + lines * 22 + 24;
    }
    const Message& message = *chat;
    switch (ChatMessageBubbleBuilder::kindOf(message)) {
    case ChatMessageBubbleBuilder::BubbleKind::progress:
        return 0;
    case ChatMessageBubbleBuilder::BubbleKind::resolvedInterrupt:
        return 48;
    case ChatMessageBubbleBuilder::BubbleKind::user: {
        const int perLine = std::max(16, (std::min(width - 64, 640) - 32) / 8);
        const int lines = transcriptLines(message.content(), [&](qsizetype length) {
            return std::max<int>(1, int((length + perLine - 1) / perLine));
        });
        return 48 + 24 + lines * 22 + 24;
    }
    case ChatMessageBubbleBuilder::BubbleKind::assistant: {
        const int perLine = std::max(16, width / 8);
        const int lines = transcriptLines(message.content(), [&](qsizetype length) {
            return length == 0 ? 0 : int((length + perLine - 1) / perLine) + 1;
        });
        // Rounds are read from the metadata and the reasoning text: a plain reply has none, and
        // is not read for them.
        const bool reasons =
            (message.metadata() || message.reasoning()) && !message.thinkingRounds().isEmpty();
        return 16 + 28 + lines * 24 + (reasons ? 32 : 0);
    }
    default:
        return 200;
    }
}

void TranscriptView::estimateAll(int width, int viewportHeight)
{
    // The row the reader is at, by the tops before the new width.
    int anchor = int(m_rows.size()) - 1;
    if (m_heldAnchor >= 0 && m_heldAnchor < int(m_rows.size())) {
        anchor = m_heldAnchor;
    } else if (!m_pinned && m_tops.size() == m_rows.size() && !m_rows.empty()) {
        anchor = firstRowAt(verticalScrollBar()->value());
    }
    m_layoutWidth = width;
    // Whether a row needs an estimate: not blank, not built and not measured at this width.
    const auto unknown = [&](Row& row) {
        row.rough = false;
        if (row.blank) {
            return false;
        }
        row.measured = false;
        if (row.view) {
            return false;
        }
        const auto cached = row.heights.constFind(width);
        if (cached != row.heights.constEnd()) {
            row.height = *cached;
            return false;
        }
        return true;
    };
    // The rows around the reader's, as far as the first layout may build, are estimated from
    // their text; the others (a long transcript's many) take the mean of those for now, and
    // their own estimates follow after the first frame (estimateRough()).
    const int reach = viewportHeight + 2 * m_options.overscan;
    std::vector<bool> near(m_rows.size(), false);
    int exact = 0;
    qint64 exactHeight = 0;
    const auto around = [&](int from, int step) {
        int covered = 0;
        for (int i = from; i >= 0 && i < int(m_rows.size()) && covered < reach; i += step) {
            Row& row = m_rows[size_t(i)];
            near[size_t(i)] = true;
            if (unknown(row)) {
                row.height = estimateHeight(i, width);
                ++exact;
                exactHeight += row.height;
            }
            covered += row.height;
        }
    };
    around(anchor, 1);
    around(anchor - 1, -1);
    const int mean = exact > 0 ? int(exactHeight / exact) : 120;
    m_roughPending = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!near[i] && unknown(m_rows[i])) {
            m_rows[i].height = mean;
            m_rows[i].rough = true;
            m_roughPending = true;
        }
    }
    recomputeTops();
}

void TranscriptView::estimateRough()
{
    if (!m_roughPending || m_layoutWidth < 0) {
        return;
    }
    // The reader's row keeps its place on screen while the rows around it change height.
    const int scroll = verticalScrollBar()->value();
    if (!m_pinned && !m_rows.empty() && scroll >= rowsTop()) {
        m_heldAnchor = firstRowAt(scroll);
        m_heldOffset = scroll - m_tops[size_t(m_heldAnchor)];
    }
    // A chunk per turn, the rows nearest the end first: a transcript opens there.
    constexpr int kChunk = 1000;
    int done = 0;
    m_roughPending = false;
    for (size_t i = m_rows.size(); i-- > 0;) {
        Row& row = m_rows[i];
        if (!row.rough) {
            continue;
        }
        if (done == kChunk) {
            m_roughPending = true;
            break;
        }
        row.rough = false;
        ++done;
        row.height = estimateHeight(int(i), m_layoutWidth);
    }
    recomputeTops();
    layoutRows();
    m_heldAnchor = -1;
    if (m_roughPending) {
        m_estimates.start();
    }
}

int TranscriptView::roughRowCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.rough; }));
}

void TranscriptView::recomputeTops()
{
    m_tops.resize(m_rows.size());
    int y = rowsTop();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = y;
        y += m_rows[i].height;
    }
}

int TranscriptView::rowTop(int index) const
{
    return index >= 0 && index < int(m_tops.size()) ? m_tops[size_t(index)] : 0;
}

int TranscriptView::contentHeight() const
{
    const int rows = m_rows.empty() ? rowsTop() : m_tops.back() + m_rows.back().height;
    return rows + m_footerHeight + m_options.bottomPadding;
}

int TranscriptView::firstRowAt(int y) const
{
    if (m_tops.empty()) {
        return 0;
    }
    // The last row whose top is at or above y.
    auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    const int index = int(it - m_tops.begin()) - 1;
    return std::clamp(index, 0, int(m_tops.size()) - 1);
}

QWidget* TranscriptView::rowView(int index) const
{
    return index >= 0 && index < int(m_rows.size()) ? m_rows[size_t(index)].view : nullptr;
}

int TranscriptView::builtRowCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.view; }));
}

int TranscriptView::widgetCount() const
{
    return int(viewport()->findChildren<QWidget*>().size());
}

void TranscriptView::adoptExtra(QPointer<QWidget>& slot, QWidget* widget)
{
    if (slot == widget) {
        return;
    }
    if (QWidget* old = slot.data()) {
        slot = nullptr;
        old->removeEventFilter(this);
        if (QWidget* focus = QApplication::focusWidget(); focus && old->isAncestorOf(focus)) {
            focus->clearFocus();
        }
        delete old;
    }
    slot = widget;
    if (widget) {
        // A widget its owner hid on purpose stays hidden.
        const bool shown =
            !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
        widget->setParent(viewport());
        widget->installEventFilter(this);
        widget->setVisible(shown);
    }
    layoutRows();
}

void TranscriptView::setHeader(QWidget* header)
{
    adoptExtra(m_header, header);
}

void TranscriptView::setFooter(QWidget* footer)
{
    adoptExtra(m_footer, footer);
}

void TranscriptView::setBottomPadding(int padding)
{
    padding = std::max(0, padding);
    if (padding == m_options.bottomPadding) {
        return;
    }
    m_options.bottomPadding = padding;
    layoutRows();
}

void TranscriptView::setConfig(const ChatBubbleHostConfig& config)
{
    m_options.config = config;
    rebuildAll();
}

void TranscriptView::rebuildAll()
{
    m_recheckAll = true;
    for (Row& row : m_rows) {
        releaseRow(row);
        row.blank = false;
        row.measured = false;
        row.heights.clear();
    }
    scheduleSync();
}

int TranscriptView::measureExtra(QWidget* widget, int width) const
{
    if (!widget || widget->isHidden()) {
        return 0;
    }
    widget->ensurePolished();
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    if (height < 0) {
        height = widget->sizeHint().height();
    }
    return std::max(0, height);
}

void TranscriptView::buildRow(int index)
{
    Row& row = m_rows[size_t(index)];
    const TranscriptEntry& entry = m_entries.at(index);
    ++m_rowBuilds;
    row.rough = false;
    QWidget* view = nullptr;
    if (entry.isCell()) {
        if (m_options.cellBuilder) {
            view = m_options.cellBuilder(viewport(), m_cells.at(entry.cellIndex));
        }
    } else {
        const int i = entry.messageIndex;
        const int total = m_messages.size();
        const std::optional<QString> status = statusFor(i, total);
        if (m_options.bubbleBuilder) {
            view = m_options.bubbleBuilder(viewport(), m_messages.at(i), i, total, status);
        } else if (const Message* chat = m_messages.chatMessageAt(i)) {
            view = builder().buildMessageBubble(*chat, i, total, status, viewport());
        }
    }
    if (view) {
        view->setParent(viewport());
        row.view = view;
    } else {
        // Nothing to show: a row of no height that is not asked for again until it changes.
        row.blank = true;
        row.height = 0;
        row.measured = true;
        row.heights.clear();
        return;
    }
    row.view->installEventFilter(this);
    row.measured = false;
}

void TranscriptView::releaseRow(Row& row)
{
    if (!row.view) {
        return;
    }
    QWidget* view = row.view;
    row.view = nullptr;
    row.measured = false;
    view->removeEventFilter(this);
    // Hand the focus back first: a control that reacts to losing it must not see a row that is
    // half torn down.
    if (QWidget* focus = QApplication::focusWidget(); focus && view->isAncestorOf(focus)) {
        focus->clearFocus();
    }
    delete view;
}

void TranscriptView::measureRow(Row& row, int width)
{
    const auto cached = row.heights.constFind(width);
    if (cached != row.heights.constEnd()) {
        row.height = *cached;
        row.measured = true;
        return;
    }
    QWidget* view = row.view;
    view->ensurePolished();
    if (!view->testAttribute(Qt::WA_Resized)) {
        // A new row gets its width first: what it holds lays its text out for the width it will
        // have, once, rather than for a default width and then again.
        view->resize(width, std::max(1, row.height));
    }
    int height = view->hasHeightForWidth() ? view->heightForWidth(width) : -1;
    if (height < 0) {
        height = view->sizeHint().height();
    }
    row.height = std::max(0, height);
    row.measured = true;
    if (row.heights.size() >= 3) {
        row.heights.clear();
    }
    row.heights.insert(width, row.height);
}

void TranscriptView::setScrollValue(int value)
{
    m_adjusting = true;
    verticalScrollBar()->setValue(value);
    m_adjusting = false;
}

void TranscriptView::layoutRows()
{
    if (m_layingOut) {
        return;
    }
    // Before the view has a size of its own, rows would be built for a width they never show.
    if (!testAttribute(Qt::WA_Resized) && !isVisible()) {
        return;
    }
    m_layingOut = true;
    const int width = contentWidth();
    const int viewportHeight = viewport()->height();
    if (width != m_layoutWidth) {
        estimateAll(width, viewportHeight);
    }
    // The row under the top edge keeps its place while rows above it change height; a reader
    // at the head (above the first row) stays there and sees the head change.
    const int scroll = verticalScrollBar()->value();
    int anchor = m_rows.empty() || scroll < rowsTop() ? -1 : firstRowAt(scroll);
    int anchorOffset = anchor >= 0 ? scroll - m_tops[size_t(anchor)] : 0;
    if (m_heldAnchor >= 0 && m_heldAnchor < int(m_rows.size())) {
        anchor = m_heldAnchor;
        anchorOffset = m_heldOffset;
    }
    const int headerHeight = measureExtra(m_header, width);
    m_footerHeight = measureExtra(m_footer, width);
    if (headerHeight != m_headerHeight) {
        m_headerHeight = headerHeight;
        recomputeTops();
    }
    int viewTop = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const int maxScroll = std::max(0, contentHeight() - viewportHeight);
        viewTop = m_pinned
                      ? maxScroll
                      : std::clamp(anchor >= 0 ? m_tops[size_t(anchor)] + anchorOffset : scroll, 0,
                                   maxScroll);
        const int from = viewTop - m_options.overscan;
        const int to = viewTop + viewportHeight + m_options.overscan;
        bool changed = false;
        for (int i = firstRowAt(std::max(0, from));
             i < int(m_rows.size()) && m_tops[size_t(i)] < to; ++i) {
            Row& row = m_rows[size_t(i)];
            if (!row.view && !row.blank) {
                buildRow(i);
            }
            if (row.view && !row.measured) {
                const int before = row.height;
                measureRow(row, width);
                changed = changed || row.height != before;
            }
        }
        if (!changed) {
            break;
        }
        recomputeTops();
    }
    const int maxScroll = std::max(0, contentHeight() - viewportHeight);
    m_adjusting = true;
    verticalScrollBar()->setPageStep(viewportHeight);
    verticalScrollBar()->setRange(0, maxScroll);
    verticalScrollBar()->setValue(std::clamp(viewTop, 0, maxScroll));
    m_adjusting = false;
    viewTop = verticalScrollBar()->value();

    const int keepFrom = viewTop - 2 * m_options.overscan;
    const int keepTo = viewTop + viewportHeight + 2 * m_options.overscan;
    const QWidget* focus = QApplication::focusWidget();
    const int left = (viewport()->width() - width) / 2;
    if (m_header) {
        m_header->setGeometry(left, m_options.topPadding - viewTop, width, m_headerHeight);
    }
    if (m_footer) {
        const int footerTop = contentHeight() - m_options.bottomPadding - m_footerHeight;
        m_footer->setGeometry(left, footerTop - viewTop, width, m_footerHeight);
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        if (!row.view) {
            continue;
        }
        const int top = m_tops[i];
        const bool near = top + row.height >= keepFrom && top <= keepTo;
        if (!near && !(focus && row.view->isAncestorOf(focus))) {
            releaseRow(row);
            continue;
        }
        row.view->setGeometry(left, top - viewTop, width, row.height);
        if (!row.view->isVisible()) {
            row.view->show();
        }
    }
    m_layingOut = false;
}

void TranscriptView::scrollToEnd()
{
    m_pinned = true;
    layoutRows();
}

void TranscriptView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutRows();
}

void TranscriptView::scrollContentsBy(int, int)
{
    if (m_adjusting) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    m_pinned = bar->value() >= bar->maximum() - kEndSlack;
    layoutRows();
}

bool TranscriptView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // A long row (a streamed reply) takes a while to paint: the frame counts from the end of
        // the paint, once the window's update has been handled, so that the next repaint is a
        // whole frame after this one is on screen.
        m_sincePaint.paintSeen(this);
        // The first frame is out: the rows that took a first guess get their estimates.
        if (m_roughPending && !m_estimates.isActive()) {
            m_estimates.start();
        }
    }
    if (watched == viewport()) {
        // Shown for the first time without a size set before: the rows are laid out now.
        if (event->type() == QEvent::Show) {
            layoutRows();
        }
        return QAbstractScrollArea::eventFilter(watched, event);
    }
    if (watched && (watched == m_header || watched == m_footer)) {
        // Their heights follow their layouts and whether they are shown.
        const QEvent::Type type = event->type();
        if (!m_layingOut && (type == QEvent::LayoutRequest || type == QEvent::ShowToParent ||
                             type == QEvent::HideToParent)) {
            scheduleSync();
        }
        return QAbstractScrollArea::eventFilter(watched, event);
    }
    if (event->type() == QEvent::LayoutRequest && !m_layingOut) {
        // A row's content may have changed its size (a box opened, a picture arrived).
        for (Row& row : m_rows) {
            if (row.view != watched) {
                continue;
            }
            const int width = contentWidth();
            int height = row.view->hasHeightForWidth() ? row.view->heightForWidth(width) : -1;
            height = std::max(0, height < 0 ? row.view->sizeHint().height() : height);
            if (height != row.height) {
                row.heights.clear();
                row.measured = false;
                scheduleSync();
            }
            break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
