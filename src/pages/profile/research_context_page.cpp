#include "pages/profile/research_context_page.h"

#include "pages/profile/editor_page_frame.h"
#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>
#include <qcorosignal.h>

using Json = nlohmann::ordered_json;

namespace {

// The "researchContext" of GET "/user/profile"; "" when the member is absent. Fails with the
// request's error, and for a reply that is not an object.
QCoro::Task<QString> researchReadContext()
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::get(DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api)));
    const Json& body = response.data();
    if (!body.is_object()) {
        throw std::runtime_error("the profile reply is not an object");
    }
    const Json* value = JsonRead::find(body, "researchContext");
    QString text = value && !value->is_null()
                       ? JsonRead::boundedTextForm(*value).value_or(QString())
                       : QString();
    co_return text;
}

} // namespace

ResearchContextPage::ResearchContextPage(QString text, QWidget* parent)
    : QWidget(parent)
    , m_savedText(text)
{
    setObjectName(QStringLiteral("ResearchContextPage"));
    m_bodyHost = new QWidget;
    auto* hostLayout = new QVBoxLayout(m_bodyHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_frame = EditorPageFrame::buildWithResearchIntro(
        this, QStringLiteral("About You"), m_bodyHost, [this] { handleBackPress(); },
        [this] { AsyncErrors::detach(saveFromAction()); });
    if (!text.isEmpty()) {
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

void ResearchContextPage::showState(State state)
{
    m_state = state;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    QWidget* body = nullptr;
    if (state == State::loading) {
        body = EditorPageFrame::loadingBody();
    } else if (state == State::notLoaded) {
        QPointer<ResearchContextPage> self(this);
        body = EditorPageFrame::notLoadedBody(QStringLiteral("Could not load your research context"),
                                              [self] {
                                                  if (self) {
                                                      AsyncErrors::detach(self->fetchContent());
                                                  }
                                              });
    } else {
        body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(16, 16, 16, 16);
        m_editor = EditorPageFrame::textEditor(QStringLiteral("About You"), m_savedText);
        m_editor->setObjectName(QStringLiteral("researchEditor"));
        column->addWidget(m_editor);
    }
    m_body = body;
    m_bodyHost->layout()->addWidget(body);
}

QString ResearchContextPage::text() const
{
    return m_editor ? m_editor->toPlainText() : QString();
}

bool ResearchContextPage::hasUnsavedChanges() const
{
    return m_state == State::editing && text() != m_savedText;
}

QCoro::Task<void> ResearchContextPage::fetchContent()
{
    QPointer<ResearchContextPage> self(this);
    showState(State::loading);
    std::optional<QString> loaded;
    try {
        loaded = co_await researchReadContext();
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[ResearchContextPage] Error fetching content: ") +
                     RepositoryConventions::errorText(error));
    }
    if (!self) {
        co_return;
    }
    if (!loaded) {
        self->showState(State::notLoaded);
        co_return;
    }
    self->m_savedText = *loaded;
    self->showState(State::editing);
}

QCoro::Task<bool> ResearchContextPage::save()
{
    if (m_saving || m_state != State::editing) {
        co_return false;
    }
    m_saving = true;
    QPointer<ResearchContextPage> self(this);
    const QString sent = text();
    Json body = Json::object();
    body["researchContext"] = sent.toStdString();
    bool saved = false;
    try {
        co_await DioClient::instance().request(
            HttpRequest::put(DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api),
                             std::move(body)));
        saved = true;
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[ResearchContextPage] Error saving content: ") +
                     RepositoryConventions::errorText(error));
    }
    if (!self) {
        co_return saved;
    }
    self->m_saving = false;
    if (saved) {
        self->m_savedText = sent;
        showSuccess(self, QStringLiteral("Research context saved"));
    } else {
        showError(self, QStringLiteral("Failed to save"), QStringLiteral("Please try again."));
    }
    co_return saved;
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
    const bool saved = co_await self->save();
    if (self && saved) {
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

ResearchContextRoute::ResearchContextRoute(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ResearchContextRoute"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = EditorPageFrame::spinnerBody();
    layout->addWidget(m_spinner);
    AsyncErrors::detach(load());
}

QCoro::Task<void> ResearchContextRoute::load()
{
    QPointer<ResearchContextRoute> self(this);
    QString text;
    try {
        text = co_await researchReadContext();
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[ResearchContextRoute] Load failed: ") +
                     RepositoryConventions::errorText(error));
    }
    if (!self) {
        co_return;
    }
    if (self->m_spinner) {
        self->m_spinner->hide();
        self->m_spinner->deleteLater();
    }
    self->m_page = new ResearchContextPage(text);
    self->layout()->addWidget(self->m_page);
}
