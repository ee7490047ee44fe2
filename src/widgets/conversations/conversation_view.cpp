#include "widgets/conversations/conversation_view.h"

#include "services/rest/pending_actions/pending_action_api_error.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/settled.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/setup_session_context_accordion.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/conversations/dm_reply_hitl_card.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStackedLayout>

#include <nlohmann/json.hpp>

namespace {

constexpr int kConversationViewFrameMs = 16;
constexpr int kOlderGap = 8;

QWidget* spinner(double size, double stroke, const QString& name)
{
    auto* view = new IndeterminateSpinner(size, stroke);
    view->setColorSource([](const QWidget* w) { return AppTheme::txtTertiary(w); });
    view->setAccessibleName(name);
    return view;
}

QString keyOf(const SetupSessionContext& context)
{
    const QChar sep(0x1f);
    return context.kind() + sep + context.originHint().value_or(QString()) + sep +
           context.goalName().value_or(QString()) + sep +
           context.existingStrategyName().value_or(QString());
}

// The row of one approval cell: the card of its draft, whose pills answer the cell through the
// source. Built again whenever the cell changes.
class HitlBubble final : public QWidget {
public:
    HitlBubble(ConversationDataSource* source, const HitlInterruptCell& cell, QWidget* parent)
        : QWidget(parent)
        , m_source(source)
        , m_cellId(cell.id)
    {
        setObjectName(QStringLiteral("hitlBubble"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_card = new DmReplyHitlCard(
            *cell.metadata.snapshot, [this] { answer(HitlAction::approve); },
            [this] { answer(HitlAction::reject); }, cell.metadata.dimmed);
        column->addWidget(m_card);
    }

private:
    void answer(HitlAction action) { AsyncErrors::detach(run(action)); }

    QCoro::Task<void> run(HitlAction action)
    {
        QPointer<HitlBubble> self(this);
        QPointer<ConversationDataSource> source = m_source;
        const QString id = m_cellId;
        if (!source) {
            co_return;
        }
        auto answering = settle([&] { return source->handleHitlAction(id, action); });
        const std::exception_ptr failure = (co_await std::move(answering)).failure;
        // A row that has left the screen reports nothing.
        if (!failure || !self || !self->isVisible()) {
            co_return;
        }
        const auto [title, message] = ConversationView::failureToast(failure, action);
        showError(self, title, message);
    }

    QPointer<ConversationDataSource> m_source;
    QString m_cellId;
    DmReplyHitlCard* m_card = nullptr;
};

} // namespace

std::pair<QString, QString> ConversationView::failureToast(std::exception_ptr error,
                                                           HitlAction action)
{
    try {
        std::rethrow_exception(error);
    } catch (const PendingActionApiError& api) {
        const QString outcome = api.outcome().value_or(QString());
        QString message = QStringLiteral("Please try again in a moment.");
        if (outcome == u"requires_template_picker") {
            message = QStringLiteral("Send a WhatsApp template to reopen the conversation.");
        } else if (outcome == u"window_closed") {
            message = QStringLiteral("The 24-hour reply window has closed on this thread.");
        } else if (outcome == u"pa_not_pending") {
            message = QStringLiteral("This draft was already handled — refresh to see the latest.");
        }
        return {api.message(), message};
    } catch (...) {
        return {action == HitlAction::approve ? QStringLiteral("Could not approve the draft")
                                              : QStringLiteral("Could not decline the draft"),
                QStringLiteral("Please try again in a moment.")};
    }
}

ConversationView::ConversationView(ConversationViewOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_source(m_options.dataSource)
{
    setObjectName(QStringLiteral("conversationView"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    TranscriptViewOptions transcript;
    transcript.config = m_options.config;
    transcript.panel = m_options.panel;
    transcript.maxContentWidth = m_options.maxContentWidth;
    transcript.bottomPadding = m_options.bottomPadding.value_or(kDefaultBottomPadding);
    if (m_options.bubbleBuilder) {
        transcript.bubbleBuilder = [build = m_options.bubbleBuilder](
                                       QWidget* parent, const ConversationMessage& message,
                                       int index, int total, const std::optional<QString>& status) {
            return build(parent, message, index, total, status);
        };
    }
    transcript.cellBuilder = [this](QWidget* parent, const HitlInterruptCell& cell) {
        return buildCell(parent, cell);
    };
    transcript.rowKey = m_options.rowKey;
    m_transcript = new TranscriptView(m_source.data(), std::move(transcript));
    connect(m_transcript, &TranscriptView::scrolled, this, &ConversationView::scrolled);
    m_stack->addWidget(m_transcript);

    // The head: the older-pages row, then the accordions.
    auto* header = new PaddedBox(Qt::Vertical, QMarginsF());
    m_header = header;
    auto* older = new PaddedBox(Qt::Vertical, QMarginsF(0, 10, 0, 10));
    older->setObjectName(QStringLiteral("olderMessagesRow"));
    m_olderSpinner = spinner(18, 2, QStringLiteral("Loading older messages"));
    older->box()->addWidget(m_olderSpinner, 0, Qt::AlignHCenter);
    m_older = older;
    header->box()->addWidget(older);
    m_transcript->setHeader(header);

    // The end: the polling row.
    auto* footer = new PaddedBox(Qt::Horizontal, QMarginsF(0, 12, 0, 12), 8);
    footer->setObjectName(QStringLiteral("pollingRow"));
    footer->box()->addStretch(1);
    footer->box()->addWidget(spinner(14, 1.6, QStringLiteral("Waiting")), 0, Qt::AlignVCenter);
    m_pollingLabel = new StyledTextLabel(
        QString(), AppTheme::bodySmall, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_pollingLabel->setWordWrap(false);
    footer->box()->addWidget(m_pollingLabel, 0, Qt::AlignVCenter);
    footer->box()->addStretch(1);
    m_footer = footer;
    m_transcript->setFooter(footer);

    m_frame.setSingleShot(true);
    m_frame.setInterval(kConversationViewFrameMs);
    connect(&m_frame, &QTimer::timeout, this, &ConversationView::sync);
    if (m_source) {
        connect(m_source, &ConversationDataSource::changed, this, &ConversationView::scheduleSync);
    }
    if (qApp) {
        m_appState = QGuiApplication::applicationState();
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                &ConversationView::onApplicationStateChanged);
    }
    sync();
    // The first load starts after the first frame, if the view is still there.
    QTimer::singleShot(0, this, [this] {
        if (m_source) {
            AsyncErrors::detach(m_source->initialLoad());
        }
    });
}

void ConversationView::onApplicationStateChanged(Qt::ApplicationState state)
{
    const bool resumed = state == Qt::ApplicationActive && m_appState != Qt::ApplicationActive;
    m_appState = state;
    if (resumed && m_source) {
        m_source->onAppResumed();
    }
}

QWidget* ConversationView::buildCell(QWidget* parent, const HitlInterruptCell& cell)
{
    // A cell without a drafted reply draws as nothing.
    if (!cell.metadata.snapshot) {
        return nullptr;
    }
    return new HitlBubble(m_source.data(), cell, parent);
}

ConversationView::~ConversationView()
{
    m_frame.stop();
}

ConversationView::State ConversationView::state() const
{
    return m_state;
}

QScrollBar* ConversationView::scrollBar() const
{
    return m_transcript->verticalScrollBar();
}

TranscriptView* ConversationView::transcript() const
{
    return m_transcript;
}

QWidget* ConversationView::stateWidget() const
{
    return m_stack->currentWidget();
}

QWidget* ConversationView::olderRow() const
{
    return m_older && !m_older->isHidden() ? m_older.data() : nullptr;
}

QWidget* ConversationView::snapshotAccordion() const
{
    return m_snapshot.data();
}

QWidget* ConversationView::setupAccordion() const
{
    return m_setup.data();
}

QWidget* ConversationView::pollingRow() const
{
    return m_footer->isHidden() ? nullptr : m_footer;
}

QString ConversationView::pollingText() const
{
    return m_footer->isHidden() ? QString() : m_pollingLabel->text();
}

void ConversationView::setBottomPadding(std::optional<int> padding)
{
    m_options.bottomPadding = padding;
    m_transcript->setBottomPadding(padding.value_or(kDefaultBottomPadding));
}

void ConversationView::setConfig(const ChatBubbleHostConfig& config)
{
    m_options.config = config;
    m_transcript->setConfig(config);
}

void ConversationView::scheduleSync()
{
    if (!m_frame.isActive()) {
        m_frame.start();
    }
}

void ConversationView::syncNow()
{
    m_frame.stop();
    sync();
    m_transcript->syncNow();
}

void ConversationView::sync()
{
    syncState();
    syncHeader();
    syncFooter();
}

QWidget* ConversationView::held(QWidget* content)
{
    // Centred and held to the content width, like the rows of the transcript.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_options.maxContentWidth > 0) {
        content->setMaximumWidth(m_options.maxContentWidth);
    }
    row->addStretch(1);
    row->addWidget(content, 1000);
    row->addStretch(1);
    return holder;
}

QWidget* ConversationView::defaultSkeleton()
{
    auto* list = new PaddedBox(Qt::Vertical, QMarginsF(0, 16, 0, 16), 0);
    list->setAccessibleName(QStringLiteral("Loading conversation"));
    // Three bubbles 60 high and 16 apart on alternating sides, like a dialogue: in by 60 on the
    // far side and 16 on the near one.
    QList<SkeletonShape> bubbles;
    for (int i = 0; i < 3; ++i) {
        const bool right = i % 2 == 0;
        bubbles.append(
            SkeletonShape::bar({right ? 60.0 : 16.0, i * 76.0, right ? -16.0 : -60.0, 60},
                               SkeletonStyles::conversationTranscript.radius));
    }
    list->box()->addWidget(new SkeletonBlock(
        std::move(bubbles), SkeletonStyles::conversationTranscript, 3 * 60 + 2 * 16));
    list->box()->addStretch(1);
    return list;
}

QWidget* ConversationView::defaultError(const QString& text)
{
    auto* box = new PaddedBox(Qt::Vertical, QMarginsF(24, 24, 24, 24));
    auto* label = new StyledTextLabel(text, AppTheme::bodyMedium,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    label->setAlignment(Qt::AlignHCenter);
    label->setAccessibleName(text);
    box->box()->addStretch(1);
    box->box()->addWidget(label);
    box->box()->addStretch(1);
    return box;
}

void ConversationView::syncState()
{
    ConversationDataSource* source = m_source.data();
    State next = State::empty;
    std::optional<QString> errorText;
    if (source) {
        errorText = source->errorMessage();
        if (source->isInitialLoading()) {
            next = State::skeleton;
        } else if (errorText) {
            next = State::error;
        } else if (!source->messageList().isEmpty() || !source->hitlCells().isEmpty()) {
            next = State::transcript;
        }
    }
    QWidget* show = m_transcript;
    switch (next) {
    case State::skeleton:
        if (!m_skeleton) {
            QWidget* content = m_options.skeleton ? m_options.skeleton(this) : nullptr;
            m_skeleton = held(content ? content : defaultSkeleton());
            m_stack->addWidget(m_skeleton);
        }
        show = m_skeleton;
        break;
    case State::error: {
        const std::optional<QString> text = errorText;
        if (m_error && m_errorText != text) {
            // The state shows the text it was built with: build it again for a new one.
            m_stack->removeWidget(m_error);
            m_error->deleteLater();
            m_error = nullptr;
        }
        if (!m_error) {
            QWidget* content = m_options.errorState ? m_options.errorState(this) : nullptr;
            m_error = held(content ? content : defaultError(text.value_or(QString())));
            m_errorText = text;
            m_stack->addWidget(m_error);
        }
        show = m_error;
        break;
    }
    case State::empty:
        if (!m_empty) {
            QWidget* content = m_options.emptyState ? m_options.emptyState(this) : nullptr;
            m_empty = held(content ? content : new QWidget);
            m_stack->addWidget(m_empty);
        }
        show = m_empty;
        break;
    case State::transcript:
        break;
    }
    m_state = next;
    if (m_stack->currentWidget() != show) {
        m_stack->setCurrentWidget(show);
    }
}

void ConversationView::syncHeader()
{
    ConversationDataSource* service = m_source.data();
    auto* header = static_cast<PaddedBox*>(m_header);
    auto* older = static_cast<PaddedBox*>(m_older.data());

    const bool loadingOlder = service && service->isLoadingOlder();
    const bool hasOlder = service && service->hasOlderMessages();
    older->setVisible(loadingOlder || hasOlder);
    m_olderSpinner->setVisible(loadingOlder);
    // Without the spinner the row is a small gap.
    older->setPadding(loadingOlder ? QMarginsF(0, 10, 0, 10) : QMarginsF(0, kOlderGap, 0, 0));

    const std::optional<ScreenSnapshot> snapshot =
        service ? service->screenSnapshot() : std::nullopt;
    const QString snapshotKey =
        snapshot ? QString::fromStdString(snapshot->toJson().dump()) : QString();
    if (snapshotKey != m_snapshotKey || bool(m_snapshot) != bool(snapshot)) {
        delete m_snapshot.data();
        m_snapshotKey = snapshotKey;
        if (snapshot) {
            m_snapshot = new ScreenSnapshotAccordion(*snapshot);
            header->box()->insertWidget(1, m_snapshot);
        }
    }

    const std::optional<SetupSessionContext> setup =
        service ? service->setupSessionContext() : std::nullopt;
    const QString setupKey = setup ? keyOf(*setup) : QString();
    if (setupKey != m_setupKey || bool(m_setup) != bool(setup)) {
        delete m_setup.data();
        m_setupKey = setupKey;
        if (setup) {
            m_setup = new SetupSessionContextAccordion(*setup);
            header->box()->insertWidget(m_snapshot ? 2 : 1, m_setup);
        }
    }
    header->setVisible(!older->isHidden() || m_snapshot || m_setup);
}

void ConversationView::syncFooter()
{
    ConversationDataSource* source = m_source.data();
    const std::optional<QString> status = source ? source->pollingLabel() : std::nullopt;
    const bool show = status && !status->trimmed().isEmpty();
    if (show && m_pollingLabel->text() != *status) {
        m_pollingLabel->setText(*status);
        m_footer->setAccessibleName(*status);
    }
    m_footer->setVisible(show);
}
