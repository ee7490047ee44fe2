#include "pages/profile/editor_page_frame.h"

#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/top_bar_icon_button.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace EditorPageFrame {

QPlainTextEdit* textEditor(const QString& accessibleName, const QString& text)
{
    auto* editor = new QPlainTextEdit;
    editor->setAccessibleName(accessibleName);
    editor->setPlaceholderText(QStringLiteral("Start writing..."));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(AppTheme::bodyLarge.font());
    editor->setPlainText(text);
    return editor;
}

namespace {

QWidget* editorFrame(QWidget* page, const QString& title, QWidget* body,
                     std::function<void()> onBack, std::function<void()> onSave,
                     std::optional<PageIntroCard::Params> intro)
{
    QWidget* inner = body;
    if (qobject_cast<QPlainTextEdit*>(body)) {
        inner = new QWidget;
        auto* bodyLayout = new QVBoxLayout(inner);
        bodyLayout->setContentsMargins(16, 16, 16, 16);
        bodyLayout->addWidget(body);
    }

    // The editor fills the page's height rather than sitting centred in it.
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    AppScaffold::Params params;
    params.title = title;
    params.body = inner;
    params.showBack = true;
    params.onBack = std::move(onBack);
    params.intro = std::move(intro);
    if (onSave) {
        params.actions = {[onSave = std::move(onSave)](QWidget* parent) -> QWidget* {
            auto* button =
                new TopBarIconButton(AppIcons::check, QObject::tr("Save"), onSave, parent);
            button->setObjectName(QStringLiteral("editorSave"));
            return button;
        }};
    }
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new AppScaffold(std::move(params));
    layout->addWidget(frame);
    return frame;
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
