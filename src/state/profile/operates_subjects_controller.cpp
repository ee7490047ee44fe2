#include "state/profile/operates_subjects_controller.h"

#include "state/scope_context_view_model.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>

#include <exception>
#include <utility>

OperatesSubjectsController::OperatesSubjectsController(ScopeContextViewModel& scope,
                                                       QObject* parent)
    : QObject(parent)
    , m_scope(&scope)
{
}

OperatesSubjectsController::~OperatesSubjectsController() = default;

QCoro::Task<void> OperatesSubjectsController::readSubjects()
{
    try {
        co_await m_scope->loadAvailable();
    } catch (const std::exception& error) {
        consolePrint(lcOffice(), QStringLiteral("[OperatesSubjectsPage] load failed: ") +
                                     QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> OperatesSubjectsController::start()
{
    QPointer<OperatesSubjectsController> self(this);
    co_await readSubjects();
    if (!self) {
        co_return;
    }
    m_phase = Phase::ready;
    Q_EMIT changed();
}

QCoro::Task<void> OperatesSubjectsController::reload()
{
    if (isLoading()) {
        co_return;
    }
    co_await readSubjects();
}

QCoro::Task<void> OperatesSubjectsController::reloadAfterAdd()
{
    co_await readSubjects();
}

QCoro::Task<bool> OperatesSubjectsController::rename(QString subjectId, QString name)
{
    QPointer<OperatesSubjectsController> self(this);
    try {
        (void)co_await m_scope->renameOperates(std::move(subjectId), std::move(name));
    } catch (const std::exception& error) {
        consolePrint(lcOffice(), QStringLiteral("[OperatesSubjectsPage] rename failed: ") +
                                     QString::fromUtf8(error.what()));
        co_return false;
    }
    co_return static_cast<bool>(self);
}

QCoro::Task<bool> OperatesSubjectsController::remove(QString subjectId)
{
    QPointer<OperatesSubjectsController> self(this);
    try {
        co_await m_scope->removeOperates(std::move(subjectId));
    } catch (const std::exception& error) {
        consolePrint(lcOffice(), QStringLiteral("[OperatesSubjectsPage] remove failed: ") +
                                     QString::fromUtf8(error.what()));
        co_return false;
    }
    co_return static_cast<bool>(self);
}
