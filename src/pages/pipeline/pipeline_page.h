#pragma once

#include "state/people/pipeline_controller.h"

#include <QWidget>

#include <memory>

class PageStates;
class ScreenFrame;

// The page at "/pipeline": one read-only card per prospect of the user's sales subject, with
// its stage, company, follow-up and last touch, missed follow-ups marked "Overdue".
class PipelinePage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<PipelineController> controller;
    };

    explicit PipelinePage(Environment environment, QWidget* parent = nullptr);
    ~PipelinePage() override;

    [[nodiscard]] PipelineController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }

private:
    [[nodiscard]] QWidget* buildList();

    std::unique_ptr<PipelineController> m_controller;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
};
