#include "widgets/onboarding/substeps/api_key_paste_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The rounded box around the key field and its two buttons.
class ApiKeyBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = ZoomScope::px(this, 10);
        painter.setPen(QPen(AppTheme::bdrMedium(this), 1));
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

} // namespace

ApiKeyPasteCard::ApiKeyPasteCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                                 QWidget* parent)
    : QWidget(parent)
    , m_onCommit(std::move(onCommit))
{
    setObjectName(QStringLiteral("api-key-paste-") + descriptor.substepId);
    const nlohmann::ordered_json& config = descriptor.config;
    const bool hasQuestion = config.contains("question") && config["question"].is_string();
    const bool hasProvider =
        config.contains("providerLabel") && config["providerLabel"].is_string();
    if (hasQuestion) {
        m_heading = SubstepConfig::text(config, "question");
    } else if (hasProvider) {
        m_heading = QStringLiteral("Connect ") + SubstepConfig::text(config, "providerLabel");
    }
    m_rationale = SubstepConfig::text(config, "rationale");
    m_placeholder =
        SubstepConfig::text(config, "placeholder", QStringLiteral("Paste your API key"));

    auto* card = new ElegantCard;
    card->setRadius(14);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 12));
    if (!m_heading.isEmpty()) {
        auto* heading =
            new StyledTextLabel(m_heading, AppTheme::headlineSmall,
                                [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        heading->setObjectName(QStringLiteral("api-key-heading"));
        heading->setWordWrap(true);
        body->addWidget(heading);
    }
    if (!m_rationale.isEmpty()) {
        auto* rationale =
            new StyledTextLabel(m_rationale, AppTheme::labelMedium,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        rationale->setWordWrap(true);
        body->addWidget(rationale);
    }
    auto* box = new ApiKeyBox;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ZoomScope::pxi(this, 12), ZoomScope::pxi(this, 4),
                            ZoomScope::pxi(this, 4), ZoomScope::pxi(this, 4));
    row->setSpacing(ZoomScope::pxi(this, 4));
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("api-key-field"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(m_placeholder);
    m_field->setAccessibleName(m_placeholder);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setStyleSheet(QStringLiteral(
        "QLineEdit { lineedit-password-character: 8226; background: transparent; }"));
    // No suggestions, no prediction, nothing remembered by the input method.
    m_field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                 Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(ZoomScope::pxi(this, 14));
    m_field->setFont(mono);
    connect(m_field, &QLineEdit::textChanged, this, [this] { refresh(); });
    row->addWidget(m_field, 1);
    auto* reveal = new TextActionButton(
        new LineIconView(AppIcons::eye, 18,
                         [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
        [this] { toggleReveal(); });
    reveal->setObjectName(QStringLiteral("api-key-reveal-toggle"));
    reveal->setPadding({8, 8, 8, 8});
    m_reveal = reveal;
    row->addWidget(reveal);
    auto* pasteButton = new TextActionButton(
        new LineIconView(AppIcons::copy, 18,
                         [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
        [this] { paste(); });
    pasteButton->setObjectName(QStringLiteral("api-key-paste"));
    pasteButton->setToolTip(QStringLiteral("Paste from clipboard"));
    pasteButton->setAccessibleName(QStringLiteral("Paste from clipboard"));
    pasteButton->setPadding({8, 8, 8, 8});
    row->addWidget(pasteButton);
    body->addWidget(box);
    m_save = new PrimaryButton(QStringLiteral("Save"), [this] { save(); });
    m_save->setObjectName(QStringLiteral("api-key-save"));
    m_save->setAccessibleName(QStringLiteral("Save"));
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(m_save);
    body->addLayout(footer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    refresh();
}

void ApiKeyPasteCard::toggleReveal()
{
    m_revealed = !m_revealed;
    m_field->setEchoMode(m_revealed ? QLineEdit::Normal : QLineEdit::Password);
    refresh();
}

void ApiKeyPasteCard::paste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text().trimmed() : QString();
    if (text.isEmpty()) {
        return;
    }
    m_field->setText(text);
    m_field->setCursorPosition(static_cast<int>(text.size()));
}

void ApiKeyPasteCard::save()
{
    const QString key = m_field->text().trimmed();
    if (key.isEmpty()) {
        return;
    }
    // The key leaves the card only through the commit; the field forgets it.
    m_field->clear();
    m_revealed = false;
    m_field->setEchoMode(QLineEdit::Password);
    const SubstepCommit commit = m_onCommit;
    if (commit) {
        commit(SubstepResult{nlohmann::ordered_json{{"apiKey", key.toStdString()}}});
    }
}

void ApiKeyPasteCard::refresh()
{
    const QString tip = m_revealed ? QStringLiteral("Hide") : QStringLiteral("Reveal");
    m_reveal->setToolTip(tip);
    m_reveal->setAccessibleName(tip);
    const bool ready = !m_field->text().trimmed().isEmpty();
    m_save->setOnPressed(ready ? std::function<void()>([this] { save(); })
                               : std::function<void()>());
}
