#include "widgets/onboarding/self_description_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

SelfDescriptionCard::SelfDescriptionCard(TextController* controller, Dictation dictation,
                                         QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_dictation(std::move(dictation))
{
    setObjectName(QStringLiteral("self-description-card"));
    auto* card = new ElegantCard;
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 8));
    auto* header = new QHBoxLayout;
    header->addWidget(new ElegantSectionLabel(QStringLiteral("Tell me about yourself")), 1);
    m_buttonHolder = new QWidget;
    auto* holder = new QHBoxLayout(m_buttonHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_buttonHolder, 0, Qt::AlignVCenter);
    body->addLayout(header);

    m_field = new ElegantTextField;
    m_field->setObjectName(QStringLiteral("self-description-field"));
    m_field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_field->setMinLines(3);
    m_field->setMaxLines(6);
    const QString hint =
        QStringLiteral("What you do, who you do it for, and what you want to stay on top of.");
    m_field->setHintText(hint);
    m_field->setAccessibleName(QStringLiteral("Tell me about yourself"));
    if (m_controller) {
        m_field->setText(m_controller->text());
        connect(m_field, &ElegantTextField::textEdited, m_controller, [this](const QString& value) {
            if (m_controller) {
                m_controller->setText(value);
            }
        });
        connect(m_controller, &TextController::textChanged, m_field, [this](const QString& value) {
            if (m_field->text() != value) {
                m_field->setText(value);
            }
        });
    }
    body->addWidget(m_field);
    m_listeningLine =
        new StyledTextLabel(QString::fromUtf8(kListening), AppTheme::labelSmall,
                            [](const QWidget* w) { return AppTheme::tokens(w).brand; });
    m_listeningLine->setWordWrap(true);
    body->addWidget(m_listeningLine);
    m_noticeLine = new StyledTextLabel(QString(), AppTheme::labelSmall,
                                       [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_noticeLine->setObjectName(QStringLiteral("self-description-notice"));
    m_noticeLine->setWordWrap(true);
    body->addWidget(m_noticeLine);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    refresh();
}

SelfDescriptionCard::~SelfDescriptionCard()
{
    if (m_listening && m_dictation.stop) {
        // Not awaited: the transcript is dropped with the card.
        AsyncErrors::detach([](std::function<QCoro::Task<QString>()> stop) -> QCoro::Task<void> {
            QCoro::Task<QString> stopping = stop();
            (void)co_await std::move(stopping);
        }(m_dictation.stop));
    }
}

QString SelfDescriptionCard::appendTranscript(const QString& text, const QString& transcript)
{
    const QString spoken = transcript.trimmed();
    if (spoken.isEmpty()) {
        return text;
    }
    const QString typed = text.trimmed();
    return typed.isEmpty() ? spoken : typed + QLatin1Char(' ') + spoken;
}

void SelfDescriptionCard::toggleDictation()
{
    if (m_busy) {
        return;
    }
    AsyncErrors::detach(m_listening ? stop() : start());
}

QCoro::Task<void> SelfDescriptionCard::start()
{
    QPointer<SelfDescriptionCard> self(this);
    m_busy = true;
    m_notice.reset();
    refresh();
    // A copy: it stays alive while the start runs, even when the card closes.
    const std::function<QCoro::Task<bool>()> startDictation = m_dictation.start;
    std::optional<bool> started;
    try {
        if (startDictation) {
            QCoro::Task<bool> starting = startDictation();
            started = co_await std::move(starting);
        }
    } catch (...) {
        started.reset();
    }
    if (!self) {
        co_return;
    }
    m_busy = false;
    m_listening = started.value_or(false);
    if (!m_listening) {
        m_notice = QString::fromUtf8(kStartFailed);
    }
    refresh();
}

QCoro::Task<void> SelfDescriptionCard::stop()
{
    QPointer<SelfDescriptionCard> self(this);
    m_busy = true;
    refresh();
    const std::function<QCoro::Task<QString>()> stopDictation = m_dictation.stop;
    try {
        QString transcript;
        if (stopDictation) {
            QCoro::Task<QString> stopping = stopDictation();
            transcript = co_await std::move(stopping);
        }
        if (!self) {
            co_return;
        }
        if (m_controller && !transcript.trimmed().isEmpty()) {
            const QString next = appendTranscript(m_controller->text(), transcript);
            m_controller->setText(next);
            m_field->setText(next);
            if (auto* plain = qobject_cast<QPlainTextEdit*>(m_field->editor())) {
                plain->moveCursor(QTextCursor::End);
            } else if (auto* line = qobject_cast<QLineEdit*>(m_field->editor())) {
                line->setCursorPosition(static_cast<int>(next.size()));
            }
        }
    } catch (...) {
        if (self) {
            m_notice = QString::fromUtf8(kStopFailed);
        }
    }
    if (!self) {
        co_return;
    }
    m_listening = false;
    m_busy = false;
    refresh();
}

void SelfDescriptionCard::refresh()
{
    if (m_button) {
        m_button->hide();
        m_buttonHolder->layout()->removeWidget(m_button);
        m_button->deleteLater();
        m_button = nullptr;
    }
    if (m_busy) {
        auto* spinner = new IndeterminateSpinner(16, 2);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::txtSecondary(w); });
        spinner->setAccessibleName(QStringLiteral("Working"));
        m_button = spinner;
    } else {
        const bool listening = m_listening;
        auto* icon = new LineIconView(
            listening ? AppIcons::square : AppIcons::mic, 20, [listening](const QWidget* w) {
                return listening ? AppTheme::tokens(w).accentDeep : AppTheme::txtSecondary(w);
            });
        auto* button = new TextActionButton(icon, [this] { toggleDictation(); });
        const QString tip = listening ? QStringLiteral("Stop and add what you said")
                                      : QStringLiteral("Say it instead of typing");
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setPadding({6, 6, 6, 6});
        m_button = button;
    }
    m_button->setObjectName(QStringLiteral("self-description-mic"));
    m_buttonHolder->layout()->addWidget(m_button);
    m_listeningLine->setVisible(m_listening);
    m_noticeLine->setText(m_notice.value_or(QString()));
    m_noticeLine->setVisible(m_notice.has_value());
}
