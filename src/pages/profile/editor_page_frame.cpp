#include "pages/profile/editor_page_frame.h"

#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QEvent>
#include <QApplication>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace EditorPageFrame {

namespace {

// Marks the editors made by textEditor(), so the frame finds the one field of its body.
constexpr const char* kEditorField = "editorPageField";

// Every paragraph of `editor` in the line height of bodyLarge. New paragraphs take it from the
// one they split from; replacing the whole text drops it, so it is laid on again then.
void keepLineHeight(QTextEdit* editor)
{
    const double height = AppTheme::bodyLarge.lineHeight();
    QTextDocument* document = editor->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() == QTextBlockFormat::FixedHeight &&
            qFuzzyCompare(format.lineHeight(), height)) {
            continue;
        }
        QTextBlockFormat line;
        line.setLineHeight(height, QTextBlockFormat::FixedHeight);
        QTextCursor cursor(document);
        cursor.select(QTextCursor::Document);
        // Not an edit of the user's: it joins the edit before it, or leaves no history at all.
        const bool fresh = !document->isUndoAvailable() && !document->isRedoAvailable();
        if (fresh) {
            cursor.mergeBlockFormat(line);
            document->clearUndoRedoStacks();
        } else {
            cursor.joinPreviousEditBlock();
            cursor.mergeBlockFormat(line);
            cursor.endEditBlock();
        }
        return;
    }
}

constexpr const char* kEditorHost = "editorPageFieldHost";

// Whether `widget` is a textEditor() inside `scope`.
bool isFieldIn(const QWidget* widget, const QWidget* scope)
{
    return widget && scope && widget->property(kEditorField).toBool() &&
           (widget == scope || scope->isAncestorOf(widget));
}

// Follows whether the focus is in an editor of the body, for the "Hide keyboard" action: also
// an editor the body gets later (a page that shows it once its text is read).
class FieldFocusWatch final : public QObject {
    Q_OBJECT
public:
    explicit FieldFocusWatch(QWidget* scope)
        : QObject(scope)
        , m_scope(scope)
    {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { Q_EMIT focusChanged(isFieldIn(now, m_scope)); });
    }

    [[nodiscard]] bool hasFieldFocus() const
    {
        return isFieldIn(QApplication::focusWidget(), m_scope);
    }
    void leaveField() const
    {
        if (QWidget* focused = QApplication::focusWidget(); isFieldIn(focused, m_scope)) {
            focused->clearFocus();
        }
    }

Q_SIGNALS:
    void focusChanged(bool focused);

private:
    QPointer<QWidget> m_scope;
};

QTextEdit* editorFieldOf(QWidget* body)
{
    if (auto* editor = qobject_cast<QTextEdit*>(body);
        editor && editor->property(kEditorField).toBool()) {
        return editor;
    }
    const QList<QTextEdit*> editors = body->findChildren<QTextEdit*>();
    for (QTextEdit* editor : editors) {
        if (editor->property(kEditorField).toBool()) {
            return editor;
        }
    }
    return nullptr;
}

} // namespace

void holdsEditorLater(QWidget* host)
{
    host->setProperty(kEditorHost, true);
}

QTextEdit* textEditor(const QString& accessibleName, const QString& text)
{
    auto* editor = new QTextEdit;
    ThemedScrollBar::install(editor);
    editor->setProperty(kEditorField, true);
    editor->setAcceptRichText(false);
    editor->setAccessibleName(accessibleName);
    editor->setPlaceholderText(QStringLiteral("Start writing..."));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(AppTheme::bodyLarge.font());
    editor->setPlainText(text);
    keepLineHeight(editor);
    QObject::connect(editor->document(), &QTextDocument::contentsChanged, editor,
                     [editor] { keepLineHeight(editor); });
    return editor;
}

