#pragma once

#include "models/onboarding_walker_records.h"
#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class OnboardingWalkerApi;
class PrimaryButton;
class QVBoxLayout;

// The body of the module-picker step: the operational areas the service offers this user
// (generated when the card starts and on Retry), ticked where they are checked by default and
// available; an unavailable area cannot be ticked. Continue hands {"areas": the ticked keys in
// the order they were ticked} to onContinue; the card keeps no busy flag (the page blocks input).
class AreasPickerCard final : public QWidget {
    Q_OBJECT
public:
    // api: null for a new one on the onboarding client.
    explicit AreasPickerCard(SubstepCommit onContinue,
                             std::shared_ptr<const OnboardingWalkerApi> api = {},
                             QWidget* parent = nullptr);

    enum class View { loading, error, list };
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] const QList<OperationalAreaOption>& options() const { return m_options; }
    [[nodiscard]] const QStringList& selected() const { return m_selected; }
    [[nodiscard]] PrimaryButton* continueButton() const { return m_continue; }
    [[nodiscard]] QWidget* row(const QString& key) const;

    void retry();
    void toggle(const QString& key);
    void submit();

private:
    QCoro::Task<void> load();
    void rebuild();

    SubstepCommit m_onContinue;
    std::shared_ptr<const OnboardingWalkerApi> m_api;
    View m_view = View::loading;
    QList<OperationalAreaOption> m_options;
    QStringList m_selected;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    PrimaryButton* m_continue = nullptr;
    QList<QWidget*> m_rows;
};
