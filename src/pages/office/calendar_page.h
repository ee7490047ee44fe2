#pragma once

#include "state/office/calendar_controller.h"
#include "widgets/mixins/screen_context_registrar.h"
#include "widgets/office/calendar_section.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class PageStates;
class ScreenFrame;

// The page at "/calendar": the month calendar of the events the assistant tracks, and the events
// of the picked day under it (today when it opens and after every reload). Publishes
// "calendar" for the assistant.
class CalendarPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<CalendarController> controller;
        // Where the page publishes its screen context; none publishes nothing.
        ScreenContextRegistrar::Lookup screenContext;
        QString path = QStringLiteral("/calendar");
    };

    explicit CalendarPage(Environment environment, QWidget* parent = nullptr);
    ~CalendarPage() override;

    [[nodiscard]] CalendarController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] CalendarSection* section() const { return m_section; }
    [[nodiscard]] std::optional<ScreenSnapshot> publishedSnapshot() const;

private:
    [[nodiscard]] CalendarSection::Day day() const;

    std::unique_ptr<CalendarController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QPointer<CalendarSection> m_section;
    // The section was built for the content just shown (it shows the picked day already).
    bool m_sectionFresh = false;
    std::unique_ptr<ScreenContextRegistrar> m_screenContext;
};
