#pragma once

#include "models/onboarding_walker_records.h"
#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class PrimaryButton;
class QVBoxLayout;

// The body of the module-picker step: the operational areas the service offers this user
// (generated when the card starts and on Retry), ticked where they are checked by default and
// available; an unavailable area cannot be ticked. Continue hands {"areas": the ticked keys in
// the order they were ticked} to onContinue; the card keeps no busy flag (the page blocks input).
class AreasPickerCard final : public QWidget {
    Q_OBJECT
public:
    // Generates the areas on offer (the walker's module-picker catalogue); required.
    using Generate = std::function<QCoro::Task<ModulePickerCatalog>()>;

    AreasPickerCard(SubstepCommit onContinue, Generate generate, QWidget* parent = nullptr);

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
    Generate m_generate;
    View m_view = View::loading;
    QList<OperationalAreaOption> m_options;
    QStringList m_selected;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    PrimaryButton* m_continue = nullptr;
    QList<QWidget*> m_rows;
};
