#pragma once

#include "models/cloud_connector_records.h"
#include "state/settings/cloud_connect_controller.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppScaffold;
class PrimaryButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class SetupProgressSegment;
class StyledTextLabel;
class TextActionButton;
class TrackingSurfaceTile;

// What a cloud page plugs into the scaffold: its texts, the instructions around the grant
// recipe, its credential fields (owned by the page, built once), its completeness rule and its
// submit.
struct CloudConnectSpec {
    QString cloudKey;
    QString title;
    QString pickSubtitle;
    QString grantTitle;
    QString grantSubtitle;
    std::function<QList<QWidget*>(const CloudGrantRecipe& recipe)> buildGrantSteps;
    QString credentialsTitle;
    QString credentialsSubtitle;
    std::function<QList<QWidget*>()> buildCredentialFields;
    std::function<bool()> canSubmit;
    // Given the picked surface keys in ticking order. Throws CloudConnectException with the
    // sentence to show, or anything else.
    std::function<QCoro::Task<CloudConnectOutcome>(QStringList surfaceKeys)> submit;
    QString doneMessage;
};

// The one wizard of the read-only cloud connectors, in four steps: pick the surfaces to watch
// (from the service's catalogue), the read-only grant the service builds for that pick, the
// credential the user makes and pastes, and one verdict per picked surface. The catalogue
// loads as soon as the scaffold is made; the recipe is fetched for the selection on the way to
// the grant step and kept while the selection stays the same.
class CloudConnectScaffold final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepCount = 4;

    explicit CloudConnectScaffold(CloudConnectSpec spec, QWidget* parent = nullptr);
    ~CloudConnectScaffold() override;

    // The picked keys sorted by their character codes and joined with ",".
    [[nodiscard]] static QString selectionKeyOf(const QStringList& keys);
    // "Checked hourly", "Checked every 3 hours", "Checked every 45 minutes".
    [[nodiscard]] static QString cadenceText(qint64 minutes);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] const QList<CloudTrackingSurface>& surfaces() const
    {
        return m_controller->surfaces();
    }
    // In ticking order.
    [[nodiscard]] const QStringList& selected() const { return m_controller->selected(); }
    [[nodiscard]] QString selectionKey() const { return m_controller->selectionKey(); }
    [[nodiscard]] bool isLoadingCatalog() const { return m_controller->isLoadingCatalog(); }
    [[nodiscard]] const std::optional<QString>& catalogError() const
    {
        return m_controller->catalogError();
    }
    [[nodiscard]] const std::optional<CloudGrantRecipe>& recipe() const
    {
        return m_controller->recipe();
    }
    [[nodiscard]] const QString& recipeKey() const { return m_controller->recipeKey(); }
    [[nodiscard]] bool isLoadingRecipe() const { return m_controller->isLoadingRecipe(); }
    [[nodiscard]] const std::optional<QString>& recipeError() const
    {
        return m_controller->recipeError();
    }
    [[nodiscard]] bool isSubmitting() const { return m_controller->isSubmitting(); }
    [[nodiscard]] const std::optional<QString>& submitError() const
    {
        return m_controller->submitError();
    }
    [[nodiscard]] const std::optional<CloudConnectOutcome>& outcome() const
    {
        return m_controller->outcome();
    }
    // No outcome yet, or every surface checked out ("failedSurfaces" empty and every verdict ok).
    [[nodiscard]] bool allGood() const;
    [[nodiscard]] std::optional<bool> result() const { return m_result; }

    void toggle(const QString& key);
    void go(int step);
    // Rebuilds what follows the cloud page's fields (the bottom bar's button).
    void refresh();

    QCoro::Task<void> loadCatalog();
    QCoro::Task<void> loadRecipe();
    QCoro::Task<void> submitCredentials();

    // The parts, for tests and pictures.
    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] QWidget* bottomBar() const { return m_bottomBar; }
    [[nodiscard]] PrimaryButton* primaryButton() const;
    [[nodiscard]] TextActionButton* backButton() const;
    [[nodiscard]] TrackingSurfaceTile* tileFor(const QString& key) const;
    [[nodiscard]] QWidget* stepBody(int step) const;

Q_SIGNALS:
    // "Back to settings": the page closes with true.
    void finished(bool result);

private:
    void rebuildPick();
    void rebuildGrant();
    void rebuildCredentialStatus();
    void rebuildDone();
    void rebuildBottomBar();
    void closeWithTrue();
    [[nodiscard]] QString labelOf(const QString& surfaceKey) const;
    [[nodiscard]] QWidget* errorState(const QString& message, std::function<void()> retry) const;
    [[nodiscard]] static QWidget* spinnerBlock(const QString& line = {});
    // Replaces the content of a step's scrolling column.
    void setStepContent(int step, QWidget* content);

    CloudConnectSpec m_spec;
    int m_step = 0;
    std::unique_ptr<CloudConnectController> m_controller;
    std::optional<bool> m_result;

    AppScaffold* m_scaffold = nullptr;
    QList<SetupProgressSegment*> m_segments;
    QStackedLayout* m_stack = nullptr;
    QList<QScrollArea*> m_scrolls;
    QMap<QString, QPointer<TrackingSurfaceTile>> m_tiles;
    QPointer<QWidget> m_pickHint;
    QPointer<QWidget> m_credentialStatus;
    QWidget* m_bottomBar = nullptr;
    QPointer<TextActionButton> m_back;
    QPointer<PrimaryButton> m_primary;
};
