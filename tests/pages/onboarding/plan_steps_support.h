#pragma once

#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"

#include "state/onboarding/onboarding_scheduler.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

// JSON written with apostrophes for quotes.
inline QByteArray planQ(QByteArray text)
{
    return text.replace('\'', '"');
}

inline FakeService::Reply planJson(const QByteArray& apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(planQ(apostrophed), status, "application/json");
}

// A scheduler whose calls run only when the test fires them, so the poll and the return to the
// walker are stepped without waiting.
class PlanStepScheduler final : public OnboardingScheduler {
public:
    struct Entry {
        Handle handle;
        std::chrono::milliseconds delay;
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    Handle schedule(std::chrono::milliseconds delay, QObject* context,
                    std::function<void()> callback) override
    {
        m_pending.append({++m_next, delay, context, std::move(callback)});
        return m_next;
    }

    void cancel(Handle handle) override
    {
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [handle](const Entry& e) { return e.handle == handle; }),
                        m_pending.end());
    }

    [[nodiscard]] QList<qint64> delays() const
    {
        QList<qint64> out;
        for (const Entry& entry : m_pending) {
            out.append(entry.delay.count());
        }
        return out;
    }

    // Runs the oldest pending call (when its context still lives); false when none is pending.
    bool fireNext()
    {
        if (m_pending.isEmpty()) {
            return false;
        }
        Entry entry = m_pending.takeFirst();
        if (entry.context) {
            entry.callback();
        }
        return true;
    }

    // Runs the oldest pending call planned with `delay`; false when none is pending.
    bool fireFirstOf(std::chrono::milliseconds delay)
    {
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            if (m_pending.at(i).delay == delay) {
                Entry entry = m_pending.takeAt(i);
                if (entry.context) {
                    entry.callback();
                }
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] int countOf(std::chrono::milliseconds delay) const
    {
        return int(std::count_if(m_pending.begin(), m_pending.end(),
                                 [delay](const Entry& e) { return e.delay == delay; }));
    }

private:
    QList<Entry> m_pending;
    Handle m_next = 0;
};

// Every label text under root, in tree order.
inline QStringList planTexts(const QWidget* root)
{
    QStringList texts;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->isVisibleTo(root) || !root->isVisible()) {
            texts.append(label->text());
        }
    }
    return texts;
}

inline bool planShows(const QWidget* root, const QString& text)
{
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text().contains(text) && !label->isHidden()) {
            return true;
        }
    }
    return false;
}

// Whether `widget` is part of what `root` shows now: no widget between them was hidden on
// purpose (a redraw hides the old controls until they are deleted; new ones show one turn later).
inline bool planOnScreen(const QWidget* widget, const QWidget* root)
{
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return false;
        }
    }
    return true;
}

// The first button named `name` under root that is part of what root shows now.
inline PrimaryButton* planShownButton(QWidget* root, const QString& name)
{
    for (PrimaryButton* button : root->findChildren<PrimaryButton*>(name)) {
        if (planOnScreen(button, root)) {
            return button;
        }
    }
    return nullptr;
}

// The titles of the toasts shown so far, joined with "|".
inline QString planToasts()
{
    QStringList out;
    for (const ToastRecord& record : ToastLog::entries()) {
        out.append(record.title);
    }
    return out.join(u'|');
}

// The compact JSON text of the nth body sent with `method` to `path`; empty when fewer were sent.
inline QString planSentBody(const FakeService& fake, const QByteArray& method, const QString& path,
                            int nth = 0)
{
    const QList<FakeService::RecordedRequest> list = fake.requestsTo(method, path);
    return nth < list.size()
               ? QString::fromStdString(
                     nlohmann::ordered_json::parse(list.at(nth).body.toStdString()).dump())
               : QString();
}

// The controller of a step page opened under `path`, its timers run by `scheduler` (null: the
// system's), on the onboarding client.
template <class Page> auto planStepController(const QString& path, OnboardingScheduler* scheduler)
{
    using Controller =
        typename decltype(std::declval<typename Page::Params&>().controller)::element_type;
    typename Controller::Inputs inputs;
    inputs.path = path;
    inputs.scheduler = scheduler;
    return std::make_unique<Controller>(std::move(inputs));
}

// A step page against the fake service, its routes recorded and its timers stepped by the test;
// openAt() shows it over a window of 1100 x 1000. The page goes before the window that held it.
template <class Page> struct PlanStepStage {
    LoopbackServiceHost host;
    PlanStepScheduler scheduler;
    QStringList routes;
    std::unique_ptr<OverlayHost> overlay;
    std::unique_ptr<Page> page;

    // Makes the page under `path` without showing it; `configure` sets any further parameters.
    void makePage(const QString& path,
                  const std::function<void(typename Page::Params&)>& configure = {})
    {
        typename Page::Params params;
        params.go = [this](const QString& route) { routes.append(route); };
        params.controller = planStepController<Page>(path, &scheduler);
        if (configure) {
            configure(params);
        }
        page = std::make_unique<Page>(std::move(params));
    }

    // Makes the page and shows it over the window.
    void openAt(const QString& path,
                const std::function<void(typename Page::Params&)>& configure = {})
    {
        makePage(path, configure);
        overlay.reset(openOverlayWindow(page.get(), QSize(1100, 1000)));
    }

    // The compact JSON text of the nth body posted to `path`.
    [[nodiscard]] QString sent(const QString& path, int nth = 0) const
    {
        return planSentBody(host.fake, "POST", path, nth);
    }
};
