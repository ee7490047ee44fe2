#pragma once

#include "services/net/request_scope.h"
#include "services/rest/office/pipeline_service.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The state of the pipeline page: the prospects of the user's sales subject. Every load shows
// the loading phase again; of overlapping loads only the newest applies.
//
// Lifetime: owned by the page. Destroying it cancels the load in flight. UI thread only.
class PipelineController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    struct Inputs {
        std::function<QCoro::Task<PipelineData>()> loadPipeline;
    };

    explicit PipelineController(Inputs inputs, QObject* parent = nullptr);
    ~PipelineController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const PipelineData& data() const { return m_data; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }

    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

private:
    Inputs m_inputs;
    PipelineData m_data;
    bool m_loading = true;
    std::optional<QString> m_error;
    PendingRequest m_load;
};
