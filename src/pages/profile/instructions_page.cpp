#include "pages/profile/instructions_page.h"

#include "pages/profile/editor_page_frame.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "utils/async_errors.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <qcorosignal.h>

InstructionsPage::InstructionsPage(QString title, QString text, QWidget* parent)
    : QWidget(parent)
    , m_savedText(text)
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
    if (m_finished) {
        return;
    }
    m_finished = true;
    Q_EMIT closed(text);
    EditorPageFrame::leave(this);
}
