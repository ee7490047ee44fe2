#include "pages/profile/research_context_page.h"

#include "pages/profile/editor_page_frame.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include <qcorosignal.h>

ResearchContextPage::ResearchContextPage(QString text, QWidget* parent)
    : ResearchContextPage(std::make_unique<ResearchContextController>(std::move(text)), parent)
{
}

ResearchContextPage::ResearchContextPage(std::unique_ptr<ResearchContextController> controller,
                                         QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("ResearchContextPage"));
    m_bodyHost = new QWidget;
    auto* hostLayout = new QVBoxLayout(m_bodyHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_states = new PageStates({
        .loading = [] { return EditorPageFrame::loadingBody(); },
        .error =
            [](const QString&, std::function<void()> retry) {
                return EditorPageFrame::notLoadedBody(
                    QStringLiteral("Could not load your research context"), std::move(retry));
            },
        .content =
            [this] {
                auto* body = new QWidget;
                auto* column = new QVBoxLayout(body);
                column->setContentsMargins(16, 16, 16, 16);
                m_editor = EditorPageFrame::textEditor(QStringLiteral("About You"),
                                                       m_controller->savedText());
                m_editor->setObjectName(QStringLiteral("researchEditor"));
                column->addWidget(m_editor);
                return body;
            },
    });
    hostLayout->addWidget(m_states);
    EditorPageFrame::holdsEditorLater(m_bodyHost);
    m_frame = EditorPageFrame::buildWithResearchIntro(
        this, QStringLiteral("About You"), m_bodyHost, [this] { handleBackPress(); },
        [this] { AsyncErrors::detach(saveFromAction()); });
    m_phases.phase = [this] {
        const ResearchContextController::Phase phase = m_controller->phase();
        if (phase == ResearchContextController::Phase::notLoaded) {
            return PageStates::Phase::error;
        }
        if (phase == ResearchContextController::Phase::editing) {
            return PageStates::Phase::content;
        }
        return PageStates::Phase::loading;
    };
    m_phases.retry = [this] { AsyncErrors::detach(fetchContent()); };
    // Every read that ends opens the editor anew on the text read.
    m_phases.rebuildContent = true;
    m_phases.changed = [this] { m_state = stateOf(m_states->phase()); };
    ResearchContextController* c = m_controller.get();
    connect(c, &ResearchContextController::changed, this,
            [this] { applyPhase(m_states, m_phases); });
    connect(c, &ResearchContextController::loadFailed, this, [](const QString& error) {
        consolePrint(lcSettings(),
                     QStringLiteral("[ResearchContextPage] Error fetching content: ") + error);
    });
    connect(c, &ResearchContextController::saveSucceeded, this,
            [this] { showSuccess(this, QStringLiteral("Research context saved")); });
    connect(c, &ResearchContextController::saveFailed, this, [this] {
        showError(this, QStringLiteral("Failed to save"), QStringLiteral("Please try again."));
    });
    if (c->phase() == ResearchContextController::Phase::editing && !c->savedText().isEmpty()) {
        showState(State::editing);
    } else {
        showState(State::loading);
        AsyncErrors::detach(fetchContent());
    }
}

ResearchContextPage::~ResearchContextPage()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT closed();
    }
}

QCoro::Task<void> ResearchContextPage::open(QWidget* context, QString text)
{
    RouterNavigator* navigator = shellNavigatorOf(context);
    if (!navigator) {
        co_return;
    }
    auto* page = new ResearchContextPage(std::move(text));
    navigator->push({page});
    co_await qCoro(page, &ResearchContextPage::closed);
}

ResearchContextPage::State ResearchContextPage::stateOf(PageStates::Phase phase)
{
    if (phase == PageStates::Phase::error) {
        return State::notLoaded;
    }
    return phase == PageStates::Phase::content ? State::editing : State::loading;
}

void ResearchContextPage::showState(State state)
{
    if (state == State::loading) {
        m_states->showLoading();
    } else {
        m_states->showContent(true);
    }
    m_state = state;
}

QString ResearchContextPage::text() const
{
    return m_editor ? m_editor->toPlainText() : QString();
}

bool ResearchContextPage::hasUnsavedChanges() const
{
    return m_state == State::editing && text() != m_controller->savedText();
}

QCoro::Task<void> ResearchContextPage::fetchContent()
{
    showState(State::loading);
    return m_controller->load();
}

QCoro::Task<bool> ResearchContextPage::save()
{
    // Touches nothing of the page after the save: the page may be gone by then.
    return m_controller->save(text());
}

QCoro::Task<void> ResearchContextPage::saveFromAction()
{
    (void)co_await save();
}

void ResearchContextPage::handleBackPress()
{
    if (m_editor) {
        m_editor->clearFocus();
    }
    if (!hasUnsavedChanges()) {
        leave();
        return;
    }
    AsyncErrors::detach(askBeforeLeaving());
}

QCoro::Task<void> ResearchContextPage::askBeforeLeaving()
{
    QPointer<ResearchContextPage> self(this);
    const std::optional<UnsavedChangesChoice> choice = co_await showElegantUnsavedChanges(
        this, QStringLiteral("Do you want to save your changes before leaving?"),
        QStringLiteral("Unsaved Changes"));
    if (!self || !choice) {
        co_return;
    }
    if (*choice == UnsavedChangesChoice::discard) {
        self->leave();
        co_return;
    }
    if (*choice != UnsavedChangesChoice::save) {
        co_return;
    }
    // False as well when the page went away meanwhile.
    const bool saved = co_await self->save();
    if (saved) {
        self->leave();
    }
}

void ResearchContextPage::leave()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    Q_EMIT closed();
    EditorPageFrame::leaveOrProfile(this);
}

ResearchContextRoute::ResearchContextRoute(std::unique_ptr<ResearchContextController> controller,
                                           QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("ResearchContextRoute"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = EditorPageFrame::spinnerBody();
    layout->addWidget(m_spinner);
    ResearchContextController* c = m_controller.get();
    connect(c, &ResearchContextController::loadFailed, this, [](const QString& error) {
        consolePrint(lcSettings(), QStringLiteral("[ResearchContextRoute] Load failed: ") + error);
    });
    connect(c, &ResearchContextController::changed, this, [this] {
        if (m_controller && m_controller->phase() != ResearchContextController::Phase::loading) {
            showPage();
        }
    });
    AsyncErrors::detach(c->load());
}

ResearchContextRoute::~ResearchContextRoute() = default;

void ResearchContextRoute::showPage()
{
    if (m_spinner) {
        m_spinner->hide();
        m_spinner->deleteLater();
    }
    disconnect(m_controller.get(), nullptr, this, nullptr);
    // A failed read hands over a controller with no text: the editor reads once more.
    m_page = new ResearchContextPage(std::move(m_controller));
    layout()->addWidget(m_page);
}
