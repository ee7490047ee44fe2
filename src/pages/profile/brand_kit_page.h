#pragma once

#include "models/brand_kit.h"
#include "repositories/brand_kit_repository.h"
#include "state/brand_kit_editor_state.h"
#include "state/profile/brand_kit_list_controller.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class SetupListPage;

// "Brand Kit": the user's brand kits as cards that open in place into their form, a new-kit form
// in an extra card, set-as-default and remove from each card's menu, and a leave guard over
// unsaved forms. Changes need "brand_kit_management" in a team workspace; without it a kit
// opens read-only and no action is offered. Every awaited step checks that the page still
// exists and that the form it works for is still open.
class BrandKitPage final : public QWidget {
    Q_OBJECT
public:
    using Slot = BrandKitEditorState::Slot;
    // The key of the new-kit form among the open cards.
    static inline const QString kNewKey = QStringLiteral("_new");

    struct Environment {
        // Whether the user holds a permission; empty: the team workspace of the window decides
        // (always granted outside one).
        std::function<bool(const QString& permission)> hasPermission;
        // The list of kits (the builder's; empty: one over the page's repository).
        std::function<std::unique_ptr<BrandKitListController>()> list;
    };

    // Reads and writes the kits through `repository`.
    explicit BrandKitPage(BrandKitRepository repository, Environment environment = {},
                          QWidget* parent = nullptr);
    ~BrandKitPage() override;

    // Not silent: the skeleton shows and the error clears first. Silent: the rows stay until
    // the reply replaces them. The newest load sets the list.
    QCoro::Task<void> load(bool silent = false);

    void openNewForm();
    void closeNewForm();
    // Opens a closed card; closes an open one, asking first when its form is dirty.
    QCoro::Task<void> toggleExpand(QString id);
    QCoro::Task<void> collapse(QString id, bool ask);
    // `key` is a kit id or kNewKey.
    QCoro::Task<void> saveKit(QString key);
    QCoro::Task<void> setDefault(QString id);
    QCoro::Task<void> deleteKit(QString id);
    // Opens the card's menu at its "More" button.
    void openKitMenu(const QString& id);
    // The back control: asks when a form has unsaved edits, then leaves.
    QCoro::Task<void> handleBackPress();
    [[nodiscard]] bool hasUnsavedEdits() const;

    // Uploads into a form's slot and its fonts (the form picks the files).
    QCoro::Task<void> uploadAsset(QString key, Slot slot, QString path, QString name, QString mime);
    QCoro::Task<void> uploadFonts(QString key, QStringList paths);

    [[nodiscard]] bool isLoading() const { return m_list->isLoading(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_list->error(); }
    [[nodiscard]] const QList<BrandKit>& kits() const { return m_list->kits(); }
    [[nodiscard]] const QSet<QString>& expanded() const { return m_expanded; }
    // The open keys in the order their forms were opened.
    [[nodiscard]] QStringList editorKeys() const;
    [[nodiscard]] BrandKitEditorState* editor(const QString& key) const;
    [[nodiscard]] bool canManage() const;
    // The list frame, rebuilt when the page's state changes.
    [[nodiscard]] SetupListPage* listPage() const;

private:
    struct Row {
        enum class Kind { kit, newKit, addButton, empty } kind = Kind::kit;
        QString id;
    };

    [[nodiscard]] std::shared_ptr<BrandKitEditorState> editorPtr(const QString& key) const;
    [[nodiscard]] const BrandKit* kitById(const QString& id) const;
    void dropEditor(const QString& key);
    QCoro::Task<bool> saveEditor(QString key, std::shared_ptr<BrandKitEditorState> editor);
    void navigateBack();
    // Shows the phase anew when loading or the error changed, else updates only the rows,
    // keeping the scroll position.
    void refresh();
    // Shows the phase of the data now, the rows built anew.
    void rebuild();
    [[nodiscard]] SetupListPage* buildListPage();
    // Rebuilds the card of `key` alone.
    void refreshCard(const QString& key);
    [[nodiscard]] QList<Row> rows() const;
    [[nodiscard]] QWidget* buildRow(int index);
    [[nodiscard]] QWidget* buildKitCard(const BrandKit& kit);
    [[nodiscard]] QWidget* buildNewKitCard();
    [[nodiscard]] QWidget* buildEditor(const QString& key, bool enabled);

    Environment m_environment;
    BrandKitRepository m_repository;
    // The kits and their loads; the page's child.
    BrandKitListController* m_list = nullptr;
    QSet<QString> m_expanded;
    std::vector<std::pair<QString, std::shared_ptr<BrandKitEditorState>>> m_editors;
    QList<Row> m_rows;
    QPointer<SetupListPage> m_page;
    bool m_pageShowsContent = false;
};
