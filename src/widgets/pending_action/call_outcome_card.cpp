#include "widgets/pending_action/call_outcome_card.h"

#include "models/call_outcome.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/loading_indicator.h"
#include "theme/ui/text_action_button.h"
#include "widgets/pending_action/pending_action_parts.h"

#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace PendingActionParts;

namespace {

// The transcript: plain text the user can select, in a theme colour read when it paints.
class CallTranscriptText final : public QLabel {
public:
    CallTranscriptText(const QString& text, const TextStyle& style, ColorSource color)
        : QLabel(text)
        , m_color(std::move(color))
    {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFont(ZoomScope::font(this, style));
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor color = m_color(this);
        if (palette().color(QPalette::WindowText) != color) {
            QPalette shown = palette();
            shown.setColor(QPalette::WindowText, color);
            setPalette(shown);
        }
        QLabel::paintEvent(event);
    }

private:
    ColorSource m_color;
};

} // namespace

QWidget* buildCallOutcomeCard(const nlohmann::ordered_json& call, bool transcriptExpanded,
                              std::function<void()> toggleTranscript)
{
    const CallOutcome::View view = CallOutcome::view(call, Timestamp::now());
    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("callOutcomeCard"));
    card->setAccent(elegantToneColor(toneOf(view.tone)));
    card->setAccessibleName(view.title);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(0);
    auto* title = text(view.title.toUpper(), TextStyles::sectionLabel, secondaryText());
    title->setObjectName(QStringLiteral("callOutcomeTitle"));
    body->addWidget(title);
    if (view.body) {
        addGap(body, 8);
        auto* line = text(*view.body, TextStyles::cardText);
        line->setObjectName(QStringLiteral("callOutcomeBody"));
        if (view.inProgress) {
            auto* row = new QWidget;
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(8);
            auto* spinner = new LoadingIndicator(14, 2);
            spinner->setObjectName(QStringLiteral("callOutcomeProgress"));
            rowLayout->addWidget(spinner, 0, Qt::AlignTop);
            rowLayout->addWidget(line, 1);
            body->addWidget(row);
        } else {
            body->addWidget(line);
        }
    }
    if (view.diagnostic) {
        addGap(body, 6);
        auto* diagnostic = text(*view.diagnostic, TextStyles::caption,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        diagnostic->setObjectName(QStringLiteral("callOutcomeDiagnostic"));
        body->addWidget(diagnostic);
    }
    if (!view.transcript.isEmpty()) {
        addGap(body, 8);
        const QString label = transcriptExpanded ? QStringLiteral("Hide what was said")
                                                 : QStringLiteral("Show what was said");
        auto* linkRow = new QWidget;
        auto* linkLayout = new QHBoxLayout(linkRow);
        linkLayout->setContentsMargins(0, 0, 0, 0);
        linkLayout->setSpacing(4);
        linkLayout->addWidget(text(label, TextStyles::labelEmphasis, brandInk(), false));
        linkLayout->addWidget(new LineIconView(
            transcriptExpanded ? AppIcons::chevronUp : AppIcons::chevronDown, 16, brandInk()));
        auto* link = new TextActionButton(linkRow, std::move(toggleTranscript));
        link->setObjectName(QStringLiteral("callOutcomeTranscriptToggle"));
        link->setAccessibleName(label);
        link->setPadding(QMarginsF(0, 2, 0, 2));
        body->addWidget(leftAligned(link));
        if (transcriptExpanded) {
            addGap(body, 6);
            auto* transcript =
                new CallTranscriptText(view.transcript, TextStyles::cardText, secondaryText());
            transcript->setObjectName(QStringLiteral("callOutcomeTranscript"));
            body->addWidget(transcript);
        }
    }
    return card;
}
