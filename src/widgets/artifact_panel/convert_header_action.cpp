#include "widgets/artifact_panel/convert_header_action.h"

#include "state/artifact_panel/markdown_buffer.h"
#include "state/chat/chat_controller.h"
#include "state/floating_composer_session.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/artifact_panel/panel_action_icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace convertheaderaction {

struct TargetInfo {
    ConvertTarget target;
    QString label;
    QString description;
    AppIcon icon;
};

const QList<TargetInfo>& targets()
{
    static const QList<TargetInfo> list{
        {ConvertTarget::illustration, QStringLiteral("Illustration"),
         QStringLiteral("One image for this piece, or a chapter of it."), AppIcons::image},
        {ConvertTarget::narration, QStringLiteral("Narration"),
         QStringLiteral("An audio read-through, start to finish."), PanelActionIcons::audio},
        {ConvertTarget::slides, QStringLiteral("Slides"),
         QStringLiteral("A slide deck built from the writing."), PanelActionIcons::presentation},
    };
    return list;
}

// A choice row of the sheets (convert targets, publish platforms): the selected row is tinted
// with the accent at 6 %, others alternate between the card and the secondary background.
class ChoiceRow final : public QWidget {
public:
    ChoiceRow(bool odd, bool selected, std::function<void()> tap, QWidget* parent)
        : QWidget(parent)
        , m_odd(odd)
        , m_selected(selected)
        , m_tap(std::move(tap))
    {
        setFocusPolicy(Qt::TabFocus);
        if (m_tap) {
            setCursor(Qt::PointingHandCursor);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor fill = m_odd ? AppTheme::bgSecondary(this) : AppTheme::bgCard(this);
        if (m_selected) {
            fill = AppTheme::tokens(this).accent;
            fill.setAlphaF(0.06);
        }
        p.fillRect(rect(), fill);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_tap) {
            m_tap();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_tap) {
            m_tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool m_odd;
    bool m_selected;
    std::function<void()> m_tap;
};

StyledTextLabel* text(const QString& value, const TextStyle& style, bool secondary, QWidget* parent)
{
    return new StyledTextLabel(
        value, style,
        [secondary](const QWidget* w) {
            return secondary ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
        },
        parent);
}

// A card with rounded corners holding the rows.
class RowsCard final : public QWidget {
public:
    explicit RowsCard(QWidget* parent)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::bdrLight(this), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

} // namespace convertheaderaction

ConvertSheetBody::ConvertSheetBody(QList<ManuscriptChapterHeading> chapters, QWidget* parent)
    : QWidget(parent)
    , m_chapters(std::move(chapters))
{
    setObjectName(QStringLiteral("ConvertSheetBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(convertheaderaction::text(QStringLiteral("What should I make from this?"),
                                                TextStyles::sheetHeading, false, this));
    column->addSpacing(4);
    auto* intro = convertheaderaction::text(
        QStringLiteral("Pick what to create. I'll draft it and bring it back to you for review."),
        TextStyles::labelMedium, true, this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(16);
    auto* card = new convertheaderaction::RowsCard(this);
    m_targets = static_cast<QVBoxLayout*>(card->layout());
    column->addWidget(card);
    if (hasScope()) {
        column->addSpacing(16);
        column->addWidget(convertheaderaction::text(QStringLiteral("Scope"),
                                                    TextStyles::sectionLabel, true, this));
        column->addSpacing(6);
        auto* field = new TextActionButton(
            new QWidget, [this] { pickChapter(); }, this);
        field->setObjectName(QStringLiteral("ConvertScope"));
        m_scopeField = field;
        column->addWidget(field);
    }
    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new TextActionButton(
        QStringLiteral("Cancel"), TextStyles::labelStrong, {},
        [this] {
            if (ElegantRoute* route = ElegantRoute::of(this)) {
                route->pop();
            }
        },
        this);
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* create = new PrimaryButton(
        QStringLiteral("Create"), [this] { submit(); }, this);
    create->setObjectName(QStringLiteral("ConvertCreate"));
    buttons->addWidget(create);
    column->addLayout(buttons);
    rebuild();
}

bool ConvertSheetBody::hasScope() const
{
    return !m_chapters.isEmpty();
}

void ConvertSheetBody::selectTarget(ConvertTarget target)
{
    m_target = target;
    rebuild();
}

void ConvertSheetBody::selectChapter(const std::optional<QString>& chapter)
{
    m_chapter = chapter;
    rebuild();
}

void ConvertSheetBody::rebuild()
{
    while (QLayoutItem* item = m_targets->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* card = m_targets->parentWidget();
    const auto& list = convertheaderaction::targets();
    for (int i = 0; i < list.size(); ++i) {
        const auto& info = list.at(i);
        const bool selected = info.target == m_target;
        auto* row = new convertheaderaction::ChoiceRow(
            i % 2 == 1, selected, [this, target = info.target] { selectTarget(target); }, card);
        row->setObjectName(QStringLiteral("ConvertTarget"));
        row->setAccessibleName(info.label);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 12, 14, 12);
        line->setSpacing(12);
        const auto markColour = [selected](const QWidget* w) {
            return selected ? AppTheme::tokens(w).accent : AppTheme::txtTertiary(w);
        };
        line->addWidget(new LineIconView(selected ? AppIcons::circleDot : AppIcons::circle, 18,
                                         markColour, row));
        line->addWidget(new LineIconView(
            info.icon, 18,
            [selected](const QWidget* w) {
                return selected ? AppTheme::tokens(w).accent : AppTheme::txtSecondary(w);
            },
            row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(convertheaderaction::text(
            info.label, selected ? TextStyles::labelStrong : TextStyles::labelMedium, false, row));
        auto* description =
            convertheaderaction::text(info.description, TextStyles::caption, true, row);
        description->setWordWrap(true);
        texts->addWidget(description);
        line->addLayout(texts, 1);
        m_targets->addWidget(row);
    }
    if (auto* field = qobject_cast<TextActionButton*>(m_scopeField)) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label =
            convertheaderaction::text(m_chapter.value_or(QStringLiteral("Whole document")),
                                      TextStyles::labelMedium, false, content);
        label->setWordWrap(false);
        row->addWidget(label, 1);
        row->addWidget(new LineIconView(
            AppIcons::chevronDown, 16, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
            content));
        auto* replacement = new TextActionButton(
            content, [this] { pickChapter(); }, this);
        replacement->setObjectName(QStringLiteral("ConvertScope"));
        replacement->setAccessibleName(QStringLiteral("Scope"));
        replacement->setPadding(QMarginsF(12, 10, 12, 10));
        layout()->replaceWidget(field, replacement);
        field->hide();
        field->deleteLater();
        m_scopeField = replacement;
    }
}

void ConvertSheetBody::pickChapter()
{
    if (m_chapters.isEmpty() || !m_scopeField) {
        return;
    }
    QList<ElegantPopupItem> items;
    items.append({.value = QVariant(),
                  .label = QStringLiteral("Whole document"),
                  .icon = AppIcons::fileText,
                  .selected = !m_chapter});
    for (const auto& chapter : m_chapters) {
        items.append({.value = chapter.title,
                      .label = chapter.title,
                      .icon = PanelActionIcons::chapter,
                      .selected = m_chapter == chapter.title});
    }
    (void)showElegantPopup(m_scopeField, items, this, [this](const QVariant& value) {
        selectChapter(value.isValid() && !value.isNull() ? std::optional<QString>(value.toString())
                                                         : std::nullopt);
    });
}

void ConvertSheetBody::submit()
{
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QVariant::fromValue(ConvertSubmission{m_target, m_chapter}));
    }
}

ConvertHeaderAction::ConvertHeaderAction(FloatingComposerSession* composer,
                                         std::optional<QString> backendArtifactId,
                                         std::optional<QString> conversationId,
                                         std::shared_ptr<MarkdownBuffer> buffer,
                                         std::function<QString()> fingerprint, double iconSize,
                                         QWidget* parent)
    : QWidget(parent)
    , m_composer(composer)
    , m_documentId(std::move(backendArtifactId))
    , m_conversationId(std::move(conversationId))
    , m_buffer(std::move(buffer))
    , m_fingerprint(std::move(fingerprint))
    , m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("ConvertHeaderAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_composer) {
        connect(m_composer, &FloatingComposerSession::changed, this, [this] { rebuild(); });
    }
    rebuild();
}

bool ConvertHeaderAction::isActionEnabled() const
{
    return m_documentId && m_conversationId && m_composer && m_composer->attachedChat();
}

void ConvertHeaderAction::rebuild()
{
    if (m_button) {
        m_button->hide();
        m_button->deleteLater();
    }
    const bool enabled = isActionEnabled();
    auto* button = new PanelIconButton(
        QStringLiteral("Convert to\u2026"), PanelActionIcons::convert,
        enabled ? std::function<void()>([this] { open(); }) : std::function<void()>(), std::nullopt,
        m_iconSize, this);
    button->setAccessibleName(QStringLiteral("Convert"));
    m_button = button;
    layout()->addWidget(button);
}

QString ConvertHeaderAction::composeInstruction(const ConvertSubmission& submission)
{
    if (!submission.chapter) {
        switch (submission.target) {
        case ConvertTarget::illustration:
            return QStringLiteral("Create an illustration for this document.");
        case ConvertTarget::narration:
            return QStringLiteral("Narrate this document as audio.");
        case ConvertTarget::slides:
            return QStringLiteral("Turn this document into a slide deck.");
        }
    }
    const QString quoted =
        QLatin1Char('"') + submission.chapter.value_or(QString()) + QLatin1Char('"');
    switch (submission.target) {
    case ConvertTarget::illustration:
        return QStringLiteral("Create an illustration for the chapter ") + quoted +
               QStringLiteral(" of this document.");
    case ConvertTarget::narration:
        return QStringLiteral("Narrate the chapter ") + quoted +
               QStringLiteral(" of this document as audio.");
    case ConvertTarget::slides:
        return QStringLiteral("Turn the chapter ") + quoted +
               QStringLiteral(" of this document into a slide deck.");
    }
    return {};
}

void ConvertHeaderAction::open()
{
    if (!isActionEnabled()) {
        return;
    }
    AsyncErrors::detach(runOpen());
}

QCoro::Task<void> ConvertHeaderAction::runOpen()
{
    QPointer self(this);
    auto* body = new ConvertSheetBody(ManuscriptToc::parse(m_buffer->rawMarkdown()));
    const std::optional<ConvertSubmission> result = co_await showElegantSheet<ConvertSubmission>(
        this, body, ElegantSheetOptions{QStringLiteral("Convert to\u2026"), true});
    if (!self || !result) {
        co_return;
    }
    (void)co_await send(*result);
}

QCoro::Task<bool> ConvertHeaderAction::send(ConvertSubmission submission)
{
    QPointer self(this);
    // The chat and document of this build: the ones the user pressed the action for.
    QPointer<ChatController> chat = m_composer ? m_composer->attachedChat() : nullptr;
    if (!chat || !m_documentId) {
        co_return false;
    }
    ChatTurnOptions turn;
    turn.activeArtifactId = m_documentId;
    turn.activeArtifactFingerprint = m_fingerprint ? std::optional(m_fingerprint()) : std::nullopt;
    const bool sent = co_await chat->sendMessage(composeInstruction(submission), std::move(turn));
    if (!self) {
        co_return sent;
    }
    if (sent) {
        showSuccess(
            this, QStringLiteral("Sent"),
            QStringLiteral("Check the conversation, I'll drop it there for you to review."));
    } else {
        showError(this, QStringLiteral("Couldn't send that"),
                  QStringLiteral("Try again in a moment."));
    }
    co_return sent;
}
