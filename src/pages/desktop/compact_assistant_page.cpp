#include "pages/desktop/compact_assistant_page.h"

#include "config/brand_config.h"
#include "state/ai_status_row_state.h"
#include "state/composer_mode.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/design_button.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/desktop_context_status_chip.h"
#include "theme/ui/shell/window_drag.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/composer/composer.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr double kCompactStripPadding = 10;
constexpr double kCompactStripGap = 8;
constexpr double kCompactButtonRadius = 6;
constexpr double kCompactBubblePadH = 12;
constexpr double kCompactBubblePadV = 8;
constexpr double kCompactTranscriptInset = 12;
// Shown for a reply that has no text yet.
const QString kCompactPendingReply = QStringLiteral("…");

// A button of the top strip: a 28 × 28 target with a 15-pixel line icon in the secondary text
// colour, its label as tooltip and accessible name.
class CompactStripButton final : public DesignButton {
public:
    CompactStripButton(const AppIcon& icon, const QString& label, std::function<void()> onPressed,
                       QWidget* parent = nullptr)
        : DesignButton(parent)
        , m_icon(icon)
    {
        setAccessibleName(label);
        setToolTip(label);
        setPressedCallback(std::move(onPressed));
        CompactStripButton::applyMetrics();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int side = ZoomScope::pxi(this, CompactAssistantPage::kStripButtonSize);
        return {side, side};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void applyMetrics() override { setFixedSize(sizeHint()); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        const CornerRadii radii = CornerRadii::all(ZoomScope::px(this, kCompactButtonRadius));
        if (isHovered() || isDown()) {
            painter.fillPath(roundedRectPath(box, radii), AppTheme::bgCard(this));
        }
        const double side = ZoomScope::px(this, CompactAssistantPage::kStripIconSize);
        const QRectF iconBox((box.width() - side) / 2, (box.height() - side) / 2, side, side);
        AppIcons::paint(painter, iconBox, m_icon, AppTheme::txtSecondary(this));
        if (showsFocusRing()) {
            paintFocusRing(painter, box, radii, false);
        }
    }

private:
    AppIcon m_icon;
};

// The top strip: a drag area for the window with a faint line under it.
class CompactTopStrip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double line = std::max(1.0, ZoomScope::px(this, 1));
        painter.fillRect(QRectF(0, height() - line, width(), line), AppTheme::bdrLight(this));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!WindowDrag::press(this, event)) {
            QWidget::mousePressEvent(event);
        }
    }
};

