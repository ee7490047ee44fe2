#include "widgets/composer/composer_surface.h"

#include "state/chat/live_chat.h"
#include "theme/app_theme.h"
#include "theme/ui/scaled_gap.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/composer/composer.h"
#include "widgets/live_suggestion_strip.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

ComposerSurface::ComposerSurface(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("ComposerSurface"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* outer = new QVBoxLayout(this);
    const int side = ZoomScope::pxi(this, kSideInset);
    const int vertical = ZoomScope::pxi(this, kVerticalInset);
    outer->setContentsMargins(side, ZoomScope::pxi(this, kFadeHeight) + vertical, side, vertical);
    outer->setSpacing(0);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("ComposerSurfaceContent"));
    m_content->setMaximumWidth(ZoomScope::pxi(this, kMaxWidth));
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(0);
    centre->addStretch(0);
    centre->addWidget(m_content, 1);
    centre->addStretch(0);
    outer->addLayout(centre);
    m_composer = new Composer(composerInputsFor(m_inputs.composer, m_inputs.chat));
    m_contentColumn->addWidget(m_composer);
    rebuildStrip();
}

QString ComposerSurface::defaultHint()
{
    return QStringLiteral("What can I do for you today?");
}

ComposerInputs ComposerSurface::composerInputsFor(const ComposerInputs& host, LiveChat* chat)
{
    ComposerInputs in = host;
    in.defaultHint = defaultHint();
    in.enabled = true;
    in.loading = chat && chat->isSending();
    in.streaming = chat && chat->isStreaming();
    in.onStop = {};
    if (chat) {
        const QPointer<LiveChat> guard(chat);
        in.onStop = [guard] {
            if (guard) {
                AsyncErrors::detach(guard->stopGeneration());
            }
        };
    }
    in.showAttachButton = true;
    in.autofocus = false;
    in.horizontalPadding = 0;
    in.onStartedTyping = {};
    in.onVoice = {};
    in.toggleInsideCompactBar = false;
    return in;
}

void ComposerSurface::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_composer->setInputs(composerInputsFor(m_inputs.composer, m_inputs.chat));
    rebuildStrip();
}

void ComposerSurface::rebuildStrip()
{
    if (m_stripChat == m_inputs.chat && (m_strip != nullptr) == bool(m_inputs.chat)) {
        return;
    }
    delete m_strip;
    delete m_stripGap;
    m_strip = nullptr;
    m_stripGap = nullptr;
    m_stripChat = m_inputs.chat;
    if (!m_inputs.chat) {
        return;
    }
    m_strip = new LiveSuggestionStrip(m_inputs.chat, [this](const QString& prompt) {
        if (m_inputs.onSuggestion) {
            // A copy: the host may rebuild the surface inside the callback.
            const auto onSuggestion = m_inputs.onSuggestion;
            onSuggestion(prompt);
        }
    });
    m_stripGap = new ScaledGap(kStripGap);
    m_contentColumn->insertWidget(0, m_strip);
    m_contentColumn->insertWidget(1, m_stripGap);
    // The gap only stands between a shown strip and the composer.
    m_stripGap->setVisible(m_strip->isVisibleTo(this));
    connect(m_inputs.chat, &LiveChat::changed, m_stripGap, [this] {
        if (m_strip && m_stripGap) {
            m_stripGap->setVisible(!m_strip->shownChips().isEmpty());
        }
    });
}

void ComposerSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double fade = ZoomScope::px(this, kFadeHeight);
    const QColor bg = AppTheme::bg(this);
    QLinearGradient g(0, 0, 0, fade);
    g.setColorAt(0, AppTheme::withOpacity(bg, 0.0));
    g.setColorAt(1, bg);
    painter.fillRect(QRectF(0, 0, width(), fade), g);
    painter.fillRect(QRectF(0, fade, width(), height() - fade), bg);
}

bool ComposerSurface::passesThrough(const QPointF& pos) const
{
    // The fade, and the background around the centred column.
    return pos.y() < ZoomScope::px(this, kFadeHeight) ||
           !m_content->geometry().contains(pos.toPoint());
}

bool ComposerSurface::forward(QEvent* event, const QPointF& pos)
{
    QWidget* top = window();
    if (!top || top == this) {
        return false;
    }
    // Look below this surface: hide it from the hit test for the moment of the lookup.
    QWidget* host = this;
    while (host->parentWidget() && host->parentWidget() != top &&
           host->parentWidget()->objectName() != QLatin1String("ShellMainPane")) {
        host = host->parentWidget();
    }
    const bool wasTransparent = host->testAttribute(Qt::WA_TransparentForMouseEvents);
    host->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const QPoint global = mapToGlobal(pos.toPoint());
    QWidget* below = top->childAt(top->mapFromGlobal(global));
    host->setAttribute(Qt::WA_TransparentForMouseEvents, wasTransparent);
    if (!below || below == this || isAncestorOf(below)) {
        return false;
    }
    const QPointF local = below->mapFromGlobal(QPointF(global));
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
        QMouseEvent copy(mouse->type(), local, QPointF(global), mouse->button(), mouse->buttons(),
                         mouse->modifiers());
        QApplication::sendEvent(below, &copy);
        return true;
    }
    if (auto* wheel = dynamic_cast<QWheelEvent*>(event)) {
        QWheelEvent copy(local, QPointF(global), wheel->pixelDelta(), wheel->angleDelta(),
                         wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        QApplication::sendEvent(below, &copy);
        return true;
    }
    return false;
}

void ComposerSurface::mousePressEvent(QMouseEvent* event)
{
    if (!passesThrough(event->position()) || !forward(event, event->position())) {
        event->accept();
    }
}

void ComposerSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (!passesThrough(event->position()) || !forward(event, event->position())) {
        event->accept();
    }
}

void ComposerSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!passesThrough(event->position()) || !forward(event, event->position())) {
        event->accept();
    }
}

void ComposerSurface::wheelEvent(QWheelEvent* event)
{
    if (!forward(event, event->position())) {
        event->accept();
    }
}
