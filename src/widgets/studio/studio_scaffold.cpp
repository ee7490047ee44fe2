#include "widgets/studio/studio_scaffold.h"

#include "services/artifacts/write_lease.h"
#include "services/net/translate_error.h"
#include "state/studio/editor_session_contract.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace studioscaffold {

StudioScaffold::Leave& leaveOverride()
{
    static StudioScaffold::Leave leave;
    return leave;
}

} // namespace studioscaffold

StudioCrashRecoveryHandle::~StudioCrashRecoveryHandle()
{
    if (m_scaffold) {
        m_scaffold->m_crashHandle = nullptr;
    }
}

void StudioCrashRecoveryHandle::reportCrash()
{
    if (m_scaffold) {
        m_scaffold->handleCrash();
    }
}

void StudioCrashRecoveryHandle::bind(StudioScaffold* scaffold)
{
    m_scaffold = scaffold;
}

void StudioCrashRecoveryHandle::unbind(const StudioScaffold* scaffold)
{
    if (m_scaffold == scaffold) {
        m_scaffold = nullptr;
    }
}

StudioScaffold::StudioScaffold(Config config, QWidget* parent)
    : QWidget(parent)
    , m_title(config.title)
    , m_reload(std::move(config.reload))
    , m_saveLabel(config.saveLabel)
    , m_save(PrimaryButton::topBar(config.saveLabel, {}))
    , m_leaver(new PageBackButton({}, QStringLiteral("/dashboard"), this))
{
    setObjectName(QStringLiteral("StudioScaffold"));
    m_leaver->hide();
    m_save->setObjectName(QStringLiteral("StudioSave"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QWidget*> actions = config.headerActions;
    auto* gap = new QWidget;
    gap->setFixedWidth(12);
    actions << gap << m_save;
    QPointer<StudioScaffold> self(this);
    PageTopBar::Params bar;
    bar.title = config.title;
    bar.showBack = true;
    bar.onBack = [self] {
        if (self) {
            AsyncErrors::detach(self->handleBackPress());
        }
    };
    bar.actions = actions;
    bar.fallbackRoute = QStringLiteral("/dashboard");
    column->addWidget(new PageTopBar(bar, this));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (config.leftRail) {
        row->addWidget(config.leftRail);
    }
    if (config.body) {
        row->addWidget(config.body, 1);
    } else {
        row->addStretch(1);
    }
    if (config.rightRail) {
        row->addWidget(config.rightRail);
    }
    column->addLayout(row, 1);
    if (config.askDock) {
        column->addWidget(config.askDock);
    }
    setSession(config.session);
    setCrashHandle(config.crashHandle);
}

StudioScaffold::~StudioScaffold()
{
    disconnect(m_dirtySub);
    if (m_crashHandle) {
        m_crashHandle->unbind(this);
    }
}

void StudioScaffold::setLeaveForTesting(Leave leave)
{
    studioscaffold::leaveOverride() = std::move(leave);
}

void StudioScaffold::setSession(EditorSessionContract* session)
{
    if (session == m_session && m_dirtySub) {
        return;
    }
    disconnect(m_dirtySub);
    m_session = session;
    m_dirty = session && session->isDirty();
    if (session) {
        m_dirtySub = connect(session, &EditorSessionContract::dirtyChanged, this,
                             [this](bool dirty) { onDirtyChanged(dirty); });
    }
    syncSaveButton();
}

void StudioScaffold::setCrashHandle(StudioCrashRecoveryHandle* handle)
{
    if (handle == m_crashHandle) {
        return;
    }
    if (m_crashHandle) {
        m_crashHandle->unbind(this);
    }
    m_crashHandle = handle;
    if (m_crashHandle) {
        m_crashHandle->bind(this);
    }
}

void StudioScaffold::onDirtyChanged(bool dirty)
{
    if (dirty == m_dirty) {
        return;
    }
    m_dirty = dirty;
    ++m_dirtyRebuilds;
    syncSaveButton();
}

void StudioScaffold::syncSaveButton()
{
    m_save->setText(m_saving ? QStringLiteral("Saving") : m_saveLabel);
    m_save->setOnPressed(m_dirty && !m_saving ? std::function<void()>([this] {
        AsyncErrors::detach([](QPointer<StudioScaffold> self) -> QCoro::Task<void> {
            if (self) {
                (void)co_await self->performSave();
            }
        }(this));
    })
                                              : std::function<void()>());
}

QCoro::Task<void> StudioScaffold::handleBackPress()
{
    QPointer self(this);
    if (!m_dirty) {
        leave();
        co_return;
    }
    const std::optional<UnsavedChangesChoice> choice = co_await showElegantUnsavedChanges(
        this,
        QStringLiteral("Save your changes to \"") + m_title + QStringLiteral("\" before leaving?"));
    if (!self || !choice) {
        co_return;
    }
    switch (*choice) {
    case UnsavedChangesChoice::save: {
        const bool saved = co_await performSave();
        if (self && saved) {
            leave();
        }
        break;
    }
    case UnsavedChangesChoice::discard:
        if (m_session) {
            // A failing discard keeps the page; its error reaches the caller.
            co_await m_session->discard();
        }
        if (self) {
            leave();
        }
        break;
    case UnsavedChangesChoice::cancel:
        break;
    }
}

QCoro::Task<bool> StudioScaffold::performSave()
{
    if (m_saving) {
        co_return false;
    }
    if (!m_dirty || !m_session) {
        co_return true;
    }
    QPointer self(this);
    QPointer<EditorSessionContract> session = m_session;
    m_saving = true;
    syncSaveButton();
    bool result = false;
    std::optional<QString> staleMessage;
    try {
        co_await session->save();
        result = true;
    } catch (const StaleDocumentException& error) {
        staleMessage = error.message();
    } catch (const std::exception& error) {
        if (self) {
            showError(this, QStringLiteral("Could not save"), friendlyErrorMessage(error));
        }
    }
    if (!self) {
        co_return result;
    }
    try {
        if (result) {
            showSuccess(this, QStringLiteral("Saved"));
        } else if (staleMessage) {
            const std::optional<bool> reload = co_await showElegantConfirm(
                this, QStringLiteral("This changed elsewhere"), QStringLiteral("Reload"),
                ElegantConfirmOptions{*staleMessage, nullptr, QStringLiteral("Not now")});
            if (self && reload == true && m_reload) {
                const auto run = m_reload;
                co_await run();
            }
        }
    } catch (...) {
        if (self) {
            m_saving = false;
            syncSaveButton();
        }
        throw;
    }
    if (self) {
        m_saving = false;
        syncSaveButton();
    }
    co_return result;
}

void StudioScaffold::handleCrash()
{
    if (!isVisible()) {
        return;
    }
    showError(this, QStringLiteral("The editor restarted"),
              QStringLiteral("Unsaved changes may have been lost."));
}

void StudioScaffold::leave()
{
    Q_EMIT left();
    if (const auto& leave = studioscaffold::leaveOverride()) {
        leave(this);
        return;
    }
    m_leaver->goBack();
}

void StudioScaffold::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Back) {
        AsyncErrors::detach(handleBackPress());
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudioScaffold::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton) {
        AsyncErrors::detach(handleBackPress());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void StudioScaffold::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}