// One message: its text on a rounded box, the user's in the user-bubble colour, the assistant's
// in the card colour.
class CompactBubble final : public QWidget {
public:
    CompactBubble(const CompactAssistantController::Bubble& bubble, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_fromUser(bubble.fromUser)
        , m_label(new StyledTextLabel(
              QString(), TextStyles::cardText,
              [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this))
    {
        m_label->setWordWrap(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(
            ZoomScope::pxi(this, kCompactBubblePadH), ZoomScope::pxi(this, kCompactBubblePadV),
            ZoomScope::pxi(this, kCompactBubblePadH), ZoomScope::pxi(this, kCompactBubblePadV));
        layout->addWidget(m_label);
        setMaximumWidth(ZoomScope::pxi(this, CompactAssistantPage::kBubbleMaxWidth));
        setText(bubble.text);
    }

    void setText(const QString& text)
    {
        m_text = text;
        m_label->setText(text.isEmpty() ? kCompactPendingReply : text);
        setAccessibleName((m_fromUser ? QStringLiteral("You: ") : QStringLiteral("Assistant: ")) +
                          m_label->text());
    }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] bool fromUser() const { return m_fromUser; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_fromUser ? AppTheme::chatBubbleUser(this) : AppTheme::bgCard(this);
        painter.fillPath(
            roundedRectPath(QRectF(rect()), CornerRadii::all(ZoomScope::px(
                                                this, CompactAssistantPage::kBubbleRadius))),
            fill);
    }

private:
    bool m_fromUser;
    StyledTextLabel* m_label;
    QString m_text;
};

// A bubble on its side of the transcript, with the gap under it.
QWidget* compactBubbleRow(const CompactAssistantController::Bubble& bubble, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, ZoomScope::pxi(parent, CompactAssistantPage::kBubbleGap));
    layout->setSpacing(0);
    auto* box = new CompactBubble(bubble, row);
    if (bubble.fromUser) {
        layout->addStretch(1);
        layout->addWidget(box);
    } else {
        layout->addWidget(box);
        layout->addStretch(1);
    }
    return row;
}

CompactBubble* compactBubbleOf(QWidget* row)
{
    return row->findChild<CompactBubble*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

CompactAssistantPage::CompactAssistantPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_text(std::make_unique<TextController>())
{
    setAccessibleName(tr("Compact assistant"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = buildStrip();
    column->addWidget(m_strip);
    column->addWidget(buildTranscript(), 1);

    ComposerInputs inputs;
    inputs.textController = m_text.get();
    inputs.defaultHint = tr("Ask about what you're looking at");
    inputs.enabled = true;
    inputs.showAttachButton = false;
    inputs.autofocus = true;
    inputs.horizontalPadding = kComposerInset;
    inputs.showDisclaimer = false;
    inputs.mode = ComposerMode::youPlusAiRefine;
    inputs.aiStatus = AiStatusRowState::idle;
    inputs.onSend = [this](const QString& text, const QList<Attachment>& attachments) {
        handleSend(text, attachments);
    };
    m_composer = new Composer(inputs, this);
    auto* composerRow = new QHBoxLayout;
    const int inset = ZoomScope::pxi(this, kComposerInset);
    composerRow->setContentsMargins(inset, 0, inset, inset);
    composerRow->addWidget(m_composer);
    column->addLayout(composerRow);

    if (m_controller) {
        connect(m_controller.get(), &CompactAssistantController::changed, this,
                &CompactAssistantPage::render);
        // The chat is picked once the page is up: the page it may borrow from has gone by then.
        QTimer::singleShot(0, m_controller.get(),
                           [controller = m_controller.get()] { controller->open(); });
    }
    render();
}

CompactAssistantPage::~CompactAssistantPage()
{
    if (m_controller) {
        m_controller->disconnect(this);
    }
}

QWidget* CompactAssistantPage::buildStrip()
{
    auto* strip = new CompactTopStrip(this);
    strip->setObjectName(QStringLiteral("CompactTopStrip"));
    strip->setFixedHeight(ZoomScope::pxi(this, kStripHeight));
    auto* row = new QHBoxLayout(strip);
    const int pad = ZoomScope::pxi(this, kCompactStripPadding);
    row->setContentsMargins(pad, 0, ZoomScope::pxi(this, 4), 0);
    row->setSpacing(ZoomScope::pxi(this, kCompactStripGap));

    auto* monogram = new AssetIconView(
        BrandConfig::asset(QStringLiteral("monogram.svg")), kMonogramSize,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, strip);
    monogram->setAccessibleName(BrandConfig::appName());
    row->addWidget(monogram, 0, Qt::AlignVCenter);
    row->addWidget(new DesktopContextStatusChip(true, strip), 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_expand = new CompactStripButton(
        AppIcons::maximize, tr("Expand to full window"),
        [this] {
            if (m_controller) {
                m_controller->expand();
            }
        },
        strip);
    m_expand->setObjectName(QStringLiteral("CompactExpandButton"));
    // The key that made the window compact brings the full window back, wherever the focus is.
    auto* expandKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), strip);
    expandKey->setContext(Qt::WindowShortcut);
    connect(expandKey, &QShortcut::activated, this, [this] {
        if (m_controller) {
            m_controller->expand();
        }
    });
    m_close = new CompactStripButton(
        AppIcons::close, tr("Close %1").arg(BrandConfig::appName()),
        [this] {
            // The ordinary close: the application quits through its event loop.
            window()->close();
        },
        strip);
    m_close->setObjectName(QStringLiteral("CompactCloseButton"));
    row->setSpacing(0);
    row->addWidget(m_expand, 0, Qt::AlignVCenter);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    return strip;
}

QWidget* CompactAssistantPage::buildTranscript()
{
    PageStates::Builders builders;
    builders.empty = [this] {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->addStretch(1);
        auto* hint =
            new StyledTextLabel(tr("Ask about what you're looking at."), TextStyles::labelMedium,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        hint->setObjectName(QStringLiteral("CompactTranscriptHint"));
        hint->setAlignment(Qt::AlignHCenter);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        layout->addStretch(1);
        return box;
    };
    builders.content = [this] {
        auto* scroll = new QScrollArea;
        ThemedScrollBar::install(scroll);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto* inner = new QWidget;
        inner->setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(inner);
        const int inset = ZoomScope::pxi(this, kCompactTranscriptInset);
        layout->setContentsMargins(inset, inset, inset, 0);
        layout->setSpacing(0);
        // The list starts at the bottom.
        layout->addStretch(1);
        scroll->setWidget(inner);
        QScrollBar* bar = scroll->verticalScrollBar();
        connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) { bar->setValue(max); });
        m_scroll = scroll;
        m_bubbleColumn = inner;
        m_rows.clear();
        m_shown.clear();
        return scroll;
    };
    m_states = new PageStates(std::move(builders), this);
    m_states->setObjectName(QStringLiteral("CompactTranscript"));
    return m_states;
}

QStringList CompactAssistantPage::shownBubbles() const
{
    QStringList shown;
    if (m_states->phase() != PageStates::Phase::content) {
        return shown;
    }
    for (QWidget* row : m_rows) {
        const CompactBubble* bubble = compactBubbleOf(row);
        shown.append(
            (bubble->fromUser() ? QStringLiteral("user: ") : QStringLiteral("assistant: ")) +
            bubble->text());
    }
    return shown;
}

void CompactAssistantPage::render()
{
    const bool hasChat = m_controller && m_controller->hasChat();
    const QList<CompactAssistantController::Bubble> bubbles =
        hasChat ? m_controller->bubbles() : QList<CompactAssistantController::Bubble>{};
    if (hasChat && bubbles.isEmpty()) {
        m_states->showEmpty();
    } else if (hasChat || m_states->phase() != PageStates::Phase::none) {
        // Without a chat the transcript shows nothing.
        m_states->showContent();
    }
    if (m_bubbleColumn && bubbles != m_shown) {
        auto* layout = static_cast<QVBoxLayout*>(m_bubbleColumn->layout());
        bool sameShape = bubbles.size() == m_shown.size();
        for (qsizetype i = 0; sameShape && i < bubbles.size(); ++i) {
            sameShape = bubbles.at(i).fromUser == m_shown.at(i).fromUser;
        }
        if (sameShape) {
            for (qsizetype i = 0; i < bubbles.size(); ++i) {
                compactBubbleOf(m_rows.at(i))->setText(bubbles.at(i).text);
            }
        } else {
            for (QWidget* row : m_rows) {
                row->hide();
                row->deleteLater();
            }
            m_rows.clear();
            for (const CompactAssistantController::Bubble& bubble : bubbles) {
                QWidget* row = compactBubbleRow(bubble, m_bubbleColumn);
                layout->addWidget(row);
                m_rows.append(row);
            }
        }
        m_shown = bubbles;
    }
    const bool sending = m_controller && m_controller->isSending();
    const bool streaming = m_controller && m_controller->isStreaming();
    if (sending != m_lastSending || streaming != m_lastStreaming) {
        m_lastSending = sending;
        m_lastStreaming = streaming;
        applyComposer();
    }
}

void CompactAssistantPage::applyComposer()
{
    ComposerInputs inputs = m_composer->inputs();
    inputs.loading = m_lastSending;
    inputs.streaming = m_lastStreaming;
    m_composer->setInputs(inputs);
}

void CompactAssistantPage::handleSend(const QString& text, const QList<Attachment>& attachments)
{
    AsyncErrors::detach(sendAndRestore(this, text, attachments));
}

QCoro::Task<void> CompactAssistantPage::sendAndRestore(QPointer<CompactAssistantPage> page,
                                                       QString text, QList<Attachment> attachments)
{
    // The bar has emptied the field already; it gets the text back unless the chat took it.
    if (!page) {
        co_return;
    }
    bool accepted = false;
    if (page->m_controller) {
        auto sending = page->m_controller->send(text, std::move(attachments));
        accepted = co_await std::move(sending);
    }
    if (!accepted && page) {
        page->restoreText(text);
    }
}

void CompactAssistantPage::restoreText(const QString& text)
{
    const QString typed = m_text->text();
    if (text.isEmpty() || typed.startsWith(text)) {
        return;
    }
    m_text->setText(typed.trimmed().isEmpty() ? text : text + QLatin1Char('\n') + typed);
}

void CompactAssistantPage::paintEvent(QPaintEvent*)
{
    // Read at every paint, so that the page follows the theme.
    QPainter(this).fillRect(rect(), AppTheme::bg(this));
}
