#include "pages/profile/instructions_page.h"

#include "pages/profile/editor_page_frame.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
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
    showBody(EditorPageFrame::spinnerBody());
    InstructionsController* c = m_controller.get();
    connect(c, &InstructionsController::changed, this, &InstructionsRoute::showPhase);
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

void InstructionsRoute::showBody(QWidget* body)
{
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    layout()->addWidget(body);
}

QCoro::Task<void> InstructionsRoute::load()
{
    if (!m_page) {
        showBody(EditorPageFrame::spinnerBody());
    }
    return m_controller->load();
}

void InstructionsRoute::showPhase()
{
    const QString& key = m_controller->key();
    switch (m_controller->phase()) {
    case InstructionsController::Phase::loading:
        return;
    case InstructionsController::Phase::failed: {
        auto* frame = new QWidget;
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        QWidget* body = EditorPageFrame::notLoadedBody(QStringLiteral("Could not load this prompt"),
                                                       [this] { AsyncErrors::detach(load()); });
        auto* holder = new QWidget;
        EditorPageFrame::build(holder, titleFor(key), body,
                               [this] { EditorPageFrame::leaveOrProfile(this); }, {});
        column->addWidget(holder);
        showBody(frame);
        return;
    }
    case InstructionsController::Phase::editing:
        break;
    }
    auto* page = new InstructionsPage(
        titleFor(key), m_controller->loadedText().value_or(QString()),
        [this](const QString& edited) { AsyncErrors::detach(save(edited)); },
        [this] { EditorPageFrame::leaveOrProfile(this); });
    m_page = page;
    showBody(page);
}

QCoro::Task<void> InstructionsRoute::save(QString text)
{
    return m_controller->save(std::move(text));
}