namespace {

QWidget* editorFrame(QWidget* page, const QString& title, QWidget* body,
                     std::function<void()> onBack, std::function<void()> onSave,
                     std::optional<PageIntroCard::Params> intro)
{
    QWidget* inner = body;
    QPointer<QTextEdit> field = editorFieldOf(body);
    if (qobject_cast<QTextEdit*>(body)) {
        inner = new QWidget;
        auto* bodyLayout = new QVBoxLayout(inner);
        bodyLayout->setContentsMargins(16, 16, 16, 16);
        bodyLayout->addWidget(body);
    }

    // The editor fills the page's height rather than sitting centred in it.
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ScreenFrame::Params params;
    params.title = title;
    params.showBack = true;
    params.onBack = std::move(onBack);
    params.intro = std::move(intro);
    params.states.content = [inner = QPointer(inner)]() -> QWidget* { return inner; };
    params.states.keepContent = true;
    FieldFocusWatch* watch = nullptr;
    if (field || body->property(kEditorHost).toBool()) {
        watch = new FieldFocusWatch(body);
        params.actions.append(
            {.icon = AppIcons::chevronDown,
             .accessibleName = QStringLiteral("Hide keyboard"),
             .onPressed =
                 [watch = QPointer(watch)] {
                     // No on-screen keyboard on a desktop: hiding it leaves
                     // the field.
                     if (watch) {
                         watch->leaveField();
                     }
                 },
             .visible = [watch = QPointer(watch)] { return watch && watch->hasFieldFocus(); },
             .objectName = QStringLiteral("hideKeyboard")});
    }
    if (onSave) {
        params.actions.append({.icon = AppIcons::check,
                               .accessibleName = QObject::tr("Save"),
                               .onPressed = std::move(onSave),
                               .objectName = QStringLiteral("editorSave")});
    }
    ScreenFrame* frame = ScreenFrame::install(page, std::move(params));
    frame->states()->showContent();
    if (watch) {
        QObject::connect(watch, &FieldFocusWatch::focusChanged, frame,
                         &ScreenFrame::refreshActions);
    }
    return frame->scaffold();
}

} // namespace

QWidget* build(QWidget* page, const QString& title, QWidget* body, std::function<void()> onBack,
               std::function<void()> onSave)
{
    return editorFrame(page, title, body, std::move(onBack), std::move(onSave), std::nullopt);
}

QWidget* buildWithResearchIntro(QWidget* page, const QString& title, QWidget* body,
                                std::function<void()> onBack, std::function<void()> onSave)
{
    PageIntroCard::Params intro;
    intro.pageId = QStringLiteral("profile.research-context");
    intro.title = QStringLiteral("About you");
    intro.description = QStringLiteral(
        "What I know about you \u2014 your background, what you do, what matters to you. The "
        "richer this is, the better I can act on your behalf.");
    intro.example = QStringLiteral("I'm running for state assembly in Coimbatore South \u2014 my "
                                   "opponent is the incumbent of 12 years.");
    return editorFrame(page, title, body, std::move(onBack), std::move(onSave), std::move(intro));
}

void leave(QWidget* page)
{
    if (RouterNavigator* navigator = RouterNavigator::nearestOf(page)) {
        if (navigator->topWidget() == page) {
            navigator->pop();
        }
    }
}

void leaveOrProfile(QWidget* page)
{
    RouterNavigator* navigator = RouterNavigator::nearestOf(page);
    if (navigator && navigator->canPop()) {
        const QWidget* top = navigator->topWidget();
        if (top == page || (top && top->isAncestorOf(page))) {
            navigator->pop();
            return;
        }
    }
    NavigationSink::instance().go(QStringLiteral("/profile"));
}

QWidget* notLoadedBody(const QString& message, std::function<void()> onRetry)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("editorNotLoaded"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 48, 24, 24);
    auto* retry = new PrimaryButton(QStringLiteral("Retry"), std::move(onRetry));
    retry->setObjectName(QStringLiteral("editorRetry"));
    ElegantEmptyState::Options options;
    options.icon = AppIcons::triangleExclamationPoint;
    options.title = message;
    options.message = QStringLiteral("Nothing is saved until the text is read.");
    options.action = retry;
    auto* state = new ElegantEmptyState(options);
    state->setMaximumWidth(440);
    column->addWidget(state, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return body;
}

QWidget* loadingBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("editorLoading"));
    body->setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (int i = 0; i < 8; ++i) {
        auto* bar = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::bgSecondary(w);
            decoration.radius = CornerRadii::all(4);
            return decoration;
        });
        bar->setFixedHeight(16);
        column->addWidget(bar);
    }
    column->addStretch(1);
    return body;
}

QWidget* spinnerBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("editorSpinner"));
    body->setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(body);
    auto* loader = new CircularLoader;
    loader->setFixedSize(24, 24);
    column->addWidget(loader, 0, Qt::AlignCenter);
    return body;
}

} // namespace EditorPageFrame

#include "editor_page_frame.moc"
