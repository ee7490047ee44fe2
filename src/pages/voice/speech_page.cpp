#include "pages/voice/speech_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/speech_colours.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/page_states.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/text_controller.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/composer_inputs.h"
#include "widgets/elegant_waveform.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr QRgb kSpeechBlue = SpeechColours::kConnecting;
constexpr QRgb kSpeechPurple = SpeechColours::kListening;
constexpr QRgb kSpeechOrange = SpeechColours::kThinking;
constexpr QRgb kSpeechGreen = SpeechColours::kSpeaking;
constexpr QRgb kSpeechAmber = SpeechColours::kMuted;

constexpr TextStyle kSpeechStatusStyle{18, 500, 1.2, 1.4};
constexpr TextStyle kSpeechInstructionStyle{16, 400, 0.8, 1.4};

std::function<std::unique_ptr<SpeechPageController>()>& speechControllerFactory()
{
    static std::function<std::unique_ptr<SpeechPageController>()> make;
    return make;
}

QColor speechToneColor(SpeechPageController::Tone tone, const QWidget* context)
{
    switch (tone) {
    case SpeechPageController::Tone::secondary:
        return AppTheme::txtSecondary(context);
    case SpeechPageController::Tone::blue:
        return QColor::fromRgba(kSpeechBlue);
    case SpeechPageController::Tone::purple:
        return QColor::fromRgba(kSpeechPurple);
    case SpeechPageController::Tone::orange:
        return QColor::fromRgba(kSpeechOrange);
    case SpeechPageController::Tone::green:
        return QColor::fromRgba(kSpeechGreen);
    }
    return AppTheme::txtSecondary(context);
}

// A round button of the speech page: the close button (white cross on translucent black) or
// the mute button (a microphone, struck through while muted, on the secondary background).
class SpeechRoundButton final : public QAbstractButton {
public:
    enum class Kind { close, mute };

