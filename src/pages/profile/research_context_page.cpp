#include "pages/profile/research_context_page.h"

#include "pages/profile/editor_page_frame.h"
#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/repository_conventions.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <nlohmann/json.hpp>
#include <qcorosignal.h>

ResearchContextPage::ResearchContextPage(QString text, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ResearchContextPage"));
    m_editor = EditorPageFrame::textEditor(tr("Research context"), text);
    EditorPageFrame::build(
        this, tr("Research context"), m_editor, [this] { finish(); },
        [this] { AsyncErrors::detach(save()); });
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

QString ResearchContextPage::text() const
{
    return m_editor->toPlainText();
}

QCoro::Task<void> ResearchContextPage::save()
{
    if (m_saving) {
        co_return;
    }
    m_saving = true;
    QPointer<ResearchContextPage> self(this);
    nlohmann::ordered_json body{{"researchContext", text().toStdString()}};
    try {
        co_await DioClient::instance().request(
            HttpRequest::put(DioClient::url(QStringLiteral("/user/profile"), MicroserviceHost::api),
                             std::move(body)));
        if (self) {
            self->m_saving = false;
            showSuccess(self, QStringLiteral("Research context saved"));
        }
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[ResearchContextPage] Error saving content: ") +
                     RepositoryConventions::errorText(error));
        if (self) {
            self->m_saving = false;
            showError(self, QStringLiteral("Failed to save"), QStringLiteral("Please try again."));
        }
    }
}

void ResearchContextPage::finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    Q_EMIT closed();
    EditorPageFrame::leave(this);
}
