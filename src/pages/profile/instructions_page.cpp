#include "pages/profile/instructions_page.h"

#include "pages/profile/editor_page_frame.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include <qcorosignal.h>

InstructionsPage::InstructionsPage(QString title, QString text, QWidget* parent)
    : InstructionsPage(std::move(title), std::move(text), {}, {}, parent)
{
}

InstructionsPage::InstructionsPage(QString title, QString text, SaveCallback onSave,
                                   std::function<void()> onLeave, QWidget* parent)
    : QWidget(parent)
    , m_savedText(text)
    , m_onSave(std::move(onSave))
    , m_onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("InstructionsPage"));
    m_editor = EditorPageFrame::textEditor(title, text);
    m_editor->setObjectName(QStringLiteral("instructionsEditor"));
    EditorPageFrame::build(
        this, title, m_editor, [this] { handleBackPress(); }, [this] { save(); });
}

InstructionsPage::~InstructionsPage()
{
    // Closed by the page stack: the opener hears "nothing saved".
    if (!m_finished) {
        m_finished = true;
        Q_EMIT closed(std::nullopt);
    }
}

QCoro::Task<std::optional<QString>> InstructionsPage::open(QWidget* context, QString title,
                                                           QString text)
{
    RouterNavigator* navigator = shellNavigatorOf(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    auto* page = new InstructionsPage(std::move(title), std::move(text));
    navigator->push({page});
    std::optional<QString> result = co_await qCoro(page, &InstructionsPage::closed);
    co_return result;
}

QString InstructionsPage::text() const
{
    return m_editor->toPlainText();
}

void InstructionsPage::setText(const QString& text)
{
    m_editor->setPlainText(text);
}

bool InstructionsPage::hasUnsavedChanges() const
{
    return text() != m_savedText;
}

void InstructionsPage::save()
{
    if (m_onSave) {
        m_onSave(text());
        return;
    }
    finish(text());
}

void InstructionsPage::handleBackPress()
{
    m_editor->clearFocus();
    if (!hasUnsavedChanges()) {
        finish(std::nullopt);
        return;
    }
    AsyncErrors::detach(askBeforeLeaving());
}

QCoro::Task<void> InstructionsPage::askBeforeLeaving()
{
    QPointer<InstructionsPage> self(this);
    const std::optional<UnsavedChangesChoice> choice = co_await showElegantUnsavedChanges(
        this, QStringLiteral("Do you want to save your changes before leaving?"),
        QStringLiteral("Unsaved Changes"));
    if (!self || !choice) {
        co_return;
    }
    if (*choice == UnsavedChangesChoice::save) {
        self->save();
    } else if (*choice == UnsavedChangesChoice::discard) {
        self->finish(std::nullopt);
    }
}

void InstructionsPage::finish(std::optional<QString> text)
{
    if (m_onLeave) {
        // The routed form: nothing is handed back; the route leaves.
        m_onLeave();
        return;
    }
    if (m_finished) {
        return;
    }
    m_finished = true;
    Q_EMIT closed(text);
    EditorPageFrame::leave(this);
}

InstructionsRoute::InstructionsRoute(QString key, QWidget* parent)
    : InstructionsRoute(std::make_unique<InstructionsController>(std::move(key)), parent)
{
}

InstructionsRoute::InstructionsRoute(std::unique_ptr<InstructionsController> controller,
                                     QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("InstructionsRoute"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The editor and the failed read are pages of their own, each with its bar; the route only
    // switches between them.
    m_states = new PageStates({
        .loading = [] { return EditorPageFrame::spinnerBody(); },
        .error =
            [this](const QString&, std::function<void()> retry) {
                auto* frame = new QWidget;
                auto* column = new QVBoxLayout(frame);
                column->setContentsMargins(0, 0, 0, 0);
                QWidget* body = EditorPageFrame::notLoadedBody(
                    QStringLiteral("Could not load this prompt"), std::move(retry));
                auto* holder = new QWidget;
                EditorPageFrame::build(holder, titleFor(m_controller->key()), body,
                                       [this] { EditorPageFrame::leaveOrProfile(this); }, {});
                column->addWidget(holder);
                return frame;
            },
        .content =
            [this] {
                auto* page = new InstructionsPage(
                    titleFor(m_controller->key()), m_controller->loadedText().value_or(QString()),
                    [this](const QString& edited) { AsyncErrors::detach(save(edited)); },
                    [this] { EditorPageFrame::leaveOrProfile(this); });
                m_page = page;
                return page;
            },
    });
    layout->addWidget(m_states);
    m_phases.phase = [this] {
        const InstructionsController::Phase phase = m_controller->phase();
        if (phase == InstructionsController::Phase::failed) {
            return PageStates::Phase::error;
        }
        if (phase == InstructionsController::Phase::editing) {
            return PageStates::Phase::content;
        }
        // A read again over the editor leaves the editor as it is until the text comes.
        return m_page ? PageStates::Phase::none : PageStates::Phase::loading;
    };
    m_phases.retry = [this] { AsyncErrors::detach(load()); };
    // Every read that ends opens the editor anew on the text read.
    m_phases.rebuildContent = true;
    applyPhase(m_states, m_phases);
    InstructionsController* c = m_controller.get();
    connect(c, &InstructionsController::changed, this, [this] { applyPhase(m_states, m_phases); });
    connect(c, &InstructionsController::saveSucceeded, this, [this](const QString& text) {
        if (m_page) {
            m_page->setSavedText(text);
        }
        showSuccess(this, QStringLiteral("Saved"));
    });
    connect(c, &InstructionsController::saveFailed, this, [this] {
        showError(this, QStringLiteral("Failed to save"), QStringLiteral("Please try again."));
    });
    AsyncErrors::detach(load());
}

InstructionsRoute::~InstructionsRoute() = default;

QString InstructionsRoute::titleFor(const QString& key)
{
    static const QHash<QString, QString> kTitles{
        {QStringLiteral("relevancePrompt"), QStringLiteral("Relevance Prompt")},
        {QStringLiteral("tweetCreationPrompt"), QStringLiteral("Tweet Creation")},
        {QStringLiteral("linkedinPostCreationPrompt"), QStringLiteral("LinkedIn Post Creation")},
        {QStringLiteral("posterCreationPrompt"), QStringLiteral("Poster Creation")},
        {QStringLiteral("videoCreationPrompt"), QStringLiteral("Video Creation")},
        {QStringLiteral("memeCreationPrompt"), QStringLiteral("Meme Creation")}};
    return kTitles.value(key, key);
}

QCoro::Task<void> InstructionsRoute::load()
{
    if (!m_page) {
        m_states->showLoading();
    }
    return m_controller->load();
}

QCoro::Task<void> InstructionsRoute::save(QString text)
{
    return m_controller->save(std::move(text));
}