    SpeechRoundButton(Kind kind, QWidget* parent)
        : QAbstractButton(parent)
        , m_kind(kind)
    {
        const int side = kind == Kind::close ? 32 : 60;
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    void setMuted(bool muted)
    {
        if (muted != m_muted) {
            m_muted = muted;
            setAccessibleName(muted ? QStringLiteral("Unmute microphone")
                                    : QStringLiteral("Mute microphone"));
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_kind == Kind::close) {
            p.setBrush(QColor::fromRgba(SpeechColours::kCloseFill));
            p.setPen(QPen(QColor::fromRgba(SpeechColours::kCloseBorder), 1));
            p.drawEllipse(box);
            AppIcons::paint(p, QRectF(4, 4, 24, 24), AppIcons::close,
                            QColor::fromRgba(SpeechColours::kCloseIcon));
        } else {
            const QColor icon = QColor::fromRgba(m_muted ? kSpeechAmber : kSpeechBlue);
            QColor border = icon;
            border.setAlphaF(0.5);
            p.setBrush(AppTheme::bgSecondary(this));
            p.setPen(QPen(border, 1.5));
            p.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
            const QRectF glyph(18, 18, 24, 24);
            AppIcons::paint(p, glyph, AppIcons::mic, icon);
            if (m_muted) {
                p.setPen(QPen(icon, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(glyph.topLeft() + QPointF(2, 2), glyph.bottomRight() - QPointF(2, 2));
            }
        }
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(AppTheme::txtSecondary(this), 1, Qt::DotLine));
            p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    Kind m_kind;
    bool m_muted = true;
};

QCoro::Task<void> pushSpeechPage(QWidget* context, SpeechPage* page)
{
    co_await showElegantFullSheetValue(context, page);
}

// The active screen as layers: the waveform fills it, the status line is centred 60 below the
// top, the instruction line 120 above the bottom, the controls 40 above the bottom and the close
// button 16 below the top, 20 from the right edge.
class SpeechActiveScreen final : public QWidget {
public:
    void setLayers(QWidget* waveform, QWidget* status, QWidget* instruction, QWidget* controls,
                   QWidget* close)
    {
        m_waveform = waveform;
        m_status = status;
        m_instruction = instruction;
        m_controls = controls;
        m_close = close;
        for (QWidget* layer : {waveform, status, instruction, controls, close}) {
            layer->setParent(this);
        }
        waveform->lower();
        place();
    }
    // Places the layers again, for texts whose height changed.
    void relayout() { place(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    void place()
    {
        if (!m_waveform) {
            return;
        }
        const int w = width();
        const int h = height();
        const int side = 20;
        m_waveform->setGeometry(rect());
        const int textWidth = std::max(0, w - 2 * side);
        const int statusHeight = m_status->heightForWidth(textWidth);
        m_status->setGeometry(side, 60, textWidth, statusHeight);
        const int controlsHeight = m_controls->sizeHint().height();
        m_controls->setGeometry(0, h - 40 - controlsHeight, w, controlsHeight);
        const int instructionHeight = m_instruction->heightForWidth(textWidth);
        m_instruction->setGeometry(side, h - 120 - instructionHeight, textWidth, instructionHeight);
        const QSize closeSize =
            m_close->sizeHint().isValid() ? m_close->sizeHint() : m_close->size();
        m_close->setGeometry(w - side - closeSize.width(), 16, closeSize.width(),
                             closeSize.height());
        m_close->raise();
    }

    QPointer<QWidget> m_waveform;
    QPointer<QWidget> m_status;
    QPointer<QWidget> m_instruction;
    QPointer<QWidget> m_controls;
    QPointer<QWidget> m_close;
};

} // namespace

SpeechPage::SpeechPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_text(std::make_unique<TextController>())
{
    setAccessibleName(QStringLiteral("Voice conversation"));
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageStates::Builders builders;
    builders.loading = [this] {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->addStretch(1);
        QWidget* spinner = PageStates::defaultLoading();
        spinner->setFixedHeight(40);
        layout->addWidget(spinner);
        layout->addSpacing(32);
        auto* label = new StyledTextLabel(QStringLiteral("Starting..."), AppTheme::bodyLarge,
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
        layout->addStretch(1);
        return box;
    };
    builders.content = [this] { return buildActive(); };
    m_states = new PageStates(std::move(builders), this);
    column->addWidget(m_states, 1);

    ComposerInputs inputs;
    inputs.textController = m_text.get();
    inputs.defaultHint = QStringLiteral("Or type your message...");
    inputs.showAttachButton = false;
    inputs.showDisclaimer = false;
    inputs.horizontalPadding = 16;
    inputs.mode = ComposerMode::youPlusAiRefine;
    inputs.aiStatus = AiStatusRowState::idle;
    m_composer = new Composer(inputs, this);
    auto* composerRow = new QHBoxLayout;
    composerRow->setContentsMargins(16, 8, 16, 16);
    composerRow->addWidget(m_composer);
    column->addLayout(composerRow);
    applyComposer();

    if (m_controller) {
        connect(m_controller.get(), &SpeechPageController::changed, this, &SpeechPage::render);
        connect(m_controller.get(), &SpeechPageController::errorRaised, this,
                [this](const QString& message, const QString& detail) {
                    showToast(this, message, detail, ToastVariant::error, std::chrono::seconds(2));
                });
        connect(m_controller.get(), &SpeechPageController::closeRequested, this, [this] {
            Q_EMIT closed();
            if (ElegantRoute* route = ElegantRoute::of(this)) {
                route->pop();
            }
        });
    }
    render();
}

void SpeechPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_opened || !m_controller) {
        return;
    }
    m_opened = true;
    // Opened once the page is on screen in its sheet, from the event loop: a failure may be
    // raised at once, and its toast and the sheet's pop need the page in place.
    QTimer::singleShot(0, this, [this] {
        AsyncErrors::detach([](QPointer<SpeechPage> page) -> QCoro::Task<void> {
            if (!page) {
                co_return;
            }
            auto opening = page->m_controller->open();
            co_await std::move(opening);
        }(this));
    });
}

SpeechPage::~SpeechPage()
{
    // A page that goes away by any road leaves no conversation running.
    if (m_controller) {
        m_controller->disconnect(this);
        m_controller->close();
    }
}

QWidget* SpeechPage::buildActive()
{
    auto* screen = new SpeechActiveScreen;

    auto* close = new SpeechRoundButton(SpeechRoundButton::Kind::close, screen);
    close->setAccessibleName(QStringLiteral("Close voice conversation"));
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        debugPrint(lcUi(), QStringLiteral("Close button pressed in speech page"));
        if (m_controller) {
            m_controller->close();
        }
    });
    m_close = close;

    m_status = new StyledTextLabel(QString(), kSpeechStatusStyle);
    m_status->setAlignment(Qt::AlignHCenter);

    m_waveform = new ElegantWaveform(false, screen);
    m_waveform->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_instruction = new StyledTextLabel(QString(), kSpeechInstructionStyle,
                                        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_instruction->setAlignment(Qt::AlignHCenter);
    m_instruction->setWordWrap(true);

    auto* controls = new QWidget;
    auto* controlsRow = new QHBoxLayout(controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->addStretch(1);
    auto* mute = new SpeechRoundButton(SpeechRoundButton::Kind::mute, controls);
    mute->setMuted(false);
    connect(mute, &QAbstractButton::clicked, this, [this] {
        if (m_controller) {
            m_controller->toggleMute();
        }
    });
    m_mute = mute;
    controlsRow->addWidget(mute);
    controlsRow->addStretch(1);
    screen->setLayers(m_waveform, m_status, m_instruction, controls, close);
    return screen;
}

void SpeechPage::render()
{
    const SpeechPageController::View view =
        m_controller ? m_controller->view()
                     : SpeechPageController::viewOf(SpeechState::idle, QString());
    if (view.phase == SpeechPageController::Phase::starting) {
        m_states->showLoading();
        return;
    }
    m_states->showContent();
    if (!m_status) {
        return;
    }
    m_status->setText(view.status);
    m_status->setColorSource(
        [tone = view.tone](const QWidget* w) { return speechToneColor(tone, w); });
    m_instruction->setText(view.instruction);
    if (auto* screen = dynamic_cast<SpeechActiveScreen*>(m_status->parentWidget())) {
        screen->relayout();
    }
    m_waveform->setActive(view.waveformActive);
    m_waveform->setIntensity(view.intensity);
    m_waveform->setAccessibleName(view.status);
    static_cast<SpeechRoundButton*>(m_mute)->setMuted(view.muted);
    // Kept in the layout while hidden, so that the lines above do not move.
    QSizePolicy keep = m_mute->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_mute->setSizePolicy(keep);
    m_mute->setVisible(view.showMute);
    if (view.busy != m_lastBusy) {
        m_lastBusy = view.busy;
        applyComposer();
    }
}

void SpeechPage::applyComposer()
{
    ComposerInputs inputs = m_composer->inputs();
    inputs.loading = m_lastBusy;
    inputs.onSend = [this](const QString& text, const QList<Attachment>&) {
        if (m_controller && !text.trimmed().isEmpty()) {
            m_controller->sendText(text);
            m_text->clear();
        }
    };
    inputs.onVoice = [this] {
        if (m_controller) {
            m_controller->microphone();
        }
    };
    m_composer->setInputs(inputs);
}

void SpeechPage::paintEvent(QPaintEvent*)
{
    // Read at every paint, so that the page follows the theme.
    QPainter(this).fillRect(rect(), AppTheme::bg(this));
}

void SpeechPage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_controller || !m_status) {
        return;
    }
    // Taps on the active screen, not on the composer.
    if (m_states->phase() == PageStates::Phase::content &&
        m_states->geometry().contains(event->position().toPoint())) {
        m_controller->tapScreen();
    }
}

void SpeechPage::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_controller &&
        hasFocus()) {
        m_controller->tapScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString SpeechPage::statusText() const
{
    return m_status ? m_status->text() : QString();
}

QString SpeechPage::instructionText() const
{
    return m_instruction ? m_instruction->text() : QString();
}

void SpeechPage::setControllerFactory(std::function<std::unique_ptr<SpeechPageController>()> make)
{
    speechControllerFactory() = std::move(make);
}

void SpeechPage::open(QWidget* context, std::unique_ptr<SpeechPageController> controller)
{
    auto* page = new SpeechPage({std::move(controller)});
    AsyncErrors::detach(pushSpeechPage(context, page));
}

void SpeechPage::open(QWidget* context)
{
    const auto& make = speechControllerFactory();
    open(context, make ? make() : nullptr);
}
