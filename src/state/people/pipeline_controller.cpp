#include "state/people/pipeline_controller.h"

#include "services/net/logged_call.h"

PipelineController::PipelineController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

PipelineController::~PipelineController() = default;

PipelineController::Phase PipelineController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    if (m_data.hasSalesSubject && !m_data.prospects.isEmpty()) {
        return Phase::content;
    }
    return Phase::empty;
}

QCoro::Task<void> PipelineController::load()
{
    m_loading = true;
    m_error.reset();
    auto running = m_load.run([&] { return m_inputs.loadPipeline(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = RestCall::plainText(outcome.error());
    } else {
        m_data = outcome.value();
    }
    m_loading = false;
    Q_EMIT changed();
}
